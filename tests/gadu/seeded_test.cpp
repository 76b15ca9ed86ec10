// Tables another tool made (the sqlite3 shell, psql) with the records' names
// and fields but not the module's hidden columns, keys or column types: the
// first open gives them what a table the module makes has, and keeps every
// row and value.
#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gadu/db.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "helpers.h"
#include "support/dbtest.h"

namespace {

using gadu::Benign;

class Seeded : public tevra::test::DbTest {
 protected:
  // Runs `sql` on the test's database as another tool would: outside the
  // data module, then a new connection for the module.
  void seed(const std::string& sql) {
    if (postgres()) {
      gadu::db::openPostgres(uri())->exec(sql);
    } else {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(uri().substr(uri().find(':') + 1).c_str(), &db), SQLITE_OK);
      std::unique_ptr<sqlite3, decltype(&sqlite3_close)> guard(db, sqlite3_close);
      char* error = nullptr;
      ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    }
    gadu::resetThread();
  }
  // One text per row of a query, its columns joined by '|'.
  static std::vector<std::string> rows(const std::string& sql) {
    auto st = gadu::db::connection().prepareNew(sql);
    std::vector<std::string> out;
    while (st->step()) {
      std::string row;
      for (int i = 0; i < st->columnCount(); ++i) row += (i ? "|" : "") + std::string(st->getText(i));
      out.push_back(row);
    }
    return out;
  }
  // The indexes and triggers of the tables, by name (with the definitions on
  // SQLite, where the table is made again under the module's types).
  std::vector<std::string> schemaObjects(const std::string& tables) {
    return rows(postgres() ? "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename IN (" +
                                 tables + ") ORDER BY indexname"
                           : "SELECT type || ' ' || name || ': ' || sql FROM sqlite_master WHERE type IN ('index', "
                             "'trigger') AND sql IS NOT NULL AND lower(tbl_name) IN (" +
                                 tables + ") ORDER BY name");
  }
  // What the users' role of the database may do on the tables and their
  // row identities' sequences (PostgreSQL; a file has no roles).
  std::vector<std::string> usersGrants(const std::string& tables) {
    if (!postgres()) return {};
    return rows("SELECT t || ' ' || p FROM unnest(ARRAY[" + tables + "]) t, "
                "unnest(ARRAY['SELECT', 'INSERT', 'UPDATE', 'DELETE']) p "
                "WHERE has_table_privilege(current_database() || '_usuarios', t, p) UNION ALL "
                "SELECT t || ' sequence' FROM unnest(ARRAY[" + tables + "]) t "
                "WHERE has_sequence_privilege(current_database() || '_usuarios', pg_get_serial_sequence(t, 'tv_id'), "
                "'UPDATE') ORDER BY 1");
  }
  std::vector<std::string> dep() {
    return rows("SELECT DPTO, NOMBRE, PAIS, TV_ID, TV_VERSION FROM DEP ORDER BY TV_ID");
  }
};

struct SeededDep {
  const char* what;
  const char* sql;     // the table and its rows, as another tool writes them
  const char* extra;   // a column the definition does not know, kept with its values
};

// The rows go in out of key order (the identities follow the stored order)
// and one of them without a name.
const SeededDep kSeededDeps[] = {
    {"text columns", "CREATE TABLE DEP (DPTO TEXT, NOMBRE TEXT, PAIS TEXT); "
                     "INSERT INTO DEP VALUES ('76', 'VALLE DEL CAUCA', 'CO'), ('05', 'ANTIOQUIA', 'CO'), "
                     "('11', NULL, 'CO');",
     nullptr},
    {"a field missing", "CREATE TABLE DEP (DPTO VARCHAR(2), NOMBRE VARCHAR(200)); "
                        "INSERT INTO DEP VALUES ('76', 'VALLE DEL CAUCA'), ('05', 'ANTIOQUIA'), ('11', NULL); ",
     nullptr},
    {"a column of its own", "CREATE TABLE DEP (DPTO TEXT, NOTA TEXT, NOMBRE TEXT, PAIS TEXT); "
                            "INSERT INTO DEP VALUES ('76', 'n76', 'VALLE DEL CAUCA', 'CO'), ('05', 'n05', "
                            "'ANTIOQUIA', 'CO'), ('11', 'n11', NULL, 'CO');",
     "NOTA"},
};

TEST_P(Seeded, ATableWithoutTheHiddenColumnsOpensWithItsRowsAndTakesChangesAndInserts) {
  for (const SeededDep& c : kSeededDeps) {
    SCOPED_TRACE(c.what);
    seed(std::string("DROP TABLE IF EXISTS DEP; ") + c.sql);
    const std::string pais = std::string(c.what) == "a field missing" ? "" : "CO";

    ASSERT_EQ(ACCESS_DEP.Open(), Benign) << ACCESS_DEP.errorText();
    EXPECT_EQ(gadu_test::readAll(ACCESS_DEP, DEP.DEPLLAVE, "DPTO"), (std::vector<std::string>{"05", "11", "76"}));
    // numbered in their stored order, each at its first version
    EXPECT_EQ(dep(), (std::vector<std::string>{"76|VALLE DEL CAUCA|" + pais + "|1|1", "05|ANTIOQUIA|" + pais + "|2|1",
                                               "11||" + pais + "|3|1"}));
    if (postgres()) {
      EXPECT_EQ(usersGrants("'dep'").size(), 5u) << "the table and its identity's sequence";
    }

    DEP.clear();
    DEP.DPTO = "11";
    ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), Benign) << ACCESS_DEP.errorText();
    EXPECT_EQ(DEP.rowId, 3);
    DEP.NOMBRE = "BOGOTÁ D.C.";
    ASSERT_EQ(ACCESS_DEP.TryUpdate(), Benign) << ACCESS_DEP.errorText();

    ACCESS_DEP.PrimeRecord();
    DEP.DPTO = "08";
    DEP.NOMBRE = "ATLÁNTICO";
    ASSERT_EQ(ACCESS_DEP.TryInsert(), Benign) << ACCESS_DEP.errorText();
    EXPECT_EQ(DEP.rowId, 4) << "above the rows numbered";
    // the unique key holds
    ACCESS_DEP.PrimeRecord();
    DEP.DPTO = "05";
    EXPECT_NE(ACCESS_DEP.TryInsert(), Benign);

    EXPECT_EQ(dep(), (std::vector<std::string>{"76|VALLE DEL CAUCA|" + pais + "|1|1", "05|ANTIOQUIA|" + pais + "|2|1",
                                               "11|BOGOTÁ D.C.|" + pais + "|3|2", "08|ATLÁNTICO||4|1"}));
    if (c.extra) {
      EXPECT_EQ(rows(std::string("SELECT DPTO, COALESCE(") + c.extra + ", '-') FROM DEP ORDER BY TV_ID"),
                (std::vector<std::string>{"76|n76", "05|n05", "11|n11", "08|-"}));
    }

    // A row another tool adds afterwards, without the hidden columns, gets
    // the next identity; one deleted is not numbered again.
    // (A refused insert may leave a gap on PostgreSQL.)
    gadu::db::connection().exec("INSERT INTO DEP (DPTO, NOMBRE, PAIS) VALUES ('13', 'BOLÍVAR', 'CO')");
    const std::vector<std::string> added = rows("SELECT TV_ID, TV_VERSION FROM DEP WHERE DPTO = '13'");
    ASSERT_EQ(added.size(), 1u);
    const long long addedId = std::stoll(added[0]);
    EXPECT_GT(addedId, 4);
    EXPECT_EQ(added[0], std::to_string(addedId) + "|1");
    gadu::db::connection().exec("DELETE FROM DEP WHERE DPTO = '13'");
    ACCESS_DEP.PrimeRecord();
    DEP.DPTO = "15";
    ASSERT_EQ(ACCESS_DEP.TryInsert(), Benign) << ACCESS_DEP.errorText();
    EXPECT_GT(DEP.rowId, addedId);

    // Once upgraded, the next session finds nothing to do.
    const std::vector<std::string> objects = schemaObjects("'dep'");
    gadu::resetThread();
    ASSERT_EQ(ACCESS_DEP.Open(), Benign) << ACCESS_DEP.errorText();
    EXPECT_EQ(schemaObjects("'dep'"), objects);
    EXPECT_EQ(gadu_test::count("DEP"), 5);
    gadu::resetThread();
  }
}

// An identity field of the record, numbered by the other tool: the next
// number an insert takes is above them on both engines, also for a row
// the other tool adds without one.
TEST_P(Seeded, AnIdentityFieldNumberedByAnotherToolGoesOnAboveItsNumbers) {
  seed("CREATE TABLE TNM (CNSTNM INTEGER, TIPO_NOMINA TEXT, DESCRIPCION TEXT); "
       "INSERT INTO TNM VALUES (7, 'Q', 'QUINCENAL'), (3, 'M', 'MENSUAL');");
  ASSERT_EQ(ACCESS_TNM.Open(), Benign) << ACCESS_TNM.errorText();
  EXPECT_EQ(gadu_test::readAll(ACCESS_TNM, TNM.TNMLLAVE, "CNSTNM"), (std::vector<std::string>{"3", "7"}));
  ACCESS_TNM.PrimeRecord();
  TNM.TIPO_NOMINA = "S";
  ASSERT_EQ(ACCESS_TNM.TryInsert(), Benign) << ACCESS_TNM.errorText();
  EXPECT_EQ(TNM.CNSTNM.n(), 8);
  gadu::db::connection().exec("INSERT INTO TNM (TIPO_NOMINA, DESCRIPCION) VALUES ('D', 'DIARIA')");
  EXPECT_EQ(rows("SELECT TIPO_NOMINA, CNSTNM, TV_ID FROM TNM ORDER BY TV_ID"),
            (std::vector<std::string>{"Q|7|1", "M|3|2", "S|8|3", "D|9|4"}));
}

// The three tables of the layout dumps, made by the other tools (dumps/seeded.*):
// they open with the keys, triggers and grants of the tables the module
// makes, every row kept and read through the module's keys.
TEST_P(Seeded, ADatabaseMadeByAnotherToolOpensAsANewDatabaseWithItsRows) {
  const char* const tables = "'dep', 'tio', 'cttm'";
  auto openTables = [] {
    for (const char* prefix : {"DEP", "TIO", "CTTM"}) {
      ASSERT_EQ(gadu::access(prefix).Open(), Benign) << gadu::access(prefix).errorText();
    }
  };
  openTables();
  const std::vector<std::string> newObjects = schemaObjects(tables);
  const std::vector<std::string> newGrants = usersGrants(tables);
  if (postgres()) {
    ASSERT_EQ(newGrants.size(), 15u);
  }

  std::ifstream in(std::string(TEVRA_DUMPS_DIR) + "/seeded." + (postgres() ? "postgresql" : "sqlite") + ".sql");
  std::stringstream sql;
  sql << in.rdbuf();
  ASSERT_FALSE(sql.str().empty());
  seed("DROP TABLE DEP; DROP TABLE TIO; DROP TABLE CTTM; " + sql.str());
  openTables();
  EXPECT_EQ(schemaObjects(tables), newObjects);
  EXPECT_EQ(usersGrants(tables), newGrants);

  EXPECT_EQ(gadu_test::readAll(ACCESS_TIO, TIO.TIOLLAVE1, "DSCTIO"),
            (std::vector<std::string>{"acueducto", "Bodega", "CASA", "ÉPOCA", "ñandú"}));
  EXPECT_EQ(gadu_test::readAll(ACCESS_TIO, TIO.TIOLLAVE1, "COD_CONTABLE"),
            (std::vector<std::string>{"4155", "4155", "4155", "", "4155"}));
  EXPECT_EQ(gadu_test::readAll(ACCESS_CTTM, CTTM.CTTMLLAVE, "CDG_OBR"),
            (std::vector<std::string>{"ob-1", "OB-1", "Ob-2", "ób-3"}));
  CTTM.clear();
  CTTM.CDG_OBR = "OB-2";
  CTTM.IDF_CTR = "8";
  CTTM.FCH_FNL = rt::fromIsoDate("2017-04-17");
  ASSERT_EQ(ACCESS_CTTM.TryFetch(CTTM.CTTMLLAVE), Benign) << ACCESS_CTTM.errorText();
  EXPECT_EQ(CTTM.VLR_CTR.dec().str(), "1500000");
  EXPECT_EQ(CTTM.CDG_OFC.clip(), "");
  CTTM.VLR_CTR = 1750000;
  ASSERT_EQ(ACCESS_CTTM.TryUpdate(), Benign) << ACCESS_CTTM.errorText();
  EXPECT_EQ(rows("SELECT CDG_OBR, VLR_CTR, TV_ID, TV_VERSION FROM CTTM ORDER BY TV_ID"),
            (std::vector<std::string>{"ob-1|1500000|1|1", "OB-1|1500000|2|1", "Ob-2|1750000|3|2", "ób-3|1500000|4|1"}));
  EXPECT_EQ(rows("SELECT DPTO, COALESCE(PAIS, '-'), TV_ID FROM DEP ORDER BY TV_ID"),
            (std::vector<std::string>{"76|COLOMBIA|1", "05|COLOMBIA|2", "11||3"}));

  ACCESS_TIO.PrimeRecord();
  TIO.TIP_OBR = "É";
  EXPECT_NE(ACCESS_TIO.TryInsert(), Benign) << "the unique key ignores case";
  ACCESS_TIO.PrimeRecord();
  TIO.TIP_OBR = "d";
  TIO.DSCTIO = "dique";
  ASSERT_EQ(ACCESS_TIO.TryInsert(), Benign) << ACCESS_TIO.errorText();
  EXPECT_GT(TIO.rowId, 5) << "above the rows numbered (a refused insert may leave a gap on PostgreSQL)";
}

TEVRA_DB_TEST_SUITE(Seeded);

}  // namespace
