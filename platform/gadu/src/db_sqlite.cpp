// SQLite driver on the sqlite3 C API.
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

#include "gadu/db.h"
#include "gadu/record.h"

namespace gadu::db {
namespace {

DbError::Kind kindOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return DbError::Kind::Busy;
    case SQLITE_CONSTRAINT:
      if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) return DbError::Kind::Unique;
      return DbError::Kind::Other;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
      return DbError::Kind::Connection;
    case SQLITE_READONLY:
      return DbError::Kind::ReadOnly;
    case SQLITE_FULL:
      return DbError::Kind::Full;
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return DbError::Kind::Permission;
    default:
      return DbError::Kind::Other;
  }
}

// A refusal of the engine: its kind, and the person's words for the kinds
// that have them (the engine's text after them).
DbError refusal(int rc, const std::string& msg, const std::string& sql) {
  const DbError::Kind kind = kindOf(rc);
  return DbError(kind, rc, explained(kind, msg), sql);
}

class SqliteDialect final : public Dialect {
 public:
  Engine engine() const override { return Engine::SQLite; }
  std::string ident(std::string_view name) const override { return "\"" + std::string(name) + "\""; }
  std::string textType(int chars) const override { return "VARCHAR(" + std::to_string(chars) + ")"; }
  std::string realType() const override { return "REAL"; }
  std::string decimalType(int digits, int decimals) const override {
    return "NUMERIC(" + std::to_string(digits) + "," + std::to_string(decimals) + ")";
  }
  std::string idColumn() const override { return "TV_ID INTEGER PRIMARY KEY AUTOINCREMENT"; }
  std::string identityColumn(const std::string& name) const override { return name + " INTEGER NOT NULL DEFAULT 0"; }
  std::string dateKeyExpr(const std::string& column) const override { return "COALESCE(" + column + ",'')"; }
  std::string noDateKeyValue() const override { return ""; }
  std::string beginWrite() const override { return "BEGIN IMMEDIATE"; }
  // upper() changes ASCII letters only; each accented small letter then
  // gets its capital.
  std::string foldExpr(const std::string& column) const override {
    std::string e = "upper(" + column + ")";
    for (const auto& [small, capital] : gadu::foldLetters()) e = "replace(" + e + ",'" + small + "','" + capital + "')";
    return e;
  }
  // tv_sortfold(), registered on each connection of the program, folds in
  // one pass what foldExpr's nested replace() calls fold in nineteen.
  std::string unindexedFoldExpr(const std::string& column) const override { return "tv_sortfold(" + column + ")"; }
  // The unary plus takes the column out of SQLite's substitution of
  // constants into indexed expressions.
  std::string keptColumn(const std::string& column) const override { return "+" + column; }

  std::vector<std::string> columns(Connection& c, const std::string& table) const override;
  bool refusesNull(Connection& c, const std::string& table, const std::string& column) const override;
  bool allowNull(Connection&, const std::string&, const std::string&) const override { return false; }
  bool indexExists(Connection& c, const std::string& index) const override;
  std::vector<std::string> indexesWith(Connection& c, const std::string& text) const override;
  bool hasFunction(Connection&, const std::string&) const override { return false; }
  void dropFunction(Connection&, const std::string&) const override {}

  void lockSchema(Connection&) const override {}  // BEGIN IMMEDIATE holds the write lock
  bool insertWritesRowId() const override { return false; }
  // One above the greatest number the column holds or ever held (its row
  // of TV_IDENTITY), so that a deleted number is never given again.
  std::string nextIdentity(const std::string& table, const std::string& column) const override {
    return "(SELECT MAX(COALESCE((SELECT MAX(" + column + ") FROM " + table +
           "), 0), COALESCE((SELECT LAST FROM TV_IDENTITY WHERE NAME = '" + markName(table, column) + "'), 0)) + 1)";
  }
  bool identityMarksKept(Connection& c, const std::string& table,
                         const std::vector<std::string>& columns) const override;
  void keepIdentityMark(Connection& c, const std::string& table, const std::string& column,
                        std::int64_t seed) const override;
  // The triggers raise the mark, whoever writes the number.
  std::string raiseIdentityMark(const std::string&, const std::string&) const override { return {}; }
  // AUTOINCREMENT's counter of the new table: the greater of the old
  // table's (when it had one) and what the rows copied took.
  void keepRowNumbering(Connection& c, const std::string& from, const std::string& to) const override {
    const std::string f = "'" + bare(from) + "'", t = "'" + bare(to) + "'";
    c.exec("UPDATE sqlite_sequence SET seq = MAX(seq, (SELECT MAX(seq) FROM sqlite_sequence WHERE name = " + f +
           ")) WHERE name = " + t + " AND EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = " + f + ")");
    c.exec("UPDATE sqlite_sequence SET name = " + t + " WHERE name = " + f +
           " AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = " + t + ")");
  }
  // One transaction writes at a time anyway.
  bool locksIdentities() const override { return false; }
  void lockIdentities(Connection&, const std::string&) const override {}
  bool refusalSpoilsTransaction() const override { return false; }

  // The user is the account that runs the program (an administrator may
  // act as another user).
  bool userIsSessionRole() const override { return false; }
  std::string sessionUser(Connection&) const override { return accountName(geteuid()); }
  std::string databaseOwner(Connection& c) const override;
  // A file has no privileges of its own: whoever may write it writes every table.
  std::vector<Missing> missingPrivileges(Connection&, const std::vector<TableUse>&) const override { return {}; }
  void grantTable(Connection&, const std::string&, Writers) const override {}
  void grantUser(Connection&, const std::string&, bool, bool) const override {}
  std::pair<std::string, std::string> roleNames(Connection&) const override { return {}; }

 private:
  // "CAT.CNSCAT": the row of TV_IDENTITY of a column, from the names as
  // the definitions or a statement write them.
  static std::string bare(const std::string& name) {
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') return name.substr(1, name.size() - 2);
    return name;
  }
  static std::string markName(const std::string& table, const std::string& column) {
    return bare(table) + "." + bare(column);
  }
  static std::string triggerName(const std::string& table, const std::string& column, const char* what) {
    return "TV_MARK_" + bare(table) + "_" + bare(column) + "_" + what;
  }
  static std::string accountName(uid_t uid) {
    if (passwd* p = getpwuid(uid); p && p->pw_name && *p->pw_name) return p->pw_name;
    return std::to_string(uid);
  }
};

const SqliteDialect& dialectInstance() {
  static SqliteDialect d;
  return d;
}

class SqliteStatement final : public Statement {
 public:
  SqliteStatement(sqlite3* db, const std::string& sql) : db_(db) {
    sql_ = sql;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st_, &tail);
    if (rc != SQLITE_OK) throw refusal(rc, sqlite3_errmsg(db), sql);
    if (!st_) throw DbError(DbError::Kind::Other, 0, "sentencia vacía", sql);
    while (tail && *tail && std::strchr(" \t\r\n;", *tail)) ++tail;
    if (tail && *tail) rest_ = tail;  // further statements of the same text
  }
  ~SqliteStatement() override { sqlite3_finalize(st_); }

  void bindNull(int i) override { check(sqlite3_bind_null(st_, i + 1)); }
  void bindInt(int i, std::int64_t v) override { check(sqlite3_bind_int64(st_, i + 1, v)); }
  void bindReal(int i, double v) override { check(sqlite3_bind_double(st_, i + 1, v)); }
  void bindText(int i, std::string_view v) override {
    check(sqlite3_bind_text(st_, i + 1, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
  }
  // A decimal goes as its exact text (a whole number as an integer): the
  // NUMERIC column makes of it what it makes of the same literal written in
  // SQL (an integer when it is whole, else the nearest floating point), and
  // a value compared with the column is converted the same way.
  void bindDecimal(int i, const rt::Decimal& v) override {
    if (v.decimals() == 0)
      bindInt(i, v.units());
    else
      bindText(i, v.str());
  }

  bool step() override {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
      affected_ = sqlite3_changes64(db_);
      if (!rest_.empty()) runRest();
      return false;
    }
    int ext = sqlite3_extended_errcode(db_);
    std::string msg = sqlite3_errmsg(db_);
    sqlite3_reset(st_);
    throw refusal(ext, msg, sql_);
  }
  void reset() override { sqlite3_reset(st_); }

  int columnCount() const override { return sqlite3_column_count(st_); }
  std::string columnName(int c) const override {
    const char* n = sqlite3_column_name(st_, c);
    return n ? n : "";
  }
  bool isNull(int c) const override { return sqlite3_column_type(st_, c) == SQLITE_NULL; }
  char columnKind(int c) const override {
    switch (sqlite3_column_type(st_, c)) {
      case SQLITE_NULL: return 'N';
      case SQLITE_INTEGER: return 'I';
      case SQLITE_FLOAT: return 'R';
      default: return 'T';
    }
  }
  std::int64_t getInt(int c) const override { return sqlite3_column_int64(st_, c); }
  double getReal(int c) const override { return sqlite3_column_double(st_, c); }
  // The column's value looked up once for its text and its length (the
  // connection is one thread's, so the unprotected value is safe to read).
  std::string_view getText(int c) const override {
    sqlite3_value* v = sqlite3_column_value(st_, c);
    const unsigned char* t = sqlite3_value_text(v);
    if (!t) return {};
    return {reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_value_bytes(v))};
  }
  rt::Decimal getDecimal(int c, int decimals) const override {
    switch (sqlite3_column_type(st_, c)) {
      case SQLITE_NULL:
        return rt::Decimal::fromUnits(0, decimals);
      case SQLITE_INTEGER:
        return rt::Decimal(sqlite3_column_int64(st_, c)).rescaled(decimals);
      case SQLITE_FLOAT:
        return rt::Decimal::fromDouble(sqlite3_column_double(st_, c), decimals);
      default:
        try {
          return rt::Decimal::parse(rt::trim(getText(c))).rescaled(decimals);
        } catch (const rt::ValueError&) {
          return rt::Decimal::fromUnits(0, decimals);
        }
    }
  }
  std::int64_t affected() const override { return affected_; }

 private:
  void check(int rc) {
    if (rc != SQLITE_OK) throw refusal(rc, sqlite3_errmsg(db_), sql_);
  }
  void runRest() {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, rest_.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
      std::string msg = err ? err : sqlite3_errmsg(db_);
      sqlite3_free(err);
      throw refusal(rc, msg, sql_);
    }
    affected_ = sqlite3_changes64(db_);
  }

  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
  std::string rest_;
  std::int64_t affected_ = 0;
};

// gadu::fold as a table, when every letter it changes is two bytes long
// and keeps its first byte (the accented Latin letters do): for each first
// byte from C0h to DFh, the second byte of each small letter's capital, 0
// when the letter is not folded.
struct FoldTable {
  bool usable = true;
  unsigned char second[32][64] = {};
  FoldTable() {
    for (const auto& [small, capital] : gadu::foldLetters()) {
      auto lead = static_cast<unsigned char>(small[0]);
      if (small.size() != 2 || capital.size() != 2 || small[0] != capital[0] || lead < 0xC0 || lead > 0xDF) {
        usable = false;
        return;
      }
      second[lead - 0xC0][static_cast<unsigned char>(small[1]) & 0x3F] = static_cast<unsigned char>(capital[1]);
    }
  }
};

// tv_fold(text): gadu::fold, for databases made by earlier versions whose
// indexes call it; also tv_sortfold(text), the folding of orders that no
// index serves. A text that needs no change is handed back as it is.
void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  static const FoldTable table;
  int type = sqlite3_value_type(argv[0]);
  if (type == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const unsigned char* t = sqlite3_value_text(argv[0]);
  int n = sqlite3_value_bytes(argv[0]);
  if (!t) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  int first = 0;  // the first byte that may change
  while (first < n && !((t[first] >= 'a' && t[first] <= 'z') || t[first] >= 0x80)) ++first;
  if (first == n && type == SQLITE_TEXT) {
    sqlite3_result_value(ctx, argv[0]);
    return;
  }
  if (!table.usable) {
    std::string f = gadu::fold(std::string_view(reinterpret_cast<const char*>(t), static_cast<std::size_t>(n)));
    sqlite3_result_text(ctx, f.data(), static_cast<int>(f.size()), SQLITE_TRANSIENT);
    return;
  }
  auto* out = static_cast<unsigned char*>(sqlite3_malloc(n + 1));
  if (!out) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  std::memcpy(out, t, static_cast<std::size_t>(first));
  for (int i = first; i < n; ++i) {
    unsigned char c = t[i];
    if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<unsigned char>(c - 32);
    } else if (c >= 0xC0 && c <= 0xDF && i + 1 < n && (t[i + 1] & 0xC0) == 0x80 &&
               table.second[c - 0xC0][t[i + 1] & 0x3F]) {
      out[i] = c;
      out[i + 1] = table.second[c - 0xC0][t[i + 1] & 0x3F];
      ++i;
    } else {
      out[i] = c;
    }
  }
  out[n] = 0;
  sqlite3_result_text(ctx, reinterpret_cast<char*>(out), n, sqlite3_free);
}

class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(const std::string& path) {
    bool memory = path == ":memory:";
    int mode = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (!memory) {
      struct stat st {};
      if (stat(path.c_str(), &st) != 0) {
        // A new database is private: its -wal and -shm take its mode.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
      } else if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) {
        // A file marked read-only opens for reading, even for an account
        // that could write it anyway.
        mode = SQLITE_OPEN_READONLY;
      }
    }
    int rc = sqlite3_open_v2(path.c_str(), &db_, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      std::string msg = db_ ? sqlite3_errmsg(db_) : "sin memoria";
      sqlite3_close_v2(db_);
      db_ = nullptr;
      throw DbError(DbError::Kind::Connection, rc, "No se pudo abrir la base de datos " + path + ": " + msg);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeout());
    sqlite3_create_function_v2(db_, "tv_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               foldFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "tv_sortfold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               foldFunction, nullptr, nullptr, nullptr);
    try {
      if (!memory && sqlite3_db_readonly(db_, "main") == 0) exec("PRAGMA journal_mode=WAL");
      exec("PRAGMA synchronous=NORMAL");
    } catch (...) {
      sqlite3_close_v2(db_);
      throw;
    }
  }
  ~SqliteConnection() override {
    dropStatements();
    sqlite3_close_v2(db_);
  }
  const Dialect& dialect() const override { return dialectInstance(); }
  std::unique_ptr<Statement> prepareNew(const std::string& sql) override {
    return std::make_unique<SqliteStatement>(db_, sql);
  }
  void exec(const std::string& sql) override {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
      std::string msg = err ? err : sqlite3_errmsg(db_);
      sqlite3_free(err);
      throw refusal(sqlite3_extended_errcode(db_), msg, sql);
    }
  }
  std::string literal(std::string_view text) override {
    std::string out = "'";
    for (char c : text) {
      if (c == '\'') out += '\'';
      out += c;
    }
    return out + "'";
  }
  std::string lastError() const override { return sqlite3_errmsg(db_); }
  // A cached statement: BEGIN, COMMIT and savepoints run often.
  void control(const std::string& sql) override {
    Statement& s = prepare(sql);
    Run r(s);
    s.step();
  }
  // The file of the database; empty for an in-memory one.
  std::string file() const {
    const char* f = sqlite3_db_filename(db_, "main");
    return f ? f : "";
  }

 private:
  sqlite3* db_ = nullptr;
};

std::vector<std::string> SqliteDialect::columns(Connection& c, const std::string& table) const {
  std::vector<std::string> cols;
  Statement& s = c.prepare("SELECT name FROM pragma_table_info(?)");
  Run run(s);
  s.bindText(0, table);
  while (s.step()) cols.emplace_back(s.getText(0));
  return cols;
}

bool SqliteDialect::refusesNull(Connection& c, const std::string& table, const std::string& column) const {
  Statement& s = c.prepare("SELECT \"notnull\" FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
  Run run(s);
  s.bindText(0, table);
  s.bindText(1, column);
  return s.step() && s.getInt(0) == 1;
}

bool SqliteDialect::indexExists(Connection& c, const std::string& index) const {
  Statement& s = c.prepare("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?");
  Run run(s);
  s.bindText(0, index);
  return s.step() && s.getInt(0) != 0;
}

bool SqliteDialect::identityMarksKept(Connection& c, const std::string& table,
                                      const std::vector<std::string>& columns) const {
  Statement& s = c.prepare("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name = ?");
  for (const std::string& column : columns)
    for (const char* what : {"INS", "UPD", "GIVE"}) {
      Run run(s);
      s.bindText(0, triggerName(table, column, what));
      if (!s.step() || s.getInt(0) == 0) return false;
    }
  return true;
}

// The column's row of TV_IDENTITY, at least at `seed`, and the triggers
// that raise it to every number an insert or a change writes into the
// column; a delete leaves it where it is.
void SqliteDialect::keepIdentityMark(Connection& c, const std::string& table, const std::string& column,
                                     std::int64_t seed) const {
  c.exec("CREATE TABLE IF NOT EXISTS TV_IDENTITY (NAME VARCHAR(80) NOT NULL PRIMARY KEY, LAST INTEGER NOT NULL)");
  {
    Statement& s = c.prepare(
        "INSERT INTO TV_IDENTITY (NAME, LAST) VALUES (?, ?) "
        "ON CONFLICT (NAME) DO UPDATE SET LAST = MAX(LAST, excluded.LAST)");
    Run run(s);
    s.bindText(0, markName(table, column));
    s.bindInt(1, seed);
    s.step();
  }
  const std::string t = ident(table), col = "NEW." + ident(column);
  const std::string raise = " BEGIN UPDATE TV_IDENTITY SET LAST = " + col + " WHERE NAME = '" +
                            markName(table, column) + "' AND LAST < " + col + "; END";
  c.exec("CREATE TRIGGER IF NOT EXISTS " + ident(triggerName(table, column, "INS")) + " AFTER INSERT ON " + t +
         raise);
  c.exec("CREATE TRIGGER IF NOT EXISTS " + ident(triggerName(table, column, "UPD")) + " AFTER UPDATE OF " +
         ident(column) + " ON " + t + raise);
  // A row another tool adds without the number (the column's default 0)
  // gets the next one, as the program's own inserts do; the change raises
  // the mark through the trigger above.
  c.exec("CREATE TRIGGER IF NOT EXISTS " + ident(triggerName(table, column, "GIVE")) + " AFTER INSERT ON " + t +
         " WHEN NEW." + ident(column) + " IS NULL OR NEW." + ident(column) + " <= 0 BEGIN UPDATE " + t + " SET " +
         ident(column) + " = " + nextIdentity(t, ident(column)) + " WHERE rowid = NEW.rowid; END");
}

std::vector<std::string> SqliteDialect::indexesWith(Connection& c, const std::string& text) const {
  Statement& s = c.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND sql LIKE '%' || ? || '%'");
  Run run(s);
  s.bindText(0, text);
  std::vector<std::string> names;
  while (s.step()) names.emplace_back(s.getText(0));
  return names;
}

std::string SqliteDialect::databaseOwner(Connection& c) const {
  const auto* own = dynamic_cast<const SqliteConnection*>(&c);
  std::string path = own ? own->file() : std::string();
  struct stat st {};
  if (!path.empty() && stat(path.c_str(), &st) == 0) return accountName(st.st_uid);
  return accountName(geteuid());
}

}  // namespace

std::unique_ptr<Connection> openSqlite(const std::string& path) { return std::make_unique<SqliteConnection>(path); }

}  // namespace gadu::db
