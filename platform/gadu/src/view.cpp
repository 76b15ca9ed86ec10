// Views: pages of rows of a primary table and its joins, by keyset. The
// calls a list makes; view_impl.h says where the rest of the work is.
#include <algorithm>
#include <optional>

#include "view_impl.h"

namespace gadu {

using detail::KeyValue;

View::View(std::string primary) : impl_(std::make_unique<Impl>()) {
  const TableEntry* e = findTable(primary);
  if (!e || !e->def) throw std::invalid_argument("La vista necesita una tabla definida: " + primary);
  impl_->primary = e->def->prefix;
  impl_->def = e->def;
}
View::~View() = default;

void View::addJoin(ViewJoin j) {
  const TableEntry* e = findTable(j.table);
  if (!e || !e->def) throw std::invalid_argument("La vista necesita una tabla definida: " + j.table);
  impl_->joinDefs.push_back(e->def);
  impl_->joins.push_back(std::move(j));
  impl_->shapes.clear();  // every statement reads the joins
  // Scratch records are indexed by table and spare rows were made for the earlier set of joins, so
  // neither fits the new one. The current shape pointer goes too, since it pointed into the map
  // just emptied.
  impl_->scratches.clear();
  impl_->cur = nullptr;
  impl_->spare.clear();
  impl_->dirty = true;
}

// Each term may name its table as "PREFIX:FIELD"; without a prefix it belongs to the primary
// table. The prefix is cut off and kept as a number: 0 for the primary table, j + 1 for join j, so
// a field of the second join gets 2. If a table is joined twice, the last join is taken. The
// view's order is replaced only after every term has passed, so a refused one leaves the former
// order in place.
void View::setOrderTerms(std::vector<OrderTerm> terms) {
  std::vector<std::size_t> tables;
  for (auto& t : terms) {
    std::size_t table = 0;
    std::size_t colon = t.field.find(':');
    if (colon != std::string::npos) {
      std::string prefix = t.field.substr(0, colon);
      t.field = t.field.substr(colon + 1);
      if (!rt::sameText(prefix, impl_->primary)) {
        for (std::size_t j = 0; j < impl_->joinDefs.size(); ++j)
          if (rt::sameText(prefix, impl_->joinDefs[j]->prefix)) table = j + 1;
        if (!table) throw std::invalid_argument("La vista de " + impl_->primary + " no lee la tabla " + prefix);
      }
    }
    const TableDef* td = table ? impl_->joinDefs[table - 1] : impl_->def;
    if (td->fieldIndex(t.field) < 0)
      throw std::invalid_argument("La tabla " + td->prefix + " no tiene el campo " + t.field);
    tables.push_back(table);
  }
  impl_->terms = std::move(terms);
  impl_->termTable = std::move(tables);
  impl_->dirty = true;
}

// Dropping the terms ends an order by columns. An empty name selects no key.
void View::setOrder(const std::string& keyName) {
  impl_->terms.clear();
  impl_->order = keyName.empty() ? nullptr : impl_->def->key(keyName);
  if (!keyName.empty() && !impl_->order)
    throw std::invalid_argument("La tabla " + impl_->primary + " no tiene la clave " + keyName);
  impl_->dirty = true;
}

// A table prefix is dropped without being compared, and the field is looked up in the primary
// table alone.
void View::setRange(std::vector<std::pair<std::string, std::string>> fieldEqualsValue) {
  impl_->range.clear();
  for (auto& [f, v] : fieldEqualsValue) {
    std::string name = f;
    std::size_t colon = name.find(':');
    if (colon != std::string::npos) name = name.substr(colon + 1);
    int i = impl_->def->fieldIndex(name);
    if (i < 0) throw std::invalid_argument("La tabla " + impl_->primary + " no tiene el campo " + f);
    impl_->range.emplace_back(i, v);
  }
  impl_->rangeReady = false;
  impl_->dirty = true;
}

void View::clearRange() {
  impl_->range.clear();
  impl_->rangeReady = false;
  impl_->dirty = true;
}

void View::setSqlFilter(std::string condition) {
  if (condition == impl_->filter) return;
  impl_->filter = std::move(condition);
  impl_->dirty = true;
}

// The view is not marked dirty, because this filter tests rows already read and is no part of the
// SQL.
void View::setRecordFilter(std::function<bool(const ViewRow&)> keep) { impl_->keep = std::move(keep); }

const std::string& View::errorText() const { return impl_->error; }

std::vector<ViewRow> View::page(const std::string& from, bool forward, std::size_t n, bool inclusive) {
  using Anchor = Impl::Anchor;
  Impl& m = *impl_;
  m.error.clear();
  // The shape must be current before the position is checked, since the number of values expected
  // comes from its key: a position with two values is refused under an order of three components.
  // An empty position reads from the start going forward, or from the end going back.
  m.build(db::connection().dialect());
  if (from.empty()) return m.collect(Anchor{}, forward, n);
  Anchor a;
  if (!detail::decodePosition(from, a.vals, a.id) || a.vals.size() != m.cur->key.fields.size()) {
    m.error = "Posición de lectura no válida";
    return {};
  }
  a.op = forward ? (inclusive ? Anchor::AtOrAfter : Anchor::After) : (inclusive ? Anchor::AtOrBefore : Anchor::Before);
  a.withId = m.cur->key.withId;
  return m.collect(std::move(a), forward, n);
}

std::vector<ViewRow> View::locate(const std::vector<std::string>& keyValues, std::size_t n, bool nocase) {
  using Anchor = Impl::Anchor;
  Impl& m = *impl_;
  m.error.clear();
  const db::Dialect& d = db::connection().dialect();
  m.build(d);
  // Fewer values than the order has components are enough, and extra ones are ignored. One value
  // under an order of two components gives count 1, and the page starts at the first row at or
  // after that value, whatever its second component. No row identity is compared.
  std::size_t k = std::min(keyValues.size(), m.cur->key.fields.size());
  if (k == 0) return m.collect(Anchor{}, true, n);
  Anchor a;
  try {
    for (std::size_t i = 0; i < k; ++i) {
      // the field of the column's own table converts the value
      std::size_t t = m.cur->table[i];
      Field& f = m.scratch(t).at(static_cast<std::size_t>(m.cur->key.fields[i]));
      f.setCut(keyValues[i]);
      a.vals.push_back(detail::keyValue(d, f, nocase || m.termNocase(i)));
    }
  } catch (const rt::ValueError& e) {
    m.error = e.what();
    return {};
  }
  a.op = Anchor::AtOrAfter;
  a.count = static_cast<int>(k);
  return m.collect(std::move(a), true, n);
}

// Empty when the row no longer exists, with the error text left blank; a position that cannot be
// decoded sets the text.
std::optional<ViewRow> View::reload(const std::string& position) {
  Impl& m = *impl_;
  m.error.clear();
  std::vector<KeyValue> vals;
  std::int64_t id = 0;
  if (!detail::decodePosition(position, vals, id)) {
    m.error = "Posición de lectura no válida";
    return std::nullopt;
  }
  // the row by its identity alone: range and filters do not hide it
  db::Connection& c = db::connection();
  std::string sql;
  try {
    m.ensureTables(c);
    m.build(c.dialect());
    sql = m.cur->select + " WHERE A.TV_ID = ?";
    db::Statement& st = c.prepare(sql);
    db::Run run(st);
    st.bindInt(0, id);
    if (!st.step()) return std::nullopt;
    ViewRow row = m.freshRow();
    m.readRow(st, c.dialect(), row);
    return row;
  } catch (const db::DbError& e) {
    m.failed(e.what(), sql);
  }
  return std::nullopt;
}

// The caller's vector always ends empty. With 50 rows spare and 30 given back, 14 are kept to
// reach the limit of 64 and the rest are freed. Rows whose records were moved out are skipped
// here, as there is nothing in them to read into.
void View::recycle(std::vector<ViewRow>& rows) {
  Impl& m = *impl_;
  if (m.spare.empty()) {
    // the whole page at once; rows moved from are passed over when read into
    m.spare.swap(rows);
    if (m.spare.size() > kSpareRows) m.spare.resize(kSpareRows);
    rows.clear();
    return;
  }
  for (ViewRow& r : rows) {
    if (r.records.empty() || m.spare.size() >= kSpareRows) continue;
    m.spare.push_back(std::move(r));
  }
  rows.clear();
}

// Copies each record of the row, joined tables included, into the thread's buffer for its table;
// the row itself is unchanged.
void View::load(const ViewRow& row) {
  for (const auto& rec : row.records) {
    const TableEntry* e = findTable(rec->prefix());
    if (e && e->record) e->record() = *rec;
  }
}

// Blanks just the buffers of the primary table and its joins, the ones load can fill from this
// view's rows.
void View::clearBuffers() const {
  auto blank = [](const std::string& prefix) {
    const TableEntry* e = findTable(prefix);
    if (e && e->record) e->record().clear();
  };
  blank(impl_->primary);
  for (const TableDef* d : impl_->joinDefs) blank(d->prefix);
}

}  // namespace gadu
