// Table definitions as data, and the per-thread record buffers built from
// them.
//
// Naming: the record of table DEP is the thread's `DEP`; its field DEP:DPTO is
// `DEP.DPTO`; its key DEP:DEPLLAVE is `DEP.DEPLLAVE`. The file manager
// ACCESS:DEP is `ACCESS_DEP`, the relation manager RELATE:DEP `RELATE_DEP`.
// By name (for binding window controls) a field is found with
// gadu::findField("DEP:DPTO").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/values.h"

namespace gadu {

class FileManager;
class RelationManager;
FileManager& access(std::string_view prefix);      // the calling thread's
RelationManager& relate(std::string_view prefix);  // the calling thread's

enum class Type { STRING, CSTRING, BYTE, SHORT, LONG, REAL, DECIMAL, DATE, TIME };

struct FieldDef {
  std::string name;     // without prefix: "DPTO"
  Type type = Type::CSTRING;
  int size = 0;         // STRING(n): n characters; CSTRING(n): n-1 characters; DECIMAL: digits
  int decimals = 0;     // DECIMAL only
  bool identity = false;  // assigned by the database when added with 0
  std::string initial;    // default value put by PrimeRecord, as text ("" none)
  bool nullable = false;  // whole numbers only: 0 is stored as SQL NULL, and NULL reads 0
  // Characters the field holds: STRING(n) n, CSTRING(n) n-1.
  int capacity() const { return type == Type::CSTRING ? size - 1 : size; }
  bool isText() const { return type == Type::STRING || type == Type::CSTRING; }
};

struct KeyDef {
  std::string name;                 // without prefix: "DEPLLAVE"
  std::vector<std::string> fields;  // components, without prefix
  bool unique = false;
  bool nocase = false;              // orders and compares ignoring letter case
  bool primary = false;
};

class TableDef {
 public:
  std::string prefix;   // "DEP"; also the SQL table name
  std::vector<FieldDef> fields;
  std::vector<KeyDef> keys;
  bool group = false;   // a group of variables (GLO, KAJ): no SQL table
  // Written by the module's administrators only (the rights tables): on a
  // server with roles, everyone else may only read it.
  bool administered = false;
  int fieldIndex(std::string_view name) const;  // -1 when absent; case-insensitive
  const KeyDef* key(std::string_view name) const;
};

class Record;

// One field of a record buffer: holds a value of its declared type.
// Assigning a text longer than the field's capacity throws rt::ValueError:
// nothing is ever cut without the caller asking (see Field::setCut).
class Field {
 public:
  Field(Record* owner, int index);
  const FieldDef& def() const;
  Record& record() const { return *owner_; }
  int index() const { return index_; }
  std::string qualifiedName() const;  // "DEP:DPTO"

  // Texts: STRING is kept blank-padded to its capacity, CSTRING as given.
  Field& operator=(std::string_view text);
  Field& operator=(const char* text) { return *this = std::string_view(text); }
  Field& operator=(const std::string& text) { return *this = std::string_view(text); }
  Field& operator=(std::int64_t n);
  Field& operator=(int n) { return *this = static_cast<std::int64_t>(n); }
  Field& operator=(double d);
  Field& operator=(const rt::Decimal& d);
  Field& operator=(const Field& other);  // copies the value, converting by type
  void setCut(std::string_view text);    // text cut to the capacity on purpose
  void clear();                          // blank / zero

  std::string str() const;    // the stored text (STRING blank-padded), number as text
  std::string clip() const;   // the text without trailing blanks
  std::int64_t n() const;     // integers and dates
  double real() const;
  rt::Decimal dec() const;
  bool blank() const;         // empty text or zero
  bool operator==(std::string_view text) const;  // compares clipped
  bool operator==(const char* text) const { return *this == std::string_view(text); }
  bool operator==(std::int64_t n) const;         // numbers (a text is read as a number)
  bool operator==(int n) const { return *this == static_cast<std::int64_t>(n); }

 private:
  Record* owner_;
  int index_;
};

// A record buffer of one table; one instance per thread and table.
class Record {
 public:
  explicit Record(const TableDef& def);
  virtual ~Record() = default;
  Record(const Record&) = delete;
  Record& operator=(const Record&);  // copies values, rowId and rowVersion (same table only)

  const TableDef& def() const { return *def_; }
  const std::string& prefix() const { return def_->prefix; }
  std::size_t size() const { return fields_.size(); }
  Field& at(std::size_t i) { return fields_[i]; }
 protected:
  Field& nextField() { return fields_[next_++]; }  // members bind in record order
 public:
  const Field& at(std::size_t i) const { return fields_[i]; }
  Field* field(std::string_view name);  // without prefix, case-insensitive
  const Field* field(std::string_view name) const;
  void clear();                         // all fields blank / zero; rowId and rowVersion 0

  // Records shared by all threads (the application globals) lock on every
  // access of a field; thread-local records never lock.
  std::mutex* sharedLock() const { return lock_.get(); }
  void makeShared() { lock_ = std::make_unique<std::mutex>(); }

  // Row identity and version, kept with the buffer (see the file manager).
  std::int64_t rowId = 0;
  std::int64_t rowVersion = 0;

  // Values as stored: index i holds field i. Texts are kept as given
  // (STRING padded), numbers in their natural representation.
  struct Slot {
    std::string text;
    std::int64_t integer = 0;
    double real = 0;
    rt::Decimal decimal;
  };
  Slot& slot(std::size_t i) { return slots_[i]; }
  const Slot& slot(std::size_t i) const { return slots_[i]; }

 private:
  const TableDef* def_;
  std::unique_ptr<std::mutex> lock_;
  std::vector<Slot> slots_;
  std::vector<Field> fields_;
  std::size_t next_ = 0;
};

// A key of a record (DEP.DEPLLAVE): names the key definition of its table.
class Key {
 public:
  Key(Record* owner, std::string name) : owner_(owner), name_(std::move(name)) {}
  const KeyDef& def() const;
  Record& record() const { return *owner_; }
  const std::string& name() const { return name_; }

 private:
  Record* owner_;
  std::string name_;
};

// ---- the registry of tables ------------------------------------------------
// Every table of the data module is registered once per process: its
// definition and the accessor of the calling thread's record buffer.
struct TableEntry {
  const TableDef* def = nullptr;       // null for tables the module only names
  Record& (*record)() = nullptr;       // the calling thread's buffer
};
void registerTable(const std::string& prefix, TableEntry entry);
const TableEntry* findTable(std::string_view prefix);  // case-insensitive; tables only
// The 393 tables of the data module in their order, then any other
// registered table.
std::vector<std::string> tableNames();
// Groups of variables (GLO, KAJ; def->group is true): found by findField
// like records, never tables.
void registerGroup(const std::string& prefix, TableEntry entry);
// A single variable by its full name ("GLOBALREQUEST", "GLO:NV_AUT"): the
// accessor answers the calling thread's instance (or the process's one).
void registerVariable(const std::string& name, Field& (*accessor)());
// A field of a record or group, or a variable, by the name window
// definitions use: "DEP:DPTO", "GLO:ANO", "KAJ:A_ADI", "GLOBALREQUEST".
// Case-insensitive; null when unknown.
Field* findField(std::string_view qualified);
inline Field* findVariable(std::string_view name) { return findField(name); }

// The case-ignoring form of a text that keys with nocase order and compare
// by: ASCII letters in capitals, and the accented small letters of
// foldLetters() given their capitals (á→Á, ñ→Ñ, ü→Ü...). The databases
// order those keys by the same mapping, written with their own built-in
// functions, so both engines agree.
std::string fold(std::string_view text);
// The accented letters fold() changes: {small, capital} in UTF-8.
const std::vector<std::pair<std::string, std::string>>& foldLetters();

}  // namespace gadu

// Declaring a table (header) and defining it (one source file):
//
//   #define DEP_FIELDS(F) F(DPTO, CSTRING, 3, 0) F(NOMBRE, CSTRING, 161, 0) F(PAIS, CSTRING, 16, 0)
//   #define DEP_KEYS(K) K(DEPLLAVE)
//   GADU_RECORD(DEP, DEP_FIELDS, DEP_KEYS)            // header: struct DEP_Record, thread's DEP
//
//   GADU_TABLE(DEP, DEP_FIELDS,                        // source: DEP_def() and registration
//              (gadu::KeyDef{"DEPLLAVE", {"DPTO"}, true, false, true}))
//
// The field list is the record order (and the SQL column order). Field
// tweaks (identity, initial values) go in an optional GADU_TABLE_TWEAK.
#define GADU_FIELD_DEF(name, type, size, dec) gadu::FieldDef{#name, gadu::Type::type, size, dec},
#define GADU_FIELD_MEMBER(name, type, size, dec) gadu::Field& name = nextField();
#define GADU_KEY_MEMBER(name) gadu::Key name{this, #name};
#define GADU_NO_KEYS(K)

#define GADU_RECORD(P, FIELDS, KEYS)                        \
  const gadu::TableDef& P##_def();                          \
  struct P##_Record : gadu::Record {                        \
    P##_Record() : gadu::Record(P##_def()) {}               \
    FIELDS(GADU_FIELD_MEMBER)                               \
    KEYS(GADU_KEY_MEMBER)                                   \
  };                                                        \
  inline thread_local P##_Record P;                         \
  inline thread_local gadu::FileManager& ACCESS_##P = gadu::access(#P); \
  inline thread_local gadu::RelationManager& RELATE_##P = gadu::relate(#P);

// Defines P_def() from the field list and the keys given in parentheses,
// and registers the table with its thread accessor. TWEAK is a callable
// taking gadu::TableDef& (or gadu::noTweak).
#define GADU_TABLE_EX(P, FIELDS, KEYS_PAREN, TWEAK)                        \
  const gadu::TableDef& P##_def() {                                        \
    static const gadu::TableDef def = [] {                                 \
      gadu::TableDef d;                                                    \
      d.prefix = #P;                                                       \
      d.fields = {FIELDS(GADU_FIELD_DEF)};                                 \
      d.keys = {GADU_PP_UNPAREN KEYS_PAREN};                               \
      TWEAK(d);                                                            \
      return d;                                                            \
    }();                                                                   \
    return def;                                                            \
  }                                                                        \
  static const bool P##_registered = [] {                                  \
    gadu::registerTable(#P, gadu::TableEntry{&P##_def(),                   \
                                             []() -> gadu::Record& { return P; }}); \
    return true;                                                           \
  }();
#define GADU_TABLE(P, FIELDS, KEYS_PAREN) GADU_TABLE_EX(P, FIELDS, KEYS_PAREN, gadu::noTweak)
#define GADU_PP_UNPAREN(...) __VA_ARGS__

namespace gadu {
inline void noTweak(TableDef&) {}
}  // namespace gadu
