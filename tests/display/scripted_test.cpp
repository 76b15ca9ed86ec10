// The scripted display driving a small window of the tests' own through a
// tiny event loop: events and state of each step, message boxes, the stop
// routine, expectations, transcripts, and failing at once when the script
// runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "display/scripted.h"

namespace {

using display::ScriptedDisplay;
using display::ScriptFailure;
using rt::ControlDef;
using rt::EventKind;
using rt::Kind;

ControlDef make(Kind kind, std::string text, std::string label, std::vector<ControlDef> children = {}) {
  ControlDef c;
  c.kind = kind;
  c.text = std::move(text);
  c.label = std::move(label);
  c.children = std::move(children);
  return c;
}

// The numbers that events carry follow the order of this tree, each parent before its children,
// starting at 1: the sheet is 1, the code entry 3, the list 5, ?OK 11. Inserting a control shifts
// the numbers the tests compare.
rt::WindowDef testWindow() {
  rt::WindowDef w;
  w.resource = "TEST$SCRIPTED";
  w.title = "Prueba";
  ControlDef code = make(Kind::Entry, "", "");
  // Ties the entry to the variable that Loop adds under the same name. The entry has no label, and
  // scripts call it ?LOC:CODE.
  code.use = "LOC:CODE";
  code.picture = "@s4";
  ControlDef shownOnly = make(Kind::Entry, "", "?SHOWN");
  shownOnly.readOnly = true;
  ControlDef list = make(Kind::List, "", "?BROWSE:1");
  list.format = "20L~Código~@s2@80L~Nombre~@s30@";
  ControlDef ok = make(Kind::Button, "&Aceptar", "?OK");
  ok.defaultButton = true;
  ControlDef option = make(Kind::Option, "Estado", "?ESTADO",
                           {make(Kind::Radio, "Activo", "?R1"), make(Kind::Radio, "Retirado", "?R2")});
  ControlDef check = make(Kind::Check, "Marcado", "?MARCA");
  w.controls = {make(Kind::Sheet, "", "?CURRENTTAB",
                     {make(Kind::Tab, "General", "?TAB1", {code, shownOnly, list}),
                      make(Kind::Tab, "Otros", "?TAB2", {option, check})}),
                ok, make(Kind::Button, "Cancelar", "?CANCEL"), make(Kind::Button, "Borrar", "?DELETE")};
  // Added last, so it is number 14 and the controls before it keep theirs. Each choice pairs the
  // text shown with the value stored.
  ControlDef account = make(Kind::DropList, "", "?TIPO");
  account.use = "LOC:TIPO";
  account.choices = {{"Cuenta Propia", "P"}, {"Cuenta Ajena", "A"}};
  w.controls.push_back(account);
  return w;
}

// The tests' own event loop: every event is recorded; ?DELETE asks for
// confirmation; ?OK and close end the window.
struct Loop {
  std::vector<rt::Event> events;
  std::vector<int> answers;
  std::string code = "AB";
  std::string account = "P";
  rt::Locals locals;
  // The names match the `use` of the entry and the drop list, which is how what the script enters
  // ends up in `code` and `account`, where the tests read it.
  Loop() {
    locals.add("LOC:CODE", code, 4);
    locals.add("LOC:TIPO", account, 1);
  }

  void run(const rt::WindowDef& def) {
    rt::Window* w = rt::openWindow(def);
    // Closes the window on each way out of the loop, including the exception of a failed script; a
    // test checks that no window is left open then.
    struct Closer {
      rt::Window* w;
      ~Closer() { rt::closeWindow(w); }
    } closer{w};
    auto& list = w->control("?BROWSE:1")->rows;
    // Scripts address these rows by number from 1 or by first column, so row 2 and "05" are the
    // same one.
    list = {{{"01", "Antioquia"}}, {{"05", "Boyacá"}}, {{"08", "Caldas"}}};
    // The script's Alt+F12 raises an event because the key is alerted here; History is not alerted
    // and raises none.
    w->alert(rt::KeyAltF12);
    w->setStatus(2, "Insertando Pruebas");
    for (;;) {
      // Events already waiting are used up before the display is asked, since one step of the
      // script can raise several.
      rt::Event e = w->hasEvent() ? w->take() : rt::display().next(*w);
      events.push_back(e);
      if (e.kind == EventKind::CloseWindow) return;
      if (e.kind == EventKind::Accepted) {
        const auto& c = w->at(e.control);
        // Brings the entered value into the variable before the loop acts on the control.
        if (c.def->kind == Kind::Entry || c.def->kind == Kind::DropList) w->update(e.control);
        if (c.label == "?DELETE")
          answers.push_back(rt::Message("¿Borrar?|Seguro", "Confirmar", rt::Icon::Question,
                                        rt::BUTTON_YES | rt::BUTTON_NO, rt::BUTTON_NO));
        if (c.label == "?OK") {
          w->response = 1;
          return;
        }
      }
      w->display();
    }
  }
};

class Scripted : public ::testing::Test {
 protected:
  // Each test gets a fresh definition and may change it before calling `run`.
  void SetUp() override { def_ = testWindow(); }
  // Runs `script` with the loop; answers the failure text ("" when none).
  std::string run(const std::string& script) {
    d_.load(script);
    // Must exist before the loop starts, because the loop gets its events through rt::display().
    display::DisplayScope scope(d_);
    try {
      loop_.run(def_);
      // Steps left after the window has closed, such as "expect nowindow", run here.
      d_.runTopLevel();
    } catch (const ScriptFailure& f) {
      return f.what();
    }
    return {};
  }
  rt::WindowDef def_;
  ScriptedDisplay d_;
  Loop loop_;
};

TEST_F(Scripted, TypingSetsTheTextAndAcceptsTheEntry) {
  // The entry is named once in small letters and otherwise in capitals; both must reach the same
  // control.
  EXPECT_EQ(run("window \"Prueba\"\n"
                "expect ?LOC:CODE \"AB\"\n"
                "type ?loc:code \"XY\"\n"
                "expect ?LOC:CODE \"XY\"\n"
                "press ?OK\n"),
            "");
  EXPECT_EQ(loop_.code, "XY");
  ASSERT_GE(loop_.events.size(), 2u);
  EXPECT_EQ(loop_.events[0].kind, EventKind::Accepted);  // the focus already was on the entry
  EXPECT_EQ(loop_.events[0].control, 3);
  EXPECT_EQ(loop_.events.back().control, 11);  // ?OK
}

TEST_F(Scripted, ListStepsRaiseSelectionChoiceKeysAndHeaderEvents) {
  EXPECT_EQ(run("select ?BROWSE:1 2\n"
                "expect ?BROWSE:1 selected 2\n"
                "choose ?BROWSE:1 \"08\"\n"
                "listkey ?BROWSE:1 \"c\"\n"
                "key PgDn\n"
                "click ?BROWSE:1 header 2 shift\n"
                "expect row ?BROWSE:1 2 \"05|Boyacá\"\n"
                "expect ?BROWSE:1 rows 3\n"
                "close\n"),
            "");
  std::vector<std::pair<EventKind, int>> kinds;
  for (auto& e : loop_.events) kinds.emplace_back(e.kind, e.value);
  // Choosing a row gives two events, the new selection and then the acceptance, each with the row
  // number. The expect steps add nothing to the list.
  const std::vector<std::pair<EventKind, int>> want = {
      {EventKind::Selected, 0},       {EventKind::NewSelection, 2}, {EventKind::NewSelection, 3},
      {EventKind::Accepted, 3},       {EventKind::ListKey, 0},      {EventKind::PageDown, 0},
      {EventKind::HeaderPressed, 2},  {EventKind::CloseWindow, 0}};
  EXPECT_EQ(kinds, want);
  // An accepted list row carries the double-click key, as if the row had been clicked twice.
  EXPECT_EQ(loop_.events[3].key, rt::KeyMouseLeft2);
  EXPECT_EQ(loop_.events[4].text, "c");
  EXPECT_TRUE(loop_.events[6].shift);
}

TEST_F(Scripted, StepsOnControlsAPersonCannotReachFail) {
  struct Case {
    const char* script;
    const char* says;
  };
  // Each script has one step and the text its failure must contain. ?ESTADO is on the second tab
  // while the first is selected, and "key a" fails because the focus starts on the entry, not on a
  // list.
  const Case cases[] = {
      {"choose ?ESTADO \"Retirado\"\n", "not selected"},
      {"type ?SHOWN \"x\"\n", "read-only"},
      {"type ?OK \"x\"\n", "not an entry"},
      {"press ?NOPE\n", "has no control ?NOPE"},
      {"select ?BROWSE:1 9\n", "no row 9"},
      {"select ?BROWSE:1 \"99\"\n", "no row whose first column shows \"99\""},
      {"press ?LOC:CODE\n", "not a button"},
      {"key a\n", "needs a list in focus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // A display that has failed keeps failing, so each case needs its own, with its own loop.
    ScriptedDisplay d;
    d.load(c.script);
    display::DisplayScope scope(d);
    Loop loop;
    try {
      loop.run(def_);
      ADD_FAILURE() << "ran";
    } catch (const ScriptFailure& f) {
      // If a step were wrongly accepted, the script would run out and fail with another message.
      // Checking the text tells the two apart.
      EXPECT_NE(std::string(f.what()).find(c.says), std::string::npos) << f.what();
    }
  }
}

TEST_F(Scripted, TabRadioCheckAndAlertedKeys) {
  EXPECT_EQ(run("tab ?CURRENTTAB \"Otros\"\n"
                "expect tab ?CURRENTTAB 2\n"
                "choose ?ESTADO \"Retirado\"\n"
                "expect ?ESTADO \"Retirado\"\n"
                "choose ?MARCA \"1\"\n"
                "expect ?MARCA \"1\"\n"
                "key Alt+F12\n"
                "key History\n"  // not alerted: nothing
                "key Enter\n"),  // the default button
            "");
  std::vector<EventKind> kinds;
  for (auto& e : loop_.events) kinds.push_back(e.kind);
  // Nine steps give seven events: the three expects and the History key leave none. That puts
  // Alt+F12 at index 5 and the button pressed by Enter at index 6, where the checks below look.
  const std::vector<EventKind> want = {EventKind::TabChanging, EventKind::NewSelection, EventKind::Accepted,
                                       EventKind::Selected,    EventKind::Accepted,     EventKind::AlertKey,
                                       EventKind::Accepted};
  EXPECT_EQ(kinds, want);
  EXPECT_EQ(loop_.events[5].key, rt::KeyAltF12);
  EXPECT_EQ(loop_.events[6].control, 11);  // ?OK
}

// A radio without a value of its own stores its text as read, without the
// access letter's mark, as a click on the screen does.
TEST_F(Scripted, AChosenRadioStoresItsValueOrItsTextAsRead) {
  // The path is sheet, second tab, first control. The label is asserted next so that a change of
  // layout stops the test instead of editing another control.
  rt::ControlDef& option = def_.controls[0].children[1].children[0];
  ASSERT_EQ(option.label, "?ESTADO");
  // One radio gets a value and the other an access mark, so choosing "Activo" must store "A" and
  // choosing "Retirado" must store the text without its mark.
  option.children[0].value = "A";
  option.children[1].text = "&Retirado";
  EXPECT_EQ(run("tab ?CURRENTTAB \"Otros\"\n"
                "choose ?ESTADO \"Retirado\"\n"
                "expect ?ESTADO \"Retirado\"\n"
                "choose ?ESTADO \"Activo\"\n"
                "expect ?ESTADO \"A\"\n"
                "press ?OK\n"),
            "");
}

TEST_F(Scripted, MessageBoxesTakeTheAnswerWrittenBeforeOrAfter) {
  // The first box takes the answer waiting from the line before it; the second comes up with none
  // and takes the one on the following line.
  EXPECT_EQ(run("answer No\n"
                "press ?DELETE\n"
                "press ?DELETE\n"
                "answer Yes\n"
                "expect message \"¿Borrar?|Seguro\"\n"
                "expect caption \"Confirmar\"\n"
                "press ?OK\n"),
            "");
  EXPECT_EQ(loop_.answers, (std::vector<int>{rt::BUTTON_NO, rt::BUTTON_YES}));
  // The numbers after "ok" are lines of the script, so they start at 5, where its first expect
  // stands.
  EXPECT_EQ(d_.transcript().text(),
            "open \"Prueba\"\n"
            "message \"¿Borrar?|Seguro\" caption \"Confirmar\" icon question buttons Yes|No default No -> No\n"
            "message \"¿Borrar?|Seguro\" caption \"Confirmar\" icon question buttons Yes|No default No -> Yes\n"
            "ok 5: expect message \"¿Borrar?|Seguro\"\n"
            "ok 6: expect caption \"Confirmar\"\n"
            "close \"Prueba\" response 1\n");
}

TEST_F(Scripted, AMessageBoxWithoutAnAnswerOrWithAWrongOneFails) {
  // The step after the press is another press rather than an answer, which leaves the box without
  // one.
  std::string f = run("press ?DELETE\npress ?OK\n");
  EXPECT_NE(f.find("a message box came up with no answer"), std::string::npos) << f;
  EXPECT_NE(f.find("¿Borrar?|Seguro"), std::string::npos) << f;

  ScriptedDisplay d;
  d.load("answer Retry\npress ?DELETE\n");
  display::DisplayScope scope(d);
  Loop loop;
  try {
    loop.run(def_);
    ADD_FAILURE();
  } catch (const ScriptFailure& e) {
    EXPECT_NE(std::string(e.what()).find("has no Retry button (it has Yes|No)"), std::string::npos) << e.what();
  }
}

TEST_F(Scripted, AnAnswerNeverUsedFailsAtTheEnd) {
  // The window ends normally here; the failure comes from the leftover answer alone.
  std::string f = run("answer Yes\npress ?OK\n");
  EXPECT_NE(f.find("never used"), std::string::npos) << f;
}

TEST_F(Scripted, AScriptThatRunsOutWhileAWindowWaitsFailsAtOnceWithTheDump) {
  // The loop is still waiting after its single step, so the next request for an event finds no
  // step.
  std::string f = run("type ?LOC:CODE \"ZZ\"\n");
  EXPECT_NE(f.find("after line 1: the script ended while window \"Prueba\" waits for input"), std::string::npos) << f;
  // The dump: title, status, every control with its state, the list rows.
  for (const char* part : {"window \"Prueba\" (TEST$SCRIPTED, level 1)", "status: \"\" | \"Insertando Pruebas\"",
                           "1 sheet ?CURRENTTAB tab 1", "3 entry ?LOC:CODE = \"ZZ\" focus", "4 entry ?SHOWN = \"\" readonly",
                           "5 list ?BROWSE:1 rows 3 highlighted 0", "2 : 05 | Boyacá", "11 button ?OK \"&Aceptar\" default",
                           "alerted keys: 1147"}) {
    EXPECT_NE(f.find(part), std::string::npos) << part << "\n" << f;
  }
  EXPECT_EQ(rt::windowCount(), 0);  // the window closed as the failure unwound
  // The transcript has the failure, the dump, and the window closing after.
  const auto& lines = d_.transcript().lines();
  auto fail = std::find(lines.begin(), lines.end(),
                        "fail 1: the script ended while window \"Prueba\" waits for input");
  ASSERT_NE(fail, lines.end()) << d_.transcript().text();
  // The line after the failure is read next, so it must exist first.
  ASSERT_NE(fail + 1, lines.end());
  EXPECT_EQ(fail[1].rfind("dump window \"Prueba\"", 0), 0u) << fail[1];
  // No response is written after the title, because the window was closed by the exception and not
  // by ?OK.
  EXPECT_EQ(lines.back(), "close \"Prueba\"");
}

TEST_F(Scripted, AFailedExpectationFailsAtOnceNamingItsLine) {
  std::string f = run("type ?LOC:CODE \"XY\"\nexpect ?LOC:CODE \"QQ\"\npress ?OK\n");
  EXPECT_NE(f.find("line 2: expect ?LOC:CODE \"QQ\": ?LOC:CODE is \"XY\", expected \"QQ\""), std::string::npos) << f;
  EXPECT_EQ(loop_.code, "XY");
  // Nothing after the failed line ran.
  for (auto& e : loop_.events) EXPECT_NE(e.control, 11);
}

TEST_F(Scripted, ExpectationsAboutProperties) {
  // The second top-level control is ?OK. It must be disabled before `run`, which opens the window
  // from this definition.
  def_.controls[1].disabled = true;
  // The property may stand before or after the control. ?R1 counts as visible although its tab is
  // not the selected one.
  EXPECT_EQ(run("expect disabled ?OK\n"
                "expect ?CANCEL enabled\n"
                "expect visible ?R1\n"
                "expect readonly ?SHOWN\n"
                "expect ?LOC:CODE focus\n"
                "expect status 2 \"Insertando Pruebas\"\n"
                "expect title \"Prueba\"\n"
                "close\n"
                "expect nowindow\n"),
            "");
  // Loads a second script into the same display, which works because the first run did not fail;
  // ?OK is still disabled in def_.
  EXPECT_NE(run("press ?OK\n").find("?OK is disabled"), std::string::npos);
}

TEST(ScriptedStop, EndAndGoOnAreAnsweredFromTheScript) {
  ScriptedDisplay d;
  d.load("answer Go on\nanswer End\n");
  display::DisplayScope scope(d);
  // The answers are used in the order written: the first stop returns to its caller, the second
  // ends the program by an exception.
  EXPECT_NO_THROW(rt::Stop("primero"));
  EXPECT_THROW(rt::Stop("segundo"), rt::ProgramEnd);
  EXPECT_EQ(d.transcript().text(), "stop \"primero\" -> Go on\nstop \"segundo\" -> End\n");

  ScriptedDisplay wrong;
  wrong.load("answer Yes\n");
  display::DisplayScope scope2(wrong);
  try {
    rt::Stop("tercero");
    ADD_FAILURE();
  } catch (const ScriptFailure& f) {
    EXPECT_NE(std::string(f.what()).find("answered End or Go on, not Yes"), std::string::npos) << f.what();
  }
}

TEST(ScriptedTopLevel, CallsGoToTheCallerAndResponsesAreExpected) {
  ScriptedDisplay d;
  d.load("call TEVR:UNO@F request 4\nexpect response 1\nexpect nowindow\nexpect clipboard \"SQL\"\ncall NADA\n");
  display::DisplayScope scope(d);
  std::vector<std::pair<std::string, int>> calls;
  // Stands in for the module's procedures: what it returns becomes the response the script
  // expects, and what it throws becomes the failure of the calling line.
  auto caller = [&](const std::string& symbol, int request) {
    calls.emplace_back(symbol, request);
    if (symbol == "NADA") throw std::runtime_error("the module exports no procedure NADA");
    rt::SetClipboard("SQL");
    return 1;
  };
  try {
    d.runTopLevel(caller);
    ADD_FAILURE();
  } catch (const ScriptFailure& f) {
    EXPECT_NE(std::string(f.what()).find("line 5: call NADA: the module exports no procedure NADA"), std::string::npos)
        << f.what();
  }
  // The failing call is recorded too, since the caller notes it before throwing.
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(d.transcript().lines()[0], "call TEVR:UNO@F request 4");
  EXPECT_EQ(d.transcript().lines()[1], "return TEVR:UNO@F response 1");
  // Once failed, the run keeps failing rather than going on.
  EXPECT_THROW(d.runTopLevel(caller), ScriptFailure);
}

TEST(ScriptedTopLevel, StepsThatNeedAWindowFailWithoutOne) {
  ScriptedDisplay d;
  d.load("press ?OK\n");
  // With no window open, a press has no control to act on and must fail rather than be skipped.
  EXPECT_THROW(d.runTopLevel(), ScriptFailure);
}

// A drop list is chosen and expected by the text it shows; the value of
// the entry is what the variable gets. A text it does not offer fails.
TEST_F(Scripted, ADropListIsChosenAndExpectedByItsShownText) {
  EXPECT_EQ(run("expect ?TIPO \"Cuenta Propia\"\n"
                "choose ?TIPO \"Cuenta Ajena\"\n"
                "expect ?TIPO \"Cuenta Ajena\"\n"
                "press ?OK\n"),
            "");
  // The script chose the shown text "Cuenta Ajena"; the variable holds the value paired with it.
  EXPECT_EQ(loop_.account, "A");
  auto accepted = std::find_if(loop_.events.begin(), loop_.events.end(), [](const rt::Event& e) {
    return e.kind == EventKind::Accepted && e.control == 14;  // the drop list
  });
  EXPECT_NE(accepted, loop_.events.end());
}

TEST_F(Scripted, ChoosingATextADropListDoesNotOfferFails) {
  std::string failure = run("choose ?TIPO \"Cuenta Corriente\"\npress ?OK\n");
  EXPECT_NE(failure.find("?TIPO offers no \"Cuenta Corriente\""), std::string::npos) << failure;
  // The refused choice must leave the variable at its initial value.
  EXPECT_EQ(loop_.account, "P");
}

}  // namespace

// A list whose Insert opens a form: the form's answer is the last response
// as soon as the list waits again, before the list itself returns.
namespace nested {

rt::WindowDef window(const char* title, std::vector<const char*> buttons) {
  rt::WindowDef w;
  w.resource = std::string("TEST$") + title;
  w.title = title;
  // The label serves as the text too, without its leading question mark: "?OK" shows "OK".
  for (const char* b : buttons) w.controls.push_back(make(Kind::Button, b + 1, b));
  return w;
}

// Runs a window until a button ends it: ?OK answers 1, ?INSERT runs the
// form inside it; any other button or the close box leaves no answer.
void run(const rt::WindowDef& def, const rt::WindowDef* form) {
  rt::Window* w = rt::openWindow(def);
  struct Closer {
    rt::Window* w;
    ~Closer() { rt::closeWindow(w); }
  } closer{w};
  for (;;) {
    rt::Event e = w->hasEvent() ? w->take() : rt::display().next(*w);
    if (e.kind == EventKind::CloseWindow) return;
    if (e.kind != EventKind::Accepted) continue;
    const std::string& label = w->at(e.control).label;
    if (label == "?INSERT" && form) {
      // The form gets no form of its own, so the nesting stops at two windows. The list's window
      // stays open meanwhile and its loop goes on afterwards.
      run(*form, nullptr);
      continue;
    }
    if (label == "?OK") w->response = 1;
    return;
  }
}

}  // namespace nested

TEST(ScriptedResponse, ANestedFormsAnswerIsTheLastResponseWhileItsListWaits) {
  const rt::WindowDef list = nested::window("Lista", {"?INSERT", "?CLOSE"});
  const rt::WindowDef form = nested::window("Ficha", {"?OK", "?CANCEL"});
  ScriptedDisplay d;
  // The response is checked while the list still waits: 1 after ?OK, 2 after ?CANCEL or the close
  // box, where `run` sets none. The 3 can be seen only after ?CLOSE, when the caller has returned.
  // Alternating the values shows that each form replaces the answer of the one before.
  d.load(R"(call TEVR:LISTA@F request 0
window "Lista"
press ?INSERT
window "Ficha"
press ?OK
window "Lista"
expect response 1
press ?INSERT
press ?CANCEL
expect response 2
press ?INSERT
press ?OK
expect response 1
press ?INSERT
close
window "Lista"
expect response 2
press ?CLOSE
expect response 3
)");
  display::DisplayScope scope(d);
  auto caller = [&](const std::string&, int) {
    nested::run(list, &form);
    return 3;  // what the list's procedure answers, not what its window carries
  };
  try {
    d.runTopLevel(caller);
  } catch (const ScriptFailure& f) {
    ADD_FAILURE() << f.what() << "\n" << d.transcript().text();
  }
  EXPECT_NE(d.transcript().text().find("close \"Ficha\" response 1\n"), std::string::npos) << d.transcript().text();
}
