// SQL literals for statements sent as SQL text.
#include "gadu/db.h"
#include "roth/roth.h"
#include "runtime/values.h"

std::string FNSQLFMT(std::string_view value) {
  if (value.find('\0') != std::string_view::npos)
    throw rt::ValueError("Un texto con el carácter nulo no se puede escribir en una sentencia SQL");
  try {
    return gadu::db::connection().literal(value);
  } catch (const gadu::db::DbError& e) {
    // A connection failure passes through unchanged, so callers can tell it from a text that has
    // no literal; other database errors become a ValueError carrying the original message.
    if (e.kind == gadu::db::DbError::Kind::Connection) throw;
    throw rt::ValueError(std::string("El texto no se puede escribir en una sentencia SQL: ") + e.what());
  }
}
