// Small helpers of the data module's tests.
#pragma once

#include <string>
#include <vector>

#include "gadu/db.h"
#include "gadu/files.h"

namespace gadu_test {

// Keeps every message reported to it.
struct Sink : gadu::ErrorSink {
  std::vector<std::string> messages;
  int report(int level, const std::string& what) override {
    messages.push_back(what);
    return level;
  }
};

// The values of one field of every row of a table, in a key's order, read
// with Set/Next.
inline std::vector<std::string> readAll(gadu::FileManager& fm, const gadu::Key& key, const char* field) {
  std::vector<std::string> out;
  fm.Set(key, false);
  while (fm.Next() == gadu::Benign) out.push_back(fm.record().field(field)->clip());
  return out;
}

inline long long count(const std::string& table) {
  gadu::db::Connection& c = gadu::db::connection();
  auto st = c.prepareNew("SELECT COUNT(*) FROM " + table);
  st->step();
  return st->getInt(0);
}

}  // namespace gadu_test
