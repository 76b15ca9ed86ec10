// Moving a list: pages read from the start, the end or around a row,
// locating by key values, scrolling by a row or a page, and the
// highlighted row into the record buffers.
#include <algorithm>
#include <optional>

#include "framework/browse.h"

// ---- filling the page -------------------------------------------------------------------

void BROWSECLASS::fillFromStart() {
  // An empty position reads from the first row. On an empty result setPage turns the highlight 1
  // into 0.
  setPage(read([&] { return View->page({}, true, LinesPerPage); }), 1);
}

// Reading backward gives the last row first, so the rows are reversed into display order. The
// count is taken before the move empties the vector.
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
  // Nothing was found at the position or after it, nor before it if that was read: the last page
  // is shown.
  if (fwd.empty() && back.empty()) {
    fillFromEnd();
    return;
  }
  if (back.size() + fwd.size() < n) {
    // Near the end: the rows before fill the page.
    const std::string& from = back.empty() ? fwd.front().position : back.back().position;
    // from refers into a row of back or fwd, so it is used up here, before push_back can move the
    // rows of back.
    auto more = read([&] { return View->page(from, false, n - back.size() - fwd.size()); });
    for (auto& r : more) back.push_back(std::move(r));
  }
  // back now holds every row above the target. With 10 lines, 3 rows before and 2 from the
  // position on, 5 more are added and the highlight is 8 + 1 = 9.
  int highlight = static_cast<int>(back.size()) + 1;
  // The row is gone and none follows it, so the last row before it is highlighted.
  if (fwd.empty()) highlight = static_cast<int>(back.size());
  std::vector<gadu::ViewRow> rows;
  rows.reserve(back.size() + fwd.size());
  // back runs from the nearest row to the farthest, hence the reversed walk.
  for (auto it = back.rbegin(); it != back.rend(); ++it) rows.push_back(std::move(*it));
  for (auto& r : fwd) rows.push_back(std::move(r));
  setPage(std::move(rows), highlight);
}

// ---- moving ------------------------------------------------------------------------

bool BROWSECLASS::TakeLocate(const std::vector<std::string>& keyValues, bool nocase) {
  // The row found is highlighted wherever it ends up. With 10 lines and only 4 rows from it on, 6
  // earlier rows go above and the highlight is 7.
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

// Leaves up to fetchCount_ rows beyond the page's edge in fetched_, for the caller to move out;
// the caller sets fetchCount_ first. Backward rows come nearest first.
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
  // No rows beyond the edge: the page stays and the highlight goes to its last or first row.
  if (got == 0) {
    selected_ = down ? static_cast<int>(page_.size()) : 1;
    pagesChanged_ = true;
    TakeNewSelection();
    return;
  }
  std::vector<gadu::ViewRow> rows;
  // Old rows fill what the new ones leave. On a full page of 10 with 3 fetched, 7 stay: the last 7
  // going down, the first 7 going up. A page of 4 keeps all 4.
  std::size_t keep = std::min(page_.size(), n - static_cast<std::size_t>(got));
  if (down) {
    for (std::size_t i = page_.size() - keep; i < page_.size(); ++i) rows.push_back(std::move(page_[i]));
    for (auto& r : fetched_) rows.push_back(std::move(r));
  } else {
    for (auto it = fetched_.rbegin(); it != fetched_.rend(); ++it) rows.push_back(std::move(*it));
    for (std::size_t i = 0; i < keep; ++i) rows.push_back(std::move(page_[i]));
  }
  fetched_.clear();
  // The highlight stays on the same line, not on the same row.
  setPage(std::move(rows), selected_);
}

// Inside the page only the highlight moves. At the edge one row is fetched and the page slides by
// one; if there is none, nothing changes.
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
      // The first row drops out only when the page is full; a shorter page grows by one.
      for (std::size_t i = page_.size() >= LinesPerPage ? 1 : 0; i < page_.size(); ++i) rows.push_back(std::move(page_[i]));
      rows.push_back(std::move(fetched_.front()));
    } else {
      rows.push_back(std::move(fetched_.front()));
      // Room is left for the new first row: a full page of 10 keeps 9 and loses its last.
      std::size_t end = std::min(page_.size(), LinesPerPage - 1);
      for (std::size_t i = 0; i < end; ++i) rows.push_back(std::move(page_[i]));
    }
    fetched_.clear();
    int h = down ? static_cast<int>(rows.size()) : 1;
    setPage(std::move(rows), h);
    return;
  }
  // Only moves inside the page get here; after a fetch, setPage has set the flag and loaded the
  // buffers itself.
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
  // The numbers start at 1 and the table at 0: 4 takes kinds[3], one row down. Others are ignored.
  if (vcr >= 1 && vcr <= 6) TakeScroll(kinds[vcr - 1]);
}

// Callers set selected_ first, as the row loaded is the one highlighted now.
void BROWSECLASS::TakeNewSelection() { UpdateBuffer(); }

void BROWSECLASS::UpdateBuffer() {
  if (const gadu::ViewRow* h = Highlighted())
    gadu::View::load(*h);
  else
    ClearFilesRecord();
}

// Reads the highlighted row again before an action uses it. The row may turn out to be gone and
// the page end up empty, so Ask and doSelect check again after this call.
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
  // A failed read also comes this way, after being reported.
  if (!fresh) {
    ResetFromView();  // gone: the list shows what is there now
    return;
  }
  std::size_t i = static_cast<std::size_t>(selected_ - 1);
  page_[i] = std::move(*fresh);
  // The queue row must be rebuilt after the page row is replaced, as its strings and position come
  // from that row's records.
  queueRow(i);
  pagesChanged_ = true;
  UpdateBuffer();
}
