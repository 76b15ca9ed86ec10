// The system variables (FRMVSF) through the scripted display, on both
// engines.
#include <gtest/gtest.h>

#include "support/dbtest.h"
#include "tevra/billing/groupings_support.h"
#include "tevra/script_support.h"
#include "groupings_rows.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::billing;

// Tests the form that keeps the system variables in the VSF table, which adds a row when the table
// is empty and otherwise changes the first one. Tests put cities and, where needed, a variables
// row in place, run the form by script, and then read VSF again with SQL. Rights and the window
// request decide whether the form saves or only shows, so several tests run it under a fake rights
// store that lasts for one block or one loop pass.
class SystemVariables : public tevra::test::DbTest {
 protected:
  static void variables(const char* city, const char* reason) {
    ACCESS_VSF.PrimeRecord();
    VSF.CIUDAD = city;
    // These amounts are the baseline: tests that expect nothing to be saved compare the minimum
    // salary with 1000000.00.
    VSF.SAL_MIN = rt::Decimal::parse("1000000.00");
    VSF.JORNADA = rt::Decimal::parse("8.00");
    VSF.COD_MOTIVO = reason;
    VSF.MNJ_INDEPENDIENTES = "0";
    add(ACCESS_VSF);
  }
};

TEST_P(SystemVariables, TheFirstOpeningAddsTheRowAndTheNextChangesIt) {
  // The city has to exist, or typing its code would open the city list in the middle of the
  // script.
  city("05001", "MEDELLIN");
  // Both calls use request 0; it is the empty table that makes the first one add, and the row it
  // saved that makes the second one change.
  runScript(R"(
call TEVR:FRMVSF@F request 0
window "Registro de Variables"
expect status 2 "Record Will Be Added"
type ?VSF:CIUDAD "05001"
window "Registro de Variables"
type ?VSF:SAL_MIN "1423500"
type ?VSF:JORNADA "8"
type ?VSF:TP_CL "0101"
type ?VSF:COD_MOTIVO "ab"
expect ?VSF:COD_MOTIVO "AB"
type ?VSF:CDG_CPF "HE01"
type ?VSF:TIPO "H"
choose ?VSF:MNJ_INDEPENDIENTES "1"
press ?OK
expect response 1
call TEVR:FRMVSF@F request 0
window "Registro de Variables"
expect status 2 "Record Will Be Changed"
expect title "Registro de Variables"
expect ?VSF:CIUDAD "05001"
expect ?VSF:COD_MOTIVO "AB"
type ?VSF:JORNADA "9.5"
choose ?VSF:MNJ_INDEPENDIENTES "0"
press ?OK
expect response 1
)");
  // Two saves and still one row: the second call changed the row rather than adding another.
  EXPECT_EQ(rows("VSF"), 1);
  // The query only selects the rows; the call to Next loads the first one into the VSF buffer that
  // the checks read.
  ASSERT_EQ(ACCESS_VSF.Sql("SELECT * FROM VSF"), gadu::Benign);
  ASSERT_EQ(ACCESS_VSF.Next(), gadu::Benign);
  // Typed as "1423500" and kept with two decimals, as the working day goes from "9.5" to "9.50".
  EXPECT_EQ(VSF.SAL_MIN.dec().str(), "1423500.00");
  EXPECT_EQ(VSF.JORNADA.dec().str(), "9.50");
  EXPECT_EQ(VSF.COD_MOTIVO.clip(), "AB");
  EXPECT_EQ(VSF.MNJ_INDEPENDIENTES.clip(), "0");
  EXPECT_EQ(VSF.RESERVADO1.n(), 0);
}

TEST_P(SystemVariables, WithSeveralRowsOnlyTheFirstIsShownAndChanged) {
  city("05001", "MEDELLIN");
  city("11001", "BOGOTA");
  variables("05001", "01");
  variables("11001", "02");
  runScript(R"(
call TEVR:FRMVSF@F request 0
window "Registro de Variables"
expect ?VSF:CIUDAD "05001"
type ?VSF:COD_MOTIVO "07"
press ?OK
expect response 1
)");
  EXPECT_EQ(rows("VSF"), 2);
  // SQL promises no order without ORDER BY, and the two checks below depend on which row comes
  // first.
  ASSERT_EQ(ACCESS_VSF.Sql("SELECT * FROM VSF ORDER BY TV_ID"), gadu::Benign);
  ASSERT_EQ(ACCESS_VSF.Next(), gadu::Benign);
  EXPECT_EQ(VSF.COD_MOTIVO.clip(), "07");
  ASSERT_EQ(ACCESS_VSF.Next(), gadu::Benign);
  // The second row keeps the reason it was added with, so the save did not reach past the row
  // shown.
  EXPECT_EQ(VSF.COD_MOTIVO.clip(), "02");
}

TEST_P(SystemVariables, AMissingCityOpensTheCityListAndCancellingItKeepsTheCursorThere) {
  city("05001", "MEDELLIN");
  variables("05001", "01");
  // With a single city stored, pressing Select without picking a row hands back 05001. The zero
  // salary then counts as blank for the required check, and Cancel drops everything typed.
  runScript(R"(
call TEVR:FRMVSF@F request 0
window "Registro de Variables"
type ?VSF:CIUDAD "99999"
window "Ciudades"
expect visible ?Select:2
press ?Close
window "Registro de Variables"
expect focus ?VSF:CIUDAD
press ?CallLookup
window "Ciudades"
press ?Select:2
window "Registro de Variables"
expect ?VSF:CIUDAD "05001"
type ?VSF:SAL_MIN "0"
answer OK
press ?OK
expect message "Debe indicar un valor en este campo"
window "Registro de Variables"
expect focus ?VSF:SAL_MIN
press ?Cancel
expect response 2
)");
  ASSERT_EQ(ACCESS_VSF.Sql("SELECT * FROM VSF"), gadu::Benign);
  ASSERT_EQ(ACCESS_VSF.Next(), gadu::Benign);
  EXPECT_EQ(VSF.SAL_MIN.dec().str(), "1000000.00");
}

TEST_P(SystemVariables, WithoutRightsOrAskedToViewTheFormOnlyShows) {
  city("05001", "MEDELLIN");
  variables("05001", "01");
  {
    FakeStore store;
    store.r = {true, false, false, false, false};
    StoreScope scope(&store);
    // The transcript is kept because the script alone cannot show that the lookup button opened
    // nothing; the search below looks for the city list in it.
    std::string transcript = runScript(R"(
call TEVR:FRMVSF@F request 0
window "Registro de Variables"
expect status 2 "View Record"
press ?CallLookup
window "Registro de Variables"
type ?VSF:COD_MOTIVO "99"
press ?OK
expect nowindow
expect response 2
)");
    EXPECT_EQ(transcript.find("open \"Ciudades\""), std::string::npos) << transcript;
  }
  // The fake store ended with its block, so here it is request 6 that makes the form view only,
  // not a lack of rights.
  runScript(R"(
call TEVR:FRMVSF@F request 6
window "Registro de Variables"
expect status 2 "View Record"
type ?VSF:COD_MOTIVO "98"
press ?OK
expect nowindow
expect response 2
)");
  ASSERT_EQ(ACCESS_VSF.Sql("SELECT * FROM VSF"), gadu::Benign);
  ASSERT_EQ(ACCESS_VSF.Next(), gadu::Benign);
  // Neither "99" nor "98" was stored, which covers both runs with one check.
  EXPECT_EQ(VSF.COD_MOTIVO.clip(), "01");
}

TEST_P(SystemVariables, ChangingNeedsTheChangeRightAndAddingTheAddRight) {
  city("05001", "MEDELLIN");
  struct Case {
    const char* what;
    bool rowThere;
    // In the order used below: the first right, add, change, delete, and view only.
    kajto::Rights rights;
    const char* status;
  };
  const Case cases[] = {
      {"a row, no change right", true, {true, true, false, true, false}, "View Record"},
      {"a row, only the view right", true, {true, false, false, false, true}, "View Record"},
      {"no row, no add right", false, {true, false, true, true, false}, "View Record"},
      {"a row, the change right alone", true, {true, false, true, false, false}, "Record Will Be Changed"},
      {"no row, the add right alone", false, {true, true, false, false, false}, "Record Will Be Added"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All the cases share one database, so the table is emptied before each. This and the row
    // added below come before the fake store is put in place.
    ASSERT_EQ(ACCESS_VSF.Sql("DELETE FROM VSF"), gadu::Benign) << ACCESS_VSF.errorText();
    if (c.rowThere) variables("05001", "01");
    FakeStore store;
    store.r = c.rights;
    StoreScope scope(&store);
    // The expected status also tells whether OK saves: only the two "Record Will Be" cases do, and
    // they return 1 instead of 2.
    const bool saves = std::string(c.status) != "View Record";
    const std::string script = std::string("call TEVR:FRMVSF@F request 0\n") +
                               "window \"Registro de Variables\"\n" + "expect status 2 \"" + c.status + "\"\n" +
                               "type ?VSF:CIUDAD \"05001\"\n" + "type ?VSF:SAL_MIN \"1423500\"\n" +
                               "type ?VSF:JORNADA \"8\"\n" + "type ?VSF:COD_MOTIVO \"07\"\n" + "press ?OK\n" +
                               "expect nowindow\n" + "expect response " + (saves ? "1" : "2") + "\n";
    runScript(script);
    // The condition reads as (rowThere or saves), so no row is expected only when the table was
    // empty and the add right is missing.
    EXPECT_EQ(rows("VSF"), c.rowThere || saves ? 1 : 0);
    if (c.rowThere) {
      ASSERT_EQ(ACCESS_VSF.Sql("SELECT * FROM VSF"), gadu::Benign);
      ASSERT_EQ(ACCESS_VSF.Next(), gadu::Benign);
      // The script types "07"; a form that only shows leaves the "01" the row was added with.
      EXPECT_EQ(VSF.COD_MOTIVO.clip(), saves ? "07" : "01");
    }
  }
}

// A minimum salary below zero is refused where it is typed and again on
// OK; the stored row, or the empty table, stays as it was.
TEST_P(SystemVariables, AMinimumSalaryBelowZeroIsRefused) {
  city("05001", "MEDELLIN");
  // The empty table comes first, so the refusal is checked both when a row would be added and when
  // one would be changed.
  for (bool rowThere : {false, true}) {
    SCOPED_TRACE(rowThere ? "changing the row" : "adding the row");
    ASSERT_EQ(ACCESS_VSF.Sql("DELETE FROM VSF"), gadu::Benign) << ACCESS_VSF.errorText();
    if (rowThere) variables("05001", "01");
    // The message comes up twice, once on leaving the entry and once on OK, and each time needs
    // its own queued answer. The other entries are valid, so only the negative salary can stop the
    // save.
    std::string transcript = runScript(R"(
call TEVR:FRMVSF@F request 0
window "Registro de Variables"
type ?VSF:CIUDAD "05001"
window "Registro de Variables"
type ?VSF:JORNADA "8"
type ?VSF:COD_MOTIVO "07"
answer OK
type ?VSF:SAL_MIN "-1423500"
expect message "Salario Minimo no puede ser negativo"
expect caption "Revise"
expect focus ?VSF:SAL_MIN
answer OK
press ?OK
expect message "Salario Minimo no puede ser negativo"
expect focus ?VSF:SAL_MIN
press ?Cancel
expect response 2
)");
    EXPECT_EQ(rows("VSF"), rowThere ? 1 : 0) << transcript;
    if (rowThere) {
      ASSERT_EQ(ACCESS_VSF.Sql("SELECT * FROM VSF"), gadu::Benign);
      ASSERT_EQ(ACCESS_VSF.Next(), gadu::Benign);
      // The valid city, working day and reason typed beside the refused salary must not be stored
      // either.
      EXPECT_EQ(VSF.SAL_MIN.dec().str(), "1000000.00");
      EXPECT_EQ(VSF.COD_MOTIVO.clip(), "01");
    }
  }
}

TEVRA_DB_TEST_SUITE(SystemVariables);

}  // namespace
