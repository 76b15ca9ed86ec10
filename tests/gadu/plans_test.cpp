// The keyset reads seek their index on both engines (a scan would make a
// page on a million rows cost what the whole table costs).
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "gadu/src/internal.h"
#include "gadu/files.h"
#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/works.h"
#include "support/dbtest.h"

namespace {

class PlanTest : public tevra::test::DbTest {
 protected:
  // The plan of a page read after a row in `key`'s order, as text.
  std::string plan(const gadu::TableDef& t, const char* key) {
    gadu::db::Connection& c = gadu::db::connection();
    gadu::detail::ensureSchema(c, t);
    gadu::detail::KeySql ks = gadu::detail::keySql(c.dialect(), t, *t.key(key));
    std::string sql = "SELECT " + gadu::detail::columnList(c.dialect(), t) + " FROM " + c.dialect().ident(t.prefix) +
                      " WHERE " + gadu::detail::keysetCondition(ks, ">", -1, ks.withId) + " ORDER BY " +
                      gadu::detail::orderBy(ks, true) + " LIMIT 20";
    std::vector<gadu::detail::KeyValue> vals(ks.fields.size());
    for (std::size_t i = 0; i < vals.size(); ++i) {
      vals[i].kind = gadu::detail::KeyValue::Text;
      vals[i].t = "M";
    }
    if (postgres()) c.exec("SET enable_seqscan = off; SET enable_sort = off");
    auto st = c.prepareNew((postgres() ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + sql);
    gadu::detail::bindKeyset(*st, 0, vals, ks.withId, 1, gadu::detail::keysetBound(ks));
    std::string out;
    while (st->step()) out += std::string(st->getText(st->columnCount() - 1)) + "\n";
    return out;
  }
};

TEST_P(PlanTest, PagesSeekTheKeysIndex) {
  struct Case {
    const gadu::TableDef& table;
    const char* key;
  } cases[] = {{DEP_def(), "DEPLLAVE"}, {CIU_def(), "CIULLAVE1"}, {CDS_def(), "CDSLLAVE"}, {CDS_def(), "CDSLLAVE1"}};
  for (const Case& c : cases) {
    std::string p = plan(c.table, c.key);
    if (postgres()) {
      EXPECT_NE(p.find("Index Scan"), std::string::npos) << c.key << "\n" << p;
      EXPECT_EQ(p.find("Sort"), std::string::npos) << c.key << "\n" << p;
    } else {
      EXPECT_NE(p.find("SEARCH"), std::string::npos) << c.key << "\n" << p;
      EXPECT_EQ(p.find("TEMP B-TREE"), std::string::npos) << c.key << "\n" << p;
    }
  }
}

// Every statement a list's view issues - first page, last page, the pages
// after and before a row (plain and inclusive), a locate - explained with
// the values it was bound to. With a range the index is sought on the
// range and on the first free component; only an unranged first or last
// page may walk its index from one end (it reads the page's rows alone).
class ViewPlanTest : public tevra::test::DbTest {
 protected:
  std::string explain(const gadu::detail::ViewStatement& s) {
    gadu::db::Connection& c = gadu::db::connection();
    auto st = c.prepareNew((postgres() ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + s.sql);
    for (std::size_t i = 0; i < s.params.size(); ++i) gadu::detail::bindKeyValue(*st, static_cast<int>(i), s.params[i]);
    std::string out;
    while (st->step()) out += std::string(st->getText(st->columnCount() - 1)) + "\n";
    return out;
  }
};

TEST_P(ViewPlanTest, EveryStepOfPlainAndLinkedListsSeeks) {
  struct Case {
    const char* table;
    const char* key;
    std::vector<std::pair<std::string, std::string>> range;  // also the row the pages start from
    std::vector<std::pair<std::string, std::string>> row;
    std::vector<std::string> typed;                           // what a locator searches
  } cases[] = {
      {"CIU", "CIULLAVE", {}, {{"CIUDAD", "05001"}, {"DPTO", "05"}}, {"05"}},
      {"CIU", "CIULLAVE1", {}, {{"CIUDAD", "05001"}, {"DPTO", "05"}}, {"05", "050"}},
      // a linked list: the cities of a department
      {"CIU", "CIULLAVE1", {{"DPTO", "05"}}, {{"CIUDAD", "05001"}, {"DPTO", "05"}}, {"05", "050"}},
      // case-ignoring keys whose free components are a date and a text
      {"PSF", "PSFLLAVE", {{"CDG_CCF", "cf01"}}, {{"CDG_CCF", "cf01"}, {"FCH_SBS", "2026-03-01"}}, {"cf01", "2026-01-01"}},
      {"CTTM", "CTTMLLAVE", {{"CDG_OBR", "obra1"}}, {{"CDG_OBR", "obra1"}, {"IDF_CTR", "800"}}, {"obra1", "8"}},
  };
  if (postgres()) gadu::db::connection().exec("SET enable_seqscan = off; SET enable_sort = off");
  for (const Case& c : cases) {
    const gadu::TableDef& def = *gadu::findTable(c.table)->def;
    gadu::View v(c.table);
    v.setOrder(c.key);
    if (!c.range.empty()) v.setRange(c.range);
    gadu::Record row(def);
    for (const auto& [f, value] : c.row) {
      if (def.fields[static_cast<std::size_t>(def.fieldIndex(f))].type == gadu::Type::DATE)
        *row.field(f) = static_cast<std::int64_t>(rt::fromIsoDate(value));
      else
        row.field(f)->setCut(value);
    }
    row.rowId = 7;
    std::string at = v.position(row);
    struct Step {
      const char* name;
      bool anchored;
      std::function<void()> run;
    } steps[] = {
        {"first page", false, [&] { v.page({}, true, 20); }},
        {"last page", false, [&] { v.page({}, false, 20); }},
        {"page down", true, [&] { v.page(at, true, 20); }},
        {"page up", true, [&] { v.page(at, false, 20); }},
        {"same page", true, [&] { v.page(at, true, 20, true); }},
        {"locate", true, [&] { v.locate(c.typed, 20, false); }},
        {"locate ignoring case", true, [&] { v.locate(c.typed, 20, true); }},
    };
    for (const Step& step : steps) {
      std::vector<gadu::detail::ViewStatement> issued;
      gadu::detail::traceViewStatements(&issued);
      step.run();
      gadu::detail::traceViewStatements(nullptr);
      ASSERT_EQ(v.errorText(), "") << c.table << " " << c.key << " " << step.name;
      ASSERT_EQ(issued.size(), 1u) << c.table << " " << c.key << " " << step.name;
      std::string p = explain(issued.front());
      std::string what = std::string(c.table) + " " + c.key + (c.range.empty() ? "" : " ranged") + ", " + step.name +
                         "\n" + issued.front().sql + "\n" + p;
      bool walk = !step.anchored && c.range.empty();  // from one end of the index
      if (postgres()) {
        EXPECT_NE(p.find("Index"), std::string::npos) << what;
        EXPECT_EQ(p.find("Seq Scan"), std::string::npos) << what;
        EXPECT_EQ(p.find("Sort"), std::string::npos) << what;
        if (!walk) {
          EXPECT_NE(p.find("Index Cond"), std::string::npos) << what;
        }
      } else {
        EXPECT_EQ(p.find("TEMP B-TREE"), std::string::npos) << what;
        if (walk) {
          EXPECT_NE(p.find("USING"), std::string::npos) << what;
        } else {
          EXPECT_NE(p.find("SEARCH"), std::string::npos) << what;
          // sought on a comparison of the key, not on the range alone
          if (step.anchored) {
            EXPECT_TRUE(p.find(">") != std::string::npos || p.find("<") != std::string::npos) << what;
          }
        }
      }
    }
  }
}

// A list sorted by its columns on what an index of its table orders by
// (the index's own folded expression, past the range's fields) keeps to
// that index: the first page walks it (a ranged one seeks the range on
// it), the next one seeks it.
TEST_P(ViewPlanTest, ASortByIndexedColumnsKeepsTheIndex) {
  struct Case {
    const char* table;
    std::vector<gadu::OrderTerm> terms;
    std::vector<std::pair<std::string, std::string>> range;
    std::vector<std::pair<std::string, std::string>> row;
    const char* index;
  } cases[] = {
      {"OBR", {{"DSC_OBR", false, true}, {"CDG_OBR", false, false}}, {}, {{"CDG_OBR", "ob1"}, {"DSC_OBR", "m"}},
       "OBR_OBRLLAVE1"},
      {"OBR", {{"DSC_OBR", true, true}, {"CDG_OBR", false, false}}, {}, {{"CDG_OBR", "ob1"}, {"DSC_OBR", "m"}},
       "OBR_OBRLLAVE1"},
      {"OBR", {{"CDG_OBR", false, true}, {"CDG_OBR", false, false}}, {}, {{"CDG_OBR", "ob1"}}, "OBR_OBRLLAVE"},
      // the contractors of a work, by the contractor
      {"COB",
       {{"IDF_CTR", false, true}, {"CDG_OBR", false, false}, {"IDF_CTR", false, false}},
       {{"CDG_OBR", "ob1"}},
       {{"CDG_OBR", "ob1"}, {"IDF_CTR", "800"}},
       "COB_COBLLAVE"},
  };
  // whether the plan names the index itself (not another one it prefixes)
  auto names = [](const std::string& p, const std::string& index) {
    for (std::size_t at = p.find(index); at != std::string::npos; at = p.find(index, at + 1)) {
      char next = at + index.size() < p.size() ? p[at + index.size()] : '\n';
      if (next == ' ' || next == '\n') return true;
    }
    return false;
  };
  if (postgres()) gadu::db::connection().exec("SET enable_seqscan = off");
  for (const Case& c : cases) {
    const gadu::TableDef& def = *gadu::findTable(c.table)->def;
    gadu::View v(c.table);
    v.setOrderTerms(c.terms);
    if (!c.range.empty()) v.setRange(c.range);
    gadu::Record row(def);
    for (const auto& [f, value] : c.row) row.field(f)->setCut(value);
    row.rowId = 7;
    std::string at = v.position(row);
    for (bool anchored : {false, true}) {
      std::vector<gadu::detail::ViewStatement> issued;
      gadu::detail::traceViewStatements(&issued);
      v.page(anchored ? at : std::string(), true, 20);
      gadu::detail::traceViewStatements(nullptr);
      ASSERT_EQ(v.errorText(), "") << c.table;
      ASSERT_EQ(issued.size(), 1u) << c.table;
      std::string p = explain(issued.front());
      std::string what = std::string(c.table) + (anchored ? " page down" : " first page") + "\n" +
                         issued.front().sql + "\n" + p;
      if (postgres()) {
        std::string index = c.index;
        for (char& ch : index) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(names(p, " " + index)) << what;
        EXPECT_EQ(p.find("Seq Scan"), std::string::npos) << what;
        if (anchored || !c.range.empty()) {
          EXPECT_NE(p.find("Index Cond"), std::string::npos) << what;
        }
      } else {
        EXPECT_TRUE(names(p, std::string("INDEX ") + c.index)) << what;
        EXPECT_EQ(p.find("SCAN A\n"), std::string::npos) << what;
        if (anchored || !c.range.empty()) {
          EXPECT_NE(p.find("SEARCH A"), std::string::npos) << what;
        }
      }
    }
  }
}

// The joins of the module's lists: each joined row is found through an
// index of its table (on a case-ignoring key, the index of the folded
// texts), not by scanning the table or by an index the engine builds for
// the statement.
TEST_P(ViewPlanTest, EveryJoinSeeksAnIndexOfTheJoinedTable) {
  struct Join {
    const char* table;
    const char* mine;
    const char* theirs;
  };
  struct Case {
    const char* table;
    const char* key;  // the list's order ("" the table's own)
    std::vector<Join> joins;
  } cases[] = {
      {"COB", "COBLLAVE", {{"CTT", "IDF_CTR", "IDF_CTR"}}},                                // works' contractors
      {"COB", "COBLLAVE1", {{"OBR", "CDG_OBR", "CDG_OBR"}}},                              // contractor's works
      {"COB", "COBLLAVE", {{"OBR", "CDG_OBR", "CDG_OBR"}, {"CTT", "IDF_CTR", "IDF_CTR"}}},  // assignments to pick
      {"ESV", "", {{"SUC", "SUCURSAL", "SUCURSAL"}}},
      {"NPS", "", {{"SNV", "COD_NOVEDAD", "COD_NOVEDAD"}}},
      {"ACN", "", {{"CTT", "IDF_CTR", "IDF_CTR"}}},
      {"AGFF", "", {{"CPF", "CDG_CPF", "CDG_CPF"}}},
  };
  if (postgres())
    gadu::db::connection().exec("SET enable_seqscan = off; SET enable_hashjoin = off; SET enable_mergejoin = off");
  for (const Case& c : cases) {
    gadu::View v(c.table);
    for (const Join& j : c.joins) v.addJoin(gadu::ViewJoin{j.table, {{j.mine, j.theirs}}, false});
    if (*c.key) v.setOrder(c.key);
    std::vector<gadu::detail::ViewStatement> issued;
    gadu::detail::traceViewStatements(&issued);
    v.page({}, true, 20);
    gadu::detail::traceViewStatements(nullptr);
    ASSERT_EQ(v.errorText(), "") << c.table;
    ASSERT_EQ(issued.size(), 1u) << c.table;
    std::string p = explain(issued.front());
    for (std::size_t k = 0; k < c.joins.size(); ++k) {
      std::string alias(1, static_cast<char>('B' + k));
      std::string what = std::string(c.table) + " joined to " + c.joins[k].table + "\n" + issued.front().sql + "\n" + p;
      if (postgres()) {
        // an index condition on the joined table that takes the outer row's value
        auto lower = [](std::string t) {
          for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
          return t;
        };
        std::string outer = lower(std::string("a.") + c.joins[k].mine);
        bool sought = false;
        for (std::size_t at = p.find("Index Cond"); at != std::string::npos; at = p.find("Index Cond", at + 1)) {
          std::string line = lower(p.substr(at, p.find('\n', at) - at));
          sought = sought || line.find(outer) != std::string::npos;
        }
        EXPECT_TRUE(sought) << what;
        EXPECT_EQ(p.find("Seq Scan"), std::string::npos) << what;
      } else {
        EXPECT_NE(p.find("SEARCH " + alias + " USING INDEX " + c.joins[k].table + "_"), std::string::npos) << what;
        EXPECT_EQ(p.find("AUTOMATIC"), std::string::npos) << what;
      }
    }
  }
}

}  // namespace

TEVRA_DB_TEST_SUITE(PlanTest);
TEVRA_DB_TEST_SUITE(ViewPlanTest);
