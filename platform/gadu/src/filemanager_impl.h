// The file manager's state and the pieces its files share. The file
// manager's work is spread over files by what it does:
//   filemanager.cpp           opening, priming, errors, the table's SQL
//   filemanager_read.cpp      reads by key and in a key's order
//   filemanager_write.cpp     insert, update and delete
//   filemanager_relations.cpp a parent's changed code carried into its
//                             children, children that keep a parent
//   filemanager_text.cpp      SQL statements sent as text, and their rows
//   thread_files.cpp          the file and relation managers of each thread
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gadu/files.h"
#include "internal.h"

namespace gadu {

// Rows a sequential read takes from the database at a time.
inline constexpr std::size_t kPage = 20;

// The SQL of one table for one engine, built once.
struct TableSql {
  db::Engine engine;
  std::string table, cols, selectFrom, byId, update, del, existsById;
  std::vector<detail::KeySql> keys;
  std::vector<std::string> fetch;  // per key
  // per key: the page reads from the start, from Set's values and after a
  // row, each forwards and backwards
  std::vector<std::array<std::string, 6>> pages;
  std::map<unsigned, std::string> insert;  // by mask of identity fields left to the database
};

// The table's SQL for the connection's engine, built into `slot` the first
// time (and again when the engine changed).
TableSql* buildSql(std::unique_ptr<TableSql>& slot, const TableDef& t, const db::Dialect& d);

// The insert of a row, by the identity fields left to the database (bit
// per identity field of `mask`): each gets the dialect's next free value;
// on an engine that writes the row identity itself, TV_ID too.
const std::string& insertSql(TableSql& s, const TableDef& t, const db::Dialect& d, unsigned mask);

// A savepoint (inside an open transaction) or a write transaction (when
// `needed`) around one file-manager operation; nothing otherwise.
class OpTx : public Savepoint {
 public:
  OpTx(db::Connection& c, bool needed) : Savepoint(c, needed || c.inTransaction()) {}
};

// Whether `prefix` is the parent of a table with a definition.
bool isParent(const std::string& prefix);

// Carries a parent's changed code (`before` to `after`) into its children
// and theirs, in one statement per child table or row by row where the
// child is a parent too; refuses a chain deeper than any the tables define.
void cascade(db::Connection& c, const TableDef& parent, const Record& before, const Record& after, int depth);

// The child table of `parent` that holds a row linked to `stored`, or null.
const TableDef* childHolding(db::Connection& c, const TableDef& parent, const Record& stored);

struct FileManager::Impl {
  const TableEntry* entry = nullptr;
  std::unique_ptr<TableSql> sql;

  // sequential reading in a key's order
  enum class Anchor { None, SetStart, SetValues, AtRow, AtStart, AtEnd };
  int key = -1;
  Anchor anchor = Anchor::None;
  std::vector<detail::KeyValue> setValues;   // Set's values
  std::vector<detail::KeyValue> rowValues;   // key values of the row last read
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

  // Reads the next page in the key's order from the anchor (filemanager_read.cpp).
  std::size_t readPage(db::Connection& c, const TableSql& s, const TableDef& t, bool forward);

  // The failure of an operation on a table named without a definition.
  static int noDefinition(FileManager& fm, bool report);

  // An update or a delete of the record's stored row, past the checks both
  // share (filemanager_write.cpp).
  struct Change {
    const TableDef& t;
    Record& r;
    db::Connection& c;
    TableSql& s;
    OpTx& tx;                       // commit when the change is whole
    bool parent;                    // the table has children to keep in step
    std::unique_ptr<Record> stored; // a parent's row as stored, read first
    const std::string& conflict;    // the message when another user came first
  };
  // Runs `body` for the record of `fm` once it was read (`verb` says what
  // the caller meant to do with it: "cambiarlo", "borrarlo"), in a
  // transaction when the table is a parent, whose stored row must still
  // have the version the record was read at (`lost` ends the message).
  static int change(FileManager& fm, bool report, const char* verb, const char* lost,
                    const std::function<int(Change&)>& body);
};

}  // namespace gadu
