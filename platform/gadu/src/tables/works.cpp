// Definitions of the works tables and the contractors' mirror rows.
#include "gadu/tables/works.h"

#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "runtime/values.h"

namespace {

using gadu::KeyDef;

// Sets the initial value in the definition of OBR, with the constant copied into a string of its
// own.
void obrTweak(gadu::TableDef& d) {
  d.fields[d.fieldIndex("TIP_OBR")].initial = std::string(gadu::works::kNewWorkType);
}

}  // namespace

// Relations refer to these keys by name: OBRLLAVE is the parent side for COB, and OBRLLAVE2 finds
// the works of a client. Renaming a key means changing its relation too.
GADU_TABLE_EX(OBR, OBR_FIELDS,
              (KeyDef{"OBRLLAVE", {"CDG_OBR"}, true, true, true},
               KeyDef{"OBRLLAVE1", {"DSC_OBR"}, false, true, false},
               KeyDef{"OBRLLAVE2", {"IDF_CLI"}, false, true, false}),
              obrTweak)

GADU_TABLE(CTT, CTT_FIELDS,
           (KeyDef{"CTTLLAVE", {"IDF_CTR"}, true, true, true},
            KeyDef{"CTTLLAVE1", {"APL_NMB"}, false, true, false},
            KeyDef{"CTTLLAVE2", {"CDG_OFC"}, false, true, false}))

GADU_TABLE(COB, COB_FIELDS,
           (KeyDef{"COBLLAVE", {"CDG_OBR", "IDF_CTR"}, true, true, true},
            KeyDef{"COBLLAVE1", {"IDF_CTR", "CDG_OBR"}, true, true, false}))

GADU_TABLE(CTTM, CTTM_FIELDS,
           (KeyDef{"CTTMLLAVE", {"CDG_OBR", "IDF_CTR", "FCH_FNL"}, false, true, false},
            KeyDef{"CTTMLLAVE1", {"IDF_CTR", "CDG_OBR", "FCH_FNL"}, false, true, false}))

GADU_TABLE(SUC, SUC_FIELDS, (KeyDef{"SUCLLAVE", {"SUCURSAL"}, true, false, true}))

GADU_TABLE(MVR, MVR_FIELDS, (KeyDef{"MVRLLAVE", {"CDG_OBR"}, false, true, false}))
GADU_TABLE(CTP, CTP_FIELDS, (KeyDef{"CTPLLAVE", {"CDG_OBR"}, false, true, false}))
GADU_TABLE(AFC, AFC_FIELDS, (KeyDef{"AFCLLAVE", {"CDG_OBR"}, false, true, false}))

namespace gadu::works {

// Does not clear the branch first, so fields not assigned here survive; that is what lets an
// update keep the rest of an existing row.
void fillBranchFromContractor(SUC_Record& suc, const CTT_Record& ctt, std::string_view city,
                              std::string_view department) {
  const std::string id = ctt.IDF_CTR.clip();
  const std::string name = ctt.APL_NMB.clip();
  // The contractor's identification is both the branch key and its NIT, which is why
  // saveContractorBranch can look the branch up by IDF_CTR.
  suc.SUCURSAL = id;
  suc.NIT = id;
  suc.CLASE_SUC = kBranchClassContractor;
  suc.NOMBRE_LARGO = name;
  suc.DIRECCION = rt::u8cut(ctt.DRC_CTR.clip(), kBranchShortWidth);
  suc.TELEFONO = ctt.TLF_CTR.clip();
  suc.DPTO = rt::clip(department);
  suc.CIUDAD = rt::clip(city);
  suc.NOMBRE_CORTO = rt::u8cut(name, kBranchShortWidth);
  suc.CODIGO_SUC = kBranchCode;
  suc.NOMBRE_SUC = name;
  suc.INDICADOR_SUC = kBranchIndicator;
}

// Works on the shared buffers: CTT must hold the contractor and VSF the system variables before
// the call, and SUC and CIU are overwritten. The result is the level of the final write.
int saveContractorBranch() {
  FileManager& sucFile = access("SUC");
  FileManager& ciuFile = access("CIU");
  sucFile.Open();
  ciuFile.Open();

  SUC.clear();
  SUC.SUCURSAL = CTT.IDF_CTR.clip();
  const bool found = sucFile.TryFetch(SUC.SUCLLAVE) == Benign;
  // The insert starts from a blank record; the key cleared here is assigned again by
  // fillBranchFromContractor.
  if (!found) SUC.clear();

  // The department of the system-variables city; blank when the city is
  // not in CIU.
  const std::string city = VSF.CIUDAD.clip();
  CIU.clear();
  CIU.CIUDAD = city;
  if (ciuFile.TryFetch(CIU.CIULLAVE) != Benign) CIU.clear();
  const std::string department = CIU.DPTO.clip();

  fillBranchFromContractor(SUC, CTT, city, department);
  // An update writes the fetched row back with the contractor's fields replaced. The level is kept
  // in a local so that both files can be closed before it is returned.
  const int level = found ? sucFile.TryUpdate() : sucFile.TryInsert();
  ciuFile.Close();
  sucFile.Close();
  return level;
}

}  // namespace gadu::works
