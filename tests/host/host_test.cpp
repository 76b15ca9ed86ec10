// The host: its settings, running scripts (failing fast with the window's
// dump when a script runs out), and the program's own answers.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "gadu/db.h"
#include "host/menus.h"
#include "host/module.h"
#include "host/scriptrun.h"
#include "host/settings.h"
#include "runtime/values.h"
#include "runtime/window.h"
#include "support/dbtest.h"

namespace {

namespace fs = std::filesystem;

host::Settings settingsOf(std::vector<std::string> args) {
  std::vector<char*> argv;
  static std::string program = "tevra";
  argv.push_back(program.data());
  for (auto& a : args) argv.push_back(a.data());
  return host::readSettings(static_cast<int>(argv.size()), argv.data());
}

struct EnvScope {
  EnvScope(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvScope() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(HostSettings, CommandLineAndEnvironment) {
  EnvScope db("TEVRA_DATABASE", nullptr), home("XDG_DATA_HOME", "/data"), today("TEVRA_TODAY", nullptr);
  host::Settings d = settingsOf({});
  EXPECT_EQ(d.database, "/data/tevra/tevra.db");
  EXPECT_TRUE(d.defaultDatabase);
  EXPECT_EQ(d.log, "/data/tevra/tevra.log");

  host::Settings s = settingsOf({"--database", "postgresql://u@127.0.0.1:5432/tevra", "--run=TEVR:BRWCIU@F",
                                 "--request", "4", "--script", "x.script", "--transcript", "t.txt", "--today",
                                 "2026-12-26"});
  EXPECT_EQ(s.database, "postgresql://u@127.0.0.1:5432/tevra");
  EXPECT_FALSE(s.defaultDatabase);
  EXPECT_EQ(s.run, "TEVR:BRWCIU@F");
  EXPECT_EQ(s.request, 4);
  EXPECT_EQ(s.script, "x.script");
  EXPECT_EQ(s.transcript, "t.txt");
  EXPECT_EQ(s.today, "2026-12-26");

  EnvScope db2("TEVRA_DATABASE", "/tmp/other.db");
  EXPECT_EQ(settingsOf({}).database, "/tmp/other.db");
  EXPECT_EQ(settingsOf({"--database", "a.db"}).database, "a.db");
  EXPECT_EQ(settingsOf({"--user", "ana", "--database", "a.db"}).user, "ana");
  EXPECT_EQ(settingsOf({"--screenshot", "shots"}).display, "qt");
}

TEST(HostSettings, APasswordInTheDatabaseUriIsNeverShown) {
  struct Case {
    const char* database;
    const char* shown;
  } cases[] = {
      {"postgresql://ana:secreto@127.0.0.1:5432/tevra", "postgresql://ana:***@127.0.0.1:5432/tevra"},
      {"postgres://ana:s%40c@h", "postgres://ana:***@h"},
      {"postgresql://ana@h/db", "postgresql://ana@h/db"},
      {"postgresql://h:5432/db", "postgresql://h:5432/db"},
      {"postgresql://h/db?user=ana&password=x1&sslmode=require", "postgresql://h/db?user=ana&password=***&sslmode=require"},
      {"postgresql://a:b@h/db?password=c", "postgresql://a:***@h/db?password=***"},
      {"/tmp/a:b@c.db", "/tmp/a:b@c.db"},  // a file name is shown as it is
  };
  for (const Case& c : cases) EXPECT_EQ(host::shownDatabase(c.database), c.shown) << c.database;
}

TEST(HostSettings, AServerThatRefusesIsSaidInWords) {
  const std::string uri = "postgresql://ana:clave@servidor:5432/obras";
  struct Case {
    const char* driver;
    const char* says;
  } cases[] = {
      {"No se pudo conectar con la base de datos: connection to server at \"10.0.0.1\", port 5432 failed: Connection "
       "refused\n\tIs the server running on that host and accepting TCP/IP connections?\n",
       "el servidor no acepta conexiones"},
      {"No se pudo conectar con la base de datos: connection to server at \"servidor\", port 5432 failed: FATAL:  "
       "database \"obras\" does not exist\n",
       "la base de datos \"obras\" no existe en el servidor"},
      {"No se pudo conectar con la base de datos: FATAL:  role \"ana\" does not exist\n", "el rol \"ana\" no existe"},
      {"No se pudo conectar con la base de datos: FATAL:  password authentication failed for user \"ana\"\n",
       "el usuario o la contraseña no son válidos"},
      // anything else: the driver's words, on one line
      {"No se pudo conectar con la base de datos: something\n\tunusual", ": something unusual"},
  };
  for (const Case& c : cases) {
    std::string line = host::databaseError(uri, c.driver);
    EXPECT_EQ(line.rfind("no se puede abrir la base de datos postgresql://ana:***@servidor:5432/obras: ", 0), 0u) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

TEST(HostSettings, BadCommandLinesSayWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--frobnicate"}, "argumento desconocido '--frobnicate'"},
      {{"--database"}, "falta el valor de --database"},
      {{"--request", "x"}, "--request lleva un número de 0 a 255, no 'x'"},
      {{"--request", "300"}, "--request lleva un número"},
      {{"--display", "tty"}, "--display es qt o scripted, no 'tty'"},
      {{"--display", "scripted"}, "requiere --script"},
      {{"--user", "ana", "--database", "postgresql://h/db"}, "en PostgreSQL el usuario es el rol"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    try {
      settingsOf(c.args);
      ADD_FAILURE() << "accepted";
    } catch (const host::UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// A procedure of the tests' own: a small window and a tiny loop that ends
// on ?OK (response 1) or a close (response 2).
int testProcedure(const std::string& symbol, int request) {
  if (symbol != "TEST:WIN@F") throw std::runtime_error("the module exports no procedure " + symbol);
  rt::WindowDef def;
  def.resource = "TEST$HOST";
  def.title = "Ventana de Prueba";
  rt::ControlDef entry;
  entry.kind = rt::Kind::Entry;
  entry.label = "?NOMBRE";
  rt::ControlDef ok;
  ok.kind = rt::Kind::Button;
  ok.text = "Aceptar";
  ok.label = "?OK";
  def.controls = {entry, ok};
  rt::Window* w = rt::openWindow(def);
  struct Closer {
    rt::Window* w;
    ~Closer() { rt::closeWindow(w); }
  } closer{w};
  w->setStatus(1, "Solicitud " + std::to_string(request));
  for (;;) {
    rt::Event e = w->hasEvent() ? w->take() : rt::display().next(*w);
    if (e.kind == rt::EventKind::CloseWindow) return 2;
    if (e.kind == rt::EventKind::Accepted && e.control == 2) return 1;
  }
}

TEST(HostScript, RunsToItsEndAndWritesTheTranscript) {
  auto steps = display::parseScript(
      "call TEST:WIN@F request 4\n"
      "window \"Ventana de Prueba\"\n"
      "expect status 1 \"Solicitud 4\"\n"
      "type ?NOMBRE \"Ana\"\n"
      "press ?OK\n"
      "expect response 1\n"
      "expect nowindow\n");
  std::ostringstream out, err;
  EXPECT_EQ(host::runScript(steps, testProcedure, out, err), 0) << err.str();
  EXPECT_EQ(out.str(),
            "call TEST:WIN@F request 4\n"
            "open \"Ventana de Prueba\"\n"
            "ok 2: window \"Ventana de Prueba\"\n"
            "ok 3: expect status 1 \"Solicitud 4\"\n"
            "close \"Ventana de Prueba\"\n"
            "return TEST:WIN@F response 1\n"
            "ok 6: expect response 1\n"
            "ok 7: expect nowindow\n");
  EXPECT_EQ(err.str(), "");
}

TEST(HostScript, AScriptThatRunsOutFailsAtOnceWithTheDump) {
  auto steps = display::parseScript("call TEST:WIN@F\ntype ?NOMBRE \"Ana\"\n");
  std::ostringstream out, err;
  EXPECT_EQ(host::runScript(steps, testProcedure, out, err), 1);
  EXPECT_NE(err.str().find("the script ended while window \"Ventana de Prueba\" waits for input"), std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("1 entry ?NOMBRE = \"Ana\""), std::string::npos) << err.str();
  EXPECT_NE(out.str().find("fail 2: the script ended"), std::string::npos) << out.str();
  EXPECT_EQ(rt::windowCount(), 0);
}

TEST(HostScript, AnUnknownProcedureFailsNamingIt) {
  std::ostringstream out, err;
  EXPECT_EQ(host::runScript(display::parseScript("call NADA@F\n"), testProcedure, out, err), 1);
  EXPECT_NE(err.str().find("line 1: call NADA@F: the module exports no procedure NADA@F"), std::string::npos)
      << err.str();
}

TEST(HostScript, TheRunSwitchComesFirst) {
  auto steps = display::parseScript("close\nexpect response 2\n");
  steps.insert(steps.begin(), host::callStep("TEST:WIN@F", 6));
  std::ostringstream out, err;
  EXPECT_EQ(host::runScript(steps, testProcedure, out, err), 0) << err.str();
  EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "call TEST:WIN@F request 6");
}

// What a person types is refused at the entry when it cannot be stored: a
// NUL character or bytes that are not UTF-8. The variable keeps its value.
TEST(HostEntry, TextThatCannotBeStoredIsRefusedAtTheEntry) {
  std::string name = "ANA";
  rt::Locals locals;
  locals.add("LOC:NOMBRE", name, 20);
  rt::WindowDef def;
  def.resource = "TEST$ENTRY";
  def.title = "Entrada";
  rt::ControlDef entry;
  entry.kind = rt::Kind::Entry;
  entry.label = "?NOMBRE";
  entry.use = "LOC:NOMBRE";
  def.controls = {entry};
  rt::Window* w = rt::openWindow(def);
  struct Closer {
    rt::Window* w;
    ~Closer() { rt::closeWindow(w); }
  } closer{w};
  for (const std::string& bad : {std::string("LU\0IS", 5), std::string("JOS\xc9"), std::string("\xed\xa0\x80")}) {
    w->at(1).value = bad;
    try {
      w->update(1);
      ADD_FAILURE() << "accepted";
    } catch (const rt::ValueError& e) {
      EXPECT_NE(std::string(e.what()).find("UTF-8"), std::string::npos) << e.what();
    }
    EXPECT_EQ(rt::clip(name), "ANA");
  }
  // No entry takes a control character: none shows, and a line break
  // would forge a line wherever the value is printed.
  for (const std::string& bad : {std::string("LU\tIS"), std::string("\x01LUIS"), std::string("LU\aIS"),
                                 std::string("\x1b[2J"), std::string("LU\nIS"), std::string("LUIS\r"),
                                 std::string("LU\x7fIS"), std::string("LU\xc2\x85IS")}) {
    SCOPED_TRACE(testing::PrintToString(bad));
    w->at(1).value = bad;
    try {
      w->update(1);
      ADD_FAILURE() << "accepted";
    } catch (const rt::ValueError& e) {
      EXPECT_EQ(std::string(e.what()), rt::kControlCharacterText);
    }
    EXPECT_EQ(rt::clip(name), "ANA");
  }
  w->at(1).value = "JOSÉ ÑUÑEZ";
  w->update(1);
  EXPECT_EQ(rt::clip(name), "JOSÉ ÑUÑEZ");
  EXPECT_FALSE(rt::hasControlCharacter("JOSÉ ÑUÑEZ ¡Ç€ 100%"));
}

// ---- the program ----------------------------------------------------------------------

struct Result {
  int code;
  std::string out;
};

// Runs the built program with `args` in a scratch folder; standard error
// goes with standard output. `runner` goes before the program (another
// account's, say).
Result tevra(const std::string& args, const std::string& env = {}, const std::string& runner = {}) {
  fs::path program = fs::path(TEVRA_MODULE_DIR).parent_path() / "host" / "tevra";
  EXPECT_TRUE(fs::exists(program)) << program;
  std::string cmd = "cd " + fs::temp_directory_path().string() + " && env " + env + " " + runner + " " +
                    program.string() + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tevra-host-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p.string();
  }
  std::string db() const { return (dir_ / "t.db").string(); }
  fs::path dir_;
};

TEST_F(Program, ScriptFailuresAndBadScriptsGiveTheirExitCodes) {
  ASSERT_EQ(tevra("--create --database " + db()).code, 0);
  std::string script = write("a.script", "expect nowindow\ncall TEVR:NOSUCH@F\n");
  Result r = tevra("--database " + db() + " --script " + script + " --today 2026-12-26");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("ok 1: expect nowindow"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("line 2: call TEVR:NOSUCH@F: el módulo no exporta el procedimiento TEVR:NOSUCH@F"), std::string::npos)
      << r.out;

  std::string bad = write("b.script", "window \"x\"\npres ?OK\n");
  r = tevra("--database " + db() + " --script " + bad);
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("b.script:2: unknown verb 'pres'"), std::string::npos) << r.out;

  r = tevra("--database " + db() + " --script " + (dir_ / "missing.script").string());
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("cannot read the script"), std::string::npos) << r.out;

  std::string ok = write("c.script", "expect nowindow\n");
  std::string transcript = (dir_ / "t.txt").string();
  r = tevra("--database " + db() + " --script " + ok + " --transcript " + transcript);
  EXPECT_EQ(r.code, 0) << r.out;
  std::ifstream in(transcript);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "ok 1: expect nowindow");
}

TEST_F(Program, WithoutAScreenItSaysSoInOneLine) {
  struct Case {
    const char* env;
    const char* reason;
  } cases[] = {
      {"-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", "no están definidas ni DISPLAY ni QT_QPA_PLATFORM"},
      // a display named but no X server behind it
      {"-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:7391", "ningún servidor X responde en DISPLAY :7391"},
      // Qt told to use X with no display: Qt's own failure becomes the line
      {"-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb", "no se puede abrir la pantalla"},
  };
  ASSERT_EQ(tevra("--create --database " + db()).code, 0);
  for (const Case& c : cases) {
    Result r = tevra("--database " + db(), c.env);
    EXPECT_EQ(r.code, 2) << c.env << "\n" << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.env << "\n" << r.out;
    EXPECT_NE(r.out.find(c.reason), std::string::npos) << c.env << "\n" << r.out;
    EXPECT_NE(r.out.find("QT_QPA_PLATFORM=offscreen"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("xvfb-run"), std::string::npos) << r.out;
  }
}

// Rows of `table` in the SQLite file `path` (-1 when it cannot be read).
long long rowsOf(const fs::path& path, const std::string& table) {
  sqlite3* db = nullptr;
  long long n = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM " + table).c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

TEST_F(Program, TheFirstRunOnTheDefaultFileFillsDemoDataAndCreateMakesTheSchemaOnly) {
  std::string script = write("a.script", "expect nowindow\n");
  const std::string env = "-u TEVRA_DATABASE XDG_DATA_HOME=";
  fs::path first = dir_ / "first", created = dir_ / "created";
  Result r = tevra("--script " + script, env + first.string());
  ASSERT_EQ(r.code, 0) << r.out;
  fs::path file = first / "tevra" / "tevra.db";
  EXPECT_NE(r.out.find("se creó " + file.string() + " con datos de demostración"), std::string::npos) << r.out;
  EXPECT_GT(rowsOf(file, "DEP"), 0);
  EXPECT_GT(rowsOf(file, "CIU"), 0);
  // The account that made it administers it.
  r = tevra("users add ana VENT", env + first.string());
  EXPECT_EQ(r.code, 0) << r.out;
  // A second run adds nothing.
  long long departments = rowsOf(file, "DEP");
  ASSERT_EQ(tevra("--script " + script, env + first.string()).code, 0);
  EXPECT_EQ(rowsOf(file, "DEP"), departments);

  r = tevra("--create", env + created.string());
  ASSERT_EQ(r.code, 0) << r.out;
  file = created / "tevra" / "tevra.db";
  EXPECT_EQ(rowsOf(file, "DEP"), 0);
  EXPECT_EQ(rowsOf(file, "CIU"), 0);
  r = tevra("--create --database " + db());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(rowsOf(db(), "DEP"), 0);
}

TEST_F(Program, ANamedDatabaseThatIsNotThereIsNotMadeByAccident) {
  std::string script = write("a.script", "expect nowindow\n");
  Result r = tevra("--database " + db() + " --script " + script);
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("no existe"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--create --database " + db()), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(db()));
  r = tevra("users add ana VENT --database " + db());
  EXPECT_NE(r.code, 0) << r.out;
  EXPECT_FALSE(fs::exists(db()));

  for (const char* uri : {"mysql://localhost/tevra", "sqlserver://x/y"}) {
    r = tevra(std::string("--database ") + uri + " --script " + script);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("no es de un tipo conocido"), std::string::npos) << r.out;
  }

  ASSERT_EQ(tevra("--create --database " + db()).code, 0);
  EXPECT_EQ(tevra("--database " + db() + " --script " + script).code, 0);
}

// A file of no bytes (a copy that failed, say) is no database: the start
// and the administrator's commands refuse it in one line and leave it as
// it is; --create makes a database of it.
TEST_F(Program, AFileOfNoBytesIsNoDatabaseUnlessCreateMakesOne) {
  std::string script = write("a.script", "expect nowindow\n");
  const std::string empty = write("empty.db", "");
  for (const std::string& args : {"--database " + empty + " --script " + script, "users list --database " + empty,
                                  "users add ana VENT --database " + empty}) {
    SCOPED_TRACE(args);
    Result r = tevra(args);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_NE(r.out.find("tevra: el archivo " + empty + " está vacío y no es una base de datos"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("--create --database " + empty), std::string::npos) << r.out;
    EXPECT_EQ(fs::file_size(empty), 0u);
  }
  // The default file emptied the same way is not taken for a first run.
  const fs::path home = dir_ / "home";
  fs::create_directories(home / "tevra");
  std::ofstream(home / "tevra" / "tevra.db").flush();
  Result r = tevra("--script " + script, "-u TEVRA_DATABASE XDG_DATA_HOME=" + home.string());
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("está vacío"), std::string::npos) << r.out;
  EXPECT_EQ(fs::file_size(home / "tevra" / "tevra.db"), 0u);

  ASSERT_EQ(tevra("--create --database " + empty).code, 0);
  EXPECT_GT(fs::file_size(empty), 0u);
  r = tevra("--database " + empty + " --script " + script);
  EXPECT_EQ(r.code, 0) << r.out;
}

// A folder or file the account may not read is said to be unreadable, not
// missing (nor offered to be made). Run as an ordinary account: the
// superuser reads everything.
TEST_F(Program, AnUnreadableFolderOrFileIsSaidToBeUnreadable) {
  std::string runner;
  if (::geteuid() == 0) runner = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  const fs::path home = dir_ / "home";
  fs::create_directories(home);
  fs::permissions(dir_, fs::perms::all, fs::perm_options::replace);
  fs::permissions(home, fs::perms::all, fs::perm_options::replace);
  std::string script = write("a.script", "expect nowindow\n");
  fs::permissions(script, fs::perms::all, fs::perm_options::replace);
  const fs::path closedFolder = dir_ / "cerrada";
  fs::create_directories(closedFolder);
  const std::string inClosed = (closedFolder / "t.db").string();
  ASSERT_EQ(tevra("--create --database " + inClosed).code, 0);
  const std::string closedFile = (dir_ / "cerrado.db").string();
  ASSERT_EQ(tevra("--create --database " + closedFile).code, 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(closedFolder.c_str(), 0, 0), 0);
    ASSERT_EQ(::chown(closedFile.c_str(), 0, 0), 0);
  }
  fs::permissions(closedFolder, fs::perms::owner_all, fs::perm_options::replace);
  fs::permissions(closedFile, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  const std::string env = "-u TEVRA_DATABASE XDG_DATA_HOME=" + home.string();
  struct Case {
    std::string args, says;
  } cases[] = {
      {"--database " + inClosed + " --script " + script, "no se puede leer la carpeta " + closedFolder.string()},
      {"users list --database " + inClosed, "no se puede leer la carpeta " + closedFolder.string()},
      {"--database " + closedFile + " --script " + script, "no se puede leer la base de datos " + closedFile},
      {"users list --database " + closedFile, "no se puede leer la base de datos " + closedFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = tevra(c.args, env, runner);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("permiso denegado"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("no existe"), std::string::npos) << r.out;
  }
  fs::permissions(closedFolder, fs::perms::owner_all, fs::perm_options::replace);
}

TEST_F(Program, TheDefaultDataFolderAndItsDatabaseAreTheOwnersAlone) {
  std::string script = write("a.script", "expect nowindow\n");
  const fs::path home = dir_ / "home";
  Result r = tevra("--script " + script, "-u TEVRA_DATABASE XDG_DATA_HOME=" + home.string());
  ASSERT_EQ(r.code, 0) << r.out;
  auto mode = [](const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
  };
  EXPECT_EQ(mode(home / "tevra"), 0700);
  EXPECT_EQ(mode(home / "tevra" / "tevra.db"), 0600);
  for (const char* side : {"tevra.db-wal", "tevra.db-shm"}) {
    if (fs::exists(home / "tevra" / side)) {
      EXPECT_EQ(mode(home / "tevra" / side), 0600) << side;
    }
  }
}

// A PostgreSQL role that may not use the module's tables is told so at the
// start, in one line, instead of finding empty windows.
TEST_F(Program, ARoleWithoutPrivilegesOnTheTablesIsToldAtTheStart) {
  std::string owner;
  try {
    owner = tevra::test::freshDatabase(tevra::test::Engine::PostgreSQL);
  } catch (const std::exception& e) {
    FAIL() << "No hay base de datos para la prueba: " << e.what();
  }
  ASSERT_EQ(tevra("--create --database '" + owner + "'").code, 0);
  gadu::db::open(owner)->exec(
      "DO $$BEGIN CREATE ROLE tevra_nadie LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END$$");
  std::string nobody = owner;
  nobody.replace(nobody.find("://") + 3, nobody.find('@') - nobody.find("://") - 3, "tevra_nadie");
  std::string script = write("a.script", "expect nowindow\n");
  Result r = tevra("--database '" + nobody + "' --script " + script);
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("el rol tevra_nadie no tiene permiso"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("obr"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  EXPECT_NE(r.out.find("SELECT, INSERT, UPDATE, DELETE y UPDATE de la secuencia en "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("; SELECT en "), std::string::npos) << r.out;  // the rights tables: read only

  // Each privilege is asked on its own: a role that holds some of them on
  // a table is told the ones it lacks, table by table.
  gadu::db::open(owner)->exec(
      "DO $$BEGIN CREATE ROLE tevra_casi LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END$$");
  ASSERT_EQ(tevra("users add tevra_casi VENT --database '" + owner + "'").code, 0);
  std::string almost = owner;
  almost.replace(almost.find("://") + 3, almost.find('@') - almost.find("://") - 3, "tevra_casi");
  ASSERT_EQ(tevra("--database '" + almost + "' --script " + script).code, 0);
  const std::string users = owner.substr(owner.rfind('/') + 1) + "_usuarios";
  gadu::db::open(owner)->exec("REVOKE DELETE ON obr FROM " + users + "; REVOKE INSERT, UPDATE ON ciu FROM " + users +
                              "; REVOKE SELECT ON kder FROM " + users);
  r = tevra("--database '" + almost + "' --script " + script);
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("el rol tevra_casi no tiene permiso para usar la base de datos; le falta: INSERT y UPDATE en "
                       "ciu; SELECT en kder; DELETE en obr; pida al administrador"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

// On the server the rights tables are the administrators' alone, and the
// server enforces it: a role that `users add` made a user starts and works
// in the module's windows, but its own SQL cannot change its group or
// anybody's rights, nor can it give itself the administrators' role; the
// administrator's commands refuse it. Changing its group changes its role.
TEST_F(Program, OnTheServerOnlyAdministratorsWriteTheRights) {
  std::string owner;
  try {
    owner = tevra::test::freshDatabase(tevra::test::Engine::PostgreSQL);
  } catch (const std::exception& e) {
    FAIL() << "No hay base de datos para la prueba: " << e.what();
  }
  // A schema open to everyone, as servers before version 15 make it: the
  // layout closes it.
  gadu::db::open(owner)->exec("GRANT CREATE ON SCHEMA public TO PUBLIC");
  ASSERT_EQ(tevra("--create --database '" + owner + "'").code, 0);
  gadu::db::open(owner)->exec(
      "DO $$BEGIN CREATE ROLE tevra_ana LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END$$");
  for (const char* command : {"users add tevra_ana VENT", "rights set VENT Tevr:BrwCIU run=1 add=1 change=1 delete=1 view=0",
                              "rights set VENT Tevr:FrmDEP run=1 add=1 change=1 delete=1 view=0"}) {
    Result r = tevra(std::string(command) + " --database '" + owner + "'");
    ASSERT_EQ(r.code, 0) << command << "\n" << r.out;
  }
  std::string ana = owner;
  ana.replace(ana.find("://") + 3, ana.find('@') - ana.find("://") - 3, "tevra_ana");

  // The program as tevra_ana: a department added through the windows.
  std::string script = write("ana.script",
                             "call TEVR:BRWCIU@F\n"
                             "window \"Ciudades\"\n"
                             "press ?Insert:3\n"
                             "window \"Registro de Departamentos\"\n"
                             "type ?DEP:DPTO \"91\"\n"
                             "type ?DEP:NOMBRE \"AMAZONAS\"\n"
                             "press ?OK\n"
                             "window \"Ciudades\"\n"
                             "close\n");
  Result r = tevra("--database '" + ana + "' --script " + script);
  ASSERT_EQ(r.code, 0) << r.out;
  auto asOwner = gadu::db::open(owner);
  {
    auto st = asOwner->prepareNew("SELECT nombre FROM dep WHERE dpto = '91'");
    ASSERT_TRUE(st->step()) << r.out;
    EXPECT_EQ(st->getText(0), "AMAZONAS");
  }

  // Its own SQL on the rights tables, and on its role: refused by the server.
  const std::string admins = owner.substr(owner.rfind('/') + 1) + "_administradores";
  const std::vector<std::string> own = {
      "UPDATE kusr SET grupo = 'ADMI' WHERE usuario = 'tevra_ana'",
      "INSERT INTO kusr (usuario, grupo) VALUES ('tevra_ana2', 'ADMI')",
      "UPDATE kgrp SET admin = 1 WHERE grupo = 'VENT'",
      "DELETE FROM kder",
      "INSERT INTO kctl (aplicacion, proceso, grupo, control, sccnoejec, sccver) VALUES ('TEVRA', 'Tevr:FrmDEP', "
      "'VENT', '?OK', '1', ' ')",
      "GRANT " + admins + " TO tevra_ana",
      "UPDATE tv_schema SET version = 1",
      "SELECT setval(pg_get_serial_sequence('kusr', 'tv_id'), 1000)",
      "ALTER TABLE kusr DISABLE ROW LEVEL SECURITY",
      // Objects that the sessions of an administrator would find and run.
      "CREATE TABLE tv_nueva (n INTEGER)",
      "CREATE FUNCTION upper(VARCHAR) RETURNS TEXT LANGUAGE sql AS $$SELECT 'X'$$",
  };
  auto asAna = [&](const std::string& sql) {
    try {
      gadu::db::open(ana)->exec(sql);
      return std::string("ran");
    } catch (const gadu::db::DbError& e) {
      return std::string(e.what());
    }
  };
  for (const std::string& sql : own) {
    SCOPED_TRACE(sql);
    const std::string said = asAna(sql);
    EXPECT_NE(said.find("no tiene permiso"), std::string::npos) << said;
  }
  {
    auto st = asOwner->prepareNew("SELECT grupo FROM kusr WHERE usuario = 'tevra_ana'");
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->getText(0), "VENT");
  }
  r = tevra("users add tevra_ana ADMI --database '" + ana + "'");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("no es administrador"), std::string::npos) << r.out;

  // The group changed by an administrator: the role follows, both ways.
  ASSERT_EQ(tevra("users add tevra_ana ADMI --database '" + owner + "'").code, 0);
  EXPECT_EQ(asAna("UPDATE kgrp SET nombre = nombre"), "ran");
  // An administrator that is no superuser gives the roles in turn.
  gadu::db::open(owner)->exec(
      "DO $$BEGIN CREATE ROLE tevra_beto LOGIN; EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END$$");
  r = tevra("users add tevra_beto ADMI --database '" + ana + "'");
  ASSERT_EQ(r.code, 0) << r.out;
  r = tevra("users add tevra_beto VENT --database '" + ana + "'");
  ASSERT_EQ(r.code, 0) << r.out;
  {
    auto st = asOwner->prepareNew("SELECT pg_has_role('tevra_beto', '" + admins + "', 'MEMBER'), pg_has_role('tevra_beto', '" +
                                  admins.substr(0, admins.size() - 16) + "_usuarios', 'MEMBER')");
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->getText(0), "f");
    EXPECT_EQ(st->getText(1), "t");
  }
  ASSERT_EQ(tevra("users add tevra_ana VENT --database '" + owner + "'").code, 0);
  EXPECT_NE(asAna("UPDATE kgrp SET nombre = nombre").find("no tiene permiso"), std::string::npos);
  // Administrators' rights the role holds through another role are not
  // left behind without a word: the change of group is refused, and the
  // rights tables keep saying what the server lets the role do.
  gadu::db::open(owner)->exec("DO $$BEGIN CREATE ROLE tevra_jefes; EXCEPTION WHEN duplicate_object THEN NULL; END$$; "
                              "GRANT \"" + admins + "\" TO tevra_jefes; GRANT tevra_jefes TO tevra_beto");
  ASSERT_EQ(tevra("users add tevra_beto ADMI --database '" + owner + "'").code, 0);
  r = tevra("users add tevra_beto VENT --database '" + owner + "'");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("sigue siendo miembro del rol " + admins), std::string::npos) << r.out;
  {
    auto st = asOwner->prepareNew("SELECT grupo FROM kusr WHERE usuario = 'tevra_beto'");
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->getText(0), "ADMI");
  }
  // No role of that name on the server: nothing is written.
  r = tevra("users add tevra_nadie_en_el_servidor VENT --database '" + owner + "'");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("no tiene ningún rol 'tevra_nadie_en_el_servidor'"), std::string::npos) << r.out;
  r = tevra("users list --database '" + owner + "'");
  EXPECT_EQ(r.out.find("tevra_nadie_en_el_servidor"), std::string::npos) << r.out;

  // Role names with quotes and blanks are quoted by the driver: in the
  // grants, and in the command the message tells the administrator to run.
  gadu::db::open(owner)->exec(
      "DO $$BEGIN CREATE ROLE \"tevra \"\"eva\" LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END$$");
  r = tevra("users add 'tevra \"eva' VENT --database '" + owner + "'");
  ASSERT_EQ(r.code, 0) << r.out;
  {
    auto st = asOwner->prepareNew("SELECT pg_has_role('tevra \"eva', '" + admins.substr(0, admins.size() - 16) +
                                  "_usuarios', 'MEMBER')");
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->getText(0), "t");
  }
  r = tevra("users add 'tevra \"nadie; x' VENT --database '" + owner + "'");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("CREATE ROLE \"tevra \"\"nadie; x\" LOGIN"), std::string::npos) << r.out;
}

TEST_F(Program, BadSettingsAreRefusedBeforeAnythingOpens) {
  Result r = tevra("--database " + db() + " --today 26/12/2026 --script x");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("AAAA-MM-DD"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(db()));
  r = tevra("--bogus");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("argumento desconocido '--bogus'"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("tevra --help"), std::string::npos) << r.out;
}

// The program speaks Spanish: its help, and a database it cannot open,
// said in one plain line that names what is wrong.
TEST_F(Program, HelpAndDatabaseErrorsAreInSpanishOnOneLine) {
  Result r = tevra("--help");
  EXPECT_EQ(r.code, 0);
  for (const char* line : {"Uso: tevra [opciones]", "--database URI", "--today FECHA", "tevra users list",
                           "tevra rights control GRUPO CLAVE CONTROL REGLA", "Sin --script se abre la ventana"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(r.out.find("Usage"), std::string::npos) << r.out;

  std::string script = write("a.script", "expect nowindow\n");
  write("junk.db", "esto no es una base de datos, es un texto bastante largo para que SQLite lo lea\n");
  fs::create_directories(dir_ / "folder.db");
  struct Case {
    std::string database, says;
  } cases[] = {
      {(dir_ / "missing" / "t.db").string(),
       "no se puede abrir la base de datos " + (dir_ / "missing" / "t.db").string() + ": la carpeta " +
           (dir_ / "missing").string() + " no existe"},
      {(dir_ / "junk.db").string(), ": el archivo no es una base de datos SQLite"},
      {(dir_ / "folder.db").string(), (dir_ / "folder.db").string() + " es una carpeta, no un archivo"},
      {"postgresql://nadie:secreto@127.0.0.1:1/x", "no se puede abrir la base de datos postgresql://nadie:***@127.0.0.1:1/x: "},
  };
  for (const Case& c : cases) {
    r = tevra("--database " + c.database + " --script " + script);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_EQ(r.out.rfind("tevra: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("secreto"), std::string::npos) << r.out;
  }
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

// The menus, as the module's export table makes them: the lists and the
// windows that stand alone, grouped by subsystem, each under its window's
// title with an access letter of its own.
struct ShownMenu {
  std::string title;
  std::vector<std::string> entries;  // "-" a separator
};

std::vector<ShownMenu> shownMenus(const std::vector<host::Menu>& plan) {
  std::vector<ShownMenu> shown;
  for (const host::Menu& m : plan) {
    ShownMenu s{host::shownText(m.title), {}};
    for (const host::MenuEntry& e : m.entries) {
      if (e.separatorBefore) s.entries.push_back("-");
      s.entries.push_back(host::shownText(e.text));
    }
    shown.push_back(s);
  }
  return shown;
}

host::Module& module() {
  static host::Module m(std::string(TEVRA_MODULE_DIR) + "/libtevra.so");
  return m;
}

TEST(HostMenus, OfferTheListsAndTheWindowsThatStandAloneBySubsystem) {
  const std::vector<ShownMenu> expected = {
      {"Catálogos",
       {"Ciudades", "Clientes", "Tipos de Obra", "-", "Oficios", "Causales de Despido",
        "Consulta de Tabla de Retencion en la Fuente"}},
      {"Obras y Contratistas",
       {"Obras Contratistas", "-", "Obras", "Contratistas", "Contratistas Obras", "-",
        "Mutiples Retiros de Contratistas"}},
      {"Seguridad Social", {"Calendario de Autoliquidación", "-", "Centros de Trabajo", "Cajas de Compensacion"}},
      {"Trabajadores", {"Trabajadores", "-", "Multiples Retiros de Trabajadores"}},
      {"Facturación",
       {"Conceptos de Facturacion", "Agrupacion de Conceptos", "-", "Agrupaciones de Obras",
        "Agrupaciones de Contratista", "Consulta de Contratistas", "-", "Consulta de Calendarios de Procesos",
        "Definicion de Informes Columnarios", "-", "Registro de Variables"}},
  };
  const auto plan = host::menuPlan(module().table());
  const auto shown = shownMenus(plan);
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shown[i].title, expected[i].title);
    EXPECT_EQ(shown[i].entries, expected[i].entries) << expected[i].title;
  }

  // Each entry sits in its procedure's subsystem; none needs a caller: no
  // update form but the system variables (one row, no list before it), no
  // selection list, no dialog, no window on a record or period another
  // procedure leaves, no routine.
  const std::set<std::string> needCaller = {
      "FRMDEP", "FRMCIU", "FRMCDS", "FRMOFC", "FRMTRFM", "FRMCLI", "FRMTIO", "FRMOBR", "FRMCTT", "FRMCOB",
      "FRMCOBCTT", "FRMCTTM", "BRWCTTS", "ORIUDATEOBR", "BRWESE", "FRMESE", "FRMESEN", "FECHA", "RETIRO",
      "SLCESV", "FRMCTR", "FRMCAT", "SLCNPS", "FRMNVSES", "FRMNVSPE", "WINNVS", "SLCNVSES", "SLCNVSPE",
      "SLCNVSGE", "SLCNVSUL", "FRMCCFF", "FRMPSF", "FRMSBCT", "FRMSBCTCOB", "O_VALIDE_SBCT", "ACTEST",
      "SLCSMR", "FRMSMR", "FRMAOB", "FRMAGO", "FRMACTF", "FRMACN", "FRMCPF", "FRMACFF", "FRMAGFF",
      "FRMCPRF", "FRMCRGF"};
  std::set<std::string> texts;
  for (const host::Menu& m : plan) {
    std::set<char> letters;
    for (const host::MenuEntry& e : m.entries) {
      EXPECT_EQ(e.procedure->subsystem, m.subsystem) << e.text;
      EXPECT_FALSE(needCaller.count(e.procedure->name)) << e.procedure->name << " needs a caller";
      EXPECT_TRUE(texts.insert(host::shownText(e.text)).second) << "two entries read " << e.text;
      char letter = host::accessLetter(e.text);
      EXPECT_NE(letter, '\0') << e.text << " has no access letter";
      EXPECT_TRUE(letters.insert(letter).second) << e.text << ": its access letter is taken in " << m.title;
    }
  }
}

TEST(HostMenus, AccessLettersPreferWordStartsAndAmpersandsStayText) {
  tevra_export exports[] = {
      {"A@F", "A", 1, "Obras", nullptr, 1, 1},
      {"B@F", "B", 1, "Obras Contratistas", nullptr, 2, 1},
      {"C@F", "C", 1, "Oficios de Obra", nullptr, 3, 2},
      {"D@F", "D", 1, "Pagos & Cobros", nullptr, 4, 2},
  };
  auto fn = +[] {};
  for (auto& e : exports) e.procedure = fn;
  tevra_module m{};
  m.exports = exports;
  m.count = 4;
  const auto plan = host::menuPlan(&m);
  ASSERT_EQ(plan[0].entries.size(), 4u);
  EXPECT_EQ(plan[0].entries[0].text, "&Obras");
  EXPECT_EQ(plan[0].entries[1].text, "Obras &Contratistas");
  EXPECT_EQ(plan[0].entries[2].text, "O&ficios de Obra");  // "de" gives no letter, O and C are taken
  EXPECT_TRUE(plan[0].entries[2].separatorBefore);
  EXPECT_EQ(plan[0].entries[3].text, "&Pagos && Cobros");
  EXPECT_EQ(host::shownText(plan[0].entries[3].text), "Pagos & Cobros");
  EXPECT_EQ(host::accessLetter(plan[0].entries[3].text), 'p');
  // The status line of an entry names the window it opens, not its symbol.
  EXPECT_EQ(plan[0].entries[1].tip, "Obras Contratistas");
  EXPECT_EQ(plan[0].entries[3].tip, "Pagos & Cobros");
  EXPECT_TRUE(plan[1].entries.empty());
}

// Every entry, clicked in the application window's menus (the Qt display
// offscreen chooses a procedure the menus offer through its entry), opens
// a window whose title reads as the entry.
TEST_F(Program, EachMenuEntryOpensTheWindowItIsTitledFor) {
  std::string script;
  for (const host::Menu& m : host::menuPlan(module().table()))
    for (const host::MenuEntry& e : m.entries)
      script += std::string("call ") + e.procedure->symbol + "\nwindow \"" + host::shownText(e.text) + "\"\nclose\n";
  std::string file = write("menus.script", script);
  ASSERT_EQ(tevra("--create --database " + db()).code, 0);
  Result r = tevra("--database " + db() + " --display qt --script " + file + " --today 2026-12-26",
                   "QT_QPA_PLATFORM=offscreen");
  EXPECT_EQ(r.code, 0) << r.out;
}

}  // namespace
