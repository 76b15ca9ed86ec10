// Consecutive numbers that other rows point to: never given twice, deletes
// included, on both engines and in a database made before the numbers were
// kept; a self-assessment period that events point to is not deleted.
#include <string>
#include <vector>

#include "gadu/db.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "records_db.h"
#include "support/older_tables.h"

namespace {

using records_test::add;
using records_test::countRows;
using records_test::primed;

class RecordsIdentities : public tevra::test::DbTest {
 protected:
  static std::int64_t addPeriod(const char* month) {
    primed("CAT");
    CAT.ANO = "2007";
    CAT.MES = month;
    CAT.TIPO_PLANILLA = "I";
    add("CAT");
    return CAT.CNSCAT.n();
  }
  static void addEvent(std::int64_t period) {
    primed("NVS");
    NVS.ANO = "2007";
    NVS.EMPLEADO = "E1";
    NVS.CNSCAT = period;
    add("NVS");
  }
  // Deletes the row of `prefix` whose `field` is `number`, read by SQL.
  static int remove(const char* prefix, const char* field, std::int64_t number) {
    gadu::FileManager& f = gadu::access(prefix);
    EXPECT_EQ(f.Sql(std::string("SELECT * FROM ") + prefix + " WHERE " + field + " = " + std::to_string(number)),
              gadu::Benign)
        << f.errorText();
    EXPECT_EQ(f.Next(), gadu::Benign) << prefix << " " << number;
    return f.TryDelete();
  }
};

// The greatest number deleted, then another row added: each table's number
// goes on above it, as does the row identity.
TEST_P(RecordsIdentities, ADeletedGreatestNumberIsNotGivenAgain) {
  struct Case {
    const char* table;
    const char* number;
    void (*fill)();
  };
  const Case cases[] = {
      {"CAT", "CNSCAT", [] { CAT.ANO = "2007"; CAT.MES = std::to_string(countRows("CAT") + 1); CAT.TIPO_PLANILLA = "I"; }},
      {"NVS", "CNSNVS", [] { NVS.ANO = "2007"; }},
      {"SBCT", "CNSSBCT", [] { SBCT.IDF_SBC = std::to_string(countRows("SBCT") + 1); }},
      {"HSL", "CNSHSL", [] { HSL.EMPLEADO = "E1"; HSL.FECHA = static_cast<std::int64_t>(1000 + countRows("HSL")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    gadu::FileManager& f = gadu::access(c.table);
    std::vector<std::int64_t> given, rowIds;
    for (int i = 0; i < 3; ++i) {
      primed(c.table);
      c.fill();
      add(c.table);
      given.push_back(f.record().field(c.number)->n());
      rowIds.push_back(f.record().rowId);
    }
    ASSERT_EQ(remove(c.table, c.number, given.back()), gadu::Benign) << f.errorText();
    primed(c.table);
    c.fill();
    add(c.table);
    EXPECT_GT(f.record().field(c.number)->n(), given.back());
    EXPECT_GT(f.record().rowId, rowIds.back());
  }
}

// A number written by the caller (an import) is never given afterwards,
// even once its row is gone.
TEST_P(RecordsIdentities, ANumberGivenByTheCallerIsNotGivenAgainOnceDeleted) {
  addPeriod("01");
  primed("CAT");
  CAT.CNSCAT = 50;
  CAT.ANO = "2007";
  CAT.MES = "02";
  CAT.TIPO_PLANILLA = "I";
  add("CAT");
  ASSERT_EQ(remove("CAT", "CNSCAT", 50), gadu::Benign) << ACCESS_CAT.errorText();
  EXPECT_GT(addPeriod("03"), 50);
}

TEST_P(RecordsIdentities, APeriodThatEventsPointToIsNotDeleted) {
  const std::int64_t march = addPeriod("03");
  const std::int64_t april = addPeriod("04");
  addEvent(march);
  addEvent(0);  // an event entered by hand names no period
  EXPECT_NE(remove("CAT", "CNSCAT", march), gadu::Benign);
  EXPECT_NE(ACCESS_CAT.errorText().find("NVS"), std::string::npos) << ACCESS_CAT.errorText();
  EXPECT_EQ(countRows("CAT"), 2);
  EXPECT_EQ(remove("CAT", "CNSCAT", april), gadu::Benign) << ACCESS_CAT.errorText();
  EXPECT_EQ(countRows("CAT"), 1);
  EXPECT_EQ(countRows("NVS"), 2);
}

// A database whose numbers were not kept yet (made by an earlier program,
// which let a period that events point to be deleted): its rows stay, and
// the next period is numbered above the deleted one that the events name.
TEST_P(RecordsIdentities, ADatabaseMadeBeforeKeepsItsRowsAndNumbersAboveWhatEventsName) {
  addPeriod("01");
  addPeriod("02");
  const std::int64_t third = addPeriod("03");
  addEvent(third);
  gadu::db::Connection& c = gadu::db::connection();
  if (postgres()) {
    // the column's sequence never went back: nothing to bring up
    c.exec("DELETE FROM CAT WHERE CNSCAT = " + std::to_string(third));
  } else {
    c.exec("DELETE FROM CAT WHERE CNSCAT = " + std::to_string(third));
    for (const char* t : {"CAT_CNSCAT", "NVS_CNSNVS", "HSL_CNSHSL", "SBCT_CNSSBCT"})
      for (const char* w : {"INS", "UPD", "GIVE"}) c.exec(std::string("DROP TRIGGER IF EXISTS TV_MARK_") + t + "_" + w);
    c.exec("DROP TABLE TV_IDENTITY");
  }
  gadu::resetThread();
  EXPECT_EQ(countRows("CAT"), 2);
  EXPECT_EQ(countRows("NVS"), 1);
  EXPECT_GT(addPeriod("04"), third);
  // Brought up once: the next session finds the numbers kept.
  gadu::resetThread();
  EXPECT_GT(addPeriod("05"), third + 1);
  EXPECT_EQ(countRows("CAT"), 4);
}

// A table made again when it is brought up (SQLite's way of letting old
// columns take NULL) numbers its rows above every row it ever had.
TEST_P(RecordsIdentities, ATableMadeAgainNumbersItsRowsAboveTheDeletedOnes) {
  gadu::db::Connection& c = gadu::db::connection();
  c.exec(tevra::test::olderTableDdl(EMP_def(), postgres()));  // the null fields too, as before they took NULL
  for (const char* e : {"E1", "E2", "E3"}) c.exec(std::string("INSERT INTO EMP (EMPLEADO) VALUES ('") + e + "')");
  c.exec("DELETE FROM EMP WHERE EMPLEADO = 'E3'");
  primed("EMP");
  EMP.EMPLEADO = "E4";
  add("EMP");
  EXPECT_GT(EMP.rowId, 3);
  EXPECT_EQ(countRows("EMP"), 3);
}

// Rows another tool adds by SQL without their numbers get numbers of their
// own, as the program's inserts do: distinct, and never given again.
TEST_P(RecordsIdentities, ARowAddedByAnotherToolWithoutItsNumberGetsOne) {
  addPeriod("01");
  addEvent(0);
  gadu::db::Connection& c = gadu::db::connection();
  for (const char* month : {"02", "03"})
    c.exec(std::string("INSERT INTO CAT (ANO, MES, TIPO_PLANILLA) VALUES ('2007', '") + month + "', 'I')");
  for (int i = 0; i < 2; ++i) c.exec("INSERT INTO NVS (ANO, EMPLEADO) VALUES ('2007', 'E2')");
  struct Case {
    const char* table;
    const char* number;
  };
  for (const Case& t : {Case{"CAT", "CNSCAT"}, Case{"NVS", "CNSNVS"}}) {
    SCOPED_TRACE(t.table);
    gadu::FileManager& f = gadu::access(t.table);
    ASSERT_EQ(f.Sql(std::string("SELECT * FROM ") + t.table + " ORDER BY " + t.number), gadu::Benign) << f.errorText();
    std::vector<std::int64_t> numbers;
    while (f.Next() == gadu::Benign) numbers.push_back(f.record().field(t.number)->n());
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_GT(numbers[0], 0);
    EXPECT_LT(numbers[0], numbers[1]);
    EXPECT_LT(numbers[1], numbers[2]);
  }
  const std::int64_t last = addPeriod("04") - 1;
  ASSERT_EQ(remove("CAT", "CNSCAT", last + 1), gadu::Benign) << ACCESS_CAT.errorText();
  c.exec("INSERT INTO CAT (ANO, MES, TIPO_PLANILLA) VALUES ('2007', '05', 'I')");
  ASSERT_EQ(ACCESS_CAT.Sql("SELECT * FROM CAT WHERE MES = '05'"), gadu::Benign) << ACCESS_CAT.errorText();
  ASSERT_EQ(ACCESS_CAT.Next(), gadu::Benign);
  EXPECT_GT(CAT.CNSCAT.n(), last + 1);
}

TEVRA_DB_TEST_SUITE(RecordsIdentities);

}  // namespace
