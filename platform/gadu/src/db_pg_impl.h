// The PostgreSQL driver's pieces and the files they are in:
//   db_pg.cpp          a statement: placeholders numbered, values bound,
//                      prepared once per session, run, its rows read
//   db_pg_session.cpp  the connection: its session set up, a lost one
//                      opened again, what runs again after a loss and what
//                      is reported as possibly run or not saved
//   db_pg_errors.cpp   what a refusal or a loss is reported as
//   db_pg_dialect.cpp  the SQL and the catalogue reads of the engine, its
//                      roles and privileges
#pragma once

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <string_view>

#include "gadu/db.h"

namespace gadu::db::pg {

// `s` with the ASCII letters in lower case.
std::string lower(std::string_view s);
// `s` without trailing line ends and blanks.
std::string chomp(std::string s);
// The first line of a libpq message: a server that is gone is one line.
std::string firstLine(const std::string& s);

// What the server's refusal of `sql` (or the connection's loss) is
// reported as: its kind, its SQLSTATE, and Spanish words for the kinds a
// person can act on.
DbError errorOf(PGconn* conn, const PGresult* res, const std::string& sql);
// The head errorOf puts before the driver's words of a lost connection.
inline const std::string kLostHead = "Se perdió la conexión con el servidor de la base de datos: ";

// What a statement needs of its connection: the libpq handle, and a new
// session when the server went away between two statements.
class PgLink {
 public:
  virtual ~PgLink() = default;
  virtual PGconn* handle() const = 0;
  // Opens the session again when it is lost and no transaction was open
  // on it (the work of an open one is gone: that is reported instead).
  // Answers whether a new session is there.
  virtual bool reconnect() = 0;
  // Counts the sessions opened: prepared statements belong to one.
  virtual unsigned session() const = 0;
};

// After the connection was lost under `lost.sql`: opens a new session
// and returns when the statement runs again on it; otherwise throws what
// the caller reports. Inside a transaction nothing of it was kept (the
// loss is reported as such); outside one, a statement that changes
// something may have run.
void runAgainAfter(PgLink& link, const DbError& lost);

// A statement on the link's session; `kept` prepares it on the server.
std::unique_ptr<Statement> newStatement(PgLink& link, const std::string& sql, bool kept);

// A name as SQL writes it, quoted by the driver (PQescapeIdentifier) on
// the connection's session.
std::string quotedName(Connection& c, const std::string& name);

// The engine's dialect.
const Dialect& dialect();

}  // namespace gadu::db::pg
