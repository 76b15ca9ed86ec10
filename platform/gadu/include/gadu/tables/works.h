// Works, contractors, their assignments and the tables that follow a work's
// code: OBR, CTT, COB, SUC (branches, with the contractors' mirror rows),
// CTTM (finished contracts), and MVR, CTP, AFC (tables that keep a work code
// of their own).
#pragma once

#include <string_view>

#include "gadu/files.h"
#include "gadu/record.h"

// ---- OBR: works -------------------------------------------------------------
#define OBR_FIELDS(F)               \
  F(CDG_OBR, CSTRING, 21, 0)        \
  F(TIP_OBR, CSTRING, 2, 0)         \
  F(DSC_OBR, CSTRING, 41, 0)        \
  F(DRC_OBR, CSTRING, 36, 0)        \
  F(CIU_OBR, CSTRING, 6, 0)         \
  F(TLF_OBR, CSTRING, 13, 0)        \
  F(FAX_OBR, CSTRING, 13, 0)        \
  F(FCH_INI, DATE, 0, 0)            \
  F(FCH_FNL, DATE, 0, 0)            \
  F(IDF_COO, CSTRING, 21, 0)        \
  F(IDF_DTR, CSTRING, 21, 0)        \
  F(IDF_CLI, CSTRING, 13, 0)        \
  F(IDF_ALM, CSTRING, 21, 0)        \
  F(FORMAPAGO, CSTRING, 21, 0)      \
  F(SOCIEDAD, CSTRING, 21, 0)       \
  F(ORGCOMPRAS, CSTRING, 21, 0)
#define OBR_KEYS(K) K(OBRLLAVE) K(OBRLLAVE1) K(OBRLLAVE2)
GADU_RECORD(OBR, OBR_FIELDS, OBR_KEYS)

// ---- CTT: contractors -------------------------------------------------------
#define CTT_FIELDS(F)               \
  F(IDF_CTR, CSTRING, 13, 0)        \
  F(APL_NMB, CSTRING, 36, 0)        \
  F(DRC_CTR, CSTRING, 36, 0)        \
  F(TLF_CTR, CSTRING, 13, 0)        \
  F(FCH_ING, DATE, 0, 0)            \
  F(FCH_NCM, DATE, 0, 0)            \
  F(FCH_RET, DATE, 0, 0)            \
  F(CDG_CDS, CSTRING, 5, 0)         \
  F(CDG_RFT, CSTRING, 3, 0)         \
  F(REG_IVA, CSTRING, 2, 0)         \
  F(CLF_CTR, CSTRING, 2, 0)         \
  F(CDG_OFC, CSTRING, 5, 0)         \
  F(FCH_INGCAJ, DATE, 0, 0)         \
  F(FCH_RETCAJ, DATE, 0, 0)
#define CTT_KEYS(K) K(CTTLLAVE) K(CTTLLAVE1) K(CTTLLAVE2)
GADU_RECORD(CTT, CTT_FIELDS, CTT_KEYS)

// ---- COB: a contractor assigned to a work ---------------------------------
#define COB_FIELDS(F)               \
  F(CDG_OBR, CSTRING, 21, 0)        \
  F(IDF_CTR, CSTRING, 13, 0)        \
  F(VLR_CTR, DECIMAL, 11, 0)        \
  F(FCH_INI, DATE, 0, 0)            \
  F(FCH_FNL, DATE, 0, 0)            \
  F(CDG_OFC, CSTRING, 5, 0)         \
  F(CLF_CTR, CSTRING, 2, 0)
#define COB_KEYS(K) K(COBLLAVE) K(COBLLAVE1)
GADU_RECORD(COB, COB_FIELDS, COB_KEYS)

// ---- CTTM: register of finished contracts (COB's fields, another order) ----
#define CTTM_FIELDS(F)              \
  F(CDG_OBR, CSTRING, 21, 0)        \
  F(IDF_CTR, CSTRING, 13, 0)        \
  F(FCH_FNL, DATE, 0, 0)            \
  F(VLR_CTR, DECIMAL, 11, 0)        \
  F(FCH_INI, DATE, 0, 0)            \
  F(CDG_OFC, CSTRING, 5, 0)         \
  F(CLF_CTR, CSTRING, 2, 0)
#define CTTM_KEYS(K) K(CTTMLLAVE) K(CTTMLLAVE1)
GADU_RECORD(CTTM, CTTM_FIELDS, CTTM_KEYS)

// ---- SUC: branches; every contractor has a mirror row ----------------------
#define SUC_FIELDS(F)               \
  F(SUCURSAL, CSTRING, 21, 0)       \
  F(NIT, CSTRING, 16, 0)            \
  F(CLASE_SUC, CSTRING, 2, 0)       \
  F(NOMBRE_LARGO, CSTRING, 201, 0)  \
  F(DIRECCION, CSTRING, 31, 0)      \
  F(TELEFONO, CSTRING, 36, 0)       \
  F(DPTO, CSTRING, 3, 0)            \
  F(CIUDAD, CSTRING, 6, 0)          \
  F(NOMBRE_CORTO, CSTRING, 31, 0)   \
  F(CODIGO_SUC, CSTRING, 13, 0)     \
  F(NOMBRE_SUC, CSTRING, 161, 0)    \
  F(INDICADOR_SUC, CSTRING, 2, 0)
#define SUC_KEYS(K) K(SUCLLAVE)
GADU_RECORD(SUC, SUC_FIELDS, SUC_KEYS)

// ---- MVR, CTP, AFC: tables that keep a work code of their own --------------
// Only the work code and the columns that identify a row are kept here.
#define MVR_FIELDS(F)               \
  F(CDG_OBR, CSTRING, 21, 0)        \
  F(IDF_SBC, CSTRING, 21, 0)
#define MVR_KEYS(K) K(MVRLLAVE)
GADU_RECORD(MVR, MVR_FIELDS, MVR_KEYS)

#define CTP_FIELDS(F)               \
  F(CDG_OBR, CSTRING, 21, 0)        \
  F(IDF_CTR, CSTRING, 13, 0)        \
  F(IDF_SBC, CSTRING, 21, 0)
#define CTP_KEYS(K) K(CTPLLAVE)
GADU_RECORD(CTP, CTP_FIELDS, CTP_KEYS)

#define AFC_FIELDS(F)               \
  F(CDG_OBR, CSTRING, 21, 0)        \
  F(IDF_CTR, CSTRING, 13, 0)        \
  F(IDF_SBC, CSTRING, 21, 0)
#define AFC_KEYS(K) K(AFCLLAVE)
GADU_RECORD(AFC, AFC_FIELDS, AFC_KEYS)

namespace gadu::works {

// OBR:TIP_OBR of a new work.
inline constexpr std::string_view kNewWorkType = "A";

// CTT:REG_IVA, the VAT regime.
inline constexpr std::string_view kVatSimplificado = "S";
inline constexpr std::string_view kVatComun = "C";
inline constexpr std::string_view kVatGrande = "G";

// CTT:CLF_CTR, COB:CLF_CTR, CTTM:CLF_CTR (and SBCT:CLF_SBC), the rating.
inline constexpr std::string_view kRatingExcelente = "E";
inline constexpr std::string_view kRatingBueno = "B";
inline constexpr std::string_view kRatingRegular = "R";
inline constexpr std::string_view kRatingMalo = "M";

// The values of a contractor's mirror row in SUC.
inline constexpr std::string_view kBranchClassContractor = "C";  // SUC:CLASE_SUC
inline constexpr std::string_view kBranchCode = "001";           // SUC:CODIGO_SUC
inline constexpr std::string_view kBranchIndicator = "G";        // SUC:INDICADOR_SUC
inline constexpr int kBranchShortWidth = 30;  // SUC:DIRECCION and SUC:NOMBRE_CORTO cut here

// A contractor whose withdrawal date holds a date is withdrawn, whatever its
// compensation-fund withdrawal date says.
inline bool contractorWithdrawn(const CTT_Record& ctt) { return ctt.FCH_RET.n() > 0; }

// Fills `suc` as the mirror row of contractor `ctt`: the branch code and the
// tax identification are the contractor's identification; the long name and
// the branch name take the whole name; the short name and the address are
// cut to 30 characters; the class, code and indicator take their constants;
// the city and department are the ones given (the system-variables city and
// its department, blank when that city is unknown). Fields the mirror does
// not set keep what `suc` held, so a row read before is rewritten in place.
void fillBranchFromContractor(SUC_Record& suc, const CTT_Record& ctt, std::string_view city,
                              std::string_view department);

// Writes the mirror row of the contractor in the thread's CTT buffer: reads
// SUC by the contractor's identification, fills it from the contractor with
// the city in the thread's VSF buffer and that city's department read from
// CIU, then adds the row or rewrites the one read. Answers the file
// manager's level (Benign when written).
int saveContractorBranch();

}  // namespace gadu::works
