// The self-assessment calendar list: the open periods of the caller's
// planilla type and state, the period lookup in select mode, the form it
// calls with its own group, and the SQL filter text; on both engines.
#include <gtest/gtest.h>

#include "gadu/tables/socialsecurity.h"
#include "runtime/values.h"
#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/script_support.h"
#include "tevra/socialsecurity/socialsecurity.h"

namespace {

using tevra::test::runScript;

// Checks which periods the list offers for the group in the global GIN, what it leaves in CAT when
// one is chosen, and how it works with the form it opens. A test sets the group, stores periods
// and runs a script; request 0 opens the list for browsing and request 4 for choosing. Closed
// periods (state C) are left out by the list itself, on top of the group. The filter text is
// tested on its own, without a window.
class SelfAssessmentCalendarList : public tevra::test::DbTest {
 protected:
  static tevra::CalendarGroup group(const char* planilla, const char* state = "") {
    tevra::CalendarGroup g;
    g.TIPO_PLANILLA = planilla;
    g.ESTADO = state;
    return g;
  }
  static void setGroup(const char* planilla, const char* state = "") { tevra::Globals().GIN = group(planilla, state); }
  static void period(const char* year, const char* month, const char* planilla, const char* state = "") {
    ACCESS_CAT.PrimeRecord();
    CAT.ANO = year;
    CAT.MES = month;
    CAT.TIPO_PLANILLA = planilla;
    CAT.ESTADO = state;
    // Gives names like P202601I, so an expected row tells which period it is. F_INI is 1 January
    // 2026 for every row, whatever its month.
    CAT.DESCRIPCION = std::string("P") + year + month + planilla;
    CAT.F_INI = static_cast<std::int64_t>(rt::dayNumber(2026, 1, 1));
    ASSERT_EQ(ACCESS_CAT.TryInsert(), gadu::Benign) << ACCESS_CAT.errorText();
  }
  void rows() {
    period("2026", "01", "I");
    period("2026", "01", "N");
    period("2026", "02", "I", "C");  // closed
    // Inserted out of order, so that seeing 2025 listed first proves the sort.
    period("2025", "12", "I");
    period("2026", "03", "J");
  }
};

TEST_P(SelfAssessmentCalendarList, TheFilterTextFollowsTheGroup) {
  // Quotes are doubled inside the literal: I' becomes 'I''' and a lone quote becomes ''''.
  // Trailing blanks of the type are dropped.
  struct Case {
    const char* planilla;
    const char* state;
    const char* text;
  } cases[] = {
      {"", "", ""},
      {"I", "", " A.TIPO_PLANILLA = 'I'"},
      {"I  ", "", " A.TIPO_PLANILLA = 'I'"},
      {"", "X", "A.ESTADO = 'X'"},
      {"I", "X", "A.TIPO_PLANILLA = 'I' AND A.ESTADO = 'X'"},
      {"I'", "'", "A.TIPO_PLANILLA = 'I''' AND A.ESTADO = ''''"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.planilla) + "/" + c.state);
    std::string text = tevra::BuildCalendarSqlFilter(group(c.planilla, c.state));
    // With both conditions, blanks around the text are ignored; with one or none the match is
    // exact, down to the leading space before a type on its own.
    if (std::string(c.text).find(" AND ") != std::string::npos)
      EXPECT_EQ(rt::trim(text), c.text);
    else
      EXPECT_EQ(text, c.text);
  }
}

TEST_P(SelfAssessmentCalendarList, OnlyOpenPeriodsOfTheCallersPlanillaTypeAreListed) {
  rows();
  setGroup("I");
  // Of the five rows two are open and of type I. Typing 2026 moves the highlight past the 2025 row
  // to row 2.
  runScript(R"(
call TEVR:BRWCAT@Fsb request 0
window "Calendario de Autoliquidación"
expect hidden ?Select:2
expect rows ?BROWSE:1 2
expect row ?BROWSE:1 1 "2025|12|P202512I|I|01.01.2026"
expect row ?BROWSE:1 2 "2026|01|P202601I|I"
type ?CAT:ANO "2026"
expect highlighted ?BROWSE:1 2
close
expect response 2
)");
  setGroup("");
  runScript(R"(
call TEVR:BRWCAT@Fsb request 0
window "Calendario de Autoliquidación"
expect rows ?BROWSE:1 4
expect row ?BROWSE:1 3 "2026|01|P202601N|N"
expect row ?BROWSE:1 4 "2026|03|P202603J|J"
close
)");
  // A state asked for on top of the open-period filter lists nothing.
  setGroup("I", "C");
  runScript(R"(
call TEVR:BRWCAT@Fsb request 0
window "Calendario de Autoliquidación"
expect rows ?BROWSE:1 0
close
)");
}

TEST_P(SelfAssessmentCalendarList, SelectModeLeavesTheChosenPeriodInTheBuffer) {
  rows();
  setGroup("I");
  runScript(R"(
call TEVR:BRWCAT@Fsb request 4
window "Calendario de Autoliquidación"
expect visible ?Select:2
select ?BROWSE:1 2
press ?Select:2
expect response 1
)");
  EXPECT_EQ(CAT.ANO.clip(), "2026");
  EXPECT_EQ(CAT.MES.clip(), "01");
  EXPECT_EQ(CAT.TIPO_PLANILLA.clip(), "I");
  EXPECT_NE(CAT.CNSCAT.n(), 0);
  // Saved before clear() wipes it; fetching by this number alone then proves that it belongs to
  // the chosen row.
  std::int64_t chosen = CAT.CNSCAT.n();
  CAT.clear();
  CAT.CNSCAT = chosen;
  ASSERT_EQ(ACCESS_CAT.TryFetch(CAT.CATLLAVE0), gadu::Benign);
  EXPECT_EQ(CAT.DESCRIPCION.clip(), "P202601I");
}

// The list hands its own group to the form: a new period gets the list's
// planilla type, fixed.
TEST_P(SelfAssessmentCalendarList, TheFormCalledFromTheListTakesTheListsGroup) {
  setGroup("J");
  runScript(R"(
call TEVR:BRWCAT@Fsb request 0
window "Calendario de Autoliquidación"
expect rows ?BROWSE:1 0
press ?Insert:3
window "Registro de Calendario de Autoliquidación"
expect disabled ?CAT:TIPO_PLANILLA
type ?CAT:ANO "2026"
type ?CAT:MES "4"
press ?OK
window "Calendario de Autoliquidación"
expect rows ?BROWSE:1 1
expect row ?BROWSE:1 1 "2026|04|Abril 2026|J|01.04.2026|30.04.2026|01.04.2026|01.04.2026"
press ?Change:3
window "Registro de Calendario de Autoliquidación"
type ?CAT:DESCRIPCION "ABRIL"
press ?OK
window "Calendario de Autoliquidación"
expect row ?BROWSE:1 1 "2026|04|ABRIL|J"
press ?Delete:3
window "Registro de Calendario de Autoliquidación"
answer Yes
press ?OK
window "Calendario de Autoliquidación"
expect rows ?BROWSE:1 0
close
)");
  // The group is still the list's own after three calls of the form.
  EXPECT_EQ(tevra::Globals().GIN.TIPO_PLANILLA.clip(), "J");
}

// A period that events were recorded in is not deleted: the form says why
// and the period and its event stay.
TEST_P(SelfAssessmentCalendarList, APeriodWithEventsIsNotDeleted) {
  setGroup("I");
  period("2026", "01", "I");
  ACCESS_NVS.PrimeRecord();
  NVS.ANO = "2026";
  NVS.MES = "01";
  NVS.EMPLEADO = "E1";
  // period() leaves the new row in CAT, so its number can link the event to it.
  NVS.CNSCAT = CAT.CNSCAT;
  ASSERT_EQ(ACCESS_NVS.TryInsert(), gadu::Benign) << ACCESS_NVS.errorText();
  // Yes answers the delete question and OK the refusal, both queued before the press that raises
  // them.
  runScript(R"(
call TEVR:BRWCAT@Fsb request 0
window "Calendario de Autoliquidación"
expect rows ?BROWSE:1 1
press ?Delete:3
window "Registro de Calendario de Autoliquidación"
answer Yes
answer OK
press ?OK
expect message "No se puede borrar el registro de la tabla CAT porque tiene registros relacionados en la tabla NVS"
window "Registro de Calendario de Autoliquidación"
press ?Cancel
window "Calendario de Autoliquidación"
expect rows ?BROWSE:1 1
close
)");
  EXPECT_EQ(ACCESS_NVS.Sql("SELECT * FROM NVS"), gadu::Benign);
  EXPECT_EQ(ACCESS_NVS.Next(), gadu::Benign);
}

TEVRA_DB_TEST_SUITE(SelfAssessmentCalendarList);

}  // namespace
