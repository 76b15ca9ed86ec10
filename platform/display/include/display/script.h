// Scripts that drive windows, shared by every display that runs them.
//
// A script is text, one step a line; `#` starts a comment. Texts are written
// in double quotes, with \" and \\ inside. Labels are control labels ("?OK",
// "?DEP:DPTO"), matched without regard to case. Verbs:
//
//   call SYMBOL [request N]      call an exported procedure (no window open)
//   window "TITLE"               the top window has this title
//   type ?LABEL "TEXT"           put the text into an entry or spin box and accept it
//   press ?LABEL                 press a button (also: press "Aceptar", by its text)
//   select ?LIST N               highlight row N (from 1);  select ?LIST "TEXT": the
//                                first row whose first column shows the text
//   choose ?LIST N               choose row N (double click / Enter on it)
//   choose ?LABEL "TEXT"         the radio of an option group, the tab of a sheet,
//                                a check box's "1" or "0", the entry of a drop
//                                list by its shown text
//   tab ?SHEET N                 select tab N (from 1) of a sheet
//   key [?LABEL] KEY             Alt+F12, History (also Ctrl+DE), Enter, Esc, Tab, Up,
//                                Down, PgUp, PgDn, Home, End or one character; with a
//                                label the focus goes there first
//   focus ?LABEL                 put the focus on a control
//   listkey ?LIST "C"            a character typed in a list
//   header ?LIST N [shift|ctrl]  click column header N;  also: click ?LIST header N [shift|ctrl]
//   close                        close the top window as its close box does
//   answer BUTTON                the next message box is answered with Yes, No, OK,
//                                Cancel, Retry, Ignore or Abort; the stop routine's box
//                                with End or Go on. Written before the step that brings
//                                the box up, or right after it.
//   dump                         write the top window's state to the transcript
//   expect ...                   see below; a failed expectation ends the run at once
//
// Expectations (both word orders are accepted where two are shown):
//   expect ?LABEL "TEXT"                       the text shown (blanks around ignored;
//                                              a drop list's chosen entry)
//   expect title "TEXT"  |  expect status N "TEXT"
//   expect hidden ?LABEL   | expect ?LABEL hidden      (visible, disabled, enabled,
//                                                        readonly, focus likewise)
//   expect rows ?LIST N    | expect ?LIST rows N
//   expect row ?LIST N "C1|C2"  | expect ?LIST row N "C1" "C2" ...   cells as shown,
//                                blanks around ignored; the row may have more cells
//   expect highlighted ?LIST N | expect ?LIST selected N
//   expect tab ?SHEET N
//   expect message "TEXT"  | expect caption "TEXT"      the last message box
//   expect nowindow        | expect response N         | expect clipboard "TEXT"
//
// `expect response N`: the response of the last procedure that returned. A
// window that closes is its procedure returning, at any depth: a form
// closed from a list's Insert counts as soon as the list waits again, and
// so does a list closed in select mode from a form's lookup. Its response
// is the one the window carries (rt::Window::response), 2 (cancelled) when
// it closed without one. A top-level `call` counts when it returns, with
// the procedure's answer. A procedure that returns without opening a window
// (its rights refused it) changes nothing, unless it is the top-level call.
//
// A step that cannot run, an expectation that fails, a message box with no
// answer, or a script that ends while a window waits ends the run AT ONCE
// with ScriptFailure, whose text names the line and dumps the top window.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/window.h"

namespace display {

enum class Verb { Call, Window, Type, Press, Select, Choose, Tab, Key, Focus, ListKey, Header, Close, Answer, Dump, Expect };

enum class Check {
  None,
  Value,        // expect ?LABEL "TEXT"
  Title,
  Status,
  Hidden, Visible, Disabled, Enabled, ReadOnly, Focus,
  Rows, Row, Highlighted, Tab,
  Message, Caption, NoWindow, Response, Clipboard,
};

enum class Answer { None, OK, Yes, No, Cancel, Retry, Ignore, Abort, End, GoOn };

struct Step {
  int line = 0;            // 1-based line of the script
  std::string source;      // the line as written (trimmed)
  Verb verb = Verb::Dump;
  Check check = Check::None;
  std::string label;       // "?OK"; empty when the step names none
  std::string text;        // the quoted text (first one)
  std::vector<std::string> texts;  // every quoted text, in order
  bool hasNumber = false;
  int number = 0;          // row, tab, zone, column, request, response
  bool hasText = false;
  std::string key;         // key steps: "Alt+F12", "History", "Enter", ..., or the character
  bool shift = false;
  bool ctrl = false;       // header clicks with Ctrl held
  Answer answer = Answer::None;
  std::string symbol;      // call
};

// A script that cannot be read: "FILE:LINE: what is wrong".
class ScriptError : public std::runtime_error {
 public:
  ScriptError(const std::string& what, int line) : std::runtime_error(what), line(line) {}
  int line;
};

// A run that failed: the text names the line and holds the window's dump.
class ScriptFailure : public std::runtime_error {
 public:
  ScriptFailure(const std::string& what, int line) : std::runtime_error(what), line(line) {}
  int line;
};

std::vector<Step> parseScript(std::string_view text, const std::string& name = "script");
std::vector<Step> loadScript(const std::string& path);  // throws ScriptError (also when unreadable)

// Names used in steps and transcripts.
const char* answerName(Answer a);   // "Yes", "Go on"
int answerButton(Answer a);         // rt::BUTTON_YES...; 0 for End, Go on, None
std::string buttonNames(int buttons);  // "Yes|Cancel"
std::string buttonName(int button);    // "Cancel"
const char* iconName(rt::Icon icon);   // "information"
const char* kindName(rt::Kind kind);   // "entry"
std::string quote(std::string_view text);  // "\"a \\\"b\\\"\""

// A window's state, one line per control (title, status, focus, every
// control with number, kind, label, shown text, flags, and list rows).
std::string dumpWindow(const rt::Window& w);

// What a run saw, one line per event, identical for every display:
//   call SYMBOL request N            return SYMBOL response N
//   open "TITLE"                     close "TITLE"
//   message "TEXT" caption "C" icon I buttons Yes|No default No -> Yes
//   stop "TEXT" -> End | Go on
//   ok LINE: SOURCE                  (an expectation met)
//   dump ... (lines of dumpWindow, indented)
//   fail LINE: REASON
class Transcript {
 public:
  void add(std::string line);
  void opened(const rt::Window& w);
  void closed(const rt::Window& w);
  void message(const rt::MessageBox& box, int answered);
  void stop(const std::string& text, bool end);
  void called(const std::string& symbol, int request);
  void returned(const std::string& symbol, int response);
  void checked(const Step& s);
  void dump(const rt::Window* w);
  void failed(int line, const std::string& reason);
  const std::vector<std::string>& lines() const { return lines_; }
  std::string text() const;  // lines joined, each ending in "\n"
  // Lines are also written here as they come (null: kept only).
  void stream(std::ostream* out) { out_ = out; }

 private:
  std::vector<std::string> lines_;
  std::ostream* out_ = nullptr;
};

// The part of running a script that does not depend on the display: the
// steps in order, answers waiting for message boxes, expectations and
// failures. A display asks it for the next action step while a window waits
// and performs that step its own way (events for the scripted display,
// widgets for Qt).
class ScriptRun {
 public:
  explicit ScriptRun(std::vector<Step> steps);
  ScriptRun(const ScriptRun&) = delete;
  ScriptRun& operator=(const ScriptRun&) = delete;

  Transcript& transcript() { return transcript_; }
  const std::vector<Step>& steps() const { return steps_; }
  bool done() const { return pos_ >= steps_.size(); }
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }
  void append(std::vector<Step> more);  // more steps at the end

  // While window `w` waits: runs the steps that need no event (window,
  // expect, answer, dump) and answers the next action step for `w`. Fails
  // when the script ends or a `call` comes while the window waits.
  const Step& nextAction(rt::Window& w);

  // A message box shows: the answer queued for it (or written right after
  // the step that brought it up). Fails when there is none or the box has
  // no such button. Records the box in the transcript.
  int answerMessage(const rt::MessageBox& box);
  // The stop routine's box: true to end the program.
  bool answerStop(const std::string& text);

  // Checks an expectation against the top window (may be null).
  void check(const Step& s, const rt::Window* top);

  // Ends the run: records the failure with the window's dump and throws
  // ScriptFailure. Every later call of the run fails the same way.
  [[noreturn]] void fail(const Step* at, const std::string& reason, const rt::Window* w);
  [[noreturn]] void failAgain() const;

  // What an action step needs of window `w`, checked alike on every
  // display; each fails the run, naming what is wrong, when it is missing.
  // The control is of a kind the step works on (`what`: "an entry").
  void requireKind(const Step& s, const rt::Window& w, const rt::Control& c, bool kindOk, const char* what);
  // The control is visible, on the selected tab, enabled and, for typing,
  // not read-only.
  void requireUsable(const Step& s, const rt::Window& w, const rt::Control& c, bool typing);
  // The row of list `list` a select or choose step names: its number, or
  // the first row whose first column shows the step's text.
  int rowOf(const Step& s, const rt::Window& w, const rt::Control& list);
  // The tab of sheet `sheet` (counted among its tabs) a step names by
  // number or caption; with `hiddenFails`, a hidden tab fails the run.
  int tabOf(const Step& s, const rt::Window& w, const rt::Control& sheet, bool hiddenFails);
  // The radio of option `option` showing or storing the step's text, shown
  // and enabled.
  int radioOf(const Step& s, const rt::Window& w, const rt::Control& option);
  // What option stores when radio `radio` is chosen: the radio's value, or
  // for a radio without one its text as read (without the "&" mark), as
  // a click on the screen stores it.
  std::string radioValue(const rt::Window& w, int radio) const;
  // The entry of drop list `list` showing the step's text; the list is not
  // read-only.
  const rt::Choice& choiceOf(const Step& s, const rt::Window& w, const rt::Control& list);
  // Whether choosing the check box checks it ("1") or clears it ("0"); the
  // box is not read-only.
  bool checkOf(const Step& s, const rt::Window& w, const rt::Control& box);
  // The column a header step presses is one of the list's.
  void requireColumn(const Step& s, const rt::Window& w, const rt::Control& list);
  // A key step's key goes to control `target` (0: none): the moving keys
  // and the character keys need a list there.
  void requireKeyTarget(const Step& s, const rt::Window& w, int target);

  // A window closed: its procedure returned (recorded in the transcript,
  // and its response is what `expect response` checks next).
  void windowClosed(const rt::Window& w);

  // Runs the steps while no window is open. `call` steps go to `caller`
  // (symbol, request) which answers the procedure's response; a caller that
  // cannot find the symbol throws std::runtime_error with a message.
  using Caller = std::function<int(const std::string& symbol, int request)>;
  void runTopLevel(const Caller& caller);

  // The window a failure should show: the top one of the calling thread.
  int lastResponse() const { return lastResponse_; }
  const rt::MessageBox* lastMessage() const { return haveMessage_ ? &lastMessage_ : nullptr; }

 private:
  bool nonAction(const Step& s, rt::Window* top);  // true when handled
  std::vector<Step> steps_;
  std::size_t pos_ = 0;
  std::deque<const Step*> answers_;
  Transcript transcript_;
  bool failed_ = false;
  std::string failure_;
  int failLine_ = 0;
  int lastResponse_ = 0;
  rt::MessageBox lastMessage_;
  bool haveMessage_ = false;
};

// Finds the control a step names in `w` or fails the run: a label, or for
// `press "Text"` a button by its text (with or without its "&").
rt::Control& stepControl(ScriptRun& run, const Step& s, rt::Window& w);
// Texts equal as a person reads them: "&Insertar" and "Insertar" match.
bool sameCaption(std::string_view a, std::string_view b);

}  // namespace display
