// Carrying a changed work code into the tables that keep one, on both
// engines.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/scripted.h"
#include "gadu/db.h"
#include "gadu/files.h"
#include "gadu/tables/billing.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "runtime/window.h"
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

// The rows of the old code are those the case-ignoring keys take for it:
// the accented letters fold with their capitals, accents are never dropped.
struct AccentCase {
  const char* oldCode;
  std::vector<const char*> carried;  // stored codes that get the new one
  std::vector<const char*> kept;     // stored codes that stay
};
const std::vector<AccentCase> kAccentCases = {
    {"OBRA-Ñ", {"OBRA-Ñ", "obra-ñ", "obra-Ñ", "Obra-ñ "}, {"OBRA-N", "OBRA-ÑA"}},
    {"obra-ñ", {"OBRA-Ñ", "obra-ñ"}, {"obra-n"}},
    {"café", {"CAFÉ", "café", "Café"}, {"CAFE", "cafe"}},
    {"GÜEMES", {"güemes", "GüEMES", "Güemes"}, {"GUEMES"}},
    {"área-1", {"ÁREA-1", "Área-1"}, {"AREA-1", "ÁREA-10"}},
    {"ÇÀÈÌÒÙÂÊÎÔÛ", {"çàèìòùâêîôû"}, {"CAEIOUAEIOU"}},
};

TEST_P(WorksCodeChange, AccentedLettersInAnyCaseAreTheSameCode) {
  for (const AccentCase& k : kAccentCases) {
    SCOPED_TRACE(k.oldCode);
    std::string expected;
    int id = 0;
    for (const Column& c : kColumns) {
      gadu::FileManager& f = gadu::access(c.table);
      f.Open();
      ASSERT_EQ(f.Sql(std::string("DELETE FROM ") + c.table), gadu::Benign) << f.errorText();
      f.Close();
      id = 0;
      expected.clear();
      for (const char* code : k.carried) {
        row(c, code, std::to_string(++id));
        expected += (expected.empty() ? "" : ",") + std::to_string(id) + "=NUEVA";
      }
      for (const char* code : k.kept) {
        row(c, code, std::to_string(++id));
        expected += "," + std::to_string(id) + "=" + rt::clip(code);
      }
    }
    ORIUDATEOBR("NUEVA", k.oldCode);
    for (const Column& c : kColumns) EXPECT_EQ(codes(c), expected) << c.table;
  }
}

// A row read before the change and written after it would put the old code
// back: the rows the change writes get a new version, the others keep theirs.
TEST_P(WorksCodeChange, ARowReadBeforeTheChangeIsNotWrittenOverIt) {
  fill();
  // per table: row 2 (ob-1, carried) and row 3 (OB-10, kept) as read now
  std::vector<std::unique_ptr<gadu::Record>> before;
  for (const Column& c : kColumns) {
    gadu::FileManager& f = gadu::access(c.table);
    f.Open();
    for (const char* id : {"2", "3"}) {
      ASSERT_EQ(f.Sql(std::string("SELECT * FROM ") + c.table + " WHERE " + c.other + " = '" + id + "'"),
                gadu::Benign);
      ASSERT_EQ(f.Next(), gadu::Benign);
      before.push_back(std::make_unique<gadu::Record>(*f.def()));
      *before.back() = f.record();
    }
    f.Close();
  }

  ORIUDATEOBR("NUEVA", "OB-1");

  for (std::size_t t = 0; t < kColumns.size(); ++t) {
    const Column& c = kColumns[t];
    SCOPED_TRACE(c.table);
    gadu::FileManager& f = gadu::access(c.table);
    f.Open();
    f.record() = *before[2 * t];
    EXPECT_NE(f.TryUpdate(), gadu::Benign);
    EXPECT_EQ(f.errorCode(), gadu::Err::Conflict);
    f.record() = *before[2 * t + 1];
    EXPECT_EQ(f.TryUpdate(), gadu::Benign) << f.errorText();
    f.Close();
    EXPECT_EQ(codes(c), "1=NUEVA,2=NUEVA,3=OB-10,4=OB-2");
  }
}

// Rows written by other tools may hold the code followed by more blanks
// than the column's width (padded to the record's declared size; SQLite
// keeps them, PostgreSQL refuses them): they hold the code all the same.
TEST_P(WorksCodeChange, TrailingBlanksOfAnyCountAreIgnored) {
  const std::string code = "ob-1";
  std::vector<std::pair<std::string, std::string>> stored = {  // id, code
      {"1", code},
      {"2", code + std::string(16, ' ')},  // the column's 20 characters
      {"3", "OB-1 X"},
      {"4", "OB-1" + std::string(15, ' ') + "X"}};
  if (!postgres()) {
    stored.push_back({"5", code + std::string(17, ' ')});  // the record's 21
    stored.push_back({"6", code + std::string(40, ' ')});
  }
  std::string expected;
  for (const auto& [id, value] : stored)
    expected += (expected.empty() ? "" : ",") + id + "=" + (value.find('X') == std::string::npos ? "NUEVA" : rt::clip(value));
  for (const Column& c : kColumns) {
    gadu::FileManager& f = gadu::access(c.table);
    f.Open();
    for (const auto& [id, value] : stored)
      ASSERT_EQ(f.Sql(std::string("INSERT INTO ") + c.table + " (" + c.code + ", " + c.other + ") VALUES ('" + value +
                      "', '" + id + "')"),
                gadu::Benign)
          << f.errorText();
    f.Close();
  }
  ORIUDATEOBR("NUEVA", "OB-1");
  for (const Column& c : kColumns) EXPECT_EQ(codes(c), expected) << c.table;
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

long long scalar(const std::string& sql) {
  auto st = gadu::db::connection().prepareNew(sql);
  return st->step() ? st->getInt(0) : -1;
}

// Rows over several pages, in three spellings of the code, and a change of
// letter case only (the rows still match after their write): each row is
// written once, and again once by the next change.
TEST_P(WorksCodeChange, RowsOverSeveralPagesAreEachWrittenOnce) {
  const long long n = 2 * static_cast<long long>(tevra::kWorkCodePage) + 7;
  gadu::FileManager& f = ACCESS_SMR;
  f.Open();
  ASSERT_EQ(f.Sql("INSERT INTO SMR (CDG_OBR, IDF_SBC) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                  "WHERE i < " +
                  std::to_string(n) +
                  ") SELECT CASE i % 3 WHEN 0 THEN 'OB-1' WHEN 1 THEN 'ob-1' ELSE 'Ob-1 ' END, "
                  "'R' || CAST(i AS VARCHAR(12)) FROM n"),
            gadu::Benign)
      << f.errorText();
  f.Close();
  row(kColumns[0], "OB-2", "OTRA");

  ORIUDATEOBR("ob-1", "OB-1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SMR WHERE CDG_OBR = 'ob-1' AND TV_VERSION = 2"), n);
  ORIUDATEOBR("OB-9", "Ob-1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SMR WHERE CDG_OBR = 'OB-9' AND TV_VERSION = 3"), n);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SMR WHERE CDG_OBR = 'OB-2' AND TV_VERSION = 1"), 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SMR"), n + 1);
}

// Records the status string each time a window is redrawn.
class ProgressRecorder : public display::ScriptedDisplay {
 public:
  void refresh(rt::Window& w) override {
    const std::string now = tevra::GLO_RIUDATE.clip();
    if (texts.empty() || texts.back() != now) texts.push_back(now);
    ScriptedDisplay::refresh(w);
  }
  std::vector<std::string> texts;
};

// The status string shows, for each page of a table's rows, its first row
// as the code column still holds it (old code, trailing blanks aside) and
// the columns that tell the row apart; a table without rows leaves no
// trace; blank before and after.
TEST_P(WorksCodeChange, TheStatusStringShowsTheFirstRowOfEachPage) {
  gadu::FileManager& f = ACCESS_SMR;
  f.Open();
  const long long n = static_cast<long long>(tevra::kWorkCodePage) + 1;
  ASSERT_EQ(f.Sql("INSERT INTO SMR (CDG_OBR, IDF_SBC) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                  "WHERE i < " +
                  std::to_string(n) + ") SELECT 'OB-1', 'S' || CAST(10000 + i AS VARCHAR(12)) FROM n"),
            gadu::Benign)
      << f.errorText();
  f.Close();
  row(kColumns[0], "OB-2", "S2");
  row(kColumns[1], "OB-1", "M1");
  gadu::FileManager& ctp = gadu::access("CTP");
  ctp.Open();
  ctp.PrimeRecord();
  *ctp.record().field("CDG_OBR") = "ob-1";
  *ctp.record().field("IDF_CTR") = "800";
  *ctp.record().field("IDF_SBC") = "C1";
  ASSERT_EQ(ctp.TryInsert(), gadu::Benign) << ctp.errorText();
  ASSERT_EQ(ctp.Sql("UPDATE CTP SET CDG_OBR = 'ob-1  '"), gadu::Benign) << ctp.errorText();
  ctp.Close();
  gadu::FileManager& emp = gadu::access("EMP");
  emp.Open();
  emp.PrimeRecord();
  *emp.record().field("CCOSTO") = "Ob-1";
  *emp.record().field("EMPLEADO") = "E1";
  *emp.record().field("APELLIDO") = "PEREZ";
  ASSERT_EQ(emp.TryInsert(), gadu::Benign) << emp.errorText();
  emp.Close();
  gadu::access("AFC").Open();  // no rows
  gadu::access("AFC").Close();

  ProgressRecorder d;
  display::DisplayScope scope(d);
  rt::WindowDef def;
  def.title = "Obras";
  rt::Window* w = rt::openWindow(def);
  tevra::GLO_RIUDATE = "antes";
  ORIUDATEOBR("NUEVA", "OB-1");
  rt::closeWindow(w);
  EXPECT_EQ(d.texts, (std::vector<std::string>{"", "Cambiando smr OB-1S10001", "Cambiando smr OB-1S11001",
                                               "Cambiando MVR OB-1M1", "Cambiando CTP ob-1800C1",
                                               "Cambiando EMP Ob-1E1PEREZ", ""}));
}

// Each statement (the longest code, a page, its UPDATE) seeks the index of the code column's
// case-ignoring key (its folded code, then the row identity): a scan would
// read the whole table once per page.
TEST_P(WorksCodeChange, EveryStatementSeeksTheCodeColumnsIndex) {
  const std::vector<std::pair<const char*, const char*>> indexes = {{"SMR", "SMR_SMRLLAVE2"},
                                                                    {"MVR", "MVR_MVRLLAVE"},
                                                                    {"CTP", "CTP_CTPLLAVE"},
                                                                    {"EMP", "EMP_EMPLLAVE1"},
                                                                    {"AFC", "AFC_AFCLLAVE"}};
  ASSERT_EQ(indexes.size(), kColumns.size());
  gadu::db::Connection& c = gadu::db::connection();
  for (const auto& [table, index] : indexes) {
    gadu::access(table).Open();
    gadu::access(table).Close();
  }
  if (postgres()) c.exec("SET enable_seqscan = off; SET enable_sort = off");
  const std::string explain = postgres() ? "EXPLAIN " : "EXPLAIN QUERY PLAN ";
  auto plan = [&](const std::string& sql, const std::function<void(gadu::db::Statement&)>& bind) {
    auto st = c.prepareNew(explain + sql);
    bind(*st);
    std::string out;
    while (st->step()) out += std::string(st->getText(st->columnCount() - 1)) + "\n";
    return out;
  };
  for (const auto& [table, index] : indexes) {
    SCOPED_TRACE(table);
    const tevra::WorkCodeStatements s = tevra::WorkCodeStatementsFor(table);
    ASSERT_FALSE(s.longest.empty());
    ASSERT_FALSE(s.page.empty());
    ASSERT_FALSE(s.update.empty());
    const std::string longest = plan(s.longest, [](gadu::db::Statement& st) {
      st.bindText(0, "OB-1 ");
      st.bindText(1, "OB-1!");
    });
    const std::string page = plan(s.page, [](gadu::db::Statement& st) {
      st.bindText(0, "OB-1");
      st.bindInt(1, 0);
    });
    const std::string update = plan(s.update, [](gadu::db::Statement& st) {
      st.bindText(0, "NUEVA");
      st.bindText(1, "OB-1");
      st.bindInt(2, 1);
      st.bindInt(3, 1000);
    });
    for (const std::string& p : {longest, page, update}) {
      EXPECT_NE(rt::upper(p).find(index), std::string::npos) << p;
      if (postgres()) {
        EXPECT_EQ(p.find("Seq Scan"), std::string::npos) << p;
        EXPECT_EQ(p.find("Sort"), std::string::npos) << p;
      } else {
        EXPECT_NE(p.find("SEARCH"), std::string::npos) << p;
        EXPECT_EQ(p.find("TEMP B-TREE"), std::string::npos) << p;
      }
    }
  }
  if (postgres()) c.exec("RESET enable_seqscan; RESET enable_sort");
}

// The carrying writes the code columns with plain UPDATEs: none of them may
// be a parent's side of a relation, whose children the file manager's
// change of the row would have to carry the new code into as well.
TEST_P(WorksCodeChange, NoRelationHangsOnACodeColumn) {
  for (const Column& c : kColumns)
    for (const gadu::RelationDef* r : gadu::relationsOf(c.table)) {
      if (!rt::sameText(r->parent, c.table)) continue;
      for (const auto& [parentField, childField] : r->link)
        EXPECT_FALSE(rt::sameText(parentField, c.code)) << c.table << ":" << c.code << " -> " << r->child;
    }
}

TEVRA_DB_TEST_SUITE(WorksCodeChange);

}  // namespace
