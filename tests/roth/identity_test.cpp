// O_CNSHSL and O_TRAE_IDENT on the salary history.
#include <gtest/gtest.h>

#include "gadu/db.h"
#include "gadu/files.h"
#include "gadu/tables/workers.h"
#include "roth/roth.h"
#include "runtime/values.h"
#include "support/dbtest.h"

namespace {

// SetUp opens HSL and puts employee E-100 with 1 March 2026 in EMP. O_CNSHSL takes employee and
// date from there and answers in the HSL buffer; O_TRAE_IDENT works from what that buffer holds.
// What a test leaves in HSL therefore matters to the next call.
class SalaryHistory : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_EQ(ACCESS_HSL.Open(), gadu::Benign);
    EMP.clear();
    EMP.EMPLEADO = "E-100";
    EMP.FCH_SAL = rt::dayNumber(2026, 3, 1);
  }
  void TearDown() override {
    ACCESS_HSL.Close();
    DbTest::TearDown();
  }
  // A stored row of the history, answering its identity.
  std::int64_t addRow(const char* employee, std::int32_t date, double salary) {
    ACCESS_HSL.PrimeRecord();
    HSL.EMPLEADO = employee;
    HSL.FECHA = date;
    HSL.SALARIO = salary;
    EXPECT_EQ(ACCESS_HSL.TryInsert(), gadu::Benign) << ACCESS_HSL.errorText();
    return HSL.CNSHSL.n();
  }
};

TEST_P(SalaryHistory, NewDateAsksForANewRowAndItsIdentity) {
  addRow("E-100", rt::dayNumber(2026, 1, 1), 1000);  // another date
  addRow("E-200", rt::dayNumber(2026, 3, 1), 1000);  // another employee
  HSL.clear();
  // Not zero means no row for this employee and date: the key is filled in, the identity is 0, and
  // the caller inserts.
  EXPECT_NE(O_CNSHSL(), 0);
  EXPECT_EQ(HSL.EMPLEADO, "E-100");
  EXPECT_EQ(HSL.FECHA.n(), rt::dayNumber(2026, 3, 1));
  EXPECT_EQ(HSL.CNSHSL.n(), 0);

  HSL.SALARIO = 1500.0;
  HSL.COD_MOTIVO = "01";
  ASSERT_EQ(ACCESS_HSL.TryInsert(), gadu::Benign) << ACCESS_HSL.errorText();
  std::int32_t id = O_TRAE_IDENT("HSL", 1, 0);
  ASSERT_GT(id, 0);

  HSL.clear();
  HSL.CNSHSL = id;
  ASSERT_EQ(ACCESS_HSL.TryFetch(HSL.HSLLLAVE0), gadu::Benign);
  EXPECT_EQ(HSL.EMPLEADO, "E-100");
  EXPECT_EQ(HSL.FECHA.n(), rt::dayNumber(2026, 3, 1));
  EXPECT_DOUBLE_EQ(HSL.SALARIO.real(), 1500.0);
}

TEST_P(SalaryHistory, StoredDateLoadsTheRowToWriteBackInPlace) {
  std::int64_t id = addRow("E-100", rt::dayNumber(2026, 3, 1), 1000);
  HSL.clear();
  // Zero means the row exists and is now in the buffer, ready for an update.
  EXPECT_EQ(O_CNSHSL(), 0);
  EXPECT_EQ(HSL.CNSHSL.n(), id);
  EXPECT_DOUBLE_EQ(HSL.SALARIO.real(), 1000.0);
  HSL.SALARIO = 1200.0;
  ASSERT_EQ(ACCESS_HSL.TryUpdate(), gadu::Benign) << ACCESS_HSL.errorText();

  auto count = gadu::db::connection().prepareNew("SELECT COUNT(*) FROM HSL");
  ASSERT_TRUE(count->step());
  EXPECT_EQ(count->getInt(0), 1);
}

TEST_P(SalaryHistory, IdentityIsFoundByTheRowsKeyWhenTheBufferLacksIt) {
  std::int64_t id = addRow("E-100", rt::dayNumber(2026, 3, 1), 1000);
  HSL.CNSHSL = 0;
  // Unlike the stored 1000, so a lookup that loaded the row into the buffer would be noticed.
  HSL.SALARIO = 7.0;
  EXPECT_EQ(O_TRAE_IDENT("HSL", 1, 0), id);
  EXPECT_DOUBLE_EQ(HSL.SALARIO.real(), 7.0);  // the buffer is left as it was
}

// A row not stored, an unknown table and a table without identity share the answer -1.
TEST_P(SalaryHistory, NoIdentityAnswersMinusOne) {
  HSL.clear();
  HSL.EMPLEADO = "E-404";
  HSL.FECHA = rt::dayNumber(2026, 3, 1);
  EXPECT_EQ(O_TRAE_IDENT("HSL", 1, 0), -1);  // never added
  EXPECT_EQ(O_TRAE_IDENT("NOSUCH", 1, 0), -1);
  EXPECT_EQ(O_TRAE_IDENT("DEP", 1, 0), -1);  // a table without identity
}

TEVRA_DB_TEST_SUITE(SalaryHistory);

}  // namespace
