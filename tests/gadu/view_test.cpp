// Views on both engines: pages by keyset in both directions, ranges, SQL
// and record filters, joins, locate.
#include <gtest/gtest.h>

#include <algorithm>

#include "gadu/tables/catalogs.h"
#include "helpers.h"
#include "support/dbtest.h"

using gadu::Benign;
using gadu::View;
using gadu::ViewRow;
using gadu_test::Sink;

namespace {

std::string code(const ViewRow& r, const char* field) { return r.records.front()->field(field)->clip(); }

std::vector<std::string> codes(const std::vector<ViewRow>& rows, const char* field) {
  std::vector<std::string> out;
  for (const ViewRow& r : rows) out.push_back(code(r, field));
  return out;
}

class ViewTest : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    gadu::Transaction tx;
    for (const char* d : {"05", "11"}) {
      ACCESS_DEP.PrimeRecord();
      DEP.DPTO = d;
      DEP.NOMBRE = std::string("DEPTO ") + d;
      ASSERT_EQ(ACCESS_DEP.TryInsert(), Benign);
    }
    for (int i = 0; i < 35; ++i) {
      std::string dep = i < 30 ? "05" : "11";
      std::string city = dep + (i < 10 ? "00" : "0") + std::to_string(i);
      addCity(city, dep, (i % 3 ? "A" : "B") + city);
      all.push_back(city);
    }
    addCity("99001", "99", "SIN DEPARTAMENTO");
    all.push_back("99001");
    tx.commit();
  }
  void addCity(const std::string& c, const std::string& d, const std::string& n) {
    ACCESS_CIU.PrimeRecord();
    CIU.CIUDAD = c;
    CIU.DPTO = d;
    CIU.NOMBRE = n;
    ASSERT_EQ(ACCESS_CIU.TryInsert(), Benign) << ACCESS_CIU.errorText();
  }
  std::vector<std::string> all;  // CIUDAD in CIULLAVE1 order
};

TEST_P(ViewTest, PagesForwardAndBackwardMeetAtTheEnds) {
  View v("CIU");
  v.setOrder("CIULLAVE1");
  std::vector<std::string> seen;
  std::vector<ViewRow> page = v.page("", true, 10);
  std::size_t pages = 0;
  while (!page.empty()) {
    ++pages;
    for (const std::string& c : codes(page, "CIUDAD")) seen.push_back(c);
    page = v.page(page.back().position, true, 10);
  }
  EXPECT_EQ(seen, all);
  EXPECT_EQ(pages, 4u);
  // from the end backwards, nearest first
  std::vector<ViewRow> last = v.page("", false, 10);
  std::vector<std::string> expected(all.rbegin(), all.rbegin() + 10);
  EXPECT_EQ(codes(last, "CIUDAD"), expected);
  // nothing before the first row; the first row again when inclusive
  std::vector<ViewRow> first = v.page("", true, 1);
  EXPECT_TRUE(v.page(first.front().position, false, 5).empty());
  EXPECT_EQ(codes(v.page(first.front().position, true, 2, true), "CIUDAD"),
            (std::vector<std::string>{all[0], all[1]}));
  // backwards from the middle
  std::vector<ViewRow> mid = v.page("", true, 12);
  EXPECT_EQ(codes(v.page(mid.back().position, false, 3), "CIUDAD"),
            (std::vector<std::string>{all[10], all[9], all[8]}));
}

TEST_P(ViewTest, PagesContinueAfterRowsAboveTheyChange) {
  View v("CIU");
  v.setOrder("CIULLAVE1");
  std::vector<ViewRow> first = v.page("", true, 10);
  // another user deletes a row of the page and adds one before its end
  tevra::test::otherUser([&] {
    CIU.CIUDAD = all[2];
    ASSERT_EQ(ACCESS_CIU.TryFetch(CIU.CIULLAVE), Benign);
    ASSERT_EQ(ACCESS_CIU.TryDelete(), Benign);
    addCity("00001", "05", "NUEVA");
  });
  EXPECT_EQ(codes(v.page(first.back().position, true, 10), "CIUDAD"),
            std::vector<std::string>(all.begin() + 10, all.begin() + 20));
  // the deleted row no longer reloads; the first row still does
  EXPECT_FALSE(v.reload(first[2].position).has_value());
  ASSERT_TRUE(v.reload(first[0].position).has_value());
  EXPECT_EQ(codes(v.page("", true, 2), "CIUDAD"), (std::vector<std::string>{"00001", all[0]}));
}

TEST_P(ViewTest, EqualKeysPageByRowIdentity) {
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 25; ++i) {
    ACCESS_CDS.PrimeRecord();
    CDS.CDG_CDS = "C" + std::to_string(i);
    CDS.DSC_CDS = i % 2 ? "Igual" : "IGUAL";
    ASSERT_EQ(ACCESS_CDS.TryInsert(), Benign);
    ids.push_back(CDS.rowId);
  }
  View v("CDS");
  v.setOrder("CDSLLAVE1");
  std::vector<std::int64_t> got;
  for (auto p = v.page("", true, 7); !p.empty(); p = v.page(p.back().position, true, 7))
    for (const ViewRow& r : p) got.push_back(r.records[0]->rowId);
  EXPECT_EQ(got, ids);
  got.clear();
  for (auto p = v.page("", false, 4); !p.empty(); p = v.page(p.back().position, false, 4))
    for (const ViewRow& r : p) got.push_back(r.records[0]->rowId);
  EXPECT_EQ(got, std::vector<std::int64_t>(ids.rbegin(), ids.rend()));
}

TEST_P(ViewTest, RangesAndSqlFiltersLimitTheRows) {
  View v("CIU");
  v.setOrder("CIULLAVE1");
  v.setRange({{"CIU:DPTO", "11"}});
  EXPECT_EQ(codes(v.page("", true, 50), "CIUDAD"), std::vector<std::string>(all.begin() + 30, all.begin() + 35));
  EXPECT_EQ(codes(v.page("", false, 1), "CIUDAD"), std::vector<std::string>{all[34]});
  v.setSqlFilter("A.NOMBRE LIKE 'B%'");
  EXPECT_EQ(codes(v.page("", true, 50), "CIUDAD"), (std::vector<std::string>{"11030", "11033"}));
  v.clearRange();
  std::vector<ViewRow> rows = v.page("", true, 50);
  EXPECT_EQ(rows.size(), 12u);
  for (const ViewRow& r : rows) EXPECT_EQ(code(r, "NOMBRE")[0], 'B');
  // a record filter keeps pages full
  v.setSqlFilter("");
  v.setRecordFilter([](const ViewRow& r) { return r.records[0]->field("CIUDAD")->clip().back() == '7'; });
  EXPECT_EQ(codes(v.page("", true, 3), "CIUDAD"), (std::vector<std::string>{"05007", "05017", "05027"}));
}

TEST_P(ViewTest, ARefusedSqlFilterIsReportedWithTheDriversText) {
  Sink sink;
  ACCESS_CIU.SetErrors(&sink);
  View v("CIU");
  v.setOrder("CIULLAVE1");
  v.setSqlFilter("A.NO_EXISTE = 1");
  EXPECT_TRUE(v.page("", true, 10).empty());
  EXPECT_NE(gadu::fold(v.errorText()).find("NO_EXISTE"), std::string::npos) << v.errorText();
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_NE(sink.messages[0].find("CIU"), std::string::npos);
  v.setSqlFilter("A.DPTO = '05'");  // a good one works again
  EXPECT_EQ(v.page("", true, 100).size(), 30u);
  EXPECT_TRUE(v.errorText().empty());
}

TEST_P(ViewTest, JoinsBringTheParentRowOrABlankOne) {
  View v("CIU");
  v.setOrder("CIULLAVE");
  v.addJoin(gadu::ViewJoin{"DEP", {{"DPTO", "DPTO"}}});
  std::vector<ViewRow> last = v.page("", false, 2);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].records[1]->rowId, 0);  // department 99 does not exist
  EXPECT_TRUE(last[0].records[1]->field("NOMBRE")->blank());
  EXPECT_EQ(last[1].records[1]->field("NOMBRE")->clip(), "DEPTO 11");
  View::load(last[1]);
  EXPECT_EQ(CIU.CIUDAD.clip(), all[34]);
  EXPECT_EQ(DEP.DPTO.clip(), "11");
  CIU.NOMBRE = "CAMBIADA";  // the loaded row can be written
  EXPECT_EQ(ACCESS_CIU.TryUpdate(), Benign) << ACCESS_CIU.errorText();
}

TEST_P(ViewTest, LocateFindsTheFirstRowAtOrAfterTheValuesByTheKeysCaseRule) {
  int n = 0;
  for (const char* t : {"banana", "BANANA", "abaco", "Zeta"}) {
    ACCESS_CDS.PrimeRecord();
    CDS.CDG_CDS = "C" + std::to_string(n);
    CDS.DSC_CDS = t;
    ASSERT_EQ(ACCESS_CDS.TryInsert(), Benign);
    ACCESS_TRFM.PrimeRecord();
    TRFM.CDG_TRF = std::to_string(n++);
    TRFM.DSC_TRF = t;
    ASSERT_EQ(ACCESS_TRFM.TryInsert(), Benign);
  }
  View causes("CDS");
  causes.setOrder("CDSLLAVE1");
  EXPECT_EQ(codes(causes.locate({"ban"}, 2, false), "DSC_CDS"), (std::vector<std::string>{"banana", "BANANA"}));
  EXPECT_EQ(codes(causes.locate({"z"}, 5, false), "DSC_CDS"), std::vector<std::string>{"Zeta"});
  View classes("TRFM");
  classes.setOrder("TRFMLLAVE1");
  // letter case matters on this key: lower case sorts after the capitals
  EXPECT_EQ(codes(classes.locate({"ban"}, 1, false), "DSC_TRF"), std::vector<std::string>{"banana"});
  EXPECT_EQ(codes(classes.locate({"BAN"}, 1, false), "DSC_TRF"), std::vector<std::string>{"BANANA"});
  // cities: a partial key (the department only) within the order of two components
  View cities("CIU");
  cities.setOrder("CIULLAVE1");
  EXPECT_EQ(codes(cities.locate({"11"}, 1, false), "CIUDAD"), std::vector<std::string>{all[30]});
  EXPECT_EQ(codes(cities.locate({"11", "11032"}, 2, false), "CIUDAD"), (std::vector<std::string>{"11032", "11033"}));
  CIU.CIUDAD = "11032";
  ASSERT_EQ(ACCESS_CIU.TryFetch(CIU.CIULLAVE), Benign);
  EXPECT_EQ(codes(cities.page(cities.position(CIU), true, 1, true), "CIUDAD"), std::vector<std::string>{"11032"});
}

// A linked list compares only the components after its range; a position
// taken outside the range (a row of another department) still reads as it
// stands in the whole order: everything after it, or nothing.
TEST_P(ViewTest, ALinkedListPagesFromPositionsInsideAndOutsideItsRange) {
  View v("CIU");
  v.setOrder("CIULLAVE1");
  v.setRange({{"DPTO", "05"}});
  auto at = [&](const char* city, const char* dep) {
    CIU.CIUDAD = city;
    CIU.DPTO = dep;
    CIU.rowId = 1;
    return v.position(CIU);
  };
  struct Case {
    const char* what;
    std::string from;
    bool forward;
    std::size_t n;
    std::vector<std::string> expected;
  } cases[] = {
      {"inside, down", at("05015", "05"), true, 3, {"05015", "05016", "05017"}},
      {"inside, up", at("05015", "05"), false, 2, {"05014", "05013"}},
      {"a department after, down", at("11030", "11"), true, 5, {}},
      {"a department after, up", at("11030", "11"), false, 2, {"05029", "05028"}},
      {"a department before, down", at("99999", "01"), true, 2, {"05000", "05001"}},
      {"a department before, up", at("99999", "01"), false, 2, {}},
  };
  for (const Case& c : cases) {
    // the position carries row identity 1: a city of the same code with a
    // larger identity is after it
    std::vector<std::string> got = codes(v.page(c.from, c.forward, c.n), "CIUDAD");
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_EQ(v.errorText(), "") << c.what;
  }
  EXPECT_EQ(codes(v.locate({"05", "0502"}, 2, false), "CIUDAD"), (std::vector<std::string>{"05020", "05021"}));
  EXPECT_TRUE(v.locate({"11", "0"}, 2, false).empty());
  EXPECT_EQ(codes(v.locate({"04", "9"}, 1, false), "CIUDAD"), std::vector<std::string>{"05000"});
}

// A read inside an open transaction: the statements the view writes need
// no savepoint, and a SQL filter the driver refuses spoils nothing of the
// transaction (the write after it is kept).
TEST_P(ViewTest, AReadInsideATransactionLeavesItUsableEvenWhenItsFilterIsRefused) {
  Sink sink;
  ACCESS_CIU.SetErrors(&sink);
  {
    gadu::Transaction tx;
    View v("CIU");
    v.setOrder("CIULLAVE1");
    v.setRange({{"DPTO", "11"}});
    EXPECT_EQ(codes(v.page("", true, 2), "CIUDAD"), (std::vector<std::string>{"11030", "11031"}));
    v.setSqlFilter("A.NO_SUCH_COLUMN = 1");
    EXPECT_TRUE(v.page("", true, 2).empty());
    EXPECT_NE(v.errorText(), "");
    addCity("11099", "11", "NUEVA");
    tx.commit();
  }
  ACCESS_CIU.SetErrors(nullptr);
  CIU.CIUDAD = "11099";
  EXPECT_EQ(ACCESS_CIU.TryFetch(CIU.CIULLAVE), Benign);
}

// A page's rows write their positions when first read, from their own
// records: rows read into again write the new rows' positions, copies
// taken before keep what they held, and an order on joined columns writes
// them at once.
TEST_P(ViewTest, RowPositionsAreTheirRecordsPositionsWhenFirstReadAndCopiesKeepThem) {
  View v("CIU");
  v.setOrder("CIULLAVE1");
  v.setRange({{"DPTO", "05"}});
  std::vector<ViewRow> page = v.page("", true, 5);
  ASSERT_EQ(page.size(), 5u);
  std::string kept = page.back().position;  // written here
  gadu::RowPosition copy = page.front().position;
  EXPECT_EQ(kept, v.position(*page.back().records.front()));
  v.recycle(page);
  std::vector<ViewRow> next = v.page(kept, true, 5);
  ASSERT_EQ(codes(next, "CIUDAD"), (std::vector<std::string>{"05005", "05006", "05007", "05008", "05009"}));
  for (const ViewRow& r : next) EXPECT_EQ(r.position.str(), v.position(*r.records.front())) << code(r, "CIUDAD");
  EXPECT_EQ(codes(v.page(copy, true, 1, true), "CIUDAD"), std::vector<std::string>{"05000"});
  EXPECT_EQ(codes(v.page(kept, false, 1), "CIUDAD"), std::vector<std::string>{"05003"});

  View joined("CIU");
  joined.addJoin(gadu::ViewJoin{"DEP", {{"DPTO", "DPTO"}}});
  joined.setOrderTerms({{"DEP:NOMBRE", true, false}, {"CIUDAD", false, false}});
  std::vector<ViewRow> rows = joined.page("", true, 2);
  ASSERT_EQ(codes(rows, "CIUDAD"), (std::vector<std::string>{"11030", "11031"}));
  EXPECT_EQ(codes(joined.page(rows.back().position, true, 1), "CIUDAD"), std::vector<std::string>{"11032"});
}

}  // namespace

TEVRA_DB_TEST_SUITE(ViewTest);
