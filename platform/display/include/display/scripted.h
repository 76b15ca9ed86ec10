// The scripted display: runs a script's steps as the user's input, for tests
// and for `tevra --script`. It never waits: when a window waits and no step
// is left, or a step cannot run, it fails at once (ScriptFailure) with the
// window's dump.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "display/script.h"
#include "runtime/window.h"

namespace display {

class ScriptedDisplay : public rt::Display {
 public:
  ScriptedDisplay();
  explicit ScriptedDisplay(std::vector<Step> steps);

  // Steps at the end of the script: script text (lines as in a file), or
  // one step at a time through the helpers.
  ScriptedDisplay& load(std::string_view text, const std::string& name = "script");
  ScriptedDisplay& step(std::string_view line) { return load(line); }
  ScriptedDisplay& type(std::string_view label, std::string_view text);
  ScriptedDisplay& press(std::string_view label);
  ScriptedDisplay& select(std::string_view list, int row);
  ScriptedDisplay& choose(std::string_view list, int row);
  ScriptedDisplay& key(std::string_view key);
  ScriptedDisplay& answer(Answer a);
  ScriptedDisplay& close();
  ScriptedDisplay& expect(std::string_view label, std::string_view text);

  ScriptRun& run() { return run_; }
  Transcript& transcript() { return run_.transcript(); }
  // Runs the steps while no window is open (call steps go to `caller`);
  // fails when steps or answers are left over.
  void runTopLevel(const ScriptRun::Caller& caller = {}) { run_.runTopLevel(caller); }

  // rt::Display
  void opened(rt::Window& w) override;
  void closed(rt::Window& w) override;
  void refresh(rt::Window& w) override;
  rt::Event next(rt::Window& w) override;
  int message(const rt::MessageBox& box) override;
  bool stop(const std::string& text) override;

 private:
  struct Pending {
    rt::Window* window;
    std::function<void()> apply;  // the state the input changes, just before its event
    rt::Event event;
  };
  void perform(const Step& s, rt::Window& w);
  // The steps that take more than one event, or one of several.
  void chooseText(const Step& s, rt::Window& w, rt::Control& c);  // a tab, radio, drop list entry, check
  void chooseRow(const Step& s, rt::Window& w, rt::Control& list);
  void pressKey(const Step& s, rt::Window& w);
  void pressEnter(rt::Window& w, int target);
  // Choosing tab `tab` of sheet `sheet`: the sheet is told it changes, then
  // the tab is selected.
  void pickTab(rt::Window& w, int sheet, int tab);
  void push(rt::Window& w, rt::Event e, std::function<void()> apply = {});
  void focusOn(rt::Window& w, int number);
  ScriptRun run_;
  std::deque<Pending> pending_;
};

// Sets a display for the scope of a test or run, and restores the one before.
class DisplayScope {
 public:
  explicit DisplayScope(rt::Display& d);
  ~DisplayScope();
  DisplayScope(const DisplayScope&) = delete;
  DisplayScope& operator=(const DisplayScope&) = delete;

 private:
  rt::Display* before_;
};

}  // namespace display
