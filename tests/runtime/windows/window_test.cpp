// Windows built from definitions: numbering, labels, binding, properties,
// the window stack and the event queue.
#include <gtest/gtest.h>

#include <map>

#include "runtime/window.h"

namespace {

using rt::ControlDef;
using rt::Kind;

// Trailing arguments left out stay empty: no use means no variable, and no children means a plain
// control. An entry made without a label answers to its use, as "?TST:CODE" does for TST:CODE.
ControlDef make(Kind kind, std::string text, std::string label, std::string use = {}, std::string picture = {},
                std::vector<ControlDef> children = {}) {
  ControlDef c;
  c.kind = kind;
  c.text = std::move(text);
  c.label = std::move(label);
  c.use = std::move(use);
  c.picture = std::move(picture);
  c.children = std::move(children);
  return c;
}

// Variables of the tests: a map of texts, each with a capacity.
class FakeVariable : public rt::Variable {
 public:
  // A capacity of 0 means no limit. The starting value is not checked, so a test can begin with a
  // text longer than the capacity.
  FakeVariable(std::string v, int cap, bool num = false) : v_(std::move(v)), cap_(cap), num_(num) {}
  std::string get() const override { return v_; }
  void set(const std::string& v) override {
    // Length counts characters after trailing blanks are cut. The throw comes before v_ and writes
    // change, so a refused value leaves both as they were.
    if (cap_ && rt::u8len(rt::clip(v)) > static_cast<std::size_t>(cap_)) throw rt::ValueError("demasiado largo");
    v_ = v;
    ++writes;
  }
  int capacity() const override { return cap_; }
  bool numeric() const override { return num_; }
  std::string v_;
  int cap_;
  bool num_;
  int writes = 0;
};

class Fakes {
 public:
  Fakes() {
    // The resolver holds this object's address, so the destructor has to take it out. Names are
    // stored and looked up in capitals, and null for an unknown name leaves the control without a
    // variable.
    id_ = rt::addVariableResolver([this](std::string_view name) -> rt::Variable* {
      auto it = vars.find(rt::upper(name));
      return it == vars.end() ? nullptr : &it->second;
    });
  }
  ~Fakes() { rt::removeVariableResolver(id_); }
  FakeVariable& add(const std::string& name, std::string v, int cap, bool num = false) {
    // A std::map does not move its elements, so the references handed out stay good while more
    // names are added. Adding a name twice keeps the first variable and returns it.
    return vars.emplace(rt::upper(name), FakeVariable(std::move(v), cap, num)).first->second;
  }
  std::map<std::string, FakeVariable> vars;

 private:
  int id_;
};

// A form like the departments form, plus an option group, a second tab and
// a list.
rt::WindowDef formDef() {
  rt::WindowDef w;
  w.resource = "TEST$FORM";
  w.title = "Registro de Pruebas";
  ControlDef code = make(Kind::Entry, "", "", "TST:CODE", "@s2");
  ControlDef amount = make(Kind::Entry, "", "", "TST:AMOUNT", "@n7.2");
  ControlDef hiddenEntry = make(Kind::Entry, "", "?Secret", "TST:SECRET", "@s5");
  ControlDef option = make(Kind::Option, "Tipo", "?TST:TIPO", "TST:TIPO", "",
                           {make(Kind::Radio, "Activo", "?R1"), make(Kind::Radio, "Inactivo", "?R2")});
  ControlDef list = make(Kind::List, "", "?BROWSE:1", "Queue:Browse:1");
  list.format = "23L(3)|M~Código~L(0)@s2@?85L|M~Nombre~@s30@";
  ControlDef ok = make(Kind::Button, "Aceptar", "?OK");
  ok.defaultButton = true;
  ok.icon = "Aceptar.ICO";
  // The nesting and order here fix the control numbers the tests expect: the sheet is 1, the first
  // tab 2 with 3 to 5 inside it, the second tab 6, and the controls outside the sheet follow from
  // 11.
  w.controls = {make(Kind::Sheet, "", "?CURRENTTAB", "", "",
                     {make(Kind::Tab, "General", "?TAB:1", "", "",
                           {make(Kind::Prompt, "Código :", "?TST:CODE:PROMPT"), code, amount}),
                      make(Kind::Tab, "Otros", "?TAB:2", "", "", {hiddenEntry, option})}),
                list, ok, make(Kind::Button, "Cancelar", "?CANCEL")};
  return w;
}

// Closes the window when the scope ends, also when a failed ASSERT returns early, so no window
// stays on the stack for the next test. The WindowStack test, for one, starts by requiring an
// empty stack.
struct Opened {
  explicit Opened(const rt::WindowDef& d) : w(rt::openWindow(d)) {}
  ~Opened() { rt::closeWindow(w); }
  rt::Window* w;
};

TEST(WindowNumbering, DepthFirstWithContainersBeforeTheirControls) {
  rt::WindowDef def = formDef();
  rt::Window w(def);
  struct Case {
    const char* label;
    int number;
    // The number of the nearest container, or 0 for a control directly on the window: ?R1 is under
    // the option group 8, itself under tab 6.
    int parent;
    Kind kind;
  };
  const Case cases[] = {
      {"?CURRENTTAB", 1, 0, Kind::Sheet}, {"?TAB:1", 2, 1, Kind::Tab},      {"?TST:CODE:PROMPT", 3, 2, Kind::Prompt},
      {"?TST:CODE", 4, 2, Kind::Entry},   {"?TST:AMOUNT", 5, 2, Kind::Entry}, {"?TAB:2", 6, 1, Kind::Tab},
      {"?SECRET", 7, 6, Kind::Entry},     {"?TST:TIPO", 8, 6, Kind::Option},  {"?R1", 9, 8, Kind::Radio},
      {"?R2", 10, 8, Kind::Radio},        {"?BROWSE:1", 11, 0, Kind::List},   {"?OK", 12, 0, Kind::Button},
      {"?CANCEL", 13, 0, Kind::Button},
  };
  ASSERT_EQ(w.controls.size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(w.number(c.label), c.number);
    ASSERT_NE(w.control(c.label), nullptr);
    EXPECT_EQ(w.control(c.label)->parent, c.parent);
    EXPECT_EQ(w.control(c.label)->def->kind, c.kind);
    EXPECT_EQ(&w.at(c.number), w.control(c.label));
  }
  EXPECT_EQ(w.children(1), (std::vector<int>{2, 6}));
}

TEST(WindowNumbering, LabelsIgnoreCaseAndUnknownLabelsAreAbsent) {
  rt::WindowDef def = formDef();
  rt::Window w(def);
  EXPECT_EQ(w.number("?tst:code"), 4);
  EXPECT_EQ(w.number("?Tst:Code"), 4);
  EXPECT_EQ(w.number("?cancel"), 13);
  // The whole label has to match, not just its beginning. Numbers start at 1, which leaves 0 free
  // to mean absent.
  EXPECT_EQ(w.number("?TST:COD"), 0);
  EXPECT_EQ(w.number(""), 0);
  EXPECT_EQ(w.control("?nothing"), nullptr);
  // A list bound to a queue answers only to its own label.
  EXPECT_EQ(w.number("?Queue:Browse:1"), 0);
}

TEST(WindowBinding, ShowsThroughPicturesAndReadsBack) {
  Fakes f;
  auto& code = f.add("TST:CODE", "ABC", 5);  // wider than its picture: shown whole
  auto& amount = f.add("TST:AMOUNT", "12.5", 0, true);
  auto& tipo = f.add("TST:TIPO", "Inactivo", 1);
  rt::WindowDef def = formDef();
  Opened o(def);
  rt::Window& w = *o.w;
  EXPECT_EQ(w.control("?TST:CODE")->value, "ABC");
  // @n7.2 is seven characters wide with two decimals: 12.5 becomes 12.50 and two blanks fill the
  // front.
  EXPECT_EQ(w.control("?TST:AMOUNT")->value, "  12.50");
  EXPECT_EQ(w.control("?TST:TIPO")->value, "Inactivo");
  EXPECT_EQ(w.control("?Secret")->variable, nullptr);  // nobody knows TST:SECRET

  w.control("?TST:CODE")->value = "XY";
  w.control("?TST:AMOUNT")->value = "3.456";
  w.update();
  EXPECT_EQ(code.v_, "XY");
  // The text goes back through the picture, which rounds 3.456 to its two decimals.
  EXPECT_EQ(amount.v_, "3.46");

  // A value that does not fit is refused and the variable keeps its value.
  w.control("?TST:CODE")->value = "TOOLONG";
  EXPECT_THROW(w.update(w.number("?TST:CODE")), rt::ValueError);
  EXPECT_EQ(code.v_, "XY");
  w.control("?TST:AMOUNT")->value = "abc";
  // FakeVariable would accept this text, having no limit here and no check for numbers, so the
  // refusal comes from the window's own reading.
  EXPECT_THROW(w.update(w.number("?TST:AMOUNT")), rt::ValueError);
  EXPECT_EQ(amount.v_, "3.46");

  // An option group stores the chosen radio's text cut to its field.
  w.control("?TST:TIPO")->value = "Activo";
  // The field holds one character: "Activo" is cut to "A" before the write, since set would refuse
  // the six characters.
  w.update(w.number("?TST:TIPO"));
  EXPECT_EQ(tipo.v_, "A");
}

TEST(WindowBinding, AValueLeftAsShownIsNotReadBack) {
  Fakes f;
  auto& amount = f.add("TST:AMOUNT", "123456.78", 0, true);  // too wide for @n7.2: shows '#'
  f.add("TST:CODE", "", 2);
  rt::WindowDef def = formDef();
  Opened o(def);
  // 123456.78 needs nine characters and the picture has seven, so each place shows '#'. Reading
  // that back could only lose the amount or fail.
  EXPECT_EQ(o.w->control("?TST:AMOUNT")->value, "#######");
  EXPECT_NO_THROW(o.w->update());
  EXPECT_EQ(amount.v_, "123456.78");
  EXPECT_EQ(amount.writes, 0);
}

TEST(WindowBinding, LocalsByNameHideEarlierOnesUntilTheyEnd) {
  rt::WindowDef def;
  def.title = "Locales";
  def.controls = {make(Kind::Entry, "", "", "LOC:NOMBRE", "@s10")};
  std::string outer = "afuera", inner = "adentro";
  rt::Locals a;
  a.add("LOC:Nombre", outer, 10);
  {
    rt::Locals b;
    b.add("LOC:NOMBRE", inner, 10);
    // o is declared after b, so the window closes before the locals it is bound to go away.
    Opened o(def);
    EXPECT_EQ(o.w->at(1).value, "adentro");
    o.w->at(1).value = "nuevo";
    o.w->update();
    EXPECT_EQ(inner, "nuevo");
    o.w->at(1).value = "demasiado largo";
    EXPECT_THROW(o.w->update(1), rt::ValueError);
    EXPECT_EQ(inner, "nuevo");
  }
  Opened o(def);
  EXPECT_EQ(o.w->at(1).value, "afuera");
}

TEST(WindowProperties, HiddenAndDisabledFollowContainersAndTabs) {
  rt::WindowDef def = formDef();
  rt::Window w(def);
  int code = w.number("?TST:CODE"), secret = w.number("?SECRET");
  EXPECT_EQ(w.at(1).selectedTab, 1);
  // visible looks at the hidden marks of the control and its containers, whereas onScreen also
  // needs its tab to be the selected one.
  EXPECT_TRUE(w.visible(secret));
  EXPECT_TRUE(w.onScreen(code));
  EXPECT_FALSE(w.onScreen(secret));  // on the second tab
  // selectedTab is the tab's place in the sheet, counted from 1, not its control number, which is
  // 6.
  w.at(1).selectedTab = 2;
  EXPECT_FALSE(w.onScreen(code));
  EXPECT_TRUE(w.onScreen(secret));

  w.control("?TAB:2")->hidden = true;
  EXPECT_FALSE(w.visible(secret));
  EXPECT_TRUE(w.visible(code));
  w.control("?CURRENTTAB")->disabled = true;
  EXPECT_FALSE(w.enabled(code));
  EXPECT_TRUE(w.enabled(w.number("?OK")));
}

TEST(WindowProperties, DefinitionAttributesStatusAndFocus) {
  rt::WindowDef def = formDef();
  def.statusZones = 2;
  rt::Window w(def);
  EXPECT_EQ(w.title, "Registro de Pruebas");
  EXPECT_EQ(w.defaultButton(), w.number("?OK"));
  EXPECT_EQ(w.control("?OK")->icon, "Aceptar.ICO");
  EXPECT_EQ(w.shown(w.number("?OK")), "Aceptar");
  // Controls 1 to 3 are the sheet, the tab and the prompt, which take no input, so the focus
  // starts on 4.
  EXPECT_EQ(w.focus, w.number("?TST:CODE"));  // the first control a person can reach
  ASSERT_EQ(w.control("?BROWSE:1")->columns.size(), 2u);
  EXPECT_EQ(w.control("?BROWSE:1")->columns[0].header, "Código");
  ASSERT_EQ(w.status.size(), 2u);
  w.setStatus(2, "Insertando Pruebas");
  EXPECT_EQ(w.status[1], "Insertando Pruebas");
  // Zones count from 1, and writing to one past the end makes room: two zones become four.
  w.setStatus(4, "más");
  EXPECT_EQ(w.status.size(), 4u);
}

TEST(WindowEvents, QueueIsFirstInFirstOutAndKeysAreAlerted) {
  rt::WindowDef def = formDef();
  rt::Window w(def);
  EXPECT_FALSE(w.hasEvent());
  w.post({rt::EventKind::Accepted, 4});
  w.post({rt::EventKind::CloseWindow, 0});
  EXPECT_EQ(w.take().kind, rt::EventKind::Accepted);
  EXPECT_EQ(w.take().kind, rt::EventKind::CloseWindow);
  EXPECT_EQ(w.take().kind, rt::EventKind::None);

  w.alert(rt::KeyAltF12);
  w.alert(rt::KeyAltF12);
  w.alert(rt::KeyHistory);
  // A key alerted twice is held once, so the single unalert below is enough to drop it.
  EXPECT_EQ(w.alertedKeys.size(), 2u);
  EXPECT_TRUE(w.alerted(rt::KeyAltF12));
  w.unalert(rt::KeyAltF12);
  EXPECT_FALSE(w.alerted(rt::KeyAltF12));
  EXPECT_TRUE(w.alerted(rt::KeyHistory));
}

// Keeps what the runtime tells the display, in order. message answers the default button it was
// handed, so the value rt::Message returns shows which default the runtime settled on.
class RecordingDisplay : public rt::Display {
 public:
  void opened(rt::Window& w) override { log.push_back("open " + w.title); }
  void closed(rt::Window& w) override { log.push_back("close " + w.title); }
  void refresh(rt::Window&) override {}
  rt::Event next(rt::Window&) override { return {rt::EventKind::CloseWindow}; }
  int message(const rt::MessageBox& box) override {
    boxes.push_back(box);
    return box.defaultButton;
  }
  bool stop(const std::string& text) override {
    log.push_back("stop " + text);
    return endProgram;
  }
  std::vector<std::string> log;
  std::vector<rt::MessageBox> boxes;
  bool endProgram = false;
};

// Declared after the display it installs, so it detaches first and the runtime is not left with a
// pointer to a dead object. The HeadlessDisplay test also counts on no display remaining.
struct WithDisplay {
  explicit WithDisplay(rt::Display* d) { rt::setDisplay(d); }
  ~WithDisplay() { rt::setDisplay(nullptr); }
};

TEST(WindowStack, OpensOnTopAndClosesInAnyOrder) {
  RecordingDisplay d;
  WithDisplay with(&d);
  rt::WindowDef a = formDef(), b = formDef();
  a.title = "A";
  b.title = "B";
  ASSERT_EQ(rt::windowCount(), 0);
  rt::Window* wa = rt::openWindow(a);
  rt::Window* wb = rt::openWindow(b);
  EXPECT_EQ(rt::topWindow(), wb);
  // opened is the window's place in the order of opening, counted from 1 as windowAt counts from
  // the bottom of the stack.
  EXPECT_EQ(wb->opened, 2);
  EXPECT_EQ(rt::windowAt(1), wa);
  rt::post({rt::EventKind::CloseWindow});
  EXPECT_TRUE(wb->hasEvent());
  rt::closeWindow(wa);  // not the top one: closed all the same
  EXPECT_EQ(rt::windowCount(), 1);
  EXPECT_EQ(rt::topWindow(), wb);
  rt::closeWindow(wb);
  rt::closeWindow(nullptr);
  EXPECT_EQ(rt::topWindow(), nullptr);
  EXPECT_EQ(d.log, (std::vector<std::string>{"open A", "open B", "close A", "close B"}));
}

TEST(MessageBoxes, GoToTheDisplayWithAValidDefaultButton) {
  RecordingDisplay d;
  WithDisplay with(&d);
  EXPECT_EQ(rt::Message("Define Seguridad en TEVRA| para el Procedimiento :| ? Tevr:FrmDEP", "TEVRA VERSION 1",
                        rt::Icon::Information, rt::BUTTON_YES | rt::BUTTON_CANCEL, rt::BUTTON_CANCEL, 2),
            rt::BUTTON_CANCEL);
  // A default button that is not among the buttons falls back to the first.
  EXPECT_EQ(rt::Message("x", "", rt::Icon::None, rt::BUTTON_YES | rt::BUTTON_NO, rt::BUTTON_OK), rt::BUTTON_YES);
  EXPECT_EQ(rt::Message("y"), rt::BUTTON_OK);
  ASSERT_EQ(d.boxes.size(), 3u);
  EXPECT_EQ(d.boxes[0].caption, "TEVRA VERSION 1");
  EXPECT_EQ(d.boxes[0].style, 2);
  EXPECT_EQ(d.boxes[0].icon, rt::Icon::Information);
}

TEST(HeadlessDisplay, RefusesToWaitForAnEvent) {
  rt::WindowDef def = formDef();
  rt::Window w(def);
  EXPECT_FALSE(rt::hasDisplay());
  // With nobody to answer, waiting would hang the program, so next throws.
  EXPECT_THROW(rt::display().next(w), std::logic_error);
}

}  // namespace

namespace {

// A drop list shows the entry of the stored value, stores the chosen
// entry's value, and shows a stored value that no entry stores as it is
// (nothing is lost by opening the window).
TEST(WindowDropLists, ShowEntriesByTextAndStoreTheirValues) {
  Fakes fakes;
  FakeVariable& rating = fakes.add("TST:RATING", "B", 1);
  rt::WindowDef def;
  def.resource = "TEST$DROP";
  def.title = "Lista";
  ControlDef drop = make(Kind::DropList, "", "", "TST:RATING");
  drop.choices = {{"Excelente", "E"}, {"Bueno", "B"}, {"&Malo", "M"}};
  def.controls = {drop};
  rt::Window w(def);
  ASSERT_EQ(w.number("?TST:RATING"), 1);
  w.display();
  EXPECT_EQ(w.at(1).value, "B");
  EXPECT_EQ(w.shown(1), "Bueno");
  EXPECT_EQ(w.focus, 1);  // a person can reach it

  struct Case {
    const char* text;
    const char* value;  // null: no entry shows it
  };
  // " Bueno " matches although it has blanks around it, and "Malo" finds "&Malo" because the
  // access mark is not part of the text a person reads.
  for (const Case& c : {Case{"Excelente", "E"}, Case{"Malo", "M"}, Case{" Bueno ", "B"}, Case{"Regular", nullptr}}) {
    SCOPED_TRACE(c.text);
    const rt::Choice* ch = rt::choiceShowing(drop, c.text);
    if (!c.value) {
      EXPECT_EQ(ch, nullptr);
      continue;
    }
    ASSERT_NE(ch, nullptr);
    w.at(1).value = ch->value;
    w.update(1);
    EXPECT_EQ(rating.v_, c.value);
  }
  int writes = rating.writes;
  w.update(1);  // unchanged: not written again
  EXPECT_EQ(rating.writes, writes);

  // Changed behind the window's back, then loaded by display(). No entry stores X, so the raw
  // value is shown and update() must leave it alone.
  rating.v_ = "X";
  w.display();
  EXPECT_EQ(w.shown(1), "X");
  w.update();
  EXPECT_EQ(rating.v_, "X");
  // Trailing blanks do not count when an entry is sought by its stored value.
  EXPECT_EQ(rt::choiceOf(drop, "M "), &drop.choices[2]);
}

// A list cell shows its own text or another's string; a copy, or a cell
// told to keep, holds its own, so it shows the same text after the other
// string changes.
TEST(ListCell, ACopyOrAKeptCellHoldsItsOwnTextAndComparesByText) {
  std::string stored = "Medellín";
  rt::Cell shared;
  // The cell refers to stored without copying it, so stored has to outlive the cells that share
  // it.
  shared.share(stored);
  rt::Cell copy = shared, assigned("x"), kept;
  assigned = shared;
  kept.share(stored);
  kept.keep();
  const std::vector<std::pair<const rt::Cell*, bool>> cases = {
      {&shared, true}, {&copy, false}, {&assigned, false}, {&kept, false}};
  for (const auto& [cell, shares] : cases) {
    EXPECT_EQ(cell->text(), "Medellín");
    EXPECT_EQ(cell->shares(), shares);
  }
  stored = "Bello";
  EXPECT_EQ(shared.text(), "Bello");
  for (const rt::Cell* cell : {&copy, &assigned, &kept}) EXPECT_EQ(cell->text(), "Medellín");
  EXPECT_EQ(copy, kept);
  EXPECT_FALSE(copy == shared);
  // Assigning a string ends the sharing, so the change to stored below no longer shows.
  shared = std::string("Cali");  // written: its own again
  EXPECT_FALSE(shared.shares());
  stored = "Bogotá";
  EXPECT_EQ(shared.text(), "Cali");
  rt::ListRow row{{"05001", std::string("Medellín")}};
  EXPECT_EQ(row.cells[1].text(), "Medellín");
}

}  // namespace
