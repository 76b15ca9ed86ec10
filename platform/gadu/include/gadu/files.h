// File managers, relation managers and views over the SQL database.
//
// Every thread has its own connection, file managers and relation managers.
// ACCESS:DEP is `ACCESS_DEP` (gadu::access("DEP")), RELATE:DEP is
// `RELATE_DEP` (gadu::relate("DEP")).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gadu/record.h"

class ERRORCLASS;  // the framework's error manager (platform/framework)

namespace gadu {

// Severity levels answered by file-manager operations.
enum Level : int { Benign = 0, Fatal = 3, Notify = 5 };

// Error codes a file manager keeps after each operation (errorCode()).
enum class Err : int {
  None = 0,
  NotFound = 33,        // no row with that key / end of file
  Duplicate = 40,       // a unique key already holds the value
  Restricted = 47,      // delete refused: the row still has children
  Conflict = 89,        // another user changed or deleted the row since it was read
  TooLong = 90,         // a value does not fit its field
  Sql = 90 + 10,        // the driver refused a statement (errorText() has its message)
  NotOpen = 37,
};

// Where errors of table access are reported. The framework's ERRORCLASS
// implements it; tests may give their own.
class ErrorSink {
 public:
  virtual ~ErrorSink() = default;
  // `what` is a Spanish message for the user; answers the severity level.
  virtual int report(int level, const std::string& what) = 0;
};

struct Connection;  // one per thread (gadu/db.h)

// File manager of one table on the calling thread.
class FileManager {
 public:
  FileManager(const std::string& prefix);
  ~FileManager();
  const std::string& prefix() const { return prefix_; }
  const TableDef* def() const;  // null for tables named only
  Record& record() const;

  void SetErrors(ErrorSink* errors);
  ErrorSink* errors() const { return errors_; }

  int Open();   // opens (creating the schema when needed); counted
  int Close();
  bool opened() const { return opens_ > 0; }

  // Primes the record for an insert: every field blank/zero, then the
  // definition's initial values; rowId 0.
  void PrimeRecord();

  // Reads by key: the key's component values are taken from the record.
  // Found: the whole row is loaded, answers Benign. Not found: the buffer is
  // left as it was and Notify is answered (TryFetch reports nothing).
  int Fetch(const Key& key);
  int TryFetch(const Key& key);

  // Writes the record. Insert/Update/Delete report through the error sink;
  // the Try forms only answer. Update and Delete check the row version
  // (Err::Conflict); Delete refuses a parent with children (Err::Restricted);
  // Update of a parent's key fields carries the new code into its children
  // in the same transaction.
  int Insert();
  int TryInsert();
  int Update();
  int TryUpdate();
  int Delete();
  int TryDelete();

  // Sequential reading: Set positions before the first row whose key is >=
  // the record's key values (or at the start when `fromRecord` is false);
  // Next/Previous load the next row into the record (Notify at the end).
  void Set(const Key& key, bool fromRecord = true);
  int Next();
  int Previous();

  // SQL text sent as the Parts give it ("SELECT * FROM ESE  WHERE ..."):
  // a SELECT fills the record by column position on each Next(); other
  // statements run at once. Answers Benign, or Fatal with errorText().
  int Sql(const std::string& text);

  Err errorCode() const { return err_; }
  const std::string& errorText() const { return errText_; }
  void setError(Err e, std::string text = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string prefix_;
  ErrorSink* errors_ = nullptr;
  int opens_ = 0;
  Err err_ = Err::None;
  std::string errText_;
};

// The relations between tables: child fields that hold the parent's key.
struct RelationDef {
  std::string parent;                      // "DEP"
  std::string parentKey;                   // "DEPLLAVE"
  std::string child;                       // "CIU"
  std::string childKey;                    // "CIULLAVE1"
  std::vector<std::pair<std::string, std::string>> link;  // {parent field, child field}
};
void registerRelation(RelationDef r);
std::vector<const RelationDef*> relationsOf(std::string_view prefix);  // as parent or child

// Relation manager of one table on the calling thread.
class RelationManager {
 public:
  explicit RelationManager(const std::string& prefix);
  FileManager& file() const;
  const std::string& prefix() const { return prefix_; }
  void SetOpenRelated(bool on = true) { openRelated_ = on; }
  int Open();   // opens its file and, with SetOpenRelated, the related files
  int Close();

 private:
  std::string prefix_;
  bool openRelated_ = false;
};

FileManager& access(std::string_view prefix);     // the calling thread's
RelationManager& relate(std::string_view prefix);  // the calling thread's

// ---- views: what lists read --------------------------------------------
// A view reads pages of rows of a primary table (and joined tables) in the
// order of a key, from a position, never more than asked, by keyset.
struct ViewJoin {
  std::string table;                                      // "CTT"
  std::vector<std::pair<std::string, std::string>> on;    // {primary field, joined field}
  bool inner = false;
};

// One row as read: the whole rows of the primary and joined tables.
struct ViewRow {
  std::vector<std::unique_ptr<Record>> records;  // primary first, then joins; detached copies
  std::string position;                           // opaque key position (VIEWPOSITION)
};

class View {
 public:
  explicit View(std::string primary);
  ~View();
  void addJoin(ViewJoin j);
  void setOrder(const std::string& keyName);          // a key of the primary table
  void setRange(std::vector<std::pair<std::string, std::string>> fieldEqualsValue);  // field = value
  void clearRange();
  // SQL condition in which "A." names the primary table; spliced as given.
  void setSqlFilter(std::string condition);
  // A record filter run on each row read (true keeps it).
  void setRecordFilter(std::function<bool(const ViewRow&)> keep);

  // Pages. `from` is a position answered earlier (or empty for the start /
  // end); `n` rows at most. forward=false reads backwards (rows come back
  // in descending order). inclusive includes the row at `from`.
  std::vector<ViewRow> page(const std::string& from, bool forward, std::size_t n, bool inclusive = false);
  // First row whose order key is >= the given values of its components
  // (case rule of the key); the rows from there on.
  std::vector<ViewRow> locate(const std::vector<std::string>& keyValues, std::size_t n, bool nocase);
  // Reloads one row by its position (after a change); empty when gone.
  std::optional<ViewRow> reload(const std::string& position);
  // Copies a row into the thread's record buffers of its tables.
  static void load(const ViewRow& row);

  // Last driver error, with the statement (SQL filter refused, say).
  const std::string& errorText() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gadu

namespace gadu {
// The database every thread connects to: "sqlite:PATH" or a plain path
// (SQLite file, the default), "sqlite::memory:" (one private in-memory
// database per thread, for unit tests), or "postgresql://..." (libpq URI).
// Set once before the first access; each thread opens its own connection.
void setDatabase(std::string uri);
const std::string& database();
bool onPostgres();

// A write transaction on the calling thread's connection: commits when
// commit() is called, rolls back when it leaves scope without. Nested
// transactions join the outermost one.
class Transaction {
 public:
  Transaction();
  ~Transaction();
  void commit();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  bool done_ = false;
  bool outer_ = false;
};
}  // namespace gadu
