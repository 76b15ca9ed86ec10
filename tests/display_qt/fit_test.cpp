// Every window of the module fits a 1366x768 laptop screen (1366x720 for the
// window, its title bar and the task bar aside) with nothing cut or
// overlapping: opened through the Qt display offscreen, each procedure the
// module exports, each lookup of the siblings it calls, and each window
// definition it registers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>
#include <cstdlib>
#include <map>
#include <set>
#include <iostream>
#include <sstream>

#include "display/qt/qtdisplay.h"
#include "display/scripted.h"
#include "gadu/tables/globals.h"
#include "host/demo/demo.h"
#include "qt_support.h"
#include "siblings/siblings.h"
#include "support/dbtest.h"

namespace {

constexpr int kMaxWidth = 1366;
constexpr int kMaxHeight = 720;

struct Fit {
  std::string title, resource;
  QSize size;        // as the window opens
  QSize needed;      // the least its layout lets it be
  std::vector<std::string> faults;
};

std::string describe(const rt::Window& w, int n) {
  const rt::Control& c = w.controls[static_cast<std::size_t>(n - 1)];
  std::string text = c.label.empty() ? c.text : c.label;
  return std::to_string(n) + " " + display::kindName(c.def->kind) + " " + text;
}

bool inside(const rt::Window& w, int n, int container) {
  for (int p = w.controls[static_cast<std::size_t>(n - 1)].parent; p; p = w.controls[static_cast<std::size_t>(p - 1)].parent)
    if (p == container) return true;
  return false;
}

// Measures the open window `w`: its size, and the visible controls that
// overlap one another or reach past the window's edge.
Fit measure(qtd::QtDisplay& display, rt::Window& w) {
  Fit f;
  f.title = w.title;
  f.resource = w.def().resource;
  QWidget* top = display.windowOf(w);
  if (!top) {
    f.faults.push_back("not on screen");
    return f;
  }
  QApplication::processEvents();
  if (top->layout()) top->layout()->activate();
  f.size = top->size();
  f.needed = top->minimumSizeHint().expandedTo(top->minimumSize());
  // It opens within the laptop's screen or the screen it is on, whichever
  // is larger (a window of several lists opens as large as its screen), and
  // needs no more than the laptop's screen.
  const QSize screen = top->screen()->availableGeometry().size();
  const QSize opening(std::max(kMaxWidth, screen.width()), std::max(kMaxHeight, screen.height()));
  if (f.size.width() > opening.width() || f.size.height() > opening.height() || f.needed.width() > kMaxWidth ||
      f.needed.height() > kMaxHeight) {
    std::ostringstream o;
    o << "size " << f.size.width() << "x" << f.size.height() << ", at least " << f.needed.width() << "x"
      << f.needed.height();
    f.faults.push_back(o.str());
  }
  struct Placed {
    int number;
    QRect rect;
  };
  std::vector<Placed> placed;
  for (const auto& c : w.controls) {
    if (c.def->kind == rt::Kind::Tab || !w.onScreen(c.number)) continue;
    QWidget* widget = display.widgetOf(w, c.number);
    if (!widget || !widget->isVisibleTo(top)) continue;
    QRect r(widget->mapTo(top, QPoint(0, 0)), widget->size());
    if (!top->rect().contains(r)) f.faults.push_back(describe(w, c.number) + " reaches past the window's edge");
    placed.push_back({c.number, r});
  }
  // No empty bands: a sheet shows only with a tab to show, a tab with
  // nothing on screen is no empty page, and a window without lists is no
  // taller than what it shows.
  bool lists = false;
  for (const auto& c : w.controls) {
    if (c.def->kind == rt::Kind::List) lists = true;
    if (c.def->kind != rt::Kind::Sheet) continue;
    auto* tabs = qobject_cast<QTabWidget*>(display.widgetOf(w, c.number));
    if (!tabs || !tabs->isVisibleTo(top)) continue;
    bool anyTab = false;
    for (int i = 0; i < tabs->count(); ++i) anyTab = anyTab || tabs->isTabVisible(i);
    if (!anyTab) f.faults.push_back(describe(w, c.number) + " is drawn without a tab to show");
    QWidget* page = tabs->currentWidget();
    if (!page) continue;
    bool shows = false;
    for (const auto& k : w.controls)
      if (inside(w, k.number, c.number) && k.def->kind != rt::Kind::Tab && w.onScreen(k.number))
        if (QWidget* kw = display.widgetOf(w, k.number); kw && kw->isVisibleTo(top)) shows = true;
    if (!shows && page->height() > 4)
      f.faults.push_back(describe(w, c.number) + " draws an empty page " + std::to_string(page->height()) + " px high");
  }
  if (!lists && top->layout()) {
    int h = top->layout()->sizeHint().height();
    if (top->height() > h + 4)
      f.faults.push_back("an empty band of " + std::to_string(top->height() - h) + " px under what it shows");
  }
  for (std::size_t i = 0; i < placed.size(); ++i)
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      int a = placed[i].number, b = placed[j].number;
      if (inside(w, a, b) || inside(w, b, a)) continue;
      if (placed[i].rect.intersects(placed[j].rect))
        f.faults.push_back(describe(w, a) + " overlaps " + describe(w, b));
    }
  return f;
}

// Looks at each window once as it waits, then closes it as its close box
// would; message boxes get their default button, the stop routine "go on".
class Inspector : public qtd::QtDisplay::Driver {
 public:
  explicit Inspector(qtd::QtDisplay& d, std::string shots) : display_(d), shots_(std::move(shots)) {
    display_.setDriver(this);
  }
  ~Inspector() override { display_.setDriver(nullptr); }
  std::vector<Fit> seen;

  void closed(rt::Window& w) override { asked_.erase(&w); }
  bool drive(rt::Window& w) override {
    int& asks = asked_[&w];
    if (asks == 0) {
      seen.push_back(measure(display_, w));
      if (!shots_.empty()) {
        std::string name = w.def().resource;
        for (auto& ch : name)
          if (ch == '$' || ch == ':' || ch == '/') ch = '_';
        display_.screenshot(shots_ + "/" + name + ".png", false);
      }
    }
    if (++asks > 4) {
      seen.back().faults.push_back("does not close");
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
  static bool press(QWidget* box, int button) {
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
  qtd::QtDisplay& display_;
  std::string shots_;
  std::map<const rt::Window*, int> asked_;
};

std::string report(const std::vector<Fit>& fits) {
  std::string out;
  for (const auto& f : fits)
    for (const auto& fault : f.faults) out += "  " + f.resource + " \"" + f.title + "\": " + fault + "\n";
  return out;
}

// Screenshots of every window go to this folder when it is set.
std::string shotsFolder() {
  const char* dir = std::getenv("TEVRA_FIT_SHOTS");
  if (!dir || !*dir) return {};
  QDir().mkpath(dir);
  return dir;
}

class WindowsFit : public tevra::test::DbTest {};

// The module's procedures as the application calls them (forms to insert,
// the others as from the menu) and the siblings' lookups to select.
TEST_P(WindowsFit, EveryProcedureWindowFitsTheScreenWithoutOverlaps) {
  qttest::app();
  const tevra_module* table = qttest::module().table();
  ASSERT_TRUE(table);
  qtd::QtDisplay qt;
  display::DisplayScope scope(qt);
  Inspector inspector(qt, shotsFolder());
  int called = 0;
  for (int i = 0; i < table->count; ++i) {
    const tevra_export& e = table->exports[i];
    if (!e.procedure || e.subsystem == 0) continue;
    std::string name = e.name;
    int request = name.rfind("FRM", 0) == 0 ? 1 : 0;
    ++called;
    host::callProcedure(e, request);
  }
  const char* lookups[] = {"PILO:SLCOBR", "PILO:SLCCTT", "PILO:SLCCOB", "PILO:SLCSBCT", "LIRB:BRWCTB",
                           "NOM:BRWNOM",  "FENTA:BRWBCO", "DUNA:WINACT", "PILO:WINCTP"};
  for (const char* symbol : lookups) {
    siblings::Procedure p = siblings::FindProcedure(symbol);
    ASSERT_TRUE(p) << symbol;
    gadu::threadGlobals().GLOBALREQUEST = 4;
    p();
  }
  EXPECT_GE(called, 68);
  // Every procedure with a window showed one (the few that refuse to open
  // without their caller's record are covered by the definitions below).
  EXPECT_GE(inspector.seen.size(), 60u);
  EXPECT_EQ(report(inspector.seen), "");
  QSize largest;
  std::string which;
  for (const auto& f : inspector.seen)
    if (f.size.width() * f.size.height() > largest.width() * largest.height()) {
      largest = f.size;
      which = f.title;
    }
  std::cout << "largest window: \"" << which << "\" " << largest.width() << "x" << largest.height() << "\n";
  for (const auto& f : inspector.seen)
    std::cout << "  " << f.resource << " \"" << f.title << "\" " << f.size.width() << "x" << f.size.height()
              << " (at least " << f.needed.width() << "x" << f.needed.height() << ")\n";
}

// Every window definition the module and its lookups register, opened on
// its own: also the windows that only a caller's record opens.
TEST_P(WindowsFit, EveryWindowDefinitionFitsTheScreenWithoutOverlaps) {
  qttest::app();
  qttest::module();
  qtd::QtDisplay qt;
  display::DisplayScope scope(qt);
  std::vector<Fit> fits;
  auto defs = rt::windowDefs();
  EXPECT_GE(defs.size(), 70u);
  for (const rt::WindowDef* def : defs) {
    rt::Window* w = rt::openWindow(*def);
    fits.push_back(measure(qt, *w));
    rt::closeWindow(w);
  }
  EXPECT_EQ(report(fits), "");
}

// Rows a list shows whole in its present height.
int rowsShown(QTreeWidget* t) {
  int row = t->topLevelItemCount() ? t->visualItemRect(t->topLevelItem(0)).height() : 0;
  return row > 0 ? t->viewport()->height() / row : 0;
}

// The works hub on a 1366x768 screen, maximised (its title bar and the
// task bar aside): each of its three lists shows at least 8 rows, the user
// may give one list more room, and the blank status string of the code
// change takes no room until it has something to say.
TEST_P(WindowsFit, TheCentralBrowseMaximisedShowsAtLeastEightRowsInEachList) {
  qttest::app();
  host::demo::fillCatalogs();
  host::demo::fillWorks();
  qtd::QtDisplay qt;
  display::DisplayScope scope(qt);
  struct Look : qtd::QtDisplay::Driver {
    qtd::QtDisplay& display;
    explicit Look(qtd::QtDisplay& d) : display(d) { display.setDriver(this); }
    ~Look() override { display.setDriver(nullptr); }
    std::map<std::string, int> rows, rowsAfterSplit;
    bool statusHidden = false, statusShown = false, split = false;
    bool done = false;
    bool drive(rt::Window& w) override {
      if (done || w.title != "Obras Contratistas") return false;
      done = true;
      QWidget* top = display.windowOf(w);
      top->resize(kMaxWidth, kMaxHeight);
      QApplication::processEvents();
      auto tree = [&](const char* label) {
        return display.widgetOf(w, w.number(label))->findChild<QTreeWidget*>();
      };
      const char* lists[] = {"?BROWSE:1", "?LIST", "?LIST:2"};
      for (const char* l : lists) rows[l] = rowsShown(tree(l));
      if (std::string dir = shotsFolder(); !dir.empty()) display.screenshot(dir + "/TEVRA001-maximised.png", false);
      statusHidden = display.widgetOf(w, w.number("?GLO:RIUDATE"))->isHidden();
      if (auto* s = top->findChild<QSplitter*>()) {
        int total = 0;
        for (int v : s->sizes()) total += v;
        s->setSizes({total, 0, 0});  // as far as the other panes let it
        QApplication::processEvents();
        for (const char* l : lists) rowsAfterSplit[l] = rowsShown(tree(l));
        split = true;
      }
      w.control("?GLO:RIUDATE")->value = "Actualizando obra OB-001";
      display.refresh(w);
      QApplication::processEvents();
      statusShown = display.widgetOf(w, w.number("?GLO:RIUDATE"))->isVisibleTo(top);
      rt::Event e;
      e.kind = rt::EventKind::CloseWindow;
      display.post(w, e);
      return true;
    }
    bool answer(const rt::MessageBox&, QWidget*) override { return false; }
  } look(qt);
  qttest::call("TEVR:BRWOBRCOB@F", 0);
  ASSERT_TRUE(look.done);
  for (const auto& [list, n] : look.rows) {
    std::cout << "  " << list << ": " << n << " rows at " << kMaxWidth << "x" << kMaxHeight << ", "
              << look.rowsAfterSplit[list] << " with the works list given the room\n";
    EXPECT_GE(n, 8) << list;
  }
  EXPECT_TRUE(look.statusHidden);
  EXPECT_TRUE(look.statusShown);
  ASSERT_TRUE(look.split);
  EXPECT_GT(look.rowsAfterSplit["?BROWSE:1"], look.rows["?BROWSE:1"]);
}

INSTANTIATE_TEST_SUITE_P(Db, WindowsFit, ::testing::Values(tevra::test::Engine::SQLite), tevra::test::engineName);

}  // namespace
