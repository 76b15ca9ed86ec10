// The date picker through the scripted display.
#include <gtest/gtest.h>

#include <string>

#include "display/scripted.h"
#include "kajto/kajto.h"
#include "runtime/values.h"

namespace {

// The answer starts at -1, which no case expects, so a script that fails before O_CALENDAR returns
// also shows as a wrong answer.
struct Pick {
  std::int32_t answer = -1;
  std::string transcript;
};

// Runs O_CALENDAR against a script loaded before the display is put in scope. A ScriptFailure
// becomes a non-fatal failure carrying the transcript, so a loop over cases goes on to the next
// one.
Pick pick(std::int32_t date, const std::string& script) {
  display::ScriptedDisplay d;
  d.load(script);
  display::DisplayScope scope(d);
  Pick p;
  try {
    p.answer = O_CALENDAR(date);
    d.runTopLevel();
  } catch (const display::ScriptFailure& f) {
    ADD_FAILURE() << f.what() << "\n" << d.transcript().text();
  }
  p.transcript = d.transcript().text();
  return p;
}

class Calendar : public ::testing::Test {
 protected:
  // Today is fixed because the ?HOY case and the cases without a date expect December 2026,
  // whatever day the tests run.
  void SetUp() override { rt::setToday(rt::dayNumber(2026, 12, 26)); }
  void TearDown() override { rt::setToday(0); }
};

// A date of 0 stands for no date, both in what is given and in what is answered.
struct PickCase {
  const char* name;
  std::int32_t given;
  const char* script;
  std::int32_t answer;
};

// Choosing a row counts only once ?OK is pressed: with 15 March given, selecting day 3 and
// cancelling answers 15 March, while ?OK answers 3 March. Showing a month chooses nothing, so ?OK
// with no date given still answers 0.
TEST_F(Calendar, AnswersTheChosenDateOrTheOneItWasGiven) {
  const std::int32_t mar15 = rt::dayNumber(2026, 3, 15);
  const PickCase cases[] = {
      {"cancelled", mar15, "select ?DIAS 3\npress ?CANCEL\n", mar15},
      {"closed", mar15, "select ?DIAS 3\nclose\n", mar15},
      {"a day of the month", mar15, "expect ?MES \"Marzo 2026\"\nexpect highlighted ?DIAS 15\nselect ?DIAS 3\npress ?OK\n",
       rt::dayNumber(2026, 3, 3)},
      {"next month", mar15, "press ?SIGUIENTE\nexpect ?MES \"Abril 2026\"\nexpect rows ?DIAS 30\nselect ?DIAS 30\npress ?OK\n",
       rt::dayNumber(2026, 4, 30)},
      {"across the year", rt::dayNumber(2026, 1, 10), "press ?ANTERIOR\nexpect ?MES \"Diciembre 2025\"\nselect ?DIAS 31\npress ?OK\n",
       rt::dayNumber(2025, 12, 31)},
      {"a leap February", rt::dayNumber(2028, 2, 1), "expect rows ?DIAS 29\nexpect row ?DIAS 29 \"29|Martes\"\nchoose ?DIAS 29\npress ?OK\n",
       rt::dayNumber(2028, 2, 29)},
      {"typed date", mar15, "type ?FECHA \"31/12/2025\"\nexpect ?MES \"Diciembre 2025\"\npress ?OK\n", rt::dayNumber(2025, 12, 31)},
      {"today", mar15, "press ?HOY\nexpect ?MES \"Diciembre 2026\"\nexpect highlighted ?DIAS 26\npress ?OK\n",
       rt::dayNumber(2026, 12, 26)},
      {"OK leaves the given date", mar15, "press ?OK\n", mar15},
      {"no date given, cancelled", 0, "expect ?MES \"Diciembre 2026\"\nselect ?DIAS 5\npress ?CANCEL\n", 0},
      {"no date given, nothing chosen", 0, "press ?OK\n", 0},
      {"typed blank empties the date", mar15, "type ?FECHA \"\"\npress ?OK\n", 0},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pick(c.given, std::string("window \"Calendario\"\n") + c.script).answer, c.answer);
  }
}

TEST_F(Calendar, AnImpossibleTypedDateIsRefusedAndTheGivenDateStays) {
  const std::int32_t mar15 = rt::dayNumber(2026, 3, 15);
  // February has no day 31, so the typed date raises a message, which the script must answer
  // before it can press ?CANCEL.
  Pick p = pick(mar15, "type ?FECHA \"31/02/2026\"\nanswer OK\npress ?CANCEL\n");
  EXPECT_EQ(p.answer, mar15);
  EXPECT_NE(p.transcript.find("message"), std::string::npos) << p.transcript;
}

}  // namespace
