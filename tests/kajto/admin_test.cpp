// The administrator's command line: what it changes, and that it refuses
// anyone who is not an administrator without changing anything.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <map>
#include <set>

#include "gadu/db.h"
#include "gadu/files.h"
#include "host/admin/admin.h"
#include "host/admin/procedures.h"
#include "host/module.h"
#include "kajto/kajto.h"
#include "kajto/tables.h"
#include "runtime/window.h"
#include "support/dbtest.h"
#include "support/rights_fakes.h"
#include "tevra/frame/exports.h"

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
      {"users", "list"},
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

TEST_P(AdminCommands, UsersListShowsEachUserWithItsGroup) {
  ASSERT_EQ(tevra({"users", "add", "luis", "vent"}).status, 0);
  ASSERT_EQ(tevra({"users", "add", "rosa", "CONS"}).status, 0);
  Result r = tevra({"users", "list"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string header, line;
  std::getline(lines, header);
  EXPECT_EQ(header.substr(0, 7), "Usuario");
  EXPECT_NE(header.find("Grupo"), std::string::npos);
  std::map<std::string, std::string> groupOf;
  bool meAdministrator = false;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string user, group, mark;
    words >> user >> group >> mark;
    groupOf[user] = group;
    if (user == me()) meAdministrator = mark == "administrador";
  }
  EXPECT_EQ(groupOf["luis"], "VENT");
  EXPECT_EQ(groupOf["rosa"], "CONS");
  EXPECT_EQ(groupOf[me()], "ADMI");
  EXPECT_TRUE(meAdministrator) << r.out;
}

TEST_P(AdminCommands, RightsAreGivenOnlyForTheModulesProceduresAndTheirControls) {
  std::string before = listing();
  struct Case {
    std::vector<std::string> command;
    const char* names;  // what the refusal names
  } refused[] = {
      {{"rights", "set", "VENT", "Tevr:FrmXYZ", "run=1", "add=1", "change=1", "delete=1", "view=0"}, "'Tevr:FrmXYZ'"},
      {{"rights", "control", "VENT", "Tevr:NADA", "?OK", "1D"}, "'Tevr:NADA'"},
      {{"rights", "control", "VENT", "Tevr:FrmDEP", "?CIU:CIUDAD", "1D"}, "no tiene el control '?CIU:CIUDAD'"},
      {{"rights", "control", "VENT", "Tevr:BrwCIU", "?OK", "1D"}, "Tevr:BrwCIU no tiene el control '?OK'"},
  };
  for (const Case& c : refused) {
    Result r = tevra(c.command);
    EXPECT_EQ(r.status, 1) << c.names;
    EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(listing(), before);

  // Keys and labels in other letter case are the procedure's own.
  ASSERT_EQ(tevra({"rights", "set", "VENT", "TEVR:FRMDEP", "run=1", "add=0", "change=1", "delete=0", "view=0"}).status, 0);
  ASSERT_EQ(tevra({"rights", "control", "VENT", "tevr:frmdep", "?dep:nombre", "1D"}).status, 0);
  ASSERT_EQ(tevra({"rights", "set", "ADMI", "KAJ045", "run=1", "add=1", "change=1", "delete=1", "view=0"}).status, 0);
  kajto::Database db(kajto::applicationSetting());
  auto rules = db.rules("Tevr:FrmDEP");
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].procedureKey, "Tevr:FrmDEP");
  EXPECT_EQ(rules[0].label, "?DEP:NOMBRE");
  bool stored = false;
  for (const auto& r : db.allRights()) stored |= r.procedureKey == "Tevr:FrmDEP" && r.group == "VENT";
  EXPECT_TRUE(stored);
}

// A name with a control character is refused without being repeated: a
// line break in it would print a line of its own in "users list".
TEST_P(AdminCommands, NamesWithControlCharactersAreRefusedInOneLine) {
  ASSERT_EQ(tevra({"users", "add", "luis", "VENT"}).status, 0);
  const std::string rights = listing(), users = tevra({"users", "list"}).out;
  const std::vector<std::vector<std::string>> refused = {
      {"users", "add", "pedro\n" + me() + "  ADMI administrador", "VENT"},
      {"users", "add", "pe\tdro", "VENT"},
      {"users", "add", "pedro", "V\x1bNT"},
      {"users", "add", "luis", "AD\aI"},
      {"rights", "set", "VENT", "Tevr:FrmDEP\r", "run=1", "add=1", "change=1", "delete=1", "view=0"},
      {"rights", "control", "VENT", "Tevr:FrmDEP", "?OK\x01", "1D"},
      {"rights", "control", "VENT", "Tevr:FrmDEP", "?OK", "1\n"},
      {"users", "list", "--user", "ana\nADMI"},
  };
  for (const auto& cmd : refused) {
    SCOPED_TRACE(testing::PrintToString(cmd));
    Result r = tevra(cmd);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("carácter de control"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(listing(), rights);
  EXPECT_EQ(tevra({"users", "list"}).out, users);

  // A name stored with a line break before (or by other means) lists on
  // one line of its own.
  ACCESS_KUSR.Open();
  ACCESS_KUSR.PrimeRecord();
  KUSR.USUARIO = "pedro\n" + me() + "  ADMI";
  KUSR.GRUPO = "VENT";
  ASSERT_EQ(ACCESS_KUSR.TryInsert(), gadu::Benign) << ACCESS_KUSR.errorText();
  ACCESS_KUSR.Close();
  for (const char* command : {"users", "rights"}) {
    Result r = tevra({command, "list"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("pedro?" + me() + "  ADMI"), std::string::npos) << r.out;
    std::istringstream lines(r.out);
    int mine = 0;
    for (std::string line; std::getline(lines, line);) mine += line.find(me()) != std::string::npos;
    EXPECT_EQ(mine, 2) << r.out;  // the account itself, and pedro's one line
  }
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

TEST(AdminCommandLine, ADatabaseThatCannotBeOpenedIsSaidInOneLine) {
  const std::string missing = (std::filesystem::temp_directory_path() / "tevra-no-such-folder" / "t.db").string();
  std::vector<std::string> args = {"tevra", "users", "list", "--database", missing};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  EXPECT_EQ(host::adminMain(static_cast<int>(argv.size()), argv.data(), out, err), 1);
  EXPECT_EQ(err.str(), "tevra: no se puede abrir la base de datos " + missing + ": la carpeta " +
                           std::filesystem::path(missing).parent_path().string() + " no existe\n");
  EXPECT_EQ(out.str(), "");
}

// A file of no bytes is no database: refused in one line and left empty.
TEST(AdminCommandLine, AFileOfNoBytesIsRefusedAndLeftAsItIs) {
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("tevra-admin-empty-" + std::to_string(::getpid()) + ".db");
  std::ofstream(empty).flush();
  for (std::vector<std::string> args : {std::vector<std::string>{"tevra", "users", "list", "--database", empty.string()},
                                        {"tevra", "users", "add", "ana", "VENT", "--database", empty.string()}}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    EXPECT_EQ(host::adminMain(static_cast<int>(argv.size()), argv.data(), out, err), 1);
    const std::string said = err.str();
    EXPECT_EQ(said.rfind("tevra: el archivo " + empty.string() + " está vacío y no es una base de datos", 0), 0u)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(std::filesystem::file_size(empty), 0u);
  }
  std::filesystem::remove(empty);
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

// Every window procedure of the module, opened once: the procedure key its
// gate asks for and the control labels its rights loop asks about are the
// ones the administrator's commands know.
// Closes every window as soon as it waits, and answers every message with
// its most cautious button.
class ClosingDisplay : public rt::Display {
 public:
  void opened(rt::Window&) override {}
  void closed(rt::Window&) override {}
  void refresh(rt::Window&) override {}
  rt::Event next(rt::Window&) override { return rt::Event{rt::EventKind::CloseWindow}; }
  int message(const rt::MessageBox& box) override {
    for (int b : {rt::BUTTON_CANCEL, rt::BUTTON_NO, rt::BUTTON_OK})
      if (box.buttons & b) return b;
    return box.defaultButton;
  }
  bool stop(const std::string&) override { return false; }
};

class AdminCatalogue : public tevra::test::DbTest {};

TEST_P(AdminCatalogue, KnowsTheKeyAndControlsOfEveryWindowProcedure) {
  // Every procedure has control rules, none of which takes anything away.
  tevra::test::FakeStore store;
  store.group = "PRUE";
  store.rules[""] = "  ";
  ClosingDisplay display;
  kajto::setStore(&store);
  rt::setDisplay(&display);
  const tevra_module* m = tevra_module_table();
  for (int i = 0; i < m->count; ++i) {
    const tevra_export& e = m->exports[i];
    const std::string name = e.name;
    if (!e.procedure || name == "ACTEST" || name == "O_VALIDE_SBCT") continue;  // routines: no key
    bool form = name.rfind("FRM", 0) == 0;
    try {
      host::callProcedure(e, form ? 1 : 0);
    } catch (const std::exception& ex) {
      ADD_FAILURE() << name << ": " << ex.what();
    }
    while (rt::windowCount() > 0) rt::closeWindow(rt::topWindow());
  }
  rt::setDisplay(nullptr);
  kajto::setStore(nullptr);

  // Some windows work on what their callers leave (the employee, the
  // affiliation, the period, the highlighted fund) and stop before their
  // rights loop when opened alone; the catalogue gives their controls as
  // they name them.
  const std::set<std::string> needContext = {"tevr:BrwESE",   "Tevr:Fecha",   "tevr:retiro",
                                             "Tevr:FrmNVSes", "Tevr:FrmNVSpe", "Tevr:frmPSF"};
  const auto asked = tevra::test::labelsByKey(store);  // key: labels, in order
  for (const auto& [key, labels] : asked) {
    SCOPED_TRACE(key);
    const host::ProcedureControls* p = host::findProcedure(key);
    ASSERT_NE(p, nullptr) << "the catalogue lacks the procedure";
    EXPECT_EQ(std::string(p->key), key);  // spelled as the procedure names itself
    if (needContext.count(key) && labels.empty()) continue;
    EXPECT_EQ(std::vector<std::string>(p->controls.begin(), p->controls.end()), labels);
  }
  for (const host::ProcedureControls& p : host::procedureCatalogue()) {
    if (std::string(p.key) == "KAJ045" || std::string(p.key) == "tevr:BrwESE") continue;
    EXPECT_TRUE(asked.count(p.key)) << p.key << " is no procedure of the module";
  }
  EXPECT_EQ(host::procedureCatalogue().size(), 69u);  // 68 windows and the rights editor
}

TEVRA_DB_TEST_SUITE(AdminCatalogue);

TEVRA_DB_TEST_SUITE(AdminCommands);

}  // namespace
