// Reading a view's pages: the statement of a read prepared and bound, the
// rows read into the records of outgoing pages, a record filter's chunks,
// and the failures reported.
#include <iterator>
#include <optional>

#include "view_impl.h"

namespace gadu {

using detail::KeyValue;

namespace {

bool sameValue(const KeyValue& a, const KeyValue& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case KeyValue::Int: return a.i == b.i;
    case KeyValue::Real: return a.r == b.r;
    case KeyValue::Text: return a.t == b.t;
    case KeyValue::Dec: return a.d == b.d;
    default: return true;
  }
}

thread_local std::vector<detail::ViewStatement>* statementTrace = nullptr;

}  // namespace

namespace detail {
void traceViewStatements(std::vector<ViewStatement>* sink) { statementTrace = sink; }
}  // namespace detail

void View::Impl::ensureTables(db::Connection& c) const {
  detail::ensureSchema(c, *def);
  for (const TableDef* jd : joinDefs) detail::ensureSchema(c, *jd);
}

void View::Impl::readyRange(const db::Dialect& d) {
  if (rangeReady) return;
  Record scratch(*def);
  auto valueOf = [&](int field, const std::string& text, bool nocase) {
    Field& f = scratch.at(static_cast<std::size_t>(field));
    f.setCut(text);
    return detail::keyValue(d, f, nocase);
  };
  rangeVals.clear();
  fixedVals.assign(cur->key.exprs.size(), KeyValue{});
  for (const auto& [i, v] : range) rangeVals.push_back(valueOf(i, v, false));
  for (std::size_t k = 0; k < cur->fixed.size(); ++k) {
    if (cur->fixed[k] < 0) continue;
    fixedVals[k] = valueOf(cur->key.fields[k], range[static_cast<std::size_t>(cur->fixed[k])].second, cur->nocase[k]);
  }
  rangeFoldedVals.clear();
  for (std::size_t r : cur->rangeFolded) rangeFoldedVals.push_back(valueOf(range[r].first, range[r].second, true));
  rangeReady = true;
}

bool View::Impl::fits(const ViewRow& r) const {
  if (r.records.size() != joinDefs.size() + 1 || &r.records.front()->def() != def) return false;
  for (std::size_t j = 0; j < joinDefs.size(); ++j)
    if (&r.records[j + 1]->def() != joinDefs[j]) return false;
  return true;
}

ViewRow View::Impl::newRow() const {
  ViewRow row;
  row.records.reserve(joinDefs.size() + 1);
  row.records.push_back(std::make_unique<Record>(*def));
  for (const TableDef* jd : joinDefs) row.records.push_back(std::make_unique<Record>(*jd));
  return row;
}

ViewRow View::Impl::freshRow() {
  while (!spare.empty()) {
    ViewRow& r = spare.back();
    if (fits(r)) {
      ViewRow out = std::move(r);
      spare.pop_back();
      return out;
    }
    spare.pop_back();
  }
  return newRow();
}

void View::Impl::readRow(const db::Statement& st, const db::Dialect& d, ViewRow& row) const {
  {
    Record& rec = *row.records.front();
    const std::vector<FieldDef>& fields = def->fields;
    const int n = static_cast<int>(fields.size());
    for (int i = 0; i < n; ++i) {
      const FieldDef& fd = fields[static_cast<std::size_t>(i)];
      Record::Slot& sl = rec.slot(static_cast<std::size_t>(i));
      // the common columns in place: a text that fits, an integer
      if (fd.type == Type::CSTRING) {
        std::string_view t = st.getText(i);
        if (t.size() <= static_cast<std::size_t>(fd.capacity())) {
          // clear and append: copies in place when the text fits, without
          // the general replace's checks
          sl.text.clear();
          sl.text.append(t.data(), t.size());
          continue;
        }
      } else if (fd.type == Type::LONG || fd.type == Type::SHORT || fd.type == Type::BYTE) {
        sl.integer = st.getInt(i);
        continue;
      }
      detail::readSlot(st, i, fd, sl);
    }
    rec.rowId = st.getInt(n);
    rec.rowVersion = st.getInt(n + 1);
  }
  int col = static_cast<int>(def->fields.size()) + 2;
  for (std::size_t j = 0; j < joinDefs.size(); ++j) {
    Record& rec = *row.records[j + 1];
    int idCol = col + static_cast<int>(joinDefs[j]->fields.size());
    if (st.isNull(idCol))
      rec.clear();
    else
      detail::readRow(st, col, rec);
    col = idCol + 2;
  }
  position(d, row);
}

void View::Impl::failed(const std::string& what, const std::string& sql) {
  error = what + (sql.empty() ? "" : "\n" + sql);
  ErrorSink* sink = access(primary).errors();
  if (sink) sink->report(Notify, "Error de la base de datos al leer la tabla " + primary + ": " + what);
}

bool View::Impl::freeOfRange(const Anchor& a) const {
  if (a.op == Anchor::None) return false;
  // Rows of a range share its fixed components: the condition compares
  // the free ones only when the anchor holds the range's values there
  // (a position of a row of the range does).
  std::size_t n = a.count < 0 ? cur->key.exprs.size() : static_cast<std::size_t>(a.count);
  bool any = false, same = true;
  for (std::size_t i = 0; i < n && i < a.vals.size(); ++i)
    if (cur->fixed[i] >= 0) {
      any = true;
      same = same && sameValue(a.vals[i], fixedVals[i]);
    }
  return any && same;
}

View::Impl::Stmt& View::Impl::statementFor(const Anchor& a, bool forward, std::vector<std::size_t>& comps) {
  bool free = freeOfRange(a);
  comps = a.op == Anchor::None ? std::vector<std::size_t>{} : compared(a.count, free);
  if (free && comps.empty() && !a.withId) {
    free = false;
    comps = compared(a.count, false);
  }
  unsigned variant = static_cast<unsigned>(a.op) | (a.withId ? 8u : 0u) | (forward ? 16u : 0u) |
                     (free ? 32u : 0u) | (static_cast<unsigned>(a.count + 1) << 6);
  Stmt& s = cur->stmts[variant];
  if (s.sql.empty()) s.sql = sqlFor(a, comps, forward, &s.binds);
  return s;
}

void View::Impl::bindRead(db::Statement& st, const Stmt& s, const Anchor& a, const std::vector<std::size_t>& comps,
                          std::size_t limit) const {
  std::vector<detail::ViewStatement>* trace = statementTrace;
  if (trace) trace->push_back(detail::ViewStatement{s.sql, {}});
  int p = 0;
  auto bind = [&](const KeyValue& v) {
    detail::bindKeyValue(st, p++, v);
    if (trace) trace->back().params.push_back(v);
  };
  auto bindInt = [&](std::int64_t i) {
    KeyValue v;
    v.kind = KeyValue::Int;
    v.i = i;
    bind(v);
  };
  for (const KeyValue& v : rangeVals) bind(v);
  for (std::size_t k : cur->seekExtra) bind(fixedVals[k]);
  for (const KeyValue& v : rangeFoldedVals) bind(v);
  if (a.op != Anchor::None) {
    if (terms.empty()) {
      if (!comps.empty() && detail::keysetBound(comparedKey(comps))) bind(a.vals[comps.front()]);
      for (std::size_t i : comps) bind(a.vals[i]);
      if (a.withId) bindInt(a.id);
    } else {
      for (int i : s.binds) {
        if (i < 0)
          bindInt(a.id);
        else
          bind(a.vals[comps[static_cast<std::size_t>(i)]]);
      }
    }
  }
  bindInt(static_cast<std::int64_t>(limit));
}

std::size_t View::Impl::readInto(db::Statement& st, const db::Dialect& d, std::vector<ViewRow>& rows) const {
  std::size_t used = 0;
  while (st.step()) {
    if (used == rows.size())
      rows.push_back(newRow());
    else if (!fits(rows[used]))
      rows[used] = newRow();
    readRow(st, d, rows[used]);
    ++used;
  }
  return used;
}

std::vector<ViewRow> View::Impl::query(const Anchor& a, bool forward, std::size_t limit) {
  db::Connection& c = db::connection();
  const std::string* sql = nullptr;
  // A SQL filter is the application's text, which the driver may refuse:
  // inside an open transaction, on an engine where a refusal spoils it,
  // that read runs under a savepoint, so that it does not. The statements
  // the view writes itself need none.
  std::optional<Savepoint> savepoint;
  try {
    ensureTables(c);
    const db::Dialect& d = c.dialect();
    build(d);
    readyRange(d);
    std::vector<std::size_t> comps;
    Stmt& s = statementFor(a, forward, comps);
    sql = &s.sql;
    if (!filter.empty() && c.inTransaction() && d.refusalSpoilsTransaction())
      savepoint.emplace(c);  // before the statement is prepared: preparing it may be refused too
    if (!s.st || s.serial != c.serial()) {
      s.st = nullptr;
      s.st = &c.prepare(s.sql);
      s.serial = c.serial();
    }
    // The rows of outgoing pages are read into where they stand; those
    // left over go back to the spare.
    std::vector<ViewRow> rows;
    rows.swap(spare);
    std::size_t used = 0;
    {
      db::Run run(*s.st);
      bindRead(*s.st, s, a, comps, limit);
      used = readInto(*s.st, d, rows);
    }
    if (used < rows.size()) {
      spare.assign(std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(used)),
                   std::make_move_iterator(rows.end()));
      rows.resize(used);
    }
    if (savepoint) savepoint->commit();
    error.clear();
    return rows;
  } catch (const db::DbError& e) {
    savepoint.reset();
    failed(e.what(), sql ? *sql : std::string());
  } catch (const rt::ValueError& e) {
    failed(e.what(), {});
  }
  return {};
}

std::vector<ViewRow> View::Impl::collect(Anchor a, bool forward, std::size_t n) {
  if (n == 0) return {};
  if (!keep) return query(a, forward, n);
  // A record filter may drop rows: read on in chunks until n are kept.
  std::vector<ViewRow> out;
  std::size_t chunk = n < 20 ? 20 : n;
  for (;;) {
    std::vector<ViewRow> rows = query(a, forward, chunk);
    if (!error.empty()) return {};
    bool last = rows.size() < chunk;
    std::string pos = rows.empty() ? std::string() : rows.back().position.str();
    for (ViewRow& r : rows) {
      if (keep(r))
        out.push_back(std::move(r));
      else if (spare.size() < kSpareRows)
        spare.push_back(std::move(r));
      if (out.size() == n) return out;
    }
    if (last) return out;
    std::int64_t rid = 0;
    detail::decodePosition(pos, a.vals, rid);
    a.withId = cur->key.withId;
    a.id = rid;
    a.count = -1;
    a.op = forward ? Anchor::After : Anchor::Before;
  }
}

}  // namespace gadu
