// Connections: the base class (statement cache, transactions), opening by
// URI, the calling thread's connection and the process-wide database name.
#include "gadu/db.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "gadu/files.h"

namespace gadu {
namespace {
std::mutex databaseMutex;
// Kept inside a function so the name is constructed on first use, whatever the static
// initialisation order. Both callers hold databaseMutex.
std::string& databaseName() {
  static std::string name = "sqlite::memory:";
  return name;
}
}  // namespace

// Affects connections opened afterwards; a thread that already has one keeps it until
// closeConnection().
void setDatabase(std::string uri) {
  std::lock_guard<std::mutex> g(databaseMutex);
  databaseName() = std::move(uri);
}

// The reference points to the calling thread's own copy, so it stays valid once the lock is
// released; that thread's next call overwrites it.
const std::string& database() {
  std::lock_guard<std::mutex> g(databaseMutex);
  thread_local std::string copy;
  copy = databaseName();
  return copy;
}

Transaction::Transaction() : Transaction(false) {}

Transaction::Transaction(bool savepoint) : c_(db::connection()), open_(c_.life()) {
  c_.begin(savepoint);
  outer_ = c_.depth() == 1;
}

// Without a commit() the level is rolled back. An expired token means the connection is gone and
// c_ dangles, so it must not be touched.
Transaction::~Transaction() {
  if (done_ || open_.expired()) return;
  try {
    c_.rollback();
  } catch (...) {
  }
}

void Transaction::commit() {
  if (done_) return;
  // Set before the call: Connection::commit() pops its level even when it throws, so a rollback
  // from the destructor would hit the enclosing level.
  done_ = true;
  c_.commit();
}

// With begin false the object is inert: commit() and the destructor do nothing.
Savepoint::Savepoint(db::Connection& c, bool begin) : c_(c), open_(c.life()), active_(begin) {
  if (active_) c_.begin(true);
}

Savepoint::~Savepoint() {
  if (!active_ || open_.expired()) return;
  try {
    c_.rollback();
  } catch (...) {
  }
}

void Savepoint::commit() {
  if (!active_) return;
  active_ = false;
  c_.commit();
}

namespace db {
namespace {
std::atomic<std::uint64_t> nextSerial{1};

bool startsWith(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }

struct ThreadConnection {
  std::unique_ptr<Connection> conn;
  ~ThreadConnection() { conn.reset(); }
};
thread_local ThreadConnection threadConnection;

}  // namespace

Connection::Connection() : serial_(nextSerial++) {}
Connection::~Connection() = default;

// Keyed by the exact SQL text, so callers passing the same text on one connection share one
// Statement.
Statement& Connection::prepare(const std::string& sql) {
  auto it = cache_.find(sql);
  if (it != cache_.end()) return *it->second;
  auto st = prepareKept(sql);
  Statement& ref = *st;
  cache_.emplace(sql, std::move(st));
  return ref;
}

void Connection::markSchemaChecked(const std::string& prefix) {
  // Only a prefix first checked inside this transaction is recorded; one known earlier survives a
  // rollback.
  if (checked_.insert(prefix).second && inTransaction()) checkedInTx_.push_back(prefix);
}

namespace {
void forgetChecked(std::set<std::string>& checked, std::vector<std::string>& inTx, std::size_t keep) {
  // Drops the newest entries first: with 5 recorded and keep 3, the last two are forgotten.
  while (inTx.size() > keep) {
    checked.erase(inTx.back());
    inTx.pop_back();
  }
}
}  // namespace

// Savepoint levels remember how many schema checks preceded them, so a
// rollback forgets the checks whose tables it undid.
void Connection::begin(bool savepoint) {
  // The outermost level is a real transaction even when a savepoint was asked for. It pushes no
  // mark, so savepointMarks_ stays one shorter than levels_.
  if (levels_.empty()) {
    control(dialect().beginWrite());
    rollbackOnly_ = false;
    checkedInTx_.clear();
    levels_.push_back(Level{false});
    return;
  }
  // Named by the depth before the push: the first nested level is tv_sp1. commit() and rollback()
  // pop first and so rebuild the same name.
  if (savepoint) control(dialect().savepoint("tv_sp" + std::to_string(levels_.size())));
  Level l{savepoint};
  levels_.push_back(l);
  // the count of checks at this level is kept in savepointMarks_
  savepointMarks_.push_back(checkedInTx_.size());
}

void Connection::commit() {
  if (levels_.empty()) return;
  Level l = levels_.back();
  levels_.pop_back();
  if (!levels_.empty()) {
    savepointMarks_.pop_back();
    if (l.savepoint) control(dialect().releaseSavepoint("tv_sp" + std::to_string(levels_.size())));
    return;
  }
  // A nested level without a savepoint failed earlier, so the whole transaction is undone and the
  // caller gets an error instead of a silent loss.
  if (rollbackOnly_) {
    try {
      control("ROLLBACK");
    } catch (...) {
    }
    forgetChecked(checked_, checkedInTx_, 0);
    throw DbError(DbError::Kind::Other, 0,
                  "La transacción se anuló porque una de sus operaciones falló; no se guardó nada");
  }
  try {
    control("COMMIT");
  } catch (...) {
    // A failed COMMIT may leave the transaction open; this ends it, and the original error is the
    // one rethrown.
    try {
      control("ROLLBACK");
    } catch (...) {
    }
    forgetChecked(checked_, checkedInTx_, 0);
    throw;
  }
  checkedInTx_.clear();
}

void Connection::rollback() {
  if (levels_.empty()) return;
  Level l = levels_.back();
  levels_.pop_back();
  if (!levels_.empty()) {
    std::size_t mark = savepointMarks_.back();
    savepointMarks_.pop_back();
    if (l.savepoint) {
      std::string n = "tv_sp" + std::to_string(levels_.size());
      control(dialect().rollbackToSavepoint(n));
      // Rolling back to a savepoint leaves it defined, so it is released too.
      control(dialect().releaseSavepoint(n));
      forgetChecked(checked_, checkedInTx_, mark);
    } else {
      // Without a savepoint this level's work cannot be undone alone. The mark lasts until the
      // next outermost begin(), even if an enclosing savepoint is rolled back.
      rollbackOnly_ = true;
    }
    return;
  }
  forgetChecked(checked_, checkedInTx_, 0);
  control("ROLLBACK");
}

namespace {
int initialBusyTimeout() {
  const char* v = std::getenv("TEVRA_BUSY_TIMEOUT_MS");
  if (v && *v) {
    char* end = nullptr;
    long ms = std::strtol(v, &end, 10);
    // The whole text must be a number from 0 to 600000: "250" gives 250, while "250ms" and
    // "700000" fall back to 5000.
    if (end && *end == 0 && ms >= 0 && ms <= 600000) return static_cast<int>(ms);
  }
  return 5000;
}
std::atomic<int> busyTimeoutMs{initialBusyTimeout()};
}  // namespace

void setBusyTimeout(int milliseconds) { busyTimeoutMs = milliseconds < 0 ? 0 : milliseconds; }
int busyTimeout() { return busyTimeoutMs; }

std::string writeRefusal(const DbError& e) {
  switch (e.kind) {
    case DbError::Kind::Busy:
      return "La base de datos está ocupada por otra sesión; no se guardó nada. Vuelva a intentarlo en unos "
             "momentos.";
    case DbError::Kind::ReadOnly:
      return "La base de datos es de solo lectura; no se guardó nada.";
    default:
      return e.what();
  }
}

std::string explained(DbError::Kind kind, const std::string& driver, const std::string& role) {
  // Keeps the driver's first line only, as the cause in brackets; the default case returns the
  // full text instead.
  std::string said = driver.substr(0, driver.find('\n'));
  while (!said.empty() && (said.back() == ' ' || said.back() == '\r')) said.pop_back();
  const std::string cause = said.empty() ? std::string() : " (" + said + ")";
  switch (kind) {
    case DbError::Kind::Full:
      return "No queda espacio en el disco de la base de datos; no se guardó nada" + cause;
    case DbError::Kind::Busy:
      return "La base de datos está ocupada por otra sesión: se agotó la espera de un bloqueo que otra sesión "
             "mantiene; no se guardó nada, vuelva a intentarlo en unos momentos" +
             cause;
    case DbError::Kind::Permission:
      return (role.empty() ? std::string("Su usuario") : "El rol " + role) +
             " no tiene permiso para esta operación en la base de datos" + cause +
             "; pida al administrador que se lo conceda";
    case DbError::Kind::ReadOnly:
      return "La base de datos es de solo lectura; no se guardó nada" + cause;
    default:
      return driver;
  }
}

std::unique_ptr<Connection> open(const std::string& uri) {
  if (startsWith(uri, "postgresql://") || startsWith(uri, "postgres://")) return openPostgres(uri);
  if (uri == "sqlite::memory:" || uri == ":memory:") return openSqlite(":memory:");
  if (startsWith(uri, "sqlite:")) return openSqlite(uri.substr(7));
  // Refuses an unknown scheme rather than taking it for a file path. The message quotes the URI
  // only up to "://", leaving out any user or password.
  if (std::size_t scheme = uri.find("://"); scheme != std::string::npos && scheme > 0)
    throw DbError(DbError::Kind::Connection, 0,
                  "La base de datos " + uri.substr(0, scheme + 3) +
                      "... no es de un tipo conocido: use un archivo SQLite (sqlite:RUTA o una ruta) o "
                      "postgresql://usuario@servidor/base");
  return openSqlite(uri);
}

Connection& connection() {
  // Opened on the thread's first use, and again after closeConnection(), with the database name
  // current at that moment.
  if (!threadConnection.conn) threadConnection.conn = open(database());
  return *threadConnection.conn;
}

void closeConnection() { threadConnection.conn.reset(); }

}  // namespace db
}  // namespace gadu
