// WINNVS and the four event lists, through the scripted display, on both
// engines.
#include <gtest/gtest.h>

#include "kajto/kajto.h"
#include "support/rights_fakes.h"
#include "tevra/script_support.h"
#include "tevra/socialsecurity/event_forms_support_test.h"

namespace {

using tevra::test::runScript;
using tevra::test::events::EventsTest;
using tevra::test::events::lookups;

// E1 has events in two affiliations in 2007/03, one in 2007/02; E2 one in
// 2007/03 through the same affiliation keys.
class EventQueries : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    employee("E2", "RUIZ", "LUIS", "80999888");
    affiliation("01", "SUC1", "SA", "E1", 1500000);
    affiliation("02", "SUC1", "PE", "E1", 1500000);
    codeName("ING", "INGRESO A LA ENTIDAD SS");
    codeName("IGE", "INCAPACIDAD GENERAL");
    // The row counts in the tests follow from these five events: E1 has three in 2007/03, two of
    // them under 01/SUC1/SA, and four in all. The E2 event repeats the period and affiliation keys
    // of E1, so a period query that ignored the employee would show 4 rows instead of 3.
    event("2007", "03", "01", "SUC1", "SA", "E1", "ING", 1500000);
    event("2007", "03", "01", "SUC1", "SA", "E1", "IGE", 1500000);
    event("2007", "03", "02", "SUC1", "PE", "E1", "ING", 1500000);
    // XYZ is given no code name, so its description column is expected to be empty.
    event("2007", "02", "01", "SUC1", "SA", "E1", "XYZ", 1400000);
    event("2007", "03", "01", "SUC1", "SA", "E2", "ING", 900000);
    PSS.clear();
    PSS.NOVED_ING = "ING";
    context("E1", "01", "SUC1", "SA");
  }
};

TEST_P(EventQueries, EachQueryListsItsRows) {
  struct Case {
    const char* symbol;
    const char* title;
    // The entry query is expected to show one row although E1 has two ING events in 2007/03, one
    // in each affiliation.
    int rows;
  } cases[] = {
      {"TEVR:SLCNVSPE@F", "Consulta de Novedades Periodo", 3},
      {"TEVR:SLCNVSES@F", "Consulta de Novedades Especificas", 2},
      {"TEVR:SLCNVSGE@F", "Consulta de Novedades General", 4},
      {"TEVR:SLCNVSUL@F", "Consulta de Novedades de Ingreso", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    runScript(std::string("call ") + c.symbol + " request 0\nwindow \"" + c.title + "\"\nexpect rows ?BROWSE:1 " +
              std::to_string(c.rows) + "\nexpect hidden ?Select:2\nclose\nexpect response 2\n");
  }
}

TEST_P(EventQueries, RowsCarryTheDescriptionOfTheirCode) {
  // The XYZ event was inserted fourth but is listed first, because 2007/02 comes before 2007/03.
  // The name stored as "INGRESO A LA ENTIDAD SS" appears cut to its first 20 characters; row 4
  // proves the cut, since the next column separator follows directly.
  runScript(R"(
call TEVR:SLCNVSGE@F request 0
window "Consulta de Novedades General"
expect rows ?BROWSE:1 4
expect row ?BROWSE:1 1 "XYZ|||01|SUC1|SA|2007|02|0|1400000.00|1400000.00|E1"
expect row ?BROWSE:1 2 "ING|INGRESO A LA ENTIDAD"
expect row ?BROWSE:1 3 "IGE|INCAPACIDAD GENERAL"
expect row ?BROWSE:1 4 "ING|INGRESO A LA ENTIDAD||02|SUC1|PE|2007|03"
close
)");
}

TEST_P(EventQueries, TheEntryQueryIsReadOnly) {
  runScript(R"(
call TEVR:SLCNVSUL@F request 0
window "Consulta de Novedades de Ingreso"
expect rows ?BROWSE:1 1
expect row ?BROWSE:1 1 "ING|INGRESO A LA ENTIDAD"
press ?Close
expect response 2
)");
}

TEST_P(EventQueries, WithoutAPeriodOnlyTheGeneralQueryShowsRows) {
  // A blank period must match no event in the period and specific queries, rather than drop the
  // condition. The general query does not depend on the period and keeps its 4 rows.
  GLO.ANO = "";
  GLO.MES = "";
  runScript(R"(
call TEVR:SLCNVSPE@F request 0
expect rows ?BROWSE:1 0
close
call TEVR:SLCNVSES@F request 0
expect rows ?BROWSE:1 0
close
call TEVR:SLCNVSGE@F request 0
expect rows ?BROWSE:1 4
close
)");
}

TEST_P(EventQueries, ValuesWithQuotesAreLiteralsInTheFilter) {
  // Pasted unescaped into a filter, the quote in O'NEIL would end the text literal early.
  affiliation("01", "O'NEIL", "SA", "E1", 100);
  event("2007", "03", "01", "O'NEIL", "SA", "E1", "IGE");
  // The specific query shows the current affiliation, so the context has to move from SUC1 to the
  // new branch. The single expected row also shows that the two SUC1 events stay out.
  context("E1", "01", "O'NEIL", "SA");
  runScript(R"(
call TEVR:SLCNVSES@F request 0
window "Consulta de Novedades Especificas"
expect ?ESE:SUCURSAL "O'NEIL"
expect rows ?BROWSE:1 1
expect row ?BROWSE:1 1 "IGE|INCAPACIDAD GENERAL"
close
)");
}

TEST_P(EventQueries, AnEventInsertedFromTheSpecificQueryShowsInIt) {
  service("SA", "SALUD");
  allowed("SA", "IGE");
  runScript(R"(
call TEVR:SLCNVSES@F request 0
window "Consulta de Novedades Especificas"
expect rows ?BROWSE:1 2
press ?Insert
window "Registro de Novedades por Empleado Especificas"
expect ?NVS:SUCURSAL "SUC1"
type ?NVS:COD_NOVEDAD "IGE"
type ?NVS:DIAS "2"
press ?OK
window "Consulta de Novedades Especificas"
expect rows ?BROWSE:1 3
close
)");
  // The codes come in the order they were stored, not by period: XYZ of 2007/02 is fourth and the
  // new IGE is last. The ING of E2 is not among them.
  EXPECT_EQ(codesOf("E1"), (std::vector<std::string>{"ING", "IGE", "ING", "XYZ", "IGE"}));
  EXPECT_EQ(lookups().codeCalls, 0);
}

// An event needs its affiliation: for an employee without the one the
// specific query shows, Insert opens no form and stores nothing.
TEST_P(EventQueries, TheSpecificQueryAddsNoEventWithoutAnAffiliation) {
  employee("E3", "DIAZ", "EVA", "80111222");
  // Fetching by key makes E3 the current employee, in place of the E1 that SetUp chose.
  EMP.clear();
  EMP.EMPLEADO = "E3";
  ASSERT_EQ(ACCESS_EMP.TryFetch(EMP.EMPLLAVE), gadu::Benign);
  ESE.clear();  // E3 has no affiliation: the browse left none highlighted
  const std::string t = runScript(R"(
call TEVR:SLCNVSES@F request 0
window "Consulta de Novedades Especificas"
answer OK
press ?Insert
expect message "Empleado no matriculado en servicio"
window "Consulta de Novedades Especificas"
close
)");
  EXPECT_EQ(t.find("open \"Registro de Novedades"), std::string::npos) << t;
  // The cleared affiliation has a blank employee, so an event wrongly built from it could be
  // stored under no employee at all; both keys are checked.
  EXPECT_TRUE(codesOf("").empty());
  EXPECT_TRUE(codesOf("E3").empty());
}

TEST_P(EventQueries, TheQueryWindowKeepsTheLastChoice) {
  runScript(R"(
call TEVR:WINNVS@F request 0
window "Novedades de Autoliquidacion por Empleado"
expect ?EMP:EMPLEADO "E1"
expect ?GLO:NV_AUT "Periodo"
press ?Button2
window "Consulta de Novedades Periodo"
expect rows ?BROWSE:1 3
expect hidden ?Select:2
close
window "Novedades de Autoliquidacion por Empleado"
choose ?GLO:NV_AUT "General"
press ?Button2
window "Consulta de Novedades General"
expect rows ?BROWSE:1 4
close
window "Novedades de Autoliquidacion por Empleado"
press ?Cancel
expect response 2
)");
  // The choice lives in a global that outlasts the window, which is why the second call below
  // opens on "General" and not on "Periodo".
  EXPECT_EQ(tevra::GLO_NV_AUT.clip(), "General");
  runScript(R"(
call TEVR:WINNVS@F request 0
window "Novedades de Autoliquidacion por Empleado"
expect ?GLO:NV_AUT "General"
choose ?GLO:NV_AUT "Ultimo Ingreso"
press ?Button2
window "Consulta de Novedades de Ingreso"
expect rows ?BROWSE:1 1
close
choose ?GLO:NV_AUT "Especifica"
press ?Button2
window "Consulta de Novedades Especificas"
expect rows ?BROWSE:1 2
close
press ?Cancel
)");
}

// Everyone in one group: the period query may not be run, and the general
// one may only be looked at (no additions).
TEST_P(EventQueries, AQueryTheUserMayNotRunOpensNoWindow) {
  // The scope holds a pointer to the store, so the store must be declared first: locals are
  // destroyed in reverse order.
  tevra::test::FakeStore store;
  // With "Periodo" preselected, the first press of ?Button2 asks for this query, and the script
  // expects to find itself still in the same window.
  store.keyRights["Tevr:SlcNVSpe"].run = false;
  store.keyRights["Tevr:SlcNVSge"].add = false;
  tevra::test::StoreScope scope(&store);
  runScript(R"(
call TEVR:WINNVS@F request 0
window "Novedades de Autoliquidacion por Empleado"
press ?Button2
window "Novedades de Autoliquidacion por Empleado"
choose ?GLO:NV_AUT "General"
press ?Button2
window "Consulta de Novedades General"
expect hidden ?Insert
expect visible ?Change
close
window "Novedades de Autoliquidacion por Empleado"
press ?Cancel
expect response 2
)");
}

TEVRA_DB_TEST_SUITE(EventQueries);

}  // namespace
