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
    QWidget* target = QApplication::focusWidget();
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &release);
  }
  settle();
}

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

QtScriptDriver::~QtScriptDriver() { display_.setDriver(nullptr); }

void QtScriptDriver::opened(rt::Window& w) { run_.transcript().opened(w); }
void QtScriptDriver::closed(rt::Window& w) {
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
  return true;
}

bool QtScriptDriver::answer(const rt::MessageBox& box, QWidget* mb) {
  int button = run_.answerMessage(box);  // fails the run when no answer waits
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

void QtScriptDriver::perform(const Step& s, rt::Window& w) {
  WindowView* view = display_.view(w);
  if (!view) run_.fail(&s, "the window is not on screen", &w);
  view->reactivate();
  settle();
  auto focusOn = [&](const rt::Control& c) {
    QWidget* f = view->focusOf(c.number);
    if (!f) return;
    if (QApplication::focusWidget() != f) {
      f->setFocus(Qt::TabFocusReason);
      settle();
    }
  };
  auto listOf = [&](rt::Control& c) -> ListView* {
    run_.requireKind(s, w, c, c.def->kind == rt::Kind::List, "a list");
    return static_cast<ListView*>(view->widgetOf(c.number));
  };
  auto clickRow = [&](ListView* lv, int row, bool twice) {
    QTreeWidget* t = lv->tree();
    QTreeWidgetItem* item = t->topLevelItem(row - 1);
    if (!item) run_.fail(&s, "the list shows no row " + std::to_string(row), &w);
    t->scrollToItem(item);
    QRect r = t->visualItemRect(item);
    clickAt(t->viewport(), r.center(), Qt::NoModifier, twice);
  };
  auto clickTab = [&](const rt::Control& sheet, int index) {
    auto* tabs = qobject_cast<QTabWidget*>(view->widgetOf(sheet.number));
    if (!tabs) run_.fail(&s, sheet.label + " is not on screen", &w);
    if (tabs->currentIndex() == index - 1) {
      // Choosing the tab that shows: the same events a click elsewhere gives.
      int n = sheet.number, chosen = index;
      view->postApplied(rt::EventKind::TabChanging, n, 0, {});
      view->postApplied(rt::EventKind::NewSelection, n, chosen, [&w, n, chosen] { w.at(n).selectedTab = chosen; });
      return;
    }
    QTabBar* bar = tabs->tabBar();
    clickAt(bar, bar->tabRect(index - 1).center());
  };

  QWidget* top = view;
  switch (s.verb) {
    case Verb::Type: {
      rt::Control& c = display::stepControl(run_, s, w);
      run_.requireKind(s, w, c, c.def->kind == rt::Kind::Entry || c.def->kind == rt::Kind::Spin, "an entry");
      run_.requireUsable(s, w, c, true);
      focusOn(c);
      keyAt(top, Qt::Key_A, Qt::ControlModifier);  // the whole text, to be typed over
      keyAt(top, Qt::Key_Delete);
      for (QChar ch : QString::fromStdString(s.text)) typeChar(top, ch);
      // The model takes exactly what was typed, also when the widget's own
      // checks refused a character.
      view->commit(c.number, s.text);
      return;
    }
    case Verb::Press: {
      rt::Control& c = display::stepControl(run_, s, w);
      run_.requireKind(s, w, c, c.def->kind == rt::Kind::Button, "a button");
      run_.requireUsable(s, w, c, false);
      QWidget* b = view->widgetOf(c.number);
      clickAt(b, b->rect().center());
      return;
    }
    case Verb::Select:
    case Verb::Choose: {
      rt::Control& c = display::stepControl(run_, s, w);
      rt::Kind k = c.def->kind;
      if (s.verb == Verb::Choose && s.hasText && k != rt::Kind::List) {
        run_.requireUsable(s, w, c, false);
        if (k == rt::Kind::Sheet) return clickTab(c, run_.tabOf(s, w, c, false));
        if (k == rt::Kind::Option) {
          int r = run_.radioOf(s, w, c);
          auto* rb = qobject_cast<QRadioButton*>(view->widgetOf(r));
          if (rb && rb->isChecked()) {
            std::string v = run_.radioValue(w, r);
            int n = c.number;
            view->postApplied(rt::EventKind::Accepted, n, 0, [&w, n, v] { w.at(n).value = v; });
          } else if (rb) {
            clickAt(rb, QPoint(8, rb->height() / 2));
          }
          return;
        }
        if (k == rt::Kind::DropList) {
          const rt::Choice* ch = &run_.choiceOf(s, w, c);
          auto* box = qobject_cast<QComboBox*>(view->widgetOf(c.number));
          run_.requireKind(s, w, c, box != nullptr, "a drop list");
          focusOn(c);
          // As a pick from the open list: the entry becomes current and is
          // activated.
          int index = box->findText(QString::fromStdString(ch->text));
          box->setCurrentIndex(index);
          emit box->activated(index);
          settle();
          return;
        }
        if (k == rt::Kind::Check) {
          bool want = run_.checkOf(s, w, c);
          auto* cb = qobject_cast<QCheckBox*>(view->widgetOf(c.number));
          if (cb && cb->isChecked() != want) {
            clickAt(cb, QPoint(8, cb->height() / 2));
          } else {
            focusOn(c);
            std::string v = s.text;
            int n = c.number;
            view->postApplied(rt::EventKind::Accepted, n, 0, [&w, n, v] { w.at(n).value = v; });
          }
          return;
        }
        run_.fail(&s, std::string("cannot choose a text in a ") + display::kindName(k), &w);
      }
      ListView* lv = listOf(c);
      int row = run_.rowOf(s, w, c);
      run_.requireUsable(s, w, c, false);
      focusOn(c);
      clickRow(lv, row, s.verb == Verb::Choose);
      return;
    }
    case Verb::Tab: {
      rt::Control& c = display::stepControl(run_, s, w);
      run_.requireKind(s, w, c, c.def->kind == rt::Kind::Sheet, "a sheet");
      run_.requireUsable(s, w, c, false);
      clickTab(c, run_.tabOf(s, w, c, true));
      return;
    }
    case Verb::Focus: {
      rt::Control& c = display::stepControl(run_, s, w);
      run_.requireUsable(s, w, c, false);
      focusOn(c);
      return;
    }
    case Verb::ListKey: {
      rt::Control& c = display::stepControl(run_, s, w);
      listOf(c);
      run_.requireUsable(s, w, c, false);
      focusOn(c);
      for (QChar ch : QString::fromStdString(s.text)) typeChar(top, ch);
      return;
    }
    case Verb::Header: {
      rt::Control& c = display::stepControl(run_, s, w);
      ListView* lv = listOf(c);
      run_.requireUsable(s, w, c, false);
      run_.requireColumn(s, w, c);
      QHeaderView* h = lv->tree()->header();
      int col = s.number - 1;
      QPoint at(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
      clickAt(h->viewport(), at, s.shift ? Qt::ShiftModifier : s.ctrl ? Qt::ControlModifier : Qt::NoModifier);
      return;
    }
    case Verb::Close:
      view->close();
      settle();
      return;
    case Verb::Key: {
      int target = w.focus;
      if (!s.label.empty()) {
        rt::Control& c = display::stepControl(run_, s, w);
        run_.requireUsable(s, w, c, false);
        focusOn(c);
        target = c.number;
      }
      run_.requireKeyTarget(s, w, target);
      const std::string& k = s.key;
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
      for (const auto& n : keys) {
        if (k != n.name) continue;
        keyAt(top, n.key, n.mods);
        return;
      }
      for (QChar ch : QString::fromStdString(k)) typeChar(top, ch);
      return;
    }
    default:
      run_.fail(&s, "this step cannot run while a window waits", &w);
  }
}

}  // namespace qtd
