// FNSQLFMT: every value comes back from the database exactly as it went in,
// and a value spliced into a statement matches the one row that holds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadu/db.h"
#include "gadu/files.h"
#include "gadu/tables/catalogs.h"
#include "roth/roth.h"
#include "runtime/values.h"
#include "support/dbtest.h"

namespace {

using gadu::db::connection;

// Grows by whole parts, picked by the length so far, counted in characters. One round adds a
// quote, a backslash, ñ, a and two quotes, six characters; 33 rounds make 198, and a quote and a
// backslash complete the 200. The value thus ends in a backslash, right before the closing quote
// of its literal.
std::string longValue() {
  // 200 characters of quotes, backslashes and accents.
  std::string s;
  const char* parts[] = {"'", "\\", "ñ", "a", "''", "\\'"};
  while (rt::u8len(s) < 200) s += parts[rt::u8len(s) % 6];
  return rt::u8cut(s, 200);
}

struct Case {
  const char* name;
  std::string value;
};

// None of these is empty or ends in a blank; the tests add such values themselves where they
// apply.
std::vector<Case> hostileValues() {
  return {
      {"quote", "O'Brien"},
      {"only quotes", "'''"},
      {"quote at the end", "Bogot'"},
      {"backslash", "C:\\Temp\\nuevo"},
      {"backslash before quote", "a\\'b"},
      {"backslash at the end", "final\\"},
      {"statement", "'; DROP TABLE DEP; --"},
      {"comment", "x' OR '1'='1' --"},
      {"control characters", std::string("tab\tnl\nret\r\x01\x1b\x7f")},
      {"accents", "Ñandú, Nariño, Córdoba"},
      {"dollar quoting", "$$x$$ $tag$"},
      {"percent and underscore", "100% _a_"},
      {"leading blanks", "   Meta"},
      {"long", longValue()},
  };
}

// The literal as the database reads it back.
std::string readBack(const std::string& literal) {
  // Selected without a table, so no column width or padding comes between the literal and the
  // result.
  auto st = connection().prepareNew("SELECT " + literal);
  EXPECT_TRUE(st->step());
  return std::string(st->getText(0));
}

class Literal : public tevra::test::DbTest {};

TEST_P(Literal, EveryValueReadsBackExactly) {
  std::vector<Case> cases = hostileValues();
  cases.push_back({"empty", ""});
  cases.push_back({"trailing blank", "Antioquia "});
  cases.push_back({"blanks only", "   "});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readBack(FNSQLFMT(c.value)), c.value);
  }
}

TEST_P(Literal, PostgresReadsBackWhateverTheStringSettingSays) {
  if (!postgres()) {
    // SQLite has no such setting: its literals never treat a backslash
    // specially.
    EXPECT_EQ(readBack(FNSQLFMT("a\\'b")), "a\\'b");
    return;
  }
  // With the setting off, PostgreSQL takes a backslash in a plain quoted literal as an escape;
  // with it on, as an ordinary character. One and the same literal has to read back right under
  // both.
  for (const char* setting : {"off", "on"}) {
    SCOPED_TRACE(setting);
    connection().exec(std::string("SET standard_conforming_strings = ") + setting);
    for (const Case& c : hostileValues()) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(readBack(FNSQLFMT(c.value)), c.value);
    }
  }
}

TEST_P(Literal, NulHasNoLiteral) {
  // The length 3 is given because the string would otherwise end at the NUL and hold just "a".
  EXPECT_THROW(FNSQLFMT(std::string("a\0b", 3)), rt::ValueError);
}

TEST_P(Literal, SplicedValueMatchesOnlyItsOwnRow) {
  std::vector<Case> cases = hostileValues();
  cases.push_back({"empty", ""});
  // Values that share a part with the hostile ones.
  std::vector<std::string> decoys = {"O", "Brien", "OBrien", "O''Brien", "C:Tempnuevo", "ab", "a\\\\'b", "x",
                                     "Nandu, Narino, Cordoba", "Meta"};
  ASSERT_EQ(ACCESS_DEP.Open(), gadu::Benign);
  // Codes count up from 10 in the order of insertion: the 15 cases take 10 to 24, the 10 decoys 25
  // to 34. Starting again at 10 in the search below gives the code expected for each case.
  int code = 10;
  auto add = [&](const std::string& name) {
    ACCESS_DEP.PrimeRecord();
    DEP.DPTO = std::to_string(code++);
    DEP.NOMBRE = rt::u8cut(name, 160);
    // The assertion leaves just this lambda, not the test.
    ASSERT_EQ(ACCESS_DEP.TryInsert(), gadu::Benign) << ACCESS_DEP.errorText();
  };
  for (const Case& c : cases) add(c.value);
  for (const std::string& d : decoys) add(d);

  // On the server, whatever standard_conforming_strings says.
  std::vector<std::string> settings = {""};
  if (postgres()) settings = {"off", "on"};
  for (const std::string& setting : settings) {
    SCOPED_TRACE(setting);
    if (!setting.empty()) connection().exec("SET standard_conforming_strings = " + setting);
    code = 10;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::string expected = std::to_string(code++);
      // Cut as it was when stored; the long value of 200 characters would otherwise find nothing.
      std::string value = rt::u8cut(c.value, 160);  // the column holds 160 characters
      auto st = connection().prepareNew("SELECT * FROM DEP WHERE DEP.NOMBRE = " + FNSQLFMT(value));
      std::vector<std::string> found;
      while (st->step()) {
        int dpto = -1;
        // SELECT * leaves the position of a column to the table, so it is found by name,
        // upper-cased because PostgreSQL reports unquoted names in lower case.
        for (int i = 0; i < st->columnCount(); ++i)
          if (rt::upper(st->columnName(i)) == "DPTO") dpto = i;
        ASSERT_GE(dpto, 0);
        found.push_back(std::string(st->getText(dpto)));
      }
      // Compares the whole list, so a second match fails as well: O'Brien must give {"10"}
      // although OBrien and O''Brien are stored too.
      EXPECT_EQ(found, std::vector<std::string>{expected});
    }
  }
  // Nothing was dropped or changed on the way.
  auto count = connection().prepareNew("SELECT COUNT(*) FROM DEP");
  ASSERT_TRUE(count->step());
  // 15 cases and 10 decoys, 25 rows, even after searching for a value that contains a DROP TABLE.
  EXPECT_EQ(count->getInt(0), static_cast<std::int64_t>(cases.size() + decoys.size()));
  ACCESS_DEP.Close();
}

TEST_P(Literal, EmptyValueMatchesNoNonEmptyCode) {
  ASSERT_EQ(ACCESS_DEP.Open(), gadu::Benign);
  for (const char* n : {"Amazonas", " "}) {
    ACCESS_DEP.PrimeRecord();
    DEP.DPTO = n[0] == ' ' ? "02" : "01";
    DEP.NOMBRE = n;
    ASSERT_EQ(ACCESS_DEP.TryInsert(), gadu::Benign) << ACCESS_DEP.errorText();
  }
  // AND binds tighter than OR: either DPTO equals the empty literal, or NOMBRE is Amazonas with a
  // quote at the end and DPTO is 01. Row 01 holds the name without the quote, so it would match if
  // the literal lost it.
  auto st = connection().prepareNew("SELECT DPTO FROM DEP WHERE DEP.DPTO = " + FNSQLFMT("") + " OR DEP.NOMBRE = " +
                                    FNSQLFMT("Amazonas'") + " AND DEP.DPTO = " + FNSQLFMT("01"));
  EXPECT_FALSE(st->step());
  ACCESS_DEP.Close();
}

TEVRA_DB_TEST_SUITE(Literal);

}  // namespace
