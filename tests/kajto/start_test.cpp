// The host's start: who the user is, the application code, the first
// administrator.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gadu/tables/globals.h"
#include "kajto/kajto.h"
#include "support/dbtest.h"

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

TEVRA_DB_TEST_SUITE(Start);

}  // namespace
