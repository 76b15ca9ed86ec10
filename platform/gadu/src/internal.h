// Pieces shared by the file managers, the views and the schema code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gadu/db.h"
#include "gadu/record.h"

namespace gadu::detail {

// `s` with the ASCII letters in upper case: the registry's and the
// per-thread file managers' key for a table or variable name.
std::string upperAscii(std::string_view s);

// Creates the table of `def` and its key indexes when missing, adds the
// columns a definition gained; once per connection and table. The first
// check of a connection first brings the database's layout (TV_SCHEMA) up
// to this program's, or refuses a database of a later one.
void ensureSchema(db::Connection& c, const TableDef& def);

// The value of one key component as bound: texts clipped (folded for
// case-ignoring keys), "no date" as the dialect's sentinel.
struct KeyValue {
  enum Kind : char { Int = 'I', Real = 'R', Text = 'T', Dec = 'D', Null = 'N' } kind = Null;
  std::int64_t i = 0;
  double r = 0;
  std::string t;
  rt::Decimal d;
};

// A key's SQL: its component expressions (unqualified, or with a table
// alias) and whether ties order by the row identity.
struct KeySql {
  const KeyDef* def = nullptr;
  std::vector<int> fields;          // field index of each component
  std::vector<std::string> exprs;   // SQL expression of each component
  bool withId = true;               // non-unique keys end with TV_ID
};
KeySql keySql(const db::Dialect& d, const TableDef& t, const KeyDef& k, const std::string& qualifier = {});

// Expression of one component (text: the column, folded for keys that
// ignore case; date: "no date" first).
std::string componentExpr(const db::Dialect& d, const FieldDef& f, bool nocase, const std::string& qualifier);

KeyValue keyValue(const db::Dialect& d, const Field& f, bool nocase);
void bindKeyValue(db::Statement& s, int param, const KeyValue& v);

// Binds a field's value for writing: texts without trailing blanks, dates
// as ISO text (NULL for no date), numbers in their type.
void bindField(db::Statement& s, int param, const Field& f);

// "c1, c2, ..., TV_ID, TV_VERSION" with an optional alias ("A.").
std::string columnList(const db::Dialect& d, const TableDef& t, const std::string& qualifier = {});

// Reads the record's fields from columns first.. first+n-1, then the row
// identity and version from the two after them.
void readRow(const db::Statement& s, int first, Record& r);
// Reads one column into field `index` of `r`, converting to its type.
void readValue(const db::Statement& s, int col, Record& r, std::size_t index);
void readSlot(const db::Statement& s, int col, const FieldDef& f, Record::Slot& slot);
// A whole row (fields, identity, version) into loose slots.
void readSlots(const db::Statement& s, int first, const TableDef& t, std::vector<Record::Slot>& slots,
               std::int64_t& id, std::int64_t& version);

// "(e1 >= ? AND (e1, e2, TV_ID) > (?, ?, ?))" for a keyset position; op is
// one of ">", ">=", "<", "<=". `count` components (all when -1); with or
// without id. The bound on the first component alone lets SQLite seek an
// index on an expression (it seeks row values on plain columns only).
std::string keysetCondition(const KeySql& k, const std::string& op, int count, bool withId,
                            const std::string& idExpr = "TV_ID");
// Binds the values of a keysetCondition: the first value (its range bound),
// then every value, then the id; answers the next parameter.
int bindKeyset(db::Statement& s, int p, const std::vector<KeyValue>& vals, bool withId, std::int64_t id,
               bool bound = true);
// Whether keysetCondition puts a bound on the key's first component.
bool keysetBound(const KeySql& k);
// "e1 ASC, e2 ASC, TV_ID ASC"
std::string orderBy(const KeySql& k, bool forward, const std::string& idExpr = "TV_ID");

// Opaque position text of a row in a key order (VIEWPOSITION).
std::string encodePosition(const std::vector<KeyValue>& values, std::int64_t id);
bool decodePosition(const std::string& text, std::vector<KeyValue>& values, std::int64_t& id);

// The statements the views of the calling thread run, with the values
// bound to them, appended to `sink` while it is set (null stops): what the
// plan tests explain.
struct ViewStatement {
  std::string sql;
  std::vector<KeyValue> params;
};
void traceViewStatements(std::vector<ViewStatement>* sink);

}  // namespace gadu::detail
