/*
 * Counts a table's rows by SQL on the shared connection, with the table's file manager open around
 * the query; an empty condition counts every row.
 */
#include "records_db.h"

#include "gadu/db.h"

namespace records_test {

int countRows(std::string_view prefix, const std::string& where) {
  gadu::access(prefix).Open();
  auto st = gadu::db::connection().prepareNew("SELECT COUNT(*) FROM " + std::string(prefix) +
                                              (where.empty() ? "" : " WHERE " + where));
  st->step();
  const int n = static_cast<int>(st->getInt(0));
  gadu::access(prefix).Close();
  return n;
}

}  // namespace records_test
