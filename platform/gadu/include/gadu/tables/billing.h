// Billing configuration records used across the module: the works groupings
// AOB (one row per grouping) and AGO (one row per work in a grouping), the
// contractor groupings ACTF (one row per grouping) and ACN (one row per
// contractor in a grouping), the billing concepts CPF, and the system
// variables VSF (one row, no key).
#pragma once

#include <string_view>

#include "gadu/files.h"
#include "gadu/record.h"

// ---- AOB, AGO: works groupings ----------------------------------------------
#define AOB_FIELDS(F)               \
  F(AGR_OBR, CSTRING, 5, 0)         \
  F(DSC_AOB, CSTRING, 31, 0)
#define AOB_KEYS(K) K(AOBLLAVE) K(AOBLLAVE1)
GADU_RECORD(AOB, AOB_FIELDS, AOB_KEYS)

#define AGO_FIELDS(F)               \
  F(AGR_OBR, CSTRING, 5, 0)         \
  F(CDG_OBR, CSTRING, 21, 0)
#define AGO_KEYS(K) K(AGOLLAVE)
GADU_RECORD(AGO, AGO_FIELDS, AGO_KEYS)

// ---- ACTF, ACN: contractor groupings ---------------------------------------
// A grouping code is one per grouping, and a contractor is in a grouping at
// most once; a grouping with members cannot be deleted, and a changed
// grouping code is carried into its members.
#define ACTF_FIELDS(F)              \
  F(AGR_CTR, CSTRING, 5, 0)         \
  F(DSC_CTR, CSTRING, 31, 0)
#define ACTF_KEYS(K) K(ACTFLLAVE) K(ACTFLLAVE1)
GADU_RECORD(ACTF, ACTF_FIELDS, ACTF_KEYS)

#define ACN_FIELDS(F)               \
  F(AGR_CTR, CSTRING, 5, 0)         \
  F(IDF_CTR, CSTRING, 13, 0)
#define ACN_KEYS(K) K(ACNLLAVE)
GADU_RECORD(ACN, ACN_FIELDS, ACN_KEYS)

// ---- CPF: billing concepts --------------------------------------------------
#define CPF_FIELDS(F)               \
  F(CDG_CPF, CSTRING, 5, 0)         \
  F(TIP_CPF, CSTRING, 2, 0)         \
  F(DSC_CPF, CSTRING, 31, 0)        \
  F(PRD_CPF, CSTRING, 2, 0)         \
  F(PLT_CLC, CSTRING, 6, 0)         \
  F(CND_PRD, SHORT, 0, 0)           \
  F(AGR_CTR, CSTRING, 5, 0)         \
  F(MNJ_CTR, CSTRING, 2, 0)         \
  F(AGR_OBR, CSTRING, 5, 0)         \
  F(MNJ_OBR, CSTRING, 2, 0)         \
  F(AGR_CPF_HRP, CSTRING, 5, 0)     \
  F(AGR_CPF_VRP, CSTRING, 5, 0)     \
  F(AGR_CPF_HRA, CSTRING, 5, 0)     \
  F(AGR_CPF_VRA, CSTRING, 5, 0)     \
  F(PRM_CPF1, CSTRING, 13, 0)       \
  F(PRM_CPF2, CSTRING, 13, 0)       \
  F(PRC_DFC, DECIMAL, 5, 2)         \
  F(VLR_DFC, DECIMAL, 9, 2)         \
  F(VLR_TOPE, REAL, 0, 0)
#define CPF_KEYS(K) K(CPFLLAVE) K(CPFLLAVE2) K(CPFLLAVE3)
GADU_RECORD(CPF, CPF_FIELDS, CPF_KEYS)

// ---- VSF: system variables --------------------------------------------------
#define VSF_FIELDS(F)                   \
  F(RESERVADO1, LONG, 0, 0)             \
  F(CIUDAD, CSTRING, 6, 0)              \
  F(SAL_MIN, DECIMAL, 11, 2)            \
  F(JORNADA, DECIMAL, 7, 2)             \
  F(TP_CL, CSTRING, 5, 0)               \
  F(COD_MOTIVO, CSTRING, 3, 0)          \
  F(CDG_CPF, CSTRING, 5, 0)             \
  F(TIPO, CSTRING, 2, 0)                \
  F(RESERVADO2, CSTRING, 21, 0)         \
  F(MNJ_INDEPENDIENTES, CSTRING, 2, 0)
GADU_RECORD(VSF, VSF_FIELDS, GADU_NO_KEYS)

// ---- ACFF, AGFF: concept groupings -----------------------------------------
#define ACFF_FIELDS(F)              \
  F(AGR_CPF, CSTRING, 5, 0)         \
  F(DSC_ACF, CSTRING, 31, 0)
#define ACFF_KEYS(K) K(ACFFLLAVE)
GADU_RECORD(ACFF, ACFF_FIELDS, ACFF_KEYS)

#define AGFF_FIELDS(F)              \
  F(AGR_CPF, CSTRING, 5, 0)         \
  F(CDG_CPF, CSTRING, 5, 0)         \
  F(SUM_RST, CSTRING, 2, 0)
#define AGFF_KEYS(K) K(AGFFLLAVE)
GADU_RECORD(AGFF, AGFF_FIELDS, AGFF_KEYS)

// ---- CPRF: process calendars ------------------------------------------------
#define CPRF_FIELDS(F)                                                        \
  F(PER_PRC, CSTRING, 9, 0)                                                   \
  F(ANO_PRC, CSTRING, 5, 0)                                                   \
  F(MES_PRC, CSTRING, 3, 0)                                                   \
  F(PRD_PRC, CSTRING, 3, 0)                                                   \
  F(DSC_PRC, CSTRING, 16, 0)                                                  \
  F(MNS_FCT, CSTRING, 61, 0)                                                  \
  F(FCH_INI, DATE, 0, 0)                                                      \
  F(FCH_FNL, DATE, 0, 0)                                                      \
  F(FCH_CRR, DATE, 0, 0)                                                      \
  F(CND_PRD_01, CSTRING, 3, 0) F(CND_PRD_02, CSTRING, 3, 0)                   \
  F(CND_PRD_03, CSTRING, 3, 0) F(CND_PRD_04, CSTRING, 3, 0)                   \
  F(CND_PRD_05, CSTRING, 3, 0) F(CND_PRD_06, CSTRING, 3, 0)                   \
  F(CND_PRD_07, CSTRING, 3, 0) F(CND_PRD_08, CSTRING, 3, 0)                   \
  F(CND_PRD_09, CSTRING, 3, 0) F(CND_PRD_10, CSTRING, 3, 0)                   \
  F(VRB_PRD_01, DECIMAL, 7, 0) F(VRB_PRD_02, DECIMAL, 7, 0)                   \
  F(VRB_PRD_03, DECIMAL, 7, 0) F(VRB_PRD_04, DECIMAL, 7, 0)                   \
  F(VRB_PRD_05, DECIMAL, 7, 0) F(VRB_PRD_06, DECIMAL, 7, 0)                   \
  F(VRB_PRD_07, DECIMAL, 7, 0) F(VRB_PRD_08, DECIMAL, 7, 0)                   \
  F(VRB_PRD_09, DECIMAL, 7, 0) F(VRB_PRD_10, DECIMAL, 7, 0)                   \
  F(RESERVADO, STRING, 23, 0)
#define CPRF_KEYS(K) K(CPRFLLAVE)
GADU_RECORD(CPRF, CPRF_FIELDS, CPRF_KEYS)

// ---- CRGF: columnar report definitions --------------------------------------
#define CRGF_FIELDS(F)              \
  F(TIPO, CSTRING, 9, 0)            \
  F(RENGLON, CSTRING, 2, 0)         \
  F(COLUMNA_1, CSTRING, 16, 0)      \
  F(COLUMNA_2, CSTRING, 16, 0)      \
  F(AGRUPA_NG, CSTRING, 5, 0)       \
  F(RESERVADO, STRING, 5, 0)
#define CRGF_KEYS(K) K(CRGFLLAVE)
GADU_RECORD(CRGF, CRGF_FIELDS, CRGF_KEYS)

namespace gadu::billing {

// The grouping every confirmed work joins, and its description when the
// works form has to create it.
inline constexpr std::string_view kWorksGroupingCode = "OBDC";
inline constexpr std::string_view kWorksGroupingName = "Agrupacion de Obras";

// VSF:MNJ_INDEPENDIENTES and the overtime type VSF:TIPO.
inline constexpr std::string_view kIndependentsHandled = "1";
inline constexpr std::string_view kIndependentsNotHandled = "0";
inline constexpr std::string_view kOvertimeType = "H";

// CPF:TIP_CPF, and CPF:MNJ_CTR / CPF:MNJ_OBR.
inline constexpr std::string_view kConceptForWorks = "O";
inline constexpr std::string_view kConceptForContractors = "C";
inline constexpr std::string_view kGroupingIncluded = "I";
inline constexpr std::string_view kGroupingExcluded = "E";

}  // namespace gadu::billing
