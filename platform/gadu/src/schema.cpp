// The schema built from the table definitions, and the SQL pieces that
// follow from them (key expressions, column lists, values as bound).
#include <algorithm>
#include <charconv>
#include <iterator>

#include "gadu/files.h"
#include "internal.h"

namespace gadu::detail {

namespace {

std::string columnDdl(const db::Dialect& d, const FieldDef& f) {
  std::string col = d.ident(f.name) + " ";
  switch (f.type) {
    case Type::STRING:
    case Type::CSTRING:
      return col + d.textType(f.capacity()) + " NOT NULL DEFAULT ''";
    case Type::BYTE:
    case Type::SHORT:
    case Type::LONG:
    case Type::TIME:
      if (f.identity) return d.identityColumn(col);
      if (f.nullable) return col + "INTEGER";
      return col + "INTEGER NOT NULL DEFAULT 0";
    case Type::REAL:
      return col + d.realType() + " NOT NULL DEFAULT 0";
    case Type::DECIMAL:
      return col + d.decimalType(f.size > 0 ? f.size : 15, f.decimals) + " NOT NULL DEFAULT 0";
    case Type::DATE:
      return col + "DATE";
  }
  return col;
}

// The columns of table `name`, in table order; none when it is missing.
std::vector<std::string> readColumns(db::Connection& c, const std::string& name) {
  return c.dialect().columns(c, name);
}

// The columns of whole-number fields that take NULL but refuse it in a
// table made before they did.
std::vector<const FieldDef*> strictNullableColumns(db::Connection& c, const TableDef& def) {
  std::vector<const FieldDef*> strict;
  for (const FieldDef& f : def.fields)
    if (f.nullable && c.dialect().refusesNull(c, def.prefix, f.name)) strict.push_back(&f);
  return strict;
}

// The identity columns of a table.
std::vector<std::string> identityColumns(const TableDef& def) {
  std::vector<std::string> cols;
  for (const FieldDef& f : def.fields)
    if (f.identity) cols.push_back(f.name);
  return cols;
}

bool hasColumn(const std::vector<std::string>& cols, const std::string& name) {
  for (const std::string& have : cols)
    if (rt::sameText(have, name)) return true;
  return false;
}

// The greatest number in a column of a table; 0 when either is missing.
std::int64_t greatestIn(db::Connection& c, const std::string& table, const std::string& column) {
  if (!hasColumn(readColumns(c, table), column)) return 0;
  const db::Dialect& d = c.dialect();
  db::Statement& s = c.prepare("SELECT COALESCE(MAX(" + d.ident(column) + "), 0) FROM " + d.ident(table));
  db::Run run(s);
  return s.step() ? s.getInt(0) : 0;
}

db::Dialect::Writers writersOf(const TableDef& def) {
  return def.administered ? db::Dialect::Writers::Administrators : db::Dialect::Writers::Users;
}

// The value a column of the field takes where none is given, as SQL; empty
// for the fields that take NULL (dates, the null fields) and identities.
std::string defaultOf(const FieldDef& f) {
  if (f.identity || f.nullable || f.type == Type::DATE) return {};
  return f.isText() ? "''" : "0";
}

// Makes the table of `def` again under its definition, as the module makes
// it, and copies every row of the old one (SQLite alters no column in
// place). A row's NULL in a column that refuses it becomes the column's
// default; columns the definition does not know go along, after the hidden
// ones, with their values as stored. A table without row identities (one
// another tool made) numbers its rows 1, 2, ... in their stored order; one
// with them keeps them, and goes on numbering above every row it ever had.
void makeTableAgain(db::Connection& c, const TableDef& def) {
  const db::Dialect& d = c.dialect();
  const std::vector<std::string> had = readColumns(c, def.prefix);
  const bool hadId = hasColumn(had, "TV_ID"), hadVersion = hasColumn(had, "TV_VERSION");
  std::vector<std::string> others;
  for (const std::string& col : had)
    if (def.fieldIndex(col) < 0 && !rt::sameText(col, "TV_ID") && !rt::sameText(col, "TV_VERSION"))
      others.push_back(col);
  const std::string table = d.ident(def.prefix);
  const std::string old = d.ident(def.prefix + "__ANTERIOR");
  std::string columns, values;
  for (const FieldDef& f : def.fields) {
    columns += d.ident(f.name) + ", ";
    const std::string dflt = defaultOf(f);
    values += (dflt.empty() ? d.ident(f.name) : "COALESCE(" + d.ident(f.name) + ", " + dflt + ")") + ", ";
  }
  columns += "TV_ID, TV_VERSION";
  values += hadId ? "TV_ID, " : "ROW_NUMBER() OVER (ORDER BY rowid), ";
  values += hadVersion ? "COALESCE(TV_VERSION, 1)" : "1";
  for (const std::string& col : others) {
    columns += ", " + d.ident(col);
    values += ", " + d.ident(col);
  }
  c.exec("ALTER TABLE " + table + " RENAME TO " + old);
  std::string create = "CREATE TABLE " + table + " (";
  for (const FieldDef& f : def.fields) create += columnDdl(d, f) + ", ";
  create += d.idColumn() + ", TV_VERSION INTEGER NOT NULL DEFAULT 1";
  for (const std::string& col : others) create += ", " + d.ident(col);
  c.exec(create + ")");
  c.exec("INSERT INTO " + table + " (" + columns + ") SELECT " + values + " FROM " + old + " ORDER BY rowid");
  // The new table goes on numbering its rows above every row the old one
  // ever had, not only the rows it still has.
  if (hadId) d.keepRowNumbering(c, def.prefix + "__ANTERIOR", def.prefix);
  // its indexes and triggers with it: they are made again below
  c.exec("DROP TABLE " + old);
}

// Those columns lose their NOT NULL: an engine that alters a column does
// so; SQLite, which cannot, makes the table again under its definition and
// copies the rows.
void relaxNullableColumns(db::Connection& c, const TableDef& def) {
  const db::Dialect& d = c.dialect();
  const std::vector<const FieldDef*> strict = strictNullableColumns(c, def);
  if (strict.empty()) return;
  bool altered = true;
  for (const FieldDef* f : strict) altered = d.allowNull(c, def.prefix, f->name) && altered;
  if (!altered) makeTableAgain(c, def);
}

// A table another tool made (the sqlite3 shell, psql) has the record's
// fields but not the two hidden columns: it gets them, with every row kept.
// SQLite cannot add a row identity to a table, so it makes the table again
// (numbering the rows in their stored order); PostgreSQL adds the identity
// column, which numbers the rows and sets its sequence above them, and
// gives the record's columns the NOT NULL and defaults of the module's
// tables (a column whose values or type do not take them stays as it is).
// The table's privileges are given as to a table the module makes.
void addHiddenColumns(db::Connection& c, const TableDef& def, const std::vector<std::string>& cols) {
  const db::Dialect& d = c.dialect();
  const std::string table = d.ident(def.prefix);
  if (!hasColumn(cols, "TV_ID")) {
    if (d.engine() == db::Engine::SQLite) {
      makeTableAgain(c, def);
      return;
    }
    c.exec("ALTER TABLE " + table + " ADD COLUMN " + d.idColumn());
    for (const FieldDef& f : def.fields) {
      const std::string dflt = defaultOf(f);
      if (dflt.empty() || !hasColumn(cols, f.name)) continue;  // added above as the module makes it
      const std::string col = d.ident(f.name);
      Savepoint one(c);
      try {
        c.exec("UPDATE " + table + " SET " + col + " = " + dflt + " WHERE " + col + " IS NULL");
        c.exec("ALTER TABLE " + table + " ALTER COLUMN " + col + " SET DEFAULT " + dflt + ", ALTER COLUMN " + col +
               " SET NOT NULL");
        one.commit();
      } catch (const db::DbError&) {
        // rolled back to before this column by the savepoint
      }
    }
    // The record's identity fields number as the module's do, going on
    // above the greatest number they hold (a row without one keeps 0).
    for (const FieldDef& f : def.fields) {
      if (!f.identity || !hasColumn(cols, f.name)) continue;
      const std::string col = d.ident(f.name);
      c.exec("UPDATE " + table + " SET " + col + " = 0 WHERE " + col + " IS NULL");
      Savepoint one(c);
      try {
        c.exec("ALTER TABLE " + table + " ALTER COLUMN " + col + " SET NOT NULL, ALTER COLUMN " + col +
               " ADD GENERATED BY DEFAULT AS IDENTITY");
        one.commit();
      } catch (const db::DbError&) {
        continue;  // an identity already
      }
      d.keepIdentityMark(c, def.prefix, f.name, greatestIn(c, def.prefix, f.name));
    }
  }
  if (!hasColumn(cols, "TV_VERSION")) c.exec("ALTER TABLE " + table + " ADD COLUMN TV_VERSION INTEGER NOT NULL DEFAULT 1");
  d.grantTable(c, def.prefix, writersOf(def));
}

// Each identity column keeps the greatest number it ever held, so that a
// deleted one is never given again. A table that had no mark yet starts
// from the greatest number it holds or that its children point to (an
// event that kept the number of a period deleted before).
void keepIdentityMarks(db::Connection& c, const TableDef& def) {
  const db::Dialect& d = c.dialect();
  const std::vector<std::string> cols = identityColumns(def);
  if (cols.empty() || d.identityMarksKept(c, def.prefix, cols)) return;
  for (const std::string& col : cols) {
    std::int64_t seed = greatestIn(c, def.prefix, col);
    for (const RelationDef* rel : relationsOf(def.prefix)) {
      if (!rt::sameText(rel->parent, def.prefix)) continue;
      for (const auto& [pf, cf] : rel->link)
        if (rt::sameText(pf, col)) seed = std::max(seed, greatestIn(c, rel->child, cf));
    }
    d.keepIdentityMark(c, def.prefix, col, seed);
  }
}

// ---- layouts --------------------------------------------------------------------
//
// The layout of the tables is numbered, and the one row of TV_SCHEMA holds
// the number of the layout a database has. A connection's first schema
// check brings an older database up to this program's layout, one step per
// number, inside the check's transaction (under the schema lock on
// PostgreSQL, the write lock on SQLite), so it happens once, whoever comes
// first. A database of a later layout than this program's is refused.
//
// A change of layout adds its step at the end of kUpgrades, with the next
// number: what a database of the layout before needs. Tables, fields and
// keys the definitions add need no step (each table's check makes what is
// missing); a key written differently does: its step drops the old index,
// and the table's check makes the new one.

const char* const kLayoutTable = "TV_SCHEMA";
const char* const kLayoutMark = "#layout";  // never a table's prefix

// The names of the indexes whose definition calls tv_fold().
std::vector<std::string> tvFoldIndexes(db::Connection& c) { return c.dialect().indexesWith(c, "tv_fold("); }

bool hasTvFoldFunction(db::Connection& c) { return c.dialect().hasFunction(c, "tv_fold(text)"); }

// Layout 1 indexed the case-ignoring keys through tv_fold(), a function of
// the database on PostgreSQL and of each connection on SQLite (which folded
// every small Latin-1 letter). Layout 2 writes them with the engine's own
// functions (Dialect::foldExpr): the old indexes and the function go, and
// each table's check makes its keys' indexes anew.
void foldKeysWithTheEnginesFunctions(db::Connection& c) {
  for (const std::string& index : tvFoldIndexes(c)) c.exec("DROP INDEX \"" + index + "\"");
  c.dialect().dropFunction(c, "tv_fold(text)");
}

// Layout 3 gives the server's two roles (Dialect::grantTable) their
// privileges on every table of the module already there, and the layout
// to read; tables made later get theirs when they are made. A table the
// definitions do not know gets none.
void grantTheServersRoles(db::Connection& c) {
  const db::Dialect& d = c.dialect();
  if (d.roleNames(c).first.empty()) return;  // an engine without roles
  for (const std::string& name : tableNames()) {
    const TableEntry* t = findTable(name);
    if (!t || !t->def || t->def->group || readColumns(c, t->def->prefix).empty()) continue;
    d.grantTable(c, t->def->prefix, writersOf(*t->def));
  }
  if (!readColumns(c, kLayoutTable).empty()) d.grantTable(c, kLayoutTable, db::Dialect::Writers::Owner);
}

struct Upgrade {
  int to;  // the layout it brings a database of layout to - 1 to
  void (*apply)(db::Connection&);
};

constexpr Upgrade kUpgrades[] = {
    {2, foldKeysWithTheEnginesFunctions},
    {3, grantTheServersRoles},
};

constexpr int kFirstLayout = 1;
constexpr int kLayout = kFirstLayout + static_cast<int>(std::size(kUpgrades));

constexpr bool upgradesNumberedInTurn() {
  for (std::size_t i = 0; i < std::size(kUpgrades); ++i)
    if (kUpgrades[i].to != kFirstLayout + 1 + static_cast<int>(i)) return false;
  return true;
}
static_assert(upgradesNumberedInTurn(), "each upgrade brings the layout after the one before");

// The layout of a database that has no TV_SCHEMA, made before the layouts
// were numbered: 1 while anything calls tv_fold(), else 2 (new databases
// too: the grants of layout 3 find the tables that are there).
int unnumberedLayout(db::Connection& c) {
  if (!tvFoldIndexes(c).empty()) return 1;
  if (hasTvFoldFunction(c)) return 1;
  return 2;
}

// Whether the database is of this program's layout, found by reads alone.
bool layoutCurrent(db::Connection& c) {
  if (readColumns(c, kLayoutTable).empty()) return false;
  db::Statement& s = c.prepare("SELECT VERSION FROM " + c.dialect().ident(kLayoutTable));
  db::Run run(s);
  return s.step() && s.getInt(0) == kLayout;
}

void upgradeLayout(db::Connection& c) {
  const db::Dialect& d = c.dialect();
  const std::string table = d.ident(kLayoutTable);
  const bool numbered = !readColumns(c, kLayoutTable).empty();
  int layout = 0;
  if (numbered) {
    db::Statement& s = c.prepare("SELECT VERSION FROM " + table);
    db::Run run(s);
    if (s.step()) layout = static_cast<int>(s.getInt(0));
  } else {
    layout = unnumberedLayout(c);
  }
  if (layout > kLayout)
    throw db::DbError(db::DbError::Kind::Other, 0,
                      "La base de datos tiene la versión " + std::to_string(layout) +
                          " del esquema y este programa conoce hasta la " + std::to_string(kLayout) +
                          ": use un programa más reciente");
  if (layout < kFirstLayout)
    throw db::DbError(db::DbError::Kind::Other, 0,
                      "La versión del esquema de la base de datos no es válida (" + std::to_string(layout) + ")");
  for (const Upgrade& u : kUpgrades)
    if (u.to > layout) u.apply(c);
  if (!numbered) {
    c.exec("CREATE TABLE " + table + " (VERSION INTEGER NOT NULL)");
    c.exec("INSERT INTO " + table + " (VERSION) VALUES (" + std::to_string(kLayout) + ")");
    d.grantTable(c, kLayoutTable, db::Dialect::Writers::Owner);
  } else if (layout != kLayout) {
    c.exec("UPDATE " + table + " SET VERSION = " + std::to_string(kLayout));
  }
}

// Whether the table, every column of its definition and every key index
// are there already: found by reads alone, so that a session that starts
// while another one writes waits for nobody.
bool schemaComplete(db::Connection& c, const TableDef& def, std::vector<std::string>& cols) {
  if (!c.schemaChecked(kLayoutMark)) {
    if (!layoutCurrent(c)) return false;
    c.markSchemaChecked(kLayoutMark);
  }
  cols = readColumns(c, def.prefix);
  if (cols.empty()) return false;
  for (const FieldDef& f : def.fields) {
    if (!hasColumn(cols, f.name)) return false;
  }
  if (!hasColumn(cols, "TV_ID") || !hasColumn(cols, "TV_VERSION")) return false;
  if (!strictNullableColumns(c, def).empty()) return false;
  for (const KeyDef& k : def.keys)
    if (!c.dialect().indexExists(c, def.prefix + "_" + k.name)) return false;
  const std::vector<std::string> identities = identityColumns(def);
  return identities.empty() || c.dialect().identityMarksKept(c, def.prefix, identities);
}

}  // namespace

// The SQL side of a key component. Whatever it does to the column, keyValue must do to the bound
// value: dateKeyExpr pairs with noDateKeyValue, and foldExpr with fold. Change them together, or
// searches will compare unlike values. q is put before the name as it is, so it must bring its own
// dot.
std::string componentExpr(const db::Dialect& d, const FieldDef& f, bool nocase, const std::string& q) {
  std::string col = q + d.ident(f.name);
  if (f.type == Type::DATE) return d.dateKeyExpr(col);
  if (nocase && f.isText()) return d.foldExpr(col);
  return col;
}

// Resolves a key's field names to indexes and expressions. A key that is not unique also takes
// TV_ID, which gives rows with equal components a definite order. The result points at k, so the
// definition must outlive it.
KeySql keySql(const db::Dialect& d, const TableDef& t, const KeyDef& k, const std::string& q) {
  KeySql ks;
  ks.def = &k;
  ks.withId = !k.unique;
  for (const std::string& name : k.fields) {
    int i = t.fieldIndex(name);
    if (i < 0) throw std::logic_error("la clave " + t.prefix + ":" + k.name + " nombra un campo que no existe: " + name);
    ks.fields.push_back(i);
    ks.exprs.push_back(componentExpr(d, t.fields[static_cast<std::size_t>(i)], k.nocase, q));
  }
  return ks;
}

void ensureSchema(db::Connection& c, const TableDef& def) {
  if (def.group || c.schemaChecked(def.prefix)) return;
  {
    std::vector<std::string> cols;
    if (schemaComplete(c, def, cols)) {
      c.physicalColumns[def.prefix] = std::move(cols);
      c.markSchemaChecked(def.prefix);
      return;
    }
  }
  const db::Dialect& d = c.dialect();
  Savepoint check(c);
  {
    d.lockSchema(c);
    if (!c.schemaChecked(kLayoutMark)) {
      upgradeLayout(c);
      c.markSchemaChecked(kLayoutMark);
    }
    std::vector<std::string> cols = readColumns(c, def.prefix);
    std::string table = d.ident(def.prefix);
    if (cols.empty()) {
      std::string sql = "CREATE TABLE " + table + " (";
      for (const FieldDef& f : def.fields) sql += columnDdl(d, f) + ", ";
      sql += d.idColumn() + ", TV_VERSION INTEGER NOT NULL DEFAULT 1)";
      c.exec(sql);
      d.grantTable(c, def.prefix, writersOf(def));
    } else {
      for (const FieldDef& f : def.fields) {
        if (!hasColumn(cols, f.name)) c.exec("ALTER TABLE " + table + " ADD COLUMN " + columnDdl(d, f));
      }
      if (!hasColumn(cols, "TV_ID") || !hasColumn(cols, "TV_VERSION")) addHiddenColumns(c, def, cols);
      relaxNullableColumns(c, def);
    }
    for (const KeyDef& k : def.keys) {
      // Only a table's owner may run CREATE INDEX on PostgreSQL, even one
      // that exists: other roles (users of the same database) look first.
      if (d.indexExists(c, def.prefix + "_" + k.name)) continue;
      KeySql ks = keySql(d, def, k);
      std::string sql = std::string("CREATE ") + (k.unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
                        d.ident(def.prefix + "_" + k.name) + " ON " + table + " (";
      for (std::size_t i = 0; i < ks.exprs.size(); ++i) sql += (i ? ", " : "") + ks.exprs[i];
      if (ks.withId) sql += ", TV_ID";
      sql += ")";
      c.exec(sql);
    }
    keepIdentityMarks(c, def);
    c.physicalColumns[def.prefix] = readColumns(c, def.prefix);
    c.markSchemaChecked(def.prefix);
  }
  check.commit();
}

// ---- values ---------------------------------------------------------------------

KeyValue keyValue(const db::Dialect& d, const Field& f, bool nocase) {
  KeyValue v;
  const FieldDef& fd = f.def();
  switch (fd.type) {
    case Type::STRING:
    case Type::CSTRING:
      v.kind = KeyValue::Text;
      // Takes the clipped text, since bindField stores columns without trailing spaces.
      v.t = nocase ? fold(f.clip()) : f.clip();
      break;
    case Type::DATE: {
      v.kind = KeyValue::Text;
      std::int64_t day = f.n();
      v.t = day == 0 ? d.noDateKeyValue() : rt::isoDate(static_cast<std::int32_t>(day));
      break;
    }
    case Type::REAL:
      v.kind = KeyValue::Real;
      v.r = f.real();
      break;
    case Type::DECIMAL:
      v.kind = KeyValue::Dec;
      v.d = f.dec();
      break;
    default:
      v.kind = KeyValue::Int;
      v.i = f.n();
  }
  return v;
}

void bindKeyValue(db::Statement& s, int p, const KeyValue& v) {
  switch (v.kind) {
    case KeyValue::Int:
      s.bindInt(p, v.i);
      break;
    case KeyValue::Real:
      s.bindReal(p, v.r);
      break;
    case KeyValue::Text:
      s.bindText(p, v.t);
      break;
    case KeyValue::Dec:
      s.bindDecimal(p, v.d);
      break;
    case KeyValue::Null:
      s.bindNull(p);
      break;
  }
}

void bindField(db::Statement& s, int p, const Field& f) {
  const FieldDef& fd = f.def();
  const Record::Slot& sl = f.record().slot(static_cast<std::size_t>(f.index()));
  switch (fd.type) {
    case Type::STRING:
    case Type::CSTRING: {
      std::string_view t = sl.text;
      while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
      // the same refusal on both engines (one would cut at a NUL, the
      // other store the bytes as they are)
      if (!rt::storableText(t))
        throw db::DbError(db::DbError::Kind::Other, 0,
                          "El campo " + fd.name + ": " + rt::kUnstorableText + " No se guardó nada.");
      s.bindText(p, t);
      break;
    }
    case Type::DATE:
      if (sl.integer == 0)
        s.bindNull(p);
      else
        s.bindText(p, rt::isoDate(static_cast<std::int32_t>(sl.integer)));
      break;
    case Type::REAL:
      s.bindReal(p, sl.real);
      break;
    case Type::DECIMAL:
      s.bindDecimal(p, sl.decimal);
      break;
    default:
      if (fd.nullable && sl.integer == 0)
        s.bindNull(p);
      else
        s.bindInt(p, sl.integer);
  }
}

// Names the columns in the definition's order, followed by TV_ID and TV_VERSION. readSlots and
// readRow count on exactly this layout.
std::string columnList(const db::Dialect& d, const TableDef& t, const std::string& q) {
  std::string out;
  for (const FieldDef& f : t.fields) out += q + d.ident(f.name) + ", ";
  out += q + "TV_ID, " + q + "TV_VERSION";
  return out;
}

void readValue(const db::Statement& s, int col, Record& r, std::size_t index) {
  readSlot(s, col, r.def().fields[index], r.slot(index));
}

void readSlot(const db::Statement& s, int col, const FieldDef& fd, Record::Slot& sl) {
  switch (fd.type) {
    case Type::STRING:
    case Type::CSTRING: {
      std::string_view t = s.getText(col);
      std::size_t cap = static_cast<std::size_t>(fd.capacity());
      // Capacity is in characters but size() counts bytes, so the cheap byte test comes first and
      // u8len decides. "ALBAÑIL" has 8 bytes in UTF-8 and 7 characters: with a capacity of 7 it
      // passes the first test, fails the second and is kept whole.
      if (t.size() > cap && rt::u8len(t) > cap) {
        sl.text = rt::u8cut(t, cap);
      } else {
        sl.text.assign(t.data(), t.size());
      }
      // STRING always fills its capacity with spaces, while CSTRING keeps the length it was read
      // with.
      if (fd.type == Type::STRING) sl.text = rt::pad(sl.text, cap);
      break;
    }
    case Type::DATE:
      if (s.isNull(col)) {
        sl.integer = 0;
      } else {
        std::string_view t = s.getText(col);
        // Accepts ISO text, with or without a time after the date, by taking its first 10
        // characters. Anything else is read as a day number. NULL becomes 0, the reverse of
        // bindField.
        if (t.size() >= 10 && t[4] == '-')
          sl.integer = rt::fromIsoDate(t.substr(0, 10));
        else
          sl.integer = s.getInt(col);
      }
      break;
    case Type::REAL:
      sl.real = s.getReal(col);
      break;
    case Type::DECIMAL:
      sl.decimal = s.getDecimal(col, fd.decimals);
      break;
    default:
      sl.integer = s.getInt(col);
  }
}

// Reads a row laid out by columnList into loose slots instead of a Record. With three fields and
// first at 0, the fields come from columns 0 to 2, TV_ID from 3 and TV_VERSION from 4.
void readSlots(const db::Statement& s, int first, const TableDef& t, std::vector<Record::Slot>& slots,
               std::int64_t& id, std::int64_t& version) {
  std::size_t n = t.fields.size();
  slots.resize(n);
  for (std::size_t i = 0; i < n; ++i) readSlot(s, first + static_cast<int>(i), t.fields[i], slots[i]);
  id = s.getInt(first + static_cast<int>(n));
  version = s.getInt(first + static_cast<int>(n) + 1);
}

void readRow(const db::Statement& s, int first, Record& r) {
  std::size_t n = r.def().fields.size();
  for (std::size_t i = 0; i < n; ++i) readValue(s, first + static_cast<int>(i), r, i);
  r.rowId = s.getInt(first + static_cast<int>(n));
  r.rowVersion = s.getInt(first + static_cast<int>(n) + 1);
}

// Builds a row-value comparison that continues from a position in key order. A negative count
// takes all components, otherwise the first count of them. For a folded A, a plain B and the id,
// op ">" gives (fold(A) >= ? AND (fold(A), B, TV_ID) > (?, ?, ?)), where fold stands for the
// dialect's expression.
std::string keysetCondition(const KeySql& k, const std::string& op, int count, bool withId, const std::string& idExpr) {
  std::size_t n = count < 0 ? k.exprs.size() : static_cast<std::size_t>(count);
  std::string l = "(", r = "(";
  for (std::size_t i = 0; i < n; ++i) {
    l += (i ? ", " : "") + k.exprs[i];
    r += i ? ", ?" : "?";
  }
  if (withId) {
    l += (n ? ", " : "") + idExpr;
    r += n ? ", ?" : "?";
  }
  std::string cond = l + ") " + op + " " + r + ")";
  if (n == 0) return cond;
  // A row value over plain columns seeks its index as it is; an index on
  // computed components (folded case, dates) is only sought through a bound
  // on the first one. The bound is left out where it is not needed: it
  // makes SQLite seek by the first component alone and scan every row that
  // shares it.
  if (!keysetBound(k)) return cond;
  // The bound includes equality even for a strict op, because rows with the same first component
  // may still follow through the later ones.
  std::string bound = (op[0] == '>') ? ">=" : "<=";
  return "(" + k.exprs[0] + " " + bound + " ? AND " + cond + ")";
}

// A parenthesis in the first expression marks it as computed. The caller of bindKeyset needs this
// answer too, since the bound adds a parameter.
bool keysetBound(const KeySql& k) { return !k.exprs.empty() && k.exprs[0].find('(') != std::string::npos; }

// Binds in the order of keysetCondition's question marks: the first value once more for the bound,
// then all values, then the id. Two values with bound and id take four positions, so p = 0 returns
// 4. The flags and the number of values must match those used to build the condition.
int bindKeyset(db::Statement& s, int p, const std::vector<KeyValue>& vals, bool withId, std::int64_t id,
               bool bound) {
  if (bound && !vals.empty()) bindKeyValue(s, p++, vals[0]);
  for (const KeyValue& v : vals) bindKeyValue(s, p++, v);
  if (withId) s.bindInt(p++, id);
  return p;
}

// All components and the id run in the same direction, as the row-value comparison of
// keysetCondition requires; mixed directions would make paging skip or repeat rows.
std::string orderBy(const KeySql& k, bool forward, const std::string& idExpr) {
  const char* dir = forward ? " ASC" : " DESC";
  std::string out;
  for (std::size_t i = 0; i < k.exprs.size(); ++i) out += (i ? ", " : "") + k.exprs[i] + dir;
  if (k.withId) out += (k.exprs.empty() ? "" : ", ") + idExpr + dir;
  return out;
}

// Writes a position as text for decodePosition: each value is a kind letter, its content and a
// semicolon, and K with the row id ends it. Integer 7, text "A;B" and id 42 give I7;T3:A;B;K42.
std::string encodePosition(const std::vector<KeyValue>& values, std::int64_t id) {
  std::string out;
  for (const KeyValue& v : values) {
    out += static_cast<char>(v.kind);
    switch (v.kind) {
      case KeyValue::Int:
        out += std::to_string(v.i);
        break;
      case KeyValue::Real: {
        char buf[64];
        // Without a precision, to_chars writes the shortest text that from_chars turns back into
        // the same double, whatever the locale.
        auto r = std::to_chars(buf, buf + sizeof buf, v.r);
        out.append(buf, r.ptr);
        break;
      }
      case KeyValue::Dec:
        out += v.d.str();
        break;
      case KeyValue::Text:
        // The length in bytes goes first, so the text may itself contain semicolons and colons.
        out += std::to_string(v.t.size()) + ":" + v.t;
        break;
      case KeyValue::Null:
        break;
    }
    out += ';';
  }
  out += 'K' + std::to_string(id);
  return out;
}

// Reads back what encodePosition wrote and returns false on malformed input. By then values may
// already hold the leading components, so the caller must not use them after a failure.
bool decodePosition(const std::string& text, std::vector<KeyValue>& values, std::int64_t& id) {
  values.clear();
  std::size_t i = 0;
  auto untilSemi = [&](std::string& out) {
    std::size_t e = text.find(';', i);
    if (e == std::string::npos) return false;
    out = text.substr(i, e - i);
    i = e + 1;
    return true;
  };
  while (i < text.size()) {
    char k = text[i++];
    if (k == 'K') {
      const char* b = text.data() + i;
      auto r = std::from_chars(b, text.data() + text.size(), id);
      // The id must reach the end of the text, so K42x is refused.
      return r.ec == std::errc() && r.ptr == text.data() + text.size();
    }
    KeyValue v;
    std::string part;
    switch (k) {
      case 'I':
        v.kind = KeyValue::Int;
        if (!untilSemi(part)) return false;
        if (std::from_chars(part.data(), part.data() + part.size(), v.i).ec != std::errc()) return false;
        break;
      case 'R':
        v.kind = KeyValue::Real;
        if (!untilSemi(part)) return false;
        if (std::from_chars(part.data(), part.data() + part.size(), v.r).ec != std::errc()) return false;
        break;
      case 'D':
        v.kind = KeyValue::Dec;
        if (!untilSemi(part)) return false;
        try {
          v.d = rt::Decimal::parse(part);
        } catch (const rt::ValueError&) {
          return false;
        }
        break;
      case 'T': {
        v.kind = KeyValue::Text;
        std::size_t colon = text.find(':', i);
        if (colon == std::string::npos) return false;
        std::size_t len = 0;
        if (std::from_chars(text.data() + i, text.data() + colon, len).ec != std::errc()) return false;
        if (colon + 1 + len >= text.size() || text[colon + 1 + len] != ';') return false;
        v.t = text.substr(colon + 1, len);
        i = colon + 2 + len;
        break;
      }
      case 'N':
        if (i >= text.size() || text[i] != ';') return false;
        ++i;
        break;
      default:
        return false;
    }
    values.push_back(std::move(v));
  }
  // Reached when the text runs out before a K, as with an empty or truncated position.
  return false;
}

}  // namespace gadu::detail
