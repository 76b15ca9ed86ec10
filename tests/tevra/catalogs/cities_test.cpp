// Departments and cities through the scripted display, on both engines.
#include <gtest/gtest.h>

#include "gadu/tables/catalogs.h"
#include "kajto/kajto.h"
#include "support/catalog_rows.h"
#include "support/dbtest.h"
#include "tevra/catalogs/catalogs.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::city;
using tevra::test::department;
using tevra::test::runScript;

// Drives the departments and cities window with scripts and checks the outcome twice: the expect
// lines check what the display shows, and the gtest lines check what is left in the tables and the
// CIU buffer. Rows come from the department and city helpers or are typed into the forms. The
// record buffers are shared with the procedure under test, so a test sets CIU.CIUDAD before a call
// and reads it afterwards to see what the window handed back.
class Cities : public tevra::test::DbTest {};

TEST_P(Cities, ADepartmentAndItsCitiesAreInsertedFromTheList) {
  runScript(R"(
call TEVR:BRWCIU@F request 0
window "Ciudades"
expect rows ?BROWSE:1 0
press ?Insert:3
window "Registro de Departamentos"
expect status 2 "Insertando Departamentos"
type ?DEP:DPTO "05"
type ?DEP:NOMBRE "ANTIOQUIA"
type ?DEP:PAIS "COLOMBIA"
press ?OK
window "Ciudades"
expect rows ?BROWSE:1 1
expect row ?BROWSE:1 1 "05|ANTIOQUIA|COLOMBIA"
expect rows ?LIST 0
press ?Insert
window "Registro de Ciudades"
expect status 2 "Insertando Ciudades"
expect ?CIU:DPTO "05"
expect readonly ?CIU:DPTO
type ?CIU:CIUDAD "05001"
type ?CIU:NOMBRE "MEDELLIN"
press ?OK
window "Ciudades"
press ?Insert
type ?CIU:CIUDAD "05002"
type ?CIU:NOMBRE "ABEJORRAL"
press ?OK
expect rows ?LIST 2
expect row ?LIST 1 "05001|MEDELLIN"
expect row ?LIST 2 "05002|ABEJORRAL"
select ?LIST 2
press ?Change
window "Registro de Ciudades"
expect status 2 "Cambiando Ciudades"
press ?Cancel
window "Ciudades"
close
expect response 2
)");
  // The form showed the department read-only and the script never typed it, so the stored "05" can
  // only have come from the highlighted department.
  CIU.CIUDAD = "05002";
  ASSERT_EQ(ACCESS_CIU.TryFetch(CIU.CIULLAVE), gadu::Benign);
  EXPECT_EQ(CIU.DPTO.clip(), "05");
}

// Department 08 has no cities, which makes the middle row the empty case. Typing "09" then
// highlights row 3, because 11 is the first code at or after it.
TEST_P(Cities, TheCitiesListFollowsTheHighlightedDepartment) {
  department("05", "ANTIOQUIA");
  department("08", "ATLANTICO");
  department("11", "BOGOTA D.C.");
  city("05001", "05", "MEDELLIN");
  city("05002", "05", "ABEJORRAL");
  city("11001", "11", "BOGOTA");
  runScript(R"(
call TEVR:BRWCIU@F request 0
window "Ciudades"
expect rows ?BROWSE:1 3
expect rows ?LIST 2
select ?BROWSE:1 3
expect rows ?LIST 1
expect row ?LIST 1 "11001|BOGOTA"
select ?BROWSE:1 2
expect rows ?LIST 0
press ?Insert
window "Registro de Ciudades"
expect ?CIU:DPTO "08"
press ?Cancel
window "Ciudades"
type ?DEP:DPTO "09"
expect highlighted ?BROWSE:1 3
expect rows ?LIST 1
select ?BROWSE:1 1
type ?CIU:CIUDAD "05002"
expect highlighted ?LIST 2
close
)");
}

TEST_P(Cities, SelectModeHandsTheHighlightedCityToTheCaller) {
  department("05", "ANTIOQUIA");
  department("11", "BOGOTA D.C.");
  city("05001", "05", "MEDELLIN");
  city("11001", "11", "BOGOTA");
  // No city has this code, so finding "11001" afterwards proves that Select wrote the buffer.
  CIU.CIUDAD = "99999";
  runScript(R"(
call TEVR:BRWCIU@F request 4
window "Ciudades"
expect visible ?Select:2
select ?BROWSE:1 2
select ?LIST 1
press ?Select:2
expect response 1
)");
  EXPECT_EQ(CIU.CIUDAD.clip(), "11001");

  // The second run leaves by Close with a city list in view, and the caller must get 2 instead of
  // the 1 that Select answers.
  CIU.CIUDAD = "99999";
  runScript(R"(
call TEVR:BRWCIU@F request 4
window "Ciudades"
select ?BROWSE:1 2
press ?Close
expect response 2
)");
}

// With no city to hand back, Select shows a message and leaves the window open. Once department 05
// is highlighted, the same button closes it with 1.
TEST_P(Cities, SelectUnderADepartmentWithoutCitiesHandsBackNothing) {
  department("05", "ANTIOQUIA");
  department("08", "ATLANTICO");
  city("05001", "05", "MEDELLIN");
  CIU.CIUDAD = "05001";
  runScript(R"(
call TEVR:BRWCIU@F request 4
window "Ciudades"
select ?BROWSE:1 2
expect rows ?LIST 0
answer OK
press ?Select:2
expect message "Seleccione una ciudad en la lista de ciudades"
window "Ciudades"
select ?BROWSE:1 1
press ?Select:2
expect response 1
)");
  EXPECT_EQ(CIU.CIUDAD.clip(), "05001");
}

TEST_P(Cities, OutsideSelectModeSelectIsHiddenAndTheDepartmentsHaveTheFocus) {
  runScript(R"(
call TEVR:BRWCIU@F request 0
window "Ciudades"
expect hidden ?Select:2
expect focus ?BROWSE:1
close
)");
}

TEVRA_DB_TEST_SUITE(Cities);

}  // namespace
