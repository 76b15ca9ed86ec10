// The schema built from the table definitions, and the SQL pieces that
// follow from them (key expressions, column lists, values as bound).
#include <charconv>

#include "internal.h"

namespace gadu::detail {

bool ieq(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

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

std::vector<std::string> readColumns(db::Connection& c, const TableDef& def) {
  std::vector<std::string> cols;
  if (c.engine() == db::Engine::SQLite) {
    db::Statement& s = c.prepare("SELECT name FROM pragma_table_info(?)");
    db::Run run(s);
    s.bindText(0, def.prefix);
    while (s.step()) cols.emplace_back(s.getText(0));
  } else {
    db::Statement& s = c.prepare(
        "SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(?) AND attnum > 0 AND NOT attisdropped "
        "ORDER BY attnum");
    db::Run run(s);
    s.bindText(0, c.dialect().ident(def.prefix));
    while (s.step()) cols.emplace_back(s.getText(0));
  }
  return cols;
}

// Whether the table, every column of its definition and every key index
// are there already: found by reads alone, so that a session that starts
// while another one writes waits for nobody.
bool schemaComplete(db::Connection& c, const TableDef& def, std::vector<std::string>& cols) {
  cols = readColumns(c, def);
  if (cols.empty()) return false;
  for (const FieldDef& f : def.fields) {
    bool present = false;
    for (const std::string& have : cols) present = present || ieq(have, f.name);
    if (!present) return false;
  }
  const db::Dialect& d = c.dialect();
  const bool pg = c.engine() == db::Engine::PostgreSQL;
  for (const KeyDef& k : def.keys) {
    db::Statement& s = c.prepare(pg ? "SELECT CASE WHEN to_regclass(?) IS NULL THEN 0 ELSE 1 END"
                                    : "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?");
    db::Run run(s);
    s.bindText(0, pg ? d.ident(def.prefix + "_" + k.name) : def.prefix + "_" + k.name);
    if (!s.step() || s.getInt(0) == 0) return false;
  }
  return true;
}

}  // namespace

std::string componentExpr(const db::Dialect& d, const FieldDef& f, bool nocase, const std::string& q) {
  std::string col = q + d.ident(f.name);
  if (f.type == Type::DATE) return d.dateKeyExpr(col);
  if (nocase && f.isText()) return d.foldExpr(col);
  return col;
}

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
  bool pg = c.engine() == db::Engine::PostgreSQL;
  c.begin(true);
  try {
    if (pg) c.exec("SELECT pg_advisory_xact_lock(7401532)");
    std::vector<std::string> cols = readColumns(c, def);
    std::string table = d.ident(def.prefix);
    if (cols.empty()) {
      std::string sql = "CREATE TABLE " + table + " (";
      for (const FieldDef& f : def.fields) sql += columnDdl(d, f) + ", ";
      sql += d.idColumn() + ", TV_VERSION INTEGER NOT NULL DEFAULT 1)";
      c.exec(sql);
    } else {
      for (const FieldDef& f : def.fields) {
        bool present = false;
        for (const std::string& have : cols) present = present || ieq(have, f.name);
        if (!present) c.exec("ALTER TABLE " + table + " ADD COLUMN " + columnDdl(d, f));
      }
    }
    for (const KeyDef& k : def.keys) {
      // Only a table's owner may run CREATE INDEX, even one that exists:
      // other roles (users of the same database) look first.
      if (pg) {
        db::Statement& s = c.prepare("SELECT CASE WHEN to_regclass(?) IS NULL THEN 0 ELSE 1 END");
        db::Run run(s);
        s.bindText(0, d.ident(def.prefix + "_" + k.name));
        if (s.step() && s.getInt(0) == 1) continue;
      }
      KeySql ks = keySql(d, def, k);
      std::string sql = std::string("CREATE ") + (k.unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
                        d.ident(def.prefix + "_" + k.name) + " ON " + table + " (";
      for (std::size_t i = 0; i < ks.exprs.size(); ++i) sql += (i ? ", " : "") + ks.exprs[i];
      if (ks.withId) sql += ", TV_ID";
      sql += ")";
      c.exec(sql);
    }
    c.physicalColumns[def.prefix] = readColumns(c, def);
    c.markSchemaChecked(def.prefix);
    c.commit();
  } catch (...) {
    try {
      c.rollback();
    } catch (...) {
    }
    throw;
  }
}

// ---- values ---------------------------------------------------------------------

KeyValue keyValue(const db::Dialect& d, const Field& f, bool nocase) {
  KeyValue v;
  const FieldDef& fd = f.def();
  switch (fd.type) {
    case Type::STRING:
    case Type::CSTRING:
      v.kind = KeyValue::Text;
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
      s.bindInt(p, sl.integer);
  }
}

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
      if (t.size() > cap && rt::u8len(t) > cap) {
        sl.text = rt::u8cut(t, cap);
      } else {
        sl.text.assign(t.data(), t.size());
      }
      if (fd.type == Type::STRING) sl.text = rt::pad(sl.text, cap);
      break;
    }
    case Type::DATE:
      if (s.isNull(col)) {
        sl.integer = 0;
      } else {
        std::string_view t = s.getText(col);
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
  std::string bound = (op[0] == '>') ? ">=" : "<=";
  return "(" + k.exprs[0] + " " + bound + " ? AND " + cond + ")";
}

bool keysetBound(const KeySql& k) { return !k.exprs.empty() && k.exprs[0].find('(') != std::string::npos; }

int bindKeyset(db::Statement& s, int p, const std::vector<KeyValue>& vals, bool withId, std::int64_t id,
               bool bound) {
  if (bound && !vals.empty()) bindKeyValue(s, p++, vals[0]);
  for (const KeyValue& v : vals) bindKeyValue(s, p++, v);
  if (withId) s.bindInt(p++, id);
  return p;
}

std::string orderBy(const KeySql& k, bool forward, const std::string& idExpr) {
  const char* dir = forward ? " ASC" : " DESC";
  std::string out;
  for (std::size_t i = 0; i < k.exprs.size(); ++i) out += (i ? ", " : "") + k.exprs[i] + dir;
  if (k.withId) out += (k.exprs.empty() ? "" : ", ") + idExpr + dir;
  return out;
}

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
        auto r = std::to_chars(buf, buf + sizeof buf, v.r);
        out.append(buf, r.ptr);
        break;
      }
      case KeyValue::Dec:
        out += v.d.str();
        break;
      case KeyValue::Text:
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
  return false;
}

}  // namespace gadu::detail
