// Reading a list again: the same page after rows were written or deleted,
// and the row a called window left in the primary buffer.
#include <algorithm>
#include <optional>

#include "framework/browse.h"

// ---- reading again -----------------------------------------------------------------------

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
