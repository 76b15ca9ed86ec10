// Carrying a changed work code into the tables that keep one, on both
// engines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadu/tables/billing.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "support/dbtest.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/module.h"
#include "tevra/works/works.h"

namespace {

// The five tables with the column that holds the work code.
struct Column {
  const char* table;
  // EMP keeps the work code under another column name, so the name cannot be a constant.
  const char* code;
  const char* other;  // a column that tells the rows apart
};
// The tests loop over this list so that each expectation covers all five tables. SMR must stay
// first, because the test with many rows takes it by position.
const std::vector<Column> kColumns = {{"SMR", "CDG_OBR", "IDF_SBC"},
                                      {"MVR", "CDG_OBR", "IDF_SBC"},
                                      {"CTP", "CDG_OBR", "IDF_SBC"},
                                      {"EMP", "CCOSTO", "EMPLEADO"},
                                      {"AFC", "CDG_OBR", "IDF_SBC"}};

// Tables and columns are reached by name, so one pair of helpers, for writing a row and for
// reading the codes back, serves all the tables.
class WorksCodeChange : public tevra::test::DbTest {
 protected:
  static void row(const Column& c, const std::string& code, const std::string& id) {
    gadu::FileManager& f = gadu::access(c.table);
    f.Open();
    f.PrimeRecord();
    *f.record().field(c.code) = code;
    *f.record().field(c.other) = id;
    ASSERT_EQ(f.TryInsert(), gadu::Benign) << c.table << ": " << f.errorText();
    f.Close();
  }
  // The code column of every row, as "id=code,..." in the order of `other`.
  static std::string codes(const Column& c) {
    gadu::FileManager& f = gadu::access(c.table);
    f.Open();
    std::string out;
    std::vector<std::pair<std::string, std::string>> rows;
    // Sorting by the identifying column makes the result independent of the code being changed, so
    // strings from before and after a carry can be compared directly.
    f.Sql(std::string("SELECT * FROM ") + c.table + " ORDER BY " + c.other);
    while (f.Next() == gadu::Benign) {
      if (!out.empty()) out += ",";
      // Values are clipped, so a code stored as "ob-1 " is read back as "ob-1".
      out += f.record().field(c.other)->clip() + "=" + f.record().field(c.code)->clip();
    }
    f.Close();
    return out;
  }
  // The four rows of each table cover an exact match, a match in other case with a trailing blank,
  // a longer code that only begins with OB-1, and an unrelated code. Only the first two may be
  // carried.
  void fill() {
    for (const Column& c : kColumns) {
      row(c, "OB-1", "1");
      row(c, "ob-1 ", "2");
      row(c, "OB-10", "3");
      row(c, "OB-2", "4");
    }
  }
};

TEST_P(WorksCodeChange, EveryRowOfTheOldCodeGetsTheNewOneAndOthersStay) {
  fill();
  ACCESS_AGO.Open();
  AGO.clear();
  // A grouping that names the same work but lies outside the five tables, to show where the carry
  // stops.
  AGO.AGR_OBR = "OBDC";
  AGO.CDG_OBR = "OB-1";
  ASSERT_EQ(ACCESS_AGO.TryInsert(), gadu::Benign);
  // Some earlier text is put in the status string, so that finding it blank afterwards proves the
  // carry cleared it.
  tevra::GLO_RIUDATE = "antes";

  // The new code comes first and the old one second. The old one is passed in lower case and still
  // has to match both OB-1 and "ob-1 ".
  ORIUDATEOBR("NUEVA", "ob-1");

  for (const Column& c : kColumns) EXPECT_EQ(codes(c), "1=NUEVA,2=NUEVA,3=OB-10,4=OB-2") << c.table;
  EXPECT_EQ(tevra::GLO_RIUDATE.clip(), "");
  AGO.clear();
  AGO.AGR_OBR = "OBDC";
  AGO.CDG_OBR = "OB-1";
  EXPECT_EQ(ACCESS_AGO.TryFetch(AGO.AGOLLAVE), gadu::Benign) << "the groupings keep the old code";

  // Called again: nothing is left to change.
  ORIUDATEOBR("OTRA", "ob-1");
  for (const Column& c : kColumns) EXPECT_EQ(codes(c), "1=NUEVA,2=NUEVA,3=OB-10,4=OB-2") << c.table;
}

TEST_P(WorksCodeChange, ACodeThatDiffersOnlyInCaseIsWrittenAsPassed) {
  fill();
  // Since matching ignores case, a row already rewritten still matches the old code. The walk has
  // to finish all the same, and each row must end with exactly the spelling passed in.
  ORIUDATEOBR("Ob-1", "OB-1");
  for (const Column& c : kColumns) EXPECT_EQ(codes(c), "1=Ob-1,2=Ob-1,3=OB-10,4=OB-2") << c.table;
  ORIUDATEOBR("ob-1", "Ob-1");
  for (const Column& c : kColumns) EXPECT_EQ(codes(c), "1=ob-1,2=ob-1,3=OB-10,4=OB-2") << c.table;
}

TEST_P(WorksCodeChange, ABlankOldCodeChangesNothing) {
  for (const Column& c : kColumns) {
    row(c, "", "1");
    row(c, "OB-1", "2");
  }
  // A blank old code would match every row that has no work, and those must not be assigned to
  // OB-9.
  ORIUDATEOBR("OB-9", "  ");
  for (const Column& c : kColumns) EXPECT_EQ(codes(c), "1=,2=OB-1") << c.table;
}

TEST_P(WorksCodeChange, AFailedWriteLeavesEveryTableAsItWas) {
  fill();
  // AFC, the last table of the walk, refuses every change.
  gadu::FileManager& afc = gadu::access("AFC");
  afc.Open();
  // The engines need different statements: PostgreSQL wants a trigger function created first,
  // while SQLite can raise the error inside the trigger. Both act on updates only and are created
  // after the rows are in place.
  if (postgres()) {
    ASSERT_EQ(afc.Sql("CREATE FUNCTION afc_refuses() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'bloqueada'; END $$ "
                      "LANGUAGE plpgsql"),
              gadu::Benign)
        << afc.errorText();
    ASSERT_EQ(afc.Sql("CREATE TRIGGER afc_refuses BEFORE UPDATE ON AFC FOR EACH ROW EXECUTE FUNCTION afc_refuses()"),
              gadu::Benign)
        << afc.errorText();
  } else {
    ASSERT_EQ(afc.Sql("CREATE TRIGGER afc_refuses BEFORE UPDATE ON AFC BEGIN SELECT RAISE(ABORT, 'bloqueada'); END"),
              gadu::Benign)
        << afc.errorText();
  }
  afc.Close();
  // By the time AFC refuses, the four tables before it have been walked, so finding their old
  // codes means that the whole carry was undone together.
  ORIUDATEOBR("NUEVA", "OB-1");
  for (const Column& c : kColumns) EXPECT_EQ(codes(c), "1=OB-1,2=ob-1,3=OB-10,4=OB-2") << c.table;
  EXPECT_EQ(tevra::GLO_RIUDATE.clip(), "");

  // A new code longer than a work code holds is refused the same way.
  ORIUDATEOBR("OB-123456789012345678", "OB-1");
  for (const Column& c : kColumns) EXPECT_EQ(codes(c), "1=OB-1,2=ob-1,3=OB-10,4=OB-2") << c.table;
}

TEST_P(WorksCodeChange, IsExportedForOtherModules) {
  const tevra_export* e = tevra::FindExport("ORIUDATEOBR@Fsbsb");
  // An ASSERT, because the pointer is used on the next lines.
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->subsystem, 2);
  EXPECT_EQ(e->procedure, nullptr);  // takes arguments: not on a menu
}

TEST_P(WorksCodeChange, ManyRowsAreAllCarried) {
  const Column& smr = kColumns[0];
  // The two spellings alternate over 130 rows, 65 of each, and the ids 1000 to 1129 are all of one
  // length, so they sort the same as text and as numbers.
  for (int i = 0; i < 130; ++i) row(smr, i % 2 ? "OB-1" : "ob-1", std::to_string(1000 + i));
  row(smr, "OB-2", "2000");
  ORIUDATEOBR("OB-9", "OB-1");
  const std::string all = codes(smr);
  std::size_t carried = 0;
  // Each carried row appears once as "=OB-9" in the joined text, so the number of matches is the
  // number of rows carried.
  for (std::size_t at = all.find("=OB-9"); at != std::string::npos; at = all.find("=OB-9", at + 1)) ++carried;
  EXPECT_EQ(carried, 130u);
  EXPECT_NE(all.find("2000=OB-2"), std::string::npos);
}

TEVRA_DB_TEST_SUITE(WorksCodeChange);

}  // namespace
