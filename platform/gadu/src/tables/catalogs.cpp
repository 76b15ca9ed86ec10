// Definitions of the reference catalogs.
#include "gadu/tables/catalogs.h"

namespace {
using gadu::KeyDef;
}  // namespace

//            name          components            unique nocase primary
GADU_TABLE(DEP, DEP_FIELDS, (KeyDef{"DEPLLAVE", {"DPTO"}, true, false, true}))

GADU_TABLE(CIU, CIU_FIELDS,
           (KeyDef{"CIULLAVE", {"CIUDAD"}, true, false, true},
            KeyDef{"CIULLAVE1", {"DPTO", "CIUDAD"}, false, false, false}))

GADU_TABLE(CDS, CDS_FIELDS,
           (KeyDef{"CDSLLAVE", {"CDG_CDS"}, true, true, true},
            KeyDef{"CDSLLAVE1", {"DSC_CDS"}, false, true, false}))

GADU_TABLE(OFC, OFC_FIELDS,
           (KeyDef{"OFCLLAVE", {"CDG_OFC"}, true, true, true},
            KeyDef{"OFCLLAVE1", {"DSC_OFC"}, false, true, false}))

GADU_TABLE(TRFM, TRFM_FIELDS,
           (KeyDef{"TRFMLLAVE", {"CDG_TRF"}, true, false, true},
            KeyDef{"TRFMLLAVE1", {"DSC_TRF"}, false, false, false}))

GADU_TABLE(CLI, CLI_FIELDS,
           (KeyDef{"CLILLAVE", {"IDF_CLI"}, true, true, true},
            KeyDef{"CLILLAVE1", {"APL_NMB"}, false, true, false}))

GADU_TABLE(TIO, TIO_FIELDS,
           (KeyDef{"TIOLLAVE", {"TIP_OBR"}, true, true, true},
            KeyDef{"TIOLLAVE1", {"DSCTIO"}, false, true, false}))

namespace {
// The cities list shows the cities of the highlighted department.
const bool relationsRegistered = [] {
  // CIULLAVE1 is used here, not CIULLAVE, because its first component is DPTO: the cities of one
  // department stand together in that key, ordered by CIUDAD. With DPTO 5 highlighted, the child
  // rows are the CIU rows whose DPTO is 5. The braces pair the field of the DEP row with the CIU
  // field it must equal. The bool exists just so that the registration runs during static
  // initialization.
  gadu::registerRelation(gadu::RelationDef{"DEP", "DEPLLAVE", "CIU", "CIULLAVE1", {{"DPTO", "DPTO"}}});
  return true;
}();

}  // namespace
