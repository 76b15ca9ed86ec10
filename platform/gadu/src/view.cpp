// Views: pages of rows of a primary table and its joins, by keyset.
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
};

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

void View::setOrder(const std::string& keyName) {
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
  key = detail::keySql(d, *def, order ? *order : byId, "A.");
  if (!order) key.withId = true;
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
  for (int i : key.fields) vals.push_back(detail::keyValue(d, r.at(static_cast<std::size_t>(i)), key.def->nocase));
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
  row.position = position(d, *row.records.front());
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
    sql = select + (w.empty() ? "" : " WHERE " + w) + " ORDER BY " + detail::orderBy(key, forward, "A.TV_ID") +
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
      if (!cond.empty()) p = detail::bindKeyset(st, p, vals, bindId, id);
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
    cond = detail::keysetCondition(key, forward ? ">" : "<", -1, key.withId, "A.TV_ID");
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
  std::string cond = detail::keysetCondition(m.key, op, -1, m.key.withId, "A.TV_ID");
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
      vals.push_back(detail::keyValue(d, f, nocase || m.key.def->nocase));
    }
  } catch (const rt::ValueError& e) {
    m.error = e.what();
    return {};
  }
  std::string cond = detail::keysetCondition(m.key, ">=", static_cast<int>(k), false, "A.TV_ID");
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

std::string View::position(const Record& r) const {
  Impl& m = *impl_;
  const db::Dialect& d = db::connection().dialect();
  m.build(d);
  return m.position(d, r);
}

}  // namespace gadu
