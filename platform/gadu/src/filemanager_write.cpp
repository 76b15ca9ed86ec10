// File managers: inserting, changing and deleting the record's row.
#include "filemanager_impl.h"

namespace gadu {

namespace {

// The identity fields the record leaves to the database (zero): a bit per
// identity field, in the order of the fields.
unsigned identityMask(const TableDef& t, const Record& r) {
  // With two identity fields, the first 0 and the second 7, the mask is 1: bit 0 is set for the
  // number the database gives, bit 1 stays clear for the number the caller gave. insertRow
  // overwrites the zeros in the record, so the mask has to be taken before it runs.
  unsigned mask = 0, bit = 0;
  for (std::size_t i = 0; i < t.fields.size(); ++i)
    if (t.fields[i].identity) {
      if (r.at(i).n() == 0) mask |= 1u << bit;
      ++bit;
    }
  return mask;
}

// Runs the insert of `r` and takes back its row identity, version and the
// identity numbers the database gave.
void insertRow(db::Connection& c, TableSql& s, const TableDef& t, Record& r, unsigned mask) {
  db::Statement& st = c.prepare(insertSql(s, t, c.dialect(), mask));
  db::Run run(st);
  int p = 0;
  unsigned bit = 0;
  for (std::size_t i = 0; i < t.fields.size(); ++i) {
    // The bit advances on identity fields alone, because the test before it cuts the expression
    // short for the others. A field left to the database takes no parameter, so from there on p
    // falls behind i; the statement must come from the same mask.
    if (t.fields[i].identity && ((mask >> bit++) & 1u)) continue;
    detail::bindField(st, p++, r.at(i));
  }
  if (!st.step()) throw db::DbError(db::DbError::Kind::Other, 0, "la inserción no devolvió la fila", st.sql());
  r.rowId = st.getInt(0);
  r.rowVersion = st.getInt(1);
  int col = 2;
  // Identity numbers come back for the given fields too, in field order from column 2 on, after
  // the row identity and the version.
  for (std::size_t i = 0; i < t.fields.size(); ++i)
    if (t.fields[i].identity) r.at(i) = st.getInt(col++);
  while (st.step()) {
  }
}

// A number the caller gave is one the database never gives afterwards.
void raiseGivenMarks(db::Connection& c, const TableSql& s, const TableDef& t, const Record& r, unsigned mask) {
  const db::Dialect& d = c.dialect();
  unsigned bit = 0;
  for (std::size_t i = 0; i < t.fields.size(); ++i) {
    // By now the record also holds the numbers the database chose, so the mask and not the value
    // tells which ones the caller gave. A negative number raises nothing.
    if (!t.fields[i].identity || ((mask >> bit++) & 1u) || r.at(i).n() <= 0) continue;
    const std::string raise = d.raiseIdentityMark(s.table, d.ident(t.fields[i].name));
    if (raise.empty()) continue;
    db::Statement& up = c.prepare(raise);
    db::Run run(up);
    up.bindInt(0, r.at(i).n());
    while (up.step()) {
    }
  }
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

}  // namespace

int FileManager::Insert() { return insert(true); }
int FileManager::TryInsert() { return insert(false); }
int FileManager::Update() { return update(true); }
int FileManager::TryUpdate() { return update(false); }
int FileManager::Delete() { return remove(true); }
int FileManager::TryDelete() { return remove(false); }

int FileManager::insert(bool report) {
  setError(Err::None);
  if (!def()) return Impl::noDefinition(*this, report);
  const TableDef& t = *def();
  try {
    db::Connection& c = db::connection();
    detail::ensureSchema(c, t);
    TableSql* s = buildSql(impl_->sql, t, c.dialect());
    Record& r = record();
    const unsigned mask = identityMask(t, r);
    const db::Dialect& d = c.dialect();
    OpTx tx(c, d.locksIdentities());
    // The identities are locked inside the transaction and before the insert, and the marks are
    // raised before the commit, so the row and its marks belong to one unit of work.
    d.lockIdentities(c, s->table);
    insertRow(c, *s, t, r, mask);
    raiseGivenMarks(c, *s, t, r, mask);
    tx.commit();
    return Benign;
  } catch (const db::DbError& e) {
    return failDb(e, report);
  }
}

// Common frame of update and remove: it checks the record, opens the transaction and hands the
// body what it needs in a Change. The body must commit itself, and does so only once its statement
// has touched the row; its other returns leave the transaction uncommitted.
int FileManager::Impl::change(FileManager& fm, bool report, const char* verb, const char* lost,
                              const std::function<int(Change&)>& body) {
  fm.setError(Err::None);
  if (!fm.def()) return noDefinition(fm, report);
  const std::string& prefix = fm.prefix_;
  const TableDef& t = *fm.def();
  Record& r = fm.record();
  // A row identity of 0 marks a record that was never read, or was cleared or deleted since; there
  // is no row to aim at.
  if (r.rowId == 0)
    return fm.fail(Err::NotFound, "El registro de la tabla " + prefix + " no se leyó antes de " + verb, Notify,
                   report);
  const std::string conflict = "Otro usuario cambió o borró este registro de la tabla " + prefix +
                               " después de que usted lo leyó; " + lost + ". Vuelva a leerlo.";
  try {
    db::Connection& c = db::connection();
    detail::ensureSchema(c, t);
    TableSql* s = buildSql(fm.impl_->sql, t, c.dialect());
    const bool parent = isParent(t.prefix);
    OpTx tx(c, parent);
    // The stored row stays null unless the table is a parent, so a body must test w.parent before
    // it follows that pointer.
    Change w{t, r, c, *s, tx, parent, nullptr, conflict};
    // Child rows hang on the key values now in the database, which the caller may have edited in
    // the record. The stored row supplies the old ones, and a different version ends the call
    // before any child is looked at.
    if (parent) {
      w.stored = std::make_unique<Record>(t);
      if (!readById(c, *s, r.rowId, *w.stored) || w.stored->rowVersion != r.rowVersion)
        return fm.fail(Err::Conflict, conflict, Notify, report);
    }
    return body(w);
  } catch (const db::DbError& e) {
    return fm.failDb(e, report);
  }
}

int FileManager::update(bool report) {
  return Impl::change(*this, report, "cambiarlo", "sus cambios no se guardaron", [&](Impl::Change& w) {
    {
      db::Statement& st = w.c.prepare(w.s.update);
      db::Run run(st);
      int p = 0;
      for (std::size_t i = 0; i < w.t.fields.size(); ++i) detail::bindField(st, p++, w.r.at(i));
      st.bindInt(p++, w.r.rowId);
      st.bindInt(p++, w.r.rowVersion);
      st.step();
      // The row is addressed by identity and by the version that was read; no row touched means
      // that pair is no longer there.
      if (st.affected() != 1) return fail(Err::Conflict, w.conflict, Notify, report);
    }
    // The cascade compares the row as it was with the record as it is now, and runs before the
    // commit so that children and parent change together.
    if (w.parent) cascade(w.c, w.t, *w.stored, w.r, 0);
    w.tx.commit();
    // Moved on only after the commit: if that throws, the record keeps the version it was read
    // with.
    w.r.rowVersion += 1;
    return static_cast<int>(Benign);
  });
}

int FileManager::remove(bool report) {
  return Impl::change(*this, report, "borrarlo", "no se borró", [&](Impl::Change& w) {
    if (w.parent)
      if (const TableDef* child = childHolding(w.c, w.t, *w.stored))
        return fail(Err::Restricted,
                    "No se puede borrar el registro de la tabla " + w.t.prefix +
                        " porque tiene registros relacionados en la tabla " + child->prefix,
                    Notify, report);
    {
      db::Statement& st = w.c.prepare(w.s.del);
      db::Run run(st);
      st.bindInt(0, w.r.rowId);
      st.bindInt(1, w.r.rowVersion);
      st.step();
      if (st.affected() != 1) return fail(Err::Conflict, w.conflict, Notify, report);
    }
    w.tx.commit();
    // The field values stay, but with identity 0 a second Delete or an Update answers NotFound,
    // while Insert can store the record again.
    w.r.rowId = 0;
    w.r.rowVersion = 0;
    return static_cast<int>(Benign);
  });
}

}  // namespace gadu
