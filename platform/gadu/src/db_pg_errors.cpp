// What the PostgreSQL driver reports a refusal or a lost connection as.
#include <cstdlib>
#include <cstring>

#include "db_pg_impl.h"

namespace gadu::db::pg {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string chomp(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

std::string firstLine(const std::string& s) {
  std::string line = s.substr(0, s.find('\n'));
  return chomp(line);
}

DbError errorOf(PGconn* conn, const PGresult* res, const std::string& sql) {
  // A result may carry no message of its own; the connection's is then used.
  std::string msg = chomp(res ? PQresultErrorMessage(res) : PQerrorMessage(conn));
  if (msg.empty()) msg = chomp(PQerrorMessage(conn));
  const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
  DbError::Kind kind = DbError::Kind::Other;
  int code = 0;
  if (state) {
    // SQLSTATE has five digits or capitals, so it is read in base 36 and fits an int: "23505"
    // becomes 3505685.
    code = static_cast<int>(std::strtol(state, nullptr, 36));
    // Serialization failure, deadlock and a lock not granted in time all count as Busy. Class 08
    // and the 57P codes, such as a server shutting down, count as Connection, while a cancelled
    // query (57014) stays Other.
    if (std::strcmp(state, "23505") == 0)
      kind = DbError::Kind::Unique;
    else if (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0 || std::strcmp(state, "55P03") == 0)
      kind = DbError::Kind::Busy;
    else if (std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P", 3) == 0)
      kind = DbError::Kind::Connection;
    else if (std::strcmp(state, "25006") == 0)
      kind = DbError::Kind::ReadOnly;
    else if (std::strcmp(state, "53100") == 0)
      kind = DbError::Kind::Full;
    else if (std::strcmp(state, "42501") == 0)
      kind = DbError::Kind::Permission;
  } else if (PQstatus(conn) != CONNECTION_OK) {
    // Without a SQLSTATE the error came from libpq itself, and the connection's state decides.
    kind = DbError::Kind::Connection;
  }
  if (kind == DbError::Kind::Connection) {
    // saidOf() in the session code strips this same head, so the message must begin with exactly
    // kLostHead.
    msg = kLostHead + firstLine(msg);
  } else if (kind != DbError::Kind::Other && kind != DbError::Kind::Unique) {
    // The server's own words without its "ERROR:" and the statement's text.
    const char* primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* role = PQuser(conn);
    msg = explained(kind, primary ? std::string(primary) : firstLine(msg), role ? role : "");
  }
  // Other and Unique keep the server's full message.
  return DbError(kind, code, msg, sql);
}


}  // namespace gadu::db::pg
