// The scripted display: each action step becomes the events a person's
// input would raise, with the state that input changes.
#include "display/scripted.h"

namespace display {

namespace {

// Decides where the Tab key may stop. Controls marked skip and read-only ones are passed over,
// though a focus step can still go to a read-only control.
bool reachable(const rt::Window& w, const rt::Control& c) {
  rt::Kind k = c.def->kind;
  bool kindOk = rt::isInputKind(k) || k == rt::Kind::List || k == rt::Kind::Button;
  return kindOk && !c.skip && !c.readOnly && w.onScreen(c.number) && w.enabled(c.number);
}

}  // namespace

ScriptedDisplay::ScriptedDisplay() : run_({}) {}
ScriptedDisplay::ScriptedDisplay(std::vector<Step> steps) : run_(std::move(steps)) {}

// Steps are added behind those already there, so loaded scripts and the calls below can be mixed
// and chained in any order.
ScriptedDisplay& ScriptedDisplay::load(std::string_view text, const std::string& name) {
  run_.append(parseScript(text, name));
  return *this;
}
// Builds the same text a script file would hold, so both ways share one reading of steps. The text
// is quoted, while the label goes in as given.
ScriptedDisplay& ScriptedDisplay::type(std::string_view label, std::string_view text) {
  return step("type " + std::string(label) + " " + quote(text));
}
ScriptedDisplay& ScriptedDisplay::press(std::string_view label) { return step("press " + std::string(label)); }
ScriptedDisplay& ScriptedDisplay::select(std::string_view list, int row) {
  return step("select " + std::string(list) + " " + std::to_string(row));
}
ScriptedDisplay& ScriptedDisplay::choose(std::string_view list, int row) {
  return step("choose " + std::string(list) + " " + std::to_string(row));
}
ScriptedDisplay& ScriptedDisplay::key(std::string_view k) { return step("key " + quote(k)); }
ScriptedDisplay& ScriptedDisplay::answer(Answer a) { return step(std::string("answer ") + answerName(a)); }
ScriptedDisplay& ScriptedDisplay::close() { return step("close"); }
ScriptedDisplay& ScriptedDisplay::expect(std::string_view label, std::string_view text) {
  return step("expect " + std::string(label) + " " + quote(text));
}

// ---- rt::Display -------------------------------------------------------------------

void ScriptedDisplay::opened(rt::Window& w) { run_.transcript().opened(w); }

void ScriptedDisplay::closed(rt::Window& w) {
  // Events still waiting for this window must go. next() finds them by the window's address, which
  // a later window could get again, and their stored functions refer to the closed window.
  std::erase_if(pending_, [&w](const Pending& p) { return p.window == &w; });
  run_.windowClosed(w);
}

void ScriptedDisplay::refresh(rt::Window&) {}

// Hands out waiting events first and performs the next action step when there are none for this
// window. One step can queue several events, or none at all, hence the loop.
rt::Event ScriptedDisplay::next(rt::Window& w) {
  for (;;) {
    if (run_.failed()) run_.failAgain();
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      // Events of another window stay queued. This lets a window opened in the middle of a step
      // run first, and the outer one then gets the rest.
      if (it->window != &w) continue;
      Pending p = std::move(*it);
      pending_.erase(it);
      // The state changes just before its event is delivered, not when the step is performed. For
      // a type step on an unfocused entry, the program handles Selected with the old value still
      // in place, and the new text arrives with Accepted.
      if (p.apply) p.apply();
      return p.event;
    }
    perform(run_.nextAction(w), w);
  }
}

int ScriptedDisplay::message(const rt::MessageBox& box) { return run_.answerMessage(box); }
bool ScriptedDisplay::stop(const std::string& text) { return run_.answerStop(text); }

// ---- performing steps -------------------------------------------------------------------

void ScriptedDisplay::push(rt::Window& w, rt::Event e, std::function<void()> apply) {
  pending_.push_back(Pending{&w, std::move(apply), std::move(e)});
}

void ScriptedDisplay::focusOn(rt::Window& w, int number) {
  // No event is raised when the control already has the focus. Otherwise w.focus keeps its old
  // value until the queued event is delivered.
  if (w.focus == number) return;
  push(w, rt::Event{rt::EventKind::Selected, number}, [&w, number] { w.focus = number; });
}

void ScriptedDisplay::pickTab(rt::Window& w, int sheet, int tab) {
  // This event comes first and changes nothing. Going from tab 1 to 3, the program sees
  // TabChanging with tab 1 still selected, then NewSelection with tab 3 in place.
  push(w, rt::Event{rt::EventKind::TabChanging, sheet});
  push(w, rt::Event{rt::EventKind::NewSelection, sheet, 0, tab}, [&w, sheet, tab] { w.at(sheet).selectedTab = tab; });
}

// Turns one action step into queued events. The checks come before the first push in each case, so
// a step that fails them leaves nothing half done in the queue.
void ScriptedDisplay::perform(const Step& s, rt::Window& w) {
  using rt::EventKind;
  switch (s.verb) {
    case Verb::Type: {
      rt::Control& c = stepControl(run_, s, w);
      run_.requireKind(s, w, c, c.def->kind == rt::Kind::Entry || c.def->kind == rt::Kind::Spin, "an entry");
      run_.requireUsable(s, w, c, true);
      focusOn(w, c.number);
      std::string text = s.text;
      // The function keeps the control's address until the event is delivered, so the window's
      // controls must stay where they are until then.
      rt::Control* target = &c;
      push(w, rt::Event{EventKind::Accepted, c.number}, [target, text] { target->value = text; });
      return;
    }
    case Verb::Press: {
      rt::Control& c = stepControl(run_, s, w);
      run_.requireKind(s, w, c, c.def->kind == rt::Kind::Button, "a button");
      run_.requireUsable(s, w, c, false);
      // Pressing a button raises Accepted without moving the focus.
      push(w, rt::Event{EventKind::Accepted, c.number});
      return;
    }
    case Verb::Select:
    case Verb::Choose: {
      rt::Control& c = stepControl(run_, s, w);
      // On a list, a text names a row by its first column, so that case goes to chooseRow().
      if (s.verb == Verb::Choose && s.hasText && c.def->kind != rt::Kind::List) return chooseText(s, w, c);
      return chooseRow(s, w, c);
    }
    case Verb::Tab: {
      rt::Control& c = stepControl(run_, s, w);
      run_.requireKind(s, w, c, c.def->kind == rt::Kind::Sheet, "a sheet");
      run_.requireUsable(s, w, c, false);
      return pickTab(w, c.number, run_.tabOf(s, w, c, true));
    }
    case Verb::Focus: {
      rt::Control& c = stepControl(run_, s, w);
      run_.requireUsable(s, w, c, false);
      int n = c.number;
      // Queued even if the control already has the focus, unlike focusOn().
      push(w, rt::Event{EventKind::Selected, n}, [&w, n] { w.focus = n; });
      return;
    }
    case Verb::ListKey: {
      rt::Control& c = stepControl(run_, s, w);
      run_.requireKind(s, w, c, c.def->kind == rt::Kind::List, "a list");
      run_.requireUsable(s, w, c, false);
      focusOn(w, c.number);
      rt::Event e{EventKind::ListKey, c.number};
      e.text = s.text;
      push(w, e);
      return;
    }
    case Verb::Header: {
      rt::Control& c = stepControl(run_, s, w);
      run_.requireKind(s, w, c, c.def->kind == rt::Kind::List, "a list");
      run_.requireUsable(s, w, c, false);
      run_.requireColumn(s, w, c);
      rt::Event e{EventKind::HeaderPressed, c.number, 0, s.number};
      e.shift = s.shift;
      e.ctrl = s.ctrl;
      push(w, e);
      return;
    }
    case Verb::Close:
      push(w, rt::Event{EventKind::CloseWindow, 0});
      return;
    case Verb::Key: return pressKey(s, w);
    default:
      run_.fail(&s, "this step cannot run while a window waits", &w);
  }
}

void ScriptedDisplay::chooseText(const Step& s, rt::Window& w, rt::Control& c) {
  rt::Kind k = c.def->kind;
  run_.requireUsable(s, w, c, false);
  // A hidden tab is accepted on this path, since false is passed for the hidden test.
  if (k == rt::Kind::Sheet) return pickTab(w, c.number, run_.tabOf(s, w, c, false));
  std::string v;
  if (k == rt::Kind::Option) {
    // The group takes the radio's value. The focus is left alone here, while drop lists and check
    // boxes get it first.
    v = run_.radioValue(w, run_.radioOf(s, w, c));
  } else if (k == rt::Kind::DropList) {
    v = run_.choiceOf(s, w, c).value;
    focusOn(w, c.number);
  } else if (k == rt::Kind::Check) {
    v = run_.checkOf(s, w, c) ? "1" : "0";
    focusOn(w, c.number);
  } else {
    run_.fail(&s, "cannot choose a text in a " + std::string(kindName(k)), &w);
  }
  rt::Control* target = &c;
  push(w, rt::Event{rt::EventKind::Accepted, c.number}, [target, v] { target->value = v; });
}

void ScriptedDisplay::chooseRow(const Step& s, rt::Window& w, rt::Control& c) {
  // This also makes sure the control is a list, so it has to come before the rest.
  int row = run_.rowOf(s, w, c);
  run_.requireUsable(s, w, c, false);
  int n = c.number;
  focusOn(w, n);
  // Choosing a row that is already highlighted raises just Accepted, while select raises
  // NewSelection each time. With row 2 highlighted, choosing 3 gives NewSelection and then
  // Accepted, both for row 3.
  if (c.highlighted != row || s.verb == Verb::Select)
    push(w, rt::Event{rt::EventKind::NewSelection, n, 0, row}, [&w, n, row] { w.at(n).highlighted = row; });
  if (s.verb == Verb::Choose) push(w, rt::Event{rt::EventKind::Accepted, n, rt::KeyMouseLeft2, row});
}

void ScriptedDisplay::pressKey(const Step& s, rt::Window& w) {
  using rt::EventKind;
  // The target is tracked apart from w.focus, because a focus change queued below has not taken
  // effect yet.
  int target = w.focus;
  if (!s.label.empty()) {
    rt::Control& c = stepControl(run_, s, w);
    run_.requireUsable(s, w, c, false);
    focusOn(w, c.number);
    target = c.number;
  }
  run_.requireKeyTarget(s, w, target);
  const std::string& k = s.key;
  if (k == "Alt+F12" || k == "History") {
    int code = k == "Alt+F12" ? rt::KeyAltF12 : rt::KeyHistory;
    if (w.alerted(code)) push(w, rt::Event{EventKind::AlertKey, target, code});
    return;  // a key nobody alerted does nothing
  }
  if (k == "Esc") return push(w, rt::Event{EventKind::CloseWindow, 0});
  if (k == "Enter") return pressEnter(w, target);
  if (k == "Tab") {
    int count = static_cast<int>(w.controls.size());
    for (int i = 1; i <= count; ++i) {
      // Goes round from the control after the target, starting again at 1 after the last. With 5
      // controls and target 4, the order is 5, 1, 2, 3 and 4 itself. A target of 0 starts at
      // control 1, and a window without controls does not enter the loop.
      int n = (target + i - 1) % count + 1;
      if (reachable(w, w.at(n))) return push(w, rt::Event{EventKind::Selected, n}, [&w, n] { w.focus = n; });
    }
    return;
  }
  struct Scroll {
    const char* key;
    rt::EventKind kind;
  };
  static const Scroll scrolls[] = {{"Up", EventKind::ScrollUp},       {"Down", EventKind::ScrollDown},
                                   {"PgUp", EventKind::PageUp},       {"PgDn", EventKind::PageDown},
                                   {"Home", EventKind::ScrollTop},    {"End", EventKind::ScrollBottom}};
  // Just the scroll event is raised; the highlighted row is not changed here.
  for (const auto& sc : scrolls)
    if (k == sc.key) return push(w, rt::Event{sc.kind, target});
  // One character.
  rt::Event e{EventKind::ListKey, target};
  // requireKeyTarget() has let only a list through to this point, so the target is a valid
  // control.
  e.text = k;
  push(w, e);
}

// Enter chooses the highlighted row of a list in focus, else presses the
// default button, else accepts the input control in focus.
void ScriptedDisplay::pressEnter(rt::Window& w, int target) {
  const rt::Control* focused = target > 0 && target <= static_cast<int>(w.controls.size()) ? &w.at(target) : nullptr;
  // With no row highlighted, Enter falls through to the default button.
  if (focused && focused->def->kind == rt::Kind::List && focused->highlighted > 0)
    return push(w, rt::Event{rt::EventKind::Accepted, target, rt::KeyMouseLeft2, focused->highlighted});
  int def = w.defaultButton();
  // A default button that is disabled or off screen is passed over, and the input in focus is
  // accepted instead. If that does not apply either, nothing is queued and next() takes another
  // step.
  if (def && w.onScreen(def) && w.enabled(def)) return push(w, rt::Event{rt::EventKind::Accepted, def});
  if (focused && rt::isInputKind(focused->def->kind)) push(w, rt::Event{rt::EventKind::Accepted, target});
}

// ---- DisplayScope --------------------------------------------------------------------------

DisplayScope::DisplayScope(rt::Display& d) : before_(rt::hasDisplay() ? &rt::display() : nullptr) { rt::setDisplay(&d); }
// Puts back the display that was set before, or null if there was none. Nested scopes must
// therefore end in the reverse of the order they began.
DisplayScope::~DisplayScope() { rt::setDisplay(before_); }

}  // namespace display
