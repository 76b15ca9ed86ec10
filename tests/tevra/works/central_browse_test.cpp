// The central works-and-contractors browse through the scripted display.
#include <gtest/gtest.h>

#include "finished_support.h"
#include "gadu/tables/catalogs.h"
#include "support/dbtest.h"
#include "support/rights_fakes.h"
#include "kajto/kajto.h"
#include "tevra/frame/exports.h"
#include "tevra/script_support.h"

namespace {

using namespace tevra::test::finished;
using tevra::test::runScript;

// Drives the browse of works, their contractor assignments and the workers of an assignment
// through scripts, then checks the transcript, the record buffers or the tables. The fixture
// stores a small data set in which code, description and client order differ, so a wrong sort or a
// stale filter shows up as a wrong row. Highlighting a work refills the assignment list, and
// highlighting an assignment refills the worker list; most tests move through that chain before
// pressing a button. Answers to messages are queued in the script before the press that raises
// them.
class CentralBrowse : public tevra::test::DbTest {
 protected:
  // The base set-up comes first, because the helpers below already insert rows.
  void SetUp() override {
    DbTest::SetUp();
    // Sorted by code the works run OB1, OB2, OB3; by description OB2, OB3, OB1; by client OB3,
    // OB1, OB2. The first row alone therefore tells which order is in force. OB3 gets no
    // assignment below and serves as the empty case.
    work("OB1", "EDIFICIO CENTRAL", "CL2");
    work("OB2", "ALMACEN SUR", "CL3");
    work("OB3", "BODEGA", "CL1");
    contractor("C1", "PEREZ JUAN");
    // C2 carries a withdrawal date, which is what sets off the "Contratista Retirado" warning; C1
    // has none.
    contractor("C2", "DIAZ PEDRO", day(2024, 2, 1));
    assignment("OB1", "C1", day(2024, 6, 30));
    assignment("OB1", "C2", day(2024, 6, 30));
    assignment("OB2", "C1", day(2024, 9, 30));
    // Names run against the codes: W1 is ZAPATA and W2 is ALVAREZ, so code order and name order
    // give opposite rows.
    worker(1, "W1", "ZAPATA LUIS", "C1", "OB1");
    worker(2, "W2", "ALVAREZ ANA", "C1", "OB1");
    // W3 has a withdrawal date and is the only worker of OB2, so that work has no active worker
    // left and can be finished.
    worker(3, "W3", "MORA EVA", "C1", "OB2", day(2024, 8, 1));
    // W4 is the only worker of C2 on OB1 and the only one given an employee code here; there is no
    // matching EMP row until a test adds it.
    worker(4, "W4", "CANO RAUL", "C2", "OB1", 0, "E404");
  }
};

// The path goes from OB1 to the empty OB3 and on to OB2, so both lower lists have to be emptied
// and then filled again, and ?Button16 has to follow. On the description tab, "edi" finds EDIFICIO
// CENTRAL in third place, which also shows that the search ignores case.
TEST_P(CentralBrowse, TheListsFollowTheHighlightedWorkAndAssignment) {
  runScript(R"(
call TEVR:BRWOBRCOB@F request 0
window "Obras Contratistas"
expect hidden ?Select:2
expect rows ?BROWSE:1 3
expect row ?BROWSE:1 1 "OB1|A|EDIFICIO CENTRAL"
expect rows ?LIST 2
expect row ?LIST 1 "C1|PEREZ JUAN"
expect row ?LIST 2 "C2|DIAZ PEDRO|||ELEC|01.02.2024|OB1"
expect rows ?LIST:2 2
expect row ?LIST:2 1 "W1|ZAPATA LUIS"
expect row ?LIST:2 2 "W2|ALVAREZ ANA"
select ?LIST 2
expect rows ?LIST:2 1
expect row ?LIST:2 1 "W4|CANO RAUL"
select ?BROWSE:1 3
expect rows ?LIST 0
expect rows ?LIST:2 0
expect disabled ?Button16
select ?BROWSE:1 2
expect enabled ?Button16
expect rows ?LIST 1
expect row ?LIST:2 1 "W3|MORA EVA"
tab ?CURRENTTAB 2
expect row ?BROWSE:1 1 "OB2|A|ALMACEN SUR"
type ?OBR:DSC_OBR "edi"
expect highlighted ?BROWSE:1 3
tab ?CURRENTTAB 3
expect row ?BROWSE:1 1 "OB3"
close
)");
}

// The second worker tab changes only the order: it must keep following the highlighted work and
// assignment, including the empty OB3. Going back to the first tab before reselecting OB1 checks
// that its filter was not left on the earlier selection.
TEST_P(CentralBrowse, PorApellidoShowsTheSameWorkersByName) {
  runScript(R"(
call TEVR:BRWOBRCOB@F request 0
window "Obras Contratistas"
tab ?SHEET3 2
expect rows ?LIST:2 2
expect row ?LIST:2 1 "W2|ALVAREZ ANA"
expect row ?LIST:2 2 "W1|ZAPATA LUIS"
select ?LIST 2
expect rows ?LIST:2 1
expect row ?LIST:2 1 "W4|CANO RAUL"
select ?BROWSE:1 2
expect rows ?LIST:2 1
expect row ?LIST:2 1 "W3|MORA EVA"
select ?BROWSE:1 3
expect rows ?LIST:2 0
tab ?SHEET3 1
select ?BROWSE:1 1
expect rows ?LIST:2 2
close
)");
}

// The first script leaves W1 highlighted, which was stored without an employee code, so the button
// stops at the message.
TEST_P(CentralBrowse, SeguridadSocialNeedsThePayrollEmployee) {
  runScript(R"(
call TEVR:BRWOBRCOB@F request 0
window "Obras Contratistas"
answer OK
press ?Button14
expect message "Empleado no definido"
expect caption "Revise"
window "Obras Contratistas"
close
)");
  // With E404 in the payroll table, W4's employee code can be resolved. The next script reaches W4
  // by selecting C2, whose single worker becomes the highlighted one.
  ACCESS_EMP.PrimeRecord();
  EMP.EMPLEADO = "E404";
  ASSERT_EQ(ACCESS_EMP.TryInsert(), gadu::Benign) << ACCESS_EMP.errorText();
  std::string t = runScript(R"(
call TEVR:BRWOBRCOB@F request 0
window "Obras Contratistas"
select ?LIST 2
answer OK
press ?Button14
# The affiliations browse opens for the employee and, with no parameters
# row, says so and returns.
expect message "Diligencie Parámetros de Seguridad Social"
close
)");
  // The script shows that the next window was reached; this makes sure the earlier refusal did not
  // come up on the way.
  EXPECT_EQ(t.find("Empleado no definido"), std::string::npos) << t;
}

// The warning does not block: after it is answered the works form still opens. With C1 highlighted
// no answer is queued, and the same button leads straight to the form.
TEST_P(CentralBrowse, AWithdrawnContractorIsWarnedAboutOnEveryDispatch) {
  runScript(R"(
call TEVR:BRWOBRCOB@F request 0
window "Obras Contratistas"
select ?LIST 2
answer OK
press ?Change:3
expect message "Contratista Retirado "
expect caption "Revise "
window "Registro de Obras"
press ?Cancel
window "Obras Contratistas"
select ?LIST 1
press ?Change:3
window "Registro de Obras"
press ?Cancel
window "Obras Contratistas"
close
)");
  // Opened to view, the lists have no update actions: no form opens.
  std::string t = runScript(R"(
call TEVR:BRWOBRCOB@F request 6
window "Obras Contratistas"
select ?LIST 2
press ?Change
press ?Change:3
window "Obras Contratistas"
close
)");
  // The search text has no closing quote on purpose: it matches both "Registro de Obras" and
  // "Registro de Obras Contratistas", so neither button may have opened its form.
  EXPECT_EQ(t.find("open \"Registro de Obras"), std::string::npos) << t;
}

// The risk covered is a contractor record left in the buffer when the assignment list becomes
// empty.
TEST_P(CentralBrowse, AWorkWithoutAssignmentsWarnsAboutNoEarlierContractor) {
  // C2 (withdrawn) highlighted on OB1, then OB3, which has no assignments:
  // no message may come up before the forms open.
  std::string t = runScript(R"(
call TEVR:BRWOBRCOB@F request 0
window "Obras Contratistas"
select ?LIST 2
select ?BROWSE:1 3
expect rows ?LIST 0
press ?Change:3
window "Registro de Obras"
press ?Cancel
window "Obras Contratistas"
press ?Insert
window "Registro de Obras Contratistas"
press ?Cancel
window "Obras Contratistas"
select ?BROWSE:1 1
select ?LIST 2
answer OK
press ?Change:3
window "Registro de Obras"
press ?Cancel
window "Obras Contratistas"
close
)");
  // Counts the occurrences in the transcript, resuming one character past the last hit. Just one
  // is expected, from the final press with C2 highlighted again; a second would come from the
  // presses made on OB3.
  std::size_t warnings = 0;
  for (std::size_t at = t.find("message \"Contratista Retirado \""); at != std::string::npos;
       at = t.find("message \"Contratista Retirado \"", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 1u) << t;
}

// Takes the button through its four outcomes. On OB1, No answers the question and OK the notice
// that follows. On OB2 a single OK accepts and the assignment is recorded. Pressing again takes
// two answers, the question and then "Obra Ya Finalizada". Back on OB1 the question is accepted
// but active workers stop it.
TEST_P(CentralBrowse, FinalizacionAsksThenRecordsTheHighlightedAssignment) {
  runScript(R"(
call TEVR:BRWOBRCOB@F request 0
window "Obras Contratistas"
answer No
answer OK
press ?Button16
expect message "Porceso No Continuado "
expect caption "NO Finalizo Obra "
expect focus ?Button16
select ?BROWSE:1 2
answer OK
press ?Button16
expect message "Acepta Finalizacion de Obra - Continuar ?"
answer OK
answer OK
press ?Button16
expect message "Obra Ya Finalizada"
select ?BROWSE:1 1
answer OK
answer OK
press ?Button16
expect message "Obra con Trabajadores"
close
)");
  // Four presses leave one row, so the declined, repeated and refused attempts wrote nothing.
  EXPECT_EQ(finishedCount(), 1);
  // The date looked up is the one SetUp gave the assignment of C1 to OB2, so the record must carry
  // the assignment's own date.
  CTTM.CDG_OBR = "OB2";
  CTTM.IDF_CTR = "C1";
  CTTM.FCH_FNL = day(2024, 9, 30);
  EXPECT_EQ(ACCESS_CTTM.TryFetch(CTTM.CTTMLLAVE), gadu::Benign);
}

// A first click on a header sorts ascending and a second descending; shift returns to the tab's
// order. While sorted, the locator searches the sorted column: "c" in descending descriptions
// (EDIFICIO, BODEGA, ALMACEN) stops at BODEGA, the first not above it. Ctrl adds a further column:
// column 2 is "A" in these works, so the description decides, and another ctrl click reverses just
// that term. Sorting the assignments also moves the highlight, and the worker list goes along with
// it.
TEST_P(CentralBrowse, HeaderClicksSortAListAndATabChangeDropsIt) {
  runScript(R"(
call TEVR:BRWOBRCOB@F request 0
window "Obras Contratistas"
header ?BROWSE:1 3
expect row ?BROWSE:1 1 "OB2|A|ALMACEN SUR"
expect row ?BROWSE:1 2 "OB3|A|BODEGA"
expect row ?BROWSE:1 3 "OB1|A|EDIFICIO CENTRAL"
expect highlighted ?BROWSE:1 1
header ?BROWSE:1 3
expect row ?BROWSE:1 1 "OB1"
expect row ?BROWSE:1 3 "OB2"
type ?OBR:CDG_OBR "c"
expect highlighted ?BROWSE:1 2
expect ?OBR:CDG_OBR "BODEGA"
header ?BROWSE:1 3 shift
expect row ?BROWSE:1 1 "OB1"
expect row ?BROWSE:1 3 "OB3"
header ?BROWSE:1 5
expect row ?BROWSE:1 1 "OB3"
expect row ?BROWSE:1 2 "OB1"
tab ?CURRENTTAB 2
expect row ?BROWSE:1 1 "OB2"
expect row ?BROWSE:1 2 "OB3"
tab ?CURRENTTAB 1
expect row ?BROWSE:1 1 "OB1"
expect row ?BROWSE:1 2 "OB2"
expect highlighted ?BROWSE:1 3
select ?BROWSE:1 1
header ?LIST 2
expect row ?LIST 1 "C2|DIAZ PEDRO"
expect row ?LIST 2 "C1|PEREZ JUAN"
expect row ?LIST:2 1 "W4|CANO RAUL"
select ?LIST 2
header ?LIST:2 2
expect row ?LIST:2 1 "W2|ALVAREZ ANA"
expect row ?LIST:2 2 "W1|ZAPATA LUIS"
header ?LIST:2 2
expect row ?LIST:2 1 "W1|ZAPATA LUIS"
header ?BROWSE:1 2
header ?BROWSE:1 3 ctrl
expect row ?BROWSE:1 1 "OB2|A|ALMACEN SUR"
expect row ?BROWSE:1 3 "OB1|A|EDIFICIO CENTRAL"
header ?BROWSE:1 3 ctrl
expect row ?BROWSE:1 1 "OB1|A|EDIFICIO CENTRAL"
expect row ?BROWSE:1 3 "OB2|A|ALMACEN SUR"
close
)");
}

// The form is run twice with the same edit, first cancelled and then saved, so the difference in
// the other table comes from the save alone.
TEST_P(CentralBrowse, AChangedWorkCodeIsCarriedIntoTheTablesThatKeepIt) {
  // The works form is to be saved here, so the work type and the clients that the fixture's works
  // refer to are given rows of their own.
  ACCESS_TIO.PrimeRecord();
  TIO.TIP_OBR = "A";
  TIO.DSCTIO = "ADMINISTRACION";
  ASSERT_EQ(ACCESS_TIO.TryInsert(), gadu::Benign) << ACCESS_TIO.errorText();
  for (const char* client : {"CL1", "CL2", "CL3"}) {
    ACCESS_CLI.PrimeRecord();
    CLI.IDF_CLI = client;
    ASSERT_EQ(ACCESS_CLI.TryInsert(), gadu::Benign) << ACCESS_CLI.errorText();
  }
  // the works form asks for a director and a storekeeper once there are workers
  OBR.CDG_OBR = "OB3";
  // The whole record is fetched before the update, so that the columns not assigned here keep
  // their stored values.
  ASSERT_EQ(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
  OBR.IDF_DTR = "W1";
  OBR.IDF_ALM = "W2";
  ASSERT_EQ(ACCESS_OBR.TryUpdate(), gadu::Benign);
  // SMR stands for the tables that keep a work code of their own; this row starts out with the
  // code about to change.
  ACCESS_SMR.PrimeRecord();
  SMR.IDF_SBC = "W9";
  SMR.CDG_OBR = "OB3";
  ASSERT_EQ(ACCESS_SMR.TryInsert(), gadu::Benign) << ACCESS_SMR.errorText();
  // Reads the code back from the table: the buffer is cleared first, so a value left from the
  // insert can't pass for a stored one, and Next after Set gives the first row in key order.
  auto smrCode = [] {
    SMR.clear();
    ACCESS_SMR.Set(SMR.SMRLLAVE1, false);
    EXPECT_EQ(ACCESS_SMR.Next(), gadu::Benign);
    return SMR.CDG_OBR.clip();
  };
  // A cancelled form carries nothing.
  runScript(R"(
call TEVR:BRWOBRCOB@F request 0
window "Obras Contratistas"
select ?BROWSE:1 3
press ?Change:3
window "Registro de Obras"
answer OK
type ?OBR:CDG_OBR "OB9"
press ?Cancel
window "Obras Contratistas"
close
)");
  EXPECT_EQ(smrCode(), "OB3");
  runScript(R"(
call TEVR:BRWOBRCOB@F request 0
window "Obras Contratistas"
select ?BROWSE:1 3
press ?Change:3
window "Registro de Obras"
answer OK
type ?OBR:CDG_OBR "OB9"
press ?OK
window "Obras Contratistas"
expect ?GLO:RIUDATE ""
expect row ?BROWSE:1 3 "OB9|A|BODEGA"
close
)");
  // The row followed the rename from OB3 to OB9 although the script never touched it directly.
  EXPECT_EQ(smrCode(), "OB9");
}

// The message has to quote the rights key, not the call symbol or the window title.
TEST_P(CentralBrowse, AltF12NamesEachProceduresKey) {
  // The keys are written out because they can't be derived from the call: even the prefix differs
  // in letter case, "tevr:" for the first and "Tevr:" for the others.
  struct Case {
    const char* call;
    const char* title;
    const char* key;
  } cases[] = {{"TEVR:BRWOBRCOB@F request 0", "Obras Contratistas", "tevr:BrwOBRCOB"},
               {"TEVR:BRWCTTM@F request 0", "Mutiples Retiros de Contratistas", "Tevr:BrwCTTM"},
               {"TEVR:FRMCTTM@F request 1", "Registro Multiples Retiros de Contratistas", "Tevr:FrmCTTM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The Cancel answer is queued ahead of the key press, since the message waits for it.
    runScript(std::string("call ") + c.call + "\nwindow \"" + c.title +
              "\"\nanswer Cancel\nkey Alt+F12\nexpect message \"Define Seguridad en TEVRA| para el "
              "Procedimiento :| ? " +
              c.key + "\"\nclose\n");
  }
}

// Stand-ins for the sibling modules' windows: what the record buffers held
// when they were called.
std::vector<std::string> siblingSaw;
// Takes down work, contractor code, contractor name and worker at the moment of the call, joined
// by slashes; a later look at the buffers could show something else.
void siblingWindow() {
  siblingSaw.push_back(OBR.CDG_OBR.clip() + "/" + COB.IDF_CTR.clip() + "/" + CTT.APL_NMB.clip() + "/" +
                       SBCT.IDF_SBC.clip());
}
// Defined at namespace scope, so both procedures exist before a test runs and outlast the scripts
// that call them. They share one function, which makes the order of the entries the only sign of
// which button was pressed.
const tevra::ExportProcedure winact("DUNA:WINACT", "DUNA_WINACT_CENTRAL_TEST", 0, "", &siblingWindow);
const tevra::ExportProcedure winctp("PILO:WINCTP", "PILO_WINCTP_CENTRAL_TEST", 0, "", &siblingWindow);

TEST_P(CentralBrowse, SiblingWindowsSeeTheHighlightedRows) {
  // The vector outlives a test and the test runs once per engine; without this the second run
  // would also find the first run's entries.
  siblingSaw.clear();
  runScript(R"(
call TEVR:BRWOBRCOB@F request 0
window "Obras Contratistas"
select ?LIST:2 2
press ?Button13
select ?LIST 2
press ?Button15
close
)");
  // Selecting C2 must refresh the contractor and the worker buffer alike: the second entry shows
  // W4, not the W2 chosen before.
  EXPECT_EQ(siblingSaw, (std::vector<std::string>{"OB1/C1/PEREZ JUAN/W2", "OB1/C2/DIAZ PEDRO/W4"}));
}

// Request 4 makes the select button visible. The choice is returned through the shared record
// buffer, so OB2 must still be in OBR once the window has closed.
TEST_P(CentralBrowse, SelectModeHandsBackTheHighlightedWork) {
  runScript(R"(
call TEVR:BRWOBRCOB@F request 4
window "Obras Contratistas"
expect visible ?Select:2
select ?BROWSE:1 2
press ?Select:2
expect response 1
)");
  EXPECT_EQ(OBR.CDG_OBR.clip(), "OB2");
}

using tevra::test::FakeStore;
using tevra::test::StoreScope;

// The scope gets a pointer to the store, so changing the flags between scripts is enough to alter
// the next run. The store is declared first and thus outlives the scope.
TEST_P(CentralBrowse, RightsShapeTheThreeListsButtons) {
  FakeStore store;
  store.rules["?Button16"] = "1D";  // " Finalizacion" disabled by a control rule
  StoreScope scope(&store);
  // The highlight is moved twice before the last check, because refilling the lists must not
  // enable a button that a rule or a right has disabled.
  store.r = {true, false, false, false, true};  // view only
  runScript(R"(
call TEVR:BRWOBRCOB@F request 0
window "Obras Contratistas"
expect hidden ?Insert:3
expect hidden ?Change:2
expect hidden ?Delete
expect disabled ?Button16
select ?LIST 2
select ?BROWSE:1 2
expect disabled ?Button16
close
)");
  store.r = {true, false, false, false, false};  // no rights at all: forms only view
  runScript(R"(
call TEVR:BRWOBRCOB@F request 0
window "Obras Contratistas"
expect visible ?Change:3
press ?Change:3
window "Registro de Obras"
expect status 2 "View Record"
press ?Cancel
window "Obras Contratistas"
close
)");
  // With the first flag off no window opens at all, even though the three flags after it are set.
  store.r = {false, true, true, true, false};
  runScript("call TEVR:BRWOBRCOB@F request 0\nexpect nowindow\n");
}

// Reaches the same disabled button by three routes: the request alone, the change flag alone, and
// no update flags at all.
TEST_P(CentralBrowse, OpenedToViewOrWithoutTheChangeRightFinalizacionFinishesNothing) {
  struct Case {
    const char* what;
    int request;
    kajto::Rights rights;
  };
  const Case cases[] = {
      {"opened to view", 6, {}},
      {"without the change right", 0, {true, true, false, true, false}},
      {"no rights at all", 0, {true, false, false, false, false}},
  };
  // A new store and scope for each case keep one case's rights from reaching the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeStore store;
    store.r = c.rights;
    StoreScope scope(&store);
    // OB2's only assignment has no active worker: it could be finished.
    runScript("call TEVR:BRWOBRCOB@F request " + std::to_string(c.request) + R"(
window "Obras Contratistas"
select ?BROWSE:1 2
expect rows ?LIST 1
expect disabled ?Button16
close
)");
    EXPECT_EQ(finishedCount(), 0);
  }
}

// Instantiates the suite for the database engines; the TEST_P bodies above don't run without it.
TEVRA_DB_TEST_SUITE(CentralBrowse);

}  // namespace
