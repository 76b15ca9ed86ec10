// Rows of the billing tables for the tests of the groupings, concepts and
// system variables, and the shared rights store under the names they use.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/works.h"
#include "support/works_rows.h"
#include "kajto/kajto.h"
#include "support/rights_fakes.h"

namespace tevra::test::billing {

// Seeds one row at a time: each helper primes a table's global record buffer, fills in its fields
// and inserts it here, where a failed insert is reported with the table's error text. The
// assertion leaves only this function, so the calling test runs on with the failure recorded.
// Because the buffers are shared with the procedures under test, key fields for a check are set
// after the last helper call. The rest counts rows and swaps the rights store for the length of a
// scope.
inline void add(gadu::FileManager& fm) { ASSERT_EQ(fm.TryInsert(), gadu::Benign) << fm.errorText(); }

using tevra::test::contractor;
using tevra::test::work;

inline void worksGrouping(const char* code, const char* description) {
  ACCESS_AOB.PrimeRecord();
  AOB.AGR_OBR = code;
  AOB.DSC_AOB = description;
  add(ACCESS_AOB);
}

// Does not add the work itself, so a test can list a work that does not exist, such as OB-404.
inline void workInGrouping(const char* grouping, const char* work) {
  ACCESS_AGO.PrimeRecord();
  AGO.AGR_OBR = grouping;
  AGO.CDG_OBR = work;
  add(ACCESS_AGO);
}

inline void contractorGrouping(const char* code, const char* description) {
  ACCESS_ACTF.PrimeRecord();
  ACTF.AGR_CTR = code;
  ACTF.DSC_CTR = description;
  add(ACCESS_ACTF);
}

inline void contractorInGrouping(const char* grouping, const char* id) {
  ACCESS_ACN.PrimeRecord();
  ACN.AGR_CTR = grouping;
  ACN.IDF_CTR = id;
  add(ACCESS_ACN);
}

inline void billingConcept(const char* code, const char* description, const char* policy = "") {
  ACCESS_CPF.PrimeRecord();
  CPF.CDG_CPF = code;
  CPF.DSC_CPF = description;
  CPF.PRD_CPF = "1";
  CPF.PLT_CLC = policy;
  add(ACCESS_CPF);
}

// A city, in the department its first two digits name (added when new).
inline void city(const char* code, const char* name) {
  // "05001" gives department "05" and "11001" gives "11".
  const std::string department = std::string(code).substr(0, 2);
  DEP.DPTO = department;
  // The department is looked up first, so a second city of the same department does not insert it
  // again.
  if (ACCESS_DEP.TryFetch(DEP.DEPLLAVE) != gadu::Benign) {
    ACCESS_DEP.PrimeRecord();
    // Set again because priming starts a new record, and the code put there for the fetch cannot
    // be relied on afterwards.
    DEP.DPTO = department;
    DEP.NOMBRE = "DEPARTAMENTO " + department;
    add(ACCESS_DEP);
  }
  ACCESS_CIU.PrimeRecord();
  CIU.CIUDAD = code;
  CIU.DPTO = department;
  CIU.NOMBRE = name;
  add(ACCESS_CIU);
}

// How many rows a table holds.
inline int rows(const char* table) {
  // The name finds the file manager and also goes into the query text, so it has to be valid for
  // both.
  gadu::FileManager& fm = gadu::access(table);
  // A failed query gives -1, which cannot be mistaken for the 0 of an empty table.
  if (fm.Sql(std::string("SELECT COUNT(*) FROM ") + table) != gadu::Benign) return -1;
  // A status other than Benign is accepted as long as a result row has arrived.
  if (fm.Next() != gadu::Benign && fm.resultRow().empty()) return -1;
  return std::stoi(fm.resultRow().at(0));
}

using tevra::test::FakeStore;
using tevra::test::StoreScope;

}  // namespace tevra::test::billing
