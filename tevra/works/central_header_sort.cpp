// Sorting a list by its column headers.
#include "tevra/works/central_header_sort.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "gadu/files.h"

namespace tevra {

namespace {

// The region that shows the pressed header cell belongs to the display; the
// sorter keeps a number for it so that its life reads as the others'.
constexpr int kRegion = -1;

}  // namespace

void ColumnHeaderSorter::Init(ListQueue& queue, int listControl, bool, const gadu::Key* pk,
                              const std::vector<std::string>* view, bool, const std::string& iniFileName,
                              const std::string& procedureName, WINDOWMANAGER& wm) {
  // A nonzero REGIONCONTROL marks a live sorter, so a second Init does nothing until Kill has set
  // it back to 0. The queue, key, table list and window manager are kept by pointer and must
  // outlive the sorter's use.
  if (REGIONCONTROL) return;
  wm_ = &wm;
  QUEUELISTHEADER.clear();
  QUEUELISTSORT.clear();
  REGIONCONTROL = kRegion;
  INIFILENAME = iniFileName;
  PROCEDURENAME = procedureName;
  LISTQUEUE = &queue;
  LISTCONTROL = listControl;
  FORCECHANGESIGNORDER = 0;
  LASTKEYCODE = kLeft;
  FIRSTSORTFIELD.clear();
  NOCASE = 1;
  DISABLENONVIEWCOLUMNS = 1;
  if (view) VIEW = view;
  if (pk) PK = pk;
  SORTORDER = 0;
  PREVSORTORDER = 0;
  // Header texts are saved before any sort mark is written into them, with columns numbered from
  // 1. RestoreHeaders and RebuildSort both depend on these unmarked copies.
  if (rt::Control* c = list()) {
    for (std::size_t k = 0; k < c->columns.size(); ++k)
      QUEUELISTHEADER.push_back({c->columns[k].header, static_cast<std::int32_t>(k + 1)});
  }
  if (wm_->Window) wm_->Window->alert(kLeft);
  MOUSEREGIONSTATUS = 0;
}

void ColumnHeaderSorter::SetAlerts() {
  if (!wm_ || !wm_->Window) return;
  wm_->Window->alert(kShiftLeft);
  wm_->Window->alert(kCtrlLeft);
}

void ColumnHeaderSorter::Kill() {
  // The headers must be put back before their saved texts are cleared, and while the window still
  // exists, which is why CentralBrowse kills its sorters before calling ListFrame::Kill.
  if (!REGIONCONTROL) return;
  ResetHeaderSort();
  RestoreHeaders();
  QUEUELISTHEADER.clear();
  QUEUELISTSORT.clear();
  REGIONCONTROL = 0;
}

// Forgets the header sort and its marks but does not reorder the list. CentralList::SetSort relies
// on this when it changes to another sort order and restores that order itself.
void ColumnHeaderSorter::ResetHeaderSort() {
  RestoreHeaders();
  PREVSORTORDER = 0;
  QUEUELISTSORT.clear();
}

rt::Control* ColumnHeaderSorter::list() const {
  if (!wm_ || !wm_->Window || !LISTCONTROL) return nullptr;
  return &wm_->Window->at(LISTCONTROL);
}

std::string ColumnHeaderSorter::columnName(int column) const {
  if (!LISTQUEUE) return {};
  for (const HeaderEntry& h : QUEUELISTHEADER) {
    if (h.FIELDNO != column) continue;
    // Column n is matched to queue field n - 1, so the queue's fields must stand in the same
    // sequence as the list's columns. A column beyond the fields gives an empty name, which
    // ColumnInView refuses.
    std::size_t i = static_cast<std::size_t>(h.FIELDNO - 1);
    return i < LISTQUEUE->Fields.size() ? rt::upper(LISTQUEUE->Fields[i]) : std::string();
  }
  return {};
}

int ColumnHeaderSorter::TakeEvent() {
  if (!REGIONCONTROL || !wm_ || !wm_->Window) return 0;
  const rt::Event& e = wm_->CurrentEvent();
  if (e.kind != rt::EventKind::HeaderPressed || e.control != LISTCONTROL) return 0;
  // Shift wins when both keys are held. The 1 returned below tells CentralBrowse::TakeEvent that
  // the event is used up, so ListFrame does not handle it as well.
  Click(e.value, e.shift ? kShiftLeft : e.ctrl ? kCtrlLeft : kLeft);
  return 1;
}

void ColumnHeaderSorter::Click(int column, int keyCode) {
  rt::Control* c = list();
  if (!REGIONCONTROL || !c || c->columns.empty()) return;
  LASTKEYCODE = keyCode;
  mouseDownColumn_ = column;
  PressColumn();
  // PressColumn sets the status to 1 just for a column it accepts. Click puts it back to 0 at the
  // end, otherwise a later refused press would still pass this test.
  if (MOUSEREGIONSTATUS != 1) return;
  // released inside the cell
  SortByColumn();
  MOUSEREGIONSTATUS = 0;
  if (wm_) wm_->Select(LISTCONTROL);
}

void ColumnHeaderSorter::PressColumn() {
  int column = mouseDownColumn_;
  if (column <= 0 || !ColumnInView(columnName(column))) return;
  SORTORDER = static_cast<std::int16_t>(column);
  MOUSEREGIONSTATUS = 1;  // the pressed look over the header cell
}

void ColumnHeaderSorter::SortByColumn() {
  if (mouseDownColumn_ && !ColumnInView(columnName(mouseDownColumn_))) return;
  SORTORDER = static_cast<std::int16_t>(mouseDownColumn_);
  // Tells UpdateSortList that this is a real click, so a repeated column changes direction;
  // without it a second plain click would sort ascending again. RebuildSort clears it after
  // handing over the order.
  FORCECHANGESIGNORDER = 1;
  UpdateSortList();
  RebuildSort();
  // A Ctrl click leaves PREVSORTORDER alone in UpdateSortList, so its column is remembered here as
  // ascending; a plain click on that column next then turns it descending.
  if (std::abs(PREVSORTORDER) != SORTORDER) PREVSORTORDER = SORTORDER;
  if (wm_) wm_->Post(rt::EventKind::NewSelection, LISTCONTROL);
}

void ColumnHeaderSorter::UpdateSortList() {
  switch (LASTKEYCODE) {
    case kLeft:
      // The sign of PREVSORTORDER holds the direction. From 0, a click on column 3 stores 3
      // (ascending), a second click -3 (descending), a third 3 again. A plain click also replaces
      // the whole sort list with this one column.
      if (std::abs(PREVSORTORDER) == SORTORDER && FORCECHANGESIGNORDER == 1)
        PREVSORTORDER = static_cast<std::int16_t>(-PREVSORTORDER);
      else
        PREVSORTORDER = SORTORDER;
      QUEUELISTSORT.assign(1, SortEntry{SORTORDER, PREVSORTORDER});
      break;
    case kCtrlLeft: {
      auto it = std::find_if(QUEUELISTSORT.begin(), QUEUELISTSORT.end(),
                             [&](const SortEntry& s) { return s.LISTSORTCOLUMN == SORTORDER; });
      // A column already in the sort changes direction and keeps its rank; a new one joins at the
      // end, ascending, as the least significant.
      if (it != QUEUELISTSORT.end()) {
        if (FORCECHANGESIGNORDER == 1) it->PREVLISTSORTCOLUMN = -it->PREVLISTSORTCOLUMN;
      } else {
        QUEUELISTSORT.push_back(SortEntry{SORTORDER, SORTORDER});
      }
      break;
    }
    case kShiftLeft:
      ResetHeaderSort();
      SetListOrder({});
      break;
    default:
      break;
  }
}

void ColumnHeaderSorter::RestoreHeaders() {
  rt::Control* c = list();
  if (!c) return;
  for (std::size_t k = 0; k < c->columns.size(); ++k)
    for (const HeaderEntry& h : QUEUELISTHEADER)
      if (h.FIELDNO == static_cast<std::int32_t>(k + 1)) c->columns[k].header = h.LISTHEADERTEXT;
}

void ColumnHeaderSorter::RebuildSort() {
  rt::Control* c = list();
  if (SORTORDER == 0 || !c) return;
  // A column past the end of the list or hidden by zero width leaves the headers and the list's
  // order as they are.
  if (SORTORDER > static_cast<int>(c->columns.size()) || c->columns[static_cast<std::size_t>(SORTORDER - 1)].width == 0) {
    SORTORDER = static_cast<std::int16_t>(std::abs(PREVSORTORDER));
    return;
  }
  // Marks of the previous sort are removed first, since a column that has left the sort is not
  // visited by the loop below.
  RestoreHeaders();
  std::string order;
  const std::size_t n = QUEUELISTSORT.size();
  for (std::size_t p = 0; p < n; ++p) {
    const SortEntry& s = QUEUELISTSORT[p];
    if (s.LISTSORTCOLUMN < 1 || s.LISTSORTCOLUMN > static_cast<int>(c->columns.size())) continue;
    rt::ListColumn& col = c->columns[static_cast<std::size_t>(s.LISTSORTCOLUMN - 1)];
    std::string sign = s.PREVLISTSORTCOLUMN == -s.LISTSORTCOLUMN ? "-" : "+";
    std::string base;
    for (const HeaderEntry& h : QUEUELISTHEADER)
      if (h.FIELDNO == s.LISTSORTCOLUMN) base = rt::clip(h.LISTHEADERTEXT);
    // A single sorted column shows [+] or [-]; with several, the rank follows the sign, as in [+1]
    // and [-2]. The mark is added to the saved text, so marks do not pile up.
    col.header = base + "[" + sign + (n == 1 ? std::string() : std::to_string(p + 1)) + "]";
    std::string name;
    std::size_t fi = static_cast<std::size_t>(s.LISTSORTCOLUMN - 1);
    if (LISTQUEUE && fi < LISTQUEUE->Fields.size()) name = LISTQUEUE->Fields[fi];
    order += (order.empty() ? "" : ",") + OrderElement(sign, name, col.picture);
  }
  // The key's fields are appended, ascending, to settle ties between rows equal in the chosen
  // columns.
  if (PK) {
    const gadu::Record& rec = PK->record();
    if (const gadu::KeyDef* k = &PK->def()) {
      std::vector<std::string> elements;
      std::size_t start = 0;
      // An empty order still makes one pass and yields one empty element, which matches no key
      // field, so the first field is then added without a leading comma.
      while (start <= order.size()) {
        std::size_t comma = order.find(',', start);
        elements.push_back(
            rt::upper(order.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        start = comma == std::string::npos ? order.size() + 1 : comma + 1;
      }
      for (const std::string& component : k->fields) {
        std::string label = rt::upper(rec.prefix() + ":" + component);
        // Only the bare form counts as present: a key field sorted as +UPPER(SBCT:IDF_SBC) is
        // still followed by +SBCT:IDF_SBC.
        bool present = std::any_of(elements.begin(), elements.end(),
                                   [&](const std::string& e) { return e == "+" + label || e == "-" + label; });
        if (!present) order += (order.empty() ? "+" : ",+") + label;
      }
    }
  }
  SetListOrder(order);
  // The list was read again in the new order: the rows on display are in
  // it already.
  FORCECHANGESIGNORDER = 0;
}

std::string ColumnHeaderSorter::OrderElement(const std::string& sign, const std::string& name,
                                             const std::string& picture) {
  // The list format keeps a column's picture without its "@" ("d6.").
  char type = 'S';
  std::size_t at = picture.find('@');
  std::size_t letter = at == std::string::npos ? 0 : at + 1;
  if (letter < picture.size()) type = static_cast<char>(std::toupper(static_cast<unsigned char>(picture[letter])));
  // Pictures starting with N, T, D or E sort on the raw value, so "d6." on SBCT:FCH_ING gives
  // +SBCT:FCH_ING. Others, an empty picture included, count as text and ignore case: "s40" on
  // SBCT:APL_NMB gives +UPPER(SBCT:APL_NMB).
  if (type != 'N' && type != 'T' && type != 'D' && type != 'E' && NOCASE) return sign + "UPPER(" + name + ")";
  return sign + name;
}

// The base class just records the order; ListSorter overrides this to pass it on to its list.
void ColumnHeaderSorter::SetListOrder(const std::string& order) { lastOrder_ = order; }

// Accepts a column whose PREFIX:FIELD name belongs to one of the VIEW tables. Without a table list
// every named column passes.
bool ColumnHeaderSorter::ColumnInView(const std::string& name) {
  if (name.empty()) return false;
  if (!VIEW || !DISABLENONVIEWCOLUMNS) return true;
  // Names are compared on their first 100 characters.
  const std::string wanted = rt::u8cut(name, 100);
  for (const std::string& table : *VIEW) {
    gadu::FileManager& file = gadu::access(table);
    const gadu::TableDef* def = file.def();
    if (!def) continue;
    for (const auto& f : def->fields)
      if (rt::sameText(rt::u8cut(def->prefix + ":" + f.name, 100), wanted)) return true;
  }
  return false;
}

}  // namespace tevra
