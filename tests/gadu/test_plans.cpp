// The keyset reads seek their index on both engines (a scan would make a
// page on a million rows cost what the whole table costs).
#include <gtest/gtest.h>

#include "gadu/src/internal.h"
#include "gadu/tables/catalogs.h"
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

}  // namespace

TEVRA_DB_TEST_SUITE(PlanTest);
