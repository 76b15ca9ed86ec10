// The self-assessment calendar form: the period filled from the month on
// insert, the planilla type fixed by the caller, the date buttons; on both
// engines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadu/tables/socialsecurity.h"
#include "runtime/values.h"
#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::runScript;

// Drives the calendar form through scripts and checks both what the window shows and what reaches
// the CAT table. setGroup puts the caller's planilla type into the global GIN before the form is
// called. On insert (request 1) typing the month fills the dates and the name; on change (request
// 2) it leaves them alone. A change works on the record held in CAT, so fetch comes right before
// that call, and a fetch after the script replaces the buffer with the stored row.
class SelfAssessmentCalendarForm : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    setGroup("I");
  }
  static void setGroup(const char* planilla, const char* state = "") {
    // Starts from an empty group so that no field from an earlier call stays behind.
    tevra::Globals().GIN = {};
    tevra::Globals().GIN.TIPO_PLANILLA = planilla;
    tevra::Globals().GIN.ESTADO = state;
  }
  static void period(const char* year, const char* month, const char* planilla, const char* name,
                     std::int32_t first, std::int32_t last) {
    ACCESS_CAT.PrimeRecord();
    CAT.ANO = year;
    CAT.MES = month;
    CAT.TIPO_PLANILLA = planilla;
    CAT.DESCRIPCION = name;
    CAT.F_INI = static_cast<std::int64_t>(first);
    CAT.F_FIN = static_cast<std::int64_t>(last);
    CAT.F_LGAP = static_cast<std::int64_t>(first);
    CAT.F_LPAP = static_cast<std::int64_t>(first);
    ASSERT_EQ(ACCESS_CAT.TryInsert(), gadu::Benign) << ACCESS_CAT.errorText();
  }
  // CAT keeps the row found, both for the checks that follow and as the record a change request
  // opens. The month must be given as stored, 04 and not 4.
  static bool fetch(const char* year, const char* month, const char* planilla) {
    CAT.ANO = year;
    CAT.MES = month;
    CAT.TIPO_PLANILLA = planilla;
    return ACCESS_CAT.TryFetch(CAT.CATLLAVE) == gadu::Benign;
  }
};

std::string date(int y, int m, int d) {
  // Room for ten characters such as 29.02.2004 and the terminating zero.
  char b[11];
  std::snprintf(b, sizeof b, "%02d.%02d.%04d", d, m, y);
  return b;
}

TEST_P(SelfAssessmentCalendarForm, TheMonthTypedOnInsertFillsTheDatesAndTheName) {
  // 2004 is a leap year and 2005 is not, so February ends on the 29th and on the 28th. Months are
  // typed with one digit and with two, and both must work.
  struct Case {
    const char* year;
    const char* month;
    int y, m, lastDay;
    const char* name;
    const char* stored;  // the month as stored: two digits
  } cases[] = {
      {"2004", "2", 2004, 2, 29, "Febrero 2004", "02"},     {"2005", "2", 2005, 2, 28, "Febrero 2005", "02"},
      {"2006", "12", 2006, 12, 31, "Diciembre 2006", "12"}, {"2007", "01", 2007, 1, 31, "Enero 2007", "01"},
      {"2008", "9", 2008, 9, 30, "Septiembre 2008", "09"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.year) + "/" + c.month);
    std::string script = std::string("call TEVR:FRMCAT@Fsb request 1\nwindow \"Registro de Calendario de Autoliquidación\"\n") +
                         "expect status 2 \"Insertando Calendario de Autoliquidació\"\n" +
                         "type ?CAT:ANO \"" + c.year + "\"\ntype ?CAT:MES \"" + c.month + "\"\n";
    if (c.m) {
      std::string first = date(c.y, c.m, 1);
      // Checked before OK is pressed: typing the month is enough to fill the fields. F_LGAP and
      // F_LPAP start at the first day too.
      script += "expect ?CAT:F_INI \"" + first + "\"\nexpect ?CAT:F_FIN \"" + date(c.y, c.m, c.lastDay) +
                "\"\nexpect ?CAT:F_LGAP \"" + first + "\"\nexpect ?CAT:F_LPAP \"" + first + "\"\n";
    } else {
      script += "expect ?CAT:F_INI \"\"\nexpect ?CAT:F_FIN \"\"\n";
    }
    // The form pads the month, 2 becoming 02, while 12 stays as it is.
    script += "expect ?CAT:MES \"" + std::string(c.stored) + "\"\n";
    script += "expect ?CAT:DESCRIPCION \"" + std::string(c.name) + "\"\npress ?OK\nexpect response 1\n";
    runScript(script);
    ASSERT_TRUE(fetch(c.year, c.stored, "I"));
    EXPECT_EQ(CAT.DESCRIPCION.str(), c.name);
    EXPECT_EQ(CAT.ESTADO.clip(), "") << "a new period is open";
    if (c.m) {
      EXPECT_EQ(CAT.F_INI.n(), rt::dayNumber(c.y, c.m, 1));
      EXPECT_EQ(CAT.F_FIN.n(), rt::dayNumber(c.y, c.m, c.lastDay));
      EXPECT_EQ(CAT.F_LGAP.n(), rt::dayNumber(c.y, c.m, 1));
      EXPECT_EQ(CAT.F_LPAP.n(), rt::dayNumber(c.y, c.m, 1));
    } else {
      EXPECT_EQ(CAT.F_INI.n(), 0);
      EXPECT_EQ(CAT.F_FIN.n(), 0);
    }
  }
}

// A period no date can be found by is refused, on insert and on change,
// when the field is accepted and again on OK; nothing is stored.
TEST_P(SelfAssessmentCalendarForm, AMonthOrYearNoDateCanFindIsRefused) {
  period("2026", "03", "I", "Marzo 2026", rt::dayNumber(2026, 3, 1), rt::dayNumber(2026, 3, 31));
  const char* const kMonth = "El mes del periodo debe estar entre 1 y 12";
  const char* const kYear = "El año del periodo debe tener cuatro dígitos";
  // For the month, 13 and 0 lie just outside the range and ab is no number. For the year, 2a26 and
  // año1 have four characters yet are refused, so the right length alone is not enough.
  const struct {
    int request;
    const char *field, *value, *message;
  } cases[] = {
      {1, "?CAT:MES", "13", kMonth},  {1, "?CAT:MES", "0", kMonth},    {1, "?CAT:MES", "ab", kMonth},
      {1, "?CAT:MES", "", kMonth},    {1, "?CAT:ANO", "26", kYear},    {1, "?CAT:ANO", "2a26", kYear},
      {1, "?CAT:ANO", "año1", kYear}, {2, "?CAT:MES", "13", kMonth},   {2, "?CAT:ANO", "207", kYear},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    // Read again in each pass, because the form works on CAT and a change request must start from
    // the stored March row.
    ASSERT_TRUE(fetch("2026", "03", "I"));
    std::string script = "call TEVR:FRMCAT@Fsb request " + std::to_string(c.request) +
                         "\nwindow \"Registro de Calendario de Autoliquidación\"\n";
    // On insert a valid 2027/5 goes in first, so that the bad value is the one thing wrong when OK
    // is pressed. A change starts from a complete row.
    if (c.request == 1) script += "type ?CAT:ANO \"2027\"\ntype ?CAT:MES \"5\"\n";
    // Two answers are needed, as the message comes twice: when the field is accepted and again at
    // OK. The window line after the second message shows that the form is still open.
    script += std::string("answer OK\ntype ") + c.field + " \"" + c.value + "\"\nexpect message \"" + c.message +
              "\"\nexpect " + c.field + " focus\nanswer OK\npress ?OK\nexpect message \"" + c.message +
              "\"\nwindow \"Registro de Calendario de Autoliquidación\"\npress ?Cancel\nexpect response 2\n";
    runScript(script);
  }
  // The whole table is read, so a row stored under an unexpected key would show up too.
  std::vector<std::string> stored;
  ASSERT_EQ(ACCESS_CAT.Sql("SELECT * FROM CAT"), gadu::Benign);
  while (ACCESS_CAT.Next() == gadu::Benign) stored.push_back(CAT.ANO.clip() + "/" + CAT.MES.clip());
  EXPECT_EQ(stored, (std::vector<std::string>{"2026/03"}));
}

// Dates the user changed after the month filled them are what OK saves.
TEST_P(SelfAssessmentCalendarForm, OkKeepsTheDatesTheUserChangedAfterTheMonth) {
  // The month is typed before the dates because it fills them; what is typed afterwards overwrites
  // the filled values.
  runScript(R"(
call TEVR:FRMCAT@Fsb request 1
window "Registro de Calendario de Autoliquidación"
type ?CAT:ANO "2026"
type ?CAT:MES "3"
expect ?CAT:F_FIN "31.03.2026"
type ?CAT:F_FIN "30.03.2026"
type ?CAT:F_LGAP "10.04.2026"
type ?CAT:DESCRIPCION "MARZO ESPECIAL"
press ?OK
expect response 1
)");
  ASSERT_TRUE(fetch("2026", "03", "I"));
  EXPECT_EQ(CAT.F_INI.n(), rt::dayNumber(2026, 3, 1));
  EXPECT_EQ(CAT.F_FIN.n(), rt::dayNumber(2026, 3, 30));
  EXPECT_EQ(CAT.F_LGAP.n(), rt::dayNumber(2026, 4, 10));
  // Not typed by the script, so it still holds the first day filled in from the month.
  EXPECT_EQ(CAT.F_LPAP.n(), rt::dayNumber(2026, 3, 1));
  EXPECT_EQ(CAT.DESCRIPCION.clip(), "MARZO ESPECIAL");
}

TEST_P(SelfAssessmentCalendarForm, ChangingAPeriodsMonthLeavesItsDatesAndName) {
  period("2026", "03", "I", "Marzo 2026", rt::dayNumber(2026, 3, 1), rt::dayNumber(2026, 3, 31));
  ASSERT_TRUE(fetch("2026", "03", "I"));
  // Month 04 with dates in March is accepted, since the filling belongs to insert.
  runScript(R"(
call TEVR:FRMCAT@Fsb request 2
window "Registro de Calendario de Autoliquidación"
expect status 2 "Cambiando Calendario de Autoliquidación"
type ?CAT:MES "04"
expect ?CAT:F_INI "01.03.2026"
expect ?CAT:F_FIN "31.03.2026"
expect ?CAT:DESCRIPCION "Marzo 2026"
press ?OK
expect response 1
)");
  ASSERT_TRUE(fetch("2026", "04", "I"));
  EXPECT_EQ(CAT.F_FIN.n(), rt::dayNumber(2026, 3, 31));
  EXPECT_EQ(CAT.DESCRIPCION.clip(), "Marzo 2026");
  // The old key is gone, so the row was changed and not copied.
  EXPECT_FALSE(fetch("2026", "03", "I"));
}

// A caller that names a planilla type fixes it; without one a new period
// is "I" and the type may be chosen.
TEST_P(SelfAssessmentCalendarForm, ThePlanillaTypeIsPrimedAndFixedByTheCallersGroup) {
  runScript(R"(
call TEVR:FRMCAT@Fsb request 1
window "Registro de Calendario de Autoliquidación"
expect disabled ?CAT:TIPO_PLANILLA
type ?CAT:ANO "2026"
type ?CAT:MES "5"
press ?OK
expect response 1
)");
  EXPECT_TRUE(fetch("2026", "05", "I"));

  setGroup("");
  runScript(R"(
call TEVR:FRMCAT@Fsb request 1
window "Registro de Calendario de Autoliquidación"
expect enabled ?CAT:TIPO_PLANILLA
type ?CAT:ANO "2026"
type ?CAT:MES "6"
press ?OK
expect response 1
call TEVR:FRMCAT@Fsb request 1
window "Registro de Calendario de Autoliquidación"
type ?CAT:ANO "2026"
type ?CAT:MES "6"
choose ?CAT:TIPO_PLANILLA "N Correciones"
press ?OK
expect response 1
)");
  EXPECT_TRUE(fetch("2026", "06", "I"));
  EXPECT_TRUE(fetch("2026", "06", "N"));
  EXPECT_EQ(CAT.DESCRIPCION.clip(), "Junio 2026");

  // J shows that the type comes from the group and not from the default I.
  setGroup("J");
  runScript(R"(
call TEVR:FRMCAT@Fsb request 1
window "Registro de Calendario de Autoliquidación"
expect disabled ?CAT:TIPO_PLANILLA
type ?CAT:ANO "2026"
type ?CAT:MES "7"
press ?OK
expect response 1
)");
  EXPECT_TRUE(fetch("2026", "07", "J"));
}

TEST_P(SelfAssessmentCalendarForm, TheDateButtonsPickTheirOwnDate) {
  period("2026", "03", "I", "Marzo 2026", rt::dayNumber(2026, 3, 1), rt::dayNumber(2026, 3, 31));
  ASSERT_TRUE(fetch("2026", "03", "I"));
  // Button5 sets the last day and Button4 the first; the other date is checked after each pick, so
  // a mix-up would show. The picker takes slashes, while the form shows dots.
  runScript(R"(
call TEVR:FRMCAT@Fsb request 2
window "Registro de Calendario de Autoliquidación"
press ?Button5
window "Calendario"
type ?FECHA "28/03/2026"
press ?OK
window "Registro de Calendario de Autoliquidación"
expect ?CAT:F_FIN "28.03.2026"
expect ?CAT:F_INI "01.03.2026"
press ?Button4
window "Calendario"
type ?FECHA "02/03/2026"
press ?OK
window "Registro de Calendario de Autoliquidación"
expect ?CAT:F_INI "02.03.2026"
expect ?CAT:F_FIN "28.03.2026"
press ?OK
expect response 1
)");
  ASSERT_TRUE(fetch("2026", "03", "I"));
  EXPECT_EQ(CAT.F_INI.n(), rt::dayNumber(2026, 3, 2));
  EXPECT_EQ(CAT.F_FIN.n(), rt::dayNumber(2026, 3, 28));
}

TEVRA_DB_TEST_SUITE(SelfAssessmentCalendarForm);

}  // namespace
