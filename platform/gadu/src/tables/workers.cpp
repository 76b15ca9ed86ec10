// Definitions of the worker and payroll tables.
#include "gadu/tables/workers.h"

#include "runtime/values.h"

namespace {

using gadu::KeyDef;

void identity(gadu::TableDef& d, const char* field) { d.fields[d.fieldIndex(field)].identity = true; }
// The value is copied into a string of the definition's own, so the text passed in need not
// outlive the call. As with identity, the field must exist in the table.
void initial(gadu::TableDef& d, const char* field, std::string_view value) {
  d.fields[d.fieldIndex(field)].initial = std::string(value);
}

// The starting values are given as text whatever the field's type, so INDCONST gets "1" and not a
// number.
void sbctTweak(gadu::TableDef& d) {
  using namespace gadu::workers;
  identity(d, "CNSSBCT");
  initial(d, "IDF_PAP", kNo);
  initial(d, "IDF_CNT", kNo);
  initial(d, "INDCONST", "1");
  initial(d, "TIPO_CTA", kAccountAhorro);
  initial(d, "PROP_CTA", kHolderPropia);
}
void hslTweak(gadu::TableDef& d) { identity(d, "CNSHSL"); }
// The employee's five null fields hold SQL NULL.
void empTweak(gadu::TableDef& d) {
  for (const char* f : {"NULO1", "NULO2", "NULO3", "NULO4", "NULO5"}) d.fields[d.fieldIndex(f)].nullable = true;
}
// Unlike CNSSBCT and CNSHSL, which are the primary keys of their tables, CNSTNM is in no key: TNM
// rows are identified by TIPO_NOMINA.
void tnmTweak(gadu::TableDef& d) { identity(d, "CNSTNM"); }

}  // namespace

// IDF_SBC may repeat, since SBCTLLAVE is not unique; CNSSBCT alone tells two rows of one worker
// apart. SBCTLLAVE5 must keep IDF_CTR and CDG_OBR as its first two components, because the
// relation from COB finds an assignment's workers by them.
GADU_TABLE_EX(SBCT, SBCT_FIELDS,
              (KeyDef{"SBCTLLAVE", {"IDF_SBC"}, false, false, false},
               KeyDef{"SBCTLLAVE0", {"CNSSBCT"}, true, false, true},
               KeyDef{"SBCTLLAVE1", {"APL_NMB"}, false, false, false},
               KeyDef{"SBCTLLAVE2", {"IDF_CTR"}, false, false, false},
               KeyDef{"SBCTLLAVE3", {"TP_CL"}, false, false, false},
               KeyDef{"SBCTLLAVE4", {"CDG_OFC"}, false, false, false},
               KeyDef{"SBCTLLAVE5", {"IDF_CTR", "CDG_OBR", "IDF_SBC"}, false, false, false}),
              sbctTweak)

GADU_TABLE(SMR, SMR_FIELDS,
           (KeyDef{"SMRLLAVE1", {"IDF_SBC", "FCH_RET"}, false, false, false},
            KeyDef{"SMRLLAVE2", {"CDG_OBR"}, false, true, false}))

GADU_TABLE_EX(EMP, EMP_FIELDS,
              (KeyDef{"EMPLLAVE", {"EMPLEADO"}, true, false, true},
               KeyDef{"EMPLLAVE1", {"CCOSTO"}, false, true, false}),
              empTweak)

GADU_TABLE_EX(HSL, HSL_FIELDS,
              (KeyDef{"HSLLLAVE", {"EMPLEADO", "FECHA"}, true, false, false},
               KeyDef{"HSLLLAVE0", {"CNSHSL"}, true, false, true}),
              hslTweak)

GADU_TABLE_EX(TNM, TNM_FIELDS, (KeyDef{"TNMLLAVE", {"TIPO_NOMINA"}, true, false, true}), tnmTweak)
GADU_TABLE(NOM, NOM_FIELDS, (KeyDef{"NOMLLAVE", {"TIPO_NOMINA", "NOMINA"}, true, false, true}))
GADU_TABLE(BCO, BCO_FIELDS, (KeyDef{"BCOLLAVE", {"BANCO"}, true, false, true}))
GADU_TABLE(BCU, BCU_FIELDS, (KeyDef{"BCULLAVE", {"BANCO", "SUCURSAL"}, true, false, true}))
GADU_TABLE(CTB, CTB_FIELDS, (KeyDef{"CTBLLAVE", {"TP_CONTR"}, true, false, true}))
GADU_TABLE(NMN, NMN_FIELDS, (KeyDef{"NMNLLAVE", {"CODIGO"}, true, false, true}))
GADU_TABLE(BCT, BCT_FIELDS, (KeyDef{"BCTLLAVE", {"CODIGO"}, true, false, true}))
GADU_TABLE(WQBS, WQBS_FIELDS, ())

namespace gadu::workers {

// The space is added even when one of the parts is empty.
std::string workerFullName(std::string_view surnames, std::string_view names) {
  return rt::clip(surnames) + ' ' + rt::clip(names);
}

std::string payrollType(std::string_view tpcl) { return rt::u8cut(tpcl, 2); }

// Skips the bytes payrollType takes, then cuts again: "0203" gives type "02" and code "03". The
// skip uses the size of the first piece, not a fixed 2, so that a character of several bytes is
// never split. A text that ends with the type leaves an empty remainder.
std::string payrollCode(std::string_view tpcl) {
  const std::string first = rt::u8cut(tpcl, 2);
  return rt::u8cut(tpcl.substr(first.size()), 2);
}

// Clearing first leaves blank the SMR fields that SBCT lacks, instead of values from an earlier
// worker. Fields are matched by name, so one added to both tables under the same name is copied
// with no change here.
void copyWorkerByName(SMR_Record& smr, const SBCT_Record& sbct) {
  smr.clear();
  const TableDef& from = sbct.def();
  for (std::size_t i = 0; i < smr.size(); ++i) {
    const int j = from.fieldIndex(smr.def().fields[i].name);
    if (j >= 0) smr.at(i) = sbct.at(static_cast<std::size_t>(j));
  }
}

}  // namespace gadu::workers
