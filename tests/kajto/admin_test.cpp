// The administrator's command line: what it changes, and that it refuses
// anyone who is not an administrator without changing anything.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gadu/db.h"
#include "gadu/files.h"
#include "host/admin/admin.h"
#include "kajto/kajto.h"
#include "support/dbtest.h"

namespace {

struct Result {
  int status;
  std::string out, err;
};

class AdminCommands : public tevra::test::DbTest {
 protected:
  // The database is there before the commands run (they make none).
  void SetUp() override {
    DbTest::SetUp();
    gadu::db::connection();
  }
  Result tevra(std::vector<std::string> args, const std::string& database = {}) {
    args.insert(args.begin(), "tevra");
    args.push_back("--database");
    args.push_back(database.empty() ? uri() : database);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    int status = host::adminMain(static_cast<int>(args.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
  }
  // What the rights tables hold, as the administrator lists it.
  std::string listing() {
    Result r = tevra({"rights", "list"});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }
  // The account this test runs as: the creator, so the first administrator.
  std::string me() { return kajto::currentUser(); }
};

TEST_P(AdminCommands, TheCreatorAddsUsersRightsAndRules) {
  ASSERT_EQ(tevra({"users", "add", "luis", "vent"}).status, 0);
  ASSERT_EQ(tevra({"rights", "set", "VENT", "Tevr:FrmDEP", "run=1", "add=0", "change=1", "delete=0", "view=0"}).status, 0);
  ASSERT_EQ(tevra({"rights", "control", "VENT", "Tevr:FrmDEP", "?OK", "1D"}).status, 0);

  kajto::Database db(kajto::applicationSetting());
  EXPECT_TRUE(db.isAdministrator(me()));
  EXPECT_EQ(db.groupOf("luis"), "VENT");
  kajto::Rights r;
  ASSERT_TRUE(db.rights("VENT", "Tevr:FrmDEP", r));
  EXPECT_TRUE(r.run);
  EXPECT_FALSE(r.add);
  EXPECT_TRUE(r.change);
  EXPECT_FALSE(r.erase);
  EXPECT_FALSE(r.viewOnly);
  EXPECT_EQ(db.controlRule("VENT", "Tevr:FrmDEP", "?OK"), "1D");

  std::string list = listing();
  EXPECT_NE(list.find("luis"), std::string::npos);
  EXPECT_NE(list.find("Tevr:FrmDEP"), std::string::npos);
  EXPECT_NE(list.find("'1D'"), std::string::npos);
}

TEST_P(AdminCommands, ANonAdministratorIsRefusedAndNothingChanges) {
  ASSERT_EQ(tevra({"users", "add", "luis", "VENT"}).status, 0);
  ASSERT_EQ(tevra({"rights", "set", "VENT", "Tevr:FrmDEP", "run=1", "add=1", "change=1", "delete=1", "view=0"}).status, 0);
  std::string before = listing();

  // luis: on the embedded database by --user; on the server as his own
  // role, which holds every privilege of the database's owner: only the
  // rights module stands between him and the rights.
  std::string luisDb;
  std::vector<std::string> asLuis;
  if (postgres()) {
    auto& c = gadu::db::connection();
    c.exec("DO $$BEGIN CREATE ROLE tevra_luis LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END$$");
    c.exec("GRANT postgres TO tevra_luis");
    luisDb = uri();
    luisDb.replace(luisDb.find("postgres@"), 9, "tevra_luis@");
  } else {
    asLuis = {"--user", "luis"};
  }
  const std::vector<std::vector<std::string>> commands = {
      {"users", "add", "luis", "ADMI"},
      {"users", "add", "pedro", "VENT"},
      {"rights", "set", "VENT", "Tevr:FrmCIU", "run=1", "add=1", "change=1", "delete=1", "view=0"},
      {"rights", "control", "VENT", "Tevr:FrmDEP", "?OK", "1 "},
      {"rights", "list"},
  };
  for (auto cmd : commands) {
    SCOPED_TRACE(cmd[0] + " " + cmd[1]);
    cmd.insert(cmd.begin(), asLuis.begin(), asLuis.end());  // options may come first
    Result r = tevra(cmd, luisDb);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no es administrador"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(listing(), before);
}

TEST_P(AdminCommands, CommandsNotUnderstoodChangeNothing) {
  std::string before = listing();
  const std::vector<std::vector<std::string>> bad = {
      {"rights", "set", "VENT", "Tevr:FrmDEP", "run=1", "add=1", "change=1", "delete=1"},
      {"rights", "set", "VENT", "Tevr:FrmDEP", "run=1", "add=1", "change=1", "delete=1", "view=2"},
      {"rights", "set", "VENT", "Tevr:FrmDEP", "run=1", "add=1", "add=1", "delete=1", "view=0"},
      {"rights", "set", "VENT", "Tevr:FrmDEP", "run=1", "add=1", "change=1", "delete=1", "see=0"},
      {"users", "add", "luis"},
      {"users", "remove", "luis", "VENT"},
      {"rights", "list", "--color"},
  };
  for (const auto& cmd : bad) {
    Result r = tevra(cmd);
    EXPECT_EQ(r.status, 2) << cmd[0] << " " << cmd[1];
    EXPECT_NE(r.err.find("Uso:"), std::string::npos);
  }
  // Values the tables cannot hold: refused with the reason.
  Result r = tevra({"rights", "control", "VENT", "Tevr:FrmDEP", "?OK", "1DX"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("2 caracteres"), std::string::npos) << r.err;
  r = tevra({"users", "add", "luis", "VENTAS"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(listing(), before);
}

TEST_P(AdminCommands, OnTheServerTheUserIsTheAuthenticatedRole) {
  Result r = tevra({"users", "add", "luis", "VENT", "--user", "otro"});
  if (postgres()) {
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("rol autenticado"), std::string::npos) << r.err;
  } else {
    // "otro" is nobody's administrator on this file.
    EXPECT_EQ(r.status, 1);
  }
  kajto::Database db(kajto::applicationSetting());
  EXPECT_EQ(db.groupOf("luis"), "");
}

TEST(AdminCommandLine, OtherArgumentsAreNotAdministration) {
  const char* args[][3] = {{"tevra", nullptr, nullptr},
                           {"tevra", "--database", "users"},
                           {"tevra", "--script", "rights.txt"},
                           {"tevra", "TEVR:FRMDEP@F", nullptr}};
  for (auto& a : args) {
    int argc = a[2] ? 3 : (a[1] ? 2 : 1);
    std::ostringstream out, err;
    EXPECT_EQ(host::adminMain(argc, const_cast<char**>(a), out, err), -1);
  }
}

TEVRA_DB_TEST_SUITE(AdminCommands);

}  // namespace
