// Definitions of the social-security tables.
#include "gadu/tables/socialsecurity.h"

namespace {

using gadu::KeyDef;

// The name must be one of the table's fields: the index found for it is used at once, with no test
// for the negative answer an unknown name gets.
void identity(gadu::TableDef& d, const char* field) { d.fields[d.fieldIndex(field)].identity = true; }
// CNSNVS is also the unique primary key NVSLLAVE0. The key by period, employee and event code,
// NVSLLAVE, is not unique, so two events may agree in all its fields and still differ by CNSNVS.
void nvsTweak(gadu::TableDef& d) { identity(d, "CNSNVS"); }
void catTweak(gadu::TableDef& d) { identity(d, "CNSCAT"); }

}  // namespace

// This key is neither unique nor primary, so an employee may have several rows with the same
// service, entity and branch. EMPLEADO has to stay first, since the relation from EMP finds an
// employee's affiliations through this key by that field alone.
GADU_TABLE(ESE, ESE_FIELDS,
           (KeyDef{"ESELLAVE", {"EMPLEADO", "SERVICIO", "EMP_SS", "SUCURSAL"}, false, false, false}))
GADU_TABLE(ESS, ESS_FIELDS, (KeyDef{"ESSLLAVE", {"EMP_SS"}, true, false, true}))
GADU_TABLE(SER, SER_FIELDS, (KeyDef{"SERLLAVE", {"SERVICIO"}, true, false, true}))
GADU_TABLE(ESV, ESV_FIELDS,
           (KeyDef{"ESVLLAVE", {"EMP_SS", "SUCURSAL", "SERVICIO"}, true, false, true},
            KeyDef{"ESVLLAVE1", {"SERVICIO", "EMP_SS", "SUCURSAL"}, false, false, false},
            KeyDef{"ESVLLAVE2", {"SUCURSAL", "EMP_SS", "SERVICIO"}, false, false, false}))

GADU_TABLE_EX(NVS, NVS_FIELDS,
              (KeyDef{"NVSLLAVE",
                      {"ANO", "MES", "EMP_SS", "SUCURSAL", "SERVICIO", "EMPLEADO", "COD_NOVEDAD"},
                      false, false, false},
               KeyDef{"NVSLLAVE0", {"CNSNVS"}, true, false, true},
               KeyDef{"NVSLLAVE1", {"ANO", "MES", "EMPLEADO"}, false, false, false},
               KeyDef{"NVSLLAVE3", {"EMPLEADO", "ANO", "MES"}, false, false, false},
               KeyDef{"NVSLLAVE4", {"CNSCAT"}, false, false, false}),
              nvsTweak)

GADU_TABLE(PSS, PSS_FIELDS, ())

GADU_TABLE_EX(CAT, CAT_FIELDS,
              (KeyDef{"CATLLAVE", {"ANO", "MES", "TIPO_PLANILLA"}, true, false, false},
               KeyDef{"CATLLAVE0", {"CNSCAT"}, true, false, true}),
              catTweak)

GADU_TABLE(NPS, NPS_FIELDS, (KeyDef{"NPSLLAVE", {"SERVICIO", "COD_NOVEDAD"}, true, false, true}))
GADU_TABLE(SNV, SNV_FIELDS, (KeyDef{"SNVLLAVE", {"COD_NOVEDAD"}, true, false, true}))
GADU_TABLE(CTR, CTR_FIELDS, (KeyDef{"CTRLLAVE", {"CODIGO_CT"}, true, false, true}))
GADU_TABLE(CCFF, CCFF_FIELDS, (KeyDef{"CCFFLLAVE", {"CDG_CCF"}, true, true, true}))
GADU_TABLE(PSF, PSF_FIELDS, (KeyDef{"PSFLLAVE", {"CDG_CCF", "FCH_SBS"}, false, true, false}))

namespace gadu::socialsecurity {

const std::vector<std::pair<std::string, std::string>>& employeeSnapshot() {
  // In the order of the event record; each pair is {NVS field, EMP field}.
  static const std::vector<std::pair<std::string, std::string>> pairs = [] {
    // Built once, on the first call, and kept until the program ends, so the reference returned
    // stays valid.
    std::vector<std::pair<std::string, std::string>> v;
    for (const char* name :
         {"TIPO_NOMINA", "NOMINA", "CARGO", "PROFESION", "ESTADO_CIVIL", "LUGAR_NAC",
          "DEPENDENCIA", "SECCION", "AREA", "CCOSTO", "CDG_CCF", "APELLIDO1", "APELLIDO2",
          "NOMBRE1", "NOMBRE2", "TIPO_COTIZANTE", "SUBTIPO_COTIZANTE", "EXTRANJERO",
          "RESIDENTE_EXT", "CATEGORIA", "ACTIVIDAD", "GRUPO", "SUBGRUPO"})
      v.emplace_back(name, name);
    return v;
  }();
  return pairs;
}

// Fields of the event outside the list, such as ANO, MES and CNSNVS, keep what they held. Both
// indexes are looked up by name, so the two tables may order their fields differently. A name
// belongs in the list only if both tables have it: a negative index would become a huge one in the
// casts below.
void copyEmployeeSnapshot(NVS_Record& nvs, const EMP_Record& emp) {
  for (const auto& [to, from] : employeeSnapshot()) {
    const int i = nvs.def().fieldIndex(to);
    const int j = emp.def().fieldIndex(from);
    nvs.at(static_cast<std::size_t>(i)) = emp.at(static_cast<std::size_t>(j));
  }
}

}  // namespace gadu::socialsecurity
