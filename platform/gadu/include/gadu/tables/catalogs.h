// The reference catalogs: departments (DEP) and their cities (CIU),
// dismissal causes (CDS), trades (OFC), the withholding-tax table (TRFM),
// clients (CLI) and work types (TIO).
//
// Keys: the code key of each catalog is one-per-code (unique); the others
// are not. The keys searched by locators that ignore case (CDS, OFC, CLI,
// TIO) order and compare ignoring case; those of DEP, CIU and TRFM respect
// it. A department with cities cannot be deleted, and a changed department
// code is carried into its cities.
#pragma once

#include "gadu/files.h"
#include "gadu/record.h"

#define DEP_FIELDS(F) F(DPTO, CSTRING, 3, 0) F(NOMBRE, CSTRING, 161, 0) F(PAIS, CSTRING, 16, 0)
#define DEP_KEYS(K) K(DEPLLAVE)
GADU_RECORD(DEP, DEP_FIELDS, DEP_KEYS)

#define CIU_FIELDS(F) F(CIUDAD, CSTRING, 6, 0) F(DPTO, CSTRING, 3, 0) F(NOMBRE, CSTRING, 161, 0)
#define CIU_KEYS(K) K(CIULLAVE) K(CIULLAVE1)
GADU_RECORD(CIU, CIU_FIELDS, CIU_KEYS)

#define CDS_FIELDS(F) F(CDG_CDS, CSTRING, 5, 0) F(DSC_CDS, CSTRING, 31, 0)
#define CDS_KEYS(K) K(CDSLLAVE) K(CDSLLAVE1)
GADU_RECORD(CDS, CDS_FIELDS, CDS_KEYS)

#define OFC_FIELDS(F) F(CDG_OFC, CSTRING, 21, 0) F(DSC_OFC, CSTRING, 31, 0) F(TIP_OFC, CSTRING, 2, 0)
#define OFC_KEYS(K) K(OFCLLAVE) K(OFCLLAVE1)
GADU_RECORD(OFC, OFC_FIELDS, OFC_KEYS)

#define TRFM_FIELDS(F) F(CDG_TRF, CSTRING, 3, 0) F(DSC_TRF, CSTRING, 31, 0) F(PRC_RFT, REAL, 0, 0)
#define TRFM_KEYS(K) K(TRFMLLAVE) K(TRFMLLAVE1)
GADU_RECORD(TRFM, TRFM_FIELDS, TRFM_KEYS)

#define CLI_FIELDS(F)                                                                                  \
  F(IDF_CLI, CSTRING, 13, 0) F(APL_NMB, CSTRING, 36, 0) F(DRC_CLI, CSTRING, 36, 0) F(TLF_CLI, CSTRING, 13, 0) \
  F(FAX_CLI, CSTRING, 13, 0)
#define CLI_KEYS(K) K(CLILLAVE) K(CLILLAVE1)
GADU_RECORD(CLI, CLI_FIELDS, CLI_KEYS)

#define TIO_FIELDS(F) F(TIP_OBR, CSTRING, 2, 0) F(DSCTIO, CSTRING, 41, 0) F(COD_CONTABLE, CSTRING, 31, 0)
#define TIO_KEYS(K) K(TIOLLAVE) K(TIOLLAVE1)
GADU_RECORD(TIO, TIO_FIELDS, TIO_KEYS)
