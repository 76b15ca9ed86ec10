// One open runtime window on screen: the widgets built from its controls,
// laid out in definition order, and the translation of input into events.
// Its files: windowview.cpp (the view itself, its events, its size and
// its return to the front), windowlayout.cpp (the rows and columns of a
// container), windowbuild.cpp (the widget of each kind of control),
// windowkeys.cpp (keys, Tab and the focus) and windowsync.cpp (the model
// shown on the widgets).
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "display/qt/viewhost.h"
#include "runtime/window.h"

class QLabel;
class QBoxLayout;
class QStatusBar;
class QKeyEvent;
class QTabWidget;

namespace qtd {

class ListView;

class WindowView : public QWidget {
  Q_OBJECT
 public:
  WindowView(ViewHost& host, rt::Window& w);
  ~WindowView() override;

  rt::Window& model() { return w_; }
  const rt::Window& model() const { return w_; }
  // Shows the model's state; keeps the user's focus unless the model moved it.
  void sync();
  QWidget* widgetOf(int number) const;
  // The control whose widget is `w` or holds it, 0 for none.
  int controlOf(const QWidget* w) const;
  // Gives the keyboard back to this window (after a message box, or when a
  // window above it closed).
  void reactivate();
  // A window without lists takes the height of what it shows, no more.
  void fitHeight();
  // A string elided for want of room widens the window up to the screen.
  void fitWidth();

  // Keys that mean something to the window before the focused widget sees
  // them; answers true when taken.
  bool windowKey(QWidget* target, QKeyEvent* e);
  // The application's focus moved from `from` to `to` (either may be in
  // another window or null).
  void focusMoved(QWidget* from, QWidget* to);
  // Accepts control `number` with `text` where it stands, as leaving it
  // after typing would (scripts type and accept without moving the focus).
  void commit(int number, const std::string& text);
  // The widget of control `number` that takes the keyboard, null for none.
  QWidget* focusOf(int number) const;
  // Queues an event whose change of state `apply` makes when the runtime
  // takes it.
  void postApplied(rt::EventKind kind, int control, int value, std::function<void()> apply);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  struct Slot {
    QWidget* widget = nullptr;  // what the control shows as
    QWidget* focus = nullptr;   // what takes the keyboard, null for none
    QLabel* buddyOf = nullptr;  // a prompt paired with an entry
    bool edited = false;        // typed into since it last took the focus
    bool collapsible = false;   // a string alone in its row: hidden while blank
  };
  // What a builder makes of a control: the widget it shows as and the one
  // that takes the keyboard (null for none).
  struct Built {
    QWidget* widget = nullptr;
    QWidget* focus = nullptr;
  };
  struct RowPlacer;  // lays a container's rows out (windowlayout.cpp)
  void post(rt::EventKind kind, int control, int value = 0, int key = 0, std::string text = {});
  Slot& slotOf(int number) { return slots_[static_cast<std::size_t>(number - 1)]; }
  const Slot& slotOf(int number) const { return slots_[static_cast<std::size_t>(number - 1)]; }
  void build();
  void buildChildren(int parent, QBoxLayout* into);
  QWidget* buildControl(int number);
  // The builders of each kind of control.
  Built buildOfKind(int number);
  Built buildString(const rt::ControlDef& def);
  Built buildEntry(int number);
  Built buildSpin(int number);
  Built buildCheck(int number);
  Built buildDropList(int number);
  Built buildGroup(int number);
  Built buildRadio(int number);
  Built buildList(int number);
  Built buildButton(int number);
  Built buildSheet(int number);
  // The list's input as events; a popup entry presses the button it names.
  void listCallbacks(ListView& list, int number);
  void pressPopupEntry(int list, int entry);
  void acceptEdited(int number);
  std::string typedText(int number) const;
  int defaultButton() const;
  // Whether Tab stops at control `number`: shown, enabled, editable and
  // not marked to be skipped.
  bool tabStop(int number) const;
  // The control Tab (or Shift+Tab, `back`) moves to from `from`, in window
  // order and wrapping around; 0 when none takes the keyboard.
  int nextStop(int from, bool back) const;
  void syncControl(rt::Control& c);
  // Whether control `c` takes room on screen now.
  bool showsNow(const rt::Control& c, const Slot& s) const;
  void syncTab(const rt::Control& c, QWidget* page);
  void syncSheet(const rt::Control& c, QTabWidget* sheet);
  void followFocus();  // the model moved the focus
  void firstFocus();   // the first control that takes the keyboard has it
  void syncStatus();
  void setTabOrder();
  bool holdsList(int number) const;  // a list is `number` or lies inside it

  ViewHost& host_;
  rt::Window& w_;
  std::vector<Slot> slots_;  // index = control number - 1
  QStatusBar* status_ = nullptr;
  std::vector<QLabel*> zones_;
  std::string focusMessage_;
  int focused_ = 0;   // the control that has the keyboard, as this view saw it
  int syncing_ = 0;   // >0 while the view changes widgets itself
  bool shownOnce_ = false;
  bool relaid_ = false;    // a widget was shown or hidden by the last sync
  bool retexted_ = false;  // a string's text changed in the last sync
};

}  // namespace qtd
