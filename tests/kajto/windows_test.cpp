// Rights in the windows through the scripted display: the gate, the update
// buttons and actions of list windows, the control rules, and the rights
// editor on Alt+F12. The rights come from the database through the store.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/scripted.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/globals.h"
#include "kajto/kajto.h"
#include "support/controls.h"
#include "support/dbtest.h"
#include "tevra/frame/list.h"
#include "tevra/frame/procedure.h"

namespace {

using kajto::Rights;
using rt::ControlDef;
using rt::Kind;

// These keys tie a window to its rights: the same text serves as procedureKey of the window and as
// the key given to setRights and setControlRule. A rule stored under another key leaves the window
// alone, as the test with "Otro:Proc" shows.
const char* const kList = "Test:BrwCIU";
const char* const kForm = "Test:FrmDEP";

using tevra::test::button;
using tevra::test::control;
using tevra::test::entry;
using tevra::test::list;
// Nests the controls two levels deep, fields inside a Tab and the Tab inside a Sheet. Rights
// labels such as ?DEP:NOMBRE therefore have to be found below the top level of the window.
ControlDef sheet(std::string label, std::string tabText, std::vector<ControlDef> inside) {
  ControlDef t = control(Kind::Tab, {}, std::move(tabText));
  t.children = std::move(inside);
  ControlDef s = control(Kind::Sheet, std::move(label));
  s.children = {t};
  return s;
}

// Built on the first call and kept for the rest of the run, because DepartmentForm stores the
// address of the result and not a copy.
const rt::WindowDef& formWindow() {
  static const rt::WindowDef def = [] {
    rt::WindowDef d;
    d.resource = "TEST$FRMDEP";
    d.title = "Registro de Departamentos";
    d.controls = {
        sheet("?CURRENTTAB", "General",
              {entry("DEP:DPTO", "@s2"), entry("DEP:NOMBRE", "@s30"), entry("DEP:PAIS", "@s15")}),
        button("?OK", "Aceptar"),
        button("?CANCEL", "Cancelar"),
        button("?HELP", "Ayuda"),
    };
    return d;
  }();
  return def;
}

// The order matters: the rights editor lists the controls in this order, so ?OK is row 4 and ?Help
// row 6 in the scripts below. The window itself spells two of them ?CANCEL and ?HELP, so the tests
// also rely on labels matching whatever their case.
const std::vector<std::string> kFormRights = {"?DEP:DPTO", "?DEP:NOMBRE", "?DEP:PAIS", "?OK", "?Cancel", "?Help"};

// The requests the form was called with, in order.
std::vector<int>& formRequests() {
  // One log for the whole process, so SetUp and each list case must clear it. FormProcedure alone
  // writes to it; a form opened through the fixture's form() leaves no entry.
  static std::vector<int> v;
  return v;
}

// Opened in two ways: directly by the fixture's form(), and by FormProcedure when a list window or
// its ?Otro button calls it.
class DepartmentForm : public tevra::FormFrame {
 public:
  DepartmentForm()
      : FormFrame({.procedureKey = kForm,
                   .window = &formWindow(),
                   .table = "DEP",
                   .insertText = "Insertando Departamentos",
                   .changeText = "Cambiando Departamentos",
                   .rightsList = kFormRights,
                   .resize = {0, 0, 0}}) {}
};

void FormProcedure() {
  // Noted before the form exists, so the log holds the request as the caller left it, whatever the
  // form does with it afterwards.
  formRequests().push_back(tevra::GlobalRequest());
  DepartmentForm wm;
  tevra::RunProcedure(wm);
}

// Labels ending in :3 belong to the departments in ?BROWSE:1, the bare ones to the cities in
// ?LIST. ?Otro belongs to neither list and so stays visible whatever the update rights are.
const rt::WindowDef& listWindow() {
  static const rt::WindowDef def = [] {
    rt::WindowDef d;
    d.resource = "TEST$BRWCIU";
    d.title = "Ciudades";
    d.controls = {
        list("?BROWSE:1", "23L(3)|M~Código~L(0)@s2@?85L|M~Nombre~@s30@"),
        sheet("?CURRENTTAB", "Departamento", {entry("DEP:DPTO", "@s2")}),
        button("?Insert:3", "&Insertar"),
        button("?Change:3", "&Cambiar"),
        button("?Delete:3", "&Borrar"),
        sheet("?SHEET2", "Ciudades", {entry("CIU:CIUDAD", "@s5")}),
        list("?LIST", "27L(3)|M~Ciudad~L(1)@s5@?120L(1)|M~Nombre~@s30@"),
        button("?Insert", "Ins&ertar"),
        button("?Change", "Ca&mbiar"),
        button("?Delete", "Bor&rar"),
        button("?Otro", "&Otro"),
        button("?Close", " Salir"),
        button("?Help", "Ayuda"),
    };
    return d;
  }();
  return def;
}

// Sets up two lists that both dispatch to procedure 1, which CitiesList maps to FormProcedure. An
// update started from either list thus ends up in formRequests().
tevra::ListFrame::Setup listSetup() {
  tevra::ListFrame::Setup s;
  s.procedureKey = kList;
  s.window = &listWindow();
  s.table = "CIU";
  s.openRelated = true;
  s.rightsList = {"?DEP:DPTO", "?Insert:3", "?Change:3", "?Delete:3", "?CIU:CIUDAD", "?Insert",
                  "?Change",   "?Delete",   "?Otro",     "?Close",    "?Help"};
  s.resize = {0, 0, 0};
  // The reference is good only until the next emplace_back on s.lists, which may move the
  // elements. Finish filling deps before cities is added.
  tevra::ListSpec& deps = s.lists.emplace_back();
  deps.list = "?BROWSE:1";
  deps.table = "DEP";
  tevra::SortOrderSpec& byCode = deps.orders.emplace_back();
  byCode.key = "DEPLLAVE";
  byCode.locator = tevra::Locator::Entry;
  byCode.locatorControl = "?DEP:DPTO";
  byCode.locatorField = "DEP:DPTO";
  deps.fields = {"DEP:DPTO", "DEP:NOMBRE"};
  deps.insert = "?Insert:3";
  deps.change = "?Change:3";
  deps.remove = "?Delete:3";
  deps.dispatch = 1;
  tevra::ListSpec& cities = s.lists.emplace_back();
  cities.list = "?LIST";
  cities.table = "CIU";
  tevra::SortOrderSpec& byDept = cities.orders.emplace_back();
  byDept.key = "CIULLAVE1";
  byDept.locator = tevra::Locator::Entry;
  byDept.locatorControl = "?CIU:CIUDAD";
  byDept.locatorField = "CIU:CIUDAD";
  // Ties the second list to the first: the cities are ranged on CIU:DPTO by the DEP record.
  byDept.rangeField = "CIU:DPTO";
  byDept.rangeParent = "DEP";
  cities.fields = {"CIU:CIUDAD", "CIU:NOMBRE", "CIU:DPTO"};
  cities.insert = "?Insert";
  cities.change = "?Change";
  cities.remove = "?Delete";
  cities.dispatch = 1;
  return s;
}

// The list window, noting the lists' actions once the rights are applied,
// and a button that calls the form to change a record, as the buttons of
// other procedures do.
class CitiesList : public tevra::ListFrame {
 public:
  // Number 1 has to agree with the dispatch value in listSetup() and with the Run call for ?Otro.
  CitiesList() : ListFrame(listSetup()) { Calls = {{1, FormProcedure}}; }
  struct Actions {
    bool insert, change, remove, popup;
  };
  // Gets one entry per list, in the order of Lists, each time OpeningCode runs. The tests expect
  // exactly two after one opening.
  std::vector<Actions> actions;
  std::vector<int> answers;

  using ListFrame::Run;
  // Keeps what the called procedure answered, so a test can tell a cancelled form from a completed
  // one. The using declaration above is needed because this override would otherwise hide the
  // other Run overloads of ListFrame.
  int Run(int number, int request) override {
    int a = ListFrame::Run(number, request);
    answers.push_back(a);
    return a;
  }
  // The first condition keeps a zero ACCEPTED() from matching a control that was not found. ?Otro
  // asks for ChangeRecord by itself, without the update buttons of either list, and the base class
  // still handles the event afterwards.
  int TakeAccepted() override {
    if (ACCEPTED() && ACCEPTED() == Control("?Otro")) Run(1, ChangeRecord);
    return ListFrame::TakeAccepted();
  }

 protected:
  // An action counts as present when its control number is not zero, and the popup when its
  // pointer is set. This is separate from visibility: a button can be visible while its action is
  // gone.
  void OpeningCode() override {
    for (auto& b : Lists)
      actions.push_back({b->INSERTCONTROL != 0, b->CHANGECONTROL != 0, b->DELETECONTROL != 0, b->POPUP != nullptr});
  }
};

// Counts the rule questions the windows ask.
class CountingStore : public kajto::Database {
 public:
  using Database::Database;
  std::string controlRule(std::string_view group, std::string_view key, std::string_view label) override {
    // Counted before the read, so a question that throws is counted too.
    ++ruleQuestions;
    return Database::controlRule(group, key, label);
  }
  // With `adminUnreadable`, who is an administrator cannot be read (the
  // database refused the read).
  bool isAdministrator(std::string_view user) override {
    // Throwing differs from answering false: the caller has to report that it could not find out,
    // not that the user is no administrator. The text turns up again in the message the editor is
    // expected to show.
    if (adminUnreadable) throw std::runtime_error("no se pudo leer la tabla KGRP");
    return Database::isAdministrator(user);
  }
  int ruleQuestions = 0;
  bool adminUnreadable = false;
};

struct Outcome {
  // Stays -1 when the script fails before Run returns.
  int response = -1;
  std::string transcript;
};

// Plays the script against the window. The scope must be in place before Run, since the window
// talks to the current display, and it is declared after the display so that it is released first.
// A failed script becomes a test failure with the transcript attached, and the caller still gets
// an Outcome; other exceptions pass through.
Outcome runScript(WINDOWMANAGER& wm, const std::string& script) {
  display::ScriptedDisplay d;
  d.load(script);
  display::DisplayScope scope(d);
  Outcome r;
  try {
    r.response = wm.Run();
    d.runTopLevel();
  } catch (const display::ScriptFailure& f) {
    ADD_FAILURE() << f.what() << "\n" << d.transcript().text();
  }
  r.transcript = d.transcript().text();
  return r;
}

// Each test starts with a fresh store, user luis in group VENT, two departments and one city.
// Tests that need an administrator switch KAJ.USUARIO to admin before opening a window.
class RightsInWindows : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    store = std::make_unique<CountingStore>("TEVRA");
    ASSERT_TRUE(store->bootstrap("admin"));
    // The store is handed over as a plain pointer; the fixture keeps ownership and must take it
    // back in TearDown before destroying it.
    kajto::setStore(store.get());
    store->addUser("admin", "luis", "VENT");
    // In these initialisers the second flag is add and the last is viewOnly. Here luis may do
    // everything on the form, so what the tests see comes from control rules or from the request,
    // unless they change the rights.
    store->setRights("admin", "VENT", kForm, Rights{true, true, true, true, false});
    KAJ.APLICACION = "TEVRA";
    KAJ.CNFOPCION = "2.1";
    // Decides whose rights and rules apply; set again for each test because several of them change
    // it.
    KAJ.USUARIO = "luis";
    formRequests().clear();
    ACCESS_DEP.Open();
    ACCESS_CIU.Open();
    for (auto [code, name] : {std::pair{"05", "Antioquia"}, std::pair{"08", "Atlántico"}}) {
      ACCESS_DEP.PrimeRecord();
      DEP.DPTO = code;
      DEP.NOMBRE = name;
      ASSERT_EQ(ACCESS_DEP.TryInsert(), gadu::Benign) << ACCESS_DEP.errorText();
    }
    ACCESS_CIU.PrimeRecord();
    CIU.CIUDAD = "05001";
    CIU.DPTO = "05";
    CIU.NOMBRE = "Medellín";
    ASSERT_EQ(ACCESS_CIU.TryInsert(), gadu::Benign) << ACCESS_CIU.errorText();
  }
  // Undoes SetUp in reverse. The global store pointer is cleared before the store is destroyed, so
  // it never points to a dead object, and the base class goes last.
  void TearDown() override {
    ACCESS_CIU.Close();
    ACCESS_DEP.Close();
    kajto::setStore(nullptr);
    store.reset();
    DbTest::TearDown();
  }
  // Opens the form for `request` on department 05.
  Outcome form(int request, const std::string& script) {
    // The record has to be in the DEP buffer and the request in the global variable before the
    // form is built and run. A change or a view thus starts from department 05.
    DEP.DPTO = "05";
    EXPECT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), gadu::Benign);
    tevra::SetGlobalRequest(request);
    DepartmentForm wm;
    Outcome r = runScript(wm, script);
    // Copied out because the window is destroyed on return while the tests still look at its list
    // of controls.
    queue = wm.KAJQUEUECTL;
    return r;
  }
  std::unique_ptr<CountingStore> store;
  KAJQUEUECTL_t queue;
};

// ---- list windows ---------------------------------------------------------------------

struct ListCase {
  // One set of rights with its expected result. The visible buttons and the available actions are
  // listed apart because they need not agree.
  const char* name;
  Rights rights;
  bool insertShown, changeShown, deleteShown;  // on both lists
  CitiesList::Actions actions;                 // of both lists
  int insertRequest;                           // the form's request from ?Insert:3; 0: not pressed
  int otherRequest;                            // the form's request from ?Otro
};

// Generates a script for each case, runs a new list window with it, and then compares the form
// requests and the actions noted at opening.
TEST_P(RightsInWindows, ListButtonsAndActionsFollowTheRights) {
  // ?Otro asks for a change, which arrives as 2 in three rows. With no rights at all it arrives as
  // 6, as does the insert, so both open the form for viewing while the buttons stay visible. With
  // view only the buttons go, yet ?Otro still gets its 2.
  const ListCase cases[] = {
      {"no rights at all", {true, false, false, false, false}, true, true, true, {true, true, true, false}, 6, 6},
      {"view only", {true, false, false, false, true}, false, false, false, {false, false, false, false}, 0, 2},
      {"all rights", {true, true, true, true, false}, true, true, true, {true, true, true, true}, 1, 2},
      {"insert only", {true, true, false, false, false}, true, false, false, {true, false, false, false}, 1, 2},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    store->setRights("admin", "VENT", kList, c.rights);
    // The log outlives the window, so without this the requests of the previous case would be
    // compared again.
    formRequests().clear();
    std::string script;
    auto shown = [&](const char* label, bool visible) {
      script += std::string("expect ") + (visible ? "visible " : "hidden ") + label + "\n";
    };
    // Both lists are held to the same expectation, since the rights belong to the procedure and
    // not to a single list.
    for (const char* suffix : {":3", ""}) {
      shown((std::string("?Insert") + suffix).c_str(), c.insertShown);
      shown((std::string("?Change") + suffix).c_str(), c.changeShown);
      shown((std::string("?Delete") + suffix).c_str(), c.deleteShown);
    }
    script += "expect visible ?Otro\n";
    // In view mode even OK saves nothing.
    if (c.insertRequest)
      script += std::string("press ?Insert:3\nwindow \"Registro de Departamentos\"\npress ") +
                (c.insertRequest == ViewRecord ? "?OK" : "?CANCEL") + "\n";
    script += "press ?Otro\nwindow \"Registro de Departamentos\"\npress ?CANCEL\npress ?Close\n";

    CitiesList wm;
    runScript(wm, script);
    // Follows the order of the script, ?Insert:3 before ?Otro: "insert only" expects 1 then 2,
    // "view only" just 2 because the hidden button is not pressed.
    std::vector<int> expectedRequests;
    if (c.insertRequest) expectedRequests.push_back(c.insertRequest);
    expectedRequests.push_back(c.otherRequest);
    EXPECT_EQ(formRequests(), expectedRequests);
    ASSERT_EQ(wm.actions.size(), 2u);
    for (const auto& a : wm.actions) {
      EXPECT_EQ(a.insert, c.actions.insert);
      EXPECT_EQ(a.change, c.actions.change);
      EXPECT_EQ(a.remove, c.actions.remove);
      EXPECT_EQ(a.popup, c.actions.popup);
    }
    // A form opened in view mode answers 2, even after OK.
    if (c.rights.add + c.rights.change + c.rights.erase + c.rights.viewOnly == 0) {
      // Two answers, one from the ?Insert:3 form closed with ?OK and one from the ?Otro form
      // closed with ?CANCEL.
      EXPECT_EQ(wm.answers, (std::vector<int>{RequestCancelled, RequestCancelled}));
    }
  }
  // Nothing was inserted through the view-mode form.
  DEP.DPTO = "";
  ACCESS_DEP.Set(DEP.DEPLLAVE, false);
  int rows = 0;
  while (ACCESS_DEP.Next() == gadu::Benign) ++rows;
  // Still the 05 and 08 that SetUp inserted.
  EXPECT_EQ(rows, 2);
}

// The rule names one button, but the insert action disappears from both lists, and the popup with
// it. ?Insert stays visible and pressing it calls no form, which the script checks by finding the
// list window still in front.
TEST_P(RightsInWindows, AHiddenInsertButtonTakesInsertFromBothLists) {
  store->setRights("admin", "VENT", kList, Rights{true, true, true, true, false});
  // A rule is two characters: the number first, then a qualifier that may be blank. The editor
  // fills them from ?SCCNOEJEC and ?SCCVER.
  store->setControlRule("admin", "VENT", kList, "?Insert:3", "1 ");
  CitiesList wm;
  runScript(wm, R"(
    expect hidden ?Insert:3
    expect visible ?Insert
    press ?Insert
    window "Ciudades"
    press ?Close
  )");
  EXPECT_TRUE(formRequests().empty());
  ASSERT_EQ(wm.actions.size(), 2u);
  for (const auto& a : wm.actions) {
    EXPECT_FALSE(a.insert);
    EXPECT_TRUE(a.change);
    EXPECT_FALSE(a.popup);
  }
}

// ---- control rules on a form -----------------------------------------------------------------

struct RuleCase {
  // One rule on one control of the form, with the request it is opened for, because rule 2 depends
  // on the request.
  const char* name;
  const char* label;
  const char* rule;
  int request;
  const char* expectation;  // what the script expects of the control
};

TEST_P(RightsInWindows, ControlRulesOnAForm) {
  // Rule 2 with a qualifier disables the control on a change but not on an insert or a view. Rule
  // 1 hides the control, or disables it when the qualifier is D or d: "1X" hides ?Help, "1d"
  // leaves it visible but disabled.
  const RuleCase cases[] = {
      {"rule 2 disables when changing", "?DEP:NOMBRE", "2X", ChangeRecord, "disabled"},
      {"rule 2 leaves an insert alone", "?DEP:NOMBRE", "2X", InsertRecord, "enabled"},
      {"rule 2 leaves a view alone", "?DEP:NOMBRE", "2X", ViewRecord, "enabled"},
      {"rule 2 with blank does nothing", "?DEP:NOMBRE", "2 ", ChangeRecord, "enabled"},
      {"rule 1 hides OK", "?OK", "1 ", InsertRecord, "hidden"},
      {"rule 1 hides Help", "?Help", "1X", ChangeRecord, "hidden"},
      {"rule 1 with D disables OK", "?OK", "1D", InsertRecord, "disabled"},
      {"rule 1 with d disables Help", "?Help", "1d", InsertRecord, "disabled"},
      {"other rules do nothing", "?DEP:PAIS", "3D", ChangeRecord, "enabled"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    store->setControlRule("admin", "VENT", kForm, c.label, c.rule);
    std::string script = std::string("expect ") + c.expectation + " " + c.label + "\n";
    // Rule 1 can hide or disable, so a disabled control must also be shown to be visible.
    if (std::string(c.expectation) == "disabled") script += std::string("expect visible ") + c.label + "\n";
    script += "press ?CANCEL\n";
    form(c.request, script);
    // Two blanks mean no rule. Without this reset a rule would carry over into the next case; four
    // of them share ?DEP:NOMBRE.
    store->setControlRule("admin", "VENT", kForm, c.label, "  ");
  }
}

// A form whose procedure has no rules must not ask about its controls one by one, but its queue of
// controls has to be complete anyway, because the rights editor works from it.
TEST_P(RightsInWindows, WithoutProcedureRulesNoControlIsAskedButTheListIsFilled) {
  store->setControlRule("admin", "VENT", "Otro:Proc", "?OK", "1 ");
  store->ruleQuestions = 0;
  form(InsertRecord, "expect visible ?OK\nexpect enabled ?DEP:DPTO\npress ?CANCEL\n");
  EXPECT_EQ(store->ruleQuestions, 0);
  ASSERT_EQ(queue.Records(), kFormRights.size());
  for (std::size_t i = 0; i < kFormRights.size(); ++i) EXPECT_EQ(queue.rows[i].NOMBRECONTROL, kFormRights[i]);

  // With a rule for the procedure every control of the list is asked.
  store->setControlRule("admin", "CONS", kForm, "?OK", "1 ");  // another group's rule
  form(InsertRecord, "expect visible ?OK\npress ?CANCEL\n");
  EXPECT_EQ(store->ruleQuestions, static_cast<int>(kFormRights.size()));
}

// The user was never added to the store. The script is empty because no window and no message may
// appear that it would have to answer.
TEST_P(RightsInWindows, TheGateClosesSilently) {
  KAJ.USUARIO = "intruso";
  Outcome r = form(InsertRecord, "");
  EXPECT_NE(r.response, RequestCompleted);
  EXPECT_EQ(r.transcript.find("open"), std::string::npos) << r.transcript;
  EXPECT_EQ(r.transcript.find("message"), std::string::npos) << r.transcript;
}

// ---- the rights hot key -------------------------------------------------------------------------

TEST_P(RightsInWindows, AltF12AnsweredCancelLeavesTheWindowAsItWas) {
  // The question is answered before it is checked, so the expect lines look back at a message
  // already closed. Cancel is also the default button, which the transcript check below confirms.
  Outcome r = form(InsertRecord, R"(
    key Alt+F12
    answer Cancel
    expect message "Define Seguridad en TEVRA| para el Procedimiento :| ? Test:FrmDEP"
    expect caption "TEVRA VERSION 2.1"
    window "Registro de Departamentos"
    expect visible ?OK
    press ?CANCEL
  )");
  EXPECT_NE(r.transcript.find("icon information buttons Yes|Cancel default Cancel -> Cancel"), std::string::npos)
      << r.transcript;
  EXPECT_EQ(r.transcript.find("Seguridad de los Controles"), std::string::npos);
}

// Luis has no rights on KAJ045, the editor's own procedure, so Yes leads back to the form without
// a word. KAJ.PROCESO has nevertheless been set to the form's key.
TEST_P(RightsInWindows, AltF12YesWithoutTheEditorsRightDoesNothingMore) {
  Outcome r = form(InsertRecord, "key Alt+F12\nanswer Yes\nwindow \"Registro de Departamentos\"\npress ?CANCEL\n");
  EXPECT_EQ(r.transcript.find("Seguridad de los Controles"), std::string::npos) << r.transcript;
  EXPECT_EQ(KAJ.PROCESO.clip(), kForm);
}

TEST_P(RightsInWindows, AltF12YesOpensTheEditorAndAnAdministratorSavesARule) {
  KAJ.USUARIO = "admin";
  // The group is typed as "vent" and the rule is found under VENT. ?ASIGNAR puts the values into
  // the row and ?OK saves them: "1" and "D" become the stored rule "1D".
  form(InsertRecord, R"(
    key Alt+F12
    answer Yes
    window "Seguridad de los Controles"
    expect ?PROCESO "Test:FrmDEP"
    expect rows ?LISTA 6
    expect row ?LISTA 1 "?DEP:DPTO"
    expect row ?LISTA 4 "?OK"
    type ?GRUPO "vent"
    select ?LISTA 4
    type ?SCCNOEJEC "1"
    type ?SCCVER "D"
    press ?ASIGNAR
    expect row ?LISTA 4 "?OK|1|D"
    press ?OK
    window "Registro de Departamentos"
    press ?CANCEL
  )");
  EXPECT_EQ(store->controlRule("VENT", kForm, "?OK"), "1D");
  // The rule went to the group typed in the editor and to no rule of ADMI.
  EXPECT_EQ(store->controlRule("ADMI", kForm, "?OK"), "  ");
  // luis's next opening of the form applies it.
  KAJ.USUARIO = "luis";
  form(InsertRecord, "expect disabled ?OK\npress ?CANCEL\n");
}

// The viewOnly right on KAJ045 is enough to open the editor and to edit rows, but the save is
// refused as a whole. The editor stays open afterwards, so the script has to cancel it before it
// is back on the form.
TEST_P(RightsInWindows, TheEditorShowsTheRulesButOnlyAnAdministratorSaves) {
  store->setRights("admin", "VENT", "KAJ045", Rights{true, false, false, false, true});
  store->setControlRule("admin", "VENT", kForm, "?Help", "1 ");
  form(InsertRecord, R"(
    key Alt+F12
    answer Yes
    window "Seguridad de los Controles"
    expect ?GRUPO "VENT"
    expect row ?LISTA 6 "?Help|1"
    select ?LISTA 4
    type ?SCCNOEJEC "1"
    press ?ASIGNAR
    press ?OK
    answer OK
    expect message "Solo un administrador puede cambiar la seguridad de los controles.|No se guardó ningún cambio."
    press ?CANCEL
    window "Registro de Departamentos"
    press ?CANCEL
  )");
  EXPECT_EQ(store->controlRule("VENT", kForm, "?OK"), "  ");
  EXPECT_EQ(store->controlRule("VENT", kForm, "?Help"), "1 ");
}

// Assigned changes survive a switch of group inside the editor: the rule for CONS is kept while
// VENT is edited, and a single ?OK writes both.
TEST_P(RightsInWindows, TheEditorSavesSeveralGroupsAtOnceAndClearsARule) {
  store->setControlRule("admin", "VENT", kForm, "?Help", "1 ");
  KAJ.USUARIO = "admin";
  form(InsertRecord, R"(
    key Alt+F12
    answer Yes
    window "Seguridad de los Controles"
    type ?GRUPO "CONS"
    select ?LISTA 2
    type ?SCCNOEJEC "2"
    type ?SCCVER "X"
    press ?ASIGNAR
    expect row ?LISTA 2 "?DEP:NOMBRE|2|X"
    type ?GRUPO "VENT"
    expect row ?LISTA 2 "?DEP:NOMBRE||"
    expect row ?LISTA 6 "?Help|1|"
    select ?LISTA 6
    type ?SCCNOEJEC ""
    press ?ASIGNAR
    press ?OK
    window "Registro de Departamentos"
    press ?CANCEL
  )");
  EXPECT_EQ(store->controlRule("CONS", kForm, "?DEP:NOMBRE"), "2X");
  EXPECT_EQ(store->controlRule("VENT", kForm, "?Help"), "  ");
  // What remains is the CONS rule. The cleared one no longer counts as a rule, so a procedure can
  // get back to having none.
  EXPECT_EQ(store->rules(kForm).size(), 1u);
}

// Rules the editor cannot read are not shown as none (where an
// administrator would set again what is already stored): the editor says
// why, once, and does not open.
TEST_P(RightsInWindows, TheEditorWhoseRulesCannotBeReadSaysSoAndDoesNotOpen) {
  store->setControlRule("admin", "VENT", kForm, "?Help", "1 ");
  KAJ.USUARIO = "admin";
  // Set by hand because KAJ045 is called directly here, without the hot key that would have done
  // it. The message names this procedure.
  KAJ.PROCESO = kForm;
  gadu::FileManager& kctl = gadu::access("KCTL");
  kctl.Open();
  // Renaming the table makes the read of the rules fail while the rest of the database keeps
  // working. It has to be renamed back before the stored rule is checked at the end.
  ASSERT_EQ(kctl.Sql("ALTER TABLE KCTL RENAME TO KCTL_GONE"), gadu::Benign) << kctl.errorText();
  kctl.Close();
  display::ScriptedDisplay d;
  // The script has one answer for one message and then requires that no window is open.
  d.load("answer OK\nexpect nowindow\n");
  std::string t;
  {
    display::DisplayScope scope(d);
    KAJQUEUECTL_t controls;
    for (const std::string& label : kFormRights) controls.Add(label);
    KAJQUEUECMP_t fields;
    try {
      KAJ045(controls, fields);
      d.runTopLevel();
    } catch (const display::ScriptFailure& f) {
      ADD_FAILURE() << f.what() << "\n" << d.transcript().text();
    } catch (const std::exception& e) {
      // The editor has to turn the failed read into its message; an exception that reaches this
      // point fails the test.
      ADD_FAILURE() << "escaped: " << e.what() << "\n" << d.transcript().text();
    }
    t = d.transcript().text();
  }
  kctl.Open();
  ASSERT_EQ(kctl.Sql("ALTER TABLE KCTL_GONE RENAME TO KCTL"), gadu::Benign) << kctl.errorText();
  kctl.Close();
  const std::string said = "No se pueden leer las reglas de los controles de Test:FrmDEP; el editor no se abre.";
  const std::size_t first = t.find(said);
  EXPECT_NE(first, std::string::npos) << t;
  // The search resumes one character after the first hit. If there was no hit, npos + 1 wraps to 0
  // and the whole text is searched again, which is harmless.
  EXPECT_EQ(t.find(said, first + 1), std::string::npos) << t;  // once
  EXPECT_EQ(t.find("Seguridad de los Controles"), std::string::npos) << t;
  EXPECT_EQ(store->controlRule("VENT", kForm, "?Help"), "1 ");
}

// A save whose administrator cannot be read is refused with the reason;
// the editor stays open with its changes and nothing is written.
TEST_P(RightsInWindows, TheEditorsSaveWhoseAdministratorCannotBeReadSavesNothing) {
  // The refusal must keep the work: row 4 still shows the assigned "1" after the message, while
  // the store keeps its blank rule.
  KAJ.USUARIO = "admin";
  store->adminUnreadable = true;
  Outcome r = form(InsertRecord, R"(
    key Alt+F12
    answer Yes
    window "Seguridad de los Controles"
    type ?GRUPO "VENT"
    select ?LISTA 4
    type ?SCCNOEJEC "1"
    press ?ASIGNAR
    press ?OK
    answer OK
    expect message "No se guardaron las reglas: no se pudo leer la tabla KGRP"
    expect row ?LISTA 4 "?OK|1|"
    press ?CANCEL
    window "Registro de Departamentos"
    press ?CANCEL
  )");
  store->adminUnreadable = false;
  EXPECT_EQ(store->controlRule("VENT", kForm, "?OK"), "  ");
}

// Tests written with TEST_P need their suite instantiated with parameters before they run; this
// line does it for the fixture.
TEVRA_DB_TEST_SUITE(RightsInWindows);

}  // namespace
