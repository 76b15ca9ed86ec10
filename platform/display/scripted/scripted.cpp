// The scripted display: each action step becomes the events a person's
// input would raise, with the state that input changes.
#include "display/scripted.h"

namespace display {

namespace {

bool isInput(rt::Kind k) {
  return k == rt::Kind::Entry || k == rt::Kind::Spin || k == rt::Kind::Check || k == rt::Kind::Option ||
         k == rt::Kind::DropList;
}

bool reachable(const rt::Window& w, const rt::Control& c) {
  rt::Kind k = c.def->kind;
  bool kindOk = isInput(k) || k == rt::Kind::List || k == rt::Kind::Button;
  return kindOk && !c.skip && !c.readOnly && w.onScreen(c.number) && w.enabled(c.number);
}

std::string radioValue(const rt::ControlDef& radio) { return radio.value.empty() ? radio.text : radio.value; }

}  // namespace

ScriptedDisplay::ScriptedDisplay() : run_({}) {}
ScriptedDisplay::ScriptedDisplay(std::vector<Step> steps) : run_(std::move(steps)) {}

ScriptedDisplay& ScriptedDisplay::load(std::string_view text, const std::string& name) {
  run_.append(parseScript(text, name));
  return *this;
}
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
  std::erase_if(pending_, [&w](const Pending& p) { return p.window == &w; });
  run_.windowClosed(w);
}

void ScriptedDisplay::refresh(rt::Window&) {}

rt::Event ScriptedDisplay::next(rt::Window& w) {
  for (;;) {
    if (run_.failed()) run_.failAgain();
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (it->window != &w) continue;
      Pending p = std::move(*it);
      pending_.erase(it);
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
  if (w.focus == number) return;
  push(w, rt::Event{rt::EventKind::Selected, number}, [&w, number] { w.focus = number; });
}

void ScriptedDisplay::requireUsable(const Step& s, rt::Window& w, const rt::Control& c, bool typing) {
  if (!w.visible(c.number)) run_.fail(&s, c.label + " is hidden", &w);
  if (!w.onScreen(c.number)) run_.fail(&s, c.label + " is on a tab that is not selected", &w);
  if (!w.enabled(c.number)) run_.fail(&s, c.label + " is disabled", &w);
  if (typing && c.readOnly) run_.fail(&s, c.label + " is read-only", &w);
}

int ScriptedDisplay::rowOf(const Step& s, rt::Window& w, const rt::Control& list) {
  if (list.def->kind != rt::Kind::List) run_.fail(&s, list.label + " is a " + kindName(list.def->kind) + ", not a list", &w);
  if (s.hasNumber) {
    if (s.number > static_cast<int>(list.rows.size()))
      run_.fail(&s, list.label + " has " + std::to_string(list.rows.size()) + " rows, no row " + std::to_string(s.number),
                &w);
    return s.number;
  }
  for (std::size_t i = 0; i < list.rows.size(); ++i)
    if (!list.rows[i].cells.empty() && rt::trim(list.rows[i].cells[0]) == rt::trim(s.text)) return static_cast<int>(i + 1);
  run_.fail(&s, list.label + " has no row whose first column shows " + quote(s.text), &w);
}

void ScriptedDisplay::perform(const Step& s, rt::Window& w) {
  using rt::EventKind;
  switch (s.verb) {
    case Verb::Type: {
      rt::Control& c = stepControl(run_, s, w);
      if (c.def->kind != rt::Kind::Entry && c.def->kind != rt::Kind::Spin)
        run_.fail(&s, c.label + " is a " + kindName(c.def->kind) + ", not an entry", &w);
      requireUsable(s, w, c, true);
      focusOn(w, c.number);
      std::string text = s.text;
      rt::Control* target = &c;
      push(w, rt::Event{EventKind::Accepted, c.number}, [target, text] { target->value = text; });
      return;
    }
    case Verb::Press: {
      rt::Control& c = stepControl(run_, s, w);
      if (c.def->kind != rt::Kind::Button) run_.fail(&s, c.label + " is a " + kindName(c.def->kind) + ", not a button", &w);
      requireUsable(s, w, c, false);
      push(w, rt::Event{EventKind::Accepted, c.number});
      return;
    }
    case Verb::Select:
    case Verb::Choose: {
      rt::Control& c = stepControl(run_, s, w);
      rt::Kind k = c.def->kind;
      if (s.verb == Verb::Choose && s.hasText && k != rt::Kind::List) {
        requireUsable(s, w, c, false);
        if (k == rt::Kind::Sheet) {
          int index = 0;
          for (int t : w.children(c.number)) {
            const rt::Control& tab = w.at(t);
            if (tab.def->kind != rt::Kind::Tab) continue;
            ++index;
            if (sameCaption(tab.text, s.text)) {
              int n = c.number, chosen = index;
              push(w, rt::Event{EventKind::TabChanging, n});
              push(w, rt::Event{EventKind::NewSelection, n, 0, chosen}, [&w, n, chosen] { w.at(n).selectedTab = chosen; });
              return;
            }
          }
          run_.fail(&s, c.label + " has no tab " + quote(s.text), &w);
        }
        if (k == rt::Kind::Option) {
          for (int r : w.children(c.number)) {
            const rt::Control& radio = w.at(r);
            if (radio.def->kind != rt::Kind::Radio) continue;
            if (sameCaption(radio.text, s.text) || (!radio.def->value.empty() && radio.def->value == s.text)) {
              if (!w.visible(r) || !w.enabled(r)) run_.fail(&s, "the radio " + quote(s.text) + " is hidden or disabled", &w);
              std::string v = radioValue(*radio.def);
              rt::Control* target = &c;
              push(w, rt::Event{EventKind::Accepted, c.number}, [target, v] { target->value = v; });
              return;
            }
          }
          run_.fail(&s, c.label + " has no radio " + quote(s.text), &w);
        }
        if (k == rt::Kind::DropList) {
          const rt::Choice* ch = rt::choiceShowing(*c.def, s.text);
          if (!ch) run_.fail(&s, c.label + " offers no " + quote(s.text), &w);
          if (c.readOnly) run_.fail(&s, c.label + " is read-only", &w);
          std::string v = ch->value;
          rt::Control* target = &c;
          focusOn(w, c.number);
          push(w, rt::Event{EventKind::Accepted, c.number}, [target, v] { target->value = v; });
          return;
        }
        if (k == rt::Kind::Check) {
          if (s.text != "1" && s.text != "0") run_.fail(&s, "a check box is chosen with \"1\" or \"0\"", &w);
          if (c.readOnly) run_.fail(&s, c.label + " is read-only", &w);
          std::string v = s.text;
          rt::Control* target = &c;
          focusOn(w, c.number);
          push(w, rt::Event{EventKind::Accepted, c.number}, [target, v] { target->value = v; });
          return;
        }
        run_.fail(&s, "cannot choose a text in a " + std::string(kindName(k)), &w);
      }
      int row = rowOf(s, w, c);
      requireUsable(s, w, c, false);
      int n = c.number;
      focusOn(w, n);
      if (c.highlighted != row || s.verb == Verb::Select)
        push(w, rt::Event{EventKind::NewSelection, n, 0, row}, [&w, n, row] { w.at(n).highlighted = row; });
      if (s.verb == Verb::Choose) {
        rt::Event e{EventKind::Accepted, n, rt::KeyMouseLeft2, row};
        push(w, e);
      }
      return;
    }
    case Verb::Tab: {
      rt::Control& c = stepControl(run_, s, w);
      if (c.def->kind != rt::Kind::Sheet) run_.fail(&s, c.label + " is a " + kindName(c.def->kind) + ", not a sheet", &w);
      requireUsable(s, w, c, false);
      std::vector<int> tabs;
      for (int t : w.children(c.number))
        if (w.at(t).def->kind == rt::Kind::Tab) tabs.push_back(t);
      int chosen = 0;
      if (s.hasNumber) {
        if (s.number > static_cast<int>(tabs.size()))
          run_.fail(&s, c.label + " has " + std::to_string(tabs.size()) + " tabs, no tab " + std::to_string(s.number), &w);
        chosen = s.number;
      } else {
        for (std::size_t i = 0; i < tabs.size() && !chosen; ++i)
          if (sameCaption(w.at(tabs[i]).text, s.text)) chosen = static_cast<int>(i + 1);
        if (!chosen) run_.fail(&s, c.label + " has no tab " + quote(s.text), &w);
      }
      if (w.at(tabs[static_cast<std::size_t>(chosen - 1)]).hidden) run_.fail(&s, "that tab is hidden", &w);
      int n = c.number;
      push(w, rt::Event{EventKind::TabChanging, n});
      push(w, rt::Event{EventKind::NewSelection, n, 0, chosen}, [&w, n, chosen] { w.at(n).selectedTab = chosen; });
      return;
    }
    case Verb::Focus: {
      rt::Control& c = stepControl(run_, s, w);
      requireUsable(s, w, c, false);
      int n = c.number;
      push(w, rt::Event{EventKind::Selected, n}, [&w, n] { w.focus = n; });
      return;
    }
    case Verb::ListKey: {
      rt::Control& c = stepControl(run_, s, w);
      if (c.def->kind != rt::Kind::List) run_.fail(&s, c.label + " is a " + kindName(c.def->kind) + ", not a list", &w);
      requireUsable(s, w, c, false);
      focusOn(w, c.number);
      rt::Event e{EventKind::ListKey, c.number};
      e.text = s.text;
      push(w, e);
      return;
    }
    case Verb::Header: {
      rt::Control& c = stepControl(run_, s, w);
      if (c.def->kind != rt::Kind::List) run_.fail(&s, c.label + " is a " + kindName(c.def->kind) + ", not a list", &w);
      requireUsable(s, w, c, false);
      if (!c.columns.empty() && s.number > static_cast<int>(c.columns.size()))
        run_.fail(&s, c.label + " has " + std::to_string(c.columns.size()) + " columns, no column " + std::to_string(s.number),
                  &w);
      rt::Event e{EventKind::HeaderPressed, c.number, 0, s.number};
      e.shift = s.shift;
      e.ctrl = s.ctrl;
      push(w, e);
      return;
    }
    case Verb::Close:
      push(w, rt::Event{EventKind::CloseWindow, 0});
      return;
    case Verb::Key: {
      int target = w.focus;
      if (!s.label.empty()) {
        rt::Control& c = stepControl(run_, s, w);
        requireUsable(s, w, c, false);
        focusOn(w, c.number);
        target = c.number;
      }
      const rt::Control* focused =
          target > 0 && target <= static_cast<int>(w.controls.size()) ? &w.at(target) : nullptr;
      bool inList = focused && focused->def->kind == rt::Kind::List;
      const std::string& k = s.key;
      if (k == "Alt+F12" || k == "History") {
        int code = k == "Alt+F12" ? rt::KeyAltF12 : rt::KeyHistory;
        if (w.alerted(code)) push(w, rt::Event{EventKind::AlertKey, target, code});
        return;  // a key nobody alerted does nothing
      }
      if (k == "Esc") {
        push(w, rt::Event{EventKind::CloseWindow, 0});
        return;
      }
      if (k == "Enter") {
        if (inList && focused->highlighted > 0) {
          push(w, rt::Event{EventKind::Accepted, target, rt::KeyMouseLeft2, focused->highlighted});
          return;
        }
        int def = w.defaultButton();
        if (def && w.onScreen(def) && w.enabled(def)) {
          push(w, rt::Event{EventKind::Accepted, def});
          return;
        }
        if (focused && isInput(focused->def->kind)) push(w, rt::Event{EventKind::Accepted, target});
        return;
      }
      if (k == "Tab") {
        int count = static_cast<int>(w.controls.size());
        for (int i = 1; i <= count; ++i) {
          int n = (target + i - 1) % count + 1;
          if (reachable(w, w.at(n))) {
            push(w, rt::Event{EventKind::Selected, n}, [&w, n] { w.focus = n; });
            return;
          }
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
      for (const auto& sc : scrolls) {
        if (k != sc.key) continue;
        if (!inList) run_.fail(&s, std::string("the key ") + sc.key + " needs a list in focus", &w);
        push(w, rt::Event{sc.kind, target});
        return;
      }
      // One character.
      if (!inList) run_.fail(&s, "a character key needs a list in focus (use type for entries)", &w);
      rt::Event e{EventKind::ListKey, target};
      e.text = k;
      push(w, e);
      return;
    }
    default:
      run_.fail(&s, "this step cannot run while a window waits", &w);
  }
}

// ---- DisplayScope --------------------------------------------------------------------------

DisplayScope::DisplayScope(rt::Display& d) : before_(rt::hasDisplay() ? &rt::display() : nullptr) { rt::setDisplay(&d); }
DisplayScope::~DisplayScope() { rt::setDisplay(before_); }

}  // namespace display
