// The payroll synchronisation after a worker form's save: the employee and
// its salary history follow the worker, a withdrawal or a salary change is
// confirmed, and an insert links the person's further registrations with a
// contractor to the first one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadu/db.h"
#include "gadu/tables/billing.h"
#include "gadu/tables/globals.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/works.h"
#include "gadu/tables/workers.h"
#include "runtime/values.h"
#include "runtime/window.h"
#include "support/dbtest.h"
#include "support/older_tables.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/module.h"
#include "tevra/frame/procedure.h"
#include "tevra/script_support.h"
#include "tevra/socialsecurity/lost_reads.h"
#include "tevra/workers/workers.h"

namespace {

using tevra::test::runScript;

std::int32_t day(int y, int m, int d) { return static_cast<std::int32_t>(rt::dayNumber(y, m, d)); }

// The withdrawal confirmation: the module's own when it is built in, else a
// stand-in that records its calls and answers as the test says.
struct Confirmation {
  // Taken from the global and the buffers at the moment of the call, which shows what the
  // synchronisation had ready for the confirmation.
  std::string kind, worker, employee;
};
std::vector<Confirmation> confirmations;
int standInAnswer = 2;
std::int32_t standInDate = 0;
// Does what a caller can observe of the window, without its database work: it sets the response
// and, if accepted, the date.
void standInConfirmation() {
  confirmations.push_back({tevra::Globals().NoveltyType.clip(), SBCT.CODIGOEMP.clip(), EMP.EMPLEADO.clip()});
  // A cancelled confirmation leaves GLO.FECHA alone, so a date found there afterwards was put
  // there by the synchronisation.
  if (standInAnswer == 1) GLO.FECHA = static_cast<std::int64_t>(standInDate);
  tevra::SetGlobalResponse(standInAnswer);
}
bool usesStandIn() {
  static const bool standIn = [] {
    if (tevra::FindExport("TEVR:RETIRO@F")) return false;
    // Static, so that the registered procedure outlives this initialiser and can be called by
    // later tests.
    static const tevra::ExportProcedure e("TEVR:RETIRO@F", "TEST_RETIRO", 0, "", &standInConfirmation);
    return true;
  }();
  return standIn;
}

class PayrollSync : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    usesStandIn();
    confirmations.clear();
    standInAnswer = 2;
    // A fixed day inside the period 2024/06 added below; it is also the modification date expected
    // on linked registrations.
    rt::setToday(day(2024, 6, 10));
    GLO.USUARIO = "ana";
    GLO.FECHA = 0;
    // These globals outlive a test. A salary left from the one before would look like a salary
    // change here, and a date like an earlier withdrawal.
    tevra::Globals().SavedSalary = 0;
    tevra::Globals().SavedWithdrawalDate = 0;
    tevra::Globals().NoveltyType.clear();
    // The files stay open for the whole test, because the tests fetch and update through them
    // between calls; TearDown closes the same seven.
    for (auto* f : {&ACCESS_SBCT, &ACCESS_EMP, &ACCESS_HSL, &ACCESS_TNM, &ACCESS_OBR, &ACCESS_PSS, &ACCESS_CAT})
      f->Open();
    ACCESS_TNM.PrimeRecord();
    // The payroll type of the worker's class: Q1 is the first half of the Q1M2 that saved writes.
    // A class that starts otherwise is undefined.
    TNM.TIPO_NOMINA = "Q1";
    ASSERT_EQ(ACCESS_TNM.TryInsert(), gadu::Benign);
    ACCESS_OBR.PrimeRecord();
    OBR.CDG_OBR = "OB1";
    // The employee's cost centre is expected to be this value and not OB1, so the two are made
    // different.
    OBR.FAX_OBR = "PEP-77";
    OBR.CIU_OBR = "05001";
    ASSERT_EQ(ACCESS_OBR.TryInsert(), gadu::Benign);
    // What the module's confirmation needs to open: the event codes and the
    // periods of the withdrawal date and of today.
    ACCESS_PSS.PrimeRecord();
    PSS.NOVED_RET = "RET";
    PSS.NOVED_VSP = "VSP";
    ASSERT_EQ(ACCESS_PSS.TryInsert(), gadu::Benign);
    ACCESS_CAT.PrimeRecord();
    CAT.ANO = "2024";
    CAT.MES = "06";
    CAT.TIPO_PLANILLA = "I";
    ASSERT_EQ(ACCESS_CAT.TryInsert(), gadu::Benign);
    // Only the buffer is filled and no row is inserted; the synchronisation copies the reason code
    // from there into the salary history.
    VSF.clear();
    VSF.COD_MOTIVO = "01";
  }
  void TearDown() override {
    // Closed before the base class takes its part of the test down, in the reverse order of SetUp.
    for (auto* f : {&ACCESS_SBCT, &ACCESS_EMP, &ACCESS_HSL, &ACCESS_TNM, &ACCESS_OBR, &ACCESS_PSS, &ACCESS_CAT})
      f->Close();
    rt::setToday(0);
    DbTest::TearDown();
  }

  // A saved worker, left in SBCT as the form leaves it.
  static void saved(int number, const char* id, const char* contractor, const char* code, long long salary = 1000000,
                    std::int32_t withdrawn = 0) {
    // The arguments are the parts that tests vary; the rest is the same for each worker, so the
    // expected employee fields can be read off here. A withdrawn date of 0 means still employed.
    ACCESS_SBCT.PrimeRecord();
    SBCT.CNSSBCT = number;
    SBCT.IDF_SBC = id;
    SBCT.APELLIDO = "GOMEZ";
    SBCT.NOMBRE = "ANA";
    SBCT.IDF_CTR = contractor;
    SBCT.CDG_OBR = "OB1";
    SBCT.FCH_ING = day(2024, 1, 15);
    SBCT.FCH_RET = withdrawn;
    // Split in two by the synchronisation: Q1 becomes the employee's TIPO_NOMINA and M2 its
    // NOMINA.
    SBCT.TP_CL = "Q1M2";
    SBCT.SLR_MNS = rt::Decimal(salary);
    SBCT.CDG_CCF = "08";
    SBCT.BANCO = "07";
    SBCT.SUCURSAL = "12";
    SBCT.CTA_BCO = "4455";
    SBCT.TIPO_CTA = "C";
    SBCT.PROP_CTA = "A";
    SBCT.CODIGOEMP = code;
    ASSERT_EQ(ACCESS_SBCT.TryInsert(), gadu::Benign) << ACCESS_SBCT.errorText();
  }

  // The confirmation window answered (accept) or cancelled: script lines for
  // the module's confirmation; the stand-in is told instead.
  std::string confirm(bool accept, bool salaryChange) {
    if (usesStandIn()) {
      standInAnswer = accept ? 1 : 2;
      standInDate = day(2024, 6, 10);
      return "";
    }
    // For an accepted withdrawal this gives window "Confirmar Retiro de Empleados" and then press
    // ?Button1. The title has to match the kind, or the script would wait on the wrong window.
    std::string s = std::string("window \"") +
                    (salaryChange ? "Confirmar Cambio de Salario de Empleados" : "Confirmar Retiro de Empleados") +
                    "\"\n";
    return s + (accept ? "press ?Button1\n" : "press ?Cancel\n");
  }
  // How many confirmations opened, of which kind ("R", "C").
  int confirmationsOf(const std::string& transcript, const std::string& kind) {
    int n = 0;
    if (usesStandIn()) {
      // The comparison counts as 1 or 0, so n ends as the number of recorded calls of that kind.
      for (const auto& c : confirmations) n += c.kind == kind;
      return n;
    }
    // The window opens under its stored title and shows the kind's own.
    const std::string title = kind == "C" ? "close \"Confirmar Cambio de Salario de Empleados\""
                                          : "close \"Confirmar Retiro de Empleados\"";
    // Counts the lines that tell of the window closing. Each search starts one character after the
    // last hit, so a hit is not counted twice.
    for (std::size_t p = transcript.find(title); p != std::string::npos; p = transcript.find(title, p + 1)) ++n;
    return n;
  }

  static std::string sync(int request, const std::string& steps = "") {
    return runScript("call TEVR:ACTEST@FUc request " + std::to_string(request) + "\n" + steps);
  }
  static bool employee(const char* code) {
    EMP.clear();
    EMP.EMPLEADO = code;
    return ACCESS_EMP.TryFetch(EMP.EMPLLAVE) == gadu::Benign;
  }
  static bool history(const char* code, std::int32_t date) {
    HSL.clear();
    HSL.EMPLEADO = code;
    HSL.FECHA = static_cast<std::int64_t>(date);
    return ACCESS_HSL.TryFetch(HSL.HSLLLAVE) == gadu::Benign;
  }
  // Whether the employee's five null fields are all SQL NULL ("1" yes).
  static std::string nullFields(const char* code) {
    return scalar(std::string("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = '") + code +
                  "' AND NULO1 IS NULL AND NULO2 IS NULL AND NULO3 IS NULL AND NULO4 IS NULL AND NULO5 IS NULL");
  }
  static std::string scalar(const std::string& sql) {
    gadu::FileManager& wqbs = gadu::access("WQBS");
    EXPECT_EQ(wqbs.Sql(sql), gadu::Benign) << wqbs.errorText();
    EXPECT_EQ(wqbs.Next(), gadu::Benign);
    return wqbs.resultRow().at(0);
  }
};

TEST_P(PayrollSync, AnInsertCreatesTheEmployeeAndItsSalaryHistoryFromTheWorker) {
  saved(1, "71234567", "C1", "71234567");
  SBCT.INDCONST = 1;
  ASSERT_EQ(ACCESS_SBCT.TryUpdate(), gadu::Benign);
  std::string transcript = sync(1);
  ASSERT_TRUE(employee("71234567")) << transcript;
  EXPECT_EQ(EMP.APELLIDO.clip(), "GOMEZ");
  EXPECT_EQ(EMP.NOMBRE.clip(), "ANA");
  EXPECT_EQ(EMP.FCH_ING.n(), day(2024, 1, 15));
  EXPECT_EQ(EMP.FCH_ING2.n(), day(2024, 1, 15));
  EXPECT_EQ(EMP.FCH_SAL.n(), day(2024, 1, 15));
  EXPECT_EQ(EMP.DOCUMENTO.clip(), "71234567");
  EXPECT_EQ(EMP.TIPO_NOMINA.clip(), "Q1");
  EXPECT_EQ(EMP.NOMINA.clip(), "M2");
  EXPECT_EQ(EMP.TIPO_DOC.clip(), "C");
  EXPECT_EQ(EMP.VLR_CONST.real(), 36.0);
  EXPECT_EQ(EMP.CDG_CCF.clip(), "08");
  EXPECT_EQ(EMP.CCOSTO.clip(), "PEP-77");  // the work's PEP code, not its code
  EXPECT_EQ(EMP.CIUDAD.clip(), "05001");
  EXPECT_EQ(EMP.CIUDAD2.clip(), "05001");
  EXPECT_EQ(EMP.CIUDAD3.clip(), "05001");
  EXPECT_EQ(EMP.GRUPO.clip(), "DP1");
  EXPECT_EQ(EMP.BANCO.clip(), "07");
  EXPECT_EQ(EMP.SUCURSAL.clip(), "12");
  EXPECT_EQ(EMP.CTA_BCO.clip(), "4455");
  EXPECT_EQ(EMP.TIPO_CTA.clip(), "C");
  EXPECT_EQ(EMP.PROP_CTA.clip(), "A");
  EXPECT_TRUE(EMP.ESTADO.blank());
  // The five null fields are SQL NULL.
  EXPECT_EQ(nullFields("71234567"), "1");
  ASSERT_TRUE(history("71234567", day(2024, 1, 15)));
  EXPECT_EQ(HSL.SALARIO.real(), 1000000.0);
  EXPECT_EQ(HSL.COD_MOTIVO.clip(), "01");
  EXPECT_EQ(HSL.TIPO_NOMINA.clip(), "Q1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM HSL"), "1");
  // The employee points at its current salary-history row.
  const std::int64_t current = HSL.CNSHSL.n();
  ASSERT_TRUE(employee("71234567"));
  EXPECT_GT(current, 0);
  EXPECT_EQ(EMP.CNSHSL.n(), current);
  EXPECT_EQ(confirmationsOf(transcript, "R") + confirmationsOf(transcript, "C"), 0);
}

TEST_P(PayrollSync, AChangeKeepsTheEmployeesOwnCitiesGroupAndFund) {
  saved(1, "71234567", "C1", "71234567");
  sync(1);
  ASSERT_TRUE(employee("71234567"));
  EMP.CIUDAD = "11001";
  EMP.CIUDAD3 = "76001";
  EMP.GRUPO = "G7";
  EMP.NULO2 = 5;  // a value another program left there
  ASSERT_EQ(ACCESS_EMP.TryUpdate(), gadu::Benign);
  ASSERT_EQ(nullFields("71234567"), "0");
  SBCT.CNSSBCT = 1;
  ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE0), gadu::Benign);
  SBCT.APELLIDO = "GOMEZ DIAZ";
  SBCT.CDG_CCF = "";
  SBCT.INDCONST = 0;
  ASSERT_EQ(ACCESS_SBCT.TryUpdate(), gadu::Benign);
  sync(2);
  ASSERT_TRUE(employee("71234567"));
  EXPECT_EQ(EMP.APELLIDO.clip(), "GOMEZ DIAZ");
  EXPECT_EQ(EMP.CIUDAD.clip(), "11001");
  EXPECT_EQ(EMP.CIUDAD2.clip(), "05001");
  EXPECT_EQ(EMP.CIUDAD3.clip(), "76001");
  EXPECT_EQ(EMP.GRUPO.clip(), "G7");
  EXPECT_EQ(EMP.CDG_CCF.clip(), "08");  // a worker without a fund leaves it
  EXPECT_EQ(EMP.VLR_CONST.real(), 0.0);
  EXPECT_EQ(nullFields("71234567"), "1");  // NULL again after the update
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM EMP"), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM HSL"), "1");
}

TEST_P(PayrollSync, AnUndefinedPayrollTypeWritesNothing) {
  saved(1, "71234567", "C1", "71234567");
  // A second registration with the same contractor, which a normal insert would link to the first.
  // It makes the last check meaningful: the stop comes before the linking too.
  saved(2, "71234567", "C1", "71234567_001");
  // Set in the buffer only, with no update: the synchronisation takes the worker from SBCT as the
  // form left it.
  SBCT.TP_CL = "XXM2";
  std::string transcript = sync(1, "answer OK\n");
  // The message comes during the call: the answer written after it serves.
  EXPECT_NE(transcript.find("message \"Tipo de nomina no definida\" caption \" Debe revisar historia salarial\" icon "
                            "question"),
            std::string::npos)
      << transcript;
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM EMP"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM HSL"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SBCT WHERE CNSSBCT_OR <> 0"), "0");  // no alias linked
}

TEST_P(PayrollSync, AWorkerWithoutEmployeeCodeOnlyLinksItsRegistrations) {
  saved(1, "71234567", "C1", "71234567");
  // The worker without a code is saved last and so is the one in SBCT when sync runs.
  saved(2, "71234567", "C1", "");
  std::string transcript = sync(1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM EMP"), "0") << transcript;
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM HSL"), "0");
  EXPECT_EQ(confirmationsOf(transcript, "R") + confirmationsOf(transcript, "C"), 0);
  SBCT.CNSSBCT = 2;
  ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE0), gadu::Benign);
  // The link holds the consecutive number of the first registration, here worker 1, although no
  // employee was made.
  EXPECT_EQ(SBCT.CNSSBCT_OR.n(), 1);
}

TEST_P(PayrollSync, AWithdrawalDateMarksTheEmployeeOnceItIsConfirmed) {
  saved(1, "71234567", "C1", "71234567", 1000000, day(2024, 6, 5));
  // An affiliation of the employee, which a cancelled confirmation leaves.
  ACCESS_ESE.Open();
  ACCESS_ESE.PrimeRecord();
  ESE.EMP_SS = "EP1";
  ESE.SERVICIO = "S1";
  ESE.EMPLEADO = "71234567";
  ESE.ESTADO = "A";
  ASSERT_EQ(ACCESS_ESE.TryInsert(), gadu::Benign) << ACCESS_ESE.errorText();
  std::string transcript = sync(1, confirm(false, false));
  EXPECT_EQ(confirmationsOf(transcript, "R"), 1) << transcript;
  EXPECT_EQ(tevra::Globals().NoveltyType.clip(), "R");
  if (usesStandIn()) {
    EXPECT_EQ(confirmations.at(0).worker, "71234567");
    EXPECT_EQ(confirmations.at(0).employee, "71234567");
  }
  // Cancelled: the employee is not withdrawn.
  ASSERT_TRUE(employee("71234567"));
  EXPECT_TRUE(EMP.ESTADO.blank());
  EXPECT_EQ(EMP.FCH_RET.n(), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SMR"), "0");
  ASSERT_EQ(ACCESS_NVS.Open(), gadu::Benign);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NVS"), "0");
  ACCESS_NVS.Close();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ESE WHERE EMPLEADO = '71234567' AND ESTADO = 'A' AND F_VIGENCIA IS NULL"),
            "1");
  // The confirmation below records the withdrawal only: no affiliation.
  ASSERT_EQ(ACCESS_ESE.Sql("DELETE FROM ESE"), gadu::Benign);
  ACCESS_ESE.Close();

  // The next save of the worker (its date now the one it opened with) offers
  // the confirmation again; confirmed, the employee is withdrawn.
  tevra::Globals().SavedWithdrawalDate = day(2024, 6, 5);
  SBCT.CNSSBCT = 1;
  ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE0), gadu::Benign);
  confirmations.clear();
  transcript = sync(2, confirm(true, false));
  EXPECT_EQ(confirmationsOf(transcript, "R"), 1) << transcript;
  ASSERT_TRUE(employee("71234567"));
  EXPECT_EQ(EMP.ESTADO.clip(), "R");
  EXPECT_EQ(EMP.FCH_RET.n(), day(2024, 6, 5));
  // Withdrawn and confirmed: a further save asks nothing.
  confirmations.clear();
  transcript = sync(2);
  EXPECT_EQ(confirmationsOf(transcript, "R"), 0) << transcript;

  // A change that clears the date: mark and date blank, nothing to confirm.
  tevra::Globals().SavedWithdrawalDate = day(2024, 6, 5);
  SBCT.CNSSBCT = 1;
  ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE0), gadu::Benign);
  SBCT.FCH_RET = 0;
  ASSERT_EQ(ACCESS_SBCT.TryUpdate(), gadu::Benign);
  confirmations.clear();
  transcript = sync(2);
  EXPECT_EQ(confirmationsOf(transcript, "R"), 0) << transcript;
  ASSERT_TRUE(employee("71234567"));
  EXPECT_TRUE(EMP.ESTADO.blank());
  EXPECT_EQ(EMP.FCH_RET.n(), 0);
}

TEST_P(PayrollSync, ASalaryChangeIsConfirmedOrKeptOnTheEntryDate) {
  for (bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "confirmed" : "cancelled");
    // Both rounds use worker 1 and the same employee code, so the rows of the first are removed
    // before the second inserts them again.
    ASSERT_EQ(ACCESS_SBCT.Sql("DELETE FROM SBCT"), gadu::Benign);
    ASSERT_EQ(ACCESS_EMP.Sql("DELETE FROM EMP"), gadu::Benign);
    ASSERT_EQ(ACCESS_HSL.Sql("DELETE FROM HSL"), gadu::Benign);
    confirmations.clear();
    saved(1, "71234567", "C1", "71234567", 1500000);
    // The salary before the save is 1000000 and the worker now has 1500000. Both are above zero
    // and differ, which is what calls for a confirmation.
    tevra::Globals().SavedSalary = 1000000;
    std::string transcript = sync(1, confirm(accept, true));
    EXPECT_EQ(confirmationsOf(transcript, "C"), 1) << transcript;
    EXPECT_EQ(tevra::Globals().NoveltyType.clip(), "C");
    ASSERT_TRUE(history("71234567", day(2024, 1, 15)));
    // The row of the entry date carries the new salary in both rounds; the answer decides only
    // whether a second row is added.
    EXPECT_EQ(HSL.SALARIO.real(), 1500000.0);
    ASSERT_TRUE(employee("71234567"));
    if (accept) {
      // The new salary from the confirmed date, and the employee points at it.
      EXPECT_EQ(EMP.FCH_SAL.n(), day(2024, 6, 10));
      ASSERT_TRUE(history("71234567", day(2024, 6, 10)));
      EXPECT_EQ(HSL.SALARIO.real(), 1500000.0);
      // The pointer must have moved on from the entry-date row to the one of the confirmed date.
      EXPECT_EQ(EMP.CNSHSL.n(), HSL.CNSHSL.n());
      EXPECT_EQ(scalar("SELECT COUNT(*) FROM HSL"), "2");
    } else {
      EXPECT_EQ(EMP.FCH_SAL.n(), day(2024, 1, 15));
      // After a cancel the date falls back to the entry date, so it is no longer the 0 that SetUp
      // put there.
      EXPECT_EQ(GLO.FECHA.n(), day(2024, 1, 15));
      EXPECT_EQ(scalar("SELECT COUNT(*) FROM HSL"), "1");
    }
  }
}

// A change of salary on a worker already synchronised: the history row of
// the salary in force keeps it; a confirmed change adds one row, dated by
// the confirmation, and the employee points at it; a cancelled one puts the
// new salary on the date in force.
TEST_P(PayrollSync, AConfirmedSalaryChangeAddsItsOwnRowAndLeavesTheFormerOne) {
  ACCESS_CAT.PrimeRecord();
  CAT.ANO = "2024";
  CAT.MES = "07";
  CAT.TIPO_PLANILLA = "I";
  ASSERT_EQ(ACCESS_CAT.TryInsert(), gadu::Benign);
  struct Step {
    std::int32_t today;
    long long salary;
    bool accept;
    std::int32_t salaryDate;  // the employee's afterwards
    int rows;                 // history rows afterwards
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    // Each history date and the salary it must hold at the end.
    std::vector<std::pair<std::int32_t, double>> history;
  };
  const Case cases[] = {
      {"confirmed twice",
       {{day(2024, 6, 10), 1500000, true, day(2024, 6, 10), 2},
        {day(2024, 7, 3), 1700000, true, day(2024, 7, 3), 3}},
       {{day(2024, 1, 15), 1300000.0}, {day(2024, 6, 10), 1500000.0}, {day(2024, 7, 3), 1700000.0}}},
      {"cancelled", {{day(2024, 6, 10), 1500000, false, day(2024, 1, 15), 1}}, {{day(2024, 1, 15), 1500000.0}}},
      {"confirmed, then cancelled",
       {{day(2024, 6, 10), 1500000, true, day(2024, 6, 10), 2},
        {day(2024, 7, 3), 1700000, false, day(2024, 6, 10), 2}},
       {{day(2024, 1, 15), 1300000.0}, {day(2024, 6, 10), 1700000.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* t : {"SBCT", "EMP", "HSL"})
      ASSERT_EQ(ACCESS_SBCT.Sql(std::string("DELETE FROM ") + t), gadu::Benign);
    rt::setToday(day(2024, 6, 1));
    saved(1, "71234567", "C1", "71234567", 1300000);
    tevra::Globals().SavedSalary = 0;
    sync(1);
    ASSERT_TRUE(history("71234567", day(2024, 1, 15)));
    long long before = 1300000;
    for (const Step& s : c.steps) {
      rt::setToday(s.today);
      SBCT.CNSSBCT = 1;
      ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE0), gadu::Benign);
      SBCT.SLR_MNS = rt::Decimal(s.salary);
      ASSERT_EQ(ACCESS_SBCT.TryUpdate(), gadu::Benign);
      tevra::Globals().SavedSalary = static_cast<double>(before);
      confirmations.clear();
      const std::string steps = confirm(s.accept, true);
      standInDate = s.today;
      const std::string transcript = sync(2, steps);
      EXPECT_EQ(confirmationsOf(transcript, "C"), 1) << transcript;
      ASSERT_TRUE(employee("71234567"));
      EXPECT_EQ(EMP.FCH_SAL.n(), s.salaryDate);
      EXPECT_EQ(scalar("SELECT COUNT(*) FROM HSL"), std::to_string(s.rows));
      // The employee points at the row of its salary date.
      const std::int64_t current = EMP.CNSHSL.n();
      ASSERT_TRUE(history("71234567", s.salaryDate));
      EXPECT_EQ(current, HSL.CNSHSL.n());
      before = s.salary;
    }
    for (const auto& [date, salary] : c.history) {
      ASSERT_TRUE(history("71234567", date)) << date;
      EXPECT_EQ(HSL.SALARIO.real(), salary) << date;
    }
  }
}

// A changed worker whose salary date has no history row yet (its employee
// never synchronised, or synchronised without one): the row of that date
// records the salary the worker had until the change, not the new one; a
// confirmed change adds the new salary on its own date, a cancelled one puts
// it on the date in force, as for a row already there.
TEST_P(PayrollSync, ASalaryChangeWithNoRowForTheDateInForceRecordsTheFormerSalaryThere) {
  struct Case {
    const char* what;
    bool employeeThere;
    bool accept;
    double entryDateSalary;  // afterwards
    int rows;
  };
  const Case cases[] = {
      {"no employee yet, confirmed", false, true, 1300000.0, 2},
      {"no employee yet, cancelled", false, false, 1500000.0, 1},
      {"employee without history, confirmed", true, true, 1300000.0, 2},
      {"employee without history, cancelled", true, false, 1500000.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* t : {"SBCT", "EMP", "HSL"})
      ASSERT_EQ(ACCESS_SBCT.Sql(std::string("DELETE FROM ") + t), gadu::Benign);
    if (c.employeeThere) {
      ACCESS_EMP.PrimeRecord();
      EMP.EMPLEADO = "71234567";
      EMP.FCH_ING2 = day(2024, 1, 15);
      EMP.FCH_SAL = day(2024, 1, 15);
      ASSERT_EQ(ACCESS_EMP.TryInsert(), gadu::Benign) << ACCESS_EMP.errorText();
    }
    saved(1, "71234567", "C1", "71234567", 1500000);
    tevra::Globals().SavedSalary = 1300000;
    confirmations.clear();
    const std::string transcript = sync(2, confirm(c.accept, true));
    EXPECT_EQ(confirmationsOf(transcript, "C"), 1) << transcript;
    ASSERT_TRUE(history("71234567", day(2024, 1, 15))) << transcript;
    EXPECT_EQ(HSL.SALARIO.real(), c.entryDateSalary);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HSL"), std::to_string(c.rows));
    ASSERT_TRUE(employee("71234567"));
    const std::int32_t salaryDate = c.accept ? day(2024, 6, 10) : day(2024, 1, 15);
    EXPECT_EQ(EMP.FCH_SAL.n(), salaryDate);
    const std::int64_t current = EMP.CNSHSL.n();
    ASSERT_TRUE(history("71234567", salaryDate));
    EXPECT_EQ(HSL.SALARIO.real(), 1500000.0);
    EXPECT_EQ(current, HSL.CNSHSL.n());
  }
}

TEST_P(PayrollSync, ASaveThatChangesNoSalaryLeavesTheSalaryDateAndHistoryAsTheyWere) {
  saved(1, "71234567", "C1", "71234567", 1000000);
  sync(1);
  // A salary change confirmed on 1 March: the employee's salary date and
  // current history row are that change's.
  ACCESS_HSL.PrimeRecord();
  HSL.EMPLEADO = "71234567";
  HSL.FECHA = static_cast<std::int64_t>(day(2024, 3, 1));
  HSL.SALARIO = 1500000.0;
  HSL.COD_MOTIVO = "05";
  HSL.TIPO_NOMINA = "Q1";
  ASSERT_EQ(ACCESS_HSL.TryInsert(), gadu::Benign) << ACCESS_HSL.errorText();
  const std::int64_t current = HSL.CNSHSL.n();
  ASSERT_GT(current, 0);
  ASSERT_TRUE(employee("71234567"));
  EMP.FCH_SAL = static_cast<std::int64_t>(day(2024, 3, 1));
  EMP.CNSHSL = current;
  ASSERT_EQ(ACCESS_EMP.TryUpdate(), gadu::Benign);
  SBCT.CNSSBCT = 1;
  ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE0), gadu::Benign);
  SBCT.SLR_MNS = rt::Decimal(1500000);
  SBCT.TLF_SBC = "3001234";
  ASSERT_EQ(ACCESS_SBCT.TryUpdate(), gadu::Benign);
  VSF.COD_MOTIVO = "09";  // a reason the save must not write anywhere

  // The worker saved again with the same salary (a new telephone).
  tevra::Globals().SavedSalary = 1500000;
  std::string transcript = sync(2);
  EXPECT_EQ(confirmationsOf(transcript, "C"), 0) << transcript;
  ASSERT_TRUE(employee("71234567"));
  EXPECT_EQ(EMP.FCH_SAL.n(), day(2024, 3, 1));
  EXPECT_EQ(EMP.CNSHSL.n(), current);
  ASSERT_TRUE(history("71234567", day(2024, 1, 15)));
  EXPECT_EQ(HSL.SALARIO.real(), 1000000.0);
  EXPECT_EQ(HSL.COD_MOTIVO.clip(), "01");
  ASSERT_TRUE(history("71234567", day(2024, 3, 1)));
  EXPECT_EQ(HSL.SALARIO.real(), 1500000.0);
  EXPECT_EQ(HSL.COD_MOTIVO.clip(), "05");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM HSL"), "2");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT EMPLEADO, FECHA FROM HSL "
                   "GROUP BY EMPLEADO, FECHA HAVING COUNT(*) > 1) T"),
            "0");
}

TEST_P(PayrollSync, NoSalaryChangeWithoutASalaryBeforeAndAfter) {
  // Two cases without a change: 0 means there was no salary before, and 1500000 equals the
  // worker's present one.
  for (double before : {0.0, 1500000.0}) {
    ASSERT_EQ(ACCESS_SBCT.Sql("DELETE FROM SBCT"), gadu::Benign);
    confirmations.clear();
    saved(1, "71234567", "C1", "71234567", 1500000);
    tevra::Globals().SavedSalary = before;
    std::string transcript = sync(2);
    EXPECT_EQ(confirmationsOf(transcript, "C"), 0) << before << transcript;
  }
}

TEST_P(PayrollSync, AnInsertLinksFurtherRegistrationsWithAContractorToTheFirst) {
  saved(1, "71234567", "X", "71234567");
  saved(2, "71234567", "Y", "71234567_001");
  // The person has two groups of registrations: 1 and 3 with contractor X, and 2 alone with Y.
  // Only 3 has an earlier one in its group, so it alone is to be linked, to 1.
  saved(3, "71234567", "X", "71234567_002");
  // Their employees exist already.
  for (const char* code : {"71234567", "71234567_001"}) {
    ACCESS_EMP.PrimeRecord();
    EMP.EMPLEADO = code;
    ASSERT_EQ(ACCESS_EMP.TryInsert(), gadu::Benign);
  }
  // The insert being synchronised is number 3, so it is fetched back in case the buffer has moved.
  SBCT.CNSSBCT = 3;
  ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE0), gadu::Benign);
  std::string transcript = sync(1);
  // Not the number linked to: the global keeps the first registration of whichever group was gone
  // through last.
  EXPECT_EQ(tevra::Globals().FoundWorkerConsecutive, 2);  // the last group's first: Y
  SBCT.CNSSBCT = 3;
  ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE0), gadu::Benign);
  EXPECT_EQ(SBCT.CNSSBCT_OR.n(), 1) << transcript;
  EXPECT_EQ(SBCT.FCH_MOD.n(), day(2024, 6, 10));
  EXPECT_EQ(SBCT.USUARIO.clip(), "ana");
  ASSERT_TRUE(employee("71234567_002"));
  // The employees are linked in step with the workers: the code of registration 3's employee
  // points at that of registration 1's.
  EXPECT_EQ(EMP.EMPLEADO_OR.clip(), "71234567");
  for (int untouched : {1, 2}) {
    SBCT.CNSSBCT = untouched;
    ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE0), gadu::Benign);
    EXPECT_EQ(SBCT.CNSSBCT_OR.n(), 0) << untouched;
    // A modification date would show that the row was written even though its link stayed 0.
    EXPECT_EQ(SBCT.FCH_MOD.n(), 0) << untouched;
  }
  ASSERT_TRUE(employee("71234567_001"));
  EXPECT_TRUE(EMP.EMPLEADO_OR.blank());
  // A change links nothing.
  ASSERT_EQ(ACCESS_SBCT.Sql("UPDATE SBCT SET CNSSBCT_OR = 0"), gadu::Benign);
  // The links were wiped by SQL, behind the buffer's back, so the worker is read again before the
  // change runs. Otherwise the old link could be written back from the buffer.
  SBCT.CNSSBCT = 3;
  ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE0), gadu::Benign);
  sync(2);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SBCT WHERE CNSSBCT_OR <> 0"), "0");
}

// A table the routine reads that cannot be read: the failure is said with
// the driver's text and nothing is written: no second employee, no employee
// left behind its worker without a word, no registration linked.
TEST_P(PayrollSync, ATableThatCannotBeReadWritesNothing) {
  struct Case {
    const char* table;
    int request;  // 1: a new worker without its employee; 2: a change of one that has it
  };
  for (const Case c : {Case{"TNM", 1}, Case{"EMP", 1}, Case{"HSL", 1}, Case{"OBR", 1}, Case{"EMP", 2}, Case{"HSL", 2},
                       Case{"OBR", 2}}) {
    SCOPED_TRACE(std::string(c.table) + " request " + std::to_string(c.request));
    for (const char* t : {"SBCT", "EMP", "HSL"})
      ASSERT_EQ(gadu::access(t).Sql(std::string("DELETE FROM ") + t), gadu::Benign);
    saved(2, "71234567", "C1", "71234567_001");
    saved(1, "71234567", "C1", "71234567");
    if (c.request == 2) {
      sync(1);
      ASSERT_EQ(ACCESS_SBCT.Sql("UPDATE SBCT SET CNSSBCT_OR = 0"), gadu::Benign);
      SBCT.CNSSBCT = 1;
      ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE0), gadu::Benign);
      SBCT.APELLIDO = "GOMEZ DIAZ";
      ASSERT_EQ(ACCESS_SBCT.TryUpdate(), gadu::Benign);
    }
    const std::string employees = c.request == 2 ? "1" : "0";
    tevra::test::LostReads lost(c.table);
    lost.lose();
    const std::string transcript = sync(c.request, "answer OK\n");
    lost.giveBack();
    lost.expectReported(transcript);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM EMP"), employees);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HSL"), employees);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SBCT WHERE CNSSBCT_OR <> 0"), "0");
    if (c.request == 2) {
      ASSERT_TRUE(employee("71234567"));
      EXPECT_EQ(EMP.APELLIDO.clip(), "GOMEZ");
    }
    EXPECT_EQ(confirmationsOf(transcript, "R") + confirmationsOf(transcript, "C"), 0);
  }
}

TEVRA_DB_TEST_SUITE(PayrollSync);

}  // namespace

namespace {

// A database whose employees were written before the null fields took NULL.
class NullFieldsOfAnOlderDatabase : public tevra::test::DbTest {};

TEST_P(NullFieldsOfAnOlderDatabase, TakeNullOnceTheTableIsOpenedAndKeepTheirRows) {
  gadu::db::Connection& c = gadu::db::connection();
  c.exec(tevra::test::olderTableDdl(EMP_def(), postgres()));
  c.exec("INSERT INTO EMP (EMPLEADO, APELLIDO) VALUES ('E1', 'GOMEZ')");

  ASSERT_EQ(ACCESS_EMP.Open(), gadu::Benign) << ACCESS_EMP.errorText();
  EMP.clear();
  EMP.EMPLEADO = "E1";
  ASSERT_EQ(ACCESS_EMP.TryFetch(EMP.EMPLLAVE), gadu::Benign) << ACCESS_EMP.errorText();
  EXPECT_EQ(EMP.APELLIDO.clip(), "GOMEZ");
  EMP.NOMBRE = "ANA";
  ASSERT_EQ(ACCESS_EMP.TryUpdate(), gadu::Benign) << ACCESS_EMP.errorText();
  ACCESS_EMP.PrimeRecord();
  EMP.EMPLEADO = "E2";
  ASSERT_EQ(ACCESS_EMP.TryInsert(), gadu::Benign) << ACCESS_EMP.errorText();
  gadu::FileManager& wqbs = gadu::access("WQBS");
  ASSERT_EQ(wqbs.Sql("SELECT COUNT(*) FROM EMP WHERE NULO1 IS NULL AND NULO5 IS NULL"), gadu::Benign)
      << wqbs.errorText();
  ASSERT_EQ(wqbs.Next(), gadu::Benign);
  EXPECT_EQ(wqbs.resultRow().at(0), "2");
  // The key still finds the employees, and a code is still one employee.
  EMP.clear();
  EMP.EMPLEADO = "E1";
  ASSERT_EQ(ACCESS_EMP.TryFetch(EMP.EMPLLAVE), gadu::Benign);
  EXPECT_EQ(EMP.NOMBRE.clip(), "ANA");
  ACCESS_EMP.PrimeRecord();
  EMP.EMPLEADO = "E1";
  EXPECT_NE(ACCESS_EMP.TryInsert(), gadu::Benign);
  ACCESS_EMP.Close();
}

TEVRA_DB_TEST_SUITE(NullFieldsOfAnOlderDatabase);

}  // namespace
