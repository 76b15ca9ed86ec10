// The works form through the scripted display, on both engines.
#include <gtest/gtest.h>

#include <string>

#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "runtime/values.h"
#include "support/dbtest.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/module.h"
#include "tevra/script_support.h"
#include "tevra/works/works.h"

namespace {

using tevra::test::runScript;

// The workers list, while subsystem 4 has none of its own here: in select
// mode it hands back `chosenWorker`, or cancels when it is empty.
std::string chosenWorker;
// Reports its outcome as a list called in select mode would: response 2 leaves SBCT untouched,
// response 1 means SBCT.IDF_SBC holds the chosen identity for the caller to copy.
void testWorkersList() {
  GLOBALREQUEST = 0;
  if (chosenWorker.empty()) {
    GLOBALRESPONSE = 2;
    return;
  }
  SBCT.IDF_SBC = chosenWorker;
  GLOBALRESPONSE = 1;
}
// The lookup comes first so that a list already registered under this name is kept. The
// registration is a static local: it is built at most once, however many tests call this, and
// lasts until the program ends.
void installWorkersList() {
  if (!tevra::FindExport("TEVR:BRWSBCT@F"))
    static const tevra::ExportProcedure workers("TEVR:BRWSBCT@F", "BRWSBCT", 4, "Trabajadores", &testWorkersList);
}

class WorksForm : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    installWorkersList();
    chosenWorker.clear();
    // New works start with type A and the form looks the type up, so this row must exist. Without
    // it, OK would stop at the work types list, as it does for the unknown "Z" further down.
    ACCESS_TIO.PrimeRecord();
    TIO.TIP_OBR = "A";
    TIO.DSCTIO = "ADMINISTRACION";
    ASSERT_EQ(ACCESS_TIO.TryInsert(), gadu::Benign) << ACCESS_TIO.errorText();
  }
  // Adding even one worker changes how the form saves: director and storekeeper then become
  // required. A failed ASSERT here leaves only this helper, and the calling test goes on.
  static void worker(const char* id, const std::string& name) {
    ACCESS_SBCT.PrimeRecord();
    SBCT.IDF_SBC = id;
    SBCT.APL_NMB = name;
    ASSERT_EQ(ACCESS_SBCT.TryInsert(), gadu::Benign) << ACCESS_SBCT.errorText();
  }
  // Writes the row straight through the file manager, so the work does not join "OBDC" the way one
  // saved in the form does. The type is not set here; it is whatever PrimeRecord leaves.
  static void work(const char* code, const char* description, const char* director = "",
                   const char* storekeeper = "", const char* coordinator = "") {
    ACCESS_OBR.PrimeRecord();
    OBR.CDG_OBR = code;
    OBR.DSC_OBR = description;
    OBR.IDF_DTR = director;
    OBR.IDF_ALM = storekeeper;
    OBR.IDF_COO = coordinator;
    ASSERT_EQ(ACCESS_OBR.TryInsert(), gadu::Benign) << ACCESS_OBR.errorText();
  }
  // Loads the stored work into OBR, as a list does before calling the form.
  static void load(const char* code) {
    // OBR is one shared record that the form edits and the tests check. Clearing it before setting
    // the key drops what an earlier form run left there, so later checks see the stored row.
    OBR.clear();
    OBR.CDG_OBR = code;
    ASSERT_EQ(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
  }
  // The works of the grouping "OBDC", as "code|code|..." in key order.
  static std::string grouping() {
    std::string out;
    ACCESS_AGO.Open();
    AGO.clear();
    AGO.AGR_OBR = "OBDC";
    // With the work code still blank after clear(), the walk starts before the first member of
    // "OBDC". It ends at the first row of another grouping, which key order puts after the last
    // member. Two members give "OB-1|OB-2", none gives an empty string.
    ACCESS_AGO.Set(AGO.AGOLLAVE);
    while (ACCESS_AGO.Next() == gadu::Benign && AGO.AGR_OBR == "OBDC")
      out += (out.empty() ? "" : "|") + AGO.CDG_OBR.clip();
    ACCESS_AGO.Close();
    return out;
  }
  static std::string groupingName() {
    AOB.clear();
    AOB.AGR_OBR = "OBDC";
    if (ACCESS_AOB.TryFetch(AOB.AOBLLAVE) != gadu::Benign) return "<none>";
    return AOB.DSC_AOB.clip();
  }
};

// The database starts without the grouping, so the first save has to create both its AOB row and
// the AGO membership. The type is never typed: the form itself must offer "A".
TEST_P(WorksForm, ANewWorkIsOfTypeAAndJoinsTheGroupingOnce) {
  EXPECT_EQ(groupingName(), "<none>");
  runScript(R"(
call TEVR:FRMOBR@F request 1
window "Registro de Obras"
expect status 2 "Insertando Obras"
expect ?OBR:TIP_OBR "A"
type ?OBR:CDG_OBR "OB-1"
type ?OBR:DSC_OBR "EDIFICIO CENTRAL"
press ?OK
expect response 1
)");
  load("OB-1");
  EXPECT_EQ(OBR.TIP_OBR.clip(), "A");
  EXPECT_EQ(OBR.DSC_OBR.clip(), "EDIFICIO CENTRAL");
  EXPECT_EQ(groupingName(), "Agrupacion de Obras");
  EXPECT_EQ(grouping(), "OB-1");

  // Confirmed again: nothing more is added.
  load("OB-1");
  // An ordinary change saved under the same code runs through the joining step again. It must find
  // the existing member and leave it alone.
  runScript(R"(
call TEVR:FRMOBR@F request 2
window "Registro de Obras"
expect status 2 "Cambiando Obras"
expect ?TIO:DSCTIO "ADMINISTRACION"
type ?OBR:DRC_OBR "CALLE 10"
press ?OK
expect response 1
)");
  EXPECT_EQ(grouping(), "OB-1");
}

// Worker 71 is both storekeeper and coordinator, so one 39-character name shows two widths:
// ?LOC:COO cuts it after 30 characters ("...DE LA CRU") and ?LOC:ALM after 35 ("...DE LA CRUZ
// ANT").
TEST_P(WorksForm, OpeningAWorkShowsTheNamesOfItsCodes) {
  // The department goes in before the city, whose DPTO refers to it.
  ACCESS_DEP.PrimeRecord();
  DEP.DPTO = "05";
  ASSERT_EQ(ACCESS_DEP.TryInsert(), gadu::Benign);
  ACCESS_CIU.PrimeRecord();
  CIU.CIUDAD = "05001";
  CIU.DPTO = "05";
  CIU.NOMBRE = "MEDELLIN";
  ASSERT_EQ(ACCESS_CIU.TryInsert(), gadu::Benign);
  ACCESS_CLI.PrimeRecord();
  CLI.IDF_CLI = "800100";
  CLI.APL_NMB = "CONSTRUCTORA DEL NORTE";
  ASSERT_EQ(ACCESS_CLI.TryInsert(), gadu::Benign);
  const std::string longName = "ZAPATA RESTREPO JUAN DE LA CRUZ ANTONIO";  // 39 characters
  worker("71", longName);
  worker("72", "PEREZ O'NEIL ANA");
  work("OB-1", "EDIFICIO", "72", "71", "71");
  // work() takes no city or client, so they are added by an update. The row is fetched first
  // because an update is checked against the row version that was read.
  load("OB-1");
  OBR.CIU_OBR = "05001";
  OBR.IDF_CLI = "800100";
  ASSERT_EQ(ACCESS_OBR.TryUpdate(), gadu::Benign);
  // Coordinator 99 has no worker row and the city is blank. Opened after OB-1, this work also
  // shows that no name lingers from the previous one.
  work("OB-2", "PUENTE", "72", "72", "99");

  load("OB-1");
  runScript(R"(
call TEVR:FRMOBR@F request 6
window "Registro de Obras"
expect status 2 "View Record"
expect ?CIU:NOMBRE "MEDELLIN"
expect ?CLI:APL_NMB "CONSTRUCTORA DEL NORTE"
expect ?TIO:DSCTIO "ADMINISTRACION"
expect ?LOC:COO "ZAPATA RESTREPO JUAN DE LA CRU"
expect ?LOC:ALM "ZAPATA RESTREPO JUAN DE LA CRUZ ANT"
expect ?LOC:DTR "PEREZ O'NEIL ANA"
press ?Cancel
expect response 2
)");
  // The form was only viewed and cancelled, so the code is remembered on opening and not on
  // saving.
  EXPECT_EQ(tevra::Globals().SavedWorkCode.clip(), "OB-1");

  // A coordinator who is no worker shows no name; the last read worker is
  // left in SBCT.
  load("OB-2");
  runScript(R"(
call TEVR:FRMOBR@F request 6
window "Registro de Obras"
expect ?LOC:COO ""
expect ?LOC:DTR "PEREZ O'NEIL ANA"
expect ?CIU:NOMBRE ""
press ?Cancel
)");
  // Director and storekeeper are both 72, so the last worker found is 72 whichever of the two is
  // read later; the failed search for 99 does not replace it.
  EXPECT_EQ(SBCT.IDF_SBC.clip(), "72");
  EXPECT_EQ(tevra::Globals().SavedWorkCode.clip(), "OB-2");
}

TEST_P(WorksForm, DirectorAndStorekeeperAreRequiredOnlyWhenThereAreWorkers) {
  // No workers at all: saved without them.
  runScript(R"(
call TEVR:FRMOBR@F request 1
window "Registro de Obras"
type ?OBR:CDG_OBR "OB-1"
press ?OK
expect response 1
)");
  load("OB-1");

  // With one worker a blank director opens the workers list; cancelling it
  // keeps the form open on the director, and the work is not stored.
  worker("71", "ZAPATA JUAN");
  runScript(R"(
call TEVR:FRMOBR@F request 1
window "Registro de Obras"
type ?OBR:CDG_OBR "OB-2"
press ?OK
window "Trabajadores"
close
window "Registro de Obras"
expect focus ?OBR:IDF_DTR
press ?Cancel
expect response 2
)");
  // Setting the key field is enough here: the fetch goes by OBRLLAVE and only its failure matters.
  OBR.CDG_OBR = "OB-2";
  EXPECT_NE(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
  // A work that was never stored does not join the grouping.
  EXPECT_EQ(grouping(), "OB-1");

  // Chosen in the list, both are copied back and the work is stored.
  runScript(R"(
call TEVR:FRMOBR@F request 1
window "Registro de Obras"
type ?OBR:CDG_OBR "OB-2"
press ?OK
window "Trabajadores"
select ?BROWSE:1 "71"
press ?Select:2
window "Trabajadores"
select ?BROWSE:1 "71"
press ?Select:2
expect response 1
)");
  // The list opened twice in the script, first for the director and then for the storekeeper. The
  // coordinator is optional: it opened no list and stays blank.
  load("OB-2");
  EXPECT_EQ(OBR.IDF_DTR.clip(), "71");
  EXPECT_EQ(OBR.IDF_ALM.clip(), "71");
  EXPECT_EQ(OBR.IDF_COO.clip(), "");
}

// Each typed code is compared with the one the work was opened under, not with the one typed
// before. OB-9, OB-8 and OB-7 differ from OB-1 and warn; going back to OB-1 does not. In the
// script an answer stands before the step that raises its message.
TEST_P(WorksForm, ChangingTheCodeWarnsOnEachAcceptAndKeepsTheNewCode) {
  work("OB-1", "EDIFICIO");
  load("OB-1");
  std::string t = runScript(R"(
call TEVR:FRMOBR@F request 2
window "Registro de Obras"
answer OK
type ?OBR:CDG_OBR "OB-9"
expect message "Se intenta Cambiar Codigo de Obra"
expect caption ""
answer OK
type ?OBR:CDG_OBR "OB-8"
type ?OBR:CDG_OBR "OB-1"
answer OK
type ?OBR:CDG_OBR "OB-7"
press ?OK
expect response 1
)");
  // Three warnings: OB-9, OB-8 and OB-7; none for the old code, none in the
  // check pass of OK.
  std::size_t warnings = 0;
  // The leading line break ties the match to a message line of its own, so the same words inside
  // another line, such as an expect step, are not counted.
  const std::string shown = "\nmessage \"Se intenta Cambiar Codigo de Obra\" caption \"\" icon information";
  for (std::size_t at = t.find(shown); at != std::string::npos; at = t.find(shown, at + 1)) ++warnings;
  EXPECT_EQ(warnings, 3u) << t;
  load("OB-7");
  // The row was renamed, not copied: OB-7 is there and OB-1 must be gone.
  OBR.CDG_OBR = "OB-1";
  EXPECT_NE(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
  // The new code joins the grouping; nothing had put the old one there.
  EXPECT_EQ(grouping(), "OB-7");
}

TEST_P(WorksForm, ARecodedWorkJoinsUnderItsNewCodeAndTheOldRowStays) {
  work("OB-1", "EDIFICIO");
  load("OB-1");
  // Saving without any edit is enough to make the work join. This puts OB-1 in the grouping, which
  // work() did not do, so that the recoding below has an old member to leave behind.
  runScript(R"(
call TEVR:FRMOBR@F request 2
window "Registro de Obras"
press ?OK
expect response 1
)");
  ASSERT_EQ(grouping(), "OB-1");
  load("OB-1");
  runScript(R"(
call TEVR:FRMOBR@F request 2
window "Registro de Obras"
answer OK
type ?OBR:CDG_OBR "OB-2"
press ?OK
expect response 1
)");
  EXPECT_EQ(grouping(), "OB-1|OB-2");
}

// Both works are stored by work() and so are not members. Anything found in the grouping
// afterwards could only have come from the refused insert or from the delete.
TEST_P(WorksForm, ARefusedDuplicateCodeDoesNotJoinAndADeleteDoesNot) {
  work("OB-1", "EDIFICIO");
  runScript(R"(
call TEVR:FRMOBR@F request 1
window "Registro de Obras"
type ?OBR:CDG_OBR "OB-1"
press ?OK
answer OK
expect message "Ya existe un registro con la misma clave en la tabla OBR"
window "Registro de Obras"
press ?Cancel
expect response 2
)");
  // The work was not stored: nothing joins, not even the work that holds
  // the code.
  EXPECT_EQ(grouping(), "");

  work("OB-2", "PUENTE");
  load("OB-2");
  // Request 3 deletes the loaded work, and the queued Yes answers its confirmation. A completed
  // delete also ends with response 1, so the response alone must not make a work join.
  runScript(R"(
call TEVR:FRMOBR@F request 3
window "Registro de Obras"
answer Yes
press ?OK
expect response 1
)");
  OBR.CDG_OBR = "OB-2";
  EXPECT_NE(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
  EXPECT_EQ(grouping(), "");
}

TEST_P(WorksForm, AWorkWhoseGroupingMembershipCannotBeAddedIsNotStored) {
  work("OB-1", "EDIFICIO");
  // The grouping's members refuse every new row.
  ACCESS_AGO.Open();
  // Only AGO is blocked; writes to OBR and AOB would still succeed on their own. PostgreSQL needs
  // a function for the trigger to call, while SQLite takes the body inside the trigger.
  if (postgres()) {
    ASSERT_EQ(ACCESS_AGO.Sql("CREATE FUNCTION ago_refuses() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'bloqueada'; "
                             "END $$ LANGUAGE plpgsql"),
              gadu::Benign)
        << ACCESS_AGO.errorText();
    ASSERT_EQ(ACCESS_AGO.Sql("CREATE TRIGGER ago_refuses BEFORE INSERT ON AGO FOR EACH ROW EXECUTE FUNCTION "
                             "ago_refuses()"),
              gadu::Benign)
        << ACCESS_AGO.errorText();
  } else {
    ASSERT_EQ(ACCESS_AGO.Sql("CREATE TRIGGER ago_refuses BEFORE INSERT ON AGO BEGIN SELECT RAISE(ABORT, 'bloqueada'); "
                             "END"),
              gadu::Benign)
        << ACCESS_AGO.errorText();
  }
  ACCESS_AGO.Close();
  load("OB-1");
  // A stored change raises the row version, so comparing it at the end also catches a write that
  // left the description as it was.
  const std::int64_t version = OBR.rowVersion;

  struct Case {
    const char* what;
    int request;
    const char* code;
  };
  for (Case c : {Case{"a new work", 1, "OB-2"}, Case{"a changed work", 2, "OB-1"}}) {
    SCOPED_TRACE(c.what);
    // A change works on the record in OBR, which the previous run left with its own edits, so the
    // stored row is read again. An insert needs nothing loaded.
    if (c.request == 2) load("OB-1");
    // The queued OK answers the error message. The form must then still be open with the typed
    // description, so that the user loses nothing and has to cancel to leave.
    std::string t = runScript("call TEVR:FRMOBR@F request " + std::to_string(c.request) + "\n" +
                              "window \"Registro de Obras\"\n" + "type ?OBR:CDG_OBR \"" + c.code + "\"\n" +
                              "type ?OBR:DSC_OBR \"OTRA\"\n" + "answer OK\npress ?OK\n" +
                              "window \"Registro de Obras\"\n" + "expect ?OBR:DSC_OBR \"OTRA\"\n" +
                              "press ?Cancel\nexpect response 2\n");
    EXPECT_NE(t.find(std::string("message \"No se pudo agregar la obra ") + c.code + " a la agrupación OBDC; la obra "
                     "no se grabó: "),
              std::string::npos)
        << t;
  }
  OBR.CDG_OBR = "OB-2";
  EXPECT_NE(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
  load("OB-1");
  EXPECT_EQ(OBR.DSC_OBR.clip(), "EDIFICIO");
  EXPECT_EQ(OBR.rowVersion, version);
  EXPECT_EQ(grouping(), "");
  // No trigger guards AOB, so a grouping row would have been accepted. Its absence shows that the
  // work, the grouping and the membership are stored together or not at all.
  EXPECT_EQ(groupingName(), "<none>");
}

TEST_P(WorksForm, AnUnknownTypeIsChosenInTheWorkTypesList) {
  ACCESS_TIO.PrimeRecord();
  TIO.TIP_OBR = "B";
  TIO.DSCTIO = "BIENES";
  ASSERT_EQ(ACCESS_TIO.TryInsert(), gadu::Benign);
  // Typing "Z" opens the list at once, before OK. The unquoted 2 picks the second row, which is B
  // after the A made in SetUp. The lookup button opens the same list, and closing it without a
  // choice must keep B.
  runScript(R"(
call TEVR:FRMOBR@F request 1
window "Registro de Obras"
type ?OBR:CDG_OBR "OB-1"
type ?OBR:TIP_OBR "Z"
window "Tipos de Obra"
select ?BROWSE:1 2
press ?Select:2
window "Registro de Obras"
expect ?OBR:TIP_OBR "B"
expect ?TIO:DSCTIO "BIENES"
press ?CallLookup:6
window "Tipos de Obra"
press ?Close
window "Registro de Obras"
expect ?OBR:TIP_OBR "B"
press ?OK
expect response 1
)");
  load("OB-1");
  EXPECT_EQ(OBR.TIP_OBR.clip(), "B");
}

// The month expected in each calendar comes from the date typed just before, so a calendar that
// opened on today's date would fail. Picking 15 in "Marzo 2026" turns 01.03.2026 into 15.03.2026.
TEST_P(WorksForm, TheCalendarButtonsPickTheDatesFromTheFieldsDate) {
  runScript(R"(
call TEVR:FRMOBR@F request 1
window "Registro de Obras"
type ?OBR:CDG_OBR "OB-1"
type ?OBR:FCH_INI "01.03.2026"
press ?Button5
window "Calendario"
expect ?MES "Marzo 2026"
select ?DIAS 15
press ?OK
window "Registro de Obras"
expect ?OBR:FCH_INI "15.03.2026"
type ?OBR:FCH_FNL "10.05.2026"
press ?Button6
window "Calendario"
expect ?MES "Mayo 2026"
select ?DIAS 20
press ?OK
window "Registro de Obras"
expect ?OBR:FCH_FNL "20.05.2026"
press ?OK
expect response 1
)");
  load("OB-1");
  // Compares day numbers, which checks the stored date itself apart from how the form displays it.
  EXPECT_EQ(OBR.FCH_INI.n(), rt::dayNumber(2026, 3, 15));
  EXPECT_EQ(OBR.FCH_FNL.n(), rt::dayNumber(2026, 5, 20));
}

TEST_P(WorksForm, AWorkerIdentityIsReadAsOneLiteral) {
  worker("7'1", "ZAPATA JUAN");
  worker("72", "PEREZ ANA");
  // The director's apostrophe belongs to the identity and must still find the worker. The
  // storekeeper's text, if pasted unquoted into the statement, would make the condition true for
  // every row and show some name; taken as one value it matches no worker, so the name stays
  // blank.
  work("OB-1", "EDIFICIO", "7'1", "72' OR '1'='1", "72");
  load("OB-1");
  runScript(R"(
call TEVR:FRMOBR@F request 6
window "Registro de Obras"
expect ?LOC:DTR "ZAPATA JUAN"
expect ?LOC:ALM ""
expect ?LOC:COO "PEREZ ANA"
press ?Cancel
)");
}

TEST_P(WorksForm, ARefusedWorkerStatementIsCopiedAndStopsWithItsText) {
  worker("71", "ZAPATA JUAN");
  work("OB-1", "EDIFICIO", "", "", "71");
  // With the table renamed, every read of SBCT is refused by the engine. The script answers one OK
  // for the check whether workers exist and three "Go on", one for each worker looked up.
  ASSERT_EQ(ACCESS_SBCT.Sql("ALTER TABLE SBCT RENAME TO SBCT_APARTE"), gadu::Benign) << ACCESS_SBCT.errorText();
  load("OB-1");
  std::string t = runScript(R"(
call TEVR:FRMOBR@F request 6
answer OK
answer Go on
answer Go on
answer Go on
window "Registro de Obras"
expect ?LOC:COO ""
expect clipboard " SELECT * FROM SBCT  WHERE  SBCT.IDF_SBC = ''"
press ?Cancel
expect response 2
)");
  // Whether there are workers at all could not be read either: the form
  // says so with the driver's text.
  EXPECT_NE(t.find("message \"No se pudo leer la tabla SBCT: "), std::string::npos) << t;
  // The coordinator's read: the error, " ESE ", the driver's message, a
  // blank and the statement.
  const std::string tail = " SELECT * FROM SBCT  WHERE  SBCT.IDF_SBC = '71'\" -> Go on";
  // Found from its end, because the driver's text in the middle differs between engines. The '71'
  // singles out the coordinator's statement; the blank director and storekeeper search for ''
  // instead, and one of those is what the clipboard holds last.
  const std::size_t end = t.find(tail);
  ASSERT_NE(end, std::string::npos) << t;
  // Searching backwards from the statement gives the start of the same stop message and not that
  // of an earlier one.
  const std::size_t start = t.rfind("\nstop \"", end);
  ASSERT_NE(start, std::string::npos) << t;
  const std::string head = "\nstop \"" + std::to_string(static_cast<int>(gadu::Err::Sql)) + " ESE ";
  EXPECT_EQ(t.substr(start, head.size()), head) << t;
  // If the statement followed the head directly, end would equal start + head.size(). Anything
  // greater means there is text between them.
  EXPECT_GT(end, start + head.size()) << "no driver message: " << t;
}

TEST_P(WorksForm, TheHistoryKeyRecallsTheLastSavedWork) {
  // Both calls run in one script, so the values must outlive the first form. The description is
  // expected blank before the key is pressed, which shows that the key brings it back and not the
  // new record. A text, a date and ORGCOMPRAS are each recalled field by field.
  runScript(R"(
call TEVR:FRMOBR@F request 1
window "Registro de Obras"
type ?OBR:CDG_OBR "OB-1"
type ?OBR:DSC_OBR "EDIFICIO CENTRAL"
type ?OBR:FCH_INI "01.03.2026"
type ?OBR:ORGCOMPRAS "ORG-7"
press ?OK
call TEVR:FRMOBR@F request 1
window "Registro de Obras"
expect ?OBR:DSC_OBR ""
key ?OBR:DSC_OBR History
expect ?OBR:DSC_OBR "EDIFICIO CENTRAL"
key ?OBR:FCH_INI History
expect ?OBR:FCH_INI "01.03.2026"
key ?OBR:ORGCOMPRAS History
expect ?OBR:ORGCOMPRAS "ORG-7"
press ?Cancel
)");
}

// TEST_P only defines the cases; they run once the suite is instantiated here.
TEVRA_DB_TEST_SUITE(WorksForm);

}  // namespace
