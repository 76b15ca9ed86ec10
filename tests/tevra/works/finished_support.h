// Rows of the works tables for the tests of the central browse and the
// register of finished contracts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "support/works_rows.h"
#include "runtime/values.h"

namespace tevra::test::finished {

// Writes test rows straight into COB, SBCT and CTTM and reads them back through the same global
// records that the routines under test use. Each insert helper primes the record, fills it and
// inserts it, so the values stay in the record afterwards. A failed ASSERT leaves only the helper,
// and the calling test goes on.
inline std::int32_t day(int y, int m, int d) { return static_cast<std::int32_t>(rt::dayNumber(y, m, d)); }

using tevra::test::contractor;
using tevra::test::work;

inline void assignment(const char* work, const char* contractor, std::int32_t end, long long value = 0) {
  ACCESS_COB.PrimeRecord();
  COB.CDG_OBR = work;
  COB.IDF_CTR = contractor;
  COB.FCH_FNL = end;
  // An end of 0 means no date and gives a start of 0 too, not -30.
  COB.FCH_INI = end ? end - 30 : 0;
  COB.VLR_CTR = rt::Decimal(static_cast<std::int64_t>(value));
  COB.CDG_OFC = "ELEC";
  COB.CLF_CTR = "B";
  ASSERT_EQ(ACCESS_COB.TryInsert(), gadu::Benign) << ACCESS_COB.errorText();
}

inline void worker(int number, const char* id, const char* name, const char* contractor, const char* work,
                   std::int32_t withdrawn = 0, const char* employee = "") {
  ACCESS_SBCT.PrimeRecord();
  SBCT.CNSSBCT = number;
  SBCT.IDF_SBC = id;
  SBCT.APL_NMB = name;
  SBCT.IDF_CTR = contractor;
  SBCT.CDG_OBR = work;
  SBCT.FCH_ING = day(2024, 1, 1);
  // 0 stands for a worker who has not withdrawn.
  SBCT.FCH_RET = withdrawn;
  SBCT.CODIGOEMP = employee;
  ASSERT_EQ(ACCESS_SBCT.TryInsert(), gadu::Benign) << ACCESS_SBCT.errorText();
}

inline void finished(const char* work, const char* contractor, std::int32_t end) {
  ACCESS_CTTM.PrimeRecord();
  CTTM.CDG_OBR = work;
  CTTM.IDF_CTR = contractor;
  CTTM.FCH_FNL = end;
  ASSERT_EQ(ACCESS_CTTM.TryInsert(), gadu::Benign) << ACCESS_CTTM.errorText();
}

// Reads the assignment of `work` and `contractor` into COB:RECORD.
inline void loadAssignment(const char* work, const char* contractor) {
  // The fetch replaces the record, so changes to COB not yet stored are lost.
  COB.CDG_OBR = work;
  COB.IDF_CTR = contractor;
  ASSERT_EQ(ACCESS_COB.TryFetch(COB.COBLLAVE), gadu::Benign);
}

// How many finished contracts the register holds.
inline int finishedCount() {
  int n = 0;
  CTTM.clear();
  // The walk moves CTTM, so a test must fetch the row it inspects after counting, not before.
  ACCESS_CTTM.Set(CTTM.CTTMLLAVE, false);
  while (ACCESS_CTTM.Next() == gadu::Benign) ++n;
  return n;
}

}  // namespace tevra::test::finished
