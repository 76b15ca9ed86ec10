// Rows of departments and cities that tests start from.
#pragma once

#include <gtest/gtest.h>

#include "gadu/tables/catalogs.h"

namespace tevra::test {

// Inserts one department or city row through the table's buffer, which PrimeRecord prepares before
// the fields are assigned.
inline void department(const char* code, const char* name) {
  ACCESS_DEP.PrimeRecord();
  DEP.DPTO = code;
  DEP.NOMBRE = name;
  ASSERT_EQ(ACCESS_DEP.TryInsert(), gadu::Benign) << ACCESS_DEP.errorText();
}

// A refused insert is a fatal failure, but ASSERT_EQ returns only from this helper.
inline void city(const char* code, const char* dpto, const char* name) {
  ACCESS_CIU.PrimeRecord();
  CIU.CIUDAD = code;
  CIU.DPTO = dpto;
  CIU.NOMBRE = name;
  ASSERT_EQ(ACCESS_CIU.TryInsert(), gadu::Benign) << ACCESS_CIU.errorText();
}

}  // namespace tevra::test
