// The PostgreSQL connection: its session set up, a lost session opened
// again, and what runs again after a loss (only what changes nothing) or
// is reported as possibly run or as nothing saved.
#include "db_pg_impl.h"

namespace gadu::db {
namespace pg {

namespace {

// Whether running a statement again can change nothing that the first run
// may have changed: reads, and the statements that open, end without
// effect or set up a session. A statement whose reply the lost connection
// took is run again only then; any other may have run.
bool changesNothing(const std::string& sql) {
  std::size_t i = 0;
  while (i < sql.size() && (sql[i] == ' ' || sql[i] == '\n' || sql[i] == '\t' || sql[i] == '\r' || sql[i] == '(')) ++i;
  std::size_t e = i;
  while (e < sql.size() && ((sql[e] >= 'A' && sql[e] <= 'Z') || (sql[e] >= 'a' && sql[e] <= 'z'))) ++e;
  const std::string first = lower(sql.substr(i, e - i));
  if (first == "begin" || first == "rollback" || first == "show") return true;
  if (first != "select" && first != "values") return false;
  // A text of several statements may change something after its read.
  const std::size_t end = sql.find_last_not_of(" \t\r\n;");
  if (end != std::string::npos && sql.find(';') < end) return false;
  // A read that takes numbers, locks rows or makes a table changes something.
  const std::string text = lower(sql);
  for (const char* effect : {"nextval(", "setval(", " for update", " for share", " into ", "pg_advisory_lock"})
    if (text.find(effect) != std::string::npos) return false;
  return true;
}

// Whether `sql` confirms the open transaction (COMMIT, END).
bool endsTransaction(const std::string& sql) {
  const std::size_t i = sql.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return false;
  const std::size_t e = sql.find_first_of(" \t\r\n;", i);
  const std::string first = lower(sql.substr(i, e == std::string::npos ? std::string::npos : e - i));
  return first == "commit" || first == "end";
}

// What the server or libpq said of a loss, without errorOf's head and in
// brackets; "" when it said nothing.
std::string saidOf(const DbError& lost) {
  std::string said = lost.what();
  if (said.rfind(kLostHead, 0) == 0) said = said.substr(kLostHead.size());
  return said.empty() ? std::string() : " (" + said + ")";
}

// What a write whose reply the lost connection took is reported as: it may
// have run. The caller keeps its input; its next save finds by the row's
// version whether it did.
DbError lostWrite(const DbError& lost) {
  return DbError(DbError::Kind::Connection, lost.code,
                 "No se sabe si el cambio se guardó: se perdió la conexión con el servidor de la base de datos" +
                     saidOf(lost) + ". Lo escrito se conserva; al guardar de nuevo se comprueba si el registro cambió",
                 lost.sql);
}

}  // namespace

void runAgainAfter(PgLink& link, const DbError& lost) {
  const bool again = changesNothing(lost.sql);
  bool fresh = false;
  try {
    fresh = link.reconnect();
  } catch (const DbError&) {
    if (!again) throw lostWrite(lost);
    throw;
  }
  if (!fresh) {
    // Inside a transaction: the server undid all of it.
    if (again) throw lost;
    throw DbError(DbError::Kind::Connection, lost.code,
                  "No se guardó nada: se perdió la conexión con el servidor de la base de datos" + saidOf(lost),
                  lost.sql);
  }
  if (!again) throw lostWrite(lost);
}

namespace {

void quietNotices(void*, const char*) {}

class PgConnection final : public Connection, public PgLink {
 public:
  explicit PgConnection(const std::string& uri) {
    conn_ = PQconnectdb(uri.c_str());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      std::string msg = conn_ ? firstLine(PQerrorMessage(conn_)) : "sin memoria";
      if (conn_) PQfinish(conn_);
      conn_ = nullptr;
      throw DbError(DbError::Kind::Connection, 0, "No se pudo conectar con la base de datos: " + msg);
    }
    PQsetNoticeProcessor(conn_, quietNotices, nullptr);
    try {
      setUp();
    } catch (...) {
      PQfinish(conn_);
      throw;
    }
  }
  PGconn* handle() const override { return conn_; }
  unsigned session() const override { return session_; }
  bool reconnect() override {
    if (inTransaction() || reconnecting_) return false;
    reconnecting_ = true;
    PQreset(conn_);
    bool ok = PQstatus(conn_) == CONNECTION_OK;
    if (ok) {
      ++session_;
      try {
        setUp();
      } catch (...) {
        ok = false;
      }
    }
    reconnecting_ = false;
    if (!ok)
      throw DbError(DbError::Kind::Connection, 0,
                    "Se perdió la conexión con el servidor de la base de datos y no se pudo restablecer: " +
                        firstLine(PQerrorMessage(conn_)));
    return true;
  }
  ~PgConnection() override {
    dropStatements();
    if (conn_) PQfinish(conn_);
  }
  const Dialect& dialect() const override { return pg::dialect(); }
  std::unique_ptr<Statement> prepareNew(const std::string& sql) override {
    return newStatement(*this, sql, false);
  }
  void exec(const std::string& sql) override {
    if (PQstatus(conn_) != CONNECTION_OK) {
      // The session that held the transaction is gone, and its work with
      // it: a new session would take the COMMIT for done.
      if (endsTransaction(sql))
        throw DbError(DbError::Kind::Connection, 0,
                      "No se guardó nada: se perdió la conexión con el servidor de la base de datos antes de "
                      "confirmar la transacción",
                      sql);
      reconnect();
    }
    PGresult* r = PQexec(conn_, sql.c_str());
    ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && PQstatus(conn_) != CONNECTION_OK) {
      // As for a statement: only what changes nothing runs again.
      DbError lost = errorOf(conn_, r, sql);
      PQclear(r);
      runAgainAfter(*this, lost);
      r = PQexec(conn_, sql.c_str());
      st = PQresultStatus(r);
    }
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      DbError e = errorOf(conn_, r, sql);
      PQclear(r);
      throw e;
    }
    PQclear(r);
  }
  std::string literal(std::string_view text) override {
    char* q = PQescapeLiteral(conn_, text.data(), text.size());
    if (!q) throw DbError(DbError::Kind::Other, 0, chomp(PQerrorMessage(conn_)));
    std::string out(q);
    PQfreemem(q);
    return out;
  }
  std::string lastError() const override { return chomp(PQerrorMessage(conn_)); }

 protected:
  std::unique_ptr<Statement> prepareKept(const std::string& sql) override {
    return newStatement(*this, sql, true);
  }

 private:
  // A row lock another session holds is waited for as long as the busy
  // timeout, then refused as busy.
  void setUp() {
    exec("SET client_encoding = 'UTF8'; SET DateStyle = 'ISO, YMD'; SET standard_conforming_strings = on; "
         "SET lock_timeout = " +
         std::to_string(busyTimeout()));
  }

  PGconn* conn_ = nullptr;
  unsigned session_ = 1;
  bool reconnecting_ = false;
};

}  // namespace

std::string quotedName(Connection& c, const std::string& name) {
  PGconn* conn = dynamic_cast<PgLink&>(c).handle();
  char* q = PQescapeIdentifier(conn, name.data(), name.size());
  if (!q) throw DbError(DbError::Kind::Other, 0, "El nombre '" + name + "' no es válido: " + chomp(PQerrorMessage(conn)));
  std::string out(q);
  PQfreemem(q);
  return out;
}

}  // namespace pg

std::unique_ptr<Connection> openPostgres(const std::string& uri) { return std::make_unique<pg::PgConnection>(uri); }

}  // namespace gadu::db
