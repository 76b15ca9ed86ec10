// Windows built from definitions, their controls and state, events, the
// event queue and the display that shows them and answers input.
//
// The runtime owns the state of every open window; a display (scripted for
// tests, Qt for people) shows that state and turns input into events. Both
// displays see the same model, so what tests drive is what a person sees.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/values.h"

namespace rt {

// ---- definitions (data, in tevra/resources) ---------------------------------
// DropList: a drop-down offering fixed entries by their shown text; the
// bound variable holds the chosen entry's value.
enum class Kind { Prompt, Entry, Spin, Check, Option, Radio, List, Button, Sheet, Tab, Group, String, DropList };

// One entry of a drop list: the text it shows and the value it stores.
struct Choice {
  std::string text;
  std::string value;
};

struct ControlDef {
  Kind kind = Kind::Prompt;
  std::string text;     // prompts, buttons, tabs, radios, strings, groups
  std::string label;    // "?DEP:DPTO", "?OK"; entries bound to a field default to "?" + field
  std::string use;      // bound variable: a field "DEP:DPTO", a local "LOC:X", a queue name for lists
  std::string picture;  // "@s2"
  std::string tip;      // first help text (tooltip)
  std::string msg;      // second help text (status-line message)
  std::string format;   // list format, for lists
  std::string icon;     // "Aceptar.ICO"
  std::string value;    // the value a radio stores
  bool defaultButton = false;
  bool readOnly = false;
  bool skip = false;    // skipped by the tab key
  bool right = false;   // right-justified
  bool required = false;
  bool hidden = false;  // hidden when the window opens
  bool disabled = false;
  std::vector<ControlDef> children;  // sheets hold tabs, tabs and groups hold controls, options radios
  std::vector<Choice> choices;       // drop lists: their entries in order
  // Layout: the field rows from this control on start a new column beside
  // the rows before it (long forms read in columns, top to bottom, left to
  // right, so the tab order stays the definition's).
  bool newColumn = false;
};

// The label a control answers to: its own, or "?" and its bound variable
// (a list's variable is its queue, which names no control). The same before
// and after its window opens.
std::string controlLabel(const ControlDef& c);
// Entries, spin boxes, checks, option groups and drop lists: the controls a
// person types or picks a value in.
bool isInputKind(Kind k);

// A drop list's entry for a stored value (compared without trailing
// blanks), null when none stores it.
const Choice* choiceOf(const ControlDef& dropList, std::string_view value);
// The entry a person picks by its shown text ("&" marks ignored, blanks
// around ignored), null when none shows it.
const Choice* choiceShowing(const ControlDef& dropList, std::string_view text);

struct WindowDef {
  std::string resource;  // "TEVRA$TEVRA020"
  std::string label = "P1$QUICKWINDOW";
  std::string title;
  std::string font = "MS Sans Serif";
  int fontSize = 8;
  std::string help;      // "~Registro_de_Departamentos"
  std::vector<ControlDef> controls;
  int statusZones = 2;
};

// A window definition registered by resource name (the module's resources).
void registerWindowDef(const WindowDef* def);
const WindowDef* findWindowDef(std::string_view resource);
// Every definition registered now, in order of registration.
std::vector<const WindowDef*> windowDefs();
// Forgets a definition (a module being unloaded takes its windows along).
void unregisterWindowDef(const WindowDef* def);

// ---- list formats -------------------------------------------------------------
struct ListColumn {
  int width = 0;
  char justify = 'L';    // L, R, C, D
  int indent = 0;
  std::string header;    // between tildes
  char headerJustify = 'L';
  int headerIndent = 0;
  std::string picture;   // between @ signs
  bool locator = false;  // a "?" followed the column
  bool rightBorder = false, resizable = false;
  std::string group;     // "[...]" group header, when the column opens one
  int groupColumns = 0;  // columns of that group (on the column that opens it)
};
std::vector<ListColumn> parseListFormat(std::string_view format);  // throws ValueError

// ---- variables a window binds by name -----------------------------------------
// The data module registers record fields; procedures register their locals.
class Variable {
 public:
  virtual ~Variable() = default;
  virtual std::string get() const = 0;       // as text (numbers as "12.30", dates as day number)
  virtual void set(const std::string&) = 0;  // throws ValueError when it does not fit
  virtual int capacity() const { return 0; } // characters, 0 unlimited / not a text
  virtual bool numeric() const { return false; }
  virtual bool date() const { return false; }
  // Stores a value cut to the capacity on purpose (option groups store the
  // chosen radio's text cut to their field).
  virtual void setCut(const std::string& v);
};
// Names are looked up case-insensitively: first the locals the calling
// thread registered (class Locals below), then the resolvers added here in
// order, then the fields of the data module ("DEP:DPTO", "GLOBALREQUEST").
using VariableResolver = std::function<Variable*(std::string_view name)>;
int addVariableResolver(VariableResolver r);  // answers an id for removeVariableResolver
void removeVariableResolver(int id);
Variable* findVariable(std::string_view name);  // null when nobody knows the name

// The variable of a data-module field, by name ("DEP:DPTO"); null when the
// data module has no such field. Texts longer than the field's capacity and
// numbers that are not numbers or do not fit are refused with a ValueError
// naming the field; nothing is cut.
Variable* fieldVariable(std::string_view name);

// A procedure's locals, registered by name ("LOC:NOMBRE") for the calling
// thread while the object lives. Later registrations of a name hide earlier
// ones until they end, so nested procedures may reuse names.
class Locals {
 public:
  Locals() = default;
  ~Locals();
  Locals(const Locals&) = delete;
  Locals& operator=(const Locals&) = delete;
  // A text of at most `capacity` characters (0: any length); a longer value
  // is refused.
  void add(std::string name, std::string& text, int capacity = 0);
  void add(std::string name, std::int32_t& number);  // whole numbers (and dates: date = true)
  void add(std::string name, std::int32_t& number, bool date);
  void add(std::string name, double& number);
  void add(std::string name, Decimal& number, int digits, int decimals);
  // Any variable given by its two accessors.
  void add(std::string name, std::function<std::string()> get, std::function<void(const std::string&)> set,
           int capacity = 0, bool numeric = false);
  // A fixed-width text of the module (anything with str() and assignment
  // from a text that throws ValueError when it does not fit).
  template <class T>
  void addText(std::string name, T& text, int capacity) {
    add(std::move(name), [&text] { return text.str(); }, [&text](const std::string& v) { text = v; }, capacity);
  }

 private:
  std::vector<std::unique_ptr<Variable>> owned_;
  std::vector<std::string> names_;
};

// ---- events ---------------------------------------------------------------------
enum class EventKind {
  None,
  Accepted,        // a control's value was accepted (entry left, button pressed)
  NewSelection,    // a list's highlight moved
  Selected,        // a control got the focus
  AlertKey,        // an alerted key was pressed
  OpenWindow,
  CloseWindow,     // the window is asked to close
  Completed,
  TabChanging,
  ScrollUp, ScrollDown, PageUp, PageDown, ScrollTop, ScrollBottom,
  HeaderPressed,   // a list column header was clicked (column in `value`)
  ListKey,         // a character typed in a list (for step locators), in `text`
  Locate,          // a locator entry was accepted
  Timer,
};

// Key codes the module alerts.
constexpr int KeyAltF12 = 1147;
constexpr int KeyHistory = 734;
constexpr int KeyEnter = 13;
constexpr int KeyEsc = 27;
// In Event::key of an Accepted event on a list: the row was chosen (double
// click, or Enter on the list). The row is in Event::value.
constexpr int KeyMouseLeft2 = 2050;

struct Event {
  EventKind kind = EventKind::None;
  int control = 0;    // control number (1-based, definition order), 0 the window
  int key = 0;        // for AlertKey
  int value = 0;      // row for selections, column for header clicks
  std::string text;   // typed character for ListKey
  bool shift = false; // Shift was held (header clicks)
  bool ctrl = false;  // Ctrl was held (header clicks)
};

// ---- the open window --------------------------------------------------------------
// A list cell's text as shown. A cell holds its own string, or shows a
// string kept by the one who fills the list (a browse's queue row, when
// the column's picture leaves the text as stored) without copying it; the
// filler makes such cells take their own copy before that string goes or
// moves. A copy of a cell always holds its own string, so copies (a
// display's last shown rows) never depend on the filler.
class Cell {
 public:
  Cell() = default;
  Cell(std::string text) : own_(std::move(text)) {}  // NOLINT: rows are written as lists of texts
  Cell(const char* text) : own_(text) {}              // NOLINT
  Cell(const Cell& o) : own_(o.text()) {}
  Cell(Cell&& o) noexcept = default;
  Cell& operator=(const Cell& o) {
    if (this != &o) set(o.text());
    return *this;
  }
  Cell& operator=(Cell&& o) noexcept = default;
  Cell& operator=(std::string text) {
    own_ = std::move(text);
    shared_ = nullptr;
    return *this;
  }

  const std::string& text() const { return shared_ ? *shared_ : own_; }
  operator const std::string&() const { return text(); }  // NOLINT
  bool shares() const { return shared_ != nullptr; }

  // Shows `text`, kept by the caller, from now on.
  void share(const std::string& text) { shared_ = &text; }
  // Its own copy of `text` (the string's capacity is reused).
  void set(std::string_view text) {
    own_.assign(text.data(), text.size());
    shared_ = nullptr;
  }
  // A cell that shows another's string takes its own copy of it.
  void keep() {
    if (shared_) set(*shared_);
  }

  friend bool operator==(const Cell& a, const Cell& b) { return a.text() == b.text(); }
  friend bool operator==(const Cell& a, std::string_view b) { return a.text() == b; }

 private:
  std::string own_;
  const std::string* shared_ = nullptr;
};

struct ListRow {
  std::vector<Cell> cells;  // as shown (pictures applied)
};

struct Control {
  int number = 0;                  // 1-based, definition order
  const ControlDef* def = nullptr;
  int parent = 0;                  // number of the container, 0 for the window
  std::string text;                // the control's caption (prompts, buttons)
  std::string value;               // the entry's typed/shown text, a check's "1"/"0", a radio group's value
  bool hidden = false, disabled = false, readOnly = false, skip = false;
  int selectedTab = 0;             // sheets: 1-based number among its tabs
  std::vector<ListColumn> columns;  // lists
  std::vector<ListRow> rows;       // lists: the rows shown now
  int highlighted = 0;             // lists: 1-based row, 0 none
  std::vector<std::string> popup;  // lists: popup menu entries, empty for none
  std::string icon;
  bool isDefault = false;
  // Added after the first draft:
  std::string label;               // the label it answers to: its own, or "?" and its variable
  Variable* variable = nullptr;    // bound variable, null when none (or unknown)
  std::string tip, msg;            // the two help texts (tooltip, status-line message)
};

class Window {
 public:
  explicit Window(const WindowDef& def);
  const WindowDef& def() const { return *def_; }
  std::string title;
  std::vector<Control> controls;        // index = number - 1
  std::vector<std::string> status;      // status bar zones
  int focus = 0;
  std::vector<int> alertedKeys;

  Control* control(std::string_view label);  // case-insensitive; null when absent
  Control& at(int number) { return controls.at(number - 1); }
  const Control& at(int number) const { return controls.at(number - 1); }
  int number(std::string_view label) const;  // 0 when absent

  // Bound variables: control values in and out.
  void display();               // variables into the controls (all)
  void display(int number);
  void update();                // controls into variables (all); throws ValueError
  void update(int number);

  // Events queued for this window (posted by code or by the display).
  void post(Event e);
  bool hasEvent() const;
  Event take();

  void alert(int key);
  bool alerted(int key) const;

  bool closed = false;
  int opened = 0;  // nesting level when opened

  // Added after the first draft:
  const Control* control(std::string_view label) const;
  // Hidden: its own hidden flag or a container's (the tab a sheet shows
  // does not count). Enabled likewise. On screen: visible and on the
  // selected tab of every sheet it sits in.
  bool visible(int number) const;
  bool enabled(int number) const;
  bool onScreen(int number) const;
  // The text a person sees in the control: an entry's value, a prompt's or
  // button's text, a drop list's chosen entry (its stored value when no
  // entry stores it).
  std::string shown(int number) const;
  int defaultButton() const;              // first control marked default, 0 none
  std::vector<int> children(int number) const;  // direct children, in order
  void setStatus(int zone, std::string text);   // 1-based zone
  void unalert(int key);
  void clearEvents();
  std::size_t pendingEvents() const { return queue_.size(); }
  int response = 0;  // what the window's procedure answered, when it says (transcripts)

 private:
  const WindowDef* def_;
  std::vector<Event> queue_;
};

// ---- message boxes ------------------------------------------------------------------
enum Button : int { BUTTON_OK = 1, BUTTON_YES = 2, BUTTON_NO = 4, BUTTON_ABORT = 8, BUTTON_RETRY = 16,
                    BUTTON_IGNORE = 32, BUTTON_CANCEL = 64, BUTTON_HELP = 128 };
enum class Icon { None, Question, Exclamation, Information, Hand };

struct MessageBox {
  std::string text;      // "|" breaks lines
  std::string caption;
  Icon icon = Icon::None;
  int buttons = BUTTON_OK;
  int defaultButton = BUTTON_OK;
  int style = 0;
};

// ---- the display ------------------------------------------------------------------------
class Display {
 public:
  virtual ~Display() = default;
  // A window opened (top of the stack) or closed.
  virtual void opened(Window& w) = 0;
  virtual void closed(Window& w) = 0;
  // The state of `w` changed: show it.
  virtual void refresh(Window& w) = 0;
  // Waits for the user's next event in the top window `w`; never answers
  // EventKind::None. A scripted display that has no step left fails here.
  virtual Event next(Window& w) = 0;
  // Shows a message box and answers the button pressed.
  virtual int message(const MessageBox& box) = 0;
  // Error box of the stop routine: answers true to end the program.
  virtual bool stop(const std::string& text) = 0;
};

void setDisplay(Display* d);  // null: the default display (below)
// A display for the calling thread only (null: the process's again); a
// thread that runs its own procedures with its own input uses it.
void setThreadDisplay(Display* d);
Display& display();
// The default display, used while none is set: message boxes go to standard
// error and answer their default button, the stop routine goes on, and
// waiting for an event fails (std::logic_error): nobody could answer it.
Display& headlessDisplay();
bool hasDisplay();  // whether a display other than the default is set

// Window stack of the calling thread. openWindow builds the window from its
// definition, pushes it, binds and displays its variables and tells the
// display; closeWindow pops it (it must be the top one) and tells the display.
Window* topWindow();
Window* openWindow(const WindowDef& def);
void closeWindow(Window* w);
int windowCount();                 // windows open on the calling thread
Window* windowAt(int level);       // 1 the first opened; null out of range
// Posts an event to the top window of the calling thread (none: ignored).
void post(Event e);

// Runtime services on the current display.
int Message(const std::string& text, const std::string& caption = {}, Icon icon = Icon::None,
            int buttons = BUTTON_OK, int defaultButton = BUTTON_OK, int style = 0);

// The stop routine: shows `text` in an error box offering to end the program
// or go on, and logs it. Answers when the user goes on; ending the program
// throws rt::ProgramEnd, which the host catches to run its shutdown.
void Stop(const std::string& text);
struct ProgramEnd {};
// Where the stop routine logs besides standard error (appends; "" none).
// Default: $TEVRA_LOG, else nothing.
void setLogFile(std::string path);
const std::string& logFile();
// Writes one line with a time stamp to standard error and the log file.
void logLine(const std::string& text);

// The clipboard of the process.
void SetClipboard(const std::string& text);
std::string Clipboard();
// A display may keep the system clipboard: set and get go through it.
void setClipboardHandler(std::function<void(const std::string&)> set, std::function<std::string()> get);

// The clock: today as a day number, and the time of day in hundredths of a
// second. Tests and a setting may fix "today".
// Without setToday, the setting TEVRA_TODAY=YYYY-MM-DD (environment) fixes
// it; otherwise the system's local date.
std::int32_t Today();
void setToday(std::int32_t day);  // 0 goes back to the setting or the system clock
std::int32_t ClockTime();

// ---- per-thread data ------------------------------------------------------------
// One instance of T per thread, built on first use.
template <class T>
T& perThread() {
  thread_local T t;
  return t;
}
// Runs `f` when the calling thread ends (after its procedures returned), in
// reverse order of registration.
void atThreadExit(std::function<void()> f);

}  // namespace rt
