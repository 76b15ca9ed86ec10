// The host's start: who the user is, the application code, the first
// administrator.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "gadu/tables/globals.h"
#include "gadu/db.h"
#include "gadu/files.h"
#include "gadu/tables/catalogs.h"
#include "host/admin/admin.h"
#include "kajto/kajto.h"
#include "support/dbtest.h"
#include "support/session.h"

namespace {

// kajto::start leaves state behind that outlives a test: the store pointer, and in one test the
// environment variable as well. TearDown takes both away before the base fixture ends, so the next
// test starts from the default code TEVRA and no store.
class Start : public tevra::test::DbTest {
 protected:
  void TearDown() override {
    unsetenv("TEVRA_APLICACION");
    kajto::setStore(nullptr);
    DbTest::TearDown();
  }
};

TEST_P(Start, TheCreatorOfTheDatabaseStartsAsItsAdministrator) {
  kajto::Database& db = kajto::start();
  std::string me = kajto::currentUser();
  ASSERT_FALSE(me.empty());
  EXPECT_EQ(kajto::databaseOwner(), me);
  EXPECT_EQ(KAJ.USUARIO.clip(), me);
  EXPECT_EQ(KAJ.APLICACION.clip(), "TEVRA");
  EXPECT_EQ(KAJ.GRUPO.clip(), kajto::AdminGroup);
  EXPECT_EQ(kajto::store(), &db);
  EXPECT_TRUE(db.isAdministrator(me));
  // This test stores no rights for the key; the 1 comes from being an administrator.
  EXPECT_EQ(O_VERIFI("Tevr:FrmDEP", KAJ.APLICACION.str(), KAJ.USUARIO.str()), 1);
}

TEST_P(Start, TheApplicationCodeComesFromTheSetting) {
  // The blanks around the name show that the setting is trimmed.
  setenv("TEVRA_APLICACION", "  NOMINA ", 1);
  EXPECT_EQ(kajto::start().application(), "NOMINA");
  EXPECT_EQ(KAJ.APLICACION.clip(), "NOMINA");
}

TEST_P(Start, AnotherUserStartsWithoutRights) {
  if (postgres()) {
    // The server's authenticated role is the user; no other name is taken.
    EXPECT_THROW(kajto::start("otro"), kajto::Refused);
    return;
  }
  kajto::start("otro");
  EXPECT_EQ(KAJ.USUARIO.clip(), "otro");
  // An unknown user has an empty group, and the gate answers 0.
  EXPECT_EQ(KAJ.GRUPO.clip(), "");
  EXPECT_EQ(O_VERIFI("Tevr:FrmDEP", KAJ.APLICACION.str(), KAJ.USUARIO.str()), 0);
}

// On the embedded database the user is the account that runs the
// program; a name given instead is honoured for an administrator only.
TEST_P(Start, AnAccountThatAdministersNothingCannotTakeAnotherName) {
  if (postgres()) {
    EXPECT_THROW(kajto::start("root"), kajto::Refused);
    return;
  }
  // The file belongs to another account, which is then its administrator.
  gadu::db::connection();
  const std::string file = uri().substr(uri().find(':') + 1);
  ASSERT_EQ(::chown(file.c_str(), 4242, 4242), 0);
  const std::string me = kajto::currentUser();
  for (const char* name : {"4242", "root", "cualquiera"}) {
    if (name == me) continue;
    try {
      kajto::start(name);
      ADD_FAILURE() << me << " started as " << name;
    } catch (const kajto::Refused& e) {
      EXPECT_NE(std::string(e.what()).find("no es administradora"), std::string::npos) << e.what();
    }
  }
  kajto::start();
  EXPECT_EQ(KAJ.USUARIO.clip(), me);
  EXPECT_EQ(KAJ.GRUPO.clip(), "");

  // The administrator commands alike: nothing changes.
  std::vector<std::string> args = {"tevra", "users", "add", me, "ADMI", "--user", "4242", "--database", uri()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  EXPECT_EQ(host::adminMain(static_cast<int>(args.size()), argv.data(), out, err), 1);
  EXPECT_NE(err.str().find("no puede actuar como '4242'"), std::string::npos) << err.str();
  EXPECT_FALSE(kajto::Database(kajto::applicationSetting()).isAdministrator(me));
}

// A name given with a control character is refused without being
// repeated: it would be stamped on what the session saves, and a line
// break in it would print a line of its own.
TEST_P(Start, ANameWithAControlCharacterIsRefused) {
  kajto::start();
  const std::string me = KAJ.USUARIO.clip(), stamp = GLO.USUARIO.clip();
  for (const std::string& bad : {me + "\nADMI", std::string("an\ta"), std::string("ana\x1b"), me + "\r"}) {
    SCOPED_TRACE(testing::PrintToString(bad));
    try {
      kajto::start(bad);
      ADD_FAILURE() << "started";
    } catch (const kajto::Refused& e) {
      EXPECT_NE(std::string(e.what()).find("carácter de control"), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
    }
    EXPECT_EQ(KAJ.USUARIO.clip(), me);
    EXPECT_EQ(GLO.USUARIO.clip(), stamp);
  }
}

// A start on a database in use reads the rights and writes nothing, so it
// does not wait for another session's long write.
TEST_P(Start, AStartWhileAnotherSessionWritesOnlyReads) {
  kajto::start();  // the first start makes the administrator
  ACCESS_DEP.Open();
  gadu::resetThread();
  gadu::db::setBusyTimeout(300);
  tevra::test::Session writer;
  std::unique_ptr<gadu::Transaction> tx;
  const bool pg = postgres();
  writer.run([&] {
    tx = std::make_unique<gadu::Transaction>();
    if (pg) gadu::db::connection().exec("SELECT pg_advisory_xact_lock(7401532)");
    ACCESS_DEP.Open();
    ACCESS_DEP.PrimeRecord();
    DEP.DPTO = "05";
    ASSERT_EQ(ACCESS_DEP.TryInsert(), gadu::Benign) << ACCESS_DEP.errorText();
  });
  tevra::test::Session starting;
  starting.run([] {
    EXPECT_NO_THROW(kajto::start());
    EXPECT_EQ(KAJ.GRUPO.clip(), kajto::AdminGroup);
  });
  writer.run([&] {
    tx->commit();
    tx.reset();
  });
  gadu::db::setBusyTimeout(5000);
}

TEVRA_DB_TEST_SUITE(Start);

}  // namespace
