// Billing configuration records used across the module: the works groupings
// AOB (one row per grouping) and AGO (one row per work in a grouping), and
// the system variables VSF (one row, no key).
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

namespace gadu::billing {

// The grouping every confirmed work joins, and its description when the
// works form has to create it.
inline constexpr std::string_view kWorksGroupingCode = "OBDC";
inline constexpr std::string_view kWorksGroupingName = "Agrupacion de Obras";

// VSF:MNJ_INDEPENDIENTES and the overtime type VSF:TIPO.
inline constexpr std::string_view kIndependentsHandled = "1";
inline constexpr std::string_view kIndependentsNotHandled = "0";
inline constexpr std::string_view kOvertimeType = "H";

}  // namespace gadu::billing
