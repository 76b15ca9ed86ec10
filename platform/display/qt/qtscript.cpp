/*
 * Plays a script on real widgets: steps become mouse and key events on the window that waits, and
 * boxes are answered by clicking their buttons. QtDisplay::next() calls drive() when no event of
 * the window is queued; drive() takes a step from the ScriptRun, StepInput performs it, and next()
 * hands the events this queues to the runtime. The shot of a step is put off until the next
 * drive(), box or closing, when its result shows. Display and run are held by reference and must
 * outlive the driver.
 */
#include "display/qt/qtscript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVariant>
#include <cstdio>

#include "display/qt/listview.h"
#include "display/qt/windowview.h"

namespace qtd {

using display::Step;
using display::Verb;

namespace {

void settle() { QApplication::processEvents(); }

// A click where a person would click: through the window, so modality holds.
void clickAt(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier, bool twice = false) {
  QWidget* top = w->window();
  QPoint p = w->mapTo(top, at);
  if (twice)
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, mods, p);
  else
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, mods, p);
  settle();
}

void keyAt(QWidget* top, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(top->windowHandle(), key, mods);
  settle();
}

// Types one character. Letters beyond ASCII go as hand-made key events:
// the test library's key functions do not handle them.
void typeChar(QWidget* top, QChar ch) {
  if (ch.unicode() >= 32 && ch.unicode() < 127) {
    QTest::keyClick(top->windowHandle(), static_cast<char>(ch.unicode()));
  } else {
    // 'ñ' (241) lands here. The event goes straight to the focus widget, not through the window,
    // with key code 0 and the letter as its text; with no focus widget the character is dropped.
    QWidget* target = QApplication::focusWidget();
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &release);
  }
  settle();
}

// Finds the button by the rtButton property that QtDisplay::message() and stop() set, not by its
// caption. With no match nothing is clicked and the box stays up for the user.
void clickButtonWithRole(QWidget* box, int rtButton) {
  for (auto* b : box->findChildren<QAbstractButton*>()) {
    QVariant v = b->property("rtButton");
    if (v.isValid() && v.toInt() == rtButton) {
      clickAt(b, b->rect().center());
      return;
    }
  }
}

}  // namespace

QtScriptDriver::QtScriptDriver(QtDisplay& display, display::ScriptRun& run, std::string screenshots)
    : display_(display), run_(run), dir_(std::move(screenshots)) {
  if (!dir_.empty()) QDir().mkpath(QString::fromStdString(dir_));
  display_.setDriver(this);
}

// The display keeps a bare pointer to the driver, so it is cleared before the driver goes.
QtScriptDriver::~QtScriptDriver() { display_.setDriver(nullptr); }

void QtScriptDriver::opened(rt::Window& w) { run_.transcript().opened(w); }
void QtScriptDriver::closed(rt::Window& w) {
  // The display calls this before it removes the view, so the closing window can still be shot.
  flush();
  run_.windowClosed(w);
}

void QtScriptDriver::shoot(const std::string& name, bool box) {
  if (dir_.empty()) return;
  std::string path = dir_ + "/" + name + ".png";
  if (display_.screenshot(path, box)) ++taken_;
}

void QtScriptDriver::flush() {
  if (!dueLine_) return;
  char name[32];
  std::snprintf(name, sizeof name, "%03d-line%d", taken_ + 1, dueLine_);
  dueLine_ = 0;
  shoot(name, false);
}

bool QtScriptDriver::drive(rt::Window& w) {
  flush();
  if (run_.failed()) run_.failAgain();
  const Step& s = run_.nextAction(w);
  perform(s, w);
  dueLine_ = s.line;
  // True makes next() look at its queue again; a step that queued nothing is followed at once by
  // the next step.
  return true;
}

bool QtScriptDriver::answer(const rt::MessageBox& box, QWidget* mb) {
  int button = run_.answerMessage(box);  // fails the run when no answer waits
  // The step that raised the box may still be due its shot, which comes first and without the box.
  // The number is worked out afterwards, so 005-line12 is followed by 006-message.
  flush();
  char name[32];
  std::snprintf(name, sizeof name, "%03d-message", taken_ + 1);
  shoot(name, true);
  clickButtonWithRole(mb, button);
  return true;
}

bool QtScriptDriver::answerStop(const std::string& text, QWidget* mb) {
  bool end = run_.answerStop(text);
  flush();
  char name[32];
  std::snprintf(name, sizeof name, "%03d-stop", taken_ + 1);
  shoot(name, true);
  clickButtonWithRole(mb, end ? 1 : 2);
  return true;
}

namespace {

// One action step as real input on the widgets of the window that waits.
class StepInput {
 public:
  StepInput(display::ScriptRun& run, const Step& s, rt::Window& w, WindowView& view)
      : run_(run), s_(s), w_(w), view_(view) {}

  void perform() {
    switch (s_.verb) {
      case Verb::Type: return type();
      case Verb::Press: return press();
      case Verb::Select:
      case Verb::Choose: return choose();
      case Verb::Tab: return tab();
      case Verb::Focus: {
        rt::Control& c = usable();
        return focusOn(c);
      }
      case Verb::ListKey: return listKey();
      case Verb::Header: return header();
      case Verb::Close:
        view_.close();
        return settle();
      case Verb::Key: return key();
      default: run_.fail(&s_, "this step cannot run while a window waits", &w_);
    }
  }

 private:
  rt::Control& control() { return display::stepControl(run_, s_, w_); }
  // The step's control, usable as a click or a key needs it.
  rt::Control& usable() {
    rt::Control& c = control();
    run_.requireUsable(s_, w_, c, false);
    return c;
  }
  void focusOn(const rt::Control& c) {
    QWidget* f = view_.focusOf(c.number);
    if (!f) return;
    if (QApplication::focusWidget() != f) {
      f->setFocus(Qt::TabFocusReason);
      settle();
    }
  }
  ListView* listOf(rt::Control& c) {
    run_.requireKind(s_, w_, c, c.def->kind == rt::Kind::List, "a list");
    return static_cast<ListView*>(view_.widgetOf(c.number));
  }
  void typeText(const std::string& text) {
    for (QChar ch : QString::fromStdString(text)) typeChar(&view_, ch);
  }
  // The change of state a click stands for, queued without one (the
  // widget shows it already).
  void accepted(int n, std::string v) {
    // The lambda runs when the runtime takes the event, after this StepInput is gone, so it
    // captures the window itself and copies of the rest, not `this`.
    rt::Window& w = w_;
    view_.postApplied(rt::EventKind::Accepted, n, 0, [&w, n, v] { w.at(n).value = v; });
  }

  void type() {
    rt::Control& c = control();
    run_.requireKind(s_, w_, c, c.def->kind == rt::Kind::Entry || c.def->kind == rt::Kind::Spin, "an entry");
    run_.requireUsable(s_, w_, c, true);
    // The keys that follow go to whatever has the focus, so the entry needs it before Ctrl+A and
    // Delete clear the text.
    focusOn(c);
    keyAt(&view_, Qt::Key_A, Qt::ControlModifier);  // the whole text, to be typed over
    keyAt(&view_, Qt::Key_Delete);
    typeText(s_.text);
    // The model takes exactly what was typed, also when the widget's own
    // checks refused a character.
    view_.commit(c.number, s_.text);
  }

  void press() {
    rt::Control& c = control();
    run_.requireKind(s_, w_, c, c.def->kind == rt::Kind::Button, "a button");
    run_.requireUsable(s_, w_, c, false);
    QWidget* b = view_.widgetOf(c.number);
    clickAt(b, b->rect().center());
  }

  // Choose with a text on anything but a list goes by the control's kind. The rest needs a list,
  // where Select clicks the row once and Choose double-clicks it.
  void choose() {
    rt::Control& c = control();
    if (s_.verb == Verb::Choose && s_.hasText && c.def->kind != rt::Kind::List) return chooseText(c);
    ListView* lv = listOf(c);
    int row = run_.rowOf(s_, w_, c);
    run_.requireUsable(s_, w_, c, false);
    focusOn(c);
    clickRow(lv, row, s_.verb == Verb::Choose);
  }

  void chooseText(rt::Control& c) {
    run_.requireUsable(s_, w_, c, false);
    switch (c.def->kind) {
      case rt::Kind::Sheet: return clickTab(c, run_.tabOf(s_, w_, c, false));
      case rt::Kind::Option: return chooseRadio(c);
      case rt::Kind::DropList: return chooseEntry(c);
      case rt::Kind::Check: return chooseCheck(c);
      default: run_.fail(&s_, std::string("cannot choose a text in a ") + display::kindName(c.def->kind), &w_);
    }
  }

  void chooseRadio(const rt::Control& option) {
    int r = run_.radioOf(s_, w_, option);
    auto* rb = qobject_cast<QRadioButton*>(view_.widgetOf(r));
    // A click on a button already checked would not change it, so the event is queued by hand. It
    // carries the option's number, not the radio's: the value is stored in the option.
    if (rb && rb->isChecked())
      accepted(option.number, run_.radioValue(w_, r));
    else if (rb)
      clickAt(rb, QPoint(8, rb->height() / 2));
  }

  void chooseEntry(rt::Control& c) {
    const rt::Choice* ch = &run_.choiceOf(s_, w_, c);
    auto* box = qobject_cast<QComboBox*>(view_.widgetOf(c.number));
    run_.requireKind(s_, w_, c, box != nullptr, "a drop list");
    focusOn(c);
    // As a pick from the open list: the entry becomes current and is
    // activated.
    int index = box->findText(QString::fromStdString(ch->text));
    box->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for the user's own picks, so it
    // is raised here once the entry is current.
    emit box->activated(index);
    settle();
  }

  void chooseCheck(rt::Control& c) {
    bool want = run_.checkOf(s_, w_, c);
    auto* cb = qobject_cast<QCheckBox*>(view_.widgetOf(c.number));
    if (cb && cb->isChecked() != want) {
      // The click lands near the left edge, by the indicator: the middle of a box stretched wider
      // than its text may not react.
      clickAt(cb, QPoint(8, cb->height() / 2));
    } else {
      // When the box already shows the wanted state a click would flip it away, so the event is
      // queued without one.
      focusOn(c);
      accepted(c.number, s_.text);
    }
  }

  void clickRow(ListView* lv, int row, bool twice) {
    QTreeWidget* t = lv->tree();
    QTreeWidgetItem* item = t->topLevelItem(row - 1);
    if (!item) run_.fail(&s_, "the list shows no row " + std::to_string(row), &w_);
    // Scrolled first, because the rectangle is in viewport coordinates: that of a row out of view
    // would put the click outside the list.
    t->scrollToItem(item);
    QRect r = t->visualItemRect(item);
    clickAt(t->viewport(), r.center(), Qt::NoModifier, twice);
  }

  void clickTab(const rt::Control& sheet, int index) {
    auto* tabs = qobject_cast<QTabWidget*>(view_.widgetOf(sheet.number));
    if (!tabs) run_.fail(&s_, sheet.label + " is not on screen", &w_);
    if (tabs->currentIndex() == index - 1) {
      // Choosing the tab that shows: the same events a click elsewhere gives.
      rt::Window& w = w_;
      int n = sheet.number, chosen = index;
      view_.postApplied(rt::EventKind::TabChanging, n, 0, {});
      // The tab is stored when NewSelection is taken, so the runtime handles TabChanging with
      // selectedTab not yet touched.
      view_.postApplied(rt::EventKind::NewSelection, n, chosen, [&w, n, chosen] { w.at(n).selectedTab = chosen; });
      return;
    }
    QTabBar* bar = tabs->tabBar();
    clickAt(bar, bar->tabRect(index - 1).center());
  }

  void tab() {
    rt::Control& c = control();
    run_.requireKind(s_, w_, c, c.def->kind == rt::Kind::Sheet, "a sheet");
    run_.requireUsable(s_, w_, c, false);
    clickTab(c, run_.tabOf(s_, w_, c, true));
  }

  void listKey() {
    rt::Control& c = control();
    listOf(c);
    run_.requireUsable(s_, w_, c, false);
    focusOn(c);
    typeText(s_.text);
  }

  void header() {
    rt::Control& c = control();
    ListView* lv = listOf(c);
    run_.requireUsable(s_, w_, c, false);
    run_.requireColumn(s_, w_, c);
    QHeaderView* h = lv->tree()->header();
    int col = s_.number - 1;
    // The middle of the column as scrolled: a section at 120 that is 80 wide is clicked at x =
    // 160.
    QPoint at(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
    clickAt(h->viewport(), at, s_.shift ? Qt::ShiftModifier : s_.ctrl ? Qt::ControlModifier : Qt::NoModifier);
  }

  void key() {
    // A step without a label leaves the focus where it is, and the key is checked against the
    // control the model holds as focused.
    int target = w_.focus;
    if (!s_.label.empty()) {
      rt::Control& c = usable();
      focusOn(c);
      target = c.number;
    }
    run_.requireKeyTarget(s_, w_, target);
    struct Named {
      const char* name;
      Qt::Key key;
      Qt::KeyboardModifiers mods;
    };
    static const Named keys[] = {
        {"Alt+F12", Qt::Key_F12, Qt::AltModifier},  {"History", Qt::Key_Apostrophe, Qt::ControlModifier},
        {"Enter", Qt::Key_Return, Qt::NoModifier},  {"Esc", Qt::Key_Escape, Qt::NoModifier},
        {"Tab", Qt::Key_Tab, Qt::NoModifier},       {"Up", Qt::Key_Up, Qt::NoModifier},
        {"Down", Qt::Key_Down, Qt::NoModifier},     {"PgUp", Qt::Key_PageUp, Qt::NoModifier},
        {"PgDn", Qt::Key_PageDown, Qt::NoModifier}, {"Home", Qt::Key_Home, Qt::NoModifier},
        {"End", Qt::Key_End, Qt::NoModifier},
    };
    // Names must match exactly; any other text is typed character by character, so "enter" would
    // type five letters.
    for (const auto& n : keys)
      if (s_.key == n.name) return keyAt(&view_, n.key, n.mods);
    typeText(s_.key);
  }

  display::ScriptRun& run_;
  const Step& s_;
  rt::Window& w_;
  WindowView& view_;
};

}  // namespace

void QtScriptDriver::perform(const Step& s, rt::Window& w) {
  WindowView* view = display_.view(w);
  if (!view) run_.fail(&s, "the window is not on screen", &w);
  // The input goes through the window's handle and its focus, so the window is made active and
  // left to settle first.
  view->reactivate();
  settle();
  StepInput(run_, s, w, *view).perform();
}

}  // namespace qtd
