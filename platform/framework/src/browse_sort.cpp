// Sorting a list by its columns: an order text (VIEWMANAGER::ParseOrderText)
// in place of the sort order's key, and back.
#include <stdexcept>

#include "framework/browse.h"
#include "framework/labels.h"

void BROWSECLASS::ReplaceSort(const std::string& order, LOCATORCLASS* locator, STEPCLASS* step) {
  SortOrder* o = Current();
  if (!o || !View) return;
  if (!replacedOrder_) {
    replacedOrder_ = Order;
    replacedSpec_ = *o;
    replacedFreeElement_ = o->locator ? o->locator->FreeElement : nullptr;
  }
  std::vector<gadu::OrderTerm> terms = ParseOrderText(order);
  std::vector<gadu::OrderTerm> before = o->terms;
  o->terms = std::move(terms);
  o->locator = locator;
  o->step = step;
  // A list sorted by its columns shows the new order from its first row:
  // the highlighted row is not looked for in it (on a column no index
  // orders by, that would take a second pass over the table).
  View->recycle(page_);
  try {
    ResetQueue(true);
  } catch (const std::invalid_argument& e) {
    // A column the view cannot order by: the list keeps the order it had.
    o->terms = std::move(before);
    ReportReadError(e.what());
    ResetQueue(true);
  }
}

void BROWSECLASS::RestoreSort() {
  // Does nothing when no replacement is active. No rows are read here; the list changes at the
  // next reset.
  if (!replacedOrder_) return;
  if (replacedOrder_ <= static_cast<int>(Orders.size())) {
    SortOrder& o = Orders[static_cast<std::size_t>(replacedOrder_ - 1)];
    o.terms.clear();
    o.locator = replacedSpec_.locator;
    o.step = replacedSpec_.step;
    if (o.locator && replacedFreeElement_) {
      // SetLocatorFromSort may have pointed the locator at another field, so the saved one is put
      // back and its entry control is tied to that field again.
      o.locator->FreeElement = replacedFreeElement_;
      if (o.locator->Control && WM && WM->Window) {
        rt::Control& c = WM->Window->at(o.locator->Control);
        c.variable = rt::fieldVariable(replacedFreeElement_->qualifiedName());
        WM->Window->display(o.locator->Control);
      }
    }
  }
  replacedOrder_ = 0;
  replacedFreeElement_ = nullptr;
}

void BROWSECLASS::SetLocatorFromSort() {
  SortOrder* o = Current();
  if (!o || !o->locator || o->terms.empty()) return;
  const std::string& name = o->terms.front().field;
  std::size_t colon = name.find(':');
  // A name without a prefix is taken as a field of the primary table.
  std::string prefix = colon == std::string::npos ? primary().prefix() : name.substr(0, colon);
  if (!SameLabel(prefix, primary().prefix())) return;  // a joined column: the locator stays as it is
  gadu::Field* f = primary().field(colon == std::string::npos ? name : name.substr(colon + 1));
  if (!f) return;
  // The locator now searches the first sort column, and its entry control below is tied to the
  // same field.
  o->locator->FreeElement = f;
  o->locator->Reset();
  if (o->locator->Control && WM && WM->Window) {
    rt::Control& c = WM->Window->at(o->locator->Control);
    c.variable = rt::fieldVariable(f->qualifiedName());
    WM->Window->display(o->locator->Control);
  }
}
