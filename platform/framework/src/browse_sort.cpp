// Sorting a list by its columns: an order text in place of the sort order's
// key, and back.
#include <cctype>
#include <stdexcept>

#include "framework/browse.h"

namespace {

// Strips spaces only; tabs stay. A string of nothing but spaces becomes empty.
std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool startsUpper(const std::string& s) {
  // Seven characters are "UPPER(" and ")" with nothing between them, the shortest text that can
  // match.
  if (s.size() < 7) return false;
  std::string head = s.substr(0, 6);
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return head == "UPPER(" && s.back() == ')';
}

}  // namespace

// Turns an order text into terms, splitting at every comma. For "-UPPER(A:Name),A:Id" the first
// part sets descending, then nocase, and leaves A:Name; the second is the plain field A:Id.
std::vector<gadu::OrderTerm> VIEWMANAGER::ParseOrderText(const std::string& order) {
  std::vector<gadu::OrderTerm> out;
  std::size_t start = 0;
  while (start <= order.size()) {
    std::size_t comma = order.find(',', start);
    std::string e = trim(order.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    // Going one past the end stops the loop after the last part.
    start = comma == std::string::npos ? order.size() + 1 : comma + 1;
    gadu::OrderTerm t;
    if (!e.empty() && (e[0] == '+' || e[0] == '-')) {
      t.descending = e[0] == '-';
      e = trim(e.substr(1));
    }
    if (startsUpper(e)) {
      t.nocase = true;
      e = trim(e.substr(6, e.size() - 7));
    }
    // Empty parts, such as the one after a trailing comma, give no term.
    if (e.empty()) continue;
    t.field = e;
    out.push_back(std::move(t));
  }
  return out;
}

// Text that differs whenever the key or a term differs; ResetQueue compares it to notice a new
// order. Key K with A:Name descending and without case gives "K#-U:A:Name,".
std::string VIEWMANAGER::OrderSignature(const SortOrder& o) {
  if (o.terms.empty()) return o.key;
  std::string s = o.key + "#";
  for (const auto& t : o.terms) s += std::string(t.descending ? "-" : "+") + (t.nocase ? "U:" : ":") + t.field + ",";
  return s;
}

void BROWSECLASS::ReplaceSort(const std::string& order, LOCATORCLASS* locator, STEPCLASS* step) {
  SortOrder* o = Current();
  if (!o || !View) return;
  // Only the first replacement saves the original, so RestoreSort goes back past several
  // replacements in a row.
  if (!replacedOrder_) {
    replacedOrder_ = Order;
    replacedSpec_ = *o;
    replacedFreeElement_ = o->locator ? o->locator->FreeElement : nullptr;
  }
  std::vector<gadu::OrderTerm> terms = ParseOrderText(order);
  std::vector<gadu::OrderTerm> before = o->terms;
  // An empty order text gives no terms, and the list then follows the order's key.
  o->terms = std::move(terms);
  o->locator = locator;
  o->step = step;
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
