// Rows of works and contractors that tests start from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "gadu/tables/works.h"

namespace tevra::test {

inline void work(const char* code, const char* description, const char* client = "") {
  ACCESS_OBR.PrimeRecord();
  OBR.CDG_OBR = code;
  OBR.DSC_OBR = description;
  OBR.IDF_CLI = client;
  ASSERT_EQ(ACCESS_OBR.TryInsert(), gadu::Benign) << ACCESS_OBR.errorText();
}

// A contractor of trade `trade`, withdrawn on the day `withdrawn` (0: active).
inline void contractor(const char* id, const char* name, const char* trade = "", std::int32_t withdrawn = 0) {
  ACCESS_CTT.PrimeRecord();
  CTT.IDF_CTR = id;
  CTT.APL_NMB = name;
  CTT.CDG_OFC = trade;
  CTT.FCH_RET = withdrawn;
  ASSERT_EQ(ACCESS_CTT.TryInsert(), gadu::Benign) << ACCESS_CTT.errorText();
}
inline void contractor(const char* id, const char* name, std::int32_t withdrawn) {
  contractor(id, name, "", withdrawn);
}

}  // namespace tevra::test
