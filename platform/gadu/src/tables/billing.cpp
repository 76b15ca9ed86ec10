// Definitions of the works and contractor groupings, the billing concepts
// and the system variables.
#include "gadu/tables/billing.h"

#include "gadu/files.h"

using gadu::KeyDef;

// The flags of a KeyDef are unique, nocase and primary. AOBLLAVE therefore refuses two AGR_OBR
// that differ only in case, while AOBLLAVE1 lets DSC_AOB repeat and keySql adds TV_ID to order the
// equal ones.
GADU_TABLE(AOB, AOB_FIELDS,
           (KeyDef{"AOBLLAVE", {"AGR_OBR"}, true, true, true},
            KeyDef{"AOBLLAVE1", {"DSC_AOB"}, false, true, false}))
GADU_TABLE(AGO, AGO_FIELDS, (KeyDef{"AGOLLAVE", {"AGR_OBR", "CDG_OBR"}, true, true, true}))
GADU_TABLE(ACTF, ACTF_FIELDS,
           (KeyDef{"ACTFLLAVE", {"AGR_CTR"}, true, true, true},
            KeyDef{"ACTFLLAVE1", {"DSC_CTR"}, false, true, false}))
GADU_TABLE(ACN, ACN_FIELDS, (KeyDef{"ACNLLAVE", {"AGR_CTR", "IDF_CTR"}, true, true, true}))
GADU_TABLE(CPF, CPF_FIELDS,
           (KeyDef{"CPFLLAVE", {"CDG_CPF"}, true, true, true},
            KeyDef{"CPFLLAVE2", {"DSC_CPF"}, false, true, false},
            KeyDef{"CPFLLAVE3", {"PLT_CLC"}, false, true, false}))
GADU_TABLE(VSF, VSF_FIELDS, ())

namespace {
// The contractors of a grouping.
const bool relationsRegistered = [] {
  // AGR_CTR is the first component of ACNLLAVE, so the ACN rows of one grouping lie together in
  // that key. The constant exists only to run this call during static initialization.
  gadu::registerRelation(gadu::RelationDef{"ACTF", "ACTFLLAVE", "ACN", "ACNLLAVE", {{"AGR_CTR", "AGR_CTR"}}});
  return true;
}();
}  // namespace
GADU_TABLE(ACFF, ACFF_FIELDS, (KeyDef{"ACFFLLAVE", {"AGR_CPF"}, true, true, true}))
GADU_TABLE(AGFF, AGFF_FIELDS, (KeyDef{"AGFFLLAVE", {"AGR_CPF", "CDG_CPF"}, true, true, true}))
GADU_TABLE(CPRF, CPRF_FIELDS, (KeyDef{"CPRFLLAVE", {"PER_PRC"}, true, true, true}))
GADU_TABLE(CRGF, CRGF_FIELDS, (KeyDef{"CRGFLLAVE", {"TIPO", "RENGLON"}, true, true, true}))
