// The browse object of a list: pages of rows by key, the list control's
// rows and highlight, locators, the update dispatch and select mode.
#include "framework/browse.h"

#include <algorithm>
#include <stdexcept>

namespace {

std::string buttonText(const rt::Control& c) { return c.text.empty() ? c.def->text : c.text; }

// The list's cells that show the queue rows' strings take their own copies:
// before those strings go or move (the queue's rows or a row's fields
// resized, the queue freed, dropped or left for another), so the window
// shows the same texts until the list is shown again.
void keepCells(const BROWSECLASS& b) {
  if (!b.WM || !b.WM->Window || b.ListControl < 1 ||
      b.ListControl > static_cast<int>(b.WM->Window->controls.size()))
    return;
  for (rt::ListRow& row : b.WM->Window->at(b.ListControl).rows)
    for (rt::Cell& cell : row.cells) cell.keep();
}

}  // namespace

// ---- the queue -----------------------------------------------------------------------

int ListQueue::fieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < Fields.size(); ++i)
    if (SameLabel(Fields[i], name)) return static_cast<int>(i);
  return -1;
}

ListQueue::~ListQueue() {
  if (filler_ && filler_->Q == this) {
    keepCells(*filler_);
    filler_->Q = nullptr;
  }
}

void ListQueue::writePositions() {
  for (Row& r : rows) (void)r.VIEWPOSITION.str();
}

const std::string& ListQueue::Get(std::size_t row, std::string_view field) const {
  int i = fieldIndex(field);
  if (i < 0 || row < 1 || row > rows.size()) throw std::out_of_range("campo de cola: " + std::string(field));
  return rows[row - 1].fields[static_cast<std::size_t>(i)];
}

// ---- set-up ------------------------------------------------------------------------------

BROWSECLASS::BROWSECLASS() = default;
BROWSECLASS::~BROWSECLASS() { releaseQueue(); }

void BROWSECLASS::releaseQueue() {
  // the queue outlives the list's rows: its positions are written first
  if (Q && Q->filler_ == this) {
    keepCells(*this);
    Q->writePositions();
    Q->filler_ = nullptr;
  }
}

void BROWSECLASS::Init(int listControl, gadu::View& view, ListQueue& queue, gadu::RelationManager& relation,
                       WINDOWMANAGER& wm) {
  VIEWMANAGER::Init(view, relation);
  ListControl = listControl;
  if (Q != &queue) releaseQueue();
  Q = &queue;
  if (queue.filler_ != this) queue.writePositions();  // another list's rows
  queue.filler_ = this;
  WM = &wm;
  if (USEPOPUP) POPUP = &ownPopup_;
  wm.AddItem(*this);
}

int BROWSECLASS::AddSortOrder(STEPCLASS* step, const gadu::Key& key) {
  int n = VIEWMANAGER::AddSortOrder(key);
  Orders.back().step = step;
  return n;
}

void BROWSECLASS::AddLocator(LOCATORCLASS& locator) {
  if (Orders.empty()) throw std::logic_error("AddLocator sin orden");
  Orders.back().locator = &locator;
}

void BROWSECLASS::AddField(gadu::Field& tableField, const std::string& queueField) {
  Source s;
  s.table = tableField.record().prefix();
  s.field = tableField.index();
  s.text = tableField.def().isText();
  sources_.push_back(std::move(s));
  if (Q && Q->Fields.size() < sources_.size())
    Q->Fields.push_back(queueField.empty() ? tableField.qualifiedName() : queueField);
}

void BROWSECLASS::AddField(std::function<std::string()> value, const std::string& queueField) {
  Source s;
  s.value = std::move(value);
  sources_.push_back(std::move(s));
  LoadRowsForQueue = true;
  if (Q && Q->Fields.size() < sources_.size()) Q->Fields.push_back(queueField);
}

void BROWSECLASS::AddToolbarTarget(TOOLBARCLASS& toolbar) { toolbar.AddTarget(this); }

bool BROWSECLASS::Selecting() const { return WM && WM->REQUEST == SelectRecord; }

void BROWSECLASS::WindowOpened() {
  if (!WM || !WM->Window) return;
  opened_ = true;
  if (SELECTCONTROL && HIDESELECT) WM->Window->at(SELECTCONTROL).hidden = !Selecting();
  // A list opened to select hands its row back on Enter: its Select
  // button is the window's default button then.
  if (SELECTCONTROL && Selecting()) {
    for (auto& c : WM->Window->controls) c.isDefault = false;
    WM->Window->at(SELECTCONTROL).isDefault = true;
  }
  SetUsePopup();
}

void BROWSECLASS::SetUsePopup() {
  if (!USEPOPUP || !POPUP || !WM || !WM->Window) return;
  POPUP->Init();
  auto add = [&](int control) {
    if (control) POPUP->AddItemMimic(buttonText(WM->Window->at(control)), control);
  };
  if (Selecting()) add(SELECTCONTROL);
  add(INSERTCONTROL);
  add(CHANGECONTROL);
  add(DELETECONTROL);
}

const gadu::ViewRow* BROWSECLASS::Highlighted() const {
  if (selected_ < 1 || selected_ > static_cast<int>(page_.size())) return nullptr;
  return &page_[static_cast<std::size_t>(selected_ - 1)];
}

// ---- filling the page -------------------------------------------------------------------

void BROWSECLASS::queueRow(std::size_t i) {
  queuing_ = &page_[i];
  queuingIndex_ = i;
  if (LoadRowsForQueue) gadu::View::load(page_[i]);
  SetQueueRecord();
  if (Q->filler_ == this)
    Q->rows[i].VIEWPOSITION.share(page_[i].position);  // written when read, from the row's record
  else
    Q->rows[i].VIEWPOSITION = page_[i].position;
  queuing_ = nullptr;
}

void BROWSECLASS::SetQueueRecord() {
  if (!queuing_) return;
  ListQueue::Row& row = Q->rows[queuingIndex_];
  const std::size_t width = std::max(Q->Fields.size(), sources_.size());
  if (row.fields.size() != width) {
    keepCells(*this);
    row.fields.resize(width);
  }
  const auto& recs = queuing_->records;
  for (std::size_t k = 0; k < sources_.size(); ++k) {
    Source& s = sources_[k];
    std::string& out = row.fields[k];
    if (s.value) {
      out = s.value();
      continue;
    }
    if (s.slot < 0 || s.slot >= static_cast<int>(recs.size()) ||
        &recs[static_cast<std::size_t>(s.slot)]->def() != s.def) {
      s.slot = -1;
      for (std::size_t r = 0; r < recs.size(); ++r)
        if (recs[r]->prefix() == s.table) {
          s.slot = static_cast<int>(r);
          s.def = &recs[r]->def();
        }
    }
    if (s.slot < 0) {
      out.clear();
      continue;
    }
    const gadu::Record& rec = *recs[static_cast<std::size_t>(s.slot)];
    if (s.text) {
      // the stored text without trailing blanks, copied once into the row
      const std::string& t = rec.slot(static_cast<std::size_t>(s.field)).text;
      std::size_t n = t.size();
      while (n && t[n - 1] == ' ') --n;
      out.clear();  // then appended: copied in place when it fits
      out.append(t.data(), n);
    } else {
      out = rec.at(static_cast<std::size_t>(s.field)).str();
    }
  }
  for (std::size_t k = sources_.size(); k < row.fields.size(); ++k) row.fields[k].clear();
}

void BROWSECLASS::setPage(std::vector<gadu::ViewRow> rows, int highlight) {
  // The outgoing rows' records are read into again by the next page, and
  // the queue rows keep their strings: a page allocates next to nothing.
  if (View) View->recycle(page_);
  page_ = std::move(rows);
  if (Q->rows.size() != page_.size()) {
    keepCells(*this);
    Q->rows.resize(page_.size());
  }
  for (ListQueue::Row& r : Q->rows) r.MARK = 0;
  for (std::size_t i = 0; i < page_.size(); ++i) queueRow(i);
  selected_ = page_.empty() ? 0 : std::clamp(highlight, 1, static_cast<int>(page_.size()));
  pagesChanged_ = true;
  UpdateBuffer();
}

void BROWSECLASS::fillFromStart() {
  setPage(read([&] { return View->page({}, true, LinesPerPage); }), 1);
}

void BROWSECLASS::fillFromEnd() {
  auto rows = read([&] { return View->page({}, false, LinesPerPage); });
  std::reverse(rows.begin(), rows.end());
  int n = static_cast<int>(rows.size());
  setPage(std::move(rows), n);
}

void BROWSECLASS::fillAround(const std::string& position, int line) {
  const std::size_t n = LinesPerPage;
  line = std::clamp(line, 1, static_cast<int>(n));
  std::vector<gadu::ViewRow> back;
  if (line > 1) back = read([&] { return View->page(position, false, static_cast<std::size_t>(line - 1)); });
  auto fwd = read([&] { return View->page(position, true, n - back.size(), true); });
  if (fwd.empty() && back.empty()) {
    fillFromEnd();
    return;
  }
  if (back.size() + fwd.size() < n) {
    // Near the end: the rows before fill the page.
    const std::string& from = back.empty() ? fwd.front().position : back.back().position;
    auto more = read([&] { return View->page(from, false, n - back.size() - fwd.size()); });
    for (auto& r : more) back.push_back(std::move(r));
  }
  int highlight = static_cast<int>(back.size()) + 1;
  if (fwd.empty()) highlight = static_cast<int>(back.size());
  std::vector<gadu::ViewRow> rows;
  rows.reserve(back.size() + fwd.size());
  for (auto it = back.rbegin(); it != back.rend(); ++it) rows.push_back(std::move(*it));
  for (auto& r : fwd) rows.push_back(std::move(r));
  setPage(std::move(rows), highlight);
}

std::vector<std::string> BROWSECLASS::keyValuesOf(const gadu::Record& rec) const {
  std::vector<std::string> out;
  const SortOrder* o = const_cast<BROWSECLASS*>(this)->Current();
  if (!o) return out;
  if (!o->terms.empty()) {
    for (const auto& t : o->terms) {
      std::string name = t.field;
      std::size_t colon = name.find(':');
      if (colon != std::string::npos) {
        if (!SameLabel(name.substr(0, colon), rec.prefix())) break;
        name = name.substr(colon + 1);
      }
      const gadu::Field* f = const_cast<gadu::Record&>(rec).field(name);
      if (!f) break;
      out.push_back(valueOf(*f));
    }
    return out;
  }
  const gadu::KeyDef* k = rec.def().key(o->key);
  if (!k) return out;
  for (const auto& name : k->fields) {
    const gadu::Field* f = const_cast<gadu::Record&>(rec).field(name);
    out.push_back(f ? valueOf(*f) : std::string());
  }
  return out;
}

std::vector<std::string> BROWSECLASS::LocateValues(const std::string& freeValue) {
  std::vector<std::string> out;
  SortOrder* o = Current();
  if (!o) return out;
  if (!o->terms.empty()) return {freeValue};  // the first column of the order; the range is the view's
  const gadu::TableDef& def = primary().def();
  const gadu::KeyDef* k = def.key(o->key);
  if (!k) return out;
  // The key's fields up to its first free one, in one pass: a ranged field
  // takes the range's value (its parent's field now, or the fixed value).
  out.reserve(k->fields.size());
  for (const std::string& name : k->fields) {
    const int index = def.fieldIndex(name);
    auto l = std::find_if(o->range.begin(), o->range.end(), [&](const RangeLink& r) { return r.childField == index; });
    if (l == o->range.end()) break;
    if (l->parentField < 0) {
      out.push_back(l->value);
      continue;
    }
    const gadu::TableEntry* t = gadu::findTable(l->parentTable);
    if (!t || !t->record) throw std::logic_error("tabla desconocida: " + l->parentTable);
    out.push_back(valueOf(t->record().at(static_cast<std::size_t>(l->parentField))));
  }
  if (out.size() == k->fields.size()) out.clear();  // every field ranged: the typed value alone
  out.push_back(freeValue);
  return out;
}

// ---- resets --------------------------------------------------------------------------

std::vector<int> BROWSECLASS::tabState() const {
  std::vector<int> out;
  if (!WM || !WM->Window) return out;
  for (const auto& c : WM->Window->controls)
    if (c.def->kind == rt::Kind::Sheet) out.push_back(c.selectedTab);
  return out;
}

void BROWSECLASS::Reset(bool force) {
  if (!View || Orders.empty()) return;
  if (!opened_) WindowOpened();
  tabs_ = tabState();
  if (!ResetSort(force) && (!started_ || RangeValues() != appliedRange_)) ResetQueue(true);
}

bool BROWSECLASS::ResetRequired() {
  if (!View || Orders.empty()) return false;
  if (!started_) return true;
  return tabState() != tabs_ || RangeValues() != appliedRange_;
}

bool BROWSECLASS::ResetSort(bool force) { return SetSort(Order ? Order : 1, force); }

bool BROWSECLASS::SetSort(int order, bool force) {
  bool changed = VIEWMANAGER::SetSort(order);
  if (!changed && !force && started_) return false;
  ResetQueue(true);
  return true;
}

void BROWSECLASS::InitSort(int order) { VIEWMANAGER::SetSort(order); }

void BROWSECLASS::applyAll() {
  ApplyOrder();
  ApplyRange();
  ApplyFilter();
}

void BROWSECLASS::ResetQueue(bool force) {
  if (!View || Orders.empty()) return;
  bool orderChanged = OrderSignature(*Current()) != appliedKey_;
  bool first = !started_;
  started_ = true;
  ApplyOrder();
  bool rangeChanged = ApplyRange();
  ApplyFilter();
  if (first || rangeChanged || page_.empty()) {
    fillFromStart();
  } else if (orderChanged) {
    // The same row, in its place in the new order.
    const gadu::ViewRow* h = Highlighted();
    if (!h) {
      fillFromStart();
      return;
    }
    std::string position;
    try {
      position = View->position(*h->records.front());
    } catch (const std::exception& e) {
      ReportReadError(e.what());
    }
    if (position.empty())
      fillFromStart();
    else
      fillAround(position, 1);
  } else if (force) {
    ResetFromView();
  }
}

void BROWSECLASS::ResetFromView() {
  if (page_.empty()) {
    fillFromStart();
    return;
  }
  const std::size_t n = LinesPerPage;
  std::string top = page_.front().position;
  std::int64_t id = Highlighted() ? Highlighted()->records.front()->rowId : 0;
  int line = selected_;
  auto rows = read([&] { return View->page(top, true, n, true); });
  if (rows.size() < n) {
    // Rows were deleted near the end: the rows before fill the page.
    const std::string& from = rows.empty() ? top : rows.front().position.str();
    auto more = read([&] { return View->page(from, false, n - rows.size()); });
    std::vector<gadu::ViewRow> all;
    for (auto it = more.rbegin(); it != more.rend(); ++it) all.push_back(std::move(*it));
    for (auto& r : rows) all.push_back(std::move(r));
    rows = std::move(all);
  }
  int highlight = line;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (id && rows[i].records.front()->rowId == id) highlight = static_cast<int>(i + 1);
  setPage(std::move(rows), highlight);
}

void BROWSECLASS::ReadAgain() {
  if (!View || Orders.empty() || !started_) return;
  if (OrderSignature(*Current()) != appliedKey_) {
    ResetQueue(true);
    return;
  }
  ApplyOrder();
  const bool rangeChanged = ApplyRange();
  ApplyFilter();
  const gadu::ViewRow* h = Highlighted();
  if (rangeChanged || !h) {
    fillFromStart();
    return;
  }
  // One page read: a page with room to spare held every row, and is read
  // again from the start (rows added before its first one show); a full
  // one from its first row on.
  const std::size_t n = LinesPerPage;
  const std::int64_t id = h->records.front()->rowId;
  const std::string highlighted = h->position, top = page_.front().position;
  const int line = selected_;
  const bool fromStart = page_.size() < n;
  auto rows = fromStart ? read([&] { return View->page({}, true, n); })
                        : read([&] { return View->page(top, true, n, true); });
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].records.front()->rowId == id) {
      setPage(std::move(rows), static_cast<int>(i + 1));
      return;
    }
  // Not on the page: moved elsewhere by its key (shown in its line there),
  // or gone (the row after it takes its place).
  std::optional<gadu::ViewRow> now;
  try {
    now = View->reload(highlighted);
  } catch (const std::exception& e) {
    ReportReadError(e.what());
  }
  if (now || (!fromStart && rows.size() < n)) {
    fillAround(now ? now->position.str() : highlighted, std::max(line, 1));
    return;
  }
  setPage(std::move(rows), line);
}

void BROWSECLASS::ResetFromFile() {
  std::string position;
  try {
    position = View->position(primary());
  } catch (const std::exception& e) {
    ReportReadError(e.what());
  }
  if (position.empty()) {
    ResetFromBuffer();
    return;
  }
  fillAround(position, std::max(selected_, 1));
}

void BROWSECLASS::ResetFromBuffer() {
  auto values = keyValuesOf(primary());
  const gadu::KeyDef* k = primary().def().key(Current()->key);
  TakeLocate(values, k && k->nocase);
}

void BROWSECLASS::ResetFromAsk(int& request, int& response) {
  if (response == RequestCompleted) {
    if (request == DeleteRecord)
      ResetFromView();
    else
      ResetFromFile();
  } else {
    UpdateBuffer();  // the row as it is shown, not what the form left
  }
}

// ---- moving ------------------------------------------------------------------------

bool BROWSECLASS::TakeLocate(const std::vector<std::string>& keyValues, bool nocase) {
  const std::size_t n = LinesPerPage;
  auto rows = read([&] { return View->locate(keyValues, n, nocase); });
  if (rows.empty()) {
    fillFromEnd();  // past the last key: the last row
    return true;
  }
  if (rows.size() >= n) {
    setPage(std::move(rows), 1);  // a whole page from the row found
    return true;
  }
  std::vector<gadu::ViewRow> all;
  {
    std::string from = rows.front().position;
    auto more = read([&] { return View->page(from, false, n - rows.size()); });
    for (auto it = more.rbegin(); it != more.rend(); ++it) all.push_back(std::move(*it));
  }
  int highlight = static_cast<int>(all.size()) + 1;
  for (auto& r : rows) all.push_back(std::move(r));
  setPage(std::move(all), highlight);
  return true;
}

int BROWSECLASS::Fetch(int direction) {
  fetched_.clear();
  if (page_.empty() || !fetchCount_) return 0;
  if (direction == FillForward) {
    std::string from = page_.back().position;
    fetched_ = read([&] { return View->page(from, true, fetchCount_); });
  } else {
    std::string from = page_.front().position;
    fetched_ = read([&] { return View->page(from, false, fetchCount_); });
  }
  return static_cast<int>(fetched_.size());
}

void BROWSECLASS::ScrollPage(rt::EventKind kind) {
  if (page_.empty()) return;
  const std::size_t n = LinesPerPage;
  fetchCount_ = n;
  bool down = kind == rt::EventKind::PageDown;
  int got = Fetch(down ? FillForward : FillBackward);
  if (got == 0) {
    selected_ = down ? static_cast<int>(page_.size()) : 1;
    pagesChanged_ = true;
    TakeNewSelection();
    return;
  }
  std::vector<gadu::ViewRow> rows;
  std::size_t keep = std::min(page_.size(), n - static_cast<std::size_t>(got));
  if (down) {
    for (std::size_t i = page_.size() - keep; i < page_.size(); ++i) rows.push_back(std::move(page_[i]));
    for (auto& r : fetched_) rows.push_back(std::move(r));
  } else {
    for (auto it = fetched_.rbegin(); it != fetched_.rend(); ++it) rows.push_back(std::move(*it));
    for (std::size_t i = 0; i < keep; ++i) rows.push_back(std::move(page_[i]));
  }
  fetched_.clear();
  setPage(std::move(rows), selected_);
}

void BROWSECLASS::ScrollOne(rt::EventKind kind) {
  if (page_.empty()) return;
  bool down = kind == rt::EventKind::ScrollDown;
  if (down && selected_ < static_cast<int>(page_.size())) {
    ++selected_;
  } else if (!down && selected_ > 1) {
    --selected_;
  } else {
    fetchCount_ = 1;
    if (Fetch(down ? FillForward : FillBackward) == 0) return;
    std::vector<gadu::ViewRow> rows;
    if (down) {
      for (std::size_t i = page_.size() >= LinesPerPage ? 1 : 0; i < page_.size(); ++i) rows.push_back(std::move(page_[i]));
      rows.push_back(std::move(fetched_.front()));
    } else {
      rows.push_back(std::move(fetched_.front()));
      std::size_t end = std::min(page_.size(), LinesPerPage - 1);
      for (std::size_t i = 0; i < end; ++i) rows.push_back(std::move(page_[i]));
    }
    fetched_.clear();
    int h = down ? static_cast<int>(rows.size()) : 1;
    setPage(std::move(rows), h);
    return;
  }
  pagesChanged_ = true;
  TakeNewSelection();
}

void BROWSECLASS::ScrollEnd(rt::EventKind kind) {
  if (kind == rt::EventKind::ScrollTop)
    fillFromStart();
  else
    fillFromEnd();
}

void BROWSECLASS::TakeScroll(rt::EventKind kind) {
  switch (kind) {
    case rt::EventKind::ScrollUp:
    case rt::EventKind::ScrollDown: ScrollOne(kind); break;
    case rt::EventKind::PageUp:
    case rt::EventKind::PageDown: ScrollPage(kind); break;
    case rt::EventKind::ScrollTop:
    case rt::EventKind::ScrollBottom: ScrollEnd(kind); break;
    default: break;
  }
}

void BROWSECLASS::TakeVCRScroll(int vcr) {
  // 1 first, 2 page up, 3 one up, 4 one down, 5 page down, 6 last.
  static const rt::EventKind kinds[] = {rt::EventKind::ScrollTop, rt::EventKind::PageUp,
                                        rt::EventKind::ScrollUp,  rt::EventKind::ScrollDown,
                                        rt::EventKind::PageDown,  rt::EventKind::ScrollBottom};
  if (vcr >= 1 && vcr <= 6) TakeScroll(kinds[vcr - 1]);
}

void BROWSECLASS::TakeNewSelection() { UpdateBuffer(); }

void BROWSECLASS::UpdateBuffer() {
  if (const gadu::ViewRow* h = Highlighted())
    gadu::View::load(*h);
  else
    ClearFilesRecord();
}

void BROWSECLASS::UpdateViewRecord() {
  const gadu::ViewRow* h = Highlighted();
  if (!h) {
    ClearFilesRecord();
    return;
  }
  std::optional<gadu::ViewRow> fresh;
  try {
    fresh = View->reload(h->position);
  } catch (const std::exception& e) {
    ReportReadError(e.what());
  }
  if (!fresh) {
    ResetFromView();  // gone: the list shows what is there now
    return;
  }
  std::size_t i = static_cast<std::size_t>(selected_ - 1);
  page_[i] = std::move(*fresh);
  queueRow(i);
  pagesChanged_ = true;
  UpdateBuffer();
}

// ---- locators ------------------------------------------------------------------------

bool BROWSECLASS::TakeAcceptedLocator() {
  SortOrder* o = Current();
  if (!o || !o->locator) return false;
  if (o->locator->Control && WM && WM->Window) {
    try {
      WM->Window->update(o->locator->Control);
    } catch (const rt::ValueError& e) {
      rt::Message(e.what(), "Revise", rt::Icon::Exclamation);
      return false;
    }
  }
  return o->locator->TakeAccepted();
}

bool BROWSECLASS::TakeKey() {
  SortOrder* o = Current();
  if (!o || !o->locator || !WM) return false;
  return o->locator->TakeKey(WM->CurrentEvent().text);
}

// ---- actions ------------------------------------------------------------------------------

int BROWSECLASS::Ask(int request) {
  if (request != InsertRecord && page_.empty()) return Level::Notify;
  const gadu::Record* primed = nullptr;
  if (request == InsertRecord) {
    if (PrimeRecord() == Level::Benign) primed = &primary();
  } else {
    UpdateViewRecord();  // the row as it is now, not as it was read
    if (page_.empty()) return Level::Notify;
  }
  int response;
  {
    // The primed record goes with the request: a form that did not run
    // leaves no mark behind.
    PrimedInsert sent(primed);
    response = AskRecord(request);
  }
  ResetFromAsk(request, response);
  return response == RequestCompleted ? Level::Benign : Level::Notify;
}

int BROWSECLASS::AskRecord(int request) { return WM ? WM->Run(ASKPROCEDURE, request) : RequestCancelled; }

void BROWSECLASS::NotifyUpdateError() {
  if (WM && WM->Errors) WM->Errors->report(Level::Notify, Relation->file().errorText());
}

bool BROWSECLASS::usable(int control) const {
  return WM && WM->Window && WM->Window->visible(control) && WM->Window->enabled(control);
}

void BROWSECLASS::doSelect() {
  if (!Highlighted()) return;  // nothing to hand back
  UpdateViewRecord();
  if (!Highlighted()) return;
  WM->SetResponse(RequestCompleted);
}

// ---- the WINDOWCOMPONENT interface --------------------------------------------------------

int BROWSECLASS::TakeEvent() {
  if (!WM || !WM->Window || !View) return Level::Benign;
  const rt::Event& e = WM->CurrentEvent();
  if (e.control == 0) return Level::Benign;
  if (e.control == ListControl) {
    switch (e.kind) {
      case rt::EventKind::NewSelection: {
        int row = e.value ? e.value : WM->Window->at(ListControl).highlighted;
        if (row >= 1 && row <= static_cast<int>(page_.size()) && row != selected_) {
          selected_ = row;
          pagesChanged_ = true;
          TakeNewSelection();
        }
        return Level::Benign;  // the window's own handling follows
      }
      case rt::EventKind::ScrollUp:
      case rt::EventKind::ScrollDown:
      case rt::EventKind::PageUp:
      case rt::EventKind::PageDown:
      case rt::EventKind::ScrollTop:
      case rt::EventKind::ScrollBottom:
        TakeScroll(e.kind);
        return 1;
      case rt::EventKind::ListKey:
        return TakeKey() ? 1 : Level::Benign;
      case rt::EventKind::Accepted:
        // Enter or a double click: select, or change the row.
        if (e.value >= 1 && e.value <= static_cast<int>(page_.size()) && e.value != selected_) {
          selected_ = e.value;
          pagesChanged_ = true;
          TakeNewSelection();
        }
        // The row runs the action of a button only while a person could
        // press that button: a disabled or hidden one is no way in either.
        if (Selecting()) {
          if (!SELECTCONTROL || usable(SELECTCONTROL)) doSelect();
          return 1;
        }
        if (CHANGECONTROL && !page_.empty()) {
          if (usable(CHANGECONTROL)) Ask(ChangeRecord);
          return 1;
        }
        return Level::Benign;
      default:
        return Level::Benign;
    }
  }
  if (e.kind != rt::EventKind::Accepted && e.kind != rt::EventKind::Locate) return Level::Benign;
  SortOrder* o = Current();
  if (o && o->locator && o->locator->Control == e.control) {
    TakeAcceptedLocator();
    return 1;
  }
  if (e.kind != rt::EventKind::Accepted) return Level::Benign;
  if (SELECTCONTROL && e.control == SELECTCONTROL) {
    if (Selecting()) doSelect();
    return 1;
  }
  if (INSERTCONTROL && e.control == INSERTCONTROL) {
    Ask(InsertRecord);
    return 1;
  }
  if (CHANGECONTROL && e.control == CHANGECONTROL) {
    Ask(ChangeRecord);
    return 1;
  }
  if (DELETECONTROL && e.control == DELETECONTROL) {
    Ask(DeleteRecord);
    return 1;
  }
  return Level::Benign;
}

void BROWSECLASS::Kill() {
  if (Q) {
    keepCells(*this);
    Q->Free();
  }
  page_.clear();
  selected_ = 0;
  opened_ = false;
  started_ = false;
  VIEWMANAGER::Kill();
}

void BROWSECLASS::SetAlerts() {}

void BROWSECLASS::ReportReadError(const std::string& text) {
  VIEWMANAGER::ReportReadError(text);
  // The view reports through its table's error sink when it has one.
  if (Relation && Relation->file().errors()) return;
  if (WM && WM->Errors) WM->Errors->report(Level::Notify, text);
}

void BROWSECLASS::Update() { UpdateBuffer(); }

void BROWSECLASS::UpdateWindow() {
  if (!WM || !WM->Window || !ListControl) return;
  rt::Control& c = WM->Window->at(ListControl);
  if (USEPOPUP && POPUP) {
    SetUsePopup();
    c.popup = POPUP->Texts();
  } else {
    c.popup.clear();
  }
  c.highlighted = selected_;
  if (!pagesChanged_) return;
  pagesChanged_ = false;
  if (pictures_.size() != c.columns.size()) {
    pictures_.clear();
    for (std::size_t k = 0; k < c.columns.size(); ++k) {
      const std::string& picture = c.columns[k].picture;
      try {
        pictures_.emplace_back(picture.empty() ? "@s" : picture);
      } catch (const rt::ValueError& e) {
        // A window's definition is checked when it opens, so a column
        // picture the values library does not know was put there by the
        // procedure: it is logged, and the column shows its values as text.
        rt::logLine("la columna " + std::to_string(k + 1) + " de la lista " + c.def->label + " de la ventana \"" +
                    WM->Window->title + "\": " + e.what() + "; se muestra como texto");
        pictures_.emplace_back("@s");
      }
    }
    textWidths_.clear();
    for (const rt::Picture& p : pictures_) textWidths_.push_back(p.kind() == rt::Picture::Kind::Text ? p.width() : -1);
  }
  const std::vector<ListQueue::Row>& queued = Q->rows;
  const std::size_t nrows = queued.size(), ncolumns = c.columns.size();
  c.rows.resize(nrows);
  for (std::size_t r = 0; r < nrows; ++r) {
    const auto& fields = queued[r].fields;
    auto& cells = c.rows[r].cells;
    const std::size_t ncol = std::min(ncolumns, fields.size());
    if (cells.size() != ncol) cells.resize(ncol);
    for (std::size_t k = 0; k < ncol; ++k) {
      if (const int w = textWidths_[k]; w >= 0) {
        // A text shows as stored: the cell shows the queue row's own
        // string; one longer than its picture's width ("@s6": six
        // characters) is cut on a character boundary into the cell's own.
        const std::string& f = fields[k];
        if (w > 0 && f.size() > static_cast<std::size_t>(w))
          cells[k] = rt::u8cut(f, static_cast<std::size_t>(w));
        else
          cells[k].share(f);
        continue;
      }
      try {
        cells[k] = pictures_[k].cell(fields[k]);
      } catch (const rt::ValueError&) {
        cells[k] = fields[k];
      }
    }
  }
}
