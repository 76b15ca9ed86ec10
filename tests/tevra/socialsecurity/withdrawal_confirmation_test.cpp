// The withdrawal and salary-change confirmation: the period it proposes,
// the affiliations it withdraws or gives the new salary, their events and
// the register of withdrawals; what it refuses.
#include <gtest/gtest.h>

#include <algorithm>

#include "tevra/script_support.h"
#include "tevra/socialsecurity/affiliations_rows.h"
#include "tevra/socialsecurity/lost_reads.h"

namespace {

using tevra::test::day;
using tevra::test::runScript;

// Runs the confirmation window for a worker that exists only in the global buffers, as the worker
// form would hand it over, and compares the affiliations, events and withdrawal register
// afterwards. Each test inserts its affiliations, calls leaveWorker to fill EMP, SBCT and the
// novelty kind, and then runs a script. Kind R leads to a withdrawal and kind C to a salary
// change. The base class supplies the employee, the affiliation rows and the readers that turn
// affiliations and events into text; the register has its own reader here.
class WithdrawalConfirmation : public tevra::test::AffiliationRows {
 protected:
  // The work OB1 must be stored, since the register row carries its description as well as its
  // code.
  void SetUp() override {
    AffiliationRows::SetUp();
    ACCESS_OBR.PrimeRecord();
    OBR.CDG_OBR = "OB1";
    OBR.DSC_OBR = "EDIFICIO CENTRAL";
    ASSERT_EQ(ACCESS_OBR.TryInsert(), gadu::Benign) << ACCESS_OBR.errorText();
  }
  // The salary-change test fixes today's date; it is set back here so that the date does not reach
  // the next test.
  void TearDown() override {
    rt::setToday(0);
    AffiliationRows::TearDown();
  }
  // The worker the worker form leaves in SBCT, with its employee in EMP.
  void leaveWorker(const char* kind, std::int64_t withdrawal) {
    // SBCT is only filled, never inserted. Its salary of 1300000 differs from those of the
    // affiliations, so the expected texts show which of the two was written. A salary change
    // passes 0 as the withdrawal date.
    loadEmployee();
    SBCT.clear();
    SBCT.IDF_SBC = "71000";
    SBCT.IDF_CTR = "900";
    SBCT.CODIGOEMP = "E1";
    SBCT.CDG_OBR = "OB1";
    SBCT.FCH_RET = withdrawal;
    SBCT.SLR_MNS = rt::Decimal::parse("1300000");
    tevra::Globals().NoveltyType = kind;
  }
  // "worker|work|description|EPS|ARP|AFP" of each withdrawal row.
  static std::vector<std::string> withdrawals() {
    // The query sets no order, which is enough because the tests expect one register row at most.
    std::vector<std::string> out;
    EXPECT_EQ(ACCESS_SMR.Sql("SELECT * FROM SMR"), gadu::Benign);
    while (ACCESS_SMR.Next() == gadu::Benign)
      out.push_back(SMR.IDF_SBC.clip() + "|" + SMR.CDG_OBR.clip() + "|" + SMR.DSC_OBR.clip() + "|" +
                    SMR.EPS.clip() + "|" + SMR.ARP.clip() + "|" + SMR.AFP.clip());
    return out;
  }
};

// No day count is negative: a date before the period's first day is
// refused with the focus on the date and nothing written; on the first
// day and after it the withdrawal is recorded.
TEST_P(WithdrawalConfirmation, ADateBeforeThePeriodsFirstDayIsRefused) {
  // Both sides of the limit are covered: 28 February is refused, while 1 March is taken with a day
  // count of 1 and 20 March with 20.
  const struct {
    const char* date;
    const char* event;  // null: refused
  } cases[] = {{"28.02.2007", nullptr},
               {"01.01.1900", nullptr},
               {"01.03.2007", "2007|03|EP|RET|2007-03-01|1|1000000"},
               {"20.03.2007", "2007|03|EP|RET|2007-03-20|20|1000000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // All cases share one database, so the rows of the case before are removed; otherwise its
    // events and register row would be counted again.
    ASSERT_EQ(ACCESS_ESE.Sql("DELETE FROM ESE"), gadu::Benign);
    ASSERT_EQ(ACCESS_NVS.Sql("DELETE FROM NVS"), gadu::Benign);
    ASSERT_EQ(ACCESS_SMR.Sql("DELETE FROM SMR"), gadu::Benign);
    affiliation("EP", "S", 1000000);
    leaveWorker("R", day(2007, 3, 15));
    std::string script = std::string(R"(
call TEVR:RETIRO@F request 0
window "Confirmar Retiro de Empleados"
type ?GLO:FECHA ")") + c.date + "\"\n";
    // The refused path ends with Cancel and response 2, because the window stays open after the
    // message; the accepted path closes by itself with response 1.
    if (c.event)
      script += "press ?Button1\nexpect response 1\n";
    else
      script += "answer OK\npress ?Button1\nexpect message \"Fecha menor a periodo inicial\"\n"
                "window \"Confirmar Retiro de Empleados\"\nexpect ?GLO:FECHA focus\npress ?Cancel\nexpect response 2\n";
    runScript(script);
    EXPECT_EQ(events(), c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    // The fourth part of the text is the affiliation's state: R once withdrawn and empty while
    // untouched. The salary stays at 1000000 in both cases.
    EXPECT_EQ(affiliations(), (std::vector<std::string>{c.event ? "EP/900/S/R/1000000" : "EP/900/S//1000000"}));
    EXPECT_EQ(withdrawals().size(), c.event ? 1u : 0u);
  }
}

// One affiliation of each service, S, R and P, must land in its own register column: EPS, ARP and
// AFP. The code EPS01 is expected there as EP, while the affiliation itself keeps the full code.
TEST_P(WithdrawalConfirmation, WithdrawsEveryAffiliationAndRegistersTheWorker) {
  affiliation("EPS01", "S", 1000000);
  affiliation("AR", "R", 1000000);
  affiliation("AF", "P", 1000000);
  leaveWorker("R", day(2007, 3, 31));
  runScript(R"(
call TEVR:RETIRO@F request 0
window "Confirmar Retiro de Empleados"
expect ?EMP:APELLIDO "PEREZ"
expect ?GLO:ANO "2007"
expect ?GLO:MES "03"
expect ?GLO:FECHA "31.03.2007"
press ?Button1
expect response 1
)");
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"AF/900/P/R/1000000", "AR/900/R/R/1000000",
                                                       "EPS01/900/S/R/1000000"}));
  auto ev = events();
  ASSERT_EQ(ev.size(), 3u);
  // 31 March gives a day count of 31, and the event carries the affiliation's salary of 1000000,
  // not the worker's 1300000.
  for (const auto& e : ev) EXPECT_NE(e.find("|RET|2007-03-31|31|1000000"), std::string::npos) << e;
  EXPECT_EQ(withdrawals(), (std::vector<std::string>{"71000|OB1|EDIFICIO CENTRAL|EP|AR|AF"}));
}

// A period or a work that cannot be read is not a missing one: the
// confirmation says which table could not be read and writes nothing, no
// event, no withdrawn affiliation, no register row with a blank work.
TEST_P(WithdrawalConfirmation, ATableThatCannotBeReadWritesNothing) {
  affiliation("EP", "S", 1000000);
  // The affiliation is inserted once, before the loop, so it must come through all three failed
  // attempts unchanged. LostReads takes the table away when the window first draws and gives it
  // back before run returns, which lets the checks below read the database again.
  for (const char* table : {"CAT", "OBR", "SER"}) {
    SCOPED_TRACE(table);
    leaveWorker("R", day(2007, 3, 31));
    tevra::test::LostReads lost(table);
    const std::string t = lost.run("Confirmar Retiro de Empleados", R"(
call TEVR:RETIRO@F request 0
window "Confirmar Retiro de Empleados"
answer OK
press ?Button1
window "Confirmar Retiro de Empleados"
press ?Cancel
expect response 2
)");
    EXPECT_NE(t.find("No se pudo leer la tabla " + std::string(table) + ": "), std::string::npos) << t;
    // This is the message for a period that is not in the calendar; showing it here would pass off
    // a failed read as a missing row.
    EXPECT_EQ(t.find("Diligencie campos de la pantalla"), std::string::npos) << t;
    EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(withdrawals().empty());
  }
}

// With no affiliation to withdraw there is no event, yet the register row is written with its last
// three columns empty.
TEST_P(WithdrawalConfirmation, AWorkerWithoutAffiliationsIsStillRegistered) {
  leaveWorker("R", day(2007, 3, 15));
  runScript(R"(
call TEVR:RETIRO@F request 0
window "Confirmar Retiro de Empleados"
press ?Button1
expect response 1
)");
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(withdrawals(), (std::vector<std::string>{"71000|OB1|EDIFICIO CENTRAL|||"}));
}

// Both affiliations take the worker's salary of 1300000 although they start from different ones,
// 1000000 and 900000, and neither is marked as withdrawn.
TEST_P(WithdrawalConfirmation, ASalaryChangeMovesEverySalaryFromToday) {
  affiliation("EP", "S", 1000000);
  affiliation("AF", "P", 900000);
  leaveWorker("C", 0);
  // Must come before the script: the window proposes today's date for a salary change, here 10
  // March.
  rt::setToday(static_cast<std::int32_t>(day(2007, 3, 10)));
  runScript(R"(
call TEVR:RETIRO@F request 0
window "Confirmar Cambio de Salario de Empleados"
expect ?GLO:FECHA "10.03.2007"
press ?Button1
expect response 1
)");
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"AF/900/P//1300000", "EP/900/S//1300000"}));
  auto ev = events();
  // Sorted so that the comparison does not depend on the order in which the affiliations were
  // processed.
  std::sort(ev.begin(), ev.end());
  EXPECT_EQ(ev, (std::vector<std::string>{"2007|03|AF|VSP|2007-03-10|30|1300000",
                                          "2007|03|EP|VSP|2007-03-10|30|1300000"}));
  EXPECT_DOUBLE_EQ(GLO.SALARIO.real(), 1300000.0);
  EXPECT_TRUE(withdrawals().empty());
  // The row is fetched by its full key to check what the text form leaves out: the former salary
  // of 900000 and the date from which the new one holds.
  ESE.clear();
  ESE.EMPLEADO = "E1";
  ESE.SERVICIO = "P";
  ESE.EMP_SS = "AF";
  ESE.SUCURSAL = "900";
  ASSERT_EQ(ACCESS_ESE.TryFetch(ESE.ESELLAVE), gadu::Benign);
  EXPECT_DOUBLE_EQ(ESE.SAL_ANT.real(), 900000.0);
  EXPECT_EQ(ESE.F_VIGENCIA.n(), day(2007, 3, 10));
}

// The calendar has no May 2007. The message comes while the window opens, so its answer stands
// before the call; the window then opens with month 05, and confirming is refused with the focus
// on the month.
TEST_P(WithdrawalConfirmation, APeriodOutsideTheCalendarIsRefusedAndCancelWritesNothing) {
  affiliation("EP", "S", 1000000);
  leaveWorker("R", day(2007, 5, 10));
  runScript(R"(
answer OK
call TEVR:RETIRO@F request 0
expect message "Periodo no encontrado"
window "Confirmar Retiro de Empleados"
expect ?GLO:MES "05"
answer OK
press ?Button1
expect message "Diligencie campos de la pantalla"
expect ?GLO:MES focus
press ?Cancel
expect response 2
)");
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(withdrawals().empty());
}

// Each kind needs only its own event code. The other code stays defined in each case, so the
// message must name the one that is blank.
TEST_P(WithdrawalConfirmation, AMissingEventCodeKeepsTheWindowClosed) {
  const struct {
    const char *kind, *ret, *vsp, *message;
  } cases[] = {{"R", "", "VSP", "Novedad de Retiro no definida en parametros"},
               {"C", "RET", "", "Novedad de Varacion Permanente no definida en parametros"}};
  for (const auto& c : cases) {
    parameters("ING", c.ret, "TAE", c.vsp);
    leaveWorker(c.kind, day(2007, 3, 31));
    std::string t = runScript(std::string(R"(
answer OK
call TEVR:RETIRO@F request 0
expect message ")") + c.message + R"("
expect response 2
)");
    // The shortened title matches both the withdrawal and the salary-change window.
    EXPECT_EQ(t.find("open \"Confirmar"), std::string::npos) << t;
  }
}

// Starts from a month outside the calendar and replaces it through the lookup. The event must
// carry the chosen period, 2007 and 03, and the typed date of the 20th a day count of 20.
TEST_P(WithdrawalConfirmation, AnotherPeriodCanBeChosenFromTheCalendar) {
  affiliation("EP", "S", 1000000);
  leaveWorker("R", day(2007, 5, 10));
  runScript(R"(
answer OK
call TEVR:RETIRO@F request 0
expect message "Periodo no encontrado"
window "Confirmar Retiro de Empleados"
press ?CallLookup
window "Calendario de Autoliquidación"
select ?BROWSE:1 1
expect ?BROWSE:1 row 1 "2007" "03"
press ?Select:2
window "Confirmar Retiro de Empleados"
expect ?GLO:MES "03"
type ?GLO:FECHA "20.03.2007"
press ?Button1
expect response 1
)");
  EXPECT_EQ(events(), (std::vector<std::string>{"2007|03|EP|RET|2007-03-20|20|1000000"}));
}

TEVRA_DB_TEST_SUITE(WithdrawalConfirmation);

}  // namespace
