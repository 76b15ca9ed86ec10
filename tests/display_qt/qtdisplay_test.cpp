// The Qt display on a small window of its own, offscreen: what it shows and
// the events that real input through the window produces.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "display/qt/listview.h"
#include "display/qt/qtdisplay.h"
#include "display/qt/widgets.h"

namespace {

using rt::EventKind;
using rt::Kind;

// Creates the one QApplication on first use and hands out the same one afterwards. Qt keeps
// referring to argc and argv for as long as the application lives, which is why they are static
// and not locals.
QApplication& app() {
  static int argc = 1;
  static char name[] = "test_qt";
  static char* argv[] = {name, nullptr};
  static QApplication* a = [] {
    // Must happen before the application is constructed, because the platform plugin is picked
    // there. A platform already set in the environment is kept, so the tests can also be watched
    // on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *a;
}

rt::ControlDef control(Kind k, std::string text, std::string label) {
  rt::ControlDef c;
  c.kind = k;
  c.text = std::move(text);
  c.label = std::move(label);
  return c;
}

// A small form: a sheet with a tab holding code, name and a check box, a
// list with a group header, and OK / Cancel.
const rt::WindowDef& testWindow() {
  // Built once and shared by the tests. They change the controls of their own Window, not this
  // definition, so one test cannot affect the next.
  static const rt::WindowDef def = [] {
    rt::WindowDef d;
    d.resource = "TEST$QT01";
    d.title = "Registro de Prueba";
    rt::ControlDef sheet = control(Kind::Sheet, "", "?CURRENTTAB");
    rt::ControlDef tab = control(Kind::Tab, "General", "?TAB1");
    tab.children.push_back(control(Kind::Prompt, "&Código :", "?LOC:CODE:PROMPT"));
    rt::ControlDef code = control(Kind::Entry, "", "?LOC:CODE");
    code.picture = "@s5";
    code.msg = "Código de la prueba";
    tab.children.push_back(code);
    rt::ControlDef name = control(Kind::Entry, "", "?LOC:NAME");
    name.picture = "@s30";
    tab.children.push_back(name);
    // This prompt comes after its entry, while the one for the code comes before. Pairing a prompt
    // with the next control would give it the wrong buddy, so the order matters to the pairing
    // test.
    tab.children.push_back(control(Kind::Prompt, "Nombre :", "?LOC:NAME:PROMPT"));
    rt::ControlDef shown = control(Kind::Entry, "", "?LOC:SHOWN");
    // Read-only and skipped: it shows text, but the Tab key has to pass over it.
    shown.readOnly = shown.skip = true;
    tab.children.push_back(shown);
    tab.children.push_back(control(Kind::Check, "Activo", "?LOC:ACTIVE"));
    sheet.children.push_back(tab);
    sheet.children.push_back(control(Kind::Tab, "Otros", "?TAB2"));
    d.controls.push_back(sheet);
    rt::ControlDef list = control(Kind::List, "", "?BROWSE:1");
    // Four columns. The brackets join the first two, Retiro and Ingreso, under the heading "Fechas
    // de"; the question mark after Obra makes that the locator column, which the header shows in
    // bold. Ingreso has right-aligned cells under a left-aligned heading.
    list.format = "[45L(2)|M~Retiro~@d6.@40R(2)|M~Ingreso~L@d6.@](83)|M~Fechas de~90L(2)|M~Obra~@s6@?20L(2)|M~Contratista~@s12@";
    d.controls.push_back(list);
    rt::ControlDef ok = control(Kind::Button, "&Aceptar", "?OK");
    ok.icon = "Aceptar.ICO";
    ok.defaultButton = true;
    d.controls.push_back(ok);
    rt::ControlDef cancel = control(Kind::Button, "Cancelar", "?Cancel");
    cancel.icon = "cancelar.ico";
    d.controls.push_back(cancel);
    return d;
  }();
  return def;
}

class QtDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs the application object before any widget is created.
    app();
    display = std::make_unique<qtd::QtDisplay>();
    win = std::make_unique<rt::Window>(testWindow());
    rt::Control& list = *win->control("?BROWSE:1");
    // The Window is built directly here and not through rt::openWindow, so the list's columns and
    // rows are filled in by hand, before the display builds its widgets from them.
    list.columns = rt::parseListFormat(list.def->format);
    list.rows = {{{"01.02.2026", "03.01.2025", "OB1"}}, {{"", "04.01.2025", "OB2"}}, {{"", "", "OB3"}}};
    display->opened(*win);
    // Lets Qt carry out the showing and activation of the window, so that the input sent by the
    // tests has a window to go to.
    QApplication::processEvents();
    top = display->windowOf(*win);
    // The helpers below use top without checking it. A fatal failure in SetUp keeps the test body
    // from running.
    ASSERT_NE(top, nullptr);
  }
  void TearDown() override {
    // Done while win still exists, as the display is given a reference to it.
    display->closed(*win);
    QApplication::processEvents();
  }
  int number(const char* label) const { return win->number(label); }
  QWidget* widget(const char* label) const { return display->widgetOf(*win, number(label)); }
  // Input is sent to the native window and not to a widget, so Qt itself finds the target and
  // moves the focus as it does for a real mouse and keyboard.
  QWindow* handle() const { return top->windowHandle(); }
  // The events queued by the input so far.
  std::vector<rt::Event> events() {
    // Gives Qt a chance to deliver what is still in its own queue, which may add more events to
    // the display's.
    QApplication::processEvents();
    // Taking events empties the queue, so each call returns just what came since the last one.
    // Asking pending() first keeps next() from waiting for input that will not come.
    std::vector<rt::Event> out;
    while (display->pending() > 0) out.push_back(display->next(*win));
    return out;
  }
  static bool has(const std::vector<rt::Event>& ev, EventKind k, int control) {
    for (const auto& e : ev)
      if (e.kind == k && e.control == control) return true;
    return false;
  }
  void click(QWidget* w, QPoint at = {}) {
    // A point left out means the centre. QPoint(0, 0) counts as null as well, so this helper
    // cannot click the very corner of a widget.
    if (at.isNull()) at = w->rect().center();
    // The native window expects positions in its own coordinates, hence the mapping from the
    // widget to the top window.
    QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(top, at));
  }
  void focus(const char* label) {
    // The focus is set in the model, and refresh then moves the keyboard to match.
    win->focus = number(label);
    display->refresh(*win);
    QApplication::processEvents();
    // Throws away the events caused by moving the focus, so a test can count from zero afterwards.
    events();
  }
  void type(const std::string& text) {
    for (QChar ch : QString::fromStdString(text)) {
      // Plain ASCII goes through the window like real typing; other letters take the path below.
      if (ch.unicode() < 128) {
        QTest::keyClick(handle(), ch.toLatin1());
      } else {
        // Hand-made: the test library's key functions fail on such letters.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        // Sent straight to the widget with the focus, so there must be one. The call returns after
        // the event has been handled, so an event on the stack is fine. The key code is 0; the
        // letter travels as the event's text.
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(QApplication::focusWidget(), &release);
      }
    }
  }
  // The list's widget is a container, with the tree inside it.
  QTreeWidget* tree() const { return widget("?BROWSE:1")->findChild<QTreeWidget*>(); }

  std::unique_ptr<qtd::QtDisplay> display;
  std::unique_ptr<rt::Window> win;
  QWidget* top = nullptr;
};

TEST_F(QtDisplayTest, BuildsEveryControlFromTheDefinition) {
  EXPECT_EQ(top->windowTitle(), "Registro de Prueba");
  EXPECT_TRUE(qobject_cast<QTabWidget*>(widget("?CURRENTTAB")));
  EXPECT_EQ(qobject_cast<QTabWidget*>(widget("?CURRENTTAB"))->count(), 2);
  auto* code = qobject_cast<QLineEdit*>(widget("?LOC:CODE"));
  ASSERT_TRUE(code);
  // Prompts pair with their entries by label, whatever their order.
  EXPECT_EQ(qobject_cast<QLabel*>(widget("?LOC:CODE:PROMPT"))->buddy(), code);
  EXPECT_EQ(qobject_cast<QLabel*>(widget("?LOC:NAME:PROMPT"))->buddy(), widget("?LOC:NAME"));
  EXPECT_TRUE(qobject_cast<QLineEdit*>(widget("?LOC:SHOWN"))->isReadOnly());
  EXPECT_FALSE(widget("?LOC:SHOWN")->focusPolicy() & Qt::TabFocus);
  EXPECT_TRUE(qobject_cast<QCheckBox*>(widget("?LOC:ACTIVE")));
  auto* ok = qobject_cast<QPushButton*>(widget("?OK"));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->text(), "&Aceptar");
  EXPECT_FALSE(ok->icon().isNull());
  EXPECT_TRUE(ok->isDefault());
  EXPECT_FALSE(ok->autoDefault());

  QTreeWidget* t = tree();
  ASSERT_TRUE(t);
  ASSERT_EQ(t->columnCount(), 4);
  EXPECT_EQ(t->headerItem()->text(0), "Retiro");
  EXPECT_EQ(t->headerItem()->text(2), "Obra");
  EXPECT_TRUE(t->headerItem()->font(2).bold());  // the locator's column
  // Widths come from the format ("90L(2)|M~Obra~@s6@" is 90 dialog units),
  // not from the picture.
  EXPECT_EQ(t->header()->sectionSize(2), qtd::dialogUnitsToPixels(t->fontMetrics(), 90));
  // The format's 45 units hold a date.
  EXPECT_GE(t->header()->sectionSize(0), t->fontMetrics().horizontalAdvance("28.12.2000"));
  EXPECT_TRUE(t->headerItem()->textAlignment(1) & Qt::AlignLeft);
  ASSERT_EQ(t->topLevelItemCount(), 3);
  EXPECT_EQ(t->topLevelItem(0)->text(0), "01.02.2026");
  EXPECT_TRUE(t->topLevelItem(0)->textAlignment(1) & Qt::AlignRight);
}

// A form laid out in columns: the rows from the one marked on go into a
// column to the right, and Tab still walks the controls in definition
// order, down the first column and then down the second. A drop list shows
// its entries by text and a pick queues the entry's value.
TEST(QtLayout, ColumnsKeepTheDefinitionsTabOrderAndDropListsStoreValues) {
  app();
  rt::WindowDef d;
  d.resource = "TEST$QT02";
  d.title = "Columnas";
  auto field = [](const char* name, bool newColumn = false) {
    rt::ControlDef p = control(Kind::Prompt, std::string(name) + " :", std::string("?LOC:") + name + ":PROMPT");
    p.newColumn = newColumn;
    rt::ControlDef e = control(Kind::Entry, "", std::string("?LOC:") + name);
    e.picture = "@s8";
    return std::vector<rt::ControlDef>{p, e};
  };
  for (auto* name : {"A", "B"})
    for (auto& c : field(name)) d.controls.push_back(c);
  for (auto& c : field("C", true)) d.controls.push_back(c);
  d.controls.push_back(control(Kind::Prompt, "Tipo :", "?LOC:TIPO:PROMPT"));
  rt::ControlDef drop = control(Kind::DropList, "", "?LOC:TIPO");
  drop.choices = {{"Ahorro", "A"}, {"Corriente", "C"}, {"Cash", "H"}};
  d.controls.push_back(drop);
  rt::Window w(d);
  w.control("?LOC:TIPO")->value = "C";
  qtd::QtDisplay display;
  display.opened(w);
  QApplication::processEvents();
  QWidget* top = display.windowOf(w);
  auto at = [&](const char* label) { return display.widgetOf(w, w.number(label)); };
  QPoint a = at("?LOC:A")->mapTo(top, QPoint()), b = at("?LOC:B")->mapTo(top, QPoint()),
         c = at("?LOC:C")->mapTo(top, QPoint());
  EXPECT_GT(b.y(), a.y());
  EXPECT_GT(c.x(), a.x() + at("?LOC:A")->width());
  EXPECT_EQ(c.y(), a.y());
  at("?LOC:A")->setFocus();
  QApplication::processEvents();
  for (const char* next : {"?LOC:B", "?LOC:C", "?LOC:TIPO"}) {
    QTest::keyClick(top->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), at(next)) << next;
  }

  auto* box = qobject_cast<QComboBox*>(at("?LOC:TIPO"));
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->count(), 3);
  EXPECT_EQ(box->itemText(2), "Cash");
  EXPECT_EQ(box->currentText(), "Corriente");
  box->setFocus();
  QTest::keyClick(top->windowHandle(), Qt::Key_Down);
  QApplication::processEvents();
  bool accepted = false;
  while (display.pending() > 0) {
    rt::Event e = display.next(w);
    if (e.kind == EventKind::Accepted && e.control == w.number("?LOC:TIPO")) accepted = true;
  }
  EXPECT_TRUE(accepted);
  EXPECT_EQ(w.control("?LOC:TIPO")->value, "H");
  EXPECT_EQ(w.shown(w.number("?LOC:TIPO")), "Cash");
  display.closed(w);
}

// Column widths come from the list format (dialog units of the list's font),
// widened only where a header or a group header needs it, not from the
// rows or the pictures: an empty list keeps them, a list whose columns are
// wider than the window can show scrolls sideways, and the user may widen
// a column, which a new header text (a sort marker) does not undo.
TEST(ListFormat, ColumnWidthsComeFromTheFormatWidenedOnlyForTheirHeaders) {
  app();
  const std::string format =
      "29L(2)|M~Obra~@s20@20L(2)|M~Descripcion de la obra~@s60@500L(2)|M~Direccion~@s60@40R(2)|M~Valor~@n-13.2@"
      "[10L(2)|M~A~@s1@10L(2)|M~B~@s1@]|M~Un grupo de columnas largo~";
  qtd::ListView view(format);
  rt::Control c;
  c.columns = rt::parseListFormat(format);
  view.show(c);
  view.resize(600, 300);
  static_cast<QWidget&>(view).show();
  QApplication::processEvents();
  QTreeWidget* t = view.tree();
  const QFontMetrics fm = t->fontMetrics();
  QHeaderView* h = t->header();
  const int du = qtd::dialogUnitsToPixels(fm, 4);  // one average letter
  EXPECT_GE(du, fm.horizontalAdvance("x"));
  EXPECT_LE(du, fm.horizontalAdvance("M"));
  EXPECT_EQ(h->sectionSize(0), qtd::dialogUnitsToPixels(fm, 29));  // "Obra" fits: not the picture's 20 letters
  EXPECT_LT(h->sectionSize(0), fm.horizontalAdvance(QString(20, 'N')));
  QFont bold = t->font();
  EXPECT_GE(h->sectionSize(1), QFontMetrics(bold).horizontalAdvance("Descripcion de la obra"));
  EXPECT_LT(h->sectionSize(1), fm.horizontalAdvance(QString(60, 'N')));
  EXPECT_EQ(h->sectionSize(2), qtd::dialogUnitsToPixels(fm, 500));
  EXPECT_EQ(h->sectionSize(3), qtd::dialogUnitsToPixels(fm, 40));
  EXPECT_GE(h->sectionSize(4) + h->sectionSize(5), fm.horizontalAdvance("Un grupo de columnas largo"));
  EXPECT_EQ(t->topLevelItemCount(), 0);
  EXPECT_GT(t->horizontalScrollBar()->maximum(), 0);
  for (int i = 0; i < h->count(); ++i) EXPECT_EQ(h->sectionResizeMode(i), QHeaderView::Interactive) << i;

  h->resizeSection(0, 150);
  c.columns[0].header = "Obra [+]";
  view.show(c);
  EXPECT_EQ(h->sectionSize(0), 150);
  EXPECT_EQ(t->headerItem()->text(0), "Obra [+]");
}

TEST(ListFormat, GroupHeadersSpanTheirColumns) {
  struct Case {
    const char* format;
    // Index of the first column, counted from 0, and how many columns the group covers. The first
    // format has no brackets and so no groups. In the last one the columns 0-1, 5-6 and 7-8 are
    // bracketed, and column 6 has no heading of its own but still counts.
    std::vector<std::pair<int, int>> spans;
  } cases[] = {
      {"23L(3)|M~Código~L(0)@s2@?85L|M~Nombre~@s30@60L|M~País~L(1)@s15@", {}},
      {"48L|M~Identificacion~@s12@140L|M~Apellidos y Nombres~@s35@[40L(1)|M~Ingreso~L(0)@d6.@40L(1)|M~Retiro~L(0)@"
       "d6.@]|M~Fechas de~48R(1)|M~Salario Mensual~L(0)@n-12.0@",
       {{2, 2}}},
      {"[45L(2)|M~Retiro~@d6.@40R(2)|M~Ingreso~L@d6.@](83)|M~Fechas de~30L(2)|M~Obra~@s6@50L(2)|M~Contratista~@s12@"
       "17L(2)|M~Indicador de Traslado~L(0)@s1@[13L(2)|M~Eps~L(0)@s2@80L(2)|M@s20@]|M~Salud~[13L(2)|M~Afp :~@s2@80L(2)|"
       "M@s20@](93)|M~Pension~",
       {{0, 2}, {5, 2}, {7, 2}}},
  };
  for (const auto& c : cases) {
    auto cols = rt::parseListFormat(c.format);
    auto groups = qtd::columnGroups(c.format, cols);
    // Fatal, as the loop below reads both lists by the same index.
    ASSERT_EQ(groups.size(), c.spans.size()) << c.format;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      EXPECT_EQ(groups[i].first, c.spans[i].first) << c.format;
      EXPECT_EQ(groups[i].count, c.spans[i].second) << c.format;
    }
  }
  auto cols = rt::parseListFormat(cases[1].format);
  // The group's title is the text after the closing bracket, not one of the headings inside it.
  EXPECT_EQ(qtd::columnGroups(cases[1].format, cols).front().title, "Fechas de");
}

TEST_F(QtDisplayTest, TypingAndPressingAButtonQueueAcceptedEvents) {
  focus("?LOC:CODE");
  // Typing goes to whichever widget has the keyboard, so a wrong focus must stop the test here.
  ASSERT_EQ(QApplication::focusWidget(), widget("?LOC:CODE"));
  // One letter lies outside ASCII, so both paths of type() are used.
  type("Añ1");
  // The model follows the typing at once, before the entry is accepted.
  EXPECT_EQ(win->control("?LOC:CODE")->value, "Añ1");
  click(widget("?OK"));
  auto ev = events();
  // The entry is accepted when the focus leaves it, then the button.
  ASSERT_GE(ev.size(), 2u);
  // Positions in the event list, -1 for not found. Other events, such as a focus change, may come
  // in between, so the order is compared and not fixed places.
  int accEntry = -1, accOk = -1;
  for (std::size_t i = 0; i < ev.size(); ++i) {
    if (ev[i].kind == EventKind::Accepted && ev[i].control == number("?LOC:CODE")) accEntry = static_cast<int>(i);
    if (ev[i].kind == EventKind::Accepted && ev[i].control == number("?OK")) accOk = static_cast<int>(i);
  }
  ASSERT_GE(accEntry, 0);
  ASSERT_GE(accOk, 0);
  EXPECT_LT(accEntry, accOk);
}

TEST_F(QtDisplayTest, EnterPressesTheDefaultButtonAndEscClosesTheWindow) {
  focus("?LOC:NAME");
  type("x");
  QTest::keyClick(handle(), Qt::Key_Return);
  auto ev = events();
  ASSERT_EQ(ev.size(), 2u);  // the entry first, then the default button
  EXPECT_EQ(ev[0].control, number("?LOC:NAME"));
  EXPECT_EQ(ev[1].kind, EventKind::Accepted);
  EXPECT_EQ(ev[1].control, number("?OK"));
  // A default button that is disabled is not pressed.
  win->control("?OK")->disabled = true;
  display->refresh(*win);
  QTest::keyClick(handle(), Qt::Key_Return);
  // Enter may still cause other events, so only the absence of the button's is checked.
  EXPECT_FALSE(has(events(), EventKind::Accepted, number("?OK")));
  // Esc asks to close the window, as the close box does.
  QTest::keyClick(handle(), Qt::Key_Escape);
  ev = events();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].kind, EventKind::CloseWindow);
  // Closing the widget just queues an event, the same one Esc gives.
  top->close();
  ev = events();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].kind, EventKind::CloseWindow);
  EXPECT_TRUE(top->isVisible());  // the runtime decides whether it closes
}

TEST_F(QtDisplayTest, TabOrderFollowsTheControlsAndSkipsSkipControls) {
  focus("?LOC:CODE");
  QTest::keyClick(handle(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), widget("?LOC:NAME"));
  QTest::keyClick(handle(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), widget("?LOC:ACTIVE"));  // ?LOC:SHOWN is skipped
  auto ev = events();
  EXPECT_TRUE(has(ev, EventKind::Selected, number("?LOC:ACTIVE")));
  // A focus the user moves is written back to the model. Otherwise the next refresh, which places
  // the keyboard by win->focus, would pull it back to the old control.
  EXPECT_EQ(win->focus, number("?LOC:ACTIVE"));
}

TEST_F(QtDisplayTest, ListRowsKeysAndHeadersBecomeEvents) {
  QTreeWidget* t = tree();
  int list = number("?BROWSE:1");
  // Item 1 of the tree is row 2 of the model, which counts from 1. The rectangle is in the
  // coordinates of the tree's viewport, so the click is mapped from there and not from the tree.
  QRect r2 = t->visualItemRect(t->topLevelItem(1));
  click(t->viewport(), r2.center());
  auto ev = events();
  ASSERT_TRUE(has(ev, EventKind::NewSelection, list));
  EXPECT_EQ(win->control("?BROWSE:1")->highlighted, 2);

  // Sent by hand because the click helper makes single clicks only. It hits the row that is
  // already highlighted.
  QTest::mouseDClick(handle(), Qt::LeftButton, Qt::NoModifier, t->viewport()->mapTo(top, r2.center()));
  ev = events();
  ASSERT_TRUE(has(ev, EventKind::Accepted, list));  // the list's choose event
  // The loop checks nothing if no such event exists, which is why its presence is asserted first.
  for (const auto& e : ev) {
    if (e.kind == EventKind::Accepted) {
      EXPECT_EQ(e.key, rt::KeyMouseLeft2);
      EXPECT_EQ(e.value, 2);
    }
  }

  struct KeyCase {
    Qt::Key key;
    EventKind kind;
  } keys[] = {{Qt::Key_PageDown, EventKind::PageDown}, {Qt::Key_PageUp, EventKind::PageUp},
              {Qt::Key_Home, EventKind::ScrollTop},    {Qt::Key_End, EventKind::ScrollBottom}};
  // The keys go to the list because the clicks above left the keyboard there.
  for (const auto& k : keys) {
    QTest::keyClick(handle(), k.key);
    ev = events();
    EXPECT_TRUE(has(ev, k.kind, list)) << static_cast<int>(k.kind);
  }
  // Down past the last row asks the runtime for more; typing locates.
  win->control("?BROWSE:1")->highlighted = 3;
  // The list has three rows, so row 3 is the last one loaded. The refresh moves the tree's own
  // current row there; without it, Down would start from row 2 and merely move the highlight.
  display->refresh(*win);
  QTest::keyClick(handle(), Qt::Key_Down);
  QTest::keyClick(handle(), 'b');
  ev = events();
  EXPECT_TRUE(has(ev, EventKind::ScrollDown, list));
  ASSERT_TRUE(has(ev, EventKind::ListKey, list));
  for (const auto& e : ev) {
    if (e.kind == EventKind::ListKey) {
      EXPECT_EQ(e.text, "b");
    }
  }

  QHeaderView* h = t->header();
  // Five pixels into the third section. sectionViewportPosition gives its left edge within the
  // header's viewport, so the point is mapped from that viewport.
  QPoint inHeader(h->sectionViewportPosition(2) + 5, h->height() / 2);
  QTest::mouseClick(handle(), Qt::LeftButton, Qt::ShiftModifier, h->viewport()->mapTo(top, inHeader));
  ev = events();
  ASSERT_TRUE(has(ev, EventKind::HeaderPressed, list));
  for (const auto& e : ev) {
    if (e.kind == EventKind::HeaderPressed) {
      // Section 2 of the Qt header is reported as column 3, since events count columns from 1.
      EXPECT_EQ(e.value, 3);
      EXPECT_TRUE(e.shift);
    }
  }
}

TEST_F(QtDisplayTest, RefreshShowsTheModelAndKeepsTheUsersFocus) {
  focus("?LOC:NAME");
  // Typed but not yet accepted. The refresh below must neither wipe this text nor move the focus,
  // even though it changes the entry next to it.
  type("abc");
  win->control("?LOC:CODE")->value = "77";
  win->control("?LOC:ACTIVE")->value = "1";
  // Leaves two of the three rows, so the tree has to drop an item as well as update the others.
  win->control("?BROWSE:1")->rows.pop_back();
  win->status = {"", "Insertando Pruebas"};
  display->refresh(*win);
  QApplication::processEvents();
  EXPECT_EQ(qobject_cast<QLineEdit*>(widget("?LOC:CODE"))->text(), "77");
  EXPECT_TRUE(qobject_cast<QCheckBox*>(widget("?LOC:ACTIVE"))->isChecked());
  EXPECT_EQ(tree()->topLevelItemCount(), 2);
  EXPECT_EQ(QApplication::focusWidget(), widget("?LOC:NAME"));
  EXPECT_EQ(qobject_cast<QLineEdit*>(widget("?LOC:NAME"))->text(), "abc");
  // The status text has no control number to look it up by, so it is searched for among all labels
  // of the window.
  bool statusShown = false;
  for (auto* l : top->findChildren<QLabel*>())
    if (l->text() == "Insertando Pruebas") statusShown = true;
  EXPECT_TRUE(statusShown);
  // Hidden and disabled follow the model.
  win->control("?OK")->disabled = true;
  win->control("?LOC:SHOWN")->hidden = true;
  display->refresh(*win);
  EXPECT_FALSE(widget("?OK")->isEnabled());
  // isHidden tells what was set on the widget itself. A widget can also be invisible because of
  // its parent, so testing isVisible would prove less.
  EXPECT_TRUE(widget("?LOC:SHOWN")->isHidden());
}

TEST_F(QtDisplayTest, AlertedKeysBecomeAlertKeyEvents) {
  focus("?LOC:CODE");
  QTest::keyClick(handle(), Qt::Key_F12, Qt::AltModifier);
  EXPECT_TRUE(events().empty());  // not alerted: nothing
  // Keys can be alerted while the window is open, and take effect without a refresh.
  win->alert(rt::KeyAltF12);
  win->alert(rt::KeyHistory);
  QTest::keyClick(handle(), Qt::Key_F12, Qt::AltModifier);
  // Ctrl with the apostrophe key is what the display reports as the History key.
  QTest::keyClick(handle(), Qt::Key_Apostrophe, Qt::ControlModifier);
  auto ev = events();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].kind, EventKind::AlertKey);
  EXPECT_EQ(ev[0].key, rt::KeyAltF12);
  EXPECT_EQ(ev[0].control, number("?LOC:CODE"));
  EXPECT_EQ(ev[1].key, rt::KeyHistory);
}

TEST_F(QtDisplayTest, WhatAKeyHandlerThrowsIsLoggedAndStaysInsideQt) {
  const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                    ("tevra-qtkey-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".log");
  std::filesystem::remove(log);
  rt::setLogFile(log.string());
  // A widget tied to a control the window does not have: Enter there throws.
  focus("?LOC:NAME");
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QApplication::focusWidget()->setProperty("rtControl", 999);
  QTest::keyClick(handle(), Qt::Key_Return);
  EXPECT_TRUE(events().empty());  // the key was taken, nothing queued
  rt::setLogFile("");
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("al tratar una tecla: "), std::string::npos) << text.str();
  std::filesystem::remove(log);
}

// Answers a message box by pressing the button named.
struct Answer : qtd::QtDisplay::Driver {
  // Compared with the button's text as Qt has it, so the "&" of the shortcut must be included.
  QString button;
  QString seenText;
  bool drive(rt::Window&) override { return false; }
  // A stop box is answered in the same way. The empty description does no harm, as answer() looks
  // just at the box on screen.
  bool answerStop(const std::string&, QWidget* box) override { return answer({}, box); }
  bool answer(const rt::MessageBox&, QWidget* box) override {
    auto* mb = qobject_cast<QMessageBox*>(box);
    seenText = mb->text();
    for (auto* b : mb->buttons())
      if (b->text() == button) {
        // The click goes to the native window of the box, not to the form's, with the position
        // mapped to match.
        QTest::mouseClick(b->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          b->mapTo(b->window(), b->rect().center()));
        return true;
      }
    // No button has that text, so nothing was pressed.
    return false;
  }
};

TEST_F(QtDisplayTest, MessageBoxesAnswerTheButtonPressed) {
  Answer a;
  display->setDriver(&a);
  a.button = "&No";
  // The default is Yes and the button pressed is No, so returning the default by mistake would be
  // noticed.
  int got = display->message({"Desea borrar|el registro?", "Atencion", rt::Icon::Question,
                              rt::BUTTON_YES | rt::BUTTON_NO, rt::BUTTON_YES, 0});
  EXPECT_EQ(got, rt::BUTTON_NO);
  // The bar in a message marks a line break.
  EXPECT_EQ(a.seenText, "Desea borrar\nel registro?");
  a.button = "Aceptar";
  EXPECT_EQ(display->message({"Listo", "Revise", rt::Icon::Information, rt::BUTTON_OK, rt::BUTTON_OK, 0}),
            rt::BUTTON_OK);
  a.button = "&Continuar";
  // stop() returns whether the program is to end: false to continue, true to terminate.
  EXPECT_FALSE(display->stop("Error de acceso"));
  a.button = "&Terminar el programa";
  EXPECT_TRUE(display->stop("Error de acceso"));
  // The driver is a local of this test, while the display lives on until TearDown, so the pointer
  // must not be left behind.
  display->setDriver(nullptr);
  // The window under the box has the keyboard again.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), top);
}

// The runtime works on an event from the moment next() hands it out until
// it asks for the next one: past half a second the display shows a wait
// cursor at its next refresh (a routine's progress), and drops it when the
// runtime waits for the user again.
TEST_F(QtDisplayTest, AWaitCursorShowsWhileTheRuntimeWorksLongerThanHalfASecond) {
  using namespace std::chrono_literals;
  auto now = std::chrono::steady_clock::time_point{} + 1h;
  display->setClock([&] { return now; });
  auto waitCursor = [] { return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor; };
  auto take = [&] {
    rt::Event e;
    e.kind = EventKind::Accepted;
    e.control = number("?OK");
    display->post(*win, e);
    display->next(*win);
  };
  take();
  now += 300ms;
  display->refresh(*win);
  EXPECT_FALSE(waitCursor());  // a quick routine shows none
  now += 300ms;
  display->refresh(*win);
  EXPECT_TRUE(waitCursor());
  now += 2s;
  display->refresh(*win);
  EXPECT_TRUE(waitCursor());
  take();  // the runtime waited for the user again, and has a new event
  EXPECT_FALSE(waitCursor());
  display->refresh(*win);
  EXPECT_FALSE(waitCursor());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  display->setClock({});
}

// A string shows its whole text where there is room and elides it, with
// the whole text as tooltip, where there is not; its least width never
// needs the whole of a long name. A read-only entry looks read-only.
TEST_F(QtDisplayTest, StringsShowWholeOrElidedAndReadOnlyEntriesLookIt) {
  qtd::ShownText t(12);
  const QString name = "CONSTRUCCIONES EL ROBLE Y ASOCIADOS";
  t.setText(name);
  EXPECT_EQ(t.text(), name);
  EXPECT_GE(t.sizeHint().width(), t.fontMetrics().horizontalAdvance(name));
  EXPECT_LT(t.minimumSizeHint().width(), t.fontMetrics().horizontalAdvance(name));
  t.resize(t.sizeHint());
  EXPECT_FALSE(t.elided());
  t.resize(t.minimumSizeHint());
  EXPECT_TRUE(t.elided());
  t.setText("CORTO");
  EXPECT_LE(t.minimumSizeHint().width(), t.fontMetrics().horizontalAdvance("CORTO") + 2);

  QWidget* shown = widget("?LOC:SHOWN");
  QWidget* code = widget("?LOC:CODE");
  EXPECT_EQ(shown->palette().color(QPalette::Base), shown->palette().color(QPalette::Window));
  EXPECT_NE(code->palette().color(QPalette::Base), shown->palette().color(QPalette::Base));
}

TEST_F(QtDisplayTest, QuittingEndsEveryWait) {
  display->quit();
  // Nothing is queued and no input comes, so without the quit this call would wait for ever. It
  // gives the event that makes an event loop close its window.
  EXPECT_EQ(display->next(*win).kind, EventKind::CloseWindow);
  // No driver is set to press a button. After the quit the box returns No, its default here,
  // without waiting.
  EXPECT_EQ(display->message({"x", "y", rt::Icon::None, rt::BUTTON_YES | rt::BUTTON_NO, rt::BUTTON_NO, 0}),
            rt::BUTTON_NO);
}

TEST_F(QtDisplayTest, ScreenshotsAreWrittenAsPng) {
  // The process id keeps test runs that go on at the same time from writing to one file.
  QString path = QDir::temp().filePath(QString("tevra-qt-shot-%1.png").arg(QCoreApplication::applicationPid()));
  // Removes a leftover file, so the image read below must come from this run.
  QFile::remove(path);
  ASSERT_TRUE(display->screenshot(path.toStdString()));
  QImage img(path);
  EXPECT_FALSE(img.isNull());
  EXPECT_GT(img.width(), 100);
  // Setting KEEP_SHOT in the environment leaves the picture behind to look at.
  if (!qEnvironmentVariableIsSet("KEEP_SHOT")) QFile::remove(path);
}

TEST(Icons, WindowIconNamesMapToStandardIcons) {
  app();
  // The names differ in case, and one has two blanks and a digit in it. The result is a QStyle
  // icon number, so 0 is a valid icon and -1 means none was found.
  for (const char* name : {"Aceptar.ICO", "cancelar.ico", "Insertar.ico", "Cambiar.ico", "Borrar.ico",
                           "Seleccionar.ico", "Salir  2.ico"})
    EXPECT_GE(qtd::standardIconFor(name, "?X"), 0) << name;
  EXPECT_EQ(qtd::standardIconFor("", "?Help"), static_cast<int>(QStyle::SP_DialogHelpButton));
  // The icon name or the control's label can lead to the help icon. A name that is not known gives
  // -1 instead of some general icon.
  EXPECT_EQ(qtd::standardIconFor("STD:HELP", "?Help"), static_cast<int>(QStyle::SP_DialogHelpButton));
  EXPECT_EQ(qtd::standardIconFor("nada.ico", "?X"), -1);
}

}  // namespace
