// Browse lists through the scripted display, on SQLite and PostgreSQL: a
// window of departments and their cities (two linked lists), and a window
// of works with two sort orders on tabs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "display/scripted.h"
#include "framework/browse.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/works.h"
#include "support/controls.h"
#include "support/dbtest.h"

namespace {

using rt::ControlDef;
using rt::Kind;

using tevra::test::button;
using tevra::test::control;
using tevra::test::entry;
using tevra::test::list;
// The children are the controls shown on the tab. A tab has no name of its own here; scripts pick
// it by its sheet's name and its number counted from 1, as in "tab ?CURRENTTAB 2".
ControlDef tab(std::string text, std::vector<ControlDef> children) {
  ControlDef c = control(Kind::Tab, {}, std::move(text));
  c.children = std::move(children);
  return c;
}
ControlDef sheet(std::string label, std::vector<ControlDef> tabs) {
  ControlDef c = control(Kind::Sheet, std::move(label));
  c.children = std::move(tabs);
  return c;
}

// The definition is built once, on the first call, and lives until the program ends. Windows keep
// only its address in WindowDef, so it must outlive each of them and must not be a local of the
// caller.
const rt::WindowDef& citiesWindow() {
  static const rt::WindowDef def = [] {
    rt::WindowDef d;
    d.resource = "TEST$CITIES";
    d.title = "Ciudades";
    d.controls = {
        list("?BROWSE:1", "23L(3)|M~Código~L(0)@s2@?85L|M~Nombre~@s30@"),
        sheet("?CURRENTTAB", {tab("Departamento", {entry("DEP:DPTO", "@s2")})}),
        button("?Select:2", "&Seleccionar"),
        button("?Insert:3", "&Insertar"),
        button("?Change:3", "&Cambiar"),
        button("?Delete:3", "&Borrar"),
        sheet("?SHEET2", {tab("Ciudades", {entry("CIU:CIUDAD", "@s5")})}),
        list("?LIST", "27L(3)|M~Ciudad~L(1)@s5@?120L(1)|M~Nombre~@s30@"),
        button("?Insert", "Ins&ertar"),
        button("?Change", "Ca&mbiar"),
        button("?Delete", "Bor&rar"),
        button("?Close", " Salir"),
    };
    return d;
  }();
  return def;
}

const rt::WindowDef& worksWindow() {
  static const rt::WindowDef def = [] {
    rt::WindowDef d;
    d.resource = "TEST$WORKS";
    d.title = "Obras";
    d.controls = {
        list("?BROWSE:1", "40L|M~Obra~@s20@80L|M~Descripcion~@s40@"),
        sheet("?CURRENTTAB", {tab("Por Obra", {entry("OBR:CDG_OBR", "@s6")}),
                              tab("Por Descripcion", {entry("OBR:DSC_OBR", "@s40")})}),
        button("?Refresh", "Releer"),
        button("?Close", " Salir"),
    };
    return d;
  }();
  return def;
}

// What the update forms do when the list calls them: the test says.
using Form = std::function<int(int number, int request)>;

// A list window as the module's frame builds one, driven through the
// window manager's update dispatch.
class CitiesWindow : public WINDOWMANAGER {
 public:
  // Both base members have to be in place before the window runs: WindowDef names the controls
  // that Init looks up, and Init reads REQUEST to decide which buttons the lists get.
  explicit CitiesWindow(int request, Form form = {}) : form_(std::move(form)) {
    WindowDef = &citiesWindow();
    REQUEST = request;
  }
  // Builds the whole window in one pass: tables, views, lists with their buttons, the open window,
  // then sort orders, locators and fields, and last the first read. The steps depend on each
  // other: a list needs its view and queue before its Init, and its orders and fields before its
  // Reset.
  int Init() override {
    int rc = WINDOWMANAGER::Init();
    AddItem(Control("?Close"), RequestCancelled);
    RELATE_CIU.SetOpenRelated();
    // This is the only table open the window makes itself, and Kill closes the same relation. The
    // department list is given RELATE_DEP without a separate Open here.
    RELATE_CIU.Open();
    depView = std::make_unique<gadu::View>("DEP");
    cityView = std::make_unique<gadu::View>("CIU");
    deps.SELECTCONTROL = Control("?Select:2");
    deps.HIDESELECT = true;
    deps.Init(Control("?BROWSE:1"), *depView, depQueue, RELATE_DEP, *this);
    cities.Init(Control("?LIST"), *cityView, cityQueue, RELATE_CIU, *this);
    // In view mode the lists never learn of the insert, change and delete buttons. The buttons
    // stay visible in the window, but a press on them reaches no list and so no call of Run.
    if (REQUEST != ViewRecord) {
      deps.INSERTCONTROL = Control("?Insert:3");
      deps.CHANGECONTROL = Control("?Change:3");
      deps.DELETECONTROL = Control("?Delete:3");
      cities.INSERTCONTROL = Control("?Insert");
      cities.CHANGECONTROL = Control("?Change");
      cities.DELETECONTROL = Control("?Delete");
    }
    Open();
    deps.WindowOpened();
    cities.WindowOpened();
    // A fixed page size keeps the scripts' row counts independent of how tall the list control is.
    deps.LinesPerPage = cities.LinesPerPage = lines;
    // A locator belongs to the sort order added just before it, so each AddLocator has to follow
    // its own AddSortOrder.
    deps.AddSortOrder(nullptr, DEP.DEPLLAVE);
    deps.AddLocator(depLocator);
    depLocator.Init(Control("?DEP:DPTO"), DEP.DPTO, 0, deps);
    deps.AddField(DEP.DPTO);
    deps.AddField(DEP.NOMBRE);
    cities.AddSortOrder(nullptr, CIU.CIULLAVE1);
    // Ties the city list to the department list through the relation of the two tables: only
    // cities of the current department are read, and a city inserted from this list starts with
    // that department's code.
    cities.AddRange(CIU.DPTO, RELATE_CIU, RELATE_DEP);
    cities.AddLocator(cityLocator);
    cityLocator.Init(Control("?CIU:CIUDAD"), CIU.CIUDAD, 0, cities);
    cities.AddField(CIU.CIUDAD);
    cities.AddField(CIU.NOMBRE);
    // The third field has no column in the "?LIST" format, which defines only code and name, so
    // scripts see rows such as "05001|Medellín".
    cities.AddField(CIU.DPTO);
    // These numbers come back as the first argument of Run, so 1 means a call from the departments
    // and 2 a call from the cities.
    deps.ASKPROCEDURE = 1;
    cities.ASKPROCEDURE = 2;
    // The parent list is read first, because the range of the cities takes its value from the
    // department that is current after this read.
    deps.Reset(true);
    cities.Reset(true);
    deps.UpdateWindow();
    cities.UpdateWindow();
    Window->display();
    return rc;
  }
  int Kill() override {
    int rc = WINDOWMANAGER::Kill();
    RELATE_CIU.Close();
    return rc;
  }
  using WINDOWMANAGER::Run;
  // Takes the place of the module's update procedures: the window manager calls it with the list's
  // ASKPROCEDURE number and the request. Without a form the answer is RequestCancelled, as if the
  // user had left the form. The using-declaration above keeps the base's other Run overloads
  // visible, which this override would otherwise hide.
  int Run(int number, int request) override {
    // The call is recorded before view mode is checked, so a list that wrongly dispatches in view
    // mode still shows up in calls.
    calls.emplace_back(number, request);
    if (REQUEST == ViewRecord) return RequestCancelled;
    return form_ ? form_(number, request) : RequestCancelled;
  }

  std::size_t lines = 20;
  std::vector<std::pair<int, int>> calls;
  std::unique_ptr<gadu::View> depView, cityView;
  ListQueue depQueue, cityQueue;
  // Declared after the views and queues that Init hands them by reference, so the lists are
  // destroyed before what they refer to.
  BROWSECLASS deps, cities;
  ENTRYLOCATORCLASS depLocator, cityLocator;

 private:
  Form form_;
};

// Works: order 1 by description, order 2 by code; the second tab shows
// order 1, any other tab order 2. Both locators ignore case.
class WorksList : public BROWSECLASS {
 public:
  // Turns the selected tab into a sort order number, which counts from 1 in the order of the
  // AddSortOrder calls. Tab 2 gives order 1 and tab 1 gives order 2, so WorksWindow::Init must add
  // the description order first. If the sheet is not found, order 2 is used.
  bool ResetSort(bool force) override {
    rt::Control* s = WM->Window->control("?CURRENTTAB");
    return SetSort(s && s->selectedTab == 2 ? 1 : 2, force);
  }
};

class WorksWindow : public WINDOWMANAGER {
 public:
  // With stepLocator set, the description order gets a step locator, which takes characters typed
  // on the list itself, instead of an entry locator bound to a field on the tab.
  explicit WorksWindow(std::size_t lines = 20, bool stepLocator = false) : lines_(lines), step_(stepLocator) {
    WindowDef = &worksWindow();
    REQUEST = 0;
  }
  // "?Refresh" runs this, then re-reads the list as after an update.
  std::function<void()> onRefresh;
  bool readAgain = false;  // "?Refresh" reads the list again as after a called window
  // The base handles the event first and its result is what is returned. The hook then runs before
  // the list is read, so whatever it writes to the tables is already there for that read.
  int TakeAccepted() override {
    int rc = WINDOWMANAGER::TakeAccepted();
    if (ACCEPTED() == Control("?Refresh")) {
      if (onRefresh) onRefresh();
      if (readAgain)
        works.ReadAgain();
      else
        works.Reset(true);
    }
    return rc;
  }
  int Init() override {
    int rc = WINDOWMANAGER::Init();
    AddItem(Control("?Close"), RequestCancelled);
    RELATE_OBR.Open();
    view = std::make_unique<gadu::View>("OBR");
    // The joins are taken over here and not looked at again, so a test has to fill them before the
    // window runs.
    for (const auto& j : joins) view->addJoin(j);
    works.Init(Control("?BROWSE:1"), *view, queue, RELATE_OBR, *this);
    Open();
    works.WindowOpened();
    works.LinesPerPage = lines_;
    works.AddSortOrder(nullptr, OBR.OBRLLAVE1);
    // The choice is made between the two AddSortOrder calls, so that either locator is attached to
    // the description order. The step locator gets 0 for its control because it has no entry
    // field.
    if (step_) {
      works.AddLocator(stepByDescription);
      stepByDescription.Init(0, OBR.DSC_OBR, 1, works);
    } else {
      works.AddLocator(byDescription);
      byDescription.Init(Control("?OBR:DSC_OBR"), OBR.DSC_OBR, 1, works);
    }
    works.AddSortOrder(nullptr, OBR.OBRLLAVE);
    works.AddLocator(byCode);
    byCode.Init(Control("?OBR:CDG_OBR"), OBR.CDG_OBR, 1, works);
    works.AddField(OBR.CDG_OBR);
    works.AddField(OBR.DSC_OBR);
    works.Reset(true);
    works.UpdateWindow();
    Window->display();
    return rc;
  }
  int Kill() override {
    int rc = WINDOWMANAGER::Kill();
    RELATE_OBR.Close();
    return rc;
  }

  std::vector<gadu::ViewJoin> joins;  // tables the view joins to each work
  std::unique_ptr<gadu::View> view;
  ListQueue queue;
  WorksList works;
  ENTRYLOCATORCLASS byDescription, byCode;
  STEPLOCATORCLASS stepByDescription;

 private:
  std::size_t lines_;
  bool step_;
};

// The ASSERT needs a void function and leaves only this helper when it fails: the test is marked
// as failed but the caller goes on. The two helpers below work the same way.
void addDepartment(const std::string& code, const std::string& name) {
  ACCESS_DEP.PrimeRecord();
  DEP.DPTO = code;
  DEP.NOMBRE = name;
  ASSERT_EQ(ACCESS_DEP.TryInsert(), gadu::Benign) << ACCESS_DEP.errorText();
}
void addCity(const std::string& code, const std::string& dpto, const std::string& name) {
  ACCESS_CIU.PrimeRecord();
  CIU.CIUDAD = code;
  CIU.DPTO = dpto;
  CIU.NOMBRE = name;
  ASSERT_EQ(ACCESS_CIU.TryInsert(), gadu::Benign) << ACCESS_CIU.errorText();
}
void addWork(const std::string& code, const std::string& description) {
  ACCESS_OBR.PrimeRecord();
  OBR.CDG_OBR = code;
  OBR.DSC_OBR = description;
  ASSERT_EQ(ACCESS_OBR.TryInsert(), gadu::Benign) << ACCESS_OBR.errorText();
}

// Runs a window under a script; answers the window's response. A script
// failure fails the test with the script's own account of it.
int runScript(WINDOWMANAGER& wm, const std::string& script) {
  display::ScriptedDisplay d;
  d.load(script);
  display::DisplayScope scope(d);
  // Stays -1 if the script fails before Run returns. That is neither RequestCompleted (1) nor
  // RequestCancelled (2), so a check on the response cannot pass by accident.
  int response = -1;
  try {
    response = wm.Run();
    d.runTopLevel();
  } catch (const display::ScriptFailure& f) {
    ADD_FAILURE() << f.what() << "\n" << d.transcript().text();
  }
  return response;
}

class BrowseTest : public tevra::test::DbTest {
 protected:
  // The base sets up first and is torn down last, so the tables are open only while its database
  // is there. The four departments sort by code as rows 1 to 4, which the scripts rely on.
  void SetUp() override {
    DbTest::SetUp();
    ACCESS_DEP.Open();
    ACCESS_CIU.Open();
    ACCESS_OBR.Open();
    addDepartment("05", "Antioquia");
    addDepartment("08", "Atlántico");
    addDepartment("11", "Bogotá");
    addDepartment("13", "Bolívar");
    // Department 11 gets no city on purpose: it is the parent without children that the
    // linked-list and insert tests select as row 3.
    addCity("05001", "05", "Medellín");
    addCity("05088", "05", "Bello");
    addCity("08001", "08", "Barranquilla");
    addCity("13001", "13", "Cartagena");
  }
  void TearDown() override {
    ACCESS_OBR.Close();
    ACCESS_CIU.Close();
    ACCESS_DEP.Close();
    DbTest::TearDown();
  }
};

// A display that shows nothing: the test reads the window's list itself.
class QuietDisplay : public rt::Display {
 public:
  void opened(rt::Window&) override {}
  void closed(rt::Window&) override {}
  void refresh(rt::Window&) override {}
  // Always answers with a close, so an event loop started on this display would end instead of
  // waiting for input.
  rt::Event next(rt::Window&) override { return rt::Event{rt::EventKind::CloseWindow}; }
  int message(const rt::MessageBox&) override { return rt::BUTTON_OK; }
  bool stop(const std::string&) override { return false; }
};

// The two columns differ in the one point the test needs: "@s5" shows a five-character code whole,
// while "@s4" cuts the name, so "Medellín" becomes "Mede".
const rt::WindowDef& cutCitiesWindow() {
  static const rt::WindowDef def = [] {
    rt::WindowDef d;
    d.resource = "TEST$CUTCITIES";
    d.title = "Ciudades";
    d.controls = {list("?LIST", "27L(3)|M~Ciudad~L(1)@s5@?40L|M~Nombre~@s4@")};
    return d;
  }();
  return def;
}

// Copies each text out, so the result can be compared even after the queue behind the cells has
// changed.
std::vector<std::vector<std::string>> texts(const rt::Control& c) {
  std::vector<std::vector<std::string>> out;
  for (const rt::ListRow& r : c.rows) {
    out.emplace_back();
    for (const rt::Cell& cell : r.cells) out.back().push_back(cell.text());
  }
  return out;
}
bool anyShares(const rt::Control& c) {
  for (const rt::ListRow& r : c.rows)
    for (const rt::Cell& cell : r.cells)
      if (cell.shares()) return true;
  return false;
}

// A text column shows the queue row's own string, a column that cuts the
// text its own; whatever happens to the queue afterwards (fewer rows, freed,
// gone), the window shows the texts it showed until the list is shown again.
TEST_P(BrowseTest, CellsShowTheQueuesTextsAndKeepThemWhenTheQueueChanges) {
  const std::vector<std::vector<std::string>> firstPage = {
      {"05001", "Mede"}, {"05088", "Bell"}, {"08001", "Barr"}};
  enum class Then { FewerRows, Kill, QueueGone, QueueFreed, QueueReplaced };
  for (Then then : {Then::FewerRows, Then::Kill, Then::QueueGone, Then::QueueFreed, Then::QueueReplaced}) {
    SCOPED_TRACE(static_cast<int>(then));
    QuietDisplay display;
    // The display is a local of this round, so it is taken out again with setDisplay(nullptr)
    // before the round ends; otherwise a dead object would stay registered.
    rt::setDisplay(&display);
    WINDOWMANAGER wm;
    wm.WindowDef = &cutCitiesWindow();
    wm.Open();
    gadu::View view("CIU");
    auto queue = std::make_unique<ListQueue>();
    BROWSECLASS browse;
    browse.LinesPerPage = 3;
    // The 1 is the number of the only control in the window, the same one that at(1) reads below.
    browse.Init(1, view, *queue, RELATE_CIU, wm);
    browse.AddSortOrder(nullptr, CIU.CIULLAVE);
    // This plain BROWSECLASS has no sheet to choose an order from, so its single sort order is
    // selected by hand.
    browse.InitSort(1);
    browse.AddField(CIU.CIUDAD);
    browse.AddField(CIU.NOMBRE);
    browse.Reset(true);
    browse.UpdateWindow();
    const rt::Control& c = wm.Window->at(1);
    ASSERT_EQ(texts(c), firstPage);
    EXPECT_TRUE(c.rows[0].cells[0].shares());
    // Equal addresses prove that the cell refers to the queue's string; comparing the texts would
    // not tell a shared string from a copy.
    EXPECT_EQ(&c.rows[0].cells[0].text(), &queue->rows[0].fields[0]);
    EXPECT_FALSE(c.rows[0].cells[1].shares());  // cut to four characters
    // a copy of the rows (a display's last shown ones) holds its own texts
    const std::vector<rt::ListRow> shown = c.rows;
    switch (then) {
      case Then::FewerRows:
        browse.LinesPerPage = 1;
        // Reads the last page into the queue, which now holds only 13001, but does not touch the
        // window. The new row appears only with the UpdateWindow call further down, which the test
        // checks separately.
        browse.ScrollEnd(rt::EventKind::ScrollBottom);  // a page of one row
        ASSERT_EQ(queue->rows.size(), 1u);
        break;
      case Then::Kill:
        browse.Kill();
        break;
      case Then::QueueGone:
        queue.reset();
        break;
      case Then::QueueFreed:
        queue->Free();
        break;
      case Then::QueueReplaced:
        *queue = ListQueue({"CIU:CIUDAD", "CIU:NOMBRE"});
        break;
    }
    EXPECT_EQ(texts(c), firstPage);
    // Comparing texts alone could pass by luck on freed memory, so the test also requires that no
    // cell refers to the queue any longer.
    EXPECT_FALSE(anyShares(c));
    std::vector<std::vector<std::string>> copied;
    for (const rt::ListRow& r : shown) copied.push_back({r.cells[0].text(), r.cells[1].text()});
    EXPECT_EQ(copied, firstPage);
    if (then == Then::FewerRows) {
      browse.UpdateWindow();
      EXPECT_EQ(texts(c), (std::vector<std::vector<std::string>>{{"13001", "Cart"}}));
      EXPECT_EQ(shown[0].cells[0].text(), "05001");
    }
    // The Kill round has already closed its list. In the QueueGone round this call runs after the
    // queue has been destroyed, so Kill must not reach into the queue's rows.
    if (then != Then::Kill) browse.Kill();
    wm.Kill();
    rt::setDisplay(nullptr);
  }
}

// Tries both lists' buttons and a double click on a row. The empty calls vector is the real check,
// since Run would answer RequestCancelled in view mode and leave the rows unchanged anyway.
TEST_P(BrowseTest, ViewModeShowsTheButtonsButTheyDoNothingAndHidesSelect) {
  CitiesWindow w(ViewRecord);
  int response = runScript(w, R"(
    expect rows ?BROWSE:1 4
    expect hidden ?Select:2
    expect visible ?Insert:3
    press ?Insert:3
    press ?Change:3
    press ?Delete
    choose ?BROWSE:1 2
    expect rows ?BROWSE:1 4
    press ?Close
  )");
  EXPECT_EQ(response, RequestCancelled);
  EXPECT_TRUE(w.calls.empty());
}

// The same row is selected in both windows; only the way out differs. The buffers are read after
// the second window has closed, so the chosen row has to survive Kill: row 3 by code is department
// 11.
TEST_P(BrowseTest, SelectModeClosedAnswersTwoAndSelectAnswersOneWithTheRowInTheBuffers) {
  {
    CitiesWindow w(SelectRecord);
    EXPECT_EQ(runScript(w, "expect visible ?Select:2\nselect ?BROWSE:1 3\npress ?Close\n"), RequestCancelled);
  }
  CitiesWindow w(SelectRecord);
  EXPECT_EQ(runScript(w, "select ?BROWSE:1 3\npress ?Select:2\n"), RequestCompleted);
  EXPECT_EQ(DEP.DPTO.clip(), "11");
  EXPECT_EQ(DEP.NOMBRE.clip(), "Bogotá");
  EXPECT_TRUE(w.calls.empty());
}

// The codes are 05, 08, 11 and 13. "09" is not among them, so the locator takes the next higher
// one, 11 in row 3. Nothing follows "99", so the highlight stops on the last row, 13.
TEST_P(BrowseTest, AnEntryLocatorBetweenTwoKeysLandsOnTheNextRow) {
  CitiesWindow w(ChangeRecord);
  runScript(w, R"(
    type ?DEP:DPTO "09"
    expect highlighted ?BROWSE:1 3
    expect row ?BROWSE:1 3 "11|Bogotá"
    type ?DEP:DPTO "99"
    expect highlighted ?BROWSE:1 4
    press ?Close
  )");
  EXPECT_EQ(DEP.DPTO.clip(), "13");  // the highlighted row is in the buffer
}

// Selecting a department must reread the cities with no further action by the user: 05 has two, 08
// has one and 11 has none. The script closes the window while the city list is empty, so the
// buffer checks after it see that state.
TEST_P(BrowseTest, ALinkedListFollowsItsParentAndIsEmptyUnderAParentWithoutChildren) {
  CitiesWindow w(ChangeRecord);
  runScript(w, R"(
    expect rows ?LIST 2
    expect row ?LIST 1 "05001|Medellín"
    expect row ?LIST 2 "05088|Bello"
    select ?BROWSE:1 2
    expect rows ?LIST 1
    expect row ?LIST 1 "08001|Barranquilla"
    select ?BROWSE:1 3
    expect rows ?LIST 0
    press ?Close
  )");
  // An empty list leaves its table's buffer blank.
  EXPECT_TRUE(CIU.CIUDAD.blank());
  EXPECT_EQ(CIU.rowId, 0);
}

TEST_P(BrowseTest, InsertThroughALinkedListPrimesTheParentCodeAndHighlightsTheNewRow) {
  std::string primedDpto;
  // Plays the update form: the list has already primed the buffer, so only code and name are
  // filled in. The department is left as found and stored with the row, which is why the new city
  // then appears under department 11.
  CitiesWindow w(ChangeRecord, [&](int number, int request) {
    EXPECT_EQ(number, 2);
    EXPECT_EQ(request, InsertRecord);
    primedDpto = CIU.DPTO.clip();
    CIU.CIUDAD = "11001";
    CIU.NOMBRE = "Bogotá D.C.";
    return ACCESS_CIU.Insert() == gadu::Benign ? RequestCompleted : RequestCancelled;
  });
  runScript(w, R"(
    select ?BROWSE:1 3
    expect rows ?LIST 0
    press ?Insert
    expect rows ?LIST 1
    expect row ?LIST 1 "11001|Bogotá D.C."
    expect highlighted ?LIST 1
    press ?Close
  )");
  EXPECT_EQ(primedDpto, "11");
  // The checks inside the form run only if the form is called, so the count proves that they ran,
  // and ran once.
  ASSERT_EQ(w.calls.size(), 1u);
}

// Each entry is procedure, request and department code. A double click on row 2 gives "1:2:08",
// Enter on row 4 gives "1:2:13". The cancelled form leaves the highlight on row 4, so the delete
// button gives "1:3:13".
TEST_P(BrowseTest, ChangeByEnterAndDoubleClickDispatchesTheHighlightedRow) {
  std::vector<std::string> seen;
  CitiesWindow w(ChangeRecord, [&](int number, int request) {
    seen.push_back(std::to_string(number) + ":" + std::to_string(request) + ":" + DEP.DPTO.clip());
    return RequestCancelled;
  });
  runScript(w, R"(
    choose ?BROWSE:1 2
    select ?BROWSE:1 4
    key ?BROWSE:1 Enter
    press ?Delete:3
    press ?Close
  )");
  EXPECT_EQ(seen, (std::vector<std::string>{"1:2:08", "1:2:13", "1:3:13"}));
}

// A row chosen by a double click or Enter runs the list's action only
// while its button could be pressed: disabled or hidden, nothing runs.
TEST_P(BrowseTest, ARowRunsTheActionOnlyWhileItsButtonIsEnabledAndVisible) {
  struct Case {
    const char* what;
    int request;
    const char* button;
    bool disabled, hidden;
    const char* way;
    bool runs;
  };
  const Case cases[] = {
      {"change enabled, double click", ChangeRecord, "?Change:3", false, false, "choose ?BROWSE:1 2", true},
      {"change enabled, Enter", ChangeRecord, "?Change:3", false, false, "key ?BROWSE:1 Enter", true},
      {"change disabled, double click", ChangeRecord, "?Change:3", true, false, "choose ?BROWSE:1 2", false},
      {"change disabled, Enter", ChangeRecord, "?Change:3", true, false, "key ?BROWSE:1 Enter", false},
      {"change hidden, double click", ChangeRecord, "?Change:3", false, true, "choose ?BROWSE:1 2", false},
      {"select disabled, double click", SelectRecord, "?Select:2", true, false, "choose ?BROWSE:1 2", false},
      {"select hidden, Enter", SelectRecord, "?Select:2", false, true, "key ?BROWSE:1 Enter", false},
      {"select enabled, double click", SelectRecord, "?Select:2", false, false, "choose ?BROWSE:1 2", true},
  };
  // The window's button as its procedure set it when it opened.
  class CaseWindow : public CitiesWindow {
   public:
    explicit CaseWindow(const Case& c) : CitiesWindow(c.request, [](int, int) { return RequestCancelled; }), c_(c) {}
    // The controls exist only after the base Init has opened the window, so the button's state is
    // set afterwards and before the first script line runs.
    int Init() override {
      int rc = CitiesWindow::Init();
      rt::Control& b = *this->Window->control(c_.button);
      b.disabled = c_.disabled;
      b.hidden = c_.hidden;
      return rc;
    }

   private:
    const Case& c_;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaseWindow w(c);
    // A selection that works closes the window by itself, so the script must not go on to press
    // "?Close". In all other cases the window is still open and needs it.
    const int response = runScript(w, std::string(c.way) + "\n" + (c.runs && c.request == SelectRecord ? "" : "press ?Close\n"));
    // Selecting a row calls no update procedure, so there the window's response tells whether the
    // action ran. For a change the response says nothing and the recorded calls are counted.
    if (c.request == SelectRecord) {
      EXPECT_EQ(response, c.runs ? RequestCompleted : RequestCancelled);
    } else {
      EXPECT_EQ(w.calls.size(), c.runs ? 1u : 0u);
    }
  }
}

// With case ignored the order is aaa, ABC, abd, zzz, so "ABC" is row 2. An order by plain
// character codes would put it first. Each spelling gets a new window, so no highlight is left
// over from the one before.
TEST_P(BrowseTest, CaseRuleOneFindsLowerAndUpperCaseAlike) {
  addWork("W1", "aaa");
  addWork("W2", "ABC");
  addWork("W3", "abd");
  addWork("W4", "zzz");
  for (const char* typed : {"abc", "ABC", "aBc"}) {
    WorksWindow w;
    runScript(w, std::string("tab ?CURRENTTAB 2\ntype ?OBR:DSC_OBR \"") + typed +
                     "\"\nexpect highlighted ?BROWSE:1 2\nexpect row ?BROWSE:1 2 \"W2|ABC\"\npress ?Close\n");
  }
}

// The data puts every work at a different place in the two orders: by code A1, B2, C3, by
// description B2, C3, A1. A tab that kept the wrong order would fail on its first row.
TEST_P(BrowseTest, TheSecondTabSortsByOrderOneAndTheFirstByOrderTwo) {
  addWork("A1", "zeta");
  addWork("B2", "alfa");
  addWork("C3", "media");
  WorksWindow w;
  runScript(w, R"(
    expect row ?BROWSE:1 1 "A1|zeta"
    expect row ?BROWSE:1 3 "C3|media"
    tab ?CURRENTTAB 2
    expect row ?BROWSE:1 1 "B2|alfa"
    expect row ?BROWSE:1 2 "C3|media"
    expect row ?BROWSE:1 3 "A1|zeta"
    tab ?CURRENTTAB 1
    expect row ?BROWSE:1 1 "A1|zeta"
    press ?Close
  )");
}

// A column picture that is not one (a procedure may change a list's
// columns while the window is open; the format of a window's definition is
// checked when it opens) is a fault of the procedure: the log says so once,
// naming the list and the picture, and the list goes on showing the
// column's values as text.
TEST_P(BrowseTest, ABadColumnPictureIsLoggedOnceAndShowsAsText) {
  addWork("A1", "zeta");
  const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test.name());
  // The name of a parameterised test contains a slash, which would be taken as a directory in the
  // path. The name also keeps the log files of different tests apart.
  for (char& ch : name)
    if (ch == '/') ch = '-';
  const std::filesystem::path log = std::filesystem::temp_directory_path() / ("tevra-" + name + ".log");
  std::filesystem::remove(log);
  const std::string logBefore = rt::logFile();
  rt::setLogFile(log.string());
  WorksWindow w;
  // The first refresh spoils the picture and adds a column; the extra column then marks the change
  // as done, so the second refresh alters nothing. That second read formats the bad picture again
  // and so shows that it is not logged twice.
  w.onRefresh = [&w] {
    std::vector<rt::ListColumn>& columns = w.Window->control("?BROWSE:1")->columns;
    if (columns.size() > 2) return;
    columns.front().picture = "@x9";
    columns.push_back(columns.back());
  };
  runScript(w, R"(
    expect row ?BROWSE:1 1 "A1|zeta"
    press ?Refresh
    expect row ?BROWSE:1 1 "A1|zeta"
    press ?Refresh
    expect row ?BROWSE:1 1 "A1|zeta"
    press ?Close
  )");
  rt::setLogFile(logBefore);
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(log);
  std::vector<std::string> said;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.find("@x9") != std::string::npos) said.push_back(line);
  // Stops here unless there is exactly one line, which also guarantees that front() below has
  // something to return.
  ASSERT_EQ(said.size(), 1u) << text;
  EXPECT_NE(said.front().find("?BROWSE:1"), std::string::npos) << text;
}

// Paging on a key with equal values: pages of three over eight works, five
// of them with the same description, order by identity within them.
class BrowsePagingTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    addWork("K1", "alfa");
    // Inserted in code order, so the order by identity among the equal descriptions is K2 to K6
    // and the expected pages can be read off the codes.
    for (const char* code : {"K2", "K3", "K4", "K5", "K6"}) addWork(code, "igual");
    addWork("K7", "omega");
    addWork("K8", "zeta");
  }
};

// The second PgDn has only K7 and K8 left, so the page moves by two and stays full: K6, K7, K8.
// PgDn at the end only moves the highlight to the last row. Up first walks the highlight through
// the page, so of the three presses at the end two move it from row 3 to row 1 and the third
// scrolls K5 in.
TEST_P(BrowsePagingTest, PagesAcrossEqualKeysBothWaysAndAtTheEnds) {
  WorksWindow w(3);
  runScript(w, R"(
    tab ?CURRENTTAB 2
    expect rows ?BROWSE:1 3
    expect row ?BROWSE:1 1 "K1|alfa"
    expect row ?BROWSE:1 3 "K3|igual"
    key ?BROWSE:1 PgDn
    expect row ?BROWSE:1 1 "K4|igual"
    expect row ?BROWSE:1 3 "K6|igual"
    key ?BROWSE:1 PgDn
    expect rows ?BROWSE:1 3
    expect row ?BROWSE:1 1 "K6|igual"
    expect row ?BROWSE:1 3 "K8|zeta"
    key ?BROWSE:1 PgDn
    expect row ?BROWSE:1 1 "K6|igual"
    expect highlighted ?BROWSE:1 3
    key ?BROWSE:1 PgUp
    expect row ?BROWSE:1 1 "K3|igual"
    expect row ?BROWSE:1 3 "K5|igual"
    key ?BROWSE:1 Home
    expect row ?BROWSE:1 1 "K1|alfa"
    expect highlighted ?BROWSE:1 1
    key ?BROWSE:1 Up
    expect row ?BROWSE:1 1 "K1|alfa"
    key ?BROWSE:1 End
    expect row ?BROWSE:1 3 "K8|zeta"
    expect highlighted ?BROWSE:1 3
    key ?BROWSE:1 Down
    expect row ?BROWSE:1 3 "K8|zeta"
    key ?BROWSE:1 Up
    key ?BROWSE:1 Up
    key ?BROWSE:1 Up
    expect row ?BROWSE:1 1 "K5|igual"
    expect highlighted ?BROWSE:1 1
    press ?Close
  )");
}

// Another user adds a row before the page and deletes one above it: the
// page stays on its rows, and paging up finds the new row.
TEST_P(BrowsePagingTest, RowsAddedOrRemovedAboveThePageKeepThePageAndPagingUpFindsThem) {
  WorksWindow w(3);
  w.onRefresh = [] {
    tevra::test::otherUser([] {
      ACCESS_OBR.Open();
      addWork("K0", "aaaa");
      // The delete works on the record in the buffer, so K2 is fetched by its code first.
      OBR.CDG_OBR = "K2";
      ASSERT_EQ(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
      ASSERT_EQ(ACCESS_OBR.TryDelete(), gadu::Benign);
      ACCESS_OBR.Close();
    });
  };
  runScript(w, R"(
    tab ?CURRENTTAB 2
    key ?BROWSE:1 PgDn
    expect row ?BROWSE:1 1 "K4|igual"
    press ?Refresh
    expect rows ?BROWSE:1 3
    expect row ?BROWSE:1 1 "K4|igual"
    expect row ?BROWSE:1 3 "K6|igual"
    key ?BROWSE:1 PgUp
    expect row ?BROWSE:1 1 "K0|aaaa"
    expect row ?BROWSE:1 2 "K1|alfa"
    expect row ?BROWSE:1 3 "K3|igual"
    press ?Close
  )");
}

// Read again after another window wrote, the list shows what is stored and
// keeps its highlighted row, wherever that row's key moved it; a row that
// is gone leaves the highlight on the one after it.
TEST_P(BrowsePagingTest, ReadAgainShowsWhatIsStoredAndKeepsTheHighlightedRow) {
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* expectations;
  };
  auto describe = [](const char* code, const char* text) {
    OBR.CDG_OBR = code;
    ASSERT_EQ(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
    OBR.DSC_OBR = text;
    ASSERT_EQ(ACCESS_OBR.TryUpdate(), gadu::Benign) << ACCESS_OBR.errorText();
  };
  // K4 starts as row 4 of eight. With K0 in front it is row 5 of nine; as "zzzz" it sorts after
  // "zeta" and is row 8; when it is deleted, K5 moves up into row 4 of seven.
  const Case cases[] = {
      {"a row added before it", [] { addWork("K0", "aaaa"); },
       "expect rows ?BROWSE:1 9\nexpect row ?BROWSE:1 1 \"K0|aaaa\"\nexpect highlighted ?BROWSE:1 5\n"
       "expect row ?BROWSE:1 5 \"K4|igual\"\n"},
      {"its key moved to the end", [&] { describe("K4", "zzzz"); },
       "expect rows ?BROWSE:1 8\nexpect highlighted ?BROWSE:1 8\nexpect row ?BROWSE:1 8 \"K4|zzzz\"\n"},
      {"it is gone",
       [] {
         OBR.CDG_OBR = "K4";
         ASSERT_EQ(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
         ASSERT_EQ(ACCESS_OBR.TryDelete(), gadu::Benign);
       },
       "expect rows ?BROWSE:1 7\nexpect highlighted ?BROWSE:1 4\nexpect row ?BROWSE:1 4 \"K5|igual\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorksWindow w(20);
    w.readAgain = true;
    w.onRefresh = [&] { tevra::test::otherUser([&] {
      ACCESS_OBR.Open();
      c.change();
      ACCESS_OBR.Close();
    }); };
    runScript(w, std::string("tab ?CURRENTTAB 2\nselect ?BROWSE:1 4\nexpect row ?BROWSE:1 4 \"K4|igual\"\n"
                             "press ?Refresh\n") +
                     c.expectations + "press ?Close\n");
    // each case starts from the same rows (the one that is gone comes last)
    ASSERT_EQ(ACCESS_OBR.Sql("DELETE FROM OBR WHERE CDG_OBR = 'K0'"), gadu::Benign) << ACCESS_OBR.errorText();
    // Updating K4 instead of inserting it again keeps its identity, so it returns to its place
    // between K3 and K5. After the last case there is no K4 and the statement changes no row.
    ASSERT_EQ(ACCESS_OBR.Sql("UPDATE OBR SET DSC_OBR = 'igual' WHERE CDG_OBR = 'K4'"), gadu::Benign)
        << ACCESS_OBR.errorText();
  }
}

// Read again, a list reads one page: the rows it shows, each once, in
// their order; a page with room to spare is read from the start, a full
// one from its first row.
TEST_P(BrowsePagingTest, ReadAgainReadsOnePage) {
  struct Case {
    const char* what;
    std::size_t lines;
    const char* moves;     // script lines that put the highlight where it is read again
    const char* expected;  // the rows read, by code
  };
  const Case cases[] = {
      {"every row on the page", 20, "select ?BROWSE:1 4\n", "K1 K2 K3 K4 K5 K6 K7 K8 "},
      {"a full page down the list", 3, "key ?BROWSE:1 PgDn\nselect ?BROWSE:1 2\n", "K4 K5 K6 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorksWindow w(c.lines);
    w.readAgain = true;
    std::string seen;
    w.onRefresh = [&] {
      // The filter accepts every row and serves only as a probe that notes each row the view
      // reads. It is installed at the refresh, after the first page has been read, so seen holds
      // just the read that is being tested.
      w.view->setRecordFilter([&](const gadu::ViewRow& r) {
        seen += r.records.front()->field("CDG_OBR")->clip() + " ";
        return true;
      });
    };
    runScript(w, std::string("tab ?CURRENTTAB 2\n") + c.moves + "press ?Refresh\nexpect highlighted ?BROWSE:1 " +
                     (c.lines == 20 ? "4" : "2") + "\npress ?Close\n");
    EXPECT_EQ(seen, c.expected);
  }
}

// The queue's positions are written when read, from the list's rows: a
// copy of the queue keeps the positions of the rows it was taken on after
// the list has moved on and closed, and each is its row's position.
TEST_P(BrowsePagingTest, TheQueuesPositionsAreItsRowsPositionsAndCopiesKeepThem) {
  WorksWindow w(3);
  ListQueue saved;
  std::vector<std::string> expected;
  w.onRefresh = [&] {
    saved = w.queue;
    for (const ListQueue::Row& r : saved.rows) {
      OBR.CDG_OBR = r.fields[0];
      // position() works from the OBR buffer, so each row is fetched by its code before its
      // position is asked for.
      ASSERT_EQ(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
      expected.push_back(w.view->position(OBR));
    }
  };
  runScript(w, R"(
    tab ?CURRENTTAB 2
    key ?BROWSE:1 PgDn
    expect row ?BROWSE:1 1 "K4|igual"
    press ?Refresh
    key ?BROWSE:1 PgDn
    expect row ?BROWSE:1 1 "K6|igual"
    press ?Close
  )");
  ASSERT_EQ(saved.rows.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(saved.rows[i].VIEWPOSITION.str(), expected[i]) << i;
  // A new view takes a saved position as its starting point once it has the same order, and the
  // page includes the row itself: from K4 it reads K4, K5, K6.
  gadu::View v("OBR");
  v.setOrder("OBRLLAVE1");
  std::vector<std::string> codes;
  for (const gadu::ViewRow& r : v.page(saved.rows[0].VIEWPOSITION, true, 3, true))
    codes.push_back(r.records.front()->field("CDG_OBR")->clip());
  EXPECT_EQ(codes, (std::vector<std::string>{"K4", "K5", "K6"}));
}

TEST_P(BrowseTest, AListThatBecomesEmptyClearsTheBuffersOfItsJoinedTablesToo) {
  ACCESS_CLI.PrimeRecord();
  CLI.IDF_CLI = "800100";
  CLI.APL_NMB = "CONSTRUCTORA DEL NORTE";
  ASSERT_EQ(ACCESS_CLI.TryInsert(), gadu::Benign) << ACCESS_CLI.errorText();
  addWork("OB-1", "EDIFICIO");
  // addWork leaves the new work in the buffer, so setting the client code and updating changes
  // that same row and links it to the client.
  OBR.IDF_CLI = "800100";
  ASSERT_EQ(ACCESS_OBR.TryUpdate(), gadu::Benign) << ACCESS_OBR.errorText();
  WorksWindow w;
  w.joins = {gadu::ViewJoin{"CLI", {{"IDF_CLI", "IDF_CLI"}}, false}};
  std::string clientWhileShown;
  w.onRefresh = [&] {
    // Reads the client's name while the row is shown. Without this proof that the join had filled
    // the buffer, finding it blank at the end would show nothing.
    clientWhileShown = CLI.APL_NMB.clip();
    ASSERT_EQ(ACCESS_OBR.TryDelete(), gadu::Benign) << ACCESS_OBR.errorText();
  };
  runScript(w, R"(
    expect rows ?BROWSE:1 1
    press ?Refresh
    expect rows ?BROWSE:1 0
    press ?Close
  )");
  EXPECT_EQ(clientWhileShown, "CONSTRUCTORA DEL NORTE");
  EXPECT_TRUE(OBR.CDG_OBR.blank());
  EXPECT_TRUE(CLI.IDF_CLI.blank());
  EXPECT_TRUE(CLI.APL_NMB.blank());
  EXPECT_EQ(CLI.rowId, 0);
}

TEST_P(BrowseTest, ARecordFilterAndARefusedSqlFilter) {
  addWork("F1", "uno");
  addWork("F2", "dos");
  addWork("F3", "tres");
  WorksWindow w;
  display::ScriptedDisplay d;
  display::DisplayScope scope(d);
  // Init is called directly, without Run, so no events are handled and the test can change filters
  // between reads. It therefore also has to call Kill itself.
  ASSERT_EQ(w.Init(), Level::Benign);
  // The condition drops F2 and leaves F1 and F3. A new filter does not refill the queue by itself,
  // so each count is taken after a ResetQueue.
  w.works.SetFilter("(obr:cdg_obr <> 'F2')");
  w.works.ResetQueue(true);
  EXPECT_EQ(w.queue.Records(), 2u);
  EXPECT_EQ(w.works.SetSqlFilter("A.DSC_OBR = 'tres'"), Level::Benign);
  w.works.ResetQueue(true);
  ASSERT_EQ(w.queue.Records(), 1u);
  EXPECT_EQ(w.queue.Get(1, "OBR:CDG_OBR"), "F3");
  // A condition the driver refuses is answered, not shown as an empty list
  // without a word.
  EXPECT_EQ(w.works.SetSqlFilter("A.NO_SUCH_COLUMN = 1"), static_cast<int>(gadu::Err::Sql));
  EXPECT_FALSE(w.works.SqlError().empty());
  w.works.SetSqlFilter("");
  w.works.ResetQueue(true);
  EXPECT_EQ(w.queue.Records(), 2u);
  w.Kill();
}

// No description starts with "c", so the highlight goes to the next one, "delta" in row 3. "b"
// then starts a new search instead of extending the first, and finds "Beta" in row 2 because case
// is ignored.
TEST_P(BrowseTest, AStepLocatorMovesToTheFirstRowFromTheTypedCharacter) {
  addWork("S1", "alfa");
  addWork("S2", "Beta");
  addWork("S3", "delta");
  WorksWindow w(20, true);
  runScript(w, R"(
    tab ?CURRENTTAB 2
    listkey ?BROWSE:1 "c"
    expect highlighted ?BROWSE:1 3
    listkey ?BROWSE:1 "b"
    expect highlighted ?BROWSE:1 2
    press ?Close
  )");
}

// Tests written with TEST_P run only for suites that are instantiated. The derived fixture counts
// as a suite of its own, so it needs its own line.
TEVRA_DB_TEST_SUITE(BrowseTest);
TEVRA_DB_TEST_SUITE(BrowsePagingTest);

// Rows count from 1, so with one row stored Get(2, ...) is already out of range. An unknown field
// name throws the same exception instead of giving an empty text.
TEST(ListQueueTest, FieldsByNameIgnoringCase) {
  ListQueue q({"DEP:DPTO", "DEP:NOMBRE"});
  q.rows.push_back({{"05", "Antioquia"}, 0, "p"});
  EXPECT_EQ(q.Get(1, "dep:nombre"), "Antioquia");
  EXPECT_THROW(q.Get(2, "DEP:DPTO"), std::out_of_range);
  EXPECT_THROW(q.Get(1, "DEP:PAIS"), std::out_of_range);
}

// Only the ends are fixed: an empty text or a leading "0" gives 0 and a leading "z" gives 100. In
// between just the order is checked, so the exact spacing of the letters may change.
TEST(StepStringTest, PlacesTheThumbByTheFirstCharacter) {
  STEPSTRINGCLASS s;
  s.Init(9, 3);
  EXPECT_EQ(s.GetPercentile(""), 0);
  EXPECT_EQ(s.GetPercentile("0abc"), 0);
  EXPECT_EQ(s.GetPercentile("zeta"), 100);
  EXPECT_LT(s.GetPercentile("b"), s.GetPercentile("m"));
}

}  // namespace
