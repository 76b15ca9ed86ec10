// Departments and cities: a rights rule that hides the departments' Insert
// button, and the locators of both lists, through the scripted display on
// both engines.
#include <gtest/gtest.h>

#include <string>

#include "gadu/tables/catalogs.h"
#include "kajto/kajto.h"
#include "support/catalog_rows.h"
#include "support/dbtest.h"
#include "support/rights_fakes.h"
#include "tevra/catalogs/catalogs.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::city;
using tevra::test::department;
using tevra::test::runScript;

using tevra::test::StoreScope;

class CitiesEdges : public tevra::test::DbTest {};

// Hiding one list's Insert button takes the insert away from both lists;
// the cities' own Insert button stays visible but does nothing, and the
// other actions still work.
TEST_P(CitiesEdges, AHiddenDepartmentInsertTakesTheInsertFromBothLists) {
  department("05", "ANTIOQUIA");
  // Everyone may do everything; the cities have one control rule.
  auto store = tevra::test::labelRulesStore("Tevr:BrwCIU", {{"?Insert:3", "1 "}});
  StoreScope scope(&store);
  std::string t = runScript(R"(
call TEVR:BRWCIU@F request 0
window "Ciudades"
expect hidden ?Insert:3
expect visible ?Change:3
expect visible ?Insert
press ?Insert
window "Ciudades"
expect rows ?LIST 0
press ?Change:3
window "Registro de Departamentos"
expect status 2 "Cambiando Departamentos"
press ?Cancel
window "Ciudades"
close
expect response 2
)");
  EXPECT_EQ(t.find("open \"Registro de Ciudades\""), std::string::npos) << t;
  EXPECT_EQ(t.find("Insertando"), std::string::npos) << t;
}

// A locator goes to the first row at or after the value typed; the cities'
// locator stays among the highlighted department's cities.
TEST_P(CitiesEdges, LocatorsOnBothLists) {
  department("05", "ANTIOQUIA");
  department("08", "ATLANTICO");
  department("11", "BOGOTA D.C.");
  city("05001", "05", "MEDELLIN");
  city("05088", "05", "BELLO");
  city("05615", "05", "RIONEGRO");
  city("08001", "08", "BARRANQUILLA");
  runScript(R"(
call TEVR:BRWCIU@F request 0
window "Ciudades"
type ?CIU:CIUDAD "05100"
expect highlighted ?LIST 3
type ?CIU:CIUDAD "09"
expect rows ?LIST 3
expect highlighted ?LIST 3
expect row ?LIST 3 "05615|RIONEGRO"
type ?CIU:CIUDAD "0"
expect highlighted ?LIST 1
type ?DEP:DPTO "06"
expect highlighted ?BROWSE:1 2
expect rows ?LIST 1
expect row ?LIST 1 "08001|BARRANQUILLA"
type ?DEP:DPTO "99"
expect highlighted ?BROWSE:1 3
expect rows ?LIST 0
type ?DEP:DPTO "05"
expect highlighted ?BROWSE:1 1
expect rows ?LIST 3
close
)");
}

TEVRA_DB_TEST_SUITE(CitiesEdges);

}  // namespace
