// The period in force comes back whole after the user picked another: the
// year and month, the calendar id and the calendar row with the identity
// and version a later update of it needs.
#include <gtest/gtest.h>

#include "gadu/tables/globals.h"
#include "gadu/tables/socialsecurity.h"
#include "tevra/frame/module.h"
#include "tevra/socialsecurity/period.h"

namespace {

void setPeriod(const char* year, const char* month, std::int32_t id, std::int64_t rowId, std::int64_t rowVersion) {
  CAT.clear();
  CAT.ANO = year;
  CAT.MES = month;
  CAT.CNSCAT = id;
  CAT.rowId = rowId;
  CAT.rowVersion = rowVersion;
  GLO.ANO = year;
  GLO.MES = month;
  tevra::Globals().CurrentCalendarId = id;
}

TEST(PeriodInForce, RestoreGivesBackWhatKeepKept) {
  setPeriod("2007", "03", 7, 41, 3);
  tevra::PeriodInForce inForce;
  inForce.Keep();
  setPeriod("2008", "11", 9, 99, 1);
  inForce.Restore();
  EXPECT_EQ(GLO.ANO.clip(), "2007");
  EXPECT_EQ(GLO.MES.clip(), "03");
  EXPECT_EQ(tevra::Globals().CurrentCalendarId, 7);
  EXPECT_EQ(CAT.CNSCAT.n(), 7);
  EXPECT_EQ(CAT.ANO.clip(), "2007");
  EXPECT_EQ(CAT.rowId, 41);
  EXPECT_EQ(CAT.rowVersion, 3);
  // Kept again, it gives back the newer period.
  setPeriod("2008", "11", 9, 99, 1);
  inForce.Keep();
  setPeriod("2007", "03", 7, 41, 3);
  inForce.Restore();
  EXPECT_EQ(GLO.MES.clip(), "11");
  EXPECT_EQ(CAT.rowId, 99);
}

}  // namespace
