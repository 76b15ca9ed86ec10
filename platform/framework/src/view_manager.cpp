// The view manager: sort orders, ranges, record and SQL filters of a view,
// and the order texts that replace a sort order's key.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "framework/labels.h"
#include "framework/viewmanager.h"

namespace {

// The shared record of a table, found by its prefix. An unknown prefix throws, so callers need no
// null check.
gadu::Record& tableRecord(const std::string& prefix) {
  const gadu::TableEntry* t = gadu::findTable(prefix);
  if (!t || !t->record) throw std::logic_error("tabla desconocida: " + prefix);
  return t->record();
}

}  // namespace

std::string valueOf(const gadu::Field& f) { return f.def().isText() ? f.clip() : f.str(); }

// ---- the view manager ------------------------------------------------------------------

VIEWMANAGER::~VIEWMANAGER() = default;

void VIEWMANAGER::Init(gadu::View& view, gadu::RelationManager& relation) {
  View = &view;
  Relation = &relation;
}

gadu::Record& VIEWMANAGER::primary() const { return Relation->file().record(); }

// The sort order in use. `Order` counts from 1 and is clamped to the list, so 0 gives the first
// order and a number too high the last; null only when there are none. The pointer goes into
// `Orders`, so adding an order can leave it dangling.
VIEWMANAGER::SortOrder* VIEWMANAGER::Current() {
  if (Orders.empty()) return nullptr;
  int o = std::clamp(Order, 1, static_cast<int>(Orders.size()));
  return &Orders[static_cast<std::size_t>(o - 1)];
}

// Returns the number of the new order, counted from 1. The first one added becomes the current one
// if none was chosen.
int VIEWMANAGER::AddSortOrder(const gadu::Key& key) {
  SortOrder o;
  o.key = key.name();
  Orders.push_back(std::move(o));
  if (!Order) Order = 1;
  return static_cast<int>(Orders.size());
}

// Limits the order added last to the children of the parent's current record, so AddSortOrder has
// to come first. With a relation defined, all the fields of its link are used and `childField`
// only tells which table they belong to; without one, `childField` itself is tied to the parent's
// field of the same name.
void VIEWMANAGER::AddRange(gadu::Field& childField, gadu::RelationManager& child, gadu::RelationManager& parent) {
  if (Orders.empty()) throw std::logic_error("AddRange sin orden");
  auto& range = Orders.back().range;
  const gadu::TableDef& cdef = childField.record().def();
  const gadu::TableEntry* pt = gadu::findTable(parent.prefix());
  if (!pt || !pt->def) throw std::logic_error("tabla desconocida: " + parent.prefix());
  // The whole link of the relation between the two tables.
  for (const gadu::RelationDef* r : gadu::relationsOf(child.prefix())) {
    if (!SameLabel(r->parent, parent.prefix()) || !SameLabel(r->child, child.prefix())) continue;
    for (const auto& [pf, cf] : r->link)
      range.push_back(RangeLink{cdef.fieldIndex(cf), pt->def->prefix, pt->def->fieldIndex(pf), {}});
    return;
  }
  // No relation defined: the parent's field of the same name.
  int pf = pt->def->fieldIndex(childField.def().name);
  if (pf < 0) throw std::logic_error("sin relación entre " + parent.prefix() + " y " + child.prefix());
  range.push_back(RangeLink{childField.index(), pt->def->prefix, pf, {}});
}

void VIEWMANAGER::AddRange(gadu::Field& childField, const std::string& value) {
  if (Orders.empty()) throw std::logic_error("AddRange sin orden");
  // A parent field of -1 marks a fixed value; RangeValues and PrimeRecord test for it.
  Orders.back().range.push_back(RangeLink{childField.index(), {}, -1, value});
}

// Pairs of field name and value for the current order's range. Parent values are read from the
// parent's record at the time of the call, so the range follows whatever row that record holds
// now.
std::vector<std::pair<std::string, std::string>> VIEWMANAGER::RangeValues() {
  std::vector<std::pair<std::string, std::string>> out;
  SortOrder* o = Current();
  if (!o) return out;
  const gadu::TableDef& def = primary().def();
  for (const auto& l : o->range) {
    std::string v = l.value;
    if (l.parentField >= 0) v = valueOf(tableRecord(l.parentTable).at(static_cast<std::size_t>(l.parentField)));
    out.emplace_back(def.fields[static_cast<std::size_t>(l.childField)].name, std::move(v));
  }
  return out;
}

void VIEWMANAGER::Destruct() {
  Orders.clear();
  compiled_.clear();
  saved_.clear();
}

void VIEWMANAGER::AppendOrder(const std::string& order) {
  if (SortOrder* o = Current()) o->appended = order;
}

void VIEWMANAGER::SetOrder(const std::string& keyName) {
  if (SortOrder* o = Current()) o->key = keyName;
}

// A number out of range selects the first order. The result tells whether the order changed;
// nothing reaches the view until ApplyOrder.
bool VIEWMANAGER::SetSort(int order) {
  if (order < 1 || order > static_cast<int>(Orders.size())) order = 1;
  bool changed = order != Order;
  Order = order;
  return changed;
}

// Hands the order to the view only when its signature differs from the one last applied. The key
// goes first and the terms, if any, replace it.
void VIEWMANAGER::ApplyOrder() {
  SortOrder* o = Current();
  if (!o || !View || OrderSignature(*o) == appliedKey_) return;
  View->setOrder(o->key);
  if (!o->terms.empty()) View->setOrderTerms(o->terms);
  // Noted only after the view took the order: if setOrderTerms throws, the old signature stays and
  // the next call tries again.
  appliedKey_ = OrderSignature(*o);
}

bool VIEWMANAGER::ApplyRange() {
  if (!View) return false;
  auto values = RangeValues();
  // `rangeApplied_` tells "never applied" from "applied with no values"; an empty range compared
  // alone would look unchanged the first time.
  bool changed = !rangeApplied_ || values != appliedRange_;
  if (changed) {
    if (values.empty())
      View->clearRange();
    else
      View->setRange(values);
    appliedRange_ = std::move(values);
    rangeApplied_ = true;
  }
  return changed;
}

void VIEWMANAGER::SetFilter(const std::string& expression) { SetFilter(expression, "0"); }

// Filters are kept by id in the current order: the same id replaces its text, and a blank
// expression removes it. The new version number makes ApplyFilter compile them again.
void VIEWMANAGER::SetFilter(const std::string& expression, const std::string& id) {
  SortOrder* o = Current();
  if (!o) return;
  if (rt::trim(expression).empty())
    o->filters.erase(id);
  else
    o->filters[id] = expression;
  ++filterVersion_;
}

void VIEWMANAGER::ApplyFilter() {
  SortOrder* o = Current();
  if (!o || !View) return;
  // The compiled filters hold for one order and one version; a change of either rebuilds them.
  if (compiledOrder_ == Order && compiledVersion_ == filterVersion_) return;
  compiledOrder_ = Order;
  compiledVersion_ = filterVersion_;
  compiled_.clear();
  bool broken = false;
  for (const auto& [id, text] : o->filters) {
    try {
      compiled_.push_back(std::make_shared<const RecordFilter>(text));
    } catch (const std::exception& e) {
      // A filter that cannot be read lets no row through: never more rows
      // than asked for.
      ReportReadError(e.what());
      broken = true;
    }
  }
  if (broken) {
    View->setRecordFilter([](const gadu::ViewRow&) { return false; });
    // `screening_` remembers that the view was given a row filter. When the last filter is then
    // removed, the branch below still replaces it; otherwise a filter that refused everything
    // would stay in force.
    screening_ = true;
  } else if (!compiled_.empty() || screening_) {
    View->setRecordFilter([this](const gadu::ViewRow& row) { return ValidateRecord(row) == Level::Benign; });
    screening_ = true;
  }
}

// A row has to pass every compiled filter; with none, it passes.
int VIEWMANAGER::ValidateRecord(const gadu::ViewRow& row) {
  for (const auto& f : compiled_)
    if (!f->keep(row)) return Level::Notify;
  return Level::Benign;
}

// Sets the condition and tries it at once, returning Benign or the SQL error code, with the text
// in `sqlError_`. A blank condition is passed on too, which takes the earlier one away, but needs
// no trial.
int VIEWMANAGER::SetSqlFilter(const std::string& condition) {
  sqlFilter_ = condition;
  sqlError_.clear();
  if (!View) return Level::Benign;
  View->setSqlFilter(condition);
  if (rt::trim(condition).empty()) return Level::Benign;
  // The driver sees the condition at the first reading: try one row. The
  // caller reports a refusal as it sees fit, so the table's error sink is
  // kept out of it.
  gadu::ErrorSink* sink = Relation ? Relation->file().errors() : nullptr;
  if (sink) Relation->file().SetErrors(nullptr);
  try {
    View->page({}, true, 1);
    if (!View->errorText().empty()) sqlError_ = View->errorText();
  } catch (const std::exception& e) {
    sqlError_ = e.what();
  }
  // Reached after a throw as well, since the catch above ends normally; the sink is not left
  // detached.
  if (sink) Relation->file().SetErrors(sink);
  return sqlError_.empty() ? Level::Benign : static_cast<int>(gadu::Err::Sql);
}

// Runs one reading of the view and brings both ways of failing, an exception or the view's error
// text, to the same result: no rows, and one report for each new error text. A good read forgets
// the last error, so the same failure later is reported again.
std::vector<gadu::ViewRow> VIEWMANAGER::read(const std::function<std::vector<gadu::ViewRow>()>& f) {
  std::vector<gadu::ViewRow> rows;
  std::string error;
  try {
    rows = f();
    error = View->errorText();
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!error.empty()) {
    rows.clear();
    if (error != lastReadError_) ReportReadError(error);  // once, not at every redraw
    lastReadError_ = error;
  } else {
    lastReadError_.clear();
  }
  // The first row ever read tells which tables the view joins; SaveBuffers needs the list.
  if (!rows.empty() && viewTables_.empty())
    for (const auto& r : rows.front().records) viewTables_.push_back(r->prefix());
  return rows;
}

void VIEWMANAGER::ReportReadError(const std::string& text) { sqlError_ = text; }

void VIEWMANAGER::Close() {}
void VIEWMANAGER::Close(bool) {}

void VIEWMANAGER::ClearFilesRecord() {
  if (!Relation) return;
  gadu::Record& r = primary();
  r.clear();
  // With id and version at zero, the record no longer points to a stored row.
  r.rowId = 0;
  r.rowVersion = 0;
  // No row: no joined row either (a list of assignments leaves no contractor).
  if (View) View->clearBuffers();
}

// The place, from 1, of the first key field that the range does not fix. For a key on A, B and C
// with a range on A the result is 2; it is 0 when the range fixes them all or the key is not
// found.
int VIEWMANAGER::GetFreeElementPosition() {
  SortOrder* o = Current();
  if (!o) return 0;
  const gadu::TableDef& def = primary().def();
  const gadu::KeyDef* k = def.key(o->key);
  if (!k) return 0;
  for (std::size_t i = 0; i < k->fields.size(); ++i) {
    int idx = def.fieldIndex(k->fields[i]);
    bool ranged = std::any_of(o->range.begin(), o->range.end(), [&](const RangeLink& l) { return l.childField == idx; });
    if (!ranged) return static_cast<int>(i + 1);
  }
  return 0;
}

std::string VIEWMANAGER::GetFreeElementName() {
  int p = GetFreeElementPosition();
  if (!p) return {};
  const gadu::TableDef& def = primary().def();
  // Position 0 was ruled out above, so the current order and its key both exist here.
  return def.prefix + ":" + def.key(Current()->key)->fields[static_cast<std::size_t>(p - 1)];
}

bool VIEWMANAGER::GetFreeElementAscending() { return true; }

void VIEWMANAGER::Kill() { saved_.clear(); }

// Brings order, range and filters up to date, each only if it changed, and clears the cursor so
// that reading starts afresh.
int VIEWMANAGER::Open() {
  ApplyOrder();
  ApplyRange();
  ApplyFilter();
  cursor_.clear();
  return Level::Benign;
}

int VIEWMANAGER::Next() {
  auto rows = read([&] { return View->page(cursor_, true, 1); });
  // No row means either a failed read (Fatal) or the end of the list (Notify). The cursor stays
  // where it was in both cases.
  if (rows.empty()) return ReadFailed() ? Level::Fatal : Level::Notify;
  gadu::View::load(rows.front());
  cursor_ = rows.front().position;
  return Level::Benign;
}

int VIEWMANAGER::Previous() {
  auto rows = read([&] { return View->page(cursor_, false, 1); });
  if (rows.empty()) return ReadFailed() ? Level::Fatal : Level::Notify;
  gadu::View::load(rows.front());
  cursor_ = rows.front().position;
  return Level::Benign;
}

// Prepares a new record that falls within the current range: its fields get the parent's values or
// the fixed ones. With `suppressClear` the other fields keep what they hold.
int VIEWMANAGER::PrimeRecord(bool suppressClear) {
  if (!Relation) return Level::Fatal;
  if (!suppressClear) Relation->file().PrimeRecord();
  gadu::Record& rec = primary();
  if (SortOrder* o = Current()) {
    for (const auto& l : o->range) {
      gadu::Field& f = rec.at(static_cast<std::size_t>(l.childField));
      if (l.parentField >= 0)
        f = tableRecord(l.parentTable).at(static_cast<std::size_t>(l.parentField));
      else
        f = l.value;
    }
  }
  return Level::Benign;
}

void VIEWMANAGER::Reset(bool) { Reset(); }

// Forgets what was applied last, so that Open hands order, range and filters to the view again
// even if they are the same. No order has the number -1.
void VIEWMANAGER::Reset() {
  appliedKey_.clear();
  rangeApplied_ = false;
  compiledOrder_ = -1;
  Open();
}

void VIEWMANAGER::SaveBuffers() {
  saved_.clear();
  std::vector<std::string> tables = viewTables_;
  // Before the first row is read the joined tables are not known, and only the main table's record
  // is saved.
  if (tables.empty() && Relation) tables.push_back(Relation->prefix());
  for (const auto& p : tables) {
    gadu::Record& r = tableRecord(p);
    auto copy = std::make_unique<gadu::Record>(r.def());
    *copy = r;
    // Row id and version are copied by name, here and in RestoreBuffers, so that the restored
    // record still stands for the same stored row.
    copy->rowId = r.rowId;
    copy->rowVersion = r.rowVersion;
    saved_.push_back(std::move(copy));
  }
}

void VIEWMANAGER::RestoreBuffers() {
  for (const auto& s : saved_) {
    gadu::Record& r = tableRecord(s->prefix());
    r = *s;
    r.rowId = s->rowId;
    r.rowVersion = s->rowVersion;
  }
  // The copies serve once: a second RestoreBuffers without a new SaveBuffers changes nothing.
  saved_.clear();
}

// ---- order texts ----------------------------------------------------------------------

namespace {

std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool startsUpper(const std::string& s) {
  // "UPPER(" and ")" take 7 characters; anything shorter cannot be the call.
  if (s.size() < 7) return false;
  std::string head = s.substr(0, 6);
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return head == "UPPER(" && s.back() == ')';
}

}  // namespace

// Splits the text at its commas into terms. "-UPPER(A:Name), B:Id" gives A:Name, descending and
// without regard to case, then B:Id, ascending. The sign is read before UPPER, so it has to stand
// outside the parentheses. Field names are not checked here.
std::vector<gadu::OrderTerm> VIEWMANAGER::ParseOrderText(const std::string& order) {
  std::vector<gadu::OrderTerm> out;
  std::size_t start = 0;
  while (start <= order.size()) {
    std::size_t comma = order.find(',', start);
    std::string e = trim(order.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    // After the last entry, `start` goes one past the size, which ends the loop.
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
    // Empty entries, as from a doubled or trailing comma, are passed over.
    if (e.empty()) continue;
    t.field = e;
    out.push_back(std::move(t));
  }
  return out;
}

// Text that changes whenever the key or a term does, for ApplyOrder to compare. Key K with the
// terms of "-UPPER(A:Name),B:Id" gives "K#-U:A:Name,+:B:Id,"; without terms it is the key alone.
std::string VIEWMANAGER::OrderSignature(const SortOrder& o) {
  if (o.terms.empty()) return o.key;
  std::string s = o.key + "#";
  for (const auto& t : o.terms) s += std::string(t.descending ? "-" : "+") + (t.nocase ? "U:" : ":") + t.field + ",";
  return s;
}
