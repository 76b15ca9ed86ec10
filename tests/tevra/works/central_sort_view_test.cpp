// Views read in an order of columns (the header sort of the central
// browse): pages in both directions, mixed directions, joined columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "finished_support.h"
#include "gadu/record.h"
#include "support/dbtest.h"

namespace {

using namespace tevra::test::finished;

// Checks that a view ordered by arbitrary columns returns each row once and in the right place,
// however it is cut into pages. The tests fill a table, work out the expected order independently
// or from an indexed column, and then read page by page, handing the position of the last row to
// the next call until a page comes back empty. Page sizes are small so that page limits fall
// between rows with equal sort values, where a faulty position would skip or repeat rows.
class ColumnOrderView : public tevra::test::DbTest {};

std::string upper(std::string s) {
  // The cast to unsigned char is required: toupper is undefined for negative values, which a plain
  // char can hold.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST_P(ColumnOrderView, PagesFollowEachTermsDirectionBothWays) {
  struct Row {
    std::string code, description;
    std::int32_t start;
    std::int64_t id;
  };
  std::vector<Row> rows;
  const char* names[] = {"alfa", "Beta", "ALFA", "gamma", "beta", "Delta", "", "delta"};
  // Eight texts over 40 rows give five rows per spelling, and every third row has date 0, so ties
  // are common. W100, W118 and W124, for example, agree in folded description ("ALFA") and date,
  // and only the row id separates them.
  for (int i = 0; i < 40; ++i) {
    ACCESS_OBR.PrimeRecord();
    OBR.CDG_OBR = "W" + std::to_string(100 + i);
    OBR.DSC_OBR = names[i % 8];
    OBR.FCH_INI = (i % 3) ? day(2024, 1, 1 + i % 5) : 0;
    ASSERT_EQ(ACCESS_OBR.TryInsert(), gadu::Benign) << ACCESS_OBR.errorText();
    rows.push_back({OBR.CDG_OBR.clip(), OBR.DSC_OBR.clip(), static_cast<std::int32_t>(OBR.FCH_INI.n()), OBR.rowId});
  }
  // Restates the view's order by hand, with the row id as the last term: without a final tie-break
  // the order of equal rows would be open and the comparison could fail at random.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    std::string ua = upper(a.description), ub = upper(b.description);
    if (ua != ub) return ua > ub;  // descending, case ignored
    if (a.start != b.start) return a.start < b.start;
    return a.id < b.id;
  });
  gadu::View v("OBR");
  // A term is a column, a descending flag and an ignore-case flag. The column may be given with
  // its table prefix or without.
  v.setOrderTerms({{"OBR:DSC_OBR", true, true}, {"FCH_INI", false, false}});
  std::vector<std::string> forward;
  std::string from;
  for (;;) {
    auto page = v.page(from, true, 7);
    // Checked before the test for an empty page, since a failed read could otherwise pass for the
    // end of the data.
    ASSERT_TRUE(v.errorText().empty()) << v.errorText();
    if (page.empty()) break;
    for (const auto& r : page) forward.push_back(r.records.front()->at(0).clip());
    from = page.back().position;
  }
  std::vector<std::string> expected;
  for (const Row& r : rows) expected.push_back(r.code);
  EXPECT_EQ(forward, expected);
  // backwards from the end gives the same rows, nearest first
  std::vector<std::string> backward;
  from.clear();
  for (;;) {
    // An empty position with the direction reversed starts at the last row. The page size differs
    // from the forward pass, 6 instead of 7, so the page limits fall elsewhere.
    auto page = v.page(from, false, 6);
    if (page.empty()) break;
    for (const auto& r : page) backward.push_back(r.records.front()->at(0).clip());
    from = page.back().position;
  }
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(backward, expected);
  // locate searches the first term in its own direction
  auto at = v.locate({"c"}, 1, true);
  ASSERT_EQ(at.size(), 1u);
  // The folded order is GAMMA, DELTA, BETA, ALFA, blank. Going down, the first text not above "c"
  // is BETA; an ascending search would have stopped at DELTA.
  EXPECT_EQ(upper(at.front().records.front()->at(2).clip()), "BETA");
  // the key order again
  v.setOrder("OBRLLAVE");
  auto first = v.page("", true, 1);
  ASSERT_EQ(first.size(), 1u);
  // Setting a key order replaces the column terms: the lowest code comes first again.
  EXPECT_EQ(first.front().records.front()->at(0).clip(), "W100");
}

// "Direccion", which no index orders by, and "Descripcion", whose key
// index does, holding the same texts: the works come in the same order,
// both ways, in either direction of the column.
TEST_P(ColumnOrderView, AColumnNoIndexOrdersByFoldsAsTheKeysDo) {
  const char* texts[] = {"ábaco", "Ábside", "abad", "ÁBACO", "zeta", "Ñandú", "nube", "Öl",
                         "éter",  "Etna",   "ça",   "Ca",    "",     "ÑANDÚ", "año€", "AÑO"};
  // As 7 and 32 share no factor, (i * 7) % 32 gives 32 different codes in an order unlike that of
  // insertion: i = 1 gives W107 and i = 5 gives W103. Each text is used twice.
  for (int i = 0; i < 32; ++i) {
    ACCESS_OBR.PrimeRecord();
    OBR.CDG_OBR = "W" + std::to_string(100 + (i * 7) % 32);
    OBR.DSC_OBR = texts[i % 16];
    OBR.DRC_OBR = texts[i % 16];
    ASSERT_EQ(ACCESS_OBR.TryInsert(), gadu::Benign) << ACCESS_OBR.errorText();
  }
  // Returns the codes in forward order whichever way they were read, so the results compare
  // directly. It uses EXPECT because ASSERT returns without a value and can't be used in a lambda
  // that returns one.
  auto read = [](gadu::View& v, bool forward) {
    std::vector<std::string> codes;
    std::string from;
    for (;;) {
      auto page = v.page(from, forward, 5);
      EXPECT_TRUE(v.errorText().empty()) << v.errorText();
      if (page.empty()) break;
      for (const auto& r : page) codes.push_back(r.records.front()->at(0).clip());
      from = page.back().position;
    }
    if (!forward) std::reverse(codes.begin(), codes.end());
    return codes;
  };
  for (bool descending : {false, true}) {
    gadu::View indexed("OBR"), unindexed("OBR");
    // The unique work code as second term settles ties the same way in both views; what remains to
    // differ is the folding of the text.
    indexed.setOrderTerms({{"OBR:DSC_OBR", descending, true}, {"OBR:CDG_OBR", false, false}});
    unindexed.setOrderTerms({{"OBR:DRC_OBR", descending, true}, {"OBR:CDG_OBR", false, false}});
    std::vector<std::string> expected = read(indexed, true);
    // Guards the comparisons below, which two equally short lists would also pass.
    ASSERT_EQ(expected.size(), 32u);
    EXPECT_EQ(read(unindexed, true), expected) << descending;
    EXPECT_EQ(read(unindexed, false), expected) << descending;
    EXPECT_EQ(read(indexed, false), expected) << descending;
    // the same texts ignoring case sit together, in the key's folding
    std::vector<std::string> folded;
    for (const std::string& code : expected) {
      OBR.CDG_OBR = code;
      ASSERT_EQ(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
      folded.push_back(gadu::fold(OBR.DRC_OBR.clip()));
    }
    // For the descending pass the list is walked from its end, so the same ascending test applies.
    EXPECT_TRUE(descending ? std::is_sorted(folded.rbegin(), folded.rend()) : std::is_sorted(folded.begin(), folded.end()));
  }
}

// C3 has an assignment but no contractor row. It must stay in the result and sort as a blank name,
// ahead of ARANGO and ZULUAGA.
TEST_P(ColumnOrderView, AJoinedColumnOrdersWithMissingRowsAsBlank) {
  work("OB1", "UNO");
  contractor("C1", "ZULUAGA");
  contractor("C2", "ARANGO");
  assignment("OB1", "C1", 0);
  assignment("OB1", "C2", 0);
  assignment("OB1", "C3", 0);  // no such contractor
  gadu::View v("COB");
  v.addJoin(gadu::ViewJoin{"CTT", {{"IDF_CTR", "IDF_CTR"}}, false});
  v.setRange({{"CDG_OBR", "OB1"}});
  v.setOrderTerms({{"CTT:APL_NMB", false, true}, {"COB:CDG_OBR", false, false}});
  std::vector<std::string> got;
  std::string from;
  for (;;) {
    // With one row per page, each step resumes from a stored position, including the one whose
    // joined name is missing.
    auto page = v.page(from, true, 1);
    ASSERT_TRUE(v.errorText().empty()) << v.errorText();
    if (page.empty()) break;
    got.push_back(page.front().records.front()->at(1).clip());
    from = page.front().position;
  }
  EXPECT_EQ(got, (std::vector<std::string>{"C3", "C2", "C1"}));
  // A table that is not joined to the view and a column its table doesn't have are both refused
  // when the order is set, not at the first read.
  EXPECT_THROW(v.setOrderTerms({{"SBCT:APL_NMB", false, false}}), std::invalid_argument);
  EXPECT_THROW(v.setOrderTerms({{"COB:NOPE", false, false}}), std::invalid_argument);
}

TEVRA_DB_TEST_SUITE(ColumnOrderView);

}  // namespace
