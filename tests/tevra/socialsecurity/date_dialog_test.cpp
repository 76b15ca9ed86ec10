// The transfer and withdrawal date dialog on its own: the date it proposes,
// the days it records, and the periods it refuses.
#include <gtest/gtest.h>

#include "gadu/files.h"
#include "tevra/script_support.h"
#include "tevra/socialsecurity/affiliations_rows.h"
#include "tevra/socialsecurity/events.h"
#include "tevra/socialsecurity/lost_reads.h"

namespace {

using tevra::test::day;
using tevra::test::runScript;

class DateDialog : public tevra::test::AffiliationRows {
 protected:
  // What the affiliations browse leaves: the affiliation, the employee, the
  // parameters row, the period's id and the event kind.
  void leaveBrowse(const char* kind, std::int32_t calendarId) {
    ASSERT_NO_FATAL_FAILURE(chosenAffiliation());
    tevra::Globals().CurrentCalendarId = calendarId;
    tevra::Globals().NoveltyType = kind;
  }
  static std::int32_t periodId(const char* year, const char* month) {
    CAT.clear();
    CAT.ANO = year;
    CAT.MES = month;
    CAT.TIPO_PLANILLA = "I";
    EXPECT_EQ(ACCESS_CAT.TryFetch(CAT.CATLLAVE), gadu::Benign);
    return static_cast<std::int32_t>(CAT.CNSCAT.n());
  }
};

TEST_P(DateDialog, AcceptingTheProposedDateRecordsOneDay) {
  leaveBrowse("R", marchId);
  runScript(R"(
call TEVR:FECHA@F request 0
window "Fecha"
expect ?LOC:NOVEDAD "Retiro"
expect ?EMP:APELLIDO "PEREZ"
expect ?GLO:FECHA "01.03.2007"
press ?Button1
expect nowindow
)");
  // A withdrawal keeps the affiliation and marks it R. The proposed 1 March counts as one day in
  // the RET event.
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S/R/1000000"}));
  EXPECT_EQ(events(), (std::vector<std::string>{"2007|03|EP|RET|2007-03-01|1|1000000"}));
  EXPECT_EQ(tevra::Globals().NoveltyType.clip(), "R");
}

// The dialog only holds a transfer: the affiliation form that follows
// writes it with the new affiliation (here its writer alone).
TEST_P(DateDialog, ATransferIsHeldAndInFebruaryCountsByDayOfTheMonth) {
  const std::int32_t february = period("2008", "02", day(2008, 2, 1), day(2008, 2, 29), "");
  GLO.ANO = "2008";
  GLO.MES = "02";
  leaveBrowse("T", february);
  runScript(R"(
call TEVR:FECHA@F request 0
window "Fecha"
expect ?LOC:NOVEDAD "Traslado"
type ?GLO:FECHA "20.02.2008"
press ?Button1
expect nowindow
)");
  EXPECT_TRUE(ESE.EMP_SS.blank());  // the form that follows starts empty
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(tevra::Globals().NoveltyType.clip(), "T");
  ASSERT_TRUE(tevra::events::TransferHeld());
  {
    gadu::Transaction tx;
    ASSERT_TRUE(tevra::events::WriteHeldTransfer()) << tevra::events::LastRefusal();
    tx.commit();
  }
  tevra::events::DropTransfer();
  EXPECT_TRUE(affiliations().empty());
  EXPECT_EQ(events(), (std::vector<std::string>{"2008|02|EP|TAE|2008-02-20|20|1000000"}));
}

// No day count is negative: a date before the period's first day is
// refused with the focus on the date and nothing written or held; on the
// first day and after it the event is recorded (a withdrawal) or held (a
// transfer).
TEST_P(DateDialog, ADateBeforeThePeriodsFirstDayIsRefused) {
  const struct {
    const char* kind;
    const char* date;
    bool refused;
    const char* event;  // the withdrawal's event; a transfer writes none here
  } cases[] = {
      {"R", "28.02.2007", true, nullptr},  {"R", "01.01.1900", true, nullptr},
      {"R", "01.03.2007", false, "2007|03|EP|RET|2007-03-01|1|1000000"},
      {"R", "15.03.2007", false, "2007|03|EP|RET|2007-03-15|15|1000000"},
      {"T", "20.02.2007", true, nullptr},  {"T", "01.03.2007", false, nullptr},
      {"T", "10.03.2007", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.date);
    ASSERT_EQ(ACCESS_ESE.Sql("DELETE FROM ESE"), gadu::Benign);
    ASSERT_EQ(ACCESS_NVS.Sql("DELETE FROM NVS"), gadu::Benign);
    tevra::events::DropTransfer();
    leaveBrowse(c.kind, marchId);
    std::string script = std::string("call TEVR:FECHA@F request 0\nwindow \"Fecha\"\ntype ?GLO:FECHA \"") + c.date +
                         "\"\n";
    if (c.refused)
      script += "answer OK\npress ?Button1\nexpect message \"Fecha menor a periodo inicial\"\nwindow \"Fecha\"\n"
                "expect ?GLO:FECHA focus\npress ?Close\n";
    else
      script += "press ?Button1\n";
    script += "expect nowindow\n";
    runScript(script);
    const bool withdrawn = !c.refused && std::string(c.kind) == "R";
    EXPECT_EQ(affiliations(), (std::vector<std::string>{withdrawn ? "EP/900/S/R/1000000" : "EP/900/S//1000000"}));
    EXPECT_EQ(events(), c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    EXPECT_EQ(tevra::events::TransferHeld(), !c.refused && std::string(c.kind) == "T");
    EXPECT_EQ(tevra::Globals().NoveltyType.clip(), c.refused ? "" : c.kind);
  }
  tevra::events::DropTransfer();
}

// A February period that starts on the 15th counts by day of the month: a
// date in March after its first day would count below zero and is refused
// in the dialog, for a withdrawal and a transfer alike.
TEST_P(DateDialog, ADateTheFebruaryRuleCountsBelowZeroIsRefused) {
  const std::int32_t february = period("2008", "02", day(2008, 2, 15), day(2008, 3, 14), "");
  GLO.ANO = "2008";
  GLO.MES = "02";
  for (const char* kind : {"R", "T"}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(ACCESS_ESE.Sql("DELETE FROM ESE"), gadu::Benign);
    leaveBrowse(kind, february);
    runScript(R"(
call TEVR:FECHA@F request 0
window "Fecha"
type ?GLO:FECHA "01.03.2008"
answer OK
press ?Button1
expect message "Fecha fuera del periodo de autoliquidacion"
window "Fecha"
expect ?GLO:FECHA focus
press ?Close
expect nowindow
)");
    EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(tevra::events::TransferHeld());
  }
}

TEST_P(DateDialog, CancelChangesNothingAndBlanksTheKind) {
  leaveBrowse("T", marchId);
  runScript(R"(
call TEVR:FECHA@F request 0
window "Fecha"
type ?GLO:FECHA "31.03.2007"
press ?Close
expect nowindow
)");
  // The date typed before cancelling is dropped, and the field that would hold the event kind is
  // still empty.
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(tevra::Globals().NoveltyType.clip().empty());
}

TEST_P(DateDialog, AMissingOrClosedPeriodIsRefused) {
  const std::int32_t closed = periodId("2007", "02");
  const struct {
    std::int32_t id;
    const char* message;
  } cases[] = {{closed, "Calendario de autoliquidacion Periodo cerrado "},
               {closed + 1000, "Calendario de autoliquidacion no encontrado  "}};
  for (const auto& c : cases) {
    // leaveBrowse inserts the same affiliation again for the second case, so the row from the
    // first must go.
    ASSERT_EQ(ACCESS_ESE.Sql("DELETE FROM ESE"), gadu::Benign);
    // A refusal blanks the year and month, so they are set again for each case; otherwise the
    // checks below would pass on values already blank.
    GLO.ANO = "2007";
    GLO.MES = "03";
    leaveBrowse("R", c.id);
    runScript(std::string(R"(
answer OK
call TEVR:FECHA@F request 0
expect message ")") + c.message + R"("
expect caption "Error"
expect nowindow
)");
    EXPECT_TRUE(GLO.ANO.blank()) << c.message;
    EXPECT_TRUE(GLO.MES.blank()) << c.message;
    EXPECT_TRUE(tevra::Globals().NoveltyType.clip().empty()) << c.message;
    EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"})) << c.message;
    EXPECT_TRUE(events().empty()) << c.message;
  }
}

// A period that cannot be read, when the dialog opens or when Aceptar
// records, is said with the driver's text: nothing is recorded nor held, and
// the period chosen stays chosen.
TEST_P(DateDialog, APeriodThatCannotBeReadRecordsNothing) {
  const struct {
    const char* kind;
    bool onOpening;
  } cases[] = {{"R", true}, {"T", true}, {"R", false}, {"T", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.onOpening ? " opening" : " on Aceptar"));
    ASSERT_EQ(ACCESS_ESE.Sql("DELETE FROM ESE"), gadu::Benign);
    GLO.ANO = "2007";
    GLO.MES = "03";
    leaveBrowse(c.kind, marchId);
    tevra::test::LostReads lost("CAT");
    std::string transcript;
    if (c.onOpening) {
      lost.lose();
      transcript = runScript("answer OK\ncall TEVR:FECHA@F request 0\nexpect nowindow\n");
      lost.giveBack();
    } else {
      transcript = lost.run("Fecha", R"(
call TEVR:FECHA@F request 0
window "Fecha"
answer OK
press ?Button1
window "Fecha"
press ?Close
expect nowindow
)");
    }
    lost.expectReported(transcript);
    EXPECT_EQ(tevra::Globals().CurrentCalendarId, marchId);
    EXPECT_EQ(GLO.MES.clip(), "03");
    EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(tevra::events::TransferHeld());
  }
}

TEVRA_DB_TEST_SUITE(DateDialog);

}  // namespace
