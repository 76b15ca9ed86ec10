// Keys as a person uses them in the module's windows, on real widgets
// offscreen: Tab and Shift+Tab walk every window's controls in window order
// and wrap around; Enter or a double click in a list opened to select hands
// the row back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <sstream>

#include "display/qt/qtdisplay.h"
#include "display/qt/windowview.h"
#include "display/scripted.h"
#include "gadu/tables/globals.h"
#include "host/demo/demo.h"
#include "qt_support.h"
#include "siblings/siblings.h"
#include "support/dbtest.h"

namespace {

using rt::Kind;

// The controls Tab stops at, in window order, as the model has them: shown,
// enabled, editable and not marked to be skipped.
std::vector<int> expectedStops(const rt::Window& w) {
  std::vector<int> out;
  for (const auto& c : w.controls) {
    switch (c.def->kind) {
      case Kind::Entry:
      case Kind::Spin:
      case Kind::DropList:
        if (c.readOnly) continue;
        break;
      case Kind::Check:
      case Kind::Radio:
      case Kind::List:
      case Kind::Button:
        break;
      default:
        continue;
    }
    if (c.skip || c.def->skip || !w.onScreen(c.number) || !w.enabled(c.number)) continue;
    out.push_back(c.number);
  }
  return out;
}

std::string list(const std::vector<int>& v) {
  std::ostringstream o;
  for (std::size_t i = 0; i < v.size(); ++i) o << (i ? " " : "") << v[i];
  return o.str();
}

bool press(QWidget* box, int button) {
  for (auto* b : box->findChildren<QAbstractButton*>())
    if (b->property("rtButton").toInt() == button) {
      b->click();
      return true;
    }
  auto buttons = box->findChildren<QAbstractButton*>();
  if (buttons.isEmpty()) return false;
  buttons.front()->click();
  return true;
}

// Runs `act` in each window the first time it waits, then closes it as its
// close box would; message boxes get their default button.
class Walker : public qtd::QtDisplay::Driver {
 public:
  using Act = std::function<bool(rt::Window&)>;  // true: it queued what the window does next
  Walker(qtd::QtDisplay& d, Act act) : display_(d), act_(std::move(act)) { display_.setDriver(this); }
  ~Walker() override { display_.setDriver(nullptr); }
  std::vector<std::string> titles;  // of the windows opened, in order
  std::string faults;

  void opened(rt::Window& w) override { titles.push_back(w.title); }
  void closed(rt::Window& w) override { asked_.erase(&w); }
  bool drive(rt::Window& w) override {
    int& asks = asked_[&w];
    ++asks;
    if (asks == 1 && act_(w)) return true;
    if (asks > 6) {
      faults += w.def().resource + " \"" + w.title + "\" does not close\n";
      display_.quit();
      return false;
    }
    rt::Event e;
    e.kind = rt::EventKind::CloseWindow;
    display_.post(w, e);
    return true;
  }
  bool answer(const rt::MessageBox& box, QWidget* mb) override { return press(mb, box.defaultButton); }
  bool answerStop(const std::string&, QWidget* mb) override { return press(mb, 2); }

 private:
  qtd::QtDisplay& display_;
  Act act_;
  std::map<const rt::Window*, int> asked_;
};

int focusedControl(qtd::QtDisplay& d, const rt::Window& w) {
  QWidget* f = QApplication::focusWidget();
  qtd::WindowView* v = d.view(w);
  return f && v && f->window() == v ? v->controlOf(f) : 0;
}

void key(qtd::QtDisplay& d, const rt::Window& w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QTest::keyClick(d.windowOf(w)->windowHandle(), k, m);
  QApplication::processEvents();
}

void focusOn(qtd::QtDisplay& d, rt::Window& w, int number) {
  w.focus = number;
  d.refresh(w);
  QApplication::processEvents();
}

// Walks the window with Tab once round and back with Shift+Tab; answers
// what went otherwise than the model says.
std::string walkTabs(qtd::QtDisplay& d, rt::Window& w) {
  std::vector<int> stops = expectedStops(w);
  if (stops.empty()) return {};
  const std::string name = w.def().resource + " \"" + w.title + "\": ";
  focusOn(d, w, stops.front());
  if (focusedControl(d, w) != stops.front())
    return name + "control " + std::to_string(stops.front()) + " takes no focus\n";
  std::vector<int> forward, backward, wantForward, wantBackward;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    key(d, w, Qt::Key_Tab);
    forward.push_back(focusedControl(d, w));
    wantForward.push_back(stops[(i + 1) % stops.size()]);
  }
  for (std::size_t i = 0; i < stops.size(); ++i) {
    key(d, w, Qt::Key_Backtab, Qt::ShiftModifier);
    backward.push_back(focusedControl(d, w));
    wantBackward.push_back(stops[(stops.size() - 1 - i) % stops.size()]);
  }
  std::string out;
  if (forward != wantForward) out += name + "Tab reached " + list(forward) + ", not " + list(wantForward) + "\n";
  if (backward != wantBackward)
    out += name + "Shift+Tab reached " + list(backward) + ", not " + list(wantBackward) + "\n";
  // Nothing of the walk is handled: the window only closes.
  d.dropEvents(w);
  return out;
}

class Keys : public tevra::test::DbTest {};

// Every window of the module's procedures (forms to insert, the others as
// from the menu) and of the lookups it calls.
TEST_P(Keys, TabAndShiftTabReachEveryControlOfEveryProcedureWindowInOrderAndWrapAround) {
  qttest::app();
  host::demo::fillCatalogs();
  host::demo::fillWorks();
  const tevra_module* table = qttest::module().table();
  ASSERT_TRUE(table);
  qtd::QtDisplay qt;
  display::DisplayScope scope(qt);
  std::string faults;
  int walked = 0;
  Walker walker(qt, [&](rt::Window& w) {
    ++walked;
    faults += walkTabs(qt, w);
    return false;
  });
  for (int i = 0; i < table->count; ++i) {
    const tevra_export& e = table->exports[i];
    if (!e.procedure || e.subsystem == 0) continue;
    std::string name = e.name;
    host::callProcedure(e, name.rfind("FRM", 0) == 0 ? 1 : 0);
  }
  for (const char* symbol : {"PILO:SLCOBR", "PILO:SLCCTT", "PILO:SLCCOB", "PILO:SLCSBCT", "LIRB:BRWCTB", "NOM:BRWNOM",
                             "FENTA:BRWBCO"}) {
    siblings::Procedure p = siblings::FindProcedure(symbol);
    ASSERT_TRUE(p) << symbol;
    gadu::threadGlobals().GLOBALREQUEST = 4;
    p();
  }
  EXPECT_GE(walked, 60);
  EXPECT_EQ(faults + walker.faults, "");
}

// The works hub opened to pick a work: Enter in its locator, Enter in the
// list and a double click each hand the highlighted work back.
TEST_P(Keys, EnterOrADoubleClickInAListOpenedToSelectAnswersOne) {
  qttest::app();
  host::demo::fillCatalogs();
  host::demo::fillWorks();
  qtd::QtDisplay qt;
  display::DisplayScope scope(qt);
  enum How { EnterInLocator, EnterInList, DoubleClick };
  for (How how : {EnterInLocator, EnterInList, DoubleClick}) {
    SCOPED_TRACE(how);
    Walker walker(qt, [&](rt::Window& w) {
      if (w.title != "Obras Contratistas") return false;
      auto* tree = qt.widgetOf(w, w.number("?BROWSE:1"))->findChild<QTreeWidget*>();
      if (how == EnterInLocator) {
        focusOn(qt, w, w.number("?OBR:CDG_OBR"));
        key(qt, w, Qt::Key_Return);
      } else if (how == EnterInList) {
        focusOn(qt, w, w.number("?BROWSE:1"));
        key(qt, w, Qt::Key_Return);
      } else {
        QRect row = tree->visualItemRect(tree->topLevelItem(1));
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QApplication::processEvents();
      }
      return true;
    });
    EXPECT_EQ(qttest::call("TEVR:BRWOBRCOB@F", 4), 1);
    EXPECT_EQ(walker.titles, std::vector<std::string>{"Obras Contratistas"});
  }
}

// The calendar lookup the affiliations browse opens from "...": Enter in
// its year locator chooses the period, it does not open the calendar's
// form.
TEST_P(Keys, EnterInTheCalendarLookupChoosesThePeriod) {
  qttest::app();
  host::demo::fillCatalogs();
  host::demo::fillWorks();
  qtd::QtDisplay qt;
  display::DisplayScope scope(qt);
  std::string month;
  Walker walker(qt, [&](rt::Window& w) {
    rt::Event e;
    e.kind = rt::EventKind::Accepted;
    if (w.title == "Obras Contratistas") {
      e.control = w.number("?BUTTON14");
    } else if (w.title == "Empleado por Entidad Administradora") {
      e.control = w.number("?CallLookup");
    } else if (w.title == "Calendario de Autoliquidación") {
      focusOn(qt, w, w.number("?CAT:ANO"));
      key(qt, w, Qt::Key_Return);
      return true;
    } else {
      return false;
    }
    qt.post(w, e);
    return true;
  });
  qttest::call("TEVR:BRWOBRCOB@F", 0);
  EXPECT_EQ(walker.titles, (std::vector<std::string>{"Obras Contratistas", "Empleado por Entidad Administradora",
                                                      "Calendario de Autoliquidación"}));
  EXPECT_EQ(walker.faults, "");
  rt::Variable* monthShown = rt::findVariable("GLO:MES");
  ASSERT_TRUE(monthShown);
  EXPECT_EQ(rt::trim(monthShown->get()), "01");
}

INSTANTIATE_TEST_SUITE_P(Db, Keys, ::testing::Values(tevra::test::Engine::SQLite), tevra::test::engineName);

}  // namespace
