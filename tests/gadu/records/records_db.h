// Shared helpers of the records tests on both engines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "gadu/files.h"
#include "support/dbtest.h"

namespace records_test {

// Primes the thread's record of `prefix`, opening its file first.
inline gadu::Record& primed(std::string_view prefix) {
  gadu::FileManager& f = gadu::access(prefix);
  if (!f.opened()) f.Open();
  f.PrimeRecord();
  return f.record();
}

// Adds the record of `prefix` as it stands; fails the test when refused.
inline void add(std::string_view prefix) {
  gadu::FileManager& f = gadu::access(prefix);
  ASSERT_EQ(f.TryInsert(), gadu::Benign) << prefix << ": " << f.errorText();
}

// Number of rows of a table, counted by SQL.
int countRows(std::string_view prefix, const std::string& where = "");

}  // namespace records_test
