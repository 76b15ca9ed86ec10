// File managers: one per table and thread. Opening, priming, the errors
// every operation answers, and the SQL of a table (the other operations are
// in the files filemanager_impl.h names).
#include <stdexcept>

#include "filemanager_impl.h"

namespace gadu {

using detail::KeySql;

namespace {
// With reporting on and a sink set, the sink's own return value replaces the level, so an
// operation's answer can be the sink's choice; otherwise the level comes back unchanged.
int answer(ErrorSink* sink, bool report, int level, const std::string& text) {
  if (report && sink) return sink->report(level, text);
  return level;
}
}  // namespace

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

// ---- the table's SQL ---------------------------------------------------------

TableSql* buildSql(std::unique_ptr<TableSql>& slot, const TableDef& t, const db::Dialect& d) {
  // The cache test compares the engine alone, so a slot must serve a single table. When the engine
  // changes the old TableSql is destroyed, and pointers or references into it die too.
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
  // With two fields the parameters run: 0 and 1 the fields, 2 the id, 3 the version that was read.
  // A row whose version has moved on matches nothing.
  s->update += "TV_VERSION = TV_VERSION + 1 WHERE TV_ID = ? AND TV_VERSION = ?";
  s->del = "DELETE FROM " + s->table + " WHERE TV_ID = ? AND TV_VERSION = ?";
  // fetch, pages and keys grow together in the order of t.keys, so one key index serves all three.
  for (const KeyDef& k : t.keys) {
    KeySql ks = detail::keySql(d, t, k);
    std::string where;
    for (std::size_t i = 0; i < ks.exprs.size(); ++i) where += (i ? " AND " : "") + ks.exprs[i] + " = ?";
    s->fetch.push_back(s->selectFrom + (where.empty() ? "" : " WHERE " + where) + " ORDER BY " +
                       detail::orderBy(ks, true) + " LIMIT 1");
    std::array<std::string, 6> pg;
    // fw picks the odd slots for forwards: 0/1 from the start, 2/3 from Set's values, 4/5 after a
    // row. Set's bounds are inclusive so that a matching row is itself read; those after a row are
    // strict, or that row would come twice.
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
  // Bits count identity fields, not all fields. With A (identity), B, C (identity) and mask 2, A
  // and B become ? and C takes the database's next value; the caller must bind just the ? fields,
  // in field order.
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
      // Returned whether bound or generated, so an identity field's result column does not depend
      // on the mask.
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

// ---- reporting ---------------------------------------------------------------

int FileManager::fail(Err e, const std::string& text, int level, bool report) {
  setError(e, text);
  return answer(errors_, report, level, text);
}

// Duplicates, refused writes and a lost connection answer Notify, and whatever remains is Fatal.
int FileManager::failDb(const db::DbError& e, bool report) {
  if (e.kind == db::DbError::Kind::Unique)
    return fail(Err::Duplicate, "Ya existe un registro con la misma clave en la tabla " + prefix_, Notify, report);
  if (e.kind == db::DbError::Kind::Busy || e.kind == db::DbError::Kind::ReadOnly)
    return fail(Err::Sql, db::writeRefusal(e), Notify, report);
  // a lost server is told in its one line; the caller keeps its input
  if (e.kind == db::DbError::Kind::Connection) return fail(Err::Sql, e.what(), Notify, report);
  // errText_ keeps the engine's bare message here, while the sink gets one that names the table.
  setError(Err::Sql, e.what());
  return answer(errors_, report, Fatal, "Error de la base de datos en la tabla " + prefix_ + ": " + e.what());
}

int FileManager::Impl::noDefinition(FileManager& fm, bool report) {
  return fm.fail(Err::NotOpen, "La tabla " + fm.prefix_ + " no tiene definición en el módulo de datos", Notify, report);
}

// ---- open / close ---------------------------------------------------------------

int FileManager::Open() {
  setError(Err::None);
  // A table without a definition still opens and counts; its reads then fail with Err::NotOpen.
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
  // A failed open returns before this, so it must not be paired with a Close.
  ++opens_;
  return Benign;
}

int FileManager::Close() {
  // Two opens need two closes before the cursor is dropped: the first leaves 1 and the reading
  // position intact. An extra Close stays at 0.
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
  // Zero id and version cut the buffer loose from the row it held before.
  r.rowId = 0;
  r.rowVersion = 0;
}

void FileManager::resetState() {
  impl_->resetCursor();
  impl_->sql.reset();
  opens_ = 0;
  errors_ = nullptr;
  setError(Err::None);
}

}  // namespace gadu
