// Work centres: the list and its form through the scripted display, on
// both engines.
#include <gtest/gtest.h>

#include "gadu/tables/socialsecurity.h"
#include "support/dbtest.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::runScript;

// Drives the list of work centres and its form by script, in browse, select, insert, change and
// view mode. The helpers and the windows share the CTR buffer, so saved values are checked after a
// fetch, which reloads it from the table. The select-mode test instead reads what the list left
// there. The rest concerns the locator's search order and the values the form recalls from its
// last save.
class WorkCentres : public tevra::test::DbTest {
 protected:
  static void centre(const char* code, const char* description, double rate, const char* equivalent) {
    ACCESS_CTR.PrimeRecord();
    CTR.CODIGO_CT = code;
    CTR.DESCRIPCION = description;
    CTR.APORTE = rate;
    CTR.CODIGO_CT_EQ = equivalent;
    ASSERT_EQ(ACCESS_CTR.TryInsert(), gadu::Benign) << ACCESS_CTR.errorText();
  }
  // Leaves the row found in the CTR buffer; on false the buffer holds no row to be checked, only
  // the code just set.
  static bool fetch(const char* code) {
    CTR.CODIGO_CT = code;
    return ACCESS_CTR.TryFetch(CTR.CTRLLAVE) == gadu::Benign;
  }
};

TEST_P(WorkCentres, ACentreIsInsertedAndChangedFromTheListKeepingItsEquivalent) {
  // The equivalent code is given here because the form has no entry for it: a change of the rate
  // must write it back as it was.
  centre("CT02", "BODEGA", 0.522, "EQ-02");
  runScript(R"(
call TEVR:BRWCTR@F request 0
window "Centros de Trabajo"
expect hidden ?Select:2
expect rows ?BROWSE:1 1
expect row ?BROWSE:1 1 "CT02|BODEGA|0.522|EQ-02"
press ?Insert:3
window "Registro de Centros de Trabajo"
expect status 2 "Insertando Centros de Trabajo"
type ?CTR:CODIGO_CT "CT01"
type ?CTR:DESCRIPCION "OFICINA CENTRAL"
type ?CTR:APORTE "4.350"
press ?OK
window "Centros de Trabajo"
expect rows ?BROWSE:1 2
expect row ?BROWSE:1 1 "CT01|OFICINA CENTRAL|4.350|"
select ?BROWSE:1 2
press ?Change:3
window "Registro de Centros de Trabajo"
expect status 2 "Cambiando Centros de Trabajo"
expect ?CTR:DESCRIPCION "BODEGA"
type ?CTR:APORTE "6.960"
press ?OK
window "Centros de Trabajo"
expect row ?BROWSE:1 2 "CT02|BODEGA|6.960|EQ-02"
close
expect response 2
)");
  ASSERT_TRUE(fetch("CT01"));
  EXPECT_EQ(CTR.DESCRIPCION.clip(), "OFICINA CENTRAL");
  EXPECT_DOUBLE_EQ(CTR.APORTE.real(), 4.35);
  // A centre inserted through the form gets a blank equivalent. CT02's EQ-02, which was in the
  // list at the time, must not slip into it.
  EXPECT_EQ(CTR.CODIGO_CT_EQ.clip(), "");
  ASSERT_TRUE(fetch("CT02"));
  EXPECT_DOUBLE_EQ(CTR.APORTE.real(), 6.96);
  EXPECT_EQ(CTR.CODIGO_CT_EQ.clip(), "EQ-02") << "the form lost the equivalent code it does not show";
}

// The affiliation forms choose a centre this way: the chosen row is left
// in the buffer with response 1; closing answers 2 and leaves the buffer.
TEST_P(WorkCentres, SelectModeLeavesTheChosenCentreInTheBuffer) {
  centre("CT01", "OFICINA", 1, "");
  centre("CT02", "BODEGA", 2, "");
  centre("CT03", "OBRA NORTE", 3, "");
  // A code that no centre has, so CT02 can only get into the buffer through the selection.
  CTR.CODIGO_CT = "ZZ";
  runScript(R"(
call TEVR:BRWCTR@F request 4
window "Centros de Trabajo"
expect visible ?Select:2
select ?BROWSE:1 2
press ?Select:2
expect response 1
)");
  EXPECT_EQ(CTR.CODIGO_CT.clip(), "CT02");
  EXPECT_EQ(CTR.DESCRIPCION.clip(), "BODEGA");
}

// The locator entry shows seven characters but searches with the whole
// code typed.
TEST_P(WorkCentres, TheLocatorSearchesWithTheWholeCodeTyped) {
  // The three codes agree in their first 16 characters and differ in the last, so a search with
  // the seven shown could not tell them apart.
  centre("CENTRO-0000000001", "UNO", 1, "");
  centre("CENTRO-0000000002", "DOS", 2, "");
  centre("CENTRO-0000000003", "TRES", 3, "");
  centre("ct-minusculas", "MINUSCULAS", 4, "");
  // A code that is not there moves to the next one in key order: CENTRO-00000000025 comes after
  // the code ending in 2 and before the one ending in 3, so row 3 is highlighted. Case counts: c
  // finds the lower-case code in row 4, C the first row.
  runScript(R"(
call TEVR:BRWCTR@F request 0
window "Centros de Trabajo"
expect rows ?BROWSE:1 4
type ?CTR:CODIGO_CT "CENTRO-0000000002"
expect highlighted ?BROWSE:1 2
expect ?CTR:CODIGO_CT "CENTRO-0000000002"
type ?CTR:CODIGO_CT "CENTRO-00000000025"
expect highlighted ?BROWSE:1 3
type ?CTR:CODIGO_CT "c"
expect highlighted ?BROWSE:1 4
type ?CTR:CODIGO_CT "C"
expect highlighted ?BROWSE:1 1
close
)");
}

TEST_P(WorkCentres, TheFormRecallsTheLastSavedCentre) {
  // The second call recalls description and rate one entry at a time, while the code, for which no
  // key is pressed, stays blank. The third opens with request 6, view mode, where OK answers 2 and
  // not 1.
  runScript(R"(
call TEVR:FRMCTR@F request 1
window "Registro de Centros de Trabajo"
type ?CTR:CODIGO_CT "CT09"
type ?CTR:DESCRIPCION "PLANTA"
type ?CTR:APORTE "2.436"
press ?OK
expect response 1
call TEVR:FRMCTR@F request 1
window "Registro de Centros de Trabajo"
key ?CTR:DESCRIPCION History
expect ?CTR:DESCRIPCION "PLANTA"
key ?CTR:APORTE History
expect ?CTR:APORTE "2.436"
expect ?CTR:CODIGO_CT ""
press ?Cancel
expect response 2
call TEVR:FRMCTR@F request 6
window "Registro de Centros de Trabajo"
expect status 2 "View Record"
press ?OK
expect response 2
)");
  ASSERT_TRUE(fetch("CT09"));
  // The cancelled form had recalled values but a blank code, so a wrongly saved row would be found
  // under the blank key.
  EXPECT_FALSE(fetch("")) << "the cancelled form saved a centre";
}

TEVRA_DB_TEST_SUITE(WorkCentres);

}  // namespace
