// Views: pages of rows of a primary table and its joins, by keyset.
#include <algorithm>

#include "gadu/files.h"
#include "internal.h"

namespace gadu {

using detail::KeySql;
using detail::KeyValue;

struct View::Impl {
  std::string primary;
  const TableDef* def = nullptr;
  std::vector<ViewJoin> joins;
  std::vector<const TableDef*> joinDefs;
  const KeyDef* order = nullptr;
  // An order by columns (setOrderTerms) instead of a key.
  std::vector<OrderTerm> terms;
  std::vector<std::size_t> termTable;  // 0 the primary table, j + 1 the j-th join
  KeyDef termKey{"", {}, false, false, false};
  std::vector<std::pair<int, std::string>> range;  // field index, value
  std::string filter;
  std::function<bool(const ViewRow&)> keep;
  std::string error;

  // built for one engine and configuration
  bool dirty = true;
  db::Engine engine = db::Engine::SQLite;
  KeySql key;
  std::string select;  // SELECT ... FROM ... JOIN ...
  std::string where;   // range and filter, "" or "cond AND cond"

  void build(const db::Dialect& d);
  std::vector<KeyValue> rangeValues(const db::Dialect& d) const;
  std::string position(const db::Dialect& d, const Record& r) const;
  ViewRow readRow(const db::Statement& st, const db::Dialect& d) const;
  // Rows after (or from) an anchor: cond is the keyset condition or "".
  std::vector<ViewRow> query(const std::string& cond, const std::vector<KeyValue>& vals, bool bindId, std::int64_t id,
                             bool forward, std::size_t limit);
  std::vector<ViewRow> collect(std::string cond, std::vector<KeyValue> vals, bool bindId, std::int64_t id,
                               bool forward, std::size_t n);
  void failed(const std::string& what, const std::string& sql);
  // The keyset condition of an anchor and its binding, for either order.
  std::string anchor(const std::string& op, int count, bool withId) const;
  int bindAnchor(db::Statement& st, int p, const std::vector<KeyValue>& vals, bool withId, std::int64_t id) const;
  std::string orderBy(bool forward) const;
  bool termNocase(std::size_t i) const { return terms.empty() ? key.def->nocase : terms[i].nocase; }
};

std::string View::Impl::anchor(const std::string& op, int count, bool withId) const {
  if (terms.empty()) return detail::keysetCondition(key, op, count, withId, "A.TV_ID");
  // (e1 > ?) OR (e1 = ? AND e2 < ?) OR ... with each term's own direction.
  std::size_t n = count < 0 ? key.exprs.size() : static_cast<std::size_t>(count);
  bool forward = op[0] == '>';
  bool inclusive = op.size() > 1;
  std::vector<std::pair<std::string, bool>> parts;  // expression, ascending
  for (std::size_t i = 0; i < n; ++i) parts.emplace_back(key.exprs[i], !terms[i].descending);
  if (withId) parts.emplace_back("A.TV_ID", true);
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string d = "(";
    for (std::size_t j = 0; j < i; ++j) d += parts[j].first + " = ? AND ";
    bool after = parts[i].second == forward;
    d += parts[i].first + (after ? " >" : " <") + (inclusive && i + 1 == parts.size() ? "=" : "") + " ?)";
    out += (i ? " OR " : "") + d;
  }
  return "(" + out + ")";
}

int View::Impl::bindAnchor(db::Statement& st, int p, const std::vector<KeyValue>& vals, bool withId,
                           std::int64_t id) const {
  if (terms.empty()) return detail::bindKeyset(st, p, vals, withId, id, detail::keysetBound(key));
  std::size_t m = vals.size() + (withId ? 1 : 0);
  for (std::size_t i = 0; i < m; ++i) {
    for (std::size_t j = 0; j < i; ++j) detail::bindKeyValue(st, p++, vals[j]);
    if (i < vals.size())
      detail::bindKeyValue(st, p++, vals[i]);
    else
      st.bindInt(p++, id);
  }
  return p;
}

std::string View::Impl::orderBy(bool forward) const {
  if (terms.empty()) return detail::orderBy(key, forward, "A.TV_ID");
  std::string out;
  for (std::size_t i = 0; i < key.exprs.size(); ++i)
    out += key.exprs[i] + ((terms[i].descending == forward) ? " DESC, " : " ASC, ");
  return out + "A.TV_ID" + (forward ? " ASC" : " DESC");
}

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
  impl_->dirty = true;
}

void View::setOrderTerms(std::vector<OrderTerm> terms) {
  std::vector<std::size_t> tables;
  for (auto& t : terms) {
    std::size_t table = 0;
    std::size_t colon = t.field.find(':');
    if (colon != std::string::npos) {
      std::string prefix = t.field.substr(0, colon);
      t.field = t.field.substr(colon + 1);
      if (!detail::ieq(prefix, impl_->primary)) {
        for (std::size_t j = 0; j < impl_->joinDefs.size(); ++j)
          if (detail::ieq(prefix, impl_->joinDefs[j]->prefix)) table = j + 1;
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

void View::setOrder(const std::string& keyName) {
  impl_->terms.clear();
  impl_->order = keyName.empty() ? nullptr : impl_->def->key(keyName);
  if (!keyName.empty() && !impl_->order)
    throw std::invalid_argument("La tabla " + impl_->primary + " no tiene la clave " + keyName);
  impl_->dirty = true;
}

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
  impl_->dirty = true;
}

void View::clearRange() {
  impl_->range.clear();
  impl_->dirty = true;
}

void View::setSqlFilter(std::string condition) {
  impl_->filter = std::move(condition);
  impl_->dirty = true;
}

void View::setRecordFilter(std::function<bool(const ViewRow&)> keep) { impl_->keep = std::move(keep); }

const std::string& View::errorText() const { return impl_->error; }

void View::Impl::build(const db::Dialect& d) {
  if (!dirty && engine == d.engine()) return;
  engine = d.engine();
  static const KeyDef byId{"", {}, true, false, false};
  if (!terms.empty()) {
    key = KeySql{};
    key.def = &termKey;
    key.withId = true;
    for (std::size_t k = 0; k < terms.size(); ++k) {
      const OrderTerm& t = terms[k];
      std::size_t table = termTable[k];
      const TableDef* td = table ? joinDefs[table - 1] : def;
      int i = td->fieldIndex(t.field);
      const FieldDef& f = td->fields[static_cast<std::size_t>(i)];
      key.fields.push_back(i);
      std::string alias(1, static_cast<char>('A' + table));
      std::string e = detail::componentExpr(d, f, t.nocase, alias + ".");
      // a joined table without a matching row reads as blank
      if (table && f.isText()) e = "COALESCE(" + e + ",'')";
      else if (table && f.type != Type::DATE) e = "COALESCE(" + e + ",0)";
      key.exprs.push_back(e);
    }
  } else {
    key = detail::keySql(d, *def, order ? *order : byId, "A.");
    if (!order) key.withId = true;
  }
  select = "SELECT " + detail::columnList(d, *def, "A.");
  std::string from = " FROM " + d.ident(def->prefix) + " A";
  for (std::size_t j = 0; j < joins.size(); ++j) {
    std::string alias(1, static_cast<char>('B' + j));
    select += ", " + detail::columnList(d, *joinDefs[j], alias + ".");
    from += (joins[j].inner ? " JOIN " : " LEFT JOIN ") + d.ident(joinDefs[j]->prefix) + " " + alias + " ON ";
    for (std::size_t k = 0; k < joins[j].on.size(); ++k)
      from += (k ? " AND " : "") + std::string("A.") + d.ident(joins[j].on[k].first) + " = " + alias + "." +
              d.ident(joins[j].on[k].second);
  }
  select += from;
  where.clear();
  for (const auto& [i, v] : range)
    where += (where.empty() ? "" : " AND ") +
             detail::componentExpr(d, def->fields[static_cast<std::size_t>(i)], false, "A.") + " = ?";
  if (!filter.empty()) where += (where.empty() ? "(" : " AND (") + filter + ")";
  dirty = false;
}

std::vector<KeyValue> View::Impl::rangeValues(const db::Dialect& d) const {
  std::vector<KeyValue> out;
  Record scratch(*def);
  for (const auto& [i, v] : range) {
    Field& f = scratch.at(static_cast<std::size_t>(i));
    f.setCut(v);
    out.push_back(detail::keyValue(d, f, false));
  }
  return out;
}

std::string View::Impl::position(const db::Dialect& d, const Record& r) const {
  std::vector<KeyValue> vals;
  for (std::size_t t : termTable)
    if (t) return {};  // an order on joined columns needs the whole row
  for (std::size_t k = 0; k < key.fields.size(); ++k)
    vals.push_back(detail::keyValue(d, r.at(static_cast<std::size_t>(key.fields[k])), termNocase(k)));
  return detail::encodePosition(vals, r.rowId);
}

ViewRow View::Impl::readRow(const db::Statement& st, const db::Dialect& d) const {
  ViewRow row;
  row.records.push_back(std::make_unique<Record>(*def));
  detail::readRow(st, 0, *row.records.back());
  int col = static_cast<int>(def->fields.size()) + 2;
  for (const TableDef* jd : joinDefs) {
    auto rec = std::make_unique<Record>(*jd);
    int idCol = col + static_cast<int>(jd->fields.size());
    if (!st.isNull(idCol)) detail::readRow(st, col, *rec);
    col = idCol + 2;
    row.records.push_back(std::move(rec));
  }
  if (std::find_if(termTable.begin(), termTable.end(), [](std::size_t t) { return t != 0; }) == termTable.end()) {
    row.position = position(d, *row.records.front());
  } else {
    std::vector<KeyValue> vals;
    for (std::size_t k = 0; k < key.fields.size(); ++k)
      vals.push_back(detail::keyValue(
          d, row.records[termTable[k]]->at(static_cast<std::size_t>(key.fields[k])), termNocase(k)));
    row.position = detail::encodePosition(vals, row.records.front()->rowId);
  }
  return row;
}

void View::Impl::failed(const std::string& what, const std::string& sql) {
  error = what + (sql.empty() ? "" : "\n" + sql);
  ErrorSink* sink = access(primary).errors();
  if (sink) sink->report(Notify, "Error de la base de datos al leer la tabla " + primary + ": " + what);
}

std::vector<ViewRow> View::Impl::query(const std::string& cond, const std::vector<KeyValue>& vals, bool bindId,
                                       std::int64_t id, bool forward, std::size_t limit) {
  db::Connection& c = db::connection();
  std::string sql;
  bool savepoint = false;
  try {
    detail::ensureSchema(c, *def);
    for (const TableDef* jd : joinDefs) detail::ensureSchema(c, *jd);
    build(c.dialect());
    std::string w = where;
    if (!cond.empty()) w += (w.empty() ? "" : " AND ") + cond;
    sql = select + (w.empty() ? "" : " WHERE " + w) + " ORDER BY " + orderBy(forward) +
          " LIMIT ?";
    // a refused statement must not spoil an open transaction (PostgreSQL)
    if (c.inTransaction() && c.engine() == db::Engine::PostgreSQL) {
      c.begin(true);
      savepoint = true;
    }
    std::vector<ViewRow> rows;
    {
      db::Statement& st = c.prepare(sql);
      db::Run run(st);
      int p = 0;
      for (const KeyValue& v : rangeValues(c.dialect())) detail::bindKeyValue(st, p++, v);
      if (!cond.empty()) p = bindAnchor(st, p, vals, bindId, id);
      st.bindInt(p++, static_cast<std::int64_t>(limit));
      while (st.step()) rows.push_back(readRow(st, c.dialect()));
    }
    if (savepoint) c.commit();
    error.clear();
    return rows;
  } catch (const db::DbError& e) {
    if (savepoint) try {
        c.rollback();
      } catch (...) {
      }
    failed(e.what(), sql);
  } catch (const rt::ValueError& e) {
    failed(e.what(), {});
  }
  return {};
}

std::vector<ViewRow> View::Impl::collect(std::string cond, std::vector<KeyValue> vals, bool bindId, std::int64_t id,
                                         bool forward, std::size_t n) {
  if (n == 0) return {};
  if (!keep) return query(cond, vals, bindId, id, forward, n);
  // A record filter may drop rows: read on in chunks until n are kept.
  std::vector<ViewRow> out;
  std::size_t chunk = n < 20 ? 20 : n;
  for (;;) {
    std::vector<ViewRow> rows = query(cond, vals, bindId, id, forward, chunk);
    if (!error.empty()) return {};
    bool last = rows.size() < chunk;
    std::string pos = rows.empty() ? std::string() : rows.back().position;
    for (ViewRow& r : rows) {
      if (keep(r)) out.push_back(std::move(r));
      if (out.size() == n) return out;
    }
    if (last) return out;
    std::int64_t rid = 0;
    detail::decodePosition(pos, vals, rid);
    bindId = key.withId;
    id = rid;
    cond = anchor(forward ? ">" : "<", -1, key.withId);
  }
}

std::vector<ViewRow> View::page(const std::string& from, bool forward, std::size_t n, bool inclusive) {
  Impl& m = *impl_;
  m.error.clear();
  m.build(db::connection().dialect());
  if (from.empty()) return m.collect({}, {}, false, 0, forward, n);
  std::vector<KeyValue> vals;
  std::int64_t id = 0;
  if (!detail::decodePosition(from, vals, id) || vals.size() != m.key.fields.size()) {
    m.error = "Posición de lectura no válida";
    return {};
  }
  std::string op = forward ? (inclusive ? ">=" : ">") : (inclusive ? "<=" : "<");
  std::string cond = m.anchor(op, -1, m.key.withId);
  return m.collect(cond, vals, m.key.withId, id, forward, n);
}

std::vector<ViewRow> View::locate(const std::vector<std::string>& keyValues, std::size_t n, bool nocase) {
  Impl& m = *impl_;
  m.error.clear();
  const db::Dialect& d = db::connection().dialect();
  m.build(d);
  std::size_t k = std::min(keyValues.size(), m.key.fields.size());
  if (k == 0) return m.collect({}, {}, false, 0, true, n);
  std::vector<KeyValue> vals;
  Record scratch(*m.def);
  try {
    for (std::size_t i = 0; i < k; ++i) {
      Field& f = scratch.at(static_cast<std::size_t>(m.key.fields[i]));
      f.setCut(keyValues[i]);
      vals.push_back(detail::keyValue(d, f, nocase || m.termNocase(i)));
    }
  } catch (const rt::ValueError& e) {
    m.error = e.what();
    return {};
  }
  std::string cond = m.anchor(">=", static_cast<int>(k), false);
  return m.collect(cond, vals, false, 0, true, n);
}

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
    detail::ensureSchema(c, *m.def);
    for (const TableDef* jd : m.joinDefs) detail::ensureSchema(c, *jd);
    m.build(c.dialect());
    sql = m.select + " WHERE A.TV_ID = ?";
    db::Statement& st = c.prepare(sql);
    db::Run run(st);
    st.bindInt(0, id);
    if (!st.step()) return std::nullopt;
    return m.readRow(st, c.dialect());
  } catch (const db::DbError& e) {
    m.failed(e.what(), sql);
  }
  return std::nullopt;
}

void View::load(const ViewRow& row) {
  for (const auto& rec : row.records) {
    const TableEntry* e = findTable(rec->prefix());
    if (e && e->record) e->record() = *rec;
  }
}

void View::clearBuffers() const {
  auto blank = [](const std::string& prefix) {
    const TableEntry* e = findTable(prefix);
    if (e && e->record) e->record().clear();
  };
  blank(impl_->primary);
  for (const TableDef* d : impl_->joinDefs) blank(d->prefix);
}

std::string View::position(const Record& r) const {
  Impl& m = *impl_;
  const db::Dialect& d = db::connection().dialect();
  m.build(d);
  return m.position(d, r);
}

}  // namespace gadu
