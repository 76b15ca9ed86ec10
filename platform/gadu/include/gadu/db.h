// The small driver interface of the data module.
//
// Two drivers sit behind it, each on its engine's own C API: SQLite
// (sqlite3, a file or an in-memory database) and PostgreSQL (libpq, a server
// named by a connection URI). Everything that differs between the two
// engines lives in Dialect: the SQL we generate, the reads of the catalogue,
// the schema and identity locks, savepoints and who the session's user is.
// Outside the drivers the engine only tells cached statements apart.
//
// Usage:
//   db::Connection& c = db::connection();          // the calling thread's
//   db::Statement& s = c.prepare("SELECT NOMBRE FROM DEP WHERE DPTO = ?");
//   db::Run run(s);                                 // resets the statement at scope end
//   s.bindText(0, "05");
//   while (s.step()) use(s.getText(0));
//
// Statements are written with "?" placeholders (numbered from 0 when bound);
// the PostgreSQL driver turns them into $1, $2... Statements obtained through
// prepare() are prepared once per connection and kept: the same text answers
// the same statement. Driver failures throw db::DbError.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/values.h"

namespace gadu::db {

enum class Engine { SQLite, PostgreSQL };

class Connection;

// A statement or connection the driver refused.
class DbError : public std::runtime_error {
 public:
  enum class Kind {
    Other,
    Unique,      // a unique index already holds the value
    Busy,        // the database is locked / serialization failure
    Connection,  // the connection could not be opened or was lost
    ReadOnly,    // the database may be read but not written
    Full,        // no room left on the database's disk
    Permission,  // the session's role lacks a privilege the statement needs
  };
  DbError(Kind kind, int code, const std::string& text, std::string sql = {})
      : std::runtime_error(text), kind(kind), code(code), sql(std::move(sql)) {}
  Kind kind;
  int code;         // the engine's own code (SQLite result code; SQLSTATE as a number-ish hash on PostgreSQL)
  std::string sql;  // the statement, when there was one
};

class Statement {
 public:
  virtual ~Statement() = default;
  const std::string& sql() const { return sql_; }

  // Parameters, numbered from 0 in the order of their "?".
  virtual void bindNull(int i) = 0;
  virtual void bindInt(int i, std::int64_t v) = 0;
  virtual void bindReal(int i, double v) = 0;
  virtual void bindText(int i, std::string_view v) = 0;
  virtual void bindDecimal(int i, const rt::Decimal& v) = 0;  // exact where the engine is

  // The first call after binding runs the statement; each call answers
  // whether a row is there to read. Throws DbError when refused.
  virtual bool step() = 0;
  // Ready to bind and run again (keeps nothing of the last run).
  virtual void reset() = 0;

  virtual int columnCount() const = 0;
  virtual std::string columnName(int c) const = 0;
  virtual bool isNull(int c) const = 0;
  virtual std::int64_t getInt(int c) const = 0;
  virtual double getReal(int c) const = 0;
  virtual std::string_view getText(int c) const = 0;  // valid until the next step
  // The stored type of a column of the current row: 'N' null, 'I' integer,
  // 'R' floating point, 'T' anything else (text on engines that answer text).
  virtual char columnKind(int c) const { return isNull(c) ? 'N' : 'T'; }
  virtual rt::Decimal getDecimal(int c, int decimals) const = 0;
  // Rows changed by the last run of an INSERT, UPDATE or DELETE.
  virtual std::int64_t affected() const = 0;

 protected:
  std::string sql_;
};

// Resets a statement when it leaves scope, so a cached statement never holds
// a read open and is always ready for the next caller.
class Run {
 public:
  explicit Run(Statement& s) : s_(s) {}
  ~Run() {
    try {
      s_.reset();
    } catch (...) {
    }
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

 private:
  Statement& s_;
};

// What differs between the engines in the SQL the data module writes.
class Dialect {
 public:
  virtual ~Dialect() = default;
  virtual Engine engine() const = 0;
  // An identifier as the generated SQL writes it; unquoted names written by
  // the application resolve to the same object on both engines.
  virtual std::string ident(std::string_view name) const = 0;
  // Column type of a text holding `chars` characters, ordered by code point.
  virtual std::string textType(int chars) const = 0;
  virtual std::string realType() const = 0;
  virtual std::string decimalType(int digits, int decimals) const = 0;
  // The hidden row-identity column, primary key, assigned by the database.
  virtual std::string idColumn() const = 0;
  // An integer column whose value the database assigns when it is left out.
  virtual std::string identityColumn(const std::string& name) const = 0;
  // Expression of a date key component that orders "no date" first.
  virtual std::string dateKeyExpr(const std::string& column) const = 0;
  // The value bound for "no date" in a date key component.
  virtual std::string noDateKeyValue() const = 0;
  // Statement that opens a write transaction.
  virtual std::string beginWrite() const = 0;
  // The expression the case-ignoring keys order by: gadu::fold written
  // with the engine's built-in functions, so that any client of the
  // database can maintain the indexes that use it.
  virtual std::string foldExpr(const std::string& column) const = 0;
  // The same folding for an order that no index serves (a list sorted by
  // one of its columns): the engine evaluates it for every row, so it may
  // call what the program's own connection provides. Never written into an
  // index or anything else stored.
  virtual std::string unindexedFoldExpr(const std::string& column) const { return foldExpr(column); }
  // A column compared with a value in a statement that also seeks an index
  // on an expression of that column: written so that the engine does not
  // put the value in place of the column inside the expression (SQLite
  // would, and then no longer match the expression with the index).
  virtual std::string keptColumn(const std::string& column) const = 0;

  // ---- the catalogue (table and column names as the definitions write them)
  // Physical column names of a table, in table order; none when the table
  // is not there.
  virtual std::vector<std::string> columns(Connection& c, const std::string& table) const = 0;
  // Whether a column of a table refuses NULL (false when it is not there).
  virtual bool refusesNull(Connection& c, const std::string& table, const std::string& column) const = 0;
  // Lets a column take NULL and drops its default; false when the engine
  // cannot change a column in place (the caller makes the table again).
  virtual bool allowNull(Connection& c, const std::string& table, const std::string& column) const = 0;
  virtual bool indexExists(Connection& c, const std::string& index) const = 0;
  // The indexes of the database whose definition holds `text`.
  virtual std::vector<std::string> indexesWith(Connection& c, const std::string& text) const = 0;
  // Functions kept in the database ("tv_fold(text)"); SQLite keeps none.
  virtual bool hasFunction(Connection& c, const std::string& signature) const = 0;
  virtual void dropFunction(Connection& c, const std::string& signature) const = 0;

  // ---- writing
  // Inside a write transaction: one session at a time checks and changes
  // the schema, until the transaction ends (SQLite's write lock is that
  // already).
  virtual void lockSchema(Connection& c) const = 0;
  // Whether the row identity (TV_ID) is written by the insert itself, as
  // the value of nextIdentity, rather than left to the column.
  virtual bool insertWritesRowId() const = 0;
  // The value an insert gives an identity column left out: one above the
  // greatest stored, whoever stored it (imports and restores write their
  // own numbers), and above every number the column held before (its
  // mark, below). `table` and `column` as written in the statement.
  virtual std::string nextIdentity(const std::string& table, const std::string& column) const = 0;
  // Whether inserts into one table take their identities one at a time
  // under a lock held until the transaction ends (lockIdentities; the
  // insert then runs in a transaction of its own when none is open).
  virtual bool locksIdentities() const = 0;
  virtual void lockIdentities(Connection& c, const std::string& table) const = 0;
  // No identity number is given twice, deletes included: the database
  // keeps the greatest number each identity column ever held (PostgreSQL
  // in the column's sequence, SQLite in a row of TV_IDENTITY that triggers
  // on the table keep), and nextIdentity gives one above it. Whether that
  // mark is in place for these columns of the table (by reads alone).
  virtual bool identityMarksKept(Connection& c, const std::string& table,
                                 const std::vector<std::string>& columns) const = 0;
  // Puts the mark of one column in place, at least at `seed` (the greatest
  // number stored, or that other rows point to); inside the schema check.
  virtual void keepIdentityMark(Connection& c, const std::string& table, const std::string& column,
                                std::int64_t seed) const = 0;
  // A statement with one placeholder, the number an insert gave the column
  // itself, that raises the column's mark to it; empty when the database
  // does so on its own.
  virtual std::string raiseIdentityMark(const std::string& table, const std::string& column) const = 0;
  // A table made again as `to` from `from` (its rows copied) goes on
  // numbering its row identities above every row `from` ever had.
  virtual void keepRowNumbering(Connection& c, const std::string& from, const std::string& to) const = 0;
  // Whether a refused statement spoils the open transaction, so that a
  // statement that may be refused runs under a savepoint.
  virtual bool refusalSpoilsTransaction() const = 0;
  // Savepoint statements; `name` is a plain identifier.
  virtual std::string savepoint(const std::string& name) const { return "SAVEPOINT " + name; }
  virtual std::string releaseSavepoint(const std::string& name) const { return "RELEASE SAVEPOINT " + name; }
  virtual std::string rollbackToSavepoint(const std::string& name) const { return "ROLLBACK TO SAVEPOINT " + name; }

  // ---- the session
  // Whether the user is the role the session authenticated as (it cannot
  // be chosen), rather than the account that runs the program.
  virtual bool userIsSessionRole() const = 0;
  // The user of the session: its role, or the account that runs the program.
  virtual std::string sessionUser(Connection& c) const = 0;
  // Who made the database: the owner of the database, of its file, or (an
  // in-memory one) the account that runs the program.
  virtual std::string databaseOwner(Connection& c) const = 0;
  // Of `tables` (names as the definitions write them; `write` when the
  // session must also insert, change and delete their rows), those that
  // exist and lack a privilege, each with every privilege it lacks, asked
  // one by one ("SELECT", "INSERT", "UPDATE", "DELETE", and "UPDATE de la
  // secuencia" for a table whose row numbers the session takes). Always
  // empty on an engine without privileges.
  struct TableUse {
    std::string table;
    bool write = true;
  };
  struct Missing {
    std::string table;
    std::vector<std::string> privileges;
  };
  virtual std::vector<Missing> missingPrivileges(Connection& c, const std::vector<TableUse>& tables) const = 0;

  // ---- the server's roles (nothing on an engine without roles)
  // Who writes a table the data module made: everyone who uses the module,
  // its administrators only (the rights tables), or its owner only (the
  // layout). Everyone who uses the module reads every table.
  enum class Writers { Users, Administrators, Owner };
  // Gives the database's two roles, the users' and the administrators'
  // (made when missing; the administrators' role is a member of the users'
  // one), their privileges on a table just made; the session owns it.
  virtual void grantTable(Connection& c, const std::string& table, Writers writers) const = 0;
  // Makes `user`, an existing role that may log in (any existing role when
  // `anyRole`), a member of the users' role and, when `administrator`, of
  // the administrators' one, which it leaves otherwise. A role that is not
  // there is refused (DbError, Kind::Other, saying how to make it).
  virtual void grantUser(Connection& c, const std::string& user, bool administrator, bool anyRole = false) const = 0;
  // The names of the users' and the administrators' roles of the database
  // (empty on an engine without roles).
  virtual std::pair<std::string, std::string> roleNames(Connection& c) const = 0;
};

// One connection to the database; one per thread (connection()).
class Connection {
 public:
  virtual ~Connection();
  Engine engine() const { return dialect().engine(); }
  virtual const Dialect& dialect() const = 0;

  // Prepared once on this connection and kept for its lifetime.
  Statement& prepare(const std::string& sql);
  // Prepared for one use (application SQL texts); not kept.
  virtual std::unique_ptr<Statement> prepareNew(const std::string& sql) = 0;
  // Runs SQL text that answers no rows (may hold several statements).
  virtual void exec(const std::string& sql) = 0;
  // A text as an SQL literal, quoted for this connection.
  virtual std::string literal(std::string_view text) = 0;
  // The engine's last error message on this connection.
  virtual std::string lastError() const = 0;

  // Transactions, counted: the outermost begin() opens a write transaction,
  // inner ones join it (or set a savepoint when asked). See gadu::Transaction.
  void begin(bool savepoint = false);
  void commit();
  void rollback();
  int depth() const { return static_cast<int>(levels_.size()); }
  bool inTransaction() const { return !levels_.empty(); }

  // A number no other connection of this process has: caches keyed by it
  // never confuse a reopened connection with an old one.
  std::uint64_t serial() const { return serial_; }
  // Expires when the connection is closed: what holds a connection beyond
  // its own scope (gadu::Transaction) checks it before using it again.
  std::weak_ptr<const void> life() const { return life_; }

  // Runs a transaction control statement (BEGIN, COMMIT, SAVEPOINT ...).
  virtual void control(const std::string& sql) { exec(sql); }

  // Tables whose schema this connection has checked (schema.cpp).
  bool schemaChecked(const std::string& prefix) const { return checked_.count(prefix) > 0; }
  void markSchemaChecked(const std::string& prefix);
  // Physical column names of a checked table, in table order.
  std::unordered_map<std::string, std::vector<std::string>> physicalColumns;

 protected:
  Connection();
  void dropStatements() { cache_.clear(); }
  virtual std::unique_ptr<Statement> prepareKept(const std::string& sql) { return prepareNew(sql); }

 private:
  struct Level {
    bool savepoint;
  };
  std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
  std::vector<Level> levels_;
  bool rollbackOnly_ = false;
  std::set<std::string> checked_;
  std::vector<std::string> checkedInTx_;  // forgotten again when the transaction rolls back
  std::vector<std::size_t> savepointMarks_;  // checkedInTx_.size() when each inner level began
  std::uint64_t serial_;
  std::shared_ptr<const void> life_ = std::make_shared<char>(0);
};

// How long a statement waits for a lock another session holds before it
// is refused as busy (SQLite's busy timeout, PostgreSQL's lock_timeout), in
// milliseconds; for connections opened after the call. Five seconds unless
// set (also by TEVRA_BUSY_TIMEOUT_MS).
void setBusyTimeout(int milliseconds);
int busyTimeout();

// What a refused write tells the person: busy, read-only or the engine's
// own text. The input is kept by the caller in every case.
std::string writeRefusal(const DbError& e);

// The text of a refusal the person can act on, in Spanish with its cause,
// the engine's own words (`driver`, its first line) after it: a full disk,
// a lock waited for too long, a privilege the role lacks (`role`, when
// known), a database that may only be read. Other kinds answer `driver`.
std::string explained(DbError::Kind kind, const std::string& driver, const std::string& role = {});

// Opens a connection: "sqlite:PATH", a plain path, "sqlite::memory:" or
// ":memory:" (SQLite); "postgresql://..." or "postgres://..." (PostgreSQL).
// Any other "scheme://" is refused. A new SQLite file is created readable
// by its owner only (0600, as are its -wal and -shm); an existing file
// without write permission opens for reading.
std::unique_ptr<Connection> open(const std::string& uri);
std::unique_ptr<Connection> openSqlite(const std::string& path);
std::unique_ptr<Connection> openPostgres(const std::string& uri);

// The calling thread's connection to gadu::database(), opened on first use.
Connection& connection();
// Closes the calling thread's connection (the next connection() opens anew).
void closeConnection();

}  // namespace gadu::db
