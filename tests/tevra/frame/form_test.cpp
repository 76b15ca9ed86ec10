// The update-form frame through the scripted display, on both engines: the
// request texts, view mode, the rights gate, lookups in other lists, a
// change that another user made first, and two threads at once.
#include <gtest/gtest.h>

#include <thread>

#include "display/scripted.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/globals.h"
#include "kajto/kajto.h"
#include "support/catalog_rows.h"
#include "runtime/values.h"
#include "support/dbtest.h"
#include "support/rights_fakes.h"
#include "tevra/catalogs/catalogs.h"
#include "tevra/frame/list.h"
#include "tevra/frame/module.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/catalogs.h"
#include "tevra/resources/controls.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::department;

using tevra::test::runScript;
using tevra::test::FakeStore;
using tevra::test::StoreScope;
namespace res = tevra::res;


// Adds no setup of its own: each case stores the rows it needs, and for requests on an existing
// row it fetches that row into the DEP buffer first, because the form works on the record it finds
// there.
class Form : public tevra::test::DbTest {};

TEST_P(Form, RequestTextsShowInTheSecondZoneOfTheStatusBar) {
  department("05", "ANTIOQUIA");
  struct Case {
    int request;
    const char* text;
  };
  // Request 3 expects an empty text, so the zone must be blank there and not keep one of the other
  // texts. Each round ends with Cancel, which leaves row "05" in place for the next one.
  for (Case c : {Case{1, "Insertando Departamentos"}, Case{2, "Cambiando Departamentos"}, Case{3, ""},
                 Case{6, "View Record"}}) {
    SCOPED_TRACE(c.request);
    // Fetched again each round, because the form just closed worked on the same buffer.
    DEP.DPTO = "05";
    ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), gadu::Benign);
    runScript("call TEVR:FRMDEP@F request " + std::to_string(c.request) +
              "\nwindow \"Registro de Departamentos\"\nexpect status 2 \"" + c.text +
              "\"\npress ?Cancel\nexpect response 2\n");
  }
}

TEST_P(Form, ViewModeSavesNothingAndAnswersTwoEvenAfterOk) {
  department("05", "ANTIOQUIA");
  DEP.DPTO = "05";
  ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), gadu::Benign);
  runScript(R"(
call TEVR:FRMDEP@F request 6
window "Registro de Departamentos"
type ?DEP:NOMBRE "OTRO NOMBRE"
press ?OK
expect nowindow
expect response 2
)");
  // The fetch overwrites the buffer with the stored row, so the check below sees what the table
  // holds and not the name typed in the form.
  DEP.DPTO = "05";
  ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), gadu::Benign);
  EXPECT_EQ(DEP.NOMBRE.clip(), "ANTIOQUIA");
}

TEST_P(Form, InsertSavesAndAnswersOne) {
  runScript(R"(
call TEVR:FRMDEP@F request 1
expect focus ?DEP:DPTO
type ?DEP:DPTO "05"
type ?DEP:NOMBRE "ANTIOQUIA"
press ?OK
expect response 1
)");
  DEP.DPTO = "05";
  ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), gadu::Benign);
  EXPECT_EQ(DEP.NOMBRE.clip(), "ANTIOQUIA");
}

// A typed code with a control character (TAB, 0x01, BEL, ESC; line breaks
// in the host's entry test) is refused at its entry with the reason, and
// nothing of it is stored; the same text without it saves.
TEST_P(Form, TypedControlCharactersAreRefusedAndNothingIsStored) {
  // The split literals are needed: a hex escape takes every hex digit after it, so "\x01" written
  // together with "05" would be read as one character.
  for (const char* bad : {"0\t5", "\x01" "05", "0\a5", "\x1b" "05"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(bad)));
    // The answer is queued before the typing, because the message opens while the typed entry is
    // still being handled.
    std::string t = runScript(std::string("call TEVR:FRMDEP@F request 1\nanswer OK\ntype ?DEP:DPTO \"") + bad +
                              "\"\nexpect message \"" + rt::kControlCharacterText + "\"\npress ?Cancel\n" +
                              "expect response 2\n");
    // Steps through the table instead of fetching one code, so a department saved under some
    // altered form of the text would be found too.
    ACCESS_DEP.Open();
    ACCESS_DEP.Set(DEP.DEPLLAVE, false);
    EXPECT_NE(ACCESS_DEP.Next(), gadu::Benign) << "a department was stored\n" << t;
    ACCESS_DEP.Close();
  }
  runScript(R"(
call TEVR:FRMDEP@F request 1
type ?DEP:DPTO "05"
type ?DEP:NOMBRE "ANTIOQUIA"
press ?OK
expect response 1
)");
  DEP.DPTO = "05";
  EXPECT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), gadu::Benign);
}

TEST_P(Form, AUserWithoutTheRunRightGetsNoWindowAndNoMessage) {
  // Declared before the scope that takes its address, so it is destroyed after the scope has
  // ended.
  FakeStore store;
  store.r.run = false;
  StoreScope scope(&store);
  std::string transcript = runScript(R"(
call TEVR:FRMDEP@F request 1
expect nowindow
expect response 2
)");
  // The script only sees that no window is left at the end; the transcript also shows that none
  // was opened, and no message shown, in between.
  EXPECT_EQ(transcript.find("open"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("message"), std::string::npos) << transcript;
}

TEST_P(Form, ADeleteAsksFirstAndRemovesTheRow) {
  department("05", "ANTIOQUIA");
  DEP.DPTO = "05";
  ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), gadu::Benign);
  // Both answers to the question are tried in one run: No leaves the form open with the row still
  // there, Yes on the second OK deletes the row and gives response 1.
  runScript(R"(
call TEVR:FRMDEP@F request 3
answer No
press ?OK
window "Registro de Departamentos"
answer Yes
press ?OK
expect response 1
)");
  DEP.DPTO = "05";
  EXPECT_NE(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), gadu::Benign);
}

// The departments form, with another user changing the row right after the
// form read it.
class RacedForm : public tevra::FormFrame {
 public:
  RacedForm()
      : FormFrame({.procedureKey = "Test:FrmDEP",
                   .window = &res::TEVRA020(),
                   .table = "DEP",
                   .insertText = "Insertando Departamentos",
                   .changeText = "Cambiando Departamentos",
                   .rightsList = {},
                   .resize = {0, 0, 0}}) {}
  // Runs while the form opens, after the caller's fetch, so the form's later save meets a row
  // newer than the one it read. An ASSERT in the lambda leaves only the lambda; the form goes on.
  void OpeningCode() override {
    tevra::test::otherUser([] {
      DEP.DPTO = "05";
      ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), gadu::Benign);
      DEP.NOMBRE = "EL OTRO";
      ASSERT_EQ(ACCESS_DEP.TryUpdate(), gadu::Benign) << ACCESS_DEP.errorText();
    });
  }
};

TEST_P(Form, AChangeAnotherUserMadeFirstIsRefusedAndTheInputKept) {
  department("05", "ANTIOQUIA");
  DEP.DPTO = "05";
  ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), gadu::Benign);
  // The frame is a class of this test and not an exported procedure, so display, request and run
  // are set up by hand instead of through runScript.
  display::ScriptedDisplay d;
  display::DisplayScope scope(d);
  // The OK answers the refusal message. The form must then still be open with the typed name, and
  // Cancel ends it with response 2.
  d.load(R"(
type ?DEP:NOMBRE "MI NOMBRE"
answer OK
press ?OK
window "Registro de Departamentos"
expect ?DEP:NOMBRE "MI NOMBRE"
press ?Cancel
)");
  GLOBALREQUEST = 2;
  RacedForm wm;
  tevra::RunProcedure(wm);
  EXPECT_EQ(GLOBALRESPONSE.n(), 2);
  ASSERT_NE(d.run().lastMessage(), nullptr);
  DEP.DPTO = "05";
  ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), gadu::Benign);
  EXPECT_EQ(DEP.NOMBRE.clip(), "EL OTRO");
}

// A city form of the tests' own whose department is looked up in a list of
// departments when it does not exist.
const rt::WindowDef& cityFormWindow() {
  // The static registers the window once per process, however many cases and engines open it, and
  // each call returns that same definition.
  static const rt::WindowDef& w = res::add(res::window(
      "TEST$CITYFORM", "Ciudad de prueba", "",
      res::join({res::entry("CIU:CIUDAD", "@s5"), res::entry("CIU:DPTO", "@s2"), res::entry("CIU:NOMBRE", "@s30")},
                res::formButtons())));
  return w;
}
const rt::WindowDef& departmentsWindow() {
  static const rt::WindowDef& w = res::add(res::window(
      "TEST$DEPS", "Departamentos de prueba", "",
      {res::list("?BROWSE:1", "Queue", "23L(3)|M~Código~@s2@85L|M~Nombre~@s30@"),
       res::button("&Seleccionar", "?SELECT:2", ""), res::button("Salir", "?CLOSE", "")}));
  return w;
}

// A plain function without arguments, so that CityForm can enter it in its Calls table.
void TESTDEPS() {
  tevra::ListFrame::Setup s;
  s.procedureKey = "Test:BrwDEP";
  s.window = &departmentsWindow();
  s.table = "DEP";
  tevra::ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "DEP";
  // Rows come in code order, which the scripts rely on: with "05" and "11" stored, row 2 is "11".
  tevra::SortOrderSpec o;
  o.key = "DEPLLAVE";
  l.orders = {o};
  // In the order of the two columns in the window's list format: code, then name.
  l.fields = {"DEP:DPTO", "DEP:NOMBRE"};
  l.select = "?Select:2";
  tevra::ListFrame wm(s);
  tevra::RunProcedure(wm);
}

class CityForm : public tevra::FormFrame {
 public:
  CityForm()
      : FormFrame({.procedureKey = "Test:FrmCIU",
                   .window = &cityFormWindow(),
                   .table = "CIU",
                   .insertText = "Insertando Ciudades",
                   .changeText = "Cambiando Ciudades",
                   .rightsList = {},
                   .resize = {0, 0, 0}}) {
    // The number 1 is the one TakeAccepted passes to EntryLookup to name the list to open.
    Calls = {{1, TESTDEPS}};
  }
  // The base class handles the event first; for the department entry the lookup's answer then
  // replaces the base's. The first test keeps a pass with no accepted control from matching.
  int TakeAccepted() override {
    int answer = FormFrame::TakeAccepted();
    if (ACCEPTED() && ACCEPTED() == Control("?CIU:DPTO")) {
      ++lookups;
      return EntryLookup(ACCEPTED(), CIU.DPTO, DEP.DPTO, DEP.DEPLLAVE, 1);
    }
    return answer;
  }
  int lookups = 0;
};

// Runs the city form for an insert with `script`; answers its transcript.
std::string cityForm(const std::string& script, int* response = nullptr) {
  display::ScriptedDisplay d;
  display::DisplayScope scope(d);
  d.load(script);
  GLOBALREQUEST = 1;
  CityForm wm;
  // An exception becomes a test failure here, so the caller still gets the transcript up to that
  // point.
  try {
    tevra::RunProcedure(wm);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  if (response) *response = static_cast<int>(GLOBALRESPONSE.n());
  return d.transcript().text();
}

TEST_P(Form, AnExistingCodeIsTakenWithoutOpeningTheList) {
  department("05", "ANTIOQUIA");
  std::string t = cityForm(R"(
type ?CIU:CIUDAD "05001"
type ?CIU:DPTO "05"
expect ?CIU:DPTO "05"
type ?CIU:NOMBRE "MEDELLIN"
press ?OK
)");
  EXPECT_EQ(t.find("Departamentos de prueba"), std::string::npos) << t;
  CIU.CIUDAD = "05001";
  ASSERT_EQ(ACCESS_CIU.TryFetch(CIU.CIULLAVE), gadu::Benign);
  EXPECT_EQ(CIU.DPTO.clip(), "05");
}

TEST_P(Form, AMissingCodeIsChosenInTheListAndCopiedBackOnlyOnSelect) {
  department("05", "ANTIOQUIA");
  department("11", "BOGOTA D.C.");
  int response = 0;
  // "99" does not exist, so the list opens; Close leaves "99" in the field and the focus on it.
  // "98" opens the list again, and selecting row 2 copies "11" back.
  std::string t = cityForm(R"(
type ?CIU:CIUDAD "11001"
type ?CIU:DPTO "99"
window "Departamentos de prueba"
press ?Close
window "Ciudad de prueba"
expect ?CIU:DPTO "99"
expect focus ?CIU:DPTO
type ?CIU:DPTO "98"
window "Departamentos de prueba"
select ?BROWSE:1 2
press ?Select:2
window "Ciudad de prueba"
expect ?CIU:DPTO "11"
type ?CIU:NOMBRE "BOGOTA"
press ?OK
)",
                           &response);
  EXPECT_EQ(response, 1) << t;
  CIU.CIUDAD = "11001";
  ASSERT_EQ(ACCESS_CIU.TryFetch(CIU.CIULLAVE), gadu::Benign);
  EXPECT_EQ(CIU.DPTO.clip(), "11");
}

TEST_P(Form, OkRunsTheLookupOfAFieldTheUserNeverTouched) {
  department("11", "BOGOTA D.C.");
  // Stores a city whose department "99" does not exist. The buffer keeps this row, so the change
  // request below needs no fetch.
  ACCESS_CIU.PrimeRecord();
  CIU.CIUDAD = "11001";
  CIU.DPTO = "99";
  CIU.NOMBRE = "BOGOTA";
  ASSERT_EQ(ACCESS_CIU.TryInsert(), gadu::Benign);
  display::ScriptedDisplay d;
  display::DisplayScope scope(d);
  // Closing the list stops the save and puts the focus on the department. The second OK opens the
  // list again, where "11" is the only row; after Select the save finishes without a third OK.
  d.load(R"(
press ?OK
window "Departamentos de prueba"
press ?Close
window "Ciudad de prueba"
expect focus ?CIU:DPTO
press ?OK
window "Departamentos de prueba"
press ?Select:2
window "Ciudad de prueba"
)");
  GLOBALREQUEST = 2;
  CityForm wm;
  tevra::RunProcedure(wm);
  EXPECT_EQ(GLOBALRESPONSE.n(), 1) << d.transcript().text();
  CIU.CIUDAD = "11001";
  ASSERT_EQ(ACCESS_CIU.TryFetch(CIU.CIULLAVE), gadu::Benign);
  EXPECT_EQ(CIU.DPTO.clip(), "11");
}

TEST_P(Form, TwoThreadsKeepTheirOwnRecordsRequestsAndGlobals) {
  department("05", "ANTIOQUIA");
  department("11", "BOGOTA D.C.");
  // Runs one user's whole change inside the calling thread and hands back copies of what that
  // thread holds afterwards, since the other thread cannot look at its buffers and globals.
  auto run = [](const char* code, const char* name, int* response, std::string* saved) {
    display::ScriptedDisplay d;
    rt::setThreadDisplay(&d);
    d.load(std::string("type ?DEP:NOMBRE \"") + name + "\"\npress ?OK\n");
    tevra::Globals().SavedWorkCode = code;
    DEP.DPTO = code;
    if (ACCESS_DEP.TryFetch(DEP.DEPLLAVE) != gadu::Benign) return;
    GLOBALREQUEST = 2;
    // Caught here because an exception leaving a std::thread's function would end the whole test
    // process.
    try {
      tevra::FRMDEP();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    *response = static_cast<int>(GLOBALRESPONSE.n());
    *saved = tevra::Globals().SavedWorkCode.clip() + "/" + DEP.DPTO.clip();
    // The display is a local of this lambda, so the thread must let go of it before it is
    // destroyed.
    rt::setThreadDisplay(nullptr);
  };
  int r1 = 0, r2 = 0;
  std::string s1, s2;
  // Each run has its own otherUser, the second one entered inside the new thread. The join comes
  // before the captured results are read and before the thread object is destroyed.
  tevra::test::otherUser([&] {
    std::thread other([&] { tevra::test::otherUser([&] { run("11", "CUNDINAMARCA", &r2, &s2); }); });
    run("05", "ANTIOQUIA NUEVA", &r1, &s1);
    other.join();
  });
  EXPECT_EQ(r1, 1);
  EXPECT_EQ(r2, 1);
  // Saved work code, then department code: "05/11" would mean that one thread had seen the other's
  // record.
  EXPECT_EQ(s1, "05/05");
  EXPECT_EQ(s2, "11/11");
  DEP.DPTO = "11";
  ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), gadu::Benign);
  EXPECT_EQ(DEP.NOMBRE.clip(), "CUNDINAMARCA");
}

// TEST_P cases run only once their suite is instantiated, so this line is what makes the cases
// above run.
TEVRA_DB_TEST_SUITE(Form);

}  // namespace
