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
#include <utility>
#include <vector>

#include "gadu/record.h"

class ERRORCLASS;  // the framework's error manager (platform/framework)

namespace gadu {
namespace db {
class DbError;
class Connection;
}

// Severity levels answered by file-manager operations.
enum Level : int { Benign = 0, Fatal = 3, Notify = 5 };

// Error codes a file manager keeps after each operation (errorCode()).
enum class Err : int {
  None = 0,
  NotFound = 33,        // no row with that key / end of file: nothing failed
  NoKey = 36,           // the table has no such key, or no reading order was set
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

  // SQL text a procedure sends as it stands ("SELECT * FROM ESE  WHERE ..."):
  // a SELECT fills the record by column position on each Next(); other
  // statements run at once. Answers Benign, or Fatal with errorText().
  // Driver errors are not reported through the error sink: the caller
  // decides (procedures copy the statement and call the stop routine).
  int Sql(const std::string& text);
  // The current row of the last Sql() query as texts (NULL as empty), and
  // its column names: the "result buffer" for statements whose columns are
  // not this table's.
  const std::vector<std::string>& resultColumns() const;
  const std::vector<std::string>& resultRow() const;

  Err errorCode() const { return err_; }
  const std::string& errorText() const { return errText_; }
  // A read (Fetch, Next, Previous) that answered other than Benign either
  // found no row, the key not there or the rows run out (AtEnd()), or it
  // failed: the database refused it or was lost, and errorText() has the
  // driver's text (Failed()). A loop that reads with Next() ends at both;
  // after it, Failed() tells whether it saw every row.
  bool AtEnd() const { return err_ == Err::NotFound; }
  bool Failed() const { return err_ != Err::None && err_ != Err::NotFound; }
  void setError(Err e, std::string text = {});

  // Forgets opens, positions, error sink and errors (a fresh database for
  // the thread; see gadu::resetThread).
  void resetState();

 private:
  int fetch(const Key& key, bool report);
  int insert(bool report);
  int update(bool report);
  int remove(bool report);
  int step(bool forward);
  void deliver(bool forward);
  int sqlNext();
  int fail(Err e, const std::string& text, int level, bool report);
  int failDb(const db::DbError& e, bool report);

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
// order of a key of the primary table, from a position, never more than
// asked, by keyset (WHERE (key..., id) > (...) ORDER BY key..., id LIMIT n):
// a page costs the same at any depth of a table of any size.
//
// In SQL the primary table is named A and the joins B, C... in the order
// they were added; a SQL filter names columns as "A.FIELD" (or B., C.).
//
//   gadu::View v("CIU");
//   v.setOrder("CIULLAVE1");
//   v.setRange({{"DPTO", "05"}});                // CIU:DPTO = '05'
//   auto first = v.page("", true, 20);           // the first 20 rows
//   auto next = v.page(first.back().position, true, 20);  // the 20 after them
//   auto prev = v.page(first.front().position, false, 20); // the ones before, nearest first
//   auto at = v.locate({"05", "bog"}, 20, true); // first row >= the values, case ignored
//   gadu::View::load(at.front());                // into the thread's CIU buffer
//
// Errors (a SQL filter the driver refuses, say) answer no rows, keep the
// driver's text with the statement in errorText(), and are reported through
// the primary table's file manager's error sink.
struct ViewJoin {
  std::string table;                                      // "CTT"
  std::vector<std::pair<std::string, std::string>> on;    // {primary field, joined field}
  bool inner = false;                                     // false: LEFT JOIN
};

namespace detail {
struct PositionPlan;
}

// The opaque position text of a row in its view's order. A view's rows
// leave it unwritten: it is written from the row's own primary record the
// first time it is read (a list shows many more rows than it pages from),
// so a row's records are not to be changed before. Copies are written
// texts; reads see a const std::string.
class RowPosition {
 public:
  RowPosition() = default;
  RowPosition(std::string text) : text_(std::move(text)) {}
  RowPosition(const char* text) : text_(text) {}
  RowPosition(const RowPosition& o) : text_(o.str()) {}
  RowPosition(RowPosition&& o) noexcept : text_(std::move(o.text_)), plan_(o.plan_), record_(o.record_) {
    o.plan_ = nullptr;
  }
  RowPosition& operator=(const RowPosition& o) {
    if (this != &o) {
      text_ = o.str();
      plan_ = nullptr;
    }
    return *this;
  }
  RowPosition& operator=(RowPosition&& o) noexcept {
    if (this != &o) {
      text_ = std::move(o.text_);
      plan_ = o.plan_;
      record_ = o.record_;
      o.plan_ = nullptr;
    }
    return *this;
  }
  RowPosition& operator=(std::string text) {
    text_ = std::move(text);
    plan_ = nullptr;
    return *this;
  }
  const std::string& str() const {
    if (plan_) write();
    return text_;
  }
  operator const std::string&() const { return str(); }
  bool empty() const { return str().empty(); }
  // The same position as `o`, unwritten while `o` is: it is then written
  // from the same record (which must outlive it, or be read first).
  void share(const RowPosition& o) {
    if (o.plan_) {
      plan_ = o.plan_;
      record_ = o.record_;
    } else {
      text_ = o.text_;
      plan_ = nullptr;
    }
  }
  // Left to be written from `record` by `plan` (the view's own use).
  void defer(const detail::PositionPlan& plan, const Record& record) {
    plan_ = &plan;
    record_ = &record;
  }
  friend void swap(RowPosition& a, RowPosition& b) noexcept {
    a.text_.swap(b.text_);
    std::swap(a.plan_, b.plan_);
    std::swap(a.record_, b.record_);
  }
  friend bool operator==(const RowPosition& a, const RowPosition& b) { return a.str() == b.str(); }
  friend bool operator==(const RowPosition& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const RowPosition& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const RowPosition& a, const char* b) { return a.str() == b; }

 private:
  void write() const;
  mutable std::string text_;
  mutable const detail::PositionPlan* plan_ = nullptr;
  const Record* record_ = nullptr;
};

// One row as read: the whole rows of the primary and joined tables. A
// joined table without a matching row comes back blank, with rowId 0.
struct ViewRow {
  std::vector<std::unique_ptr<Record>> records;  // primary first, then joins; detached copies
  RowPosition position;                           // opaque key position (VIEWPOSITION)
  friend void swap(ViewRow& a, ViewRow& b) noexcept {
    a.records.swap(b.records);
    swap(a.position, b.position);
  }
};

// One component of an order given by columns rather than by a key (the
// column-header sort of a list): a field of the primary table ("DSC_OBR",
// "OBR:DSC_OBR") or of a joined one ("CTT:APL_NMB"), its direction, and
// whether a text compares ignoring case.
struct OrderTerm {
  std::string field;
  bool descending = false;
  bool nocase = false;
};

class View {
 public:
  explicit View(std::string primary);  // throws std::invalid_argument for a table without definition
  ~View();
  void addJoin(ViewJoin j);
  // An order by columns in place of the key order (setOrder ends it): the
  // terms in significance, ties ordered by the row's identity, paged by
  // keyset like a key. locate() then searches the leading terms. Throws
  // std::invalid_argument for a field the view's tables do not have. With
  // joined columns, position(Record) answers "" (it needs the whole row).
  void setOrderTerms(std::vector<OrderTerm> terms);
  // A key of the primary table (names without prefix, "CIULLAVE1"); empty:
  // the order rows were added in. Throws std::invalid_argument when unknown.
  void setOrder(const std::string& keyName);
  // Only rows whose fields equal the values ("DPTO" or "CIU:DPTO").
  void setRange(std::vector<std::pair<std::string, std::string>> fieldEqualsValue);
  void clearRange();
  // SQL condition in which "A." names the primary table; spliced as given
  // (values in it must come through the SQL-literal function). "" for none.
  void setSqlFilter(std::string condition);
  // A record filter run on each row read (true keeps it); pages still hold
  // `n` kept rows when there are so many.
  void setRecordFilter(std::function<bool(const ViewRow&)> keep);

  // Pages. `from` is a position answered earlier (empty: the start, or the
  // end when reading backwards); `n` rows at most. forward=false reads
  // backwards (rows come nearest first, in descending order). inclusive
  // includes the row at `from` when it is still there.
  std::vector<ViewRow> page(const std::string& from, bool forward, std::size_t n, bool inclusive = false);
  // The first row whose order key is >= the given values of its leading
  // components, and the rows after it (n in all). A key with nocase, or
  // nocase = true, compares the values ignoring case (on a key that orders
  // by case, nocase puts the values in capitals, as a locator does).
  std::vector<ViewRow> locate(const std::vector<std::string>& keyValues, std::size_t n, bool nocase);
  // Reloads one row by its position (after a change); empty when gone. The
  // row's position may have changed with its key.
  std::optional<ViewRow> reload(const std::string& position);
  // The position a record (of the primary table) has in this view's order.
  std::string position(const Record& r) const;
  // Hands back rows of pages no longer shown: the next reads fill them
  // again instead of making new records (a few are kept; `rows` is left
  // empty). Rows moved from are passed over.
  void recycle(std::vector<ViewRow>& rows);
  // Copies a row into the thread's record buffers of its tables.
  static void load(const ViewRow& row);
  // Blanks the thread's record buffers of the view's tables, the primary
  // and the joined ones (rowId 0): what a list without rows leaves.
  void clearBuffers() const;

  // Last driver error, with the statement (SQL filter refused, say); empty
  // after a successful read.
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
// Drops the calling thread's connection, forgets every file manager's
// opens, positions and error sink and clears the record buffers: the next
// access opens gadu::database() anew. Tests call it between databases.
void resetThread();

// A write transaction on the calling thread's connection: commits when
// commit() is called, rolls back when it leaves scope without (an exception
// leaving the scope rolls back). Nested transactions join the outermost one:
// an inner one left without commit() makes the outermost commit() roll
// everything back and throw. Transaction(true) nested in another sets a
// savepoint instead, so a failure undoes only its own part (the file
// managers write that way inside an open transaction).
// BEGIN IMMEDIATE on SQLite: the write lock is taken at the start.
// It keeps the connection it began on: commit and rollback go there, and
// nothing is done when that connection was closed in the meantime.
class Transaction {
 public:
  Transaction();
  explicit Transaction(bool savepoint);
  ~Transaction();
  void commit();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  db::Connection& c_;
  std::weak_ptr<const void> open_;
  bool done_ = false;
  bool outer_ = false;
};

// A part of the work that a failure undoes alone, on the connection given:
// a savepoint inside an open transaction, a write transaction of its own
// when none is open; nothing at all when `begin` is false. Rolls back when
// it leaves scope without commit().
class Savepoint {
 public:
  explicit Savepoint(db::Connection& c, bool begin = true);
  ~Savepoint();
  void commit();
  bool active() const { return active_; }
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;

 private:
  db::Connection& c_;
  std::weak_ptr<const void> open_;
  bool active_;
};
}  // namespace gadu
