// A works-form save that does not store the work writes nothing else
// either: no membership of the grouping "OBDC" is left for a code another
// work holds, a change another user made first, a busy or read-only
// database, or a code change that was refused. On both engines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>

#include "display/scripted.h"
#include "gadu/db.h"
#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "support/dbtest.h"
#include "support/on_first_draw.h"
#include "support/session.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::Session;

long long scalar(const std::string& sql) {
  auto st = gadu::db::connection().prepareNew(sql);
  if (!st->step()) return -1;
  return st->getInt(0);
}

class WorksFormRefusedSave : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    gadu::db::setBusyTimeout(300);  // the connections opened from here on give up quickly
    DbTest::SetUp();
    // every table the form reads is made first, as in a database in use
    for (const char* t : {"TIO", "SBCT", "AGO", "AOB", "CIU", "CLI", "DEP", "OBR", "SMR", "MVR", "CTP", "EMP", "AFC",
                          "COB"})
      ASSERT_EQ(gadu::access(t).Open(), gadu::Benign) << t;
    ACCESS_TIO.PrimeRecord();
    TIO.TIP_OBR = "A";
    TIO.DSCTIO = "ADMINISTRACION";
    ASSERT_EQ(ACCESS_TIO.TryInsert(), gadu::Benign) << ACCESS_TIO.errorText();
    for (const char* code : {"OB-1", "OB-2"}) {
      ACCESS_OBR.PrimeRecord();
      OBR.CDG_OBR = code;
      OBR.TIP_OBR = "A";
      OBR.DSC_OBR = "EDIFICIO";
      ASSERT_EQ(ACCESS_OBR.TryInsert(), gadu::Benign) << ACCESS_OBR.errorText();
    }
  }
  void TearDown() override {
    gadu::db::setBusyTimeout(5000);
    DbTest::TearDown();
  }
  static void load(const char* code) {
    OBR.clear();
    OBR.CDG_OBR = code;
    ASSERT_EQ(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
  }
};

struct Case {
  const char* what;
  int request;         // 1 insert, 2 change (of OB-2)
  const char* code;    // typed into ?OBR:CDG_OBR
  bool warned;         // a changed code is warned about first
  const char* refusal; // a part of the message the refusal shows
};

TEST_P(WorksFormRefusedSave, ARefusedSaveLeavesNoGroupingMembership) {
  const Case cases[] = {
      {"a new work under a code another work holds", 1, "OB-1", false, "Ya existe un registro"},
      {"a work changed to a code another work holds", 2, "OB-1", true, "no se cambio ninguna fila"},
      {"a change another user made first", 2, "OB-2", false, "Otro usuario cambió o borró"},
      {"a database another session holds", 2, "OB-2", false, "ocupada por otra sesión"},
      {"a read-only database", 2, "OB-2", false, "solo lectura"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string what = c.what;
    load("OB-2");
    Session other;
    std::unique_ptr<gadu::Transaction> held;
    std::string file;
    if (what == "a change another user made first") {
      other.run([] {
        OBR.clear();
        OBR.CDG_OBR = "OB-2";
        ASSERT_EQ(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
        OBR.DSC_OBR = "OTRO USUARIO";
        ASSERT_EQ(ACCESS_OBR.TryUpdate(), gadu::Benign) << ACCESS_OBR.errorText();
      });
    } else if (what == "a database another session holds") {
      // SQLite: any write holds the database; PostgreSQL: the row
      other.run([&] {
        held = std::make_unique<gadu::Transaction>();
        OBR.clear();
        OBR.CDG_OBR = "OB-2";
        ASSERT_EQ(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
        ASSERT_EQ(ACCESS_OBR.Sql("UPDATE OBR SET FAX_OBR = 'X' WHERE CDG_OBR = 'OB-2'"), gadu::Benign)
            << ACCESS_OBR.errorText();
      });
    } else if (what == "a read-only database") {
      if (postgres()) {
        gadu::db::connection().exec("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
      } else {
        file = uri().substr(uri().find(':') + 1);
        gadu::resetThread();
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
        load("OB-2");
      }
    }
    const std::string transcript = tevra::test::runScript(
        "call TEVR:FRMOBR@F request " + std::to_string(c.request) + "\n" + "window \"Registro de Obras\"\n" +
        (c.warned ? "answer OK\n" : "") + "type ?OBR:CDG_OBR \"" + c.code + "\"\n" +
        "type ?OBR:DSC_OBR \"MI CAMBIO\"\nanswer OK\npress ?OK\n" + "window \"Registro de Obras\"\n" +
        "expect ?OBR:DSC_OBR \"MI CAMBIO\"\npress ?Cancel\nexpect response 2\n");
    EXPECT_NE(transcript.find(c.refusal), std::string::npos) << transcript;
    if (held)
      other.run([&] {
        held->commit();
        held.reset();
      });
    if (what == "a read-only database") {
      if (postgres()) {
        gadu::db::connection().exec("SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE");
      } else {
        gadu::resetThread();
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
      }
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM AGO"), 0) << "no membership for a work that was not stored";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM AOB"), 0) << "nor the grouping";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM OBR WHERE DSC_OBR = 'MI CAMBIO'"), 0);
  }
  // Saved at last, the work joins once.
  load("OB-2");
  tevra::test::runScript(R"(
call TEVR:FRMOBR@F request 2
window "Registro de Obras"
type ?OBR:DSC_OBR "GUARDADA"
press ?OK
expect response 1
)");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM AGO WHERE AGR_OBR = 'OBDC' AND CDG_OBR = 'OB-2'"), 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM AGO"), 1);
}

using tevra::test::OnFirstDraw;

// With the database gone while the form is open (PostgreSQL: the server
// ends the session and takes no new one; SQLite: the file loses the work
// types' table), OK cannot look the work type up: the form says so with
// the driver's text, offers no list and stores nothing.
TEST_P(WorksFormRefusedSave, ALookupThatCannotReadSaysSoAndOpensNoList) {
  std::string database;
  long long pid = 0;
  if (postgres()) {
    auto st = gadu::db::connection().prepareNew("SELECT CAST(current_database() AS TEXT), pg_backend_pid()");
    ASSERT_TRUE(st->step());
    database = std::string(st->getText(0));
    pid = st->getInt(1);
  }
  // The server's administration, from its own database.
  std::unique_ptr<gadu::db::Connection> admin;
  if (postgres()) admin = gadu::db::open(tevra::test::postgresUri("postgres"));
  OnFirstDraw d;
  d.title = "Registro de Obras";
  d.once = [&] {
    if (postgres()) {
      admin->exec("ALTER DATABASE \"" + database + "\" ALLOW_CONNECTIONS false");
      admin->exec("SELECT pg_terminate_backend(" + std::to_string(pid) + ")");
    } else {
      ASSERT_EQ(ACCESS_TIO.Sql("ALTER TABLE TIO RENAME TO TIO_APARTE"), gadu::Benign) << ACCESS_TIO.errorText();
    }
  };
  std::string transcript;
  {
    display::DisplayScope scope(d);
    d.load(R"(
call TEVR:FRMOBR@F request 1
window "Registro de Obras"
type ?OBR:CDG_OBR "OB-5"
answer OK
press ?OK
window "Registro de Obras"
expect focus ?OBR:TIP_OBR
press ?Cancel
expect response 2
)",
           "test");
    try {
      d.runTopLevel(tevra::test::callExport);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << d.transcript().text();
    }
    transcript = d.transcript().text();
  }
  EXPECT_NE(transcript.find("message \"No se pudo leer la tabla TIO: "), std::string::npos) << transcript;
  if (postgres()) {
    EXPECT_NE(transcript.find("Se perdió la conexión con el servidor"), std::string::npos) << transcript;
    admin->exec("ALTER DATABASE \"" + database + "\" ALLOW_CONNECTIONS true");
  } else {
    ASSERT_EQ(ACCESS_TIO.Sql("ALTER TABLE TIO_APARTE RENAME TO TIO"), gadu::Benign) << ACCESS_TIO.errorText();
  }
  EXPECT_EQ(transcript.find("Tipos de Obra"), std::string::npos) << "no list is offered: " << transcript;
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM OBR WHERE CDG_OBR = 'OB-5'"), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM AGO"), 0);
}

TEVRA_DB_TEST_SUITE(WorksFormRefusedSave);

}  // namespace
