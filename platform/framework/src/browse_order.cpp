// A list's sort orders and locators: the key values a locator searches
// for, and the resets that apply order, range and filter and read again.
#include <algorithm>
#include <stdexcept>

#include "framework/browse.h"

// ---- sort orders -------------------------------------------------------------------------

int BROWSECLASS::AddSortOrder(STEPCLASS* step, const gadu::Key& key) {
  // The step is attached to Orders.back(), so this relies on the base class having just appended
  // the new order there.
  int n = VIEWMANAGER::AddSortOrder(key);
  Orders.back().step = step;
  return n;
}

// The locator belongs to the order added last, so each call has to follow the AddSortOrder it is
// meant for; with no order yet it throws. Only the address is kept: the locator must outlive its
// use by the list.
void BROWSECLASS::AddLocator(LOCATORCLASS& locator) {
  if (Orders.empty()) throw std::logic_error("AddLocator sin orden");
  Orders.back().locator = &locator;
}

// Gives the record's values in the order's column sequence, to be used as locate values by
// ResetFromBuffer. The result may be shorter than the order, but what it holds is an unbroken run
// from the first column on.
std::vector<std::string> BROWSECLASS::keyValuesOf(const gadu::Record& rec) const {
  std::vector<std::string> out;
  const SortOrder* o = const_cast<BROWSECLASS*>(this)->Current();
  if (!o) return out;
  if (!o->terms.empty()) {
    for (const auto& t : o->terms) {
      std::string name = t.field;
      std::size_t colon = name.find(':');
      if (colon != std::string::npos) {
        // A term of another table ends the list instead of being skipped: with terms A:X, B:Y, A:Z
        // and a record of prefix A, only X's value is returned, since Z's would land in Y's place.
        if (!SameLabel(name.substr(0, colon), rec.prefix())) break;
        name = name.substr(colon + 1);
      }
      const gadu::Field* f = rec.field(name);
      if (!f) break;
      out.push_back(valueOf(*f));
    }
    return out;
  }
  const gadu::KeyDef* k = rec.def().key(o->key);
  if (!k) return out;
  for (const auto& name : k->fields) {
    const gadu::Field* f = rec.field(name);
    // A field the record lacks keeps its place as an empty string, so the later values stay lined
    // up with the key's fields.
    out.push_back(f ? valueOf(*f) : std::string());
  }
  return out;
}

// Puts the range's values before the typed one, so the search stays inside the range. With a key
// of two fields whose first is ranged to 12, typing 5 gives {12, 5}.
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
    // A negative parentField marks a fixed value; otherwise the value is read from the parent
    // table's record at this moment.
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
  // One entry for each sheet, in control order; without a window the result is empty. Reset stores
  // it and ResetRequired compares against it.
  std::vector<int> out;
  if (!WM || !WM->Window) return out;
  for (const auto& c : WM->Window->controls)
    if (c.def->kind == rt::Kind::Sheet) out.push_back(c.selectedTab);
  return out;
}

// ResetSort returns true when it has already read the page, so the range is compared only when it
// did not. That second test catches a parent value that changed under an unchanged order.
void BROWSECLASS::Reset(bool force) {
  if (!View || Orders.empty()) return;
  if (!opened_) WindowOpened();
  tabs_ = tabState();
  if (!ResetSort(force) && (!started_ || RangeValues() != appliedRange_)) ResetQueue(true);
}

// Only compares, reading no rows: true before the first fill, or when a tab or a range value
// differs from the one last applied.
bool BROWSECLASS::ResetRequired() {
  if (!View || Orders.empty()) return false;
  if (!started_) return true;
  return tabState() != tabs_ || RangeValues() != appliedRange_;
}

bool BROWSECLASS::ResetSort(bool force) { return SetSort(Order ? Order : 1, force); }

// True means the page was read again. A list not yet started is read even if the order is the
// same.
bool BROWSECLASS::SetSort(int order, bool force) {
  bool changed = VIEWMANAGER::SetSort(order);
  if (!changed && !force && started_) return false;
  ResetQueue(true);
  return true;
}

// Chooses the order without reading: the qualified call goes past this class's own SetSort, which
// would fill the page.
void BROWSECLASS::InitSort(int order) { VIEWMANAGER::SetSort(order); }

void BROWSECLASS::applyAll() {
  ApplyOrder();
  ApplyRange();
  ApplyFilter();
}

// Applies order, range and filter, then picks the cheapest fill that fits. Without force, and with
// nothing changed on a filled page, no rows are read.
void BROWSECLASS::ResetQueue(bool force) {
  if (!View || Orders.empty()) return;
  // Both this comparison and the copy of started_ come before the steps below that update the
  // state they look at.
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
      // The row's stored position was taken under the old order, so the view is asked for a new
      // one now that the new order is applied. If that throws, position stays empty and the list
      // is read from the start.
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

// ---- locators ------------------------------------------------------------------------

bool BROWSECLASS::TakeAcceptedLocator() {
  SortOrder* o = Current();
  if (!o || !o->locator) return false;
  // The control's text goes into its variable before the locator looks at it. A text that cannot
  // be converted is shown as a message and the locator does not run.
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

// The result tells TakeEvent whether the key was used up; false lets the event go on.
bool BROWSECLASS::TakeKey() {
  SortOrder* o = Current();
  if (!o || !o->locator || !WM) return false;
  return o->locator->TakeKey(WM->CurrentEvent().text);
}
