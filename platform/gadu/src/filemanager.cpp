// File managers: one per table and thread.
#include <array>
#include <map>
#include <unordered_map>

#include "gadu/files.h"
#include "internal.h"

namespace gadu {

using detail::KeySql;
using detail::KeyValue;

namespace {

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

// A savepoint (inside an open transaction) or a write transaction (when
// `needed`) around one file-manager operation; nothing otherwise.
class OpTx : public Savepoint {
 public:
  OpTx(db::Connection& c, bool needed) : Savepoint(c, needed || c.inTransaction()) {}
};

// The rows of an application statement, read to their end as soon as it
// runs: no statement stays open on the connection while the caller takes
// them one by one (an open read on SQLite would hold its snapshot and keep
// the session from writing after another one wrote).
class TakenRows final : public db::Statement {
 public:
  explicit TakenRows(const db::Statement& from) {
    sql_ = from.sql();
    for (int c = 0; c < from.columnCount(); ++c) names_.push_back(from.columnName(c));
  }
  void take(const db::Statement& st) {
    std::vector<Cell>& row = rows_.emplace_back(names_.size());
    for (std::size_t c = 0; c < names_.size(); ++c) {
      const int i = static_cast<int>(c);
      Cell& cell = row[c];
      cell.kind = st.columnKind(i);
      if (cell.kind == 'N') continue;
      // numbers before the text: SQLite converts a column's value in place
      cell.i = st.getInt(i);
      cell.r = st.getReal(i);
      cell.t.assign(st.getText(i));
    }
  }
  bool step() override {
    if (at_ + 1 >= static_cast<std::ptrdiff_t>(rows_.size())) {
      at_ = static_cast<std::ptrdiff_t>(rows_.size());
      return false;
    }
    ++at_;
    return true;
  }
  void reset() override { at_ = -1; }
  void bindNull(int) override { refuse(); }
  void bindInt(int, std::int64_t) override { refuse(); }
  void bindReal(int, double) override { refuse(); }
  void bindText(int, std::string_view) override { refuse(); }
  void bindDecimal(int, const rt::Decimal&) override { refuse(); }
  int columnCount() const override { return static_cast<int>(names_.size()); }
  std::string columnName(int c) const override { return names_[static_cast<std::size_t>(c)]; }
  bool isNull(int c) const override { return cell(c).kind == 'N'; }
  char columnKind(int c) const override { return cell(c).kind; }
  std::int64_t getInt(int c) const override { return cell(c).i; }
  double getReal(int c) const override { return cell(c).r; }
  std::string_view getText(int c) const override { return cell(c).t; }
  rt::Decimal getDecimal(int c, int decimals) const override {
    const Cell& v = cell(c);
    switch (v.kind) {
      case 'N': return rt::Decimal::fromUnits(0, decimals);
      case 'I': return rt::Decimal(v.i).rescaled(decimals);
      case 'R': return rt::Decimal::fromDouble(v.r, decimals);
      default:
        try {
          return rt::Decimal::parse(rt::trim(v.t)).rescaled(decimals);
        } catch (const rt::ValueError&) {
          return rt::Decimal::fromDouble(v.r, decimals);
        }
    }
  }
  std::int64_t affected() const override { return 0; }

 private:
  struct Cell {
    char kind = 'N';
    std::int64_t i = 0;
    double r = 0;
    std::string t;
  };
  const Cell& cell(int c) const {
    return rows_[static_cast<std::size_t>(at_)][static_cast<std::size_t>(c)];
  }
  [[noreturn]] void refuse() const {
    throw db::DbError(db::DbError::Kind::Other, 0, "las filas leídas no admiten parámetros", sql_);
  }
  std::vector<std::string> names_;
  std::vector<std::vector<Cell>> rows_;
  std::ptrdiff_t at_ = -1;
};

struct ThreadFiles {
  std::unordered_map<std::string, std::unique_ptr<FileManager>> files;
  std::unordered_map<std::string, std::unique_ptr<RelationManager>> relations;
};
thread_local ThreadFiles threadFiles;

constexpr std::size_t kPage = 20;

}  // namespace

// The SQL of one table for one engine, built once.
struct TableSql {
  db::Engine engine;
  std::string table, cols, selectFrom, byId, update, del, existsById;
  std::vector<KeySql> keys;
  std::vector<std::string> fetch;  // per key
  // per key: the page reads from the start, from Set's values and after a
  // row, each forwards and backwards
  std::vector<std::array<std::string, 6>> pages;
  std::map<unsigned, std::string> insert;  // by mask of identity fields left to the database
};

struct FileManager::Impl {
  const TableEntry* entry = nullptr;
  std::unique_ptr<TableSql> sql;

  // sequential reading in a key's order
  enum class Anchor { None, SetStart, SetValues, AtRow, AtStart, AtEnd };
  int key = -1;
  Anchor anchor = Anchor::None;
  std::vector<KeyValue> setValues;   // Set's values
  std::vector<KeyValue> rowValues;   // key values of the row last read
  std::int64_t rowId = 0;
  std::vector<std::vector<Record::Slot>> page;
  std::vector<std::pair<std::int64_t, std::int64_t>> pageIds;
  std::size_t pageCount = 0, pagePos = 0;
  bool pageForward = true, pageShort = false;
  std::uint64_t pageSerial = 0;

  // an application SQL statement's rows
  std::unique_ptr<db::Statement> result;
  bool resultPending = false;  // the first row is read and not yet delivered
  bool resultDone = false;     // the last statement gave no rows: Next answers the end
  std::vector<int> resultMap;  // column -> field index, -2 id, -3 version, -1 none
  std::vector<std::string> resultColumns, resultRow;

  void resetCursor() {
    anchor = Anchor::None;
    key = -1;
    pageCount = pagePos = 0;
    result.reset();
    resultPending = false;
    resultDone = false;
  }
};

FileManager::FileManager(const std::string& prefix) : impl_(std::make_unique<Impl>()), prefix_(prefix) {
  impl_->entry = findTable(prefix);
}
FileManager::~FileManager() = default;

const TableDef* FileManager::def() const { return impl_->entry ? impl_->entry->def : nullptr; }

Record& FileManager::record() const {
  if (!impl_->entry || !impl_->entry->record)
    throw std::logic_error("la tabla " + prefix_ + " no tiene definición en el módulo de datos");
  return impl_->entry->record();
}

void FileManager::SetErrors(ErrorSink* errors) { errors_ = errors; }

void FileManager::setError(Err e, std::string text) {
  err_ = e;
  errText_ = std::move(text);
}

namespace {

TableSql* buildSql(std::unique_ptr<TableSql>& slot, const TableDef& t, const db::Dialect& d) {
  if (slot && slot->engine == d.engine()) return slot.get();
  auto s = std::make_unique<TableSql>();
  s->engine = d.engine();
  s->table = d.ident(t.prefix);
  s->cols = detail::columnList(d, t);
  s->selectFrom = "SELECT " + s->cols + " FROM " + s->table;
  s->byId = s->selectFrom + " WHERE TV_ID = ?";
  s->existsById = "SELECT TV_VERSION FROM " + s->table + " WHERE TV_ID = ?";
  s->update = "UPDATE " + s->table + " SET ";
  for (const FieldDef& f : t.fields) s->update += d.ident(f.name) + " = ?, ";
  s->update += "TV_VERSION = TV_VERSION + 1 WHERE TV_ID = ? AND TV_VERSION = ?";
  s->del = "DELETE FROM " + s->table + " WHERE TV_ID = ? AND TV_VERSION = ?";
  for (const KeyDef& k : t.keys) {
    KeySql ks = detail::keySql(d, t, k);
    std::string where;
    for (std::size_t i = 0; i < ks.exprs.size(); ++i) where += (i ? " AND " : "") + ks.exprs[i] + " = ?";
    s->fetch.push_back(s->selectFrom + (where.empty() ? "" : " WHERE " + where) + " ORDER BY " +
                       detail::orderBy(ks, true) + " LIMIT 1");
    std::array<std::string, 6> pg;
    for (int fw = 0; fw < 2; ++fw) {
      std::string tail = " ORDER BY " + detail::orderBy(ks, fw == 1) + " LIMIT " + std::to_string(kPage);
      pg[0 + fw] = s->selectFrom + tail;
      pg[2 + fw] = s->selectFrom + " WHERE " + detail::keysetCondition(ks, fw ? ">=" : "<=", -1, false) + tail;
      pg[4 + fw] = s->selectFrom + " WHERE " + detail::keysetCondition(ks, fw ? ">" : "<", -1, ks.withId) + tail;
    }
    s->pages.push_back(std::move(pg));
    s->keys.push_back(std::move(ks));
  }
  slot = std::move(s);
  return slot.get();
}

// The insert of a row, by the identity fields left to the database (bit
// per identity field of `mask`): each gets the dialect's next free value;
// on an engine that writes the row identity itself, TV_ID too.
const std::string& insertSql(TableSql& s, const TableDef& t, const db::Dialect& d, unsigned mask) {
  auto it = s.insert.find(mask);
  if (it != s.insert.end()) return it->second;
  std::string cols, vals, ret = "TV_ID, TV_VERSION";
  if (d.insertWritesRowId()) {
    cols = "TV_ID";
    vals = d.nextIdentity(s.table, d.ident("TV_ID"));
  }
  unsigned bit = 0;
  for (const FieldDef& f : t.fields) {
    bool auto_ = false;
    if (f.identity) {
      auto_ = (mask >> bit) & 1u;
      ++bit;
      ret += ", " + d.ident(f.name);
    }
    cols += (cols.empty() ? "" : ", ") + d.ident(f.name);
    if (auto_)
      vals += (vals.empty() ? "" : ", ") + d.nextIdentity(s.table, d.ident(f.name));
    else
      vals += vals.empty() ? "?" : ", ?";
  }
  std::string sql = "INSERT INTO " + s.table + " (" + cols + ") VALUES (" + vals + ") RETURNING " + ret;
  return s.insert.emplace(mask, std::move(sql)).first->second;
}

}  // namespace

// ---- reporting ---------------------------------------------------------------

#define GADU_GUARD_DEF()                                                                        \
  if (!def()) {                                                                                 \
    return fail(Err::NotOpen, "La tabla " + prefix_ + " no tiene definición en el módulo de datos", Notify, report); \
  }

namespace {
int answer(ErrorSink* sink, bool report, int level, const std::string& text) {
  if (report && sink) return sink->report(level, text);
  return level;
}
}  // namespace

// ---- open / close ---------------------------------------------------------------

int FileManager::Open() {
  setError(Err::None);
  if (def()) {
    try {
      detail::ensureSchema(db::connection(), *def());
    } catch (const db::DbError& e) {
      const bool refused = e.kind == db::DbError::Kind::Busy || e.kind == db::DbError::Kind::ReadOnly;
      const std::string why = refused ? db::writeRefusal(e) : std::string(e.what());
      setError(Err::Sql, "No se pudo abrir la tabla " + prefix_ + ": " + why);
      return answer(errors_, true, Fatal, errText_);
    }
  }
  ++opens_;
  return Benign;
}

int FileManager::Close() {
  if (opens_ > 0) --opens_;
  if (opens_ == 0) impl_->resetCursor();
  return Benign;
}

void FileManager::PrimeRecord() {
  if (!def()) return;
  Record& r = record();
  r.clear();
  for (std::size_t i = 0; i < def()->fields.size(); ++i)
    if (!def()->fields[i].initial.empty()) r.at(i) = def()->fields[i].initial;
  r.rowId = 0;
  r.rowVersion = 0;
}

// ---- reading by key ----------------------------------------------------------------

namespace {
int keyIndex(const TableDef& t, const Key& k) {
  for (std::size_t i = 0; i < t.keys.size(); ++i)
    if (rt::sameText(t.keys[i].name, k.name())) return static_cast<int>(i);
  return -1;
}
}  // namespace

int FileManager::Fetch(const Key& key) { return fetch(key, true); }
int FileManager::TryFetch(const Key& key) { return fetch(key, false); }

int FileManager::fetch(const Key& key, bool report) {
  setError(Err::None);
  GADU_GUARD_DEF();
  int k = keyIndex(*def(), key);
  if (k < 0) return fail(Err::NoKey, "La tabla " + prefix_ + " no tiene la clave " + key.name(), Fatal, report);
  try {
    db::Connection& c = db::connection();
    detail::ensureSchema(c, *def());
    TableSql* s = buildSql(impl_->sql, *def(), c.dialect());
    const KeySql& ks = s->keys[static_cast<std::size_t>(k)];
    Record& r = record();
    db::Statement& st = c.prepare(s->fetch[static_cast<std::size_t>(k)]);
    db::Run run(st);
    for (std::size_t i = 0; i < ks.fields.size(); ++i)
      detail::bindKeyValue(st, static_cast<int>(i),
                           detail::keyValue(c.dialect(), r.at(static_cast<std::size_t>(ks.fields[i])), ks.def->nocase));
    if (!st.step())
      return fail(Err::NotFound, "No se encontró el registro buscado en la tabla " + prefix_, Notify, report);
    detail::readRow(st, 0, r);
    return Benign;
  } catch (const db::DbError& e) {
    return failDb(e, report);
  }
}

int FileManager::fail(Err e, const std::string& text, int level, bool report) {
  setError(e, text);
  return answer(errors_, report, level, text);
}

int FileManager::failDb(const db::DbError& e, bool report) {
  if (e.kind == db::DbError::Kind::Unique)
    return fail(Err::Duplicate, "Ya existe un registro con la misma clave en la tabla " + prefix_, Notify, report);
  if (e.kind == db::DbError::Kind::Busy || e.kind == db::DbError::Kind::ReadOnly)
    return fail(Err::Sql, db::writeRefusal(e), Notify, report);
  // a lost server is told in its one line; the caller keeps its input
  if (e.kind == db::DbError::Kind::Connection) return fail(Err::Sql, e.what(), Notify, report);
  setError(Err::Sql, e.what());
  return answer(errors_, report, Fatal, "Error de la base de datos en la tabla " + prefix_ + ": " + e.what());
}

// ---- writing ------------------------------------------------------------------------

int FileManager::Insert() { return insert(true); }
int FileManager::TryInsert() { return insert(false); }
int FileManager::Update() { return update(true); }
int FileManager::TryUpdate() { return update(false); }
int FileManager::Delete() { return remove(true); }
int FileManager::TryDelete() { return remove(false); }

int FileManager::insert(bool report) {
  setError(Err::None);
  GADU_GUARD_DEF();
  const TableDef& t = *def();
  try {
    db::Connection& c = db::connection();
    detail::ensureSchema(c, t);
    TableSql* s = buildSql(impl_->sql, t, c.dialect());
    Record& r = record();
    unsigned mask = 0, bit = 0;
    for (std::size_t i = 0; i < t.fields.size(); ++i)
      if (t.fields[i].identity) {
        if (r.at(i).n() == 0) mask |= 1u << bit;
        ++bit;
      }
    const db::Dialect& d = c.dialect();
    OpTx tx(c, d.locksIdentities());
    d.lockIdentities(c, s->table);
    db::Statement& st = c.prepare(insertSql(*s, t, c.dialect(), mask));
    {
      db::Run run(st);
      int p = 0;
      bit = 0;
      for (std::size_t i = 0; i < t.fields.size(); ++i) {
        if (t.fields[i].identity && ((mask >> bit++) & 1u)) continue;
        detail::bindField(st, p++, r.at(i));
      }
      if (!st.step()) throw db::DbError(db::DbError::Kind::Other, 0, "la inserción no devolvió la fila", st.sql());
      r.rowId = st.getInt(0);
      r.rowVersion = st.getInt(1);
      int col = 2;
      for (std::size_t i = 0; i < t.fields.size(); ++i)
        if (t.fields[i].identity) r.at(i) = st.getInt(col++);
      while (st.step()) {
      }
    }
    // A number the caller gave is one the database never gives afterwards.
    bit = 0;
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
      if (!t.fields[i].identity || ((mask >> bit++) & 1u) || r.at(i).n() <= 0) continue;
      const std::string raise = d.raiseIdentityMark(s->table, d.ident(t.fields[i].name));
      if (raise.empty()) continue;
      db::Statement& up = c.prepare(raise);
      db::Run run(up);
      up.bindInt(0, r.at(i).n());
      while (up.step()) {
      }
    }
    tx.commit();
    return Benign;
  } catch (const db::DbError& e) {
    return failDb(e, report);
  }
}

namespace {

bool sameValue(const Field& a, const Field& b) {
  if (a.def().isText()) return a.clip() == b.clip();
  if (a.def().type == Type::REAL) return a.real() == b.real();
  if (a.def().type == Type::DECIMAL) return a.dec() == b.dec();
  return a.n() == b.n();
}

bool isParent(const std::string& prefix) {
  for (const RelationDef* r : relationsOf(prefix))
    if (rt::sameText(r->parent, prefix) && findTable(r->child) && findTable(r->child)->def) return true;
  return false;
}

// Reads the stored row with that identity into `out`; false when gone.
bool readById(db::Connection& c, TableSql& s, std::int64_t id, Record& out) {
  db::Statement& st = c.prepare(s.byId);
  db::Run run(st);
  st.bindInt(0, id);
  if (!st.step()) return false;
  detail::readRow(st, 0, out);
  return true;
}

// Carries a parent's changed code into its children (and theirs). A chain
// of relations deeper than any the tables define is a loop among them: the
// change is refused whole rather than carried part of the way.
void cascade(db::Connection& c, const TableDef& parent, const Record& before, const Record& after, int depth) {
  if (depth > 16)
    throw db::DbError(db::DbError::Kind::Other, 0,
                      "El cambio de código de " + parent.prefix +
                          " pasa por más de 16 tablas relacionadas; no se guardó nada");
  const db::Dialect& d = c.dialect();
  for (const RelationDef* rel : relationsOf(parent.prefix)) {
    if (!rt::sameText(rel->parent, parent.prefix)) continue;
    const TableEntry* ce = findTable(rel->child);
    if (!ce || !ce->def) continue;
    const TableDef& child = *ce->def;
    bool changed = false;
    for (const auto& [pf, cf] : rel->link) changed = changed || !sameValue(*before.field(pf), *after.field(pf));
    if (!changed) continue;
    detail::ensureSchema(c, child);
    std::string table = d.ident(child.prefix), where;
    for (const auto& [pf, cf] : rel->link) where += (where.empty() ? "" : " AND ") + d.ident(cf) + " = ?";
    if (!isParent(child.prefix)) {
      std::string sql = "UPDATE " + table + " SET ";
      for (const auto& [pf, cf] : rel->link) sql += d.ident(cf) + " = ?, ";
      sql += "TV_VERSION = TV_VERSION + 1 WHERE " + where;
      db::Statement& st = c.prepare(sql);
      db::Run run(st);
      int p = 0;
      for (const auto& [pf, cf] : rel->link) detail::bindField(st, p++, *after.field(pf));
      for (const auto& [pf, cf] : rel->link) detail::bindField(st, p++, *before.field(pf));
      st.step();
      continue;
    }
    // The child is a parent itself: row by row, so its own children follow.
    std::vector<std::unique_ptr<Record>> rows;
    {
      db::Statement& st = c.prepare("SELECT " + detail::columnList(d, child) + " FROM " + table + " WHERE " + where);
      db::Run run(st);
      int p = 0;
      for (const auto& [pf, cf] : rel->link) detail::bindField(st, p++, *before.field(pf));
      while (st.step()) {
        rows.push_back(std::make_unique<Record>(child));
        detail::readRow(st, 0, *rows.back());
      }
    }
    std::string sql = "UPDATE " + table + " SET ";
    for (const auto& [pf, cf] : rel->link) sql += d.ident(cf) + " = ?, ";
    sql += "TV_VERSION = TV_VERSION + 1 WHERE TV_ID = ?";
    for (auto& old : rows) {
      Record now(child);
      now = *old;
      for (const auto& [pf, cf] : rel->link) *now.field(cf) = *after.field(pf);
      {
        db::Statement& st = c.prepare(sql);
        db::Run run(st);
        int p = 0;
        for (const auto& [pf, cf] : rel->link) detail::bindField(st, p++, *now.field(cf));
        st.bindInt(p, old->rowId);
        st.step();
      }
      cascade(c, child, *old, now, depth + 1);
    }
  }
}

}  // namespace

int FileManager::update(bool report) {
  setError(Err::None);
  GADU_GUARD_DEF();
  const TableDef& t = *def();
  Record& r = record();
  if (r.rowId == 0)
    return fail(Err::NotFound, "El registro de la tabla " + prefix_ + " no se leyó antes de cambiarlo", Notify, report);
  const std::string conflict = "Otro usuario cambió o borró este registro de la tabla " + prefix_ +
                               " después de que usted lo leyó; sus cambios no se guardaron. Vuelva a leerlo.";
  try {
    db::Connection& c = db::connection();
    detail::ensureSchema(c, t);
    TableSql* s = buildSql(impl_->sql, t, c.dialect());
    bool parent = isParent(t.prefix);
    OpTx tx(c, parent);
    std::unique_ptr<Record> before;
    if (parent) {
      before = std::make_unique<Record>(t);
      if (!readById(c, *s, r.rowId, *before) || before->rowVersion != r.rowVersion)
        return fail(Err::Conflict, conflict, Notify, report);
    }
    {
      db::Statement& st = c.prepare(s->update);
      db::Run run(st);
      int p = 0;
      for (std::size_t i = 0; i < t.fields.size(); ++i) detail::bindField(st, p++, r.at(i));
      st.bindInt(p++, r.rowId);
      st.bindInt(p++, r.rowVersion);
      st.step();
      if (st.affected() != 1) return fail(Err::Conflict, conflict, Notify, report);
    }
    if (parent) cascade(c, t, *before, r, 0);
    tx.commit();
    r.rowVersion += 1;
    return Benign;
  } catch (const db::DbError& e) {
    return failDb(e, report);
  }
}

int FileManager::remove(bool report) {
  setError(Err::None);
  GADU_GUARD_DEF();
  const TableDef& t = *def();
  Record& r = record();
  if (r.rowId == 0)
    return fail(Err::NotFound, "El registro de la tabla " + prefix_ + " no se leyó antes de borrarlo", Notify, report);
  const std::string conflict = "Otro usuario cambió o borró este registro de la tabla " + prefix_ +
                               " después de que usted lo leyó; no se borró. Vuelva a leerlo.";
  try {
    db::Connection& c = db::connection();
    detail::ensureSchema(c, t);
    TableSql* s = buildSql(impl_->sql, t, c.dialect());
    bool parent = isParent(t.prefix);
    OpTx tx(c, parent);
    if (parent) {
      Record stored(t);
      if (!readById(c, *s, r.rowId, stored) || stored.rowVersion != r.rowVersion)
        return fail(Err::Conflict, conflict, Notify, report);
      const db::Dialect& d = c.dialect();
      for (const RelationDef* rel : relationsOf(t.prefix)) {
        if (!rt::sameText(rel->parent, t.prefix)) continue;
        const TableEntry* ce = findTable(rel->child);
        if (!ce || !ce->def) continue;
        detail::ensureSchema(c, *ce->def);
        std::string sql = "SELECT 1 FROM " + d.ident(ce->def->prefix) + " WHERE ";
        bool first = true;
        for (const auto& [pf, cf] : rel->link) {
          sql += (first ? "" : " AND ") + d.ident(cf) + " = ?";
          first = false;
        }
        sql += " LIMIT 1";
        db::Statement& st = c.prepare(sql);
        db::Run run(st);
        int p = 0;
        for (const auto& [pf, cf] : rel->link) detail::bindField(st, p++, *stored.field(pf));
        if (st.step())
          return fail(Err::Restricted,
                      "No se puede borrar el registro de la tabla " + t.prefix +
                          " porque tiene registros relacionados en la tabla " + ce->def->prefix,
                      Notify, report);
      }
    }
    {
      db::Statement& st = c.prepare(s->del);
      db::Run run(st);
      st.bindInt(0, r.rowId);
      st.bindInt(1, r.rowVersion);
      st.step();
      if (st.affected() != 1) return fail(Err::Conflict, conflict, Notify, report);
    }
    tx.commit();
    r.rowId = 0;
    r.rowVersion = 0;
    return Benign;
  } catch (const db::DbError& e) {
    return failDb(e, report);
  }
}

// ---- sequential reading --------------------------------------------------------------

void FileManager::Set(const Key& key, bool fromRecord) {
  setError(Err::None);
  Impl& m = *impl_;
  m.resetCursor();
  if (!def()) return;
  m.key = keyIndex(*def(), key);
  if (m.key < 0) return;
  m.anchor = fromRecord ? Impl::Anchor::SetValues : Impl::Anchor::SetStart;
  if (fromRecord) {
    const db::Dialect& d = db::connection().dialect();
    const KeyDef& kd = def()->keys[static_cast<std::size_t>(m.key)];
    m.setValues.clear();
    for (const std::string& f : kd.fields) m.setValues.push_back(detail::keyValue(d, *record().field(f), kd.nocase));
  }
}

int FileManager::Next() { return step(true); }
int FileManager::Previous() { return step(false); }

int FileManager::step(bool forward) {
  setError(Err::None);
  Impl& m = *impl_;
  if (m.result) return sqlNext();
  if (m.resultDone) return fail(Err::NotFound, "Fin del archivo " + prefix_, Notify, false);
  if (!def()) return fail(Err::NotOpen, "La tabla " + prefix_ + " no tiene definición en el módulo de datos", Notify, false);
  if (m.key < 0 || m.anchor == Impl::Anchor::None)
    return fail(Err::NoKey, "No se indicó el orden de lectura de la tabla " + prefix_, Fatal, false);
  try {
    db::Connection& c = db::connection();
    const TableDef& t = *def();
    bool samePage = m.pageSerial == c.serial() && m.pageForward == forward && m.pageCount > 0;
    if (samePage && m.pagePos < m.pageCount) {
      deliver(forward);
      return Benign;
    }
    if (samePage && m.pageShort) {
      m.anchor = forward ? Impl::Anchor::AtEnd : Impl::Anchor::AtStart;
      m.pageCount = m.pagePos = 0;
      return fail(Err::NotFound, "Fin del archivo " + prefix_, Notify, false);
    }
    if ((forward && m.anchor == Impl::Anchor::AtEnd) || (!forward && m.anchor == Impl::Anchor::AtStart))
      return fail(Err::NotFound, "Fin del archivo " + prefix_, Notify, false);
    detail::ensureSchema(c, t);
    TableSql* s = buildSql(m.sql, t, c.dialect());
    const KeySql& ks = s->keys[static_cast<std::size_t>(m.key)];
    const std::vector<KeyValue>* vals = nullptr;
    bool withId = false;
    int variant = 0;
    switch (m.anchor) {
      case Impl::Anchor::SetValues:
        variant = 2;
        vals = &m.setValues;
        break;
      case Impl::Anchor::AtRow:
        variant = 4;
        vals = &m.rowValues;
        withId = ks.withId;
        break;
      default:
        break;
    }
    const std::string& sql = s->pages[static_cast<std::size_t>(m.key)][static_cast<std::size_t>(variant + (forward ? 1 : 0))];
    db::Statement& st = c.prepare(sql);
    db::Run run(st);
    if (vals) detail::bindKeyset(st, 0, *vals, withId, m.rowId, detail::keysetBound(ks));
    if (m.page.size() < kPage) {
      m.page.resize(kPage);
      m.pageIds.resize(kPage);
    }
    std::size_t n = 0;
    while (n < kPage && st.step()) {
      detail::readSlots(st, 0, t, m.page[n], m.pageIds[n].first, m.pageIds[n].second);
      ++n;
    }
    m.pageCount = n;
    m.pagePos = 0;
    m.pageForward = forward;
    m.pageShort = n < kPage;
    m.pageSerial = c.serial();
    if (n == 0) {
      m.anchor = forward ? Impl::Anchor::AtEnd : Impl::Anchor::AtStart;
      return fail(Err::NotFound, "Fin del archivo " + prefix_, Notify, false);
    }
    deliver(forward);
    return Benign;
  } catch (const db::DbError& e) {
    return failDb(e, false);
  }
}

void FileManager::deliver(bool) {
  Impl& m = *impl_;
  Record& r = record();
  const TableDef& t = *def();
  std::vector<Record::Slot>& row = m.page[m.pagePos];
  for (std::size_t i = 0; i < t.fields.size(); ++i) std::swap(r.slot(i), row[i]);
  r.rowId = m.pageIds[m.pagePos].first;
  r.rowVersion = m.pageIds[m.pagePos].second;
  ++m.pagePos;
  // the row just read is the position the next read continues from; taken
  // now, as the caller may change the buffer before reading on
  const KeySql& ks = m.sql->keys[static_cast<std::size_t>(m.key)];
  m.rowValues.resize(ks.fields.size());
  for (std::size_t i = 0; i < ks.fields.size(); ++i) {
    std::size_t f = static_cast<std::size_t>(ks.fields[i]);
    const FieldDef& fd = t.fields[f];
    KeyValue& v = m.rowValues[i];
    if (fd.isText()) {
      v.kind = KeyValue::Text;
      const std::string& text = r.slot(f).text;
      std::size_t n = text.size();
      while (n > 0 && text[n - 1] == ' ') --n;
      v.t.assign(text, 0, n);
      if (ks.def->nocase) v.t = fold(v.t);
    } else {
      v = detail::keyValue(db::connection().dialect(), r.at(f), ks.def->nocase);
    }
  }
  m.rowId = r.rowId;
  m.anchor = Impl::Anchor::AtRow;
}

// ---- SQL statements sent as text ---------------------------------------------------------

int FileManager::Sql(const std::string& text) {
  setError(Err::None);
  Impl& m = *impl_;
  m.resetCursor();
  m.resultColumns.clear();
  m.resultRow.clear();
  try {
    db::Connection& c = db::connection();
    if (def()) detail::ensureSchema(c, *def());
    std::unique_ptr<db::Statement> st;
    bool row = false;
    {
      OpTx tx(c, false);
      std::unique_ptr<db::Statement> run = c.prepareNew(text);
      bool more = run->step();
      if (run->columnCount() > 0) {
        auto rows = std::make_unique<TakenRows>(*run);
        for (; more; more = run->step()) rows->take(*run);
        run.reset();  // finalized: the read ends here
        row = rows->step();
        st = std::move(rows);
      } else {
        st = std::move(run);
      }
      tx.commit();
    }
    int cols = st->columnCount();
    m.resultDone = !row;
    if (!row && cols == 0) return Benign;
    for (int i = 0; i < cols; ++i) m.resultColumns.push_back(st->columnName(i));
    // "SELECT *" of this very table maps columns by name (a column a later
    // definition added sits after the hidden ones); otherwise by position.
    m.resultMap.assign(static_cast<std::size_t>(cols), -1);
    if (def()) {
      const auto& phys = c.physicalColumns[def()->prefix];
      bool byName = phys.size() == static_cast<std::size_t>(cols);
      for (int i = 0; byName && i < cols; ++i)
        byName = rt::sameText(phys[static_cast<std::size_t>(i)], m.resultColumns[static_cast<std::size_t>(i)]);
      int pos = 0;
      for (int i = 0; i < cols; ++i) {
        const std::string& name = m.resultColumns[static_cast<std::size_t>(i)];
        int& to = m.resultMap[static_cast<std::size_t>(i)];
        if (rt::sameText(name, "TV_ID"))
          to = -2;
        else if (rt::sameText(name, "TV_VERSION"))
          to = -3;
        else if (byName)
          to = def()->fieldIndex(name);
        else
          to = pos < static_cast<int>(def()->fields.size()) ? pos++ : -1;
      }
    }
    if (!row) return Benign;  // a query without rows: Next answers the end
    m.result = std::move(st);
    m.resultPending = true;
    return Benign;
  } catch (const db::DbError& e) {
    setError(Err::Sql, e.what());
    return Fatal;
  }
}

int FileManager::sqlNext() {
  Impl& m = *impl_;
  try {
    // The rows were all taken when the statement ran: they are read to
    // their end even when the connection was opened again since.
    if (!m.resultPending && !m.result->step()) {
      m.result.reset();
      m.resultDone = true;
      return fail(Err::NotFound, "Fin del archivo " + prefix_, Notify, false);
    }
    m.resultPending = false;
    db::Statement& st = *m.result;
    int cols = st.columnCount();
    m.resultRow.resize(static_cast<std::size_t>(cols));
    for (int i = 0; i < cols; ++i) m.resultRow[static_cast<std::size_t>(i)].assign(st.getText(i));
    if (def()) {
      Record& r = record();
      bool idSeen = false;
      for (int i = 0; i < cols; ++i) {
        int to = m.resultMap[static_cast<std::size_t>(i)];
        if (to >= 0)
          detail::readValue(st, i, r, static_cast<std::size_t>(to));
        else if (to == -2) {
          r.rowId = st.getInt(i);
          idSeen = true;
        } else if (to == -3)
          r.rowVersion = st.getInt(i);
      }
      if (!idSeen) {
        r.rowId = 0;
        r.rowVersion = 0;
      }
    }
    return Benign;
  } catch (const db::DbError& e) {
    m.result.reset();
    setError(Err::Sql, e.what());
    return Fatal;
  }
}

const std::vector<std::string>& FileManager::resultColumns() const { return impl_->resultColumns; }
const std::vector<std::string>& FileManager::resultRow() const { return impl_->resultRow; }

void FileManager::resetState() {
  impl_->resetCursor();
  impl_->sql.reset();
  opens_ = 0;
  errors_ = nullptr;
  setError(Err::None);
}

// ---- per thread ----------------------------------------------------------------------------

FileManager& access(std::string_view prefix) {
  std::string key = upperAscii(prefix);
  auto it = threadFiles.files.find(key);
  if (it != threadFiles.files.end()) return *it->second;
  const TableEntry* e = findTable(key);
  if (!e) throw std::invalid_argument("El módulo de datos no tiene la tabla " + std::string(prefix));
  std::string name = e->def ? e->def->prefix : key;
  auto fm = std::make_unique<FileManager>(name);
  FileManager& ref = *fm;
  threadFiles.files.emplace(key, std::move(fm));
  return ref;
}

RelationManager& relate(std::string_view prefix) {
  std::string key = upperAscii(prefix);
  auto it = threadFiles.relations.find(key);
  if (it != threadFiles.relations.end()) return *it->second;
  access(prefix);  // unknown tables are refused there
  auto rm = std::make_unique<RelationManager>(key);
  RelationManager& ref = *rm;
  threadFiles.relations.emplace(key, std::move(rm));
  return ref;
}

void resetThread() {
  for (auto& [k, fm] : threadFiles.files) fm->resetState();
  for (const std::string& n : tableNames()) {
    const TableEntry* e = findTable(n);
    if (e && e->def && e->record) e->record().clear();
  }
  db::closeConnection();
}

}  // namespace gadu
