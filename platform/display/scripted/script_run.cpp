// Scripts: window dumps, the transcript and the part of a run that every
// display shares.
#include <ostream>
#include <sstream>

#include "display/script.h"
#include "runtime/values.h"
#include "script_text.h"

namespace display {

using detail::trimmed;

namespace {

// Each flag starts with its own blank, so the result can follow the rest of a dump line directly
// and is empty when nothing applies. A control hidden by itself shows "hidden". One that is not
// hidden itself but that the window still reports as not visible shows "(hidden container)", which
// tells the reader to look at its parents.
std::string flags(const rt::Window& w, const rt::Control& c) {
  std::string f;
  if (c.hidden) f += " hidden";
  else if (!w.visible(c.number)) f += " (hidden container)";
  if (c.disabled) f += " disabled";
  if (c.readOnly) f += " readonly";
  if (c.skip) f += " skip";
  if (c.isDefault) f += " default";
  if (w.focus == c.number) f += " focus";
  return f;
}


}  // namespace

// ---- dumps and transcripts ------------------------------------------------------------

std::string dumpWindow(const rt::Window& w) {
  std::ostringstream o;
  o << "window " << quote(w.title) << " (" << (w.def().resource.empty() ? std::string("no resource") : w.def().resource)
    << ", level " << w.opened << ")\n";
  o << "  status:";
  for (std::size_t i = 0; i < w.status.size(); ++i) o << (i ? " | " : " ") << quote(w.status[i]);
  o << "\n";
  if (!w.alertedKeys.empty()) {
    o << "  alerted keys:";
    for (int k : w.alertedKeys) o << " " << k;
    o << "\n";
  }
  // One line per control in number order. Controls are numbered from 1 and number n sits at index
  // n - 1, which the parent walk below depends on.
  for (const auto& c : w.controls) {
    int depth = 0;
    // A parent of 0 or less ends the walk, so parent links must not form a circle. A control in a
    // tab of a sheet that has no parent gets depth 2 and is indented four more blanks than the
    // sheet.
    for (int p = c.parent; p > 0; p = w.controls[static_cast<std::size_t>(p - 1)].parent) ++depth;
    o << "  " << std::string(static_cast<std::size_t>(depth) * 2, ' ') << c.number << " " << kindName(c.def->kind);
    if (!c.label.empty()) o << " " << c.label;
    rt::Kind k = c.def->kind;
    // A drop list holds a stored value and shows a text, and the two can differ, so both are
    // printed.
    if (k == rt::Kind::DropList) {
      o << " = " << quote(c.value) << " shows " << quote(w.shown(c.number));
    } else if (k == rt::Kind::Entry || k == rt::Kind::Spin || k == rt::Kind::Check || k == rt::Kind::Option ||
               (k == rt::Kind::String && c.variable)) {
      // The value is printed even when it is empty, so an empty entry can be told from a control
      // that holds no value. Other kinds print their text, and only when there is some.
      o << " = " << quote(c.value);
      if (!c.text.empty()) o << " text " << quote(c.text);
    } else if (!c.text.empty()) {
      o << " " << quote(c.text);
    }
    if (k == rt::Kind::Sheet) o << " tab " << c.selectedTab;
    // The definition names a variable here but none is attached to the control. Lists are left out
    // of this note.
    if (!c.def->use.empty() && !c.variable && k != rt::Kind::List) o << " (unbound " << c.def->use << ")";
    o << flags(w, c);
    if (k == rt::Kind::List) {
      o << " rows " << c.rows.size() << " highlighted " << c.highlighted << "\n";
      // Rows are counted from 1 to match the numbers that script steps use. With row 2
      // highlighted, the first rows start "1 :" and "2*:".
      for (std::size_t i = 0; i < c.rows.size(); ++i) {
        o << "  " << std::string(static_cast<std::size_t>(depth) * 2, ' ') << "    " << (i + 1)
          << (static_cast<int>(i + 1) == c.highlighted ? "*" : " ") << ":";
        for (std::size_t j = 0; j < c.rows[i].cells.size(); ++j) o << (j ? " | " : " ") << rt::trim(c.rows[i].cells[j].text());
        o << "\n";
      }
    } else {
      o << "\n";
    }
  }
  return o.str();
}

void Transcript::add(std::string line) {
  // The line is flushed at once, so the stream is up to date even if the run breaks off right
  // after. It has to be written before the move below, which leaves the string without a
  // dependable content. Without a stream the lines are just collected for text().
  if (out_) *out_ << line << "\n" << std::flush;
  lines_.push_back(std::move(line));
}
void Transcript::opened(const rt::Window& w) { add("open " + quote(w.title)); }
void Transcript::closed(const rt::Window& w) {
  // A response of 0 leaves the response part out here, although windowClosed() records 2 for the
  // same window.
  add("close " + quote(w.title) + (w.response ? " response " + std::to_string(w.response) : std::string()));
}
// An answered value of 0 stands for a box that got no usable button. answerMessage() records it
// that way just before it fails, so the box is in the transcript in either case.
void Transcript::message(const rt::MessageBox& box, int answered) {
  add("message " + quote(box.text) + " caption " + quote(box.caption) + " icon " + iconName(box.icon) + " buttons " +
      buttonNames(box.buttons) + " default " + buttonName(box.defaultButton) + " -> " +
      (answered ? buttonName(answered) : std::string("(no answer)")));
}
void Transcript::stop(const std::string& text, bool end) { add("stop " + quote(text) + " -> " + (end ? "End" : "Go on")); }
void Transcript::called(const std::string& symbol, int request) {
  add("call " + symbol + " request " + std::to_string(request));
}
void Transcript::returned(const std::string& symbol, int response) {
  add("return " + symbol + " response " + std::to_string(response));
}
void Transcript::checked(const Step& s) { add("ok " + std::to_string(s.line) + ": " + s.source); }
void Transcript::dump(const rt::Window* w) {
  if (!w) {
    add("dump: no window is open");
    return;
  }
  // The dump is split so that each of its lines becomes a transcript entry of its own. The first
  // gets "dump " and the rest five blanks, which keeps the dump's own indentation lined up.
  std::istringstream in(dumpWindow(*w));
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    add((first ? "dump " : "     ") + line);
    first = false;
  }
}
void Transcript::failed(int line, const std::string& reason) { add("fail " + std::to_string(line) + ": " + reason); }
std::string Transcript::text() const {
  std::string out;
  for (const auto& l : lines_) out += l + "\n";
  return out;
}

// ---- the run -------------------------------------------------------------------------

ScriptRun::ScriptRun(std::vector<Step> steps) : steps_(std::move(steps)) {}

void ScriptRun::append(std::vector<Step> more) {
  // Answers queued point into steps_: keep their places valid.
  std::vector<std::size_t> queued;
  // The places must be taken as indexes before the first push_back, because growing the vector can
  // move the steps and leave the pointers dangling. With answers queued at steps 0 and 3, the
  // queue is rebuilt below as the new addresses of steps 0 and 3, in the same order.
  for (const Step* a : answers_) queued.push_back(static_cast<std::size_t>(a - steps_.data()));
  for (auto& s : more) steps_.push_back(std::move(s));
  answers_.clear();
  for (std::size_t i : queued) answers_.push_back(&steps_[i]);
}

// Records the failure, writes it and a window dump to the transcript, then throws. It does not
// return, and functions such as stepControl() and rowOf() end in a call to it instead of a return
// value. Pass the step at fault, or null when no single step is to blame.
void ScriptRun::fail(const Step* at, const std::string& reason, const rt::Window* w) {
  // Only the first failure is kept. A later one throws the first text and line again, so follow-up
  // errors cannot hide the cause.
  if (failed_) failAgain();
  failed_ = true;
  // Without a step, the line comes from the last step taken. With pos_ at 3 that is steps_[2]. It
  // is 0 when no step was taken yet, and the message then names no line.
  failLine_ = at ? at->line : (pos_ > 0 && pos_ <= steps_.size() ? steps_[pos_ - 1].line : 0);
  std::string where = at ? "line " + std::to_string(at->line) + ": " + at->source + ": " : std::string();
  if (!at && failLine_) where = "after line " + std::to_string(failLine_) + ": ";
  transcript_.failed(failLine_, reason);
  transcript_.dump(w);
  failure_ = "script failed: " + where + reason + "\n" + (w ? dumpWindow(*w) : std::string("no window is open\n"));
  throw ScriptFailure(failure_, failLine_);
}

// The entry points call this first once a run has failed. If the program under test swallows the
// exception and carries on, its next request throws it again instead of using more steps.
void ScriptRun::failAgain() const { throw ScriptFailure(failure_, failLine_); }

// Inside a call this sets what "expect response" sees. When the call returns, runTopLevel()
// overwrites it with the procedure's own result.
void ScriptRun::windowClosed(const rt::Window& w) {
  transcript_.closed(w);
  // A window closed without an answer was cancelled (or only viewed).
  lastResponse_ = w.response ? w.response : 2;
}

// Deals with the steps that raise no event. True means the step is used up and the caller should
// take the next one; false leaves an action or a call to the caller. The top window may be null
// here, since runTopLevel() also asks when nothing is open.
bool ScriptRun::nonAction(const Step& s, rt::Window* top) {
  switch (s.verb) {
    case Verb::Window:
      if (!top) fail(&s, "no window is open", nullptr);
      // Blanks around either title do not count; the rest has to match exactly.
      if (trimmed(top->title) != trimmed(s.text))
        fail(&s, "the top window is " + quote(top->title) + ", not " + quote(s.text), top);
      transcript_.checked(s);
      return true;
    case Verb::Expect:
      check(s, top);
      return true;
    case Verb::Answer:
      // The queue keeps the step's address, so the step passed in must be an element of steps_ and
      // not a copy.
      answers_.push_back(&s);
      return true;
    case Verb::Dump:
      transcript_.dump(top);
      return true;
    default:
      return false;
  }
}

// Used while a window waits for input: checks, dumps and answers on the way are dealt with here,
// and the first action step is returned.
const Step& ScriptRun::nextAction(rt::Window& w) {
  for (;;) {
    if (failed_) failAgain();
    // Running out of steps is a failure here, because the waiting window could get no further
    // input.
    if (done()) fail(nullptr, "the script ended while window " + quote(w.title) + " waits for input", &w);
    // The position moves on before the step is handled. A message box raised later therefore finds
    // the following step at pos_, and a failure without a step can name this one.
    const Step& s = steps_[pos_++];
    if (nonAction(s, &w)) continue;
    // Calls are started by runTopLevel() alone, and only with no window open.
    if (s.verb == Verb::Call) fail(&s, "call while window " + quote(w.title) + " is open", &w);
    return s;
  }
}

int ScriptRun::answerMessage(const rt::MessageBox& box) {
  if (failed_) failAgain();
  // The box is kept before anything can fail, so "expect message" and "expect caption" refer to
  // the latest box.
  lastMessage_ = box;
  haveMessage_ = true;
  // An answer may be written before or right after the step that raises the box. For a press
  // followed by an answer, the box comes up while pos_ still points at the answer, so it is taken
  // from there. Just that one step is looked at: if another step stands between them, the box
  // counts as unanswered.
  if (answers_.empty() && !done() && steps_[pos_].verb == Verb::Answer) answers_.push_back(&steps_[pos_++]);
  if (answers_.empty()) {
    transcript_.message(box, 0);
    fail(nullptr, "a message box came up with no answer: caption " + quote(box.caption) + ", text " + quote(box.text) +
                      ", buttons " + buttonNames(box.buttons),
         rt::topWindow());
  }
  const Step* a = answers_.front();
  // Answers are used once each, in the order they were queued.
  answers_.pop_front();
  int button = answerButton(a->answer);
  // A result of 0 means the answer has no message box button, as with those meant for the stop
  // routine.
  if (!button) {
    transcript_.message(box, 0);
    fail(a, std::string("answer ") + answerName(a->answer) + " is for the stop routine, but a message box came up: " +
                quote(box.text),
         rt::topWindow());
  }
  // The box's buttons are a set of bits, and the answer has to be one of those on offer.
  if (!(box.buttons & button)) {
    transcript_.message(box, 0);
    fail(a, std::string("the message box ") + quote(box.text) + " has no " + answerName(a->answer) + " button (it has " +
                buttonNames(box.buttons) + ")",
         rt::topWindow());
  }
  transcript_.message(box, button);
  return button;
}

bool ScriptRun::answerStop(const std::string& text) {
  if (failed_) failAgain();
  // Starting from an empty box clears the caption of an earlier message, so a later caption check
  // cannot match a stale one. The stop text itself can be checked with "expect message".
  lastMessage_ = rt::MessageBox{};
  lastMessage_.text = text;
  haveMessage_ = true;
  // As with message boxes, an answer standing next in the script is accepted when none is queued.
  if (answers_.empty() && !done() && steps_[pos_].verb == Verb::Answer) answers_.push_back(&steps_[pos_++]);
  if (answers_.empty()) {
    transcript_.add("stop " + quote(text) + " -> (no answer)");
    fail(nullptr, "the stop routine's box came up with no answer: " + quote(text), rt::topWindow());
  }
  const Step* a = answers_.front();
  answers_.pop_front();
  if (a->answer != Answer::End && a->answer != Answer::GoOn) {
    transcript_.add("stop " + quote(text) + " -> (no answer)");
    fail(a, std::string("the stop routine's box (") + quote(text) + ") is answered End or Go on, not " +
                answerName(a->answer),
         rt::topWindow());
  }
  bool end = a->answer == Answer::End;
  transcript_.stop(text, end);
  // True tells the caller that End was chosen, false that the program goes on.
  return end;
}

// Finds the control a step names, by label or, without one, by the caption of a button. The first
// matching button wins even if it is hidden or disabled, so callers that act on it must still call
// requireUsable(). The reference points into the window's own controls.
rt::Control& stepControl(ScriptRun& run, const Step& s, rt::Window& w) {
  if (!s.label.empty()) {
    rt::Control* c = w.control(s.label);
    if (!c) run.fail(&s, "window " + quote(w.title) + " has no control " + s.label, &w);
    return *c;
  }
  for (auto& c : w.controls)
    if (c.def->kind == rt::Kind::Button && sameCaption(c.text, s.text)) return c;
  run.fail(&s, "window " + quote(w.title) + " has no button " + quote(s.text), &w);
}

// ---- what action steps need ---------------------------------------------------------

void ScriptRun::requireKind(const Step& s, const rt::Window& w, const rt::Control& c, bool kindOk, const char* what) {
  if (!kindOk) fail(&s, c.label + " is a " + kindName(c.def->kind) + ", not " + what, &w);
}

// The tests run from hidden to read-only, and the first that applies is the reason given.
// Read-only matters just for typing, so a read-only list can still be focused or have a row
// selected.
void ScriptRun::requireUsable(const Step& s, const rt::Window& w, const rt::Control& c, bool typing) {
  if (!w.visible(c.number)) fail(&s, c.label + " is hidden", &w);
  if (!w.onScreen(c.number)) fail(&s, c.label + " is on a tab that is not selected", &w);
  if (!w.enabled(c.number)) fail(&s, c.label + " is disabled", &w);
  if (typing && c.readOnly) fail(&s, c.label + " is read-only", &w);
}

// Returns a row number counted from 1. A number in the step has to lie within the rows. Otherwise
// the first row whose first cell equals the text, blanks around it aside, is taken, so later
// duplicates can be reached by number only.
int ScriptRun::rowOf(const Step& s, const rt::Window& w, const rt::Control& list) {
  requireKind(s, w, list, list.def->kind == rt::Kind::List, "a list");
  if (s.hasNumber) {
    if (s.number < 1 || s.number > static_cast<int>(list.rows.size()))
      fail(&s, list.label + " has " + std::to_string(list.rows.size()) + " rows, no row " + std::to_string(s.number), &w);
    return s.number;
  }
  for (std::size_t i = 0; i < list.rows.size(); ++i)
    if (!list.rows[i].cells.empty() && rt::trim(list.rows[i].cells[0].text()) == rt::trim(s.text)) return static_cast<int>(i + 1);
  fail(&s, list.label + " has no row whose first column shows " + quote(s.text), &w);
}

int ScriptRun::tabOf(const Step& s, const rt::Window& w, const rt::Control& sheet, bool hiddenFails) {
  std::vector<int> tabs;
  // Tabs are counted among the sheet's children of kind Tab, so other children do not shift the
  // numbers. If controls 5, 6 and 7 are the tabs, tab 2 is control 6.
  for (int t : w.children(sheet.number))
    if (w.at(t).def->kind == rt::Kind::Tab) tabs.push_back(t);
  int chosen = 0;
  if (s.hasNumber) {
    if (s.number < 1 || s.number > static_cast<int>(tabs.size()))
      fail(&s, sheet.label + " has " + std::to_string(tabs.size()) + " tabs, no tab " + std::to_string(s.number), &w);
    chosen = s.number;
  } else {
    // The loop ends at the first caption that matches, because chosen is then no longer 0.
    for (std::size_t i = 0; i < tabs.size() && !chosen; ++i)
      if (sameCaption(w.at(tabs[i]).text, s.text)) chosen = static_cast<int>(i + 1);
    if (!chosen) fail(&s, sheet.label + " has no tab " + quote(s.text), &w);
  }
  // The tab step rejects a hidden tab; choosing a tab by its text passes false and lets it
  // through.
  if (hiddenFails && w.at(tabs[static_cast<std::size_t>(chosen - 1)]).hidden) fail(&s, "that tab is hidden", &w);
  return chosen;
}

// Returns the radio's control number, not its place in the group. The step's text may be the
// caption or the radio's defined value.
int ScriptRun::radioOf(const Step& s, const rt::Window& w, const rt::Control& option) {
  for (int r : w.children(option.number)) {
    const rt::Control& radio = w.at(r);
    if (radio.def->kind != rt::Kind::Radio) continue;
    if (sameCaption(radio.text, s.text) || (!radio.def->value.empty() && radio.def->value == s.text)) {
      // The first match decides: if it cannot be used the step fails, and no later radio with the
      // same caption is tried.
      if (!w.visible(r) || !w.enabled(r)) fail(&s, "the radio " + quote(s.text) + " is hidden or disabled", &w);
      return r;
    }
  }
  fail(&s, option.label + " has no radio " + quote(s.text), &w);
}

std::string ScriptRun::radioValue(const rt::Window& w, int radio) const {
  const rt::Control& r = w.at(radio);
  // A radio defined without a value stands for its own caption, less the mnemonic.
  return r.def->value.empty() ? rt::withoutMnemonic(r.text) : r.def->value;
}

const rt::Choice& ScriptRun::choiceOf(const Step& s, const rt::Window& w, const rt::Control& list) {
  const rt::Choice* ch = rt::choiceShowing(*list.def, s.text);
  if (!ch) fail(&s, list.label + " offers no " + quote(s.text), &w);
  if (list.readOnly) fail(&s, list.label + " is read-only", &w);
  return *ch;
}

bool ScriptRun::checkOf(const Step& s, const rt::Window& w, const rt::Control& box) {
  // The text is compared as it stands, so " 1" or "yes" fails.
  if (s.text != "1" && s.text != "0") fail(&s, "a check box is chosen with \"1\" or \"0\"", &w);
  if (box.readOnly) fail(&s, box.label + " is read-only", &w);
  return s.text == "1";
}

void ScriptRun::requireColumn(const Step& s, const rt::Window& w, const rt::Control& list) {
  // When the list has no columns recorded there is no upper limit to test. With three columns, 1
  // to 3 pass and 4 fails.
  if (s.number < 1 || (!list.columns.empty() && s.number > static_cast<int>(list.columns.size())))
    fail(&s, list.label + " has " + std::to_string(list.columns.size()) + " columns, no column " + std::to_string(s.number),
         &w);
}

// Sorts keys by what they need. Those in the first table work whatever has the focus; the moving
// keys and single characters need a list. The target may be 0 for no focus, so its range is tested
// before the control is read.
void ScriptRun::requireKeyTarget(const Step& s, const rt::Window& w, int target) {
  const std::string& k = s.key;
  static const char* const anywhere[] = {"Alt+F12", "History", "Enter", "Esc", "Tab"};
  for (const char* a : anywhere)
    if (k == a) return;
  const bool inList =
      target > 0 && target <= static_cast<int>(w.controls.size()) && w.at(target).def->kind == rt::Kind::List;
  if (inList) return;
  static const char* const moving[] = {"Up", "Down", "PgUp", "PgDn", "Home", "End"};
  for (const char* m : moving)
    if (k == m) fail(&s, std::string("the key ") + m + " needs a list in focus", &w);
  fail(&s, "a character key needs a list in focus (use type for entries)", &w);
}

namespace {

// An expectation being checked against the top window (may be null).
struct Checking {
  ScriptRun& run;
  const Step& s;
  const rt::Window* top;

  [[noreturn]] void fail(const std::string& reason) const { run.fail(&s, reason, top); }
  const rt::Window& window() const {
    if (!top) fail("no window is open");
    return *top;
  }
  // stepControl() hands out a changeable control because action steps write to it. The result is
  // const again here, so checks just read.
  const rt::Control& control() const { return stepControl(run, s, const_cast<rt::Window&>(window())); }
  const rt::Control& list() const {
    const rt::Control& c = control();
    if (c.def->kind != rt::Kind::List) fail(s.label + " is a " + kindName(c.def->kind) + ", not a list");
    return c;
  }
  void text(const std::string& what, const std::string& found, bool trim) const {
    // Titles, values and status zones are compared without the blanks around them; message texts,
    // captions and the clipboard have to match exactly.
    bool same = trim ? trimmed(found) == trimmed(s.text) : found == s.text;
    if (!same) fail(what + " is " + quote(found) + ", expected " + quote(s.text));
  }
  // A state of the control that is `is` or not (visible or hidden, enabled
  // or disabled); the step wants it when its check is `yes`.
  void state(const rt::Control& c, bool is, Check yes, const char* isName, const char* notName) const {
    // Serves both halves of a pair. "Hidden" on a visible control has is true while s.check is not
    // Visible, so the two sides differ and the step fails with "is visible".
    if (is != (s.check == yes)) fail(c.label + " is " + (is ? isName : notName));
  }
};

// The checks on one control; false for a check of another kind.
bool checkControl(const Checking& k) {
  const Step& s = k.s;
  switch (s.check) {
    case Check::Value: {
      const rt::Control& c = k.control();
      // Compares what the control shows, so a drop list is checked by its visible text and not its
      // stored value.
      k.text(c.label, k.window().shown(c.number), true);
      return true;
    }
    case Check::Hidden:
    case Check::Visible: {
      const rt::Control& c = k.control();
      k.state(c, k.window().visible(c.number), Check::Visible, "visible", "hidden");
      return true;
    }
    case Check::Disabled:
    case Check::Enabled: {
      const rt::Control& c = k.control();
      k.state(c, k.window().enabled(c.number), Check::Enabled, "enabled", "disabled");
      return true;
    }
    case Check::ReadOnly:
      if (const rt::Control& c = k.control(); !c.readOnly) k.fail(c.label + " is not read-only");
      return true;
    case Check::Focus: {
      const rt::Control& c = k.control();
      const rt::Window& w = k.window();
      if (w.focus != c.number) {
        // The focus can be 0 or out of range, so it is tested before it is used as an index.
        std::string at = w.focus > 0 && w.focus <= static_cast<int>(w.controls.size())
                             ? w.controls[static_cast<std::size_t>(w.focus - 1)].label + " (" + std::to_string(w.focus) + ")"
                             : std::string("no control");
        k.fail("the focus is on " + at + ", not on " + c.label);
      }
      return true;
    }
    case Check::Tab:
      if (const rt::Control& c = k.control(); c.selectedTab != s.number)
        k.fail(c.label + " shows tab " + std::to_string(c.selectedTab) + ", expected " + std::to_string(s.number));
      return true;
    default: return false;
  }
}

// The row `s.number` of list `c` shows the step's texts in its first
// columns.
void checkRow(const Checking& k, const rt::Control& c) {
  const Step& s = k.s;
  if (s.number > static_cast<int>(c.rows.size())) k.fail(c.label + " has only " + std::to_string(c.rows.size()) + " rows");
  const auto& cells = c.rows[static_cast<std::size_t>(s.number - 1)].cells;
  std::string found;
  for (std::size_t j = 0; j < cells.size(); ++j) found += (j ? "|" : "") + rt::trim(cells[j].text());
  // The step may give fewer texts than the row has cells. Texts A and B match a row A|B|C, but
  // three texts against two cells fail. In that case the loop below does not start, so it cannot
  // read past the last cell.
  bool same = cells.size() >= s.texts.size();
  for (std::size_t j = 0; same && j < s.texts.size(); ++j) same = rt::trim(cells[j].text()) == rt::trim(s.texts[j]);
  if (same) return;
  std::string want;
  for (std::size_t j = 0; j < s.texts.size(); ++j) want += (j ? "|" : "") + s.texts[j];
  k.fail("row " + std::to_string(s.number) + " of " + c.label + " is " + quote(found) + ", expected " + quote(want));
}

// The checks on a list; false for a check of another kind.
bool checkList(const Checking& k) {
  const Step& s = k.s;
  switch (s.check) {
    case Check::Rows:
      if (const rt::Control& c = k.list(); static_cast<int>(c.rows.size()) != s.number)
        k.fail(c.label + " has " + std::to_string(c.rows.size()) + " rows, expected " + std::to_string(s.number));
      return true;
    case Check::Row: checkRow(k, k.list()); return true;
    case Check::Highlighted:
      if (const rt::Control& c = k.list(); c.highlighted != s.number)
        k.fail("row " + std::to_string(c.highlighted) + " of " + c.label + " is highlighted, expected " +
               std::to_string(s.number));
      return true;
    default: return false;
  }
}

}  // namespace

void ScriptRun::check(const Step& s, const rt::Window* top) {
  if (failed_) failAgain();
  const Checking k{*this, s, top};
  // Each helper returns false for a check that is not its own, and a check that does not hold
  // throws. Reaching the transcript line therefore means the expectation was met.
  if (checkControl(k) || checkList(k)) {
    transcript_.checked(s);
    return;
  }
  switch (s.check) {
    case Check::Title: k.text("the title", k.window().title, true); break;
    case Check::Status: {
      const rt::Window& w = k.window();
      // A zone past the last one reads as empty: with two zones, expecting "" in zone 3 passes.
      std::string found = s.number <= static_cast<int>(w.status.size()) ? w.status[static_cast<std::size_t>(s.number - 1)] : "";
      k.text("status zone " + std::to_string(s.number), found, true);
      break;
    }
    case Check::Message:
      // This flag tells a box with an empty text from no box at all.
      if (!haveMessage_) k.fail("no message box came up");
      k.text("the last message", lastMessage_.text, false);
      break;
    case Check::Caption:
      if (!haveMessage_) k.fail("no message box came up");
      k.text("the last message's caption", lastMessage_.caption, false);
      break;
    case Check::NoWindow:
      if (top) k.fail("window " + quote(top->title) + " is open");
      break;
    case Check::Response:
      if (lastResponse_ != s.number)
        k.fail("the last procedure answered " + std::to_string(lastResponse_) + ", expected " + std::to_string(s.number));
      break;
    case Check::Clipboard: k.text("the clipboard", rt::Clipboard(), false); break;
    default: k.fail("nothing to expect");
  }
  transcript_.checked(s);
}

// Drives the script while no window waits. Each call step runs a procedure, and the windows it
// opens take the steps that follow through nextAction().
void ScriptRun::runTopLevel(const Caller& caller) {
  if (failed_) failAgain();
  while (!done()) {
    if (failed_) failAgain();
    const Step& s = steps_[pos_++];
    rt::Window* top = rt::topWindow();
    if (nonAction(s, top)) continue;
    if (s.verb != Verb::Call) fail(&s, "no window waits for input for this step", top);
    if (top) fail(&s, "call while window " + quote(top->title) + " is open", top);
    if (!caller) fail(&s, "this run cannot call procedures", nullptr);
    transcript_.called(s.symbol, s.number);
    int response = 0;
    try {
      // When this returns, pos_ may have moved on by many steps. The reference s is used again
      // afterwards, so no steps may be appended during the call.
      response = caller(s.symbol, s.number);
    } catch (const ScriptFailure&) {
      throw;
    } catch (const rt::ProgramEnd&) {
      throw;
    } catch (const std::exception& e) {
      // The program may have turned a script failure into an exception of its own; the first
      // failure is then reported, not the wrapper.
      if (failed_) failAgain();
      fail(&s, e.what(), rt::topWindow());
    }
    lastResponse_ = response;
    transcript_.returned(s.symbol, response);
  }
  // An answer left in the queue means an expected box did not come up, so the run fails instead of
  // passing quietly.
  if (!answers_.empty()) {
    const Step* a = answers_.front();
    fail(a, std::string("answer ") + answerName(a->answer) + " was never used: no message box came up", rt::topWindow());
  }
}

}  // namespace display
