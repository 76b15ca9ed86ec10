// The social-security side: ESE (affiliations), ESS (administering
// entities), SER (services), ESV (entity-branch-service combinations), NVS
// (events of the self-assessment), PSS (parameters row), CAT (self-assessment
// calendar), NPS and SNV (event codes per service, event catalogue), CTR
// (work centres), CCFF and PSF (compensation funds and their family-subsidy
// parameters).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gadu/files.h"
#include "gadu/record.h"
#include "gadu/tables/workers.h"

// ---- ESE: affiliation of an employee to an entity, branch and service ------
#define ESE_FIELDS(F)               \
  F(EMP_SS, CSTRING, 7, 0)          \
  F(SUCURSAL, CSTRING, 21, 0)       \
  F(SERVICIO, CSTRING, 3, 0)        \
  F(EMPLEADO, CSTRING, 21, 0)       \
  F(F_VIGENCIA, DATE, 0, 0)         \
  F(SAL_REP, REAL, 0, 0)            \
  F(SAL_ANT, REAL, 0, 0)            \
  F(COT_VOLAF, LONG, 0, 0)          \
  F(COT_VOLAP, LONG, 0, 0)          \
  F(ESTADO, CSTRING, 2, 0)          \
  F(SAL_INT, CSTRING, 2, 0)         \
  F(CODIGO_CT, CSTRING, 21, 0)      \
  F(SAL_FIJO, SHORT, 0, 0)          \
  F(DOCUMENTO, CSTRING, 21, 0)
#define ESE_KEYS(K) K(ESELLAVE)
GADU_RECORD(ESE, ESE_FIELDS, ESE_KEYS)

// ---- ESS: administering entities --------------------------------------------
#define ESS_FIELDS(F)               \
  F(EMP_SS, CSTRING, 7, 0)          \
  F(DESCRIPCION, CSTRING, 101, 0)
#define ESS_KEYS(K) K(ESSLLAVE)
GADU_RECORD(ESS, ESS_FIELDS, ESS_KEYS)

// ---- SER: services ----------------------------------------------------------
#define SER_FIELDS(F)               \
  F(SERVICIO, CSTRING, 3, 0)        \
  F(DESCRIPCION, CSTRING, 31, 0)    \
  F(TIPO, CSTRING, 2, 0)            \
  F(CON_CT, SHORT, 0, 0)
#define SER_KEYS(K) K(SERLLAVE)
GADU_RECORD(SER, SER_FIELDS, SER_KEYS)

// ---- ESV: services an entity offers through a branch, with their rates -----
#define ESV_FIELDS(F)               \
  F(EMP_SS, CSTRING, 7, 0)          \
  F(SUCURSAL, CSTRING, 21, 0)       \
  F(SERVICIO, CSTRING, 3, 0)        \
  F(APORTE, REAL, 0, 0)             \
  F(APORTE_TR, REAL, 0, 0)
#define ESV_KEYS(K) K(ESVLLAVE) K(ESVLLAVE1) K(ESVLLAVE2)
GADU_RECORD(ESV, ESV_FIELDS, ESV_KEYS)

// ---- NVS: one event of one affiliation in one period ------------------------
// Between CODIGO_CT and USUARIO, and right after USUARIO, the employee
// snapshot: copies of EMP fields of the same names (see employeeSnapshot()).
#define NVS_FIELDS(F)                 \
  F(CNSNVS, LONG, 0, 0)               \
  F(ANO, CSTRING, 5, 0)               \
  F(MES, CSTRING, 3, 0)               \
  F(EMP_SS, CSTRING, 7, 0)            \
  F(SUCURSAL, CSTRING, 21, 0)         \
  F(SERVICIO, CSTRING, 3, 0)          \
  F(EMPLEADO, CSTRING, 21, 0)         \
  F(COD_NOVEDAD, CSTRING, 4, 0)       \
  F(F_INI, DATE, 0, 0)                \
  F(DIAS, LONG, 0, 0)                 \
  F(SALARIO, REAL, 0, 0)              \
  F(VALOR, REAL, 0, 0)                \
  F(N_INCEG, CSTRING, 17, 0)          \
  F(N_LICMAT, CSTRING, 17, 0)         \
  F(CODIGO_CT, CSTRING, 21, 0)        \
  F(TIPO_NOMINA, CSTRING, 5, 0)       \
  F(NOMINA, CSTRING, 5, 0)            \
  F(CARGO, CSTRING, 21, 0)            \
  F(PROFESION, CSTRING, 21, 0)        \
  F(ESTADO_CIVIL, CSTRING, 21, 0)     \
  F(LUGAR_NAC, CSTRING, 21, 0)        \
  F(DEPENDENCIA, CSTRING, 21, 0)      \
  F(SECCION, CSTRING, 21, 0)          \
  F(AREA, CSTRING, 21, 0)             \
  F(CCOSTO, CSTRING, 21, 0)           \
  F(CDG_CCF, CSTRING, 5, 0)           \
  F(APELLIDO1, CSTRING, 21, 0)        \
  F(APELLIDO2, CSTRING, 21, 0)        \
  F(NOMBRE1, CSTRING, 21, 0)          \
  F(NOMBRE2, CSTRING, 21, 0)          \
  F(TIPO_COTIZANTE, CSTRING, 21, 0)   \
  F(SUBTIPO_COTIZANTE, CSTRING, 21, 0) \
  F(EXTRANJERO, CSTRING, 21, 0)       \
  F(RESIDENTE_EXT, CSTRING, 21, 0)    \
  F(CATEGORIA, CSTRING, 21, 0)        \
  F(ACTIVIDAD, CSTRING, 5, 0)         \
  F(USUARIO, CSTRING, 31, 0)          \
  F(GRUPO, CSTRING, 21, 0)            \
  F(SUBGRUPO, CSTRING, 21, 0)         \
  F(SAL_FIJO, SHORT, 0, 0)            \
  F(DOCUMENTO, CSTRING, 21, 0)        \
  F(CNSCAT, LONG, 0, 0)               \
  F(TIPO_PLANILLA, CSTRING, 4, 0)
#define NVS_KEYS(K) K(NVSLLAVE) K(NVSLLAVE0) K(NVSLLAVE1) K(NVSLLAVE3) K(NVSLLAVE4)
GADU_RECORD(NVS, NVS_FIELDS, NVS_KEYS)

// ---- PSS: the parameters row (no key) ---------------------------------------
#define PSS_FIELDS(F)               \
  F(NOVED_ING, CSTRING, 4, 0)       \
  F(NOVED_RET, CSTRING, 4, 0)       \
  F(NOVED_TRA, CSTRING, 4, 0)       \
  F(NOVED_TAE, CSTRING, 4, 0)       \
  F(NOVED_VSP, CSTRING, 4, 0)       \
  F(NOVED_VST, CSTRING, 4, 0)       \
  F(NOVED_IGE, CSTRING, 4, 0)       \
  F(NOVED_LMA, CSTRING, 4, 0)
GADU_RECORD(PSS, PSS_FIELDS, GADU_NO_KEYS)

// ---- CAT: self-assessment calendar ------------------------------------------
#define CAT_FIELDS(F)               \
  F(CNSCAT, LONG, 0, 0)             \
  F(ANO, CSTRING, 5, 0)             \
  F(MES, CSTRING, 3, 0)             \
  F(DESCRIPCION, CSTRING, 16, 0)    \
  F(F_INI, DATE, 0, 0)              \
  F(F_FIN, DATE, 0, 0)              \
  F(F_LGAP, DATE, 0, 0)             \
  F(F_LPAP, DATE, 0, 0)             \
  F(RESERVADO, LONG, 0, 0)          \
  F(ESTADO, CSTRING, 2, 0)          \
  F(TIPO_PLANILLA, CSTRING, 4, 0)
#define CAT_KEYS(K) K(CATLLAVE) K(CATLLAVE0)
GADU_RECORD(CAT, CAT_FIELDS, CAT_KEYS)

// ---- NPS, SNV: event codes allowed per service; the event catalogue --------
#define NPS_FIELDS(F)               \
  F(SERVICIO, CSTRING, 3, 0)        \
  F(COD_NOVEDAD, CSTRING, 4, 0)     \
  F(COLUMNA, SHORT, 0, 0)
#define NPS_KEYS(K) K(NPSLLAVE)
GADU_RECORD(NPS, NPS_FIELDS, NPS_KEYS)

#define SNV_FIELDS(F)               \
  F(COD_NOVEDAD, CSTRING, 4, 0)     \
  F(DESCRIPCION, CSTRING, 26, 0)
#define SNV_KEYS(K) K(SNVLLAVE)
GADU_RECORD(SNV, SNV_FIELDS, SNV_KEYS)

// ---- CTR: work centres ------------------------------------------------------
#define CTR_FIELDS(F)               \
  F(CODIGO_CT, CSTRING, 21, 0)      \
  F(DESCRIPCION, CSTRING, 31, 0)    \
  F(APORTE, REAL, 0, 0)             \
  F(CODIGO_CT_EQ, CSTRING, 21, 0)
#define CTR_KEYS(K) K(CTRLLAVE)
GADU_RECORD(CTR, CTR_FIELDS, CTR_KEYS)

// ---- CCFF, PSF: compensation funds and their family-subsidy parameters -----
#define CCFF_FIELDS(F)              \
  F(CDG_CCF, CSTRING, 5, 0)         \
  F(DSC_CCF, CSTRING, 46, 0)        \
  F(DRC_CCF, CSTRING, 31, 0)        \
  F(CIU_UBC, CSTRING, 6, 0)         \
  F(NRO_TLF, CSTRING, 11, 0)        \
  F(NRO_FAX, CSTRING, 11, 0)        \
  F(RESERVADO, REAL, 0, 0)
#define CCFF_KEYS(K) K(CCFFLLAVE)
GADU_RECORD(CCFF, CCFF_FIELDS, CCFF_KEYS)

#define PSF_FIELDS(F)               \
  F(CDG_CCF, CSTRING, 5, 0)         \
  F(FCH_SBS, DATE, 0, 0)            \
  F(SBS_BNF, DECIMAL, 7, 0)         \
  F(MXM_SLR, DECIMAL, 9, 0)         \
  F(DIA_MIN, REAL, 0, 0)            \
  F(MES_RET, LONG, 0, 0)
#define PSF_KEYS(K) K(PSFLLAVE)
GADU_RECORD(PSF, PSF_FIELDS, PSF_KEYS)

namespace gadu::socialsecurity {

// ESE:ESTADO: blank active, "R" withdrawn.
inline constexpr std::string_view kAffiliationActive = "";
inline constexpr std::string_view kAffiliationWithdrawn = "R";
// ESE:SAL_INT, integral salary (radios "No" and "Si").
inline constexpr std::string_view kIntegralNo = "N";
inline constexpr std::string_view kIntegralYes = "S";
// SER:TIPO, the kind of service; SER:CON_CT 1 when it carries a work centre.
inline constexpr std::string_view kServiceHealth = "S";
inline constexpr std::string_view kServiceRisks = "R";
inline constexpr std::string_view kServicePensions = "P";
inline constexpr int kServiceWithWorkCentre = 1;
// CAT:TIPO_PLANILLA, the planilla types, and CAT:ESTADO of an open period.
inline constexpr std::string_view kPlanillaNormales = "I";
inline constexpr std::string_view kPlanillaCorrecciones = "N";
inline constexpr std::string_view kPlanillaNovedadesIngreso = "A";
inline constexpr std::string_view kPlanillaSentenciaJudicial = "J";
inline constexpr std::string_view kPeriodOpen = "";
// The event kind carried between the affiliation procedures.
inline constexpr std::string_view kNoveltyTransfer = "T";
inline constexpr std::string_view kNoveltyWithdrawal = "R";
inline constexpr std::string_view kNoveltySalaryChange = "C";

// The employee snapshot of an event: {NVS field, EMP field}, in the order of
// the event record.
const std::vector<std::pair<std::string, std::string>>& employeeSnapshot();

// Copies the snapshot fields of `emp` into `nvs`.
void copyEmployeeSnapshot(NVS_Record& nvs, const EMP_Record& emp);

}  // namespace gadu::socialsecurity
