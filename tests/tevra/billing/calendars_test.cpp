// Process calendars: the list and the form with its period key and date
// buttons, through the scripted display on both engines.
#include <gtest/gtest.h>

#include "gadu/tables/billing.h"
#include "runtime/values.h"
#include "support/dbtest.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::runScript;

// Seeds rows through the CPRF record buffer, drives the screens with scripts, then reads the
// stored row back into the same buffer for the assertions. The scripts run on the database DbTest
// made for the test, so a row from calendar() is what the change form shows. byDescription()
// leaves the row it finds in CPRF, so its result has to be asserted before a field is compared.
// The form is reached through the list where the buttons and rows matter, and called directly
// elsewhere.
class ProcessCalendars : public tevra::test::DbTest {
 protected:
  // The key is given apart from its three parts, so a test can store one that the form would not
  // have built. The inserted row stays in CPRF, where a form called directly finds it. A failed
  // ASSERT_EQ returns only from this helper; the calling test is marked as failed but runs on.
  static void calendar(const char* key, const char* year, const char* month, const char* period,
                       const char* description) {
    ACCESS_CPRF.PrimeRecord();
    CPRF.PER_PRC = key;
    CPRF.ANO_PRC = year;
    CPRF.MES_PRC = month;
    CPRF.PRD_PRC = period;
    CPRF.DSC_PRC = description;
    CPRF.FCH_INI = static_cast<std::int64_t>(rt::dayNumber(2026, 3, 1));
    CPRF.FCH_FNL = static_cast<std::int64_t>(rt::dayNumber(2026, 3, 15));
    // No script types into this field, so a later read shows whether a change kept a text the user
    // never touched.
    CPRF.RESERVADO = "DATOS RESERVADOS";
    ASSERT_EQ(ACCESS_CPRF.TryInsert(), gadu::Benign) << ACCESS_CPRF.errorText();
  }
  // The row with this description (the test rows have one each).
  static bool byDescription(const char* description) {
    ACCESS_CPRF.Open();
    ACCESS_CPRF.Set(CPRF.CPRFLLAVE, false);
    // found is tested before Next, so the walk stops on the match without reading past it. When
    // the rows run out first, the result is false.
    bool found = false;
    while (!found && ACCESS_CPRF.Next() == gadu::Benign) found = CPRF.DSC_PRC.clip() == description;
    // The callers read CPRF after this: closing the file leaves the fields of the found row in the
    // buffer.
    ACCESS_CPRF.Close();
    return found;
  }
  // An empty value gives no script line, so the field is left untouched instead of being typed
  // blank. The label ?CPRF:MES_PRC with 03 gives: type ?CPRF:MES_PRC "03". The value goes between
  // the quotes without escaping.
  static std::string fill(const std::string& label, const std::string& value) {
    return value.empty() ? "" : "type " + label + " \"" + value + "\"\n";
  }
};

// The parts are joined as typed, without padding: 2026, 03 and 01 give 20260301, but 2027, 3 and 1
// give 202731. With no parts the key is stored blank. The three cases share one database, because
// the list check at the end needs all their rows.
TEST_P(ProcessCalendars, ANewPeriodStoresItsPartsJoinedAsTheKey) {
  struct Case {
    const char* name;
    const char* year;
    const char* month;
    const char* period;
    const char* key;
  } cases[] = {
      {"two-digit parts", "2026", "03", "01", "20260301"},
      {"one-digit parts", "2027", "3", "1", "202731"},
      {"no parts", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built from the key to be unique in each case (P20260301, P202731 and plain P), so
    // byDescription cannot stop at a row of an earlier case.
    std::string description = std::string("P") + c.key;
    // Each ?CURRENTTAB step comes before the typing of a field on that tab. The last window line
    // shows that OK led back to the list.
    runScript("call TEVR:BRWCPRF@F request 0\nwindow \"Consulta de Calendarios de Procesos\"\npress ?Insert:3\n"
              "window \"Registro de Calendarios de Procesos\"\n"
              "expect status 2 \"Insertando Calendarios de Procesos\"\n" +
              fill("?CPRF:ANO_PRC", c.year) + fill("?CPRF:MES_PRC", c.month) + fill("?CPRF:PRD_PRC", c.period) +
              "type ?CPRF:DSC_PRC \"" + description +
              "\"\ntype ?CPRF:FCH_INI \"01.03.2026\"\ntype ?CPRF:FCH_FNL \"15.03.2026\"\n"
              "tab ?CURRENTTAB 2\ntype ?CPRF:CND_PRD_02 \"X2\"\ntab ?CURRENTTAB 3\ntype ?CPRF:VRB_PRD_10 \"-1234567\"\n"
              "press ?OK\nwindow \"Consulta de Calendarios de Procesos\"\nclose\n");
    ASSERT_TRUE(byDescription(description.c_str()));
    EXPECT_EQ(CPRF.PER_PRC.clip(), c.key);
    EXPECT_EQ(CPRF.FCH_INI.n(), rt::dayNumber(2026, 3, 1));
    EXPECT_EQ(CPRF.FCH_FNL.n(), rt::dayNumber(2026, 3, 15));
    // This date is never typed, and a date left empty is stored as 0.
    EXPECT_EQ(CPRF.FCH_CRR.n(), 0);
    EXPECT_EQ(CPRF.CND_PRD_02.clip(), "X2");
    EXPECT_EQ(CPRF.VRB_PRD_10.str(), "-1234567");
  }
  // In key order the blank key is row 1, 20260301 row 2 and 202731 row 3. No key begins with
  // 20262; the first one after it is 202731, since 7 sorts after 6 in the fourth place, so row 3
  // is highlighted.
  runScript(R"(
call TEVR:BRWCPRF@F request 0
window "Consulta de Calendarios de Procesos"
expect rows ?BROWSE:1 3
expect row ?BROWSE:1 2 "2026|03|01|P20260301|01.03.2026|15.03.2026|||X2||"
type ?CPRF:PER_PRC "20262"
expect highlighted ?BROWSE:1 3
close
)");
}

// The key is rebuilt only when year, month or period differ from what the
// form opened with; a row whose key was stored apart from its parts keeps
// it while they stay the same.
TEST_P(ProcessCalendars, AChangeRebuildsTheKeyOnlyWhenItsPartsChanged) {
  // ESPECIAL cannot result from joining 2026, 03 and 01, so a kept key is never mistaken for a
  // rebuilt one. Typing month 04 and then 03 again ends with the opening values and keeps
  // ESPECIAL. Period 2 is joined unpadded, giving 2026032.
  struct Case {
    const char* name;
    const char* steps;
    const char* key;
  } cases[] = {
      {"description only", "type ?CPRF:DSC_PRC \"OTRA\"\n", "ESPECIAL"},
      {"month changed", "type ?CPRF:MES_PRC \"04\"\n", "20260401"},
      {"month changed and back", "type ?CPRF:MES_PRC \"04\"\ntype ?CPRF:MES_PRC \"03\"\n", "ESPECIAL"},
      {"period changed", "type ?CPRF:PRD_PRC \"2\"\n", "2026032"},
      {"year changed", "type ?CPRF:ANO_PRC \"2025\"\n", "20250301"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a database with just its own row, because the check below takes the first
    // row and expects no second. Calling the pair by hand stays balanced with the SetUp and
    // TearDown that gtest runs around the whole test.
    DbTest::TearDown();
    DbTest::SetUp();
    calendar("ESPECIAL", "2026", "03", "01", "MARZO");
    runScript(std::string("call TEVR:BRWCPRF@F request 0\nwindow \"Consulta de Calendarios de Procesos\"\n"
                          "press ?Change:3\nwindow \"Registro de Calendarios de Procesos\"\n"
                          "expect status 2 \"Cambiando Calendarios de Procesos\"\n") +
              c.steps + "press ?OK\nwindow \"Consulta de Calendarios de Procesos\"\nclose\n");
    ACCESS_CPRF.Open();
    ACCESS_CPRF.Set(CPRF.CPRFLLAVE, false);
    ASSERT_EQ(ACCESS_CPRF.Next(), gadu::Benign);
    EXPECT_EQ(CPRF.PER_PRC.clip(), c.key);
    EXPECT_EQ(CPRF.RESERVADO.clip(), "DATOS RESERVADOS");
    // A second row would mean that the change had been stored as an insert.
    EXPECT_NE(ACCESS_CPRF.Next(), gadu::Benign);
    ACCESS_CPRF.Close();
  }
}

// Each "C" button puts the picked date into its own field only, and the
// date is stored only by OK.
TEST_P(ProcessCalendars, EachDateButtonFillsItsOwnDate) {
  calendar("20260301", "2026", "03", "01", "MARZO");
  // The form opens on the row calendar() left in CPRF. After a pick the neighbouring dates are
  // checked too, so a button tied to the wrong field shows up. Cancelling the ?Button4 calendar
  // has to leave the start date alone; cancelling the form then drops both picked dates.
  runScript(R"(
call TEVR:FRMCPRF@F request 2
window "Registro de Calendarios de Procesos"
press ?Button6
window "Calendario"
type ?FECHA "20/03/2026"
press ?OK
window "Registro de Calendarios de Procesos"
expect ?CPRF:FCH_CRR "20.03.2026"
expect ?CPRF:FCH_INI "01.03.2026"
expect ?CPRF:FCH_FNL "15.03.2026"
press ?Button5
window "Calendario"
type ?FECHA "31/03/2026"
press ?OK
window "Registro de Calendarios de Procesos"
expect ?CPRF:FCH_FNL "31.03.2026"
expect ?CPRF:FCH_INI "01.03.2026"
press ?Button4
window "Calendario"
press ?Cancel
window "Registro de Calendarios de Procesos"
expect ?CPRF:FCH_INI "01.03.2026"
press ?Cancel
expect response 2
)");
  // Reading the row again replaces whatever the cancelled form left in CPRF, so the next lines
  // judge stored values.
  ASSERT_TRUE(byDescription("MARZO"));
  EXPECT_EQ(CPRF.FCH_CRR.n(), 0) << "a picked date was stored without OK";
  EXPECT_EQ(CPRF.FCH_FNL.n(), rt::dayNumber(2026, 3, 15));

  // The read above has put the row back into CPRF, so the form can open on it again without
  // another insert.
  runScript(R"(
call TEVR:FRMCPRF@F request 2
window "Registro de Calendarios de Procesos"
press ?Button6
window "Calendario"
type ?FECHA "20/03/2026"
press ?OK
window "Registro de Calendarios de Procesos"
press ?OK
expect response 1
)");
  ASSERT_TRUE(byDescription("MARZO"));
  EXPECT_EQ(CPRF.FCH_CRR.n(), rt::dayNumber(2026, 3, 20));
}

// One required field is left out in each case. The refusal has to name that field, put the cursor
// on it and keep the form open, which is why the script can still press ?Cancel.
TEST_P(ProcessCalendars, DescriptionAndBothDatesAreRequired) {
  struct Case {
    const char* name;
    const char* description;
    const char* start;
    const char* end;
    const char* message;
    const char* focus;
  } cases[] = {
      {"no description", "", "01.03.2026", "15.03.2026", "Debe indicar un valor en Descripcion", "?CPRF:DSC_PRC"},
      {"no start", "MARZO", "", "15.03.2026", "Debe indicar un valor en Fecha Inicial", "?CPRF:FCH_INI"},
      {"no end", "MARZO", "01.03.2026", "", "Debe indicar un valor en Fecha Final", "?CPRF:FCH_FNL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runScript("call TEVR:FRMCPRF@F request 1\nwindow \"Registro de Calendarios de Procesos\"\n"
              "type ?CPRF:ANO_PRC \"2026\"\n" +
              fill("?CPRF:DSC_PRC", c.description) + fill("?CPRF:FCH_INI", c.start) +
              fill("?CPRF:FCH_FNL", c.end) + "answer OK\npress ?OK\nexpect message \"" + c.message +
              "\"\nexpect focus " + c.focus + "\npress ?Cancel\nexpect response 2\n");
    ACCESS_CPRF.Open();
    ACCESS_CPRF.Set(CPRF.CPRFLLAVE, false);
    EXPECT_NE(ACCESS_CPRF.Next(), gadu::Benign) << "a calendar was saved";
    ACCESS_CPRF.Close();
  }
}

// Seven digits are the limit: 12345678 is refused and the cursor stays on the field, while 9999999
// is accepted and stored whole.
TEST_P(ProcessCalendars, AVariableThatDoesNotFitIsRefused) {
  calendar("20260301", "2026", "03", "01", "MARZO");
  runScript(R"(
call TEVR:FRMCPRF@F request 2
window "Registro de Calendarios de Procesos"
tab ?CURRENTTAB 3
answer OK
type ?CPRF:VRB_PRD_01 "12345678"
expect focus ?CPRF:VRB_PRD_01
type ?CPRF:VRB_PRD_01 "9999999"
press ?OK
expect response 1
)");
  ASSERT_TRUE(byDescription("MARZO"));
  EXPECT_EQ(CPRF.VRB_PRD_01.str(), "9999999");
}

// The history key recalls, field by field, what the last saved calendar of
// this thread held: texts, dates and variables alike.
TEST_P(ProcessCalendars, TheHistoryKeyRecallsTheLastSavedCalendar) {
  // Both calls are in one script because the second form recalls what the first one saved. The
  // description is blank until the key is pressed, and FCH_FNL is still blank after FCH_INI was
  // recalled, so one key press fills one field.
  runScript(R"(
call TEVR:FRMCPRF@F request 1
window "Registro de Calendarios de Procesos"
type ?CPRF:ANO_PRC "2026"
type ?CPRF:DSC_PRC "MARZO"
type ?CPRF:FCH_INI "01.03.2026"
type ?CPRF:FCH_FNL "15.03.2026"
tab ?CURRENTTAB 3
type ?CPRF:VRB_PRD_03 "250"
press ?OK
expect response 1
call TEVR:FRMCPRF@F request 1
window "Registro de Calendarios de Procesos"
expect ?CPRF:DSC_PRC ""
key ?CPRF:DSC_PRC History
expect ?CPRF:DSC_PRC "MARZO"
key ?CPRF:FCH_INI History
expect ?CPRF:FCH_INI "01.03.2026"
expect ?CPRF:FCH_FNL ""
tab ?CURRENTTAB 3
key ?CPRF:VRB_PRD_03 History
expect ?CPRF:VRB_PRD_03 "250"
press ?Cancel
expect response 2
)");
}

TEVRA_DB_TEST_SUITE(ProcessCalendars);

}  // namespace
