// Several sessions on one database, on both engines: reads that hold
// nothing open, writes that wait a bounded time and say the database is
// busy, starts that only read, read-only databases, texts that cannot be
// stored, identities next to rows that others numbered, a lost server
// connection, private files; and a load of twenty sessions at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <latch>
#include <memory>
#include <set>
#include <thread>

#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "helpers.h"
#include "support/dbtest.h"
#include "support/session.h"

using gadu::Benign;
using tevra::test::Session;

namespace {

namespace fs = std::filesystem;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void addDepartment(const std::string& code, const std::string& name) {
  ACCESS_DEP.Open();
  ACCESS_DEP.PrimeRecord();
  DEP.DPTO = code;
  DEP.NOMBRE = name;
  ASSERT_EQ(ACCESS_DEP.TryInsert(), Benign) << ACCESS_DEP.errorText();
}

// The busy timeout of the connections the test opens is short, so that a
// refusal comes quickly; it is put back afterwards.
class Sessions : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    gadu::db::setBusyTimeout(300);
  }
  void TearDown() override {
    gadu::db::setBusyTimeout(5000);
    DbTest::TearDown();
  }
  // Another session opens a write transaction and writes a row; it holds
  // the transaction (and on PostgreSQL the lock the schema work takes)
  // until release().
  struct Writer {
    Session session;
    std::unique_ptr<gadu::Transaction> tx;
    void hold(bool postgres) {
      session.run([&] {
        tx = std::make_unique<gadu::Transaction>();
        if (postgres) gadu::db::connection().exec("SELECT pg_advisory_xact_lock(7401532)");
        addDepartment("77", "ESCRITO POR OTRA SESION");
      });
    }
    void release() {
      session.run([&] {
        tx->commit();
        tx.reset();
      });
    }
  };
};

TEST_P(Sessions, ARowReadBySqlHoldsNoReadOpenSoTheSessionWritesAfterAnotherOne) {
  addDepartment("05", "ANTIOQUIA");
  addDepartment("08", "ATLANTICO");
  ASSERT_EQ(ACCESS_DEP.Sql("SELECT * FROM DEP ORDER BY DPTO"), Benign) << ACCESS_DEP.errorText();
  ASSERT_EQ(ACCESS_DEP.Next(), Benign);
  ASSERT_EQ(DEP.DPTO.clip(), "05");

  Session other;
  other.run([] { addDepartment("11", "BOGOTA"); });

  DEP.NOMBRE = "ANTIOQUIA CAMBIADO";
  EXPECT_EQ(ACCESS_DEP.TryUpdate(), Benign) << ACCESS_DEP.errorText();
  addDepartment("13", "BOLIVAR");
  // the rows already taken are still there to read
  ASSERT_EQ(ACCESS_DEP.Next(), Benign);
  EXPECT_EQ(DEP.DPTO.clip(), "08");
  EXPECT_NE(ACCESS_DEP.Next(), Benign);
  EXPECT_EQ(gadu_test::count("DEP"), 4);
}

TEST_P(Sessions, AWriteHeldUpByAnotherSessionSaysTheDatabaseIsBusyAndKeepsTheInput) {
  addDepartment("05", "ANTIOQUIA");
  Session other;
  std::unique_ptr<gadu::Transaction> tx;
  other.run([&] {
    // SQLite: any write holds the database; PostgreSQL: the row
    tx = std::make_unique<gadu::Transaction>();
    ACCESS_DEP.Open();
    DEP.clear();
    DEP.DPTO = "05";
    ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), Benign);
    DEP.NOMBRE = "OTRA SESION";
    ASSERT_EQ(ACCESS_DEP.TryUpdate(), Benign) << ACCESS_DEP.errorText();
  });
  DEP.clear();
  DEP.DPTO = "05";
  ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), Benign);
  DEP.NOMBRE = "MI CAMBIO";
  EXPECT_NE(ACCESS_DEP.TryUpdate(), Benign);
  EXPECT_TRUE(has(ACCESS_DEP.errorText(), "ocupada por otra sesión")) << ACCESS_DEP.errorText();
  EXPECT_EQ(DEP.NOMBRE.clip(), "MI CAMBIO");
  other.run([&] {
    tx->commit();
    tx.reset();
  });
  // Once the other session is done, its change is there and ours is
  // refused as a change over it (the version moved on).
  EXPECT_NE(ACCESS_DEP.TryUpdate(), Benign);
  EXPECT_EQ(ACCESS_DEP.errorCode(), gadu::Err::Conflict);
}

TEST_P(Sessions, AStartOnAMadeDatabaseOnlyReadsAndWaitsForNoWriter) {
  addDepartment("05", "ANTIOQUIA");
  ACCESS_CIU.Open();
  Writer writer;
  writer.hold(postgres());
  Session starting;
  starting.run([] {
    // a new connection: every table is checked again, by reads
    EXPECT_EQ(ACCESS_DEP.Open(), Benign) << ACCESS_DEP.errorText();
    EXPECT_EQ(ACCESS_CIU.Open(), Benign) << ACCESS_CIU.errorText();
    DEP.clear();
    DEP.DPTO = "05";
    EXPECT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), Benign) << ACCESS_DEP.errorText();
  });
  // A table that must still be made waits, then says busy.
  starting.run([] {
    EXPECT_NE(ACCESS_CDS.Open(), Benign);
    EXPECT_TRUE(has(ACCESS_CDS.errorText(), "ocupada")) << ACCESS_CDS.errorText();
  });
  writer.release();
  starting.run([] { EXPECT_EQ(ACCESS_CDS.Open(), Benign) << ACCESS_CDS.errorText(); });
}

TEST_P(Sessions, AReadOnlyDatabaseOpensForViewingAndASaveSaysSo) {
  addDepartment("05", "ANTIOQUIA");
  std::string file;
  if (postgres()) {
    gadu::db::connection().exec("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
  } else {
    file = uri().substr(uri().find(':') + 1);
    gadu::resetThread();
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  }
  DEP.clear();
  DEP.DPTO = "05";
  EXPECT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), Benign) << ACCESS_DEP.errorText();
  EXPECT_EQ(DEP.NOMBRE.clip(), "ANTIOQUIA");
  ACCESS_DEP.PrimeRecord();
  DEP.DPTO = "08";
  EXPECT_NE(ACCESS_DEP.TryInsert(), Benign);
  EXPECT_TRUE(has(ACCESS_DEP.errorText(), "solo lectura")) << ACCESS_DEP.errorText();
  DEP.clear();
  DEP.DPTO = "05";
  ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), Benign);
  DEP.NOMBRE = "OTRO";
  EXPECT_NE(ACCESS_DEP.TryUpdate(), Benign);
  EXPECT_TRUE(has(ACCESS_DEP.errorText(), "solo lectura")) << ACCESS_DEP.errorText();
  if (!file.empty()) {
    gadu::resetThread();
    ::chmod(file.c_str(), 0600);
  }
}

TEST_P(Sessions, TextThatCannotBeStoredIsRefusedTheSameOnBothEngines) {
  const std::string cases[] = {std::string("AB\0CD", 5), "caf\xe9", "\xc3", "\xed\xa0\x80", "\xf8\x88\x80\x80\x80"};
  for (const std::string& bad : cases) {
    ACCESS_DEP.Open();
    ACCESS_DEP.PrimeRecord();
    DEP.DPTO = "05";
    DEP.NOMBRE = bad;
    EXPECT_NE(ACCESS_DEP.TryInsert(), Benign);
    EXPECT_TRUE(has(ACCESS_DEP.errorText(), "UTF-8")) << ACCESS_DEP.errorText();
  }
  EXPECT_EQ(gadu_test::count("DEP"), 0);
  addDepartment("05", "BOGOTÁ D.C. ñandú €");
  DEP.clear();
  DEP.DPTO = "05";
  ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), Benign);
  EXPECT_EQ(DEP.NOMBRE.clip(), "BOGOTÁ D.C. ñandú €");
}

// Imports and restores write consecutive numbers and row identities of
// their own; a row added afterwards takes the next free value.
TEST_P(Sessions, IdentitiesFollowRowsNumberedByOthers) {
  struct Case {
    const char* table;
    const char* number;  // the table's consecutive number, or null
    const char* text;    // a text column the seeded row fills
  };
  const Case cases[] = {{"SBCT", "CNSSBCT", "IDF_SBC"}, {"NVS", "CNSNVS", "ANO"}, {"AGO", nullptr, "CDG_OBR"}};
  for (const Case& c : cases) {
    gadu::FileManager& f = gadu::access(c.table);
    ASSERT_EQ(f.Open(), Benign) << f.errorText();
    const std::string numbered = c.number ? std::string(", ") + c.number : "";
    for (int id : {1, 2, 40}) {
      ASSERT_EQ(f.Sql(std::string("INSERT INTO ") + c.table + " (" + c.text + numbered + ", TV_ID) VALUES ('S" +
                      std::to_string(id) + "'" + (c.number ? ", " + std::to_string(id) : "") + ", " +
                      std::to_string(id) + ")"),
                Benign)
          << f.errorText();
    }
    for (int expected : {41, 42}) {
      f.PrimeRecord();
      *f.record().field(c.text) = "N" + std::to_string(expected);
      if (c.table == std::string("AGO")) *f.record().field("AGR_OBR") = "OBDC";
      ASSERT_EQ(f.TryInsert(), Benign) << c.table << ": " << f.errorText();
      EXPECT_EQ(f.record().rowId, expected) << c.table;
      if (c.number) {
        EXPECT_EQ(f.record().field(c.number)->n(), expected) << c.table;
      }
    }
    f.Close();
  }
}

TEST_P(Sessions, APostgreSQLSessionThatWasCutReconnectsAtTheNextStatement) {
  if (!postgres()) {
    // one file, no server: the same statements simply run
    addDepartment("05", "ANTIOQUIA");
    EXPECT_EQ(gadu_test::count("DEP"), 1);
    return;
  }
  addDepartment("05", "ANTIOQUIA");
  const long long pid = [] {
    auto st = gadu::db::connection().prepareNew("SELECT pg_backend_pid()");
    st->step();
    return static_cast<long long>(st->getInt(0));
  }();
  Session admin;
  admin.run([pid] {
    auto st = gadu::db::connection().prepareNew("SELECT pg_terminate_backend(" + std::to_string(pid) + ")");
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->getText(0), "t");
  });
  // the kept statement of the key read is prepared again on the new session
  DEP.clear();
  DEP.DPTO = "05";
  EXPECT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), Benign) << ACCESS_DEP.errorText();
  addDepartment("08", "ATLANTICO");
  EXPECT_EQ(gadu_test::count("DEP"), 2);

  // A server that is not there: one line.
  try {
    gadu::db::open("postgresql://tevra@127.0.0.1:1/nada?connect_timeout=2");
    ADD_FAILURE() << "a server on port 1";
  } catch (const gadu::db::DbError& e) {
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
    EXPECT_EQ(e.kind, gadu::db::DbError::Kind::Connection);
  }
}

// The server cuts this thread's session; answers when its process is gone.
void cutThisSession() {
  const long long pid = [] {
    auto st = gadu::db::connection().prepareNew("SELECT pg_backend_pid()");
    st->step();
    return static_cast<long long>(st->getInt(0));
  }();
  Session admin;
  admin.run([pid] {
    auto st = gadu::db::connection().prepareNew("SELECT pg_terminate_backend(" + std::to_string(pid) + ", 10000)");
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->getText(0), "t");
  });
}

// A lost session runs no change twice: a change that may have run is
// reported as failed and not sent again, the input stays, and the next
// save finds by the row's version what happened; reads run again on the
// new session.
TEST_P(Sessions, ALostSessionRunsNoChangeTwiceAndTheNextSaveDecidesByTheVersion) {
  ACCESS_CDS.Open();
  ACCESS_CDS.PrimeRecord();
  CDS.CDG_CDS = "01";
  CDS.DSC_CDS = "RENUNCIA";
  ASSERT_EQ(ACCESS_CDS.TryInsert(), Benign) << ACCESS_CDS.errorText();
  auto stored = [] {
    std::string name;
    Session other;
    other.run([&] {
      ACCESS_CDS.Open();
      CDS.clear();
      CDS.CDG_CDS = "01";
      ASSERT_EQ(ACCESS_CDS.TryFetch(CDS.CDSLLAVE), Benign) << ACCESS_CDS.errorText();
      name = CDS.DSC_CDS.clip() + " v" + std::to_string(CDS.rowVersion);
    });
    return name;
  };

  CDS.DSC_CDS = "RENUNCIA.";
  ASSERT_EQ(ACCESS_CDS.TryUpdate(), Benign) << ACCESS_CDS.errorText();  // its statement is prepared

  // The change reaches a session the server already cut: a statement
  // prepared again is sent once; one that was sent may have run.
  CDS.DSC_CDS = "RENUNCIA VOLUNTARIA";
  if (postgres()) {
    cutThisSession();
    EXPECT_NE(ACCESS_CDS.TryUpdate(), Benign);
    EXPECT_TRUE(has(ACCESS_CDS.errorText(), "se perdió la conexión con el servidor")) << ACCESS_CDS.errorText();
    EXPECT_EQ(CDS.DSC_CDS.clip(), "RENUNCIA VOLUNTARIA");
    EXPECT_EQ(stored(), "RENUNCIA. v2");
  }
  // The next save: the row's version says it did not run.
  ASSERT_EQ(ACCESS_CDS.TryUpdate(), Benign) << ACCESS_CDS.errorText();
  EXPECT_EQ(stored(), "RENUNCIA VOLUNTARIA v3");

  // A read after a cut runs again on the new session.
  if (postgres()) cutThisSession();
  CDS.clear();
  CDS.CDG_CDS = "01";
  ASSERT_EQ(ACCESS_CDS.TryFetch(CDS.CDSLLAVE), Benign) << ACCESS_CDS.errorText();
  EXPECT_EQ(CDS.rowVersion, 3);
  if (!postgres()) return;

  // A transaction whose session was cut before its COMMIT is reported as
  // failed, never committed "again" on a new session that holds nothing.
  {
    gadu::Transaction tx;
    CDS.DSC_CDS = "EN UNA TRANSACCION";
    ASSERT_EQ(ACCESS_CDS.TryUpdate(), Benign) << ACCESS_CDS.errorText();
    cutThisSession();
    try {
      tx.commit();
      ADD_FAILURE() << "a commit on a cut session was taken for done";
    } catch (const gadu::db::DbError& e) {
      EXPECT_TRUE(has(e.what(), "se perdió la conexión con el servidor")) << e.what();
    }
  }
  EXPECT_EQ(stored(), "RENUNCIA VOLUNTARIA v3");
  // Nor when the cut was already seen inside the transaction, by a change
  // whose failure the routine went past: its COMMIT is not sent to a new
  // session, where it would find nothing to refuse.
  {
    gadu::Transaction tx;
    cutThisSession();
    CDS.DSC_CDS = "EN UNA TRANSACCION CORTADA";
    EXPECT_NE(ACCESS_CDS.TryUpdate(), Benign);
    EXPECT_TRUE(has(ACCESS_CDS.errorText(), "No se guardó nada: se perdió la conexión con el servidor"))
        << ACCESS_CDS.errorText();
    EXPECT_EQ(CDS.DSC_CDS.clip(), "EN UNA TRANSACCION CORTADA");
    try {
      tx.commit();
      ADD_FAILURE() << "a commit after the session was lost was taken for done";
    } catch (const gadu::db::DbError& e) {
      EXPECT_EQ(e.kind, gadu::db::DbError::Kind::Connection);
      EXPECT_TRUE(has(e.what(), "se perdió la conexión con el servidor")) << e.what();
    }
  }
  EXPECT_EQ(stored(), "RENUNCIA VOLUNTARIA v3");
  CDS.clear();
  CDS.CDG_CDS = "01";
  ASSERT_EQ(ACCESS_CDS.TryFetch(CDS.CDSLLAVE), Benign) << ACCESS_CDS.errorText();  // the next work has a session

  // Changes that ran before the server cut the session, their reply lost
  // with it: by a text of statements, and by a kept statement. Each runs
  // once, and is reported.
  gadu::db::Connection& c = gadu::db::connection();
  c.exec("CREATE TABLE tv_cuenta (n INTEGER)");
  c.exec("INSERT INTO tv_cuenta VALUES (0)");
  c.exec(
      "CREATE PROCEDURE tv_cuenta_mas() LANGUAGE plpgsql AS $$BEGIN UPDATE tv_cuenta SET n = n + 1; COMMIT; "
      "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM 1; END$$");
  auto count = [&] {
    auto st = c.prepareNew("SELECT n FROM tv_cuenta");
    return st->step() ? st->getInt(0) : -1;
  };
  const struct {
    const char* how;
    std::function<void()> run;
  } changes[] = {
      {"text", [&] { c.exec("UPDATE tv_cuenta SET n = n + 1; COMMIT; SELECT pg_terminate_backend(pg_backend_pid())"); }},
      {"text that reads first",
       [&] { c.exec("SELECT 1; UPDATE tv_cuenta SET n = n + 1; COMMIT; SELECT pg_terminate_backend(pg_backend_pid())"); }},
      {"kept statement",
       [&] {
         gadu::db::Statement& st = c.prepare("CALL tv_cuenta_mas()");
         gadu::db::Run run(st);
         st.step();
       }},
  };
  std::int64_t expected = 0;
  for (const auto& change : changes) {
    SCOPED_TRACE(change.how);
    try {
      change.run();
      ADD_FAILURE() << "the cut was not reported";
    } catch (const gadu::db::DbError& e) {
      EXPECT_EQ(e.kind, gadu::db::DbError::Kind::Connection);
      EXPECT_TRUE(has(e.what(), "se perdió la conexión con el servidor")) << e.what();
      EXPECT_TRUE(has(e.what(), "No se sabe si el cambio se guardó")) << e.what();
    }
    EXPECT_EQ(count(), ++expected);
  }
}

// What the database says reaches the person in Spanish, with its cause
// and the engine's own words after it (their first line: no statement
// text), whichever way the statement went.
TEST_P(Sessions, RefusalsAreSaidInSpanishWithTheirCause) {
  addDepartment("05", "ANTIOQUIA");
  auto said = [](const std::string& text, const char* says, const char* cause) {
    EXPECT_TRUE(has(text, says)) << text;
    EXPECT_TRUE(has(text, cause)) << text;
    EXPECT_FALSE(has(text, "\n")) << text;
    EXPECT_FALSE(has(text, "LINE ")) << text;
  };

  // A lock another session holds, waited for longer than the busy timeout.
  {
    Session other;
    std::unique_ptr<gadu::Transaction> tx;
    other.run([&] {
      tx = std::make_unique<gadu::Transaction>();
      ACCESS_DEP.Open();
      ASSERT_EQ(ACCESS_DEP.Sql("UPDATE DEP SET NOMBRE = 'OTRA SESION' WHERE DPTO = '05'"), Benign)
          << ACCESS_DEP.errorText();
    });
    EXPECT_NE(ACCESS_DEP.Sql("UPDATE DEP SET NOMBRE = 'MIA' WHERE DPTO = '05'"), Benign);
    said(ACCESS_DEP.errorText(), "está ocupada por otra sesión: se agotó la espera de un bloqueo",
         postgres() ? "(canceling statement due to lock timeout)" : "(database is locked)");
    other.run([&] { tx.reset(); });
  }

  // A full disk: the server's own error, or a file that may grow no more.
  if (postgres()) {
    EXPECT_NE(ACCESS_DEP.Sql("DO $$BEGIN RAISE EXCEPTION 'could not extend file: No space left on device' "
                             "USING ERRCODE = 'disk_full'; END$$"),
              Benign);
    said(ACCESS_DEP.errorText(), "No queda espacio en el disco de la base de datos; no se guardó nada",
         "(could not extend file: No space left on device)");
  } else {
    auto pages = gadu::db::connection().prepareNew("PRAGMA page_count");
    ASSERT_TRUE(pages->step());
    gadu::db::connection().exec("PRAGMA max_page_count = " + std::to_string(pages->getInt(0) + 1));
    EXPECT_NE(ACCESS_DEP.Sql("INSERT INTO DEP (DPTO, NOMBRE) WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL "
                             "SELECT i + 1 FROM n WHERE i < 5000) SELECT i, hex(randomblob(100)) FROM n"),
              Benign);
    said(ACCESS_DEP.errorText(), "No queda espacio en el disco de la base de datos; no se guardó nada",
         "(database or disk is full)");
    gadu::resetThread();
  }
  EXPECT_EQ(gadu_test::count("DEP"), 1);

  // A privilege the role lacks (the server's roles; a file has none).
  if (postgres()) {
    gadu::db::connection().exec(
        "DO $$BEGIN CREATE ROLE tevra_sin_permiso LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END$$");
    std::string theirs = uri();
    theirs.replace(theirs.find("postgres@"), 9, "tevra_sin_permiso@");
    try {
      gadu::db::open(theirs)->prepareNew("SELECT * FROM DEP")->step();
      ADD_FAILURE() << "a role without privileges read the table";
    } catch (const gadu::db::DbError& e) {
      EXPECT_EQ(e.kind, gadu::db::DbError::Kind::Permission);
      said(e.what(), "El rol tevra_sin_permiso no tiene permiso para esta operación en la base de datos",
           "(permission denied for table dep); pida al administrador que se lo conceda");
    }
  }

  // A database that may only be read.
  std::string file;
  if (postgres()) {
    gadu::db::connection().exec("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
  } else {
    file = uri().substr(uri().find(':') + 1);
    gadu::resetThread();
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  }
  EXPECT_NE(ACCESS_DEP.Sql("UPDATE DEP SET NOMBRE = 'MIA' WHERE DPTO = '05'"), Benign);
  said(ACCESS_DEP.errorText(), "La base de datos es de solo lectura; no se guardó nada",
       postgres() ? "(cannot execute UPDATE in a read-only transaction)" : "(attempt to write a readonly database)");
  if (!file.empty()) {
    gadu::resetThread();
    ::chmod(file.c_str(), 0600);
  }

  // A server that is not there.
  if (postgres()) {
    try {
      gadu::db::open("postgresql://tevra@127.0.0.1:1/nada?connect_timeout=2");
      ADD_FAILURE() << "a server on port 1";
    } catch (const gadu::db::DbError& e) {
      said(e.what(), "No se pudo conectar con la base de datos: ", "127.0.0.1");
    }
  }
}

TEST_P(Sessions, NewDatabaseFilesAreTheOwnersAloneAndUnknownKindsAreRefused) {
  if (!postgres()) {
    const fs::path dir = fs::path(uri().substr(uri().find(':') + 1)).parent_path() / "privado";
    fs::create_directories(dir);
    const std::string file = (dir / "nueva.db").string();
    {
      auto c = gadu::db::open("sqlite:" + file);
      c->exec("CREATE TABLE T (A INTEGER)");
      c->exec("INSERT INTO T VALUES (1)");
      for (const std::string& f : {file, file + "-wal", file + "-shm"}) {
        struct stat st {};
        ASSERT_EQ(::stat(f.c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
      }
    }
    fs::remove_all(dir);
  }
  for (const char* uri : {"mysql://localhost/tevra", "http://x/y.db"}) {
    try {
      gadu::db::open(uri);
      ADD_FAILURE() << uri << " was opened";
    } catch (const gadu::db::DbError& e) {
      EXPECT_TRUE(has(e.what(), "no es de un tipo conocido")) << e.what();
    }
  }
  EXPECT_FALSE(fs::exists("mysql:"));
}

// Twenty sessions at once on one database: each adds its rows, changes
// each of them, and counts up one shared row by read, change and save,
// saving again after a change another session saved in between. Nothing
// may be lost and nothing may fail but those conflicts.
TEST_P(Sessions, TwentySessionsAtOnceLoseNoRowAndNoChange) {
  gadu::db::setBusyTimeout(5000);
  constexpr int kSessions = 20, kRows = 25, kCounts = 10;
  ACCESS_SBCT.Open();
  addDepartment("99", "0");
  std::atomic<long long> inserted{0}, changed{0}, saves{0}, conflicts{0}, errors{0};
  std::atomic<long long> longestMicros{0};
  std::mutex firstErrorMutex;
  std::string firstError;
  auto timed = [&](auto&& op) {
    auto t0 = std::chrono::steady_clock::now();
    int answer = op();
    long long us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
    long long seen = longestMicros.load();
    while (us > seen && !longestMicros.compare_exchange_weak(seen, us)) {
    }
    return answer;
  };
  auto error = [&](const std::string& text) {
    ++errors;
    std::lock_guard<std::mutex> g(firstErrorMutex);
    if (firstError.empty()) firstError = text;
  };
  std::latch ready(kSessions);
  std::vector<std::thread> threads;
  for (int s = 0; s < kSessions; ++s) {
    threads.emplace_back([&, s] {
      ACCESS_SBCT.Open();
      ACCESS_DEP.Open();
      ready.arrive_and_wait();
      std::vector<std::string> mine;
      for (int i = 0; i < kRows; ++i) {
        ACCESS_SBCT.PrimeRecord();
        SBCT.IDF_SBC = "S" + std::to_string(s) + "-" + std::to_string(i);
        SBCT.APL_NMB = "NUEVO";
        if (timed([] { return ACCESS_SBCT.TryInsert(); }) == Benign) {
          ++inserted;
          mine.push_back(SBCT.IDF_SBC.clip());
        } else {
          error(ACCESS_SBCT.errorText());
        }
      }
      for (const std::string& id : mine) {
        SBCT.clear();
        SBCT.IDF_SBC = id;
        if (ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE) != Benign) {
          error(ACCESS_SBCT.errorText());
          continue;
        }
        SBCT.APL_NMB = "CAMBIADO " + id;
        if (timed([] { return ACCESS_SBCT.TryUpdate(); }) == Benign)
          ++changed;
        else
          error(ACCESS_SBCT.errorText());
      }
      for (int k = 0; k < kCounts; ++k) {
        for (;;) {
          DEP.clear();
          DEP.DPTO = "99";
          if (ACCESS_DEP.TryFetch(DEP.DEPLLAVE) != Benign) {
            error(ACCESS_DEP.errorText());
            break;
          }
          DEP.NOMBRE = std::to_string(std::stoll(DEP.NOMBRE.clip()) + 1);
          if (timed([] { return ACCESS_DEP.TryUpdate(); }) == Benign) {
            ++saves;
            break;
          }
          if (ACCESS_DEP.errorCode() != gadu::Err::Conflict) {
            error(ACCESS_DEP.errorText());
            break;
          }
          ++conflicts;
        }
      }
      gadu::resetThread();
    });
  }
  for (std::thread& t : threads) t.join();

  EXPECT_EQ(errors.load(), 0) << firstError;
  EXPECT_EQ(inserted.load(), kSessions * kRows);
  EXPECT_EQ(changed.load(), kSessions * kRows);
  EXPECT_EQ(saves.load(), kSessions * kCounts);
  // what the database holds
  ACCESS_SBCT.Open();
  ACCESS_SBCT.Set(SBCT.SBCTLLAVE0, false);
  std::set<long long> numbers;
  long long rows = 0, rowsChanged = 0;
  while (ACCESS_SBCT.Next() == Benign) {
    ++rows;
    numbers.insert(SBCT.CNSSBCT.n());
    if (SBCT.APL_NMB.clip() == "CAMBIADO " + SBCT.IDF_SBC.clip()) ++rowsChanged;
  }
  EXPECT_EQ(rows, kSessions * kRows);
  EXPECT_EQ(rowsChanged, kSessions * kRows);
  ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kSessions * kRows)) << "consecutive numbers are unique";
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), kSessions * kRows);
  DEP.clear();
  DEP.DPTO = "99";
  ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), Benign);
  EXPECT_EQ(DEP.NOMBRE.clip(), std::to_string(kSessions * kCounts)) << "no count is lost";
  std::cout << "[ carga " << (postgres() ? "PostgreSQL" : "SQLite") << " ] " << kSessions << " sesiones: filas "
            << rows << " de " << kSessions * kRows << ", cambiadas " << rowsChanged << ", guardados del contador "
            << saves.load() << " de " << kSessions * kCounts << ", conflictos " << conflicts.load() << ", errores "
            << errors.load() << ", espera más larga " << longestMicros.load() / 1000.0 << " ms" << std::endl;
}

TEVRA_DB_TEST_SUITE(Sessions);

}  // namespace
