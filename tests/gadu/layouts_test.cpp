// Databases of every earlier layout, frozen as the data module of their
// time wrote them (dumps/), open in this program's layout: the same
// numbered layout, the same key indexes as a new database (a key written
// differently gets its new index), and every row kept.
#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gadu/db.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/works.h"
#include "helpers.h"
#include "support/dbtest.h"

namespace {

using gadu::Benign;
using tevra::test::Engine;

const char* const kLayouts[] = {"layout1", "layout2"};
const char* const kTables[] = {"DEP", "TIO", "CTTM"};

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// tv_fold(text) as the first layout's program gave it to every connection.
void oldFold(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const std::string folded = gadu::fold(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
  sqlite3_result_text(ctx, folded.c_str(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

class Layouts : public tevra::test::DbTest {
 protected:
  // A new database holding the dump of `layout`, the current one.
  void useDump(const std::string& layout) {
    const std::string uri = tevra::test::freshDatabase(engine());
    const std::string sql = readFile(std::string(TEVRA_DUMPS_DIR) + "/" + layout + "." +
                                     (postgres() ? "postgresql" : "sqlite") + ".sql");
    ASSERT_FALSE(sql.empty()) << layout;
    if (postgres()) {
      gadu::db::openPostgres(uri)->exec(sql);
    } else {
      // Written the way the program of that layout wrote: its indexes may
      // call tv_fold(), which this program's connections need not know.
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(uri.substr(uri.find(':') + 1).c_str(), &db), SQLITE_OK);
      std::unique_ptr<sqlite3, decltype(&sqlite3_close)> guard(db, sqlite3_close);
      sqlite3_create_function_v2(db, "tv_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, oldFold, nullptr,
                                 nullptr, nullptr);
      char* error = nullptr;
      ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    }
    use(uri);
  }
  void use(const std::string& uri) {
    gadu::setDatabase(uri);
    gadu::resetThread();
  }

  // Every index of the dumped tables, by name, with its definition.
  std::vector<std::string> indexes() {
    auto st = gadu::db::connection().prepareNew(
        postgres() ? "SELECT indexname || ': ' || indexdef FROM pg_indexes WHERE schemaname = current_schema() "
                     "AND tablename IN ('dep', 'tio', 'cttm') ORDER BY indexname"
                   : "SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                     "AND tbl_name IN ('DEP', 'TIO', 'CTTM') ORDER BY name");
    std::vector<std::string> out;
    while (st->step()) out.emplace_back(st->getText(0));
    return out;
  }
  // What still calls the first layout's fold function.
  long long tvFoldUsers() {
    auto st = gadu::db::connection().prepareNew(
        postgres() ? "SELECT (SELECT COUNT(*) FROM pg_indexes WHERE indexdef LIKE '%tv_fold(%') + "
                     "(SELECT COUNT(*) FROM pg_proc WHERE proname = 'tv_fold')"
                   : "SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%tv_fold(%'");
    st->step();
    return st->getInt(0);
  }
  long long layoutRow() {
    auto st = gadu::db::connection().prepareNew("SELECT VERSION FROM TV_SCHEMA");
    EXPECT_TRUE(st->step());
    const long long v = st->getInt(0);
    EXPECT_FALSE(st->step()) << "one row";
    return v;
  }
  // What the users' role of the database may do on the dumped tables and
  // the layout (PostgreSQL; a file has no roles).
  std::string usersGrants() {
    if (!postgres()) return {};
    auto st = gadu::db::connection().prepareNew(
        "SELECT string_agg(t || ' ' || p, ', ' ORDER BY t, p) FROM unnest(ARRAY['dep', 'tio', 'cttm', 'tv_schema']) t, "
        "unnest(ARRAY['SELECT', 'INSERT', 'UPDATE', 'DELETE']) p "
        "WHERE has_table_privilege(current_database() || '_usuarios', t, p)");
    EXPECT_TRUE(st->step());
    return std::string(st->getText(0));
  }
  void openTables() {
    for (const char* prefix : kTables) ASSERT_EQ(gadu::access(prefix).Open(), Benign) << gadu::access(prefix).errorText();
  }
};

TEST_P(Layouts, AnEarlierLayoutOpensAsANewDatabaseWithItsRows) {
  // What a database of this program's layout has.
  use(tevra::test::freshDatabase(engine()));
  openTables();
  const long long layout = layoutRow();
  const std::vector<std::string> newIndexes = indexes();
  ASSERT_GE(newIndexes.size(), 5u);  // the five keys (and the primary keys on PostgreSQL)
  const std::string newGrants = usersGrants();
  if (postgres()) {
    EXPECT_NE(newGrants.find("dep DELETE"), std::string::npos) << newGrants;
    EXPECT_NE(newGrants.find("tv_schema SELECT"), std::string::npos) << newGrants;
    EXPECT_EQ(newGrants.find("tv_schema UPDATE"), std::string::npos) << newGrants;
  }

  for (const char* dump : kLayouts) {
    SCOPED_TRACE(dump);
    useDump(dump);
    openTables();
    EXPECT_EQ(layoutRow(), layout);
    EXPECT_EQ(indexes(), newIndexes);
    EXPECT_EQ(usersGrants(), newGrants);
    EXPECT_EQ(tvFoldUsers(), 0);

    // The rows, in the order of a key that ignores case, accents too.
    EXPECT_EQ(gadu_test::readAll(ACCESS_TIO, TIO.TIOLLAVE1, "DSCTIO"),
              (std::vector<std::string>{"acueducto", "Bodega", "CASA", "ÉPOCA", "ñandú"}));
    EXPECT_EQ(gadu_test::readAll(ACCESS_CTTM, CTTM.CTTMLLAVE, "CDG_OBR"),
              (std::vector<std::string>{"ob-1", "OB-1", "Ob-2", "ób-3"}));
    EXPECT_EQ(gadu_test::count("DEP"), 3);
    TIO.clear();
    TIO.TIP_OBR = "Ñ";
    ASSERT_EQ(ACCESS_TIO.TryFetch(TIO.TIOLLAVE), Benign) << ACCESS_TIO.errorText();
    EXPECT_EQ(TIO.DSCTIO.clip(), "ñandú");

    // Written through the new indexes: the unique key still refuses a code
    // that differs only in case, and takes a new one.
    ACCESS_TIO.PrimeRecord();
    TIO.TIP_OBR = "É";
    EXPECT_NE(ACCESS_TIO.TryInsert(), Benign);
    ACCESS_TIO.PrimeRecord();
    TIO.TIP_OBR = "d";
    TIO.DSCTIO = "dique";
    EXPECT_EQ(ACCESS_TIO.TryInsert(), Benign) << ACCESS_TIO.errorText();
    EXPECT_EQ(gadu_test::count("TIO"), 6);

    // Once brought up, the next user finds nothing to do.
    gadu::resetThread();
    openTables();
    EXPECT_EQ(layoutRow(), layout);
    EXPECT_EQ(indexes(), newIndexes);
  }
}

TEST_P(Layouts, ADatabaseOfALaterLayoutIsRefusedAndLeftAsItIs) {
  ASSERT_EQ(ACCESS_DEP.Open(), Benign);
  const long long later = layoutRow() + 1;
  gadu::db::connection().exec("UPDATE TV_SCHEMA SET VERSION = " + std::to_string(later));
  gadu::resetThread();

  gadu_test::Sink sink;
  ACCESS_TIO.SetErrors(&sink);
  EXPECT_NE(ACCESS_TIO.Open(), Benign);
  EXPECT_NE(ACCESS_TIO.errorText().find("versión " + std::to_string(later) + " del esquema"), std::string::npos)
      << ACCESS_TIO.errorText();
  EXPECT_EQ(layoutRow(), later);
  auto st = gadu::db::connection().prepareNew(
      postgres() ? "SELECT COUNT(*) FROM pg_tables WHERE tablename = 'tio'"
                 : "SELECT COUNT(*) FROM sqlite_master WHERE name = 'TIO'");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getInt(0), 0) << "no table made";
}

TEVRA_DB_TEST_SUITE(Layouts);

}  // namespace
