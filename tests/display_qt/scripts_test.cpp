// The module's scripts run through the Qt display, on real widgets
// offscreen, write the transcript the scripted display writes; and the
// program itself, with its application window, runs a script through the
// Qt display from the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "display/qt/qtdisplay.h"
#include "display/qt/qtscript.h"
#include "display/scripted.h"
#include "gadu/files.h"
#include "gadu/tables/catalogs.h"
#include "host/module.h"
#include "host/settings.h"
#include "support/catalog_rows.h"
#include "support/dbtest.h"
#include "qt_support.h"

namespace {

using tevra::test::department;
using tevra::test::city;

using tevra::test::Engine;

using qttest::app;
using qttest::call;
using qttest::module;
using qttest::self;

// The scripts count on this spread: 05 has two cities, 08 none and 11 one, so selecting row 2 of
// the departments must empty the city list. Typing "09", which is no code here, must land on row
// 3, department 11.
void catalog() {
  department("05", "ANTIOQUIA");
  department("08", "ATLANTICO");
  department("11", "BOGOTA D.C.");
  city("05001", "05", "MEDELLIN");
  city("05002", "05", "ABEJORRAL");
  city("11001", "11", "BOGOTA");
}
// Leaves department 05 in the record buffer, since the view and delete calls of FRMDEP name no
// record themselves. The key field has to be set before TryFetch, which searches by it.
void loadDepartment05() {
  department("05", "ANTIOQUIA");
  DEP.DPTO = "05";
  ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), gadu::Benign);
}

// One script with the data it needs. setup runs once for each display, both times on a new
// database, so it must build the same state each time or the transcripts would differ.
struct ScriptCase {
  const char* name;
  std::function<void()> setup;
  const char* script;
};

// The scripts of the departments and cities windows.
const ScriptCase kScripts[] = {
    {"BrwciuInsertsADepartmentAndItsCities", [] {}, R"(
call TEVR:BRWCIU@F request 0
window "Ciudades"
expect rows ?BROWSE:1 0
press ?Insert:3
window "Registro de Departamentos"
expect status 2 "Insertando Departamentos"
type ?DEP:DPTO "05"
type ?DEP:NOMBRE "ANTIOQUIA"
type ?DEP:PAIS "COLOMBIA"
press ?OK
window "Ciudades"
expect rows ?BROWSE:1 1
expect row ?BROWSE:1 1 "05|ANTIOQUIA|COLOMBIA"
expect rows ?LIST 0
press ?Insert
window "Registro de Ciudades"
expect status 2 "Insertando Ciudades"
expect ?CIU:DPTO "05"
expect readonly ?CIU:DPTO
type ?CIU:CIUDAD "05001"
type ?CIU:NOMBRE "MEDELLÍN"
press ?OK
window "Ciudades"
press ?Insert
type ?CIU:CIUDAD "05002"
type ?CIU:NOMBRE "ABEJORRAL"
press ?OK
expect rows ?LIST 2
expect row ?LIST 1 "05001|MEDELLÍN"
select ?LIST 2
press ?Change
window "Registro de Ciudades"
expect status 2 "Cambiando Ciudades"
press ?Cancel
window "Ciudades"
dump
close
expect response 2
)"},
    {"BrwciuFollowsTheHighlightedDepartmentAndLocates", catalog, R"(
call TEVR:BRWCIU@F request 0
window "Ciudades"
expect rows ?BROWSE:1 3
expect rows ?LIST 2
select ?BROWSE:1 3
expect rows ?LIST 1
expect row ?LIST 1 "11001|BOGOTA"
select ?BROWSE:1 2
expect rows ?LIST 0
press ?Insert
window "Registro de Ciudades"
expect ?CIU:DPTO "08"
press ?Cancel
window "Ciudades"
type ?DEP:DPTO "09"
expect highlighted ?BROWSE:1 3
select ?BROWSE:1 1
type ?CIU:CIUDAD "05002"
expect highlighted ?LIST 2
choose ?LIST 1
window "Registro de Ciudades"
key Esc
window "Ciudades"
dump
close
)"},
    {"BrwciuInSelectMode", catalog, R"(
call TEVR:BRWCIU@F request 4
window "Ciudades"
expect visible ?Select:2
select ?BROWSE:1 2
expect rows ?LIST 0
answer OK
press ?Select:2
window "Ciudades"
select ?BROWSE:1 3
select ?LIST 1
press ?Select:2
expect response 1
)"},
    {"FrmdepInsertsAndRefusesNothing", [] {}, R"(
call TEVR:FRMDEP@F request 1
window "Registro de Departamentos"
expect status 2 "Insertando Departamentos"
type ?DEP:DPTO "05"
type ?DEP:NOMBRE "ANTIOQUIA"
press ?OK
expect response 1
)"},
    {"FrmdepViewsAndDeletes", loadDepartment05, R"(
call TEVR:FRMDEP@F request 6
window "Registro de Departamentos"
expect status 2 "View Record"
type ?DEP:NOMBRE "OTRO NOMBRE"
press ?OK
expect nowindow
expect response 2
call TEVR:FRMDEP@F request 3
answer No
press ?OK
window "Registro de Departamentos"
answer Yes
press ?OK
expect response 1
)"},
    {"FrmciuChangesACity", [] {
       // The form is called for a change with no list to pick from, so the city must already be
       // fetched; the script checks this by expecting ABEJORRAL in the name field.
       catalog();
       CIU.CIUDAD = "05002";
       ASSERT_EQ(ACCESS_CIU.TryFetch(CIU.CIULLAVE), gadu::Benign);
     },
     R"(
call TEVR:FRMCIU@F request 2
window "Registro de Ciudades"
expect status 2 "Cambiando Ciudades"
expect ?CIU:NOMBRE "ABEJORRAL"
type ?CIU:NOMBRE "ABEJORRAL NUEVO"
key Enter
expect response 1
)"},
    // A list cell shows its value through the column's picture (the
    // first 30 characters of a long name); the form shows it whole.
    {"ListCellsShowThroughTheirPicture",
     [] { department("05", "ÑUÑOA DEPARTAMENTO DE ANTIOQUIA Y SU AREA"); }, R"(
call TEVR:BRWCIU@F request 0
window "Ciudades"
expect row ?BROWSE:1 1 "05|ÑUÑOA DEPARTAMENTO DE ANTIOQUI"
press ?Change:3
window "Registro de Departamentos"
expect ?DEP:NOMBRE "ÑUÑOA DEPARTAMENTO DE ANTIOQUIA Y SU AREA"
press ?Cancel
window "Ciudades"
close
)"},
    // Drop lists: an entry chosen by the text it shows; the window shows
    // the entry of the value it holds.
    {"DropListsOfTheWorkerForm", [] {}, R"(
call TEVR:FRMSBCT@F request 1
window "Registro de Trabajadores"
choose ?SBCT:CLF_SBC "Regular"
expect ?SBCT:CLF_SBC "Regular"
choose ?SBCT:TIPO_CTA "Cash"
expect ?SBCT:TIPO_CTA "Cash"
choose ?SBCT:IDF_PAP "No"
expect ?SBCT:IDF_PAP "No"
press ?Cancel
expect response 2
)"},
    {"DropListOfTheEventQuery", [] {}, R"(
call TEVR:WINNVS@F request 0
window "Novedades de Autoliquidacion por Empleado"
choose ?GLO:NV_AUT "Ultimo Ingreso"
expect ?GLO:NV_AUT "Ultimo Ingreso"
dump
choose ?GLO:NV_AUT "Periodo"
expect ?GLO:NV_AUT "Periodo"
press ?Cancel
expect response 2
)"},
};

class Scripts : public tevra::test::DbTest {
 protected:
  // Each run needs a database of its own. If the Qt run reused the scripted one's, the first
  // script would find department 05 where it expects no rows.
  void fresh() {
    gadu::setDatabase(tevra::test::freshDatabase(Engine::SQLite));
    gadu::resetThread();
  }
  // An exception is recorded as a failure and not passed on, so the transcript written up to that
  // point is still returned and the remaining cases still run.
  std::string scripted(const ScriptCase& c) {
    fresh();
    c.setup();
    display::ScriptedDisplay d;
    display::DisplayScope scope(d);
    d.load(c.script, c.name);
    try {
      d.runTopLevel(call);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "scripted display: " << e.what();
    }
    return d.transcript().text();
  }
  // Same steps as scripted(), with the script parsed into a ScriptRun and a driver joining it to
  // the Qt display. app() comes before the display because Qt allows no widget without a
  // QApplication. The driver is declared last and so goes first, while the display and the run
  // still exist.
  std::string throughQt(const ScriptCase& c) {
    fresh();
    c.setup();
    app();
    qtd::QtDisplay qt;
    display::DisplayScope scope(qt);
    display::ScriptRun run(display::parseScript(c.script, c.name));
    qtd::QtScriptDriver driver(qt, run);
    try {
      run.runTopLevel(call);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "Qt display: " << e.what();
    }
    return run.transcript().text();
  }
};

// Equal transcripts alone would also pass when both displays fail in the same way, so the text is
// searched for "fail " as well.
TEST_P(Scripts, RunUnchangedThroughQtWithTheSameTranscript) {
  for (const auto& c : kScripts) {
    SCOPED_TRACE(c.name);
    std::string a = scripted(c);
    std::string b = throughQt(c);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.find("fail "), std::string::npos) << a;
  }
}

TEST_P(Scripts, AFailingScriptFailsThroughQtAtOnce) {
  fresh();
  app();
  qtd::QtDisplay qt;
  display::DisplayScope scope(qt);
  // No control has this label, so the press cannot be carried out. The error has to come out of
  // runTopLevel, not leave the form waiting for input.
  display::ScriptRun run(display::parseScript("call TEVR:FRMDEP@F request 1\npress ?NOSUCH\n", "bad"));
  qtd::QtScriptDriver driver(qt, run);
  EXPECT_THROW(run.runTopLevel(call), display::ScriptFailure);
  // And a script that ends while a window waits does not hang.
  display::ScriptRun ends(display::parseScript("call TEVR:FRMDEP@F request 1\n", "short"));
  // The second run uses the same QtDisplay, so the first failure must leave it fit to open the
  // form again.
  qtd::QtScriptDriver again(qt, ends);
  EXPECT_THROW(ends.runTopLevel(call), display::ScriptFailure);
}

// A step a window cannot take fails on both displays with the same reason
// and the same transcript: the checks are the run's, not the display's.
TEST_P(Scripts, AStepTheWindowCannotTakeFailsAlikeOnBothDisplays) {
  struct Case {
    const char* step;
    const char* reason;
  };
  const Case cases[] = {
      {"type ?INSERT:3 \"x\"", "?INSERT:3 is a button, not an entry"},
      {"press ?DEP:DPTO", "?DEP:DPTO is a entry, not a button"},
      {"select ?BROWSE:1 5", "?BROWSE:1 has 0 rows, no row 5"},
      {"select ?DEP:DPTO 1", "?DEP:DPTO is a entry, not a list"},
      {"tab ?CURRENTTAB 9", "no tab 9"},
      {"choose ?DEP:DPTO \"05\"", "cannot choose a text in a entry"},
      {"header ?BROWSE:1 40", "no column 40"},
      {"key Up", "the key Up needs a list in focus"},
      {"key x", "a character key needs a list in focus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    const std::string script = std::string("call TEVR:BRWCIU@F request 0\nwindow \"Ciudades\"\nfocus ?DEP:DPTO\n") +
                               c.step + "\n";
    fresh();
    display::ScriptedDisplay d;
    std::string scriptedFailure, qtFailure;
    {
      display::DisplayScope scope(d);
      d.load(script, "bad");
      try {
        d.runTopLevel(call);
      } catch (const display::ScriptFailure& f) {
        scriptedFailure = f.what();
      }
    }
    fresh();
    app();
    qtd::QtDisplay qt;
    display::DisplayScope scope(qt);
    display::ScriptRun run(display::parseScript(script, "bad"));
    qtd::QtScriptDriver driver(qt, run);
    try {
      run.runTopLevel(call);
    } catch (const display::ScriptFailure& f) {
      qtFailure = f.what();
    }
    EXPECT_NE(scriptedFailure.find(c.reason), std::string::npos) << scriptedFailure;
    EXPECT_NE(qtFailure.find(c.reason), std::string::npos) << qtFailure;
    EXPECT_EQ(d.transcript().text(), run.transcript().text());
  }
}

INSTANTIATE_TEST_SUITE_P(Db, Scripts, ::testing::Values(Engine::SQLite), tevra::test::engineName);

// The program: the application window, BRWCIU chosen from its menu, a
// department inserted through the form and found in the list, with a
// screenshot after each step.
TEST(Program, OpensBrwciuFromTheMenuAndInsertsADepartment) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::string base = dir.path().toStdString();
  std::string script = base + "/insert.script";
  std::ofstream(script) << R"(call TEVR:BRWCIU@F
window "Ciudades"
press ?Insert:3
window "Registro de Departamentos"
type ?DEP:DPTO "98"
type ?DEP:NOMBRE "GUAINÍA"
type ?DEP:PAIS "COLOMBIA"
press ?OK
window "Ciudades"
type ?DEP:DPTO "98"
expect ?DEP:DPTO "98"
dump
close
)";
  std::filesystem::path program = self().parent_path().parent_path() / "host" / "tevra";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  // the database is made first: a named one that is not there is refused
  std::string cmd = "'" + program.string() + "' --create --database '" + base + "/t.db' > /dev/null && " +
                    "QT_QPA_PLATFORM=offscreen '" + program.string() + "' --database '" + base +
                    "/t.db' --display qt --script '" + script + "' --transcript '" + base + "/out.txt' --screenshot '" +
                    base + "/shots' > '" + base + "/err.txt' 2>&1";
  int rc = std::system(cmd.c_str());
  std::ifstream in(base + "/out.txt");
  std::stringstream out;
  out << in.rdbuf();
  std::ifstream errIn(base + "/err.txt");
  std::stringstream err;
  err << errIn.rdbuf();
  ASSERT_EQ(rc, 0) << out.str() << err.str();
  std::string t = out.str();
  EXPECT_NE(t.find("open \"Registro de Departamentos\""), std::string::npos) << t;
  EXPECT_NE(t.find("close \"Registro de Departamentos\""), std::string::npos) << t;
  // The new department is highlighted in the list, with its name.
  EXPECT_NE(t.find("98 | GUAINÍA | COLOMBIA"), std::string::npos) << t;
  QDir shots(QString::fromStdString(base + "/shots"));
  // One after each of the seven steps that act on a window.
  EXPECT_EQ(shots.entryList({"*.png"}).size(), 7) << shots.entryList().join(",").toStdString();
}

// The same program on a real X server (Xvfb): Qt draws through X, and the
// program's own switches ("--display qt") are not taken for Qt's.
TEST(Program, RunsAScriptOnAnXServer) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::string base = dir.path().toStdString();
  std::string script = base + "/open.script";
  std::ofstream(script) << "call TEVR:BRWCIU@F\nwindow \"Ciudades\"\nclose\n";
  std::filesystem::path program = self().parent_path().parent_path() / "host" / "tevra";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  // The search for a free display starts at a number of this process's
  // own, so that test runs side by side do not race for the same one.
  const std::string first = std::to_string(100 + ::getpid() % 5000);
  std::string cmd = "'" + program.string() + "' --create --database '" + base + "/t.db' > /dev/null && " +
                    "env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY xvfb-run -a -n " + first + " -s '-nolisten tcp' '" +
                    program.string() + "' --database '" + base + "/t.db' --display qt --script '" + script +
                    "' --transcript '" + base + "/out.txt' > '" + base + "/err.txt' 2>&1";
  int rc = std::system(cmd.c_str());
  std::ifstream in(base + "/out.txt");
  std::stringstream out;
  out << in.rdbuf();
  std::ifstream errIn(base + "/err.txt");
  std::stringstream err;
  err << errIn.rdbuf();
  ASSERT_EQ(rc, 0) << out.str() << err.str();
  EXPECT_NE(out.str().find("open \"Ciudades\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("close \"Ciudades\""), std::string::npos) << out.str();
}

}  // namespace
