/*
 * Runs windows made of one or more linked lists, each described by a ListSpec that is turned into
 * a browse with its view, sort orders, locators, columns and buttons. Init binds the lists, opens
 * the window, applies the user's rights and shows the first rows, placed on the caller's code in
 * select mode. From then on TakeEvent watches whether another procedure returned during an event
 * and, if so, rereads the lists, parents before children. Lists and S.lists run in parallel by
 * index, and a parent list must stand before its children. The tables' record buffers are shared
 * state through which caller, lists and forms pass their rows.
 */
#include "tevra/frame/list.h"

#include <map>
#include <stdexcept>

namespace tevra {

namespace {

// Gives a reference, so an unknown name has to throw: a misspelt field in a spec stops the window
// while it is being set up.
gadu::Field& fieldNamed(const std::string& name) {
  gadu::Field* f = gadu::findField(name);
  if (!f) throw std::logic_error("campo desconocido: " + name);
  return *f;
}

}  // namespace

// One view per thread, procedure key and list position, such as "tevr:BrwCRGF#0". It lives on
// after the window closes, and the table and joins of spec are read only when it is first made;
// the reference stays valid as the map grows.
gadu::View& ThreadView(const std::string& procedureKey, std::size_t list, const ListSpec& spec) {
  thread_local std::map<std::string, std::unique_ptr<gadu::View>> views;
  auto& v = views[procedureKey + "#" + std::to_string(list)];
  if (!v) {
    v = std::make_unique<gadu::View>(spec.table);
    for (const auto& j : spec.joins) v->addJoin(j);
  }
  return *v;
}

// ---- a list of the window --------------------------------------------------------------

SortOrderSpec LocatorOrder(const char* key, Locator locator, const char* control, const char* field, int caseRule,
                           std::array<int, 2> step) {
  SortOrderSpec o;
  o.key = key;
  o.locator = locator;
  // A step locator passes null: AddOrdersAndFields gives it control 0 and never looks at
  // locatorControl.
  if (control) o.locatorControl = control;
  o.locatorField = field;
  o.caseRule = caseRule;
  o.step = step;
  return o;
}

// The entry control is the field's name with "?" before it: "CIU:CIUDAD" is typed into
// "?CIU:CIUDAD", so the window must label it that way.
SortOrderSpec EntryOrder(const char* key, const char* field, int caseRule, std::array<int, 2> step) {
  const std::string control = std::string("?") + field;
  return LocatorOrder(key, Locator::Entry, control.c_str(), field, caseRule, step);
}

// The suffix tells apart the buttons of several lists: ":3" gives "?Insert:3", "?Change:3" and
// "?Delete:3". The select button is "?Select:2" whatever the suffix.
void StandardButtons(ListSpec& l, int dispatch, std::string_view suffix) {
  l.select = "?Select:2";
  l.insert = "?Insert" + std::string(suffix);
  l.change = "?Change" + std::string(suffix);
  l.remove = "?Delete" + std::string(suffix);
  l.dispatch = dispatch;
}

ListFrame::List::List(ListFrame& frame, const ListSpec& spec) : Spec(spec), frame_(frame) {
  if (spec.lines) LinesPerPage = spec.lines;
  if (spec.setQueueRecord) LoadRowsForQueue = true;
}

// Only inserting needs a parent row; change and delete go straight to the base. A refused insert
// returns before the base is asked, so no form runs.
int ListFrame::List::Ask(int request) {
  if (request == InsertRecord && frame_.EmptyParentOf(*this)) {
    rt::Message(Spec.parentMissing.empty() ? "No se puede agregar: la lista a la que pertenecen estos registros no "
                                             "tiene ninguno seleccionado. Agregue o elija primero uno en ella."
                                           : Spec.parentMissing,
                "Atencion", rt::Icon::Exclamation, rt::BUTTON_OK, rt::BUTTON_OK);
    return Level::Notify;
  }
  return BROWSECLASS::Ask(request);
}

void ListFrame::List::ResetFromAsk(int& request, int& response) {
  // The base goes first because it takes response by reference; what is noted below is the
  // response it leaves. ReadListsAgain compares the count to tell whether another procedure has
  // returned since.
  BROWSECLASS::ResetFromAsk(request, response);
  readAfterAsk_ = response == RequestCompleted;
  readAfter_ = ProceduresReturned();
}

bool ListFrame::List::ResetSort(bool force) {
  if (Spec.sheet.empty() || !frame_.Window) return BROWSECLASS::ResetSort(force);
  rt::Control* sheet = frame_.Window->control(Spec.sheet);
  int tab = sheet ? sheet->selectedTab : 0;
  int order = Spec.otherOrder;
  // With tabOrders {{2, 1}} and otherOrder 2, tab 2 gives order 1 and any other tab order 2.
  // Should a tab be listed twice, the last pair wins.
  for (auto [t, o] : Spec.tabOrders)
    if (t == tab) order = o;
  return SetSort(order, force);
}

void ListFrame::List::ApplyFilter() {
  if (Spec.sqlFilter) {
    std::string text = Spec.sqlFilter();
    // The text is built anew on each call but set only when it differs from the one in force,
    // trailing blanks aside; a blank text removes the filter.
    if (rt::clip(text) != rt::clip(SqlFilter())) {
      if (rt::clip(text).empty()) {
        SetSqlFilter({});
      } else if (SetSqlFilter(text) != Level::Benign) {
        SetSqlFilter({});
        rt::Stop(text);
      }
    }
  }
  BROWSECLASS::ApplyFilter();
}

void ListFrame::List::SetQueueRecord() {
  // The hook runs before the base fills the row, so computed columns read what it loaded:
  // readWorkOfRow fills OBR, from which the works list takes its description.
  if (Spec.setQueueRecord) Spec.setQueueRecord();
  BROWSECLASS::SetQueueRecord();
}

// ---- the window ------------------------------------------------------------------------

ListFrame::ListFrame(Setup setup)
    : Frame(setup.procedureKey, *setup.window, setup.rightsList, setup.resize), S(std::move(setup)) {
  // The base was built from setup before S took it by move, so from here on only S may be read.
  WindowDef = S.window;
  for (const auto& spec : S.lists) Lists.push_back(std::make_unique<List>(*this, spec));
}

ListFrame::~ListFrame() = default;

int ListFrame::Init() {
  int answer = Level::Benign;
  // Any nonzero stop ends Init before a table or the window is opened here.
  if (int stop = StartInit(answer)) return stop;
  // A list window starts on its first list, not on a locator entry.
  if (!S.lists.empty()) FirstField = Control(S.lists.front().list);
  if (int close = Control("?Close")) AddItem(close, RequestCancelled);
  OpenRelation(S.table, S.openRelated);
  BindLists();
  Open();
  // Needs the window's controls, so it waits until Open has run.
  for (auto& b : Lists) b->WindowOpened();
  // The rights hot key, then the update buttons by the user's rights (and
  // the insert key of the lists).
  if (Window) Window->alert(rt::KeyAltF12);
  if (S.updateButtons) {
    ShowUpdateButtons();
    if (Window) Window->alert(5);
  }
  if (!ControlRightsLoop()) return Level::Fatal;
  // Sort orders can be added only after BindLists has given each list its view.
  for (std::size_t i = 0; i < Lists.size(); ++i) AddOrdersAndFields(*Lists[i], S.lists[i]);
  InitResizer();
  // Each list's update dispatch and, for a toolbar target, its help button.
  for (std::size_t i = 0; i < Lists.size(); ++i) {
    List& b = *Lists[i];
    b.ASKPROCEDURE = S.lists[i].dispatch;
    if (S.lists[i].toolbar) {
      b.AddToolbarTarget(Toolbar);
      b.TOOLBARITEM.HelpButton = Control("?Help");
    }
  }
  SetAlerts();
  // Comes after ControlRightsLoop because it reads which buttons are hidden by then, and after
  // BindLists because it zeroes the controls set there.
  if (S.updateButtons) BrowseRightsEpilogue();
  // A derived window's own code runs with the lists fully set up but before their first rows are
  // read.
  OpeningCode();
  ShowFirstRows();
  return answer;
}

void ListFrame::BindLists() {
  for (std::size_t i = 0; i < Lists.size(); ++i) {
    List& b = *Lists[i];
    const ListSpec& spec = S.lists[i];
    // The thread's view of the list starts without the filters and range
    // a window before this one left on it.
    gadu::View& view = ThreadView(ProcedureKey, i, spec);
    view.setSqlFilter({});
    view.setRecordFilter(nullptr);
    view.clearRange();
    if (!spec.select.empty()) {
      b.SELECTCONTROL = Control(spec.select);
      b.HIDESELECT = true;
    }
    gadu::RelationManager& rm = gadu::relate(spec.table);
    rm.file().SetErrors(Errors);
    b.Init(Control(spec.list), view, b.Queue, rm, *this);
    // In view mode the update controls are not assigned, so the lists get no insert, change or
    // delete button from their specs.
    if (REQUEST != ViewRecord) {
      b.INSERTCONTROL = spec.insert.empty() ? 0 : Control(spec.insert);
      b.CHANGECONTROL = spec.change.empty() ? 0 : Control(spec.change);
      b.DELETECONTROL = spec.remove.empty() ? 0 : Control(spec.remove);
    }
  }
}

void ListFrame::AddOrdersAndFields(List& b, const ListSpec& spec) {
  for (const auto& o : spec.orders) {
    STEPCLASS* step = nullptr;
    if (o.step[0] || o.step[1]) {
      // Steps and Locators own these objects for the frame's life; the browse receives bare
      // pointers or references, which stay good when the vectors grow.
      b.Steps.push_back(std::make_unique<STEPSTRINGCLASS>());
      b.Steps.back()->Init(o.step[0], o.step[1]);
      step = b.Steps.back().get();
    }
    gadu::Record& rec = gadu::relate(spec.table).file().record();
    b.AddSortOrder(step, gadu::Key(&rec, o.key));
    // Range, filter and locator go to the order added last, so they must follow their own
    // AddSortOrder and precede the next one.
    if (!o.rangeField.empty())
      b.AddRange(fieldNamed(o.rangeField), gadu::relate(spec.table), gadu::relate(o.rangeParent));
    if (!o.recordFilter.empty()) b.SetFilter(o.recordFilter);
    if (o.locator != Locator::None) {
      if (o.locator == Locator::Entry)
        b.Locators.push_back(std::make_unique<ENTRYLOCATORCLASS>());
      else
        b.Locators.push_back(std::make_unique<STEPLOCATORCLASS>());
      LOCATORCLASS& loc = *b.Locators.back();
      b.AddLocator(loc);
      int control = o.locator == Locator::Entry ? Control(o.locatorControl) : 0;
      loc.Init(control, fieldNamed(o.locatorField), o.caseRule, b);
    }
  }
  // The sort orders were added to the order in use: start at the first.
  b.InitSort(1);
  for (const auto& f : spec.fields) {
    // A column with a function is computed for each row, as OBR:DSC_OBR is in the works list; its
    // name is then not looked up, while a plain column's must be a known field.
    if (f.value)
      b.AddField(f.value, f.name);
    else
      b.AddField(fieldNamed(f.name), f.name);
  }
}

void ListFrame::ShowFirstRows() {
  // The lists show their first rows before the window waits for input; a
  // list run to select opens on the caller's code instead.
  std::vector<std::unique_ptr<gadu::Record>> callers = CallersRows();
  for (std::size_t i = 0; i < Lists.size(); ++i) {
    List& b = *Lists[i];
    b.Reset(true);
    if (i < callers.size() && callers[i]) {
      // Reset may have changed the table's buffer, so the row saved by CallersRows is put back
      // before the list is placed on it.
      gadu::relate(S.lists[i].table).file().record() = *callers[i];
      b.ResetFromBuffer();
    }
    b.UpdateWindow();
  }
  if (Window) Window->display();
}

int ListFrame::TakeEvent() {
  // A count that moved while the event was handled means some procedure ran and returned, perhaps
  // changing rows shown here. After Fatal the lists are not reread.
  const std::uint64_t before = ProceduresReturned();
  const int answer = Frame::TakeEvent();
  if (ProceduresReturned() != before && answer != Level::Fatal && Window) ReadListsAgain();
  return answer;
}

void ListFrame::ReadListsAgain() {
  // Parents first (window order): a child follows its parent's row. The
  // list whose form saved was read again when the form returned: while no
  // other window returned since and its parent row stays, once is enough.
  const std::uint64_t returned = ProceduresReturned();
  for (auto& b : Lists) {
    // If a list's form saved and returned as number 7 and the count is still 7, the list is reread
    // only if ResetRequired says so. If another procedure has returned since, the count is 8 and
    // it is reread anyway.
    const bool fresh = b->readAfterAsk_ && b->readAfter_ == returned;
    b->readAfterAsk_ = false;
    if (!fresh || b->ResetRequired()) b->ReadAgain();
  }
  for (auto& b : Lists) b->UpdateWindow();
  if (Window) Window->display();
}

// Checks all the list's orders, not just the current one, and gives the first parent list without
// a highlighted row. Null means no range parent, a parent table not listed in this window, or a
// parent that has a row.
const ListFrame::List* ListFrame::EmptyParentOf(const List& l) const {
  for (const SortOrderSpec& o : l.Spec.orders) {
    if (o.rangeParent.empty()) continue;
    for (const auto& other : Lists)
      if (other.get() != &l && SameLabel(other->Spec.table, o.rangeParent) && !other->Highlighted())
        return other.get();
  }
  return nullptr;
}

// Gives one slot per list, null where the list should open without a caller's row. Outside select
// mode all are null.
std::vector<std::unique_ptr<gadu::Record>> ListFrame::CallersRows() {
  std::vector<std::unique_ptr<gadu::Record>> rows(Lists.size());
  if (REQUEST != SelectRecord) return rows;
  // From the last list to the first: a list of the rows of a parent
  // highlighted in another list makes that list open on its row's parent.
  std::vector<bool> parentOfChosen(Lists.size(), false);
  // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0
  // without wrapping.
  for (std::size_t i = Lists.size(); i-- > 0;) {
    if (S.lists[i].select.empty() && !S.lists[i].opensOnCallersCode && !parentOfChosen[i]) continue;
    gadu::FileManager& file = gadu::relate(S.lists[i].table).file();
    gadu::Record& buffer = file.record();
    const gadu::TableDef& def = buffer.def();
    // The code the caller put into the table's code field; a row with that
    // code is read whole, so that a list sorted otherwise finds it too.
    const gadu::KeyDef* code = nullptr;
    for (const auto& k : def.keys)
      if (k.primary) code = &k;
    if (!code) continue;
    bool given = parentOfChosen[i];
    // One filled field of the primary key is enough to count as a code. A list marked by its child
    // counts even when the copied field is blank.
    for (const auto& name : code->fields)
      if (const gadu::Field* f = buffer.field(name); f && !f->blank()) given = true;
    if (!given) continue;
    if (file.TryFetch(gadu::Key(&buffer, code->name)) != gadu::Benign) {
      // No row has that code: the next one by code stands for it.
      std::vector<std::string> values;
      for (const auto& name : code->fields) {
        const gadu::Field* f = buffer.field(name);
        // A key field missing from the record still adds an empty value, so that values keep their
        // positions in the key.
        values.push_back(f ? valueOf(*f) : std::string());
      }
      try {
        // A separate view, so the search leaves the order and range of the list's own view alone.
        gadu::View byCode(S.lists[i].table);
        byCode.setOrder(code->name);
        auto next = byCode.locate(values, 1, code->nocase);
        if (!next.empty() && !next.front().records.empty()) buffer = *next.front().records.front();
      } catch (const std::exception&) {
        // Unreadable: the list opens on the code as it was given.
      }
    }
    // A copy is kept because the shared buffer can change before ShowFirstRows uses the row.
    rows[i] = std::make_unique<gadu::Record>(def);
    *rows[i] = buffer;
    const VIEWMANAGER::SortOrder* order = Lists[i]->Current();
    if (!order) continue;
    for (const auto& link : order->range) {
      if (link.parentField < 0 || link.childField < 0) continue;
      // Only earlier lists are looked at: the outer loop goes downwards and has already passed the
      // later ones.
      for (std::size_t j = 0; j < i; ++j) {
        if (!SameLabel(S.lists[j].table, link.parentTable)) continue;
        // For a chosen city this copies CIU:DPTO into the DEP buffer; when the loop reaches the
        // departments list, that code is fetched like one given by the caller.
        gadu::relate(S.lists[j].table).file().record().at(static_cast<std::size_t>(link.parentField)) =
            buffer.at(static_cast<std::size_t>(link.childField));
        parentOfChosen[j] = true;
      }
    }
  }
  return rows;
}

void ListFrame::ShowUpdateButtons() {
  // With a RightsSum of 0 or less the buttons stay as the window defines them.
  if (!Window || RightsSum <= 0) return;
  const bool rights[3] = {GateRights.add, GateRights.change, GateRights.erase};
  for (const auto& spec : S.lists) {
    const std::string* labels[3] = {&spec.insert, &spec.change, &spec.remove};
    for (int k = 0; k < 3; ++k) {
      if (labels[k]->empty()) continue;
      // Set both ways: a button the window defines as hidden is shown when the user has the right.
      if (rt::Control* c = Window->control(*labels[k])) c->hidden = !rights[k];
    }
  }
  ShowActionButtons();
}

void ListFrame::BrowseRightsEpilogue() {
  if (!Window) return;
  const bool add = GateRights.add, mod = GateRights.change, del = GateRights.erase;
  auto hidden = [&](const std::string& label) {
    // An empty label or a control the window does not have counts as not hidden.
    if (label.empty()) return false;
    rt::Control* c = Window->control(label);
    return c && c->hidden;
  };
  bool insertHidden = false, changeHidden = false, deleteHidden = false;
  // Gathered over all lists before any is changed: if "?Insert" of the cities is hidden, the
  // departments list loses its INSERTCONTROL too.
  for (const auto& spec : S.lists) {
    insertHidden = insertHidden || hidden(spec.insert);
    changeHidden = changeHidden || hidden(spec.change);
    deleteHidden = deleteHidden || hidden(spec.remove);
  }
  const bool anyHidden = insertHidden || changeHidden || deleteHidden;
  const bool anyZero = !add || !mod || !del;
  for (auto& b : Lists) {
    if (RightsSum > 0) {
      if (!add) b->INSERTCONTROL = 0;
      if (!mod) b->CHANGECONTROL = 0;
      if (!del) b->DELETECONTROL = 0;
    }
    // The popup goes from every list as soon as one update button is hidden or one right is
    // missing, whatever RightsSum is.
    if (anyHidden || anyZero) b->POPUP = nullptr;
    if (insertHidden) b->INSERTCONTROL = 0;
    if (changeHidden) b->CHANGECONTROL = 0;
    if (deleteHidden) b->DELETECONTROL = 0;
  }
}

}  // namespace tevra
