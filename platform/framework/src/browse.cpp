// The browse object of a list and the queue it fills: the queue rows
// taken from the page's rows, and the list control's rows and highlight.
// The other steps of a list: browse_scroll.cpp (paging, scrolling and
// positions), browse_order.cpp (sort orders, locators and resets),
// browse_reread.cpp (reading again after a called window),
// browse_events.cpp (its actions and events), browse_sort.cpp (sorting by
// columns).
#include "framework/browse.h"

#include <algorithm>
#include <stdexcept>

namespace {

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
  // Returns a zero-based index. When two columns share a label the first one is found, so a later
  // duplicate cannot be reached by name.
  for (std::size_t i = 0; i < Fields.size(); ++i)
    if (SameLabel(Fields[i], name)) return static_cast<int>(i);
  return -1;
}

void ListQueue::keepFillerCells() const {
  if (filler_ && filler_->Q == this) keepCells(*filler_);
}

ListQueue::~ListQueue() {
  keepFillerCells();
  if (filler_ && filler_->Q == this) filler_->Q = nullptr;
}

ListQueue& ListQueue::operator=(const ListQueue& o) {
  if (this != &o) {
    keepFillerCells();
    Fields = o.Fields;
    rows = o.rows;
  }
  return *this;
}

void ListQueue::Free() {
  keepFillerCells();
  rows.clear();
}

void ListQueue::writePositions() {
  for (Row& r : rows) (void)r.VIEWPOSITION.str();
}

// Rows count from 1 here, although the vector counts from 0. The reference points into the queue's
// own storage and must not be kept across a call that refills the page.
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
  if (queue.filler_ != this) {  // another list's rows: its cells keep their texts
    queue.keepFillerCells();
    queue.writePositions();
  }
  queue.filler_ = this;
  WM = &wm;
  if (USEPOPUP) POPUP = &ownPopup_;
  wm.AddItem(*this);
}

// sources_ and Q->Fields run in parallel: source k fills column k. A name is added only when the
// queue has fewer names than sources, so names declared beforehand stay. With three declared
// names, the first three calls add none and the fourth adds one.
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
  // The function takes no row argument, so it can follow the row only through the record buffers.
  // This flag makes queueRow load each row before calling it.
  LoadRowsForQueue = true;
  if (Q && Q->Fields.size() < sources_.size()) Q->Fields.push_back(queueField);
}

// selected_ counts from 1, and 0 means no highlight. The pointer refers into page_, so it is dead
// after setPage and must be fetched again.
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

// ---- the list control ------------------------------------------------------------------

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
  const bool fillsQueue = Q->filler_ == this;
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
        // Only the list that fills the queue shares its strings: it is the
        // one the queue tells before they go (keepCells).
        const std::string& f = fields[k];
        if (w > 0 && f.size() > static_cast<std::size_t>(w))
          cells[k] = rt::u8cut(f, static_cast<std::size_t>(w));
        else if (fillsQueue)
          cells[k].share(f);
        else
          cells[k].set(f);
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
