// Rows for the contractor tests: catalogs, system variables, contractors,
// works, assignments and workers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "support/works_rows.h"
#include "runtime/values.h"

namespace tevra::test::contractors {

// Converts a calendar date to the day number stored in the date fields, so day(2026, 6, 30) is the
// value a list shows as 30.06.2026.
inline std::int32_t day(int y, int m, int d) { return static_cast<std::int32_t>(rt::dayNumber(y, m, d)); }

// ASSERT_EQ needs a void function and, on failure, leaves only this helper: the failure is
// recorded with the file's error text, but the calling helper and the test go on.
inline void insert(gadu::FileManager& f) { ASSERT_EQ(f.TryInsert(), gadu::Benign) << f.errorText(); }

// Several cities can share one department: its row is added only when the fetch by key finds none.
inline void city(const char* code, const char* dpto, const char* name) {
  DEP.clear();
  DEP.DPTO = dpto;
  if (ACCESS_DEP.TryFetch(DEP.DEPLLAVE) != gadu::Benign) {
    ACCESS_DEP.PrimeRecord();
    DEP.DPTO = dpto;
    DEP.NOMBRE = "DEPARTAMENTO";
    insert(ACCESS_DEP);
  }
  ACCESS_CIU.PrimeRecord();
  CIU.CIUDAD = code;
  CIU.DPTO = dpto;
  CIU.NOMBRE = name;
  insert(ACCESS_CIU);
}

// Clears the buffer after storing, so that code reading the city must fetch the row and cannot
// find it left over in VSF.
inline void systemCity(const char* code) {
  ACCESS_VSF.PrimeRecord();
  VSF.CIUDAD = code;
  insert(ACCESS_VSF);
  VSF.clear();
}

inline void trade(const char* code, const char* description) {
  ACCESS_OFC.PrimeRecord();
  OFC.CDG_OFC = code;
  OFC.DSC_OFC = description;
  insert(ACCESS_OFC);
}

inline void cause(const char* code, const char* description) {
  ACCESS_CDS.PrimeRecord();
  CDS.CDG_CDS = code;
  CDS.DSC_CDS = description;
  insert(ACCESS_CDS);
}

inline void withholding(const char* code, const char* description) {
  ACCESS_TRFM.PrimeRecord();
  TRFM.CDG_TRF = code;
  TRFM.DSC_TRF = description;
  insert(ACCESS_TRFM);
}

using tevra::test::contractor;
using tevra::test::work;

// An end of 0 leaves the assignment without a final date.
inline void assignment(const char* work, const char* contractor, std::int32_t end = 0, const char* trade = "") {
  ACCESS_COB.PrimeRecord();
  COB.CDG_OBR = work;
  COB.IDF_CTR = contractor;
  COB.FCH_FNL = end;
  COB.CDG_OFC = trade;
  insert(ACCESS_COB);
}

// A withdrawn value of 0 means the worker is still active on the work.
inline void worker(const char* id, const char* contractor, const char* work, std::int32_t withdrawn) {
  ACCESS_SBCT.PrimeRecord();
  SBCT.IDF_SBC = id;
  SBCT.IDF_CTR = contractor;
  SBCT.CDG_OBR = work;
  SBCT.FCH_RET = withdrawn;
  insert(ACCESS_SBCT);
}

// Reads a row by key into the buffer; false when there is none.
inline bool found(gadu::FileManager& f, gadu::Key& key) { return f.TryFetch(key) == gadu::Benign; }

// Also serves as a loader: on success the contractor stays in CTT, where a form called next can
// read it.
inline bool contractorRow(const char* id) {
  CTT.clear();
  CTT.IDF_CTR = id;
  return found(ACCESS_CTT, CTT.CTTLLAVE);
}

// SUC rows are looked up here by the contractor's id.
inline bool branchRow(const char* id) {
  SUC.clear();
  SUC.SUCURSAL = id;
  return found(ACCESS_SUC, SUC.SUCLLAVE);
}

}  // namespace tevra::test::contractors
