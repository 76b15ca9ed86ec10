// The contractors' workers and the payroll side they feed: SBCT (workers),
// SMR (register of workers' withdrawals), EMP (payroll employees), HSL
// (salary history), TNM (payroll types), NOM (payrolls), BCO (banks), BCU
// (bank branches), CTB (contract types), NMN and BCT (opened by the worker
// forms only), and WQBS (the result buffer of statements sent as SQL text).
#pragma once

#include <string_view>

#include "gadu/files.h"
#include "gadu/record.h"

// ---- SBCT: a worker of a contractor on a work -------------------------------
#define SBCT_FIELDS(F)              \
  F(CNSSBCT, LONG, 0, 0)            \
  F(IDF_SBC, CSTRING, 21, 0)        \
  F(APELLIDO, CSTRING, 161, 0)      \
  F(NOMBRE, CSTRING, 161, 0)        \
  F(APL_NMB, CSTRING, 255, 0)       \
  F(IDF_CTR, CSTRING, 13, 0)        \
  F(FCH_ING, DATE, 0, 0)            \
  F(FCH_RET, DATE, 0, 0)            \
  F(FCH_NCM, DATE, 0, 0)            \
  F(DRC_SBC, CSTRING, 36, 0)        \
  F(TLF_SBC, CSTRING, 13, 0)        \
  F(HRS_DIA, DECIMAL, 5, 2)         \
  F(TP_CL, CSTRING, 9, 0)           \
  F(CDG_OBR, CSTRING, 21, 0)        \
  F(SLR_MNS, DECIMAL, 9, 0)         \
  F(CDG_CDS, CSTRING, 5, 0)         \
  F(CDG_CCF, CSTRING, 5, 0)         \
  F(FCH_CMF, DATE, 0, 0)            \
  F(NRO_BNF, SHORT, 0, 0)           \
  F(IDF_PAP, CSTRING, 2, 0)         \
  F(CLF_SBC, CSTRING, 2, 0)         \
  F(CDG_OFC, CSTRING, 5, 0)         \
  F(IDF_CNT, CSTRING, 2, 0)         \
  F(IND_P_LIQ, CSTRING, 2, 0)       \
  F(INDCONST, SHORT, 0, 0)          \
  F(SUBSEMBARGO, SHORT, 0, 0)       \
  F(BANCO, CSTRING, 5, 0)           \
  F(SUCURSAL, CSTRING, 21, 0)       \
  F(CTA_BCO, CSTRING, 21, 0)        \
  F(TIPO_CTA, CSTRING, 2, 0)        \
  F(PROP_CTA, CSTRING, 2, 0)        \
  F(TP_CONTR, CSTRING, 5, 0)        \
  F(RESERVADO1, LONG, 0, 0)         \
  F(CNSSBCT_OR, LONG, 0, 0)         \
  F(RESERVADO2, CSTRING, 21, 0)     \
  F(CODIGOEMP, CSTRING, 21, 0)      \
  F(RESERVADO3, CSTRING, 21, 0)     \
  F(FCH_MOD, DATE, 0, 0)            \
  F(RESERVADO4, LONG, 0, 0)         \
  F(USUARIO, CSTRING, 31, 0)
#define SBCT_KEYS(K) \
  K(SBCTLLAVE) K(SBCTLLAVE0) K(SBCTLLAVE1) K(SBCTLLAVE2) K(SBCTLLAVE3) K(SBCTLLAVE4) K(SBCTLLAVE5)
GADU_RECORD(SBCT, SBCT_FIELDS, SBCT_KEYS)

// ---- SMR: register of workers' withdrawals ----------------------------------
// Fields named as the worker's take its value by name (see copyWorkerByName).
#define SMR_FIELDS(F)               \
  F(CNSSBCT, LONG, 0, 0)            \
  F(IDF_SBC, CSTRING, 21, 0)        \
  F(FCH_RET, DATE, 0, 0)            \
  F(CDG_OBR, CSTRING, 21, 0)        \
  F(IDF_CTR, CSTRING, 13, 0)        \
  F(FCH_ING, DATE, 0, 0)            \
  F(HRS_DIA, DECIMAL, 5, 2)         \
  F(TP_CL, CSTRING, 9, 0)           \
  F(SLR_MNS, DECIMAL, 9, 0)         \
  F(CDG_CDS, CSTRING, 5, 0)         \
  F(CDG_CCF, CSTRING, 5, 0)         \
  F(FCH_CMF, DATE, 0, 0)            \
  F(NRO_BNF, SHORT, 0, 0)           \
  F(IDF_PAP, CSTRING, 2, 0)         \
  F(CLF_SBC, CSTRING, 2, 0)         \
  F(CDG_OFC, CSTRING, 5, 0)         \
  F(IDF_CNT, CSTRING, 2, 0)         \
  F(EPS, CSTRING, 5, 0)             \
  F(ARP, CSTRING, 5, 0)             \
  F(AFP, CSTRING, 5, 0)             \
  F(INDCONST, SHORT, 0, 0)          \
  F(SUBSEMBARGO, SHORT, 0, 0)       \
  F(DSC_OBR, CSTRING, 41, 0)        \
  F(TIPONOVEDADESE, CSTRING, 2, 0)  \
  F(RESERVADO2, CSTRING, 21, 0)     \
  F(RESERVADO3, CSTRING, 21, 0)     \
  F(CODIGOEMP, CSTRING, 21, 0)
#define SMR_KEYS(K) K(SMRLLAVE1) K(SMRLLAVE2)
GADU_RECORD(SMR, SMR_FIELDS, SMR_KEYS)

// ---- EMP: payroll employees -------------------------------------------------
// The fields the worker synchronisation writes, in record order, with the
// text fields the events copy as their employee snapshot between them.
#define EMP_FIELDS(F)                 \
  F(EMPLEADO, CSTRING, 21, 0)         \
  F(APELLIDO, CSTRING, 161, 0)        \
  F(NOMBRE, CSTRING, 161, 0)          \
  F(FCH_ING, DATE, 0, 0)              \
  F(FCH_ING2, DATE, 0, 0)             \
  F(DEPENDENCIA, CSTRING, 21, 0)      \
  F(SECCION, CSTRING, 21, 0)          \
  F(TIPO_NOMINA, CSTRING, 5, 0)       \
  F(NOMINA, CSTRING, 5, 0)            \
  F(CARGO, CSTRING, 21, 0)            \
  F(PROFESION, CSTRING, 21, 0)        \
  F(ESTADO_CIVIL, CSTRING, 21, 0)     \
  F(LUGAR_NAC, CSTRING, 21, 0)        \
  F(DOCUMENTO, CSTRING, 21, 0)        \
  F(TIPO_DOC, CSTRING, 7, 0)          \
  F(BANCO, CSTRING, 5, 0)             \
  F(SUCURSAL, CSTRING, 21, 0)         \
  F(CTA_BCO, CSTRING, 21, 0)          \
  F(TIPO_CTA, CSTRING, 2, 0)          \
  F(PROP_CTA, CSTRING, 2, 0)          \
  F(AREA, CSTRING, 21, 0)             \
  F(CCOSTO, CSTRING, 21, 0)           \
  F(ESTADO, CSTRING, 2, 0)            \
  F(NULO1, LONG, 0, 0)                \
  F(FCH_RET, DATE, 0, 0)              \
  F(FCH_SAL, DATE, 0, 0)              \
  F(NULO2, LONG, 0, 0)                \
  F(NULO3, LONG, 0, 0)                \
  F(NULO4, LONG, 0, 0)                \
  F(NULO5, LONG, 0, 0)                \
  F(CDG_CCF, CSTRING, 5, 0)           \
  F(APELLIDO1, CSTRING, 21, 0)        \
  F(APELLIDO2, CSTRING, 21, 0)        \
  F(NOMBRE1, CSTRING, 21, 0)          \
  F(NOMBRE2, CSTRING, 21, 0)          \
  F(CIUDAD, CSTRING, 6, 0)            \
  F(VLR_CONST, REAL, 0, 0)            \
  F(CIUDAD2, CSTRING, 6, 0)           \
  F(TIPO_COTIZANTE, CSTRING, 21, 0)   \
  F(SUBTIPO_COTIZANTE, CSTRING, 21, 0) \
  F(EXTRANJERO, CSTRING, 21, 0)       \
  F(RESIDENTE_EXT, CSTRING, 21, 0)    \
  F(CATEGORIA, CSTRING, 21, 0)        \
  F(ACTIVIDAD, CSTRING, 5, 0)         \
  F(EMPLEADO_OR, CSTRING, 21, 0)      \
  F(GRUPO, CSTRING, 21, 0)            \
  F(SUBGRUPO, CSTRING, 21, 0)         \
  F(CIUDAD3, CSTRING, 6, 0)           \
  F(CNSHSL, LONG, 0, 0)
#define EMP_KEYS(K) K(EMPLLAVE) K(EMPLLAVE1)
GADU_RECORD(EMP, EMP_FIELDS, EMP_KEYS)

// ---- HSL: salary history ----------------------------------------------------
#define HSL_FIELDS(F)               \
  F(CNSHSL, LONG, 0, 0)             \
  F(EMPLEADO, CSTRING, 21, 0)       \
  F(FECHA, DATE, 0, 0)              \
  F(SALARIO, REAL, 0, 0)            \
  F(COD_MOTIVO, CSTRING, 3, 0)      \
  F(TIPO_NOMINA, CSTRING, 5, 0)
#define HSL_KEYS(K) K(HSLLLAVE) K(HSLLLAVE0)
GADU_RECORD(HSL, HSL_FIELDS, HSL_KEYS)

// ---- TNM, NOM: payroll types and payrolls -----------------------------------
#define TNM_FIELDS(F)               \
  F(CNSTNM, LONG, 0, 0)             \
  F(TIPO_NOMINA, CSTRING, 5, 0)     \
  F(DESCRIPCION, CSTRING, 31, 0)
#define TNM_KEYS(K) K(TNMLLAVE)
GADU_RECORD(TNM, TNM_FIELDS, TNM_KEYS)

#define NOM_FIELDS(F)               \
  F(TIPO_NOMINA, CSTRING, 5, 0)     \
  F(NOMINA, CSTRING, 5, 0)          \
  F(DESCRIPCION, CSTRING, 31, 0)
#define NOM_KEYS(K) K(NOMLLAVE)
GADU_RECORD(NOM, NOM_FIELDS, NOM_KEYS)

// ---- BCO, BCU: banks and their branches -------------------------------------
#define BCO_FIELDS(F)               \
  F(BANCO, CSTRING, 5, 0)           \
  F(DESCRIPCION, CSTRING, 31, 0)
#define BCO_KEYS(K) K(BCOLLAVE)
GADU_RECORD(BCO, BCO_FIELDS, BCO_KEYS)

#define BCU_FIELDS(F)               \
  F(BANCO, CSTRING, 5, 0)           \
  F(SUCURSAL, CSTRING, 21, 0)       \
  F(DESCRIPCION, CSTRING, 31, 0)
#define BCU_KEYS(K) K(BCULLAVE)
GADU_RECORD(BCU, BCU_FIELDS, BCU_KEYS)

// ---- CTB: contract types ----------------------------------------------------
#define CTB_FIELDS(F)               \
  F(TP_CONTR, CSTRING, 5, 0)        \
  F(DESCRIPCION, CSTRING, 31, 0)
#define CTB_KEYS(K) K(CTBLLAVE)
GADU_RECORD(CTB, CTB_FIELDS, CTB_KEYS)

// ---- NMN, BCT: opened by the worker forms, not otherwise used ---------------
#define NMN_FIELDS(F) F(CODIGO, CSTRING, 21, 0)
#define NMN_KEYS(K) K(NMNLLAVE)
GADU_RECORD(NMN, NMN_FIELDS, NMN_KEYS)

#define BCT_FIELDS(F) F(CODIGO, CSTRING, 21, 0)
#define BCT_KEYS(K) K(BCTLLAVE)
GADU_RECORD(BCT, BCT_FIELDS, BCT_KEYS)

// ---- WQBS: result buffer of statements sent as SQL text ---------------------
// Four text columns, filled in the order of the statement's select list.
#define WQBS_FIELDS(F)              \
  F(CAMPO1, CSTRING, 257, 0)        \
  F(CAMPO2, CSTRING, 257, 0)        \
  F(CAMPO3, CSTRING, 257, 0)        \
  F(CAMPO4, CSTRING, 257, 0)
GADU_RECORD(WQBS, WQBS_FIELDS, GADU_NO_KEYS)

namespace gadu::workers {

// SBCT:IDF_PAP, SBCT:IDF_CNT (papers complete, contract signed).
inline constexpr std::string_view kYes = "S";
inline constexpr std::string_view kNo = "N";
// SBCT:IND_P_LIQ, first settlement: blank yes, "1" no.
inline constexpr std::string_view kFirstSettlementYes = "";
inline constexpr std::string_view kFirstSettlementNo = "1";
// SBCT:TIPO_CTA, account type.
inline constexpr std::string_view kAccountAhorro = "A";
inline constexpr std::string_view kAccountCorriente = "C";
inline constexpr std::string_view kAccountCash = "H";
inline constexpr std::string_view kAccountOtro = "O";
// SBCT:PROP_CTA, account holder.
inline constexpr std::string_view kHolderPropia = "P";
inline constexpr std::string_view kHolderAjena = "A";
// SBCT:CLF_SBC uses the ratings of gadu::works (E, B, R, M).

// EMP: the withdrawal mark, the document-type code, the group code given
// when blank, and the construction value by SBCT:INDCONST.
inline constexpr std::string_view kEmployeeWithdrawn = "R";
inline constexpr std::string_view kEmployeeDocumentType = "C";
inline constexpr std::string_view kEmployeeDefaultGroup = "DP1";
inline constexpr double kConstructionValue = 36.0;

// SBCT:APL_NMB as the worker forms set it: CLIP(surnames) & ' ' & CLIP(names).
std::string workerFullName(std::string_view surnames, std::string_view names);

// SBCT:TP_CL's two parts: characters 1-2 the payroll type, 3-4 the payroll
// code, read as they stand.
std::string payrollType(std::string_view tpcl);
std::string payrollCode(std::string_view tpcl);

// The withdrawal row's copy by name: clears `smr`, then every SMR field whose
// name equals an SBCT field name takes the worker's value.
void copyWorkerByName(SMR_Record& smr, const SBCT_Record& sbct);

}  // namespace gadu::workers
