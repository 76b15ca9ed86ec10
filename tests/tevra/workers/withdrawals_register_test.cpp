// The register of workers' withdrawals: one employee's withdrawals with the
// entities' names, the whole register with the worker, work and contractor
// of each row, and the form that links a row to its worker.
#include <gtest/gtest.h>

#include <string>

#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/works.h"
#include "gadu/tables/workers.h"
#include "runtime/values.h"
#include "support/dbtest.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/procedure.h"
#include "tevra/script_support.h"
#include "tevra/workers/workers.h"

namespace {

using tevra::test::runScript;

std::int32_t day(int y, int m, int d) { return static_cast<std::int32_t>(rt::dayNumber(y, m, d)); }

// The sibling's worker list, when it is not built in: in select mode it
// leaves the worker `chosenWorker` in SBCT and answers 1 (0: cancelled).
int chosenWorker = 0;
// Counts the openings of the list, so that a test can also prove a path never asked for it.
int workerListCalls = 0;
void workerListStandIn() {
  ++workerListCalls;
  SBCT.clear();
  SBCT.CNSSBCT = chosenWorker;
  // With chosenWorker 0 the && skips the fetch, so cancelling never touches the table. A number
  // without an SBCT row also ends as 2, the cancelled answer.
  const bool found = chosenWorker && ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE0) == gadu::Benign;
  tevra::SetGlobalResponse(found ? 1 : 2);
}
// Runs while the program's statics are initialised, before any test. The static inside the lambda
// keeps the export object alive after the lambda returns. If the name is already exported nothing
// is registered, and the false result makes SetUp fail.
const bool workerListRegistered = [] {
  if (tevra::FindExport("PILO:SLCSBCT")) return false;
  static const tevra::ExportProcedure e("PILO:SLCSBCT", "TEST_SLCSBCT", 0, "", &workerListStandIn);
  return true;
}();

class WithdrawalRegister : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no script runs against a
    // list it cannot steer.
    ASSERT_TRUE(workerListRegistered) << "the worker list of the sibling module is built in: drive its window";
    chosenWorker = 0;
    workerListCalls = 0;
    for (auto* f : {&ACCESS_SMR, &ACCESS_ESS, &ACCESS_SBCT, &ACCESS_OBR, &ACCESS_CTT}) f->Open();
  }
  void TearDown() override {
    // The tables are closed before the base class tears down, the reverse of the order in SetUp.
    for (auto* f : {&ACCESS_SMR, &ACCESS_ESS, &ACCESS_SBCT, &ACCESS_OBR, &ACCESS_CTT}) f->Close();
    DbTest::TearDown();
  }
  // Inserts one row through the SMR buffer, where it stays for a following request 2. The number
  // and the employee code are separate because one person can have several registrations: 71234567
  // and 71234567_001 share the number only. The entry date 15.01.2024 and the salary 1300000 are
  // fixed, and the expected rows repeat them.
  static void withdrawal(const char* id, const char* employee, std::int32_t withdrawn, int worker = 0,
                         const char* eps = "", const char* afp = "", const char* arp = "", const char* work = "OB1",
                         const char* contractor = "C1") {
    ACCESS_SMR.PrimeRecord();
    SMR.IDF_SBC = id;
    SMR.CODIGOEMP = employee;
    SMR.FCH_RET = withdrawn;
    SMR.FCH_ING = day(2024, 1, 15);
    SMR.CNSSBCT = worker;
    SMR.EPS = eps;
    SMR.AFP = afp;
    SMR.ARP = arp;
    SMR.CDG_OBR = work;
    SMR.IDF_CTR = contractor;
    SMR.SLR_MNS = rt::Decimal(1300000);
    ASSERT_EQ(ACCESS_SMR.TryInsert(), gadu::Benign) << ACCESS_SMR.errorText();
  }
  // The code is what a withdrawal holds in EPS, AFP or ARP; the consultation shows the description
  // beside it.
  static void entity(const char* code, const char* name) {
    ACCESS_ESS.PrimeRecord();
    ESS.EMP_SS = code;
    ESS.DESCRIPCION = name;
    ASSERT_EQ(ACCESS_ESS.TryInsert(), gadu::Benign);
  }
  // The number is the consecutive that a withdrawal keeps in its own CNSSBCT. The code is the
  // employee that the form copies into the row's CODIGOEMP when it links this registration.
  static void worker(int number, const char* id, const char* name, const char* code = "") {
    ACCESS_SBCT.PrimeRecord();
    SBCT.CNSSBCT = number;
    SBCT.IDF_SBC = id;
    SBCT.APL_NMB = name;
    SBCT.CODIGOEMP = code;
    ASSERT_EQ(ACCESS_SBCT.TryInsert(), gadu::Benign) << ACCESS_SBCT.errorText();
  }
  // Fills the EMP buffer only and inserts nothing: the consultation takes the employee's code and
  // names from there.
  static void currentEmployee(const char* code) {
    EMP.clear();
    EMP.EMPLEADO = code;
    EMP.APELLIDO = "GOMEZ";
    EMP.NOMBRE = "ANA";
  }
};

// Two rows share the number 71234567, but only one has that employee code, so a filter on the
// number would show two rows instead of one. The first entity's name is cut to "SALUD TOTAL EPS DE
// C", exactly 20 characters. ZZ keeps its code and gets a blank name; the missing entity does not
// drop the row.
TEST_P(WithdrawalRegister, TheConsultationShowsOnlyTheEmployeesWithdrawalsWithEntityNames) {
  entity("EP", "SALUD TOTAL EPS DE COLOMBIA SA");  // longer than the 20 characters shown
  entity("AF", "PORVENIR");
  withdrawal("71234567", "71234567", day(2024, 6, 5), 1, "EP", "AF", "ZZ");  // no ZZ entity
  withdrawal("71234567", "71234567_001", day(2024, 3, 1), 2, "EP");
  withdrawal("80111222", "O'NEIL", day(2024, 2, 1), 3);
  currentEmployee("71234567");
  // Called without a request, the consultation hides ?Select:2; the selection test below calls it
  // with request 4 and expects the button visible.
  runScript(
      "call TEVR:SLCSMR@F\n"
      "window \"Consulta Multiples Retiros\"\n"
      "expect rows ?BROWSE:1 1\n"
      "expect row ?BROWSE:1 1 \"05.06.2024\" \"15.01.2024\" \"OB1\" \"C1\" \"\" \"EP\" \"SALUD TOTAL EPS DE C\" \"AF\" "
      "\"PORVENIR\" \"ZZ\" \"\"\n"
      "expect ?EMP:APELLIDO \"GOMEZ\"\n"
      "expect hidden ?Select:2\n"
      "press ?Close\n");
  // A code with a quote is one literal; an employee without rows, an empty list.
  currentEmployee("O'NEIL");
  runScript("call TEVR:SLCSMR@F\nexpect rows ?BROWSE:1 1\nexpect row ?BROWSE:1 1 \"01.02.2024\"\npress ?Close\n");
  currentEmployee("99999");
  runScript("call TEVR:SLCSMR@F\nexpect rows ?BROWSE:1 0\npress ?Close\n");
}

// The second row names worker 9, work GONE and contractor NOBODY, and none of them is inserted. It
// must still be listed, with its own codes shown and the looked-up names blank, so a lookup that
// drops unmatched rows would fail the count of 2.
TEST_P(WithdrawalRegister, TheRegisterShowsEachRowsWorkerWorkAndContractorOrBlanks) {
  worker(1, "71234567", "GOMEZ ANA");
  ACCESS_OBR.PrimeRecord();
  OBR.CDG_OBR = "OB1";
  OBR.TIP_OBR = "B";
  ASSERT_EQ(ACCESS_OBR.TryInsert(), gadu::Benign);
  ACCESS_CTT.PrimeRecord();
  CTT.IDF_CTR = "C1";
  CTT.APL_NMB = "PEREZ JUAN";
  ASSERT_EQ(ACCESS_CTT.TryInsert(), gadu::Benign);
  withdrawal("71234567", "71234567", day(2024, 6, 5), 1);
  withdrawal("80111222", "80111222", day(2024, 2, 1), 9, "", "", "", "GONE", "NOBODY");
  runScript(
      "call TEVR:BRWSMR@F\n"
      "window \"Multiples Retiros de Trabajadores\"\n"
      "expect rows ?BROWSE:1 2\n"
      "expect row ?BROWSE:1 1 \"71234567\" \"GOMEZ ANA\" \"15.01.2024\" \"05.06.2024\" \"\" \"OB1\" \"B\" \"\" "
      "\"1300000\" \"C1\" \"PEREZ JUAN\" \"1\"\n"
      "expect row ?BROWSE:1 2 \"80111222\" \"\" \"15.01.2024\" \"01.02.2024\" \"\" \"GONE\" \"\" \"\" \"1300000\" "
      "\"NOBODY\" \"\" \"9\"\n"
      "press ?Close\n");
}

// Registrations 2 and 4 hold the same number, so typing it has to link the lower consecutive, 2.
// Reopening the row with ?Change shows that the name is found again from the stored link.
TEST_P(WithdrawalRegister, TheFormLinksARowToTheFirstRegistrationOfTheNumber) {
  worker(2, "71234567", "GOMEZ ANA");  // the first registration
  worker(4, "71234567", "GOMEZ ANA");
  worker(7, "80111222", "RUIZ LUIS");
  std::string transcript = runScript(
      "call TEVR:BRWSMR@F\n"
      "press ?Insert\n"
      "window \"Registro de Multiples Retiros de Trabajadores\"\n"
      "expect status 2 \"Insertando Nominas\"\n"
      "type ?SMR:IDF_SBC \"71234567\"\n"
      "expect ?SMR:CNSSBCT \"2\"\n"
      "expect ?SBCT:APL_NMB \"GOMEZ ANA\"\n"
      "type ?SMR:FCH_RET \"05.06.2024\"\n"
      "press ?OK\n"
      "window \"Multiples Retiros de Trabajadores\"\n"
      "expect rows ?BROWSE:1 1\n"
      "press ?Change\n"
      "expect status 2 \"Cambiando Nominas\"\n"
      "expect ?SBCT:APL_NMB \"GOMEZ ANA\"\n"
      "press ?Cancel\n"
      "press ?Close\n");
  // The buffer still holds what the windows left, so it is cleared and given only the number and
  // the withdrawal date before the fetch by SMRLLAVE1.
  SMR.clear();
  SMR.IDF_SBC = "71234567";
  SMR.FCH_RET = day(2024, 6, 5);
  ASSERT_EQ(ACCESS_SMR.TryFetch(SMR.SMRLLAVE1), gadu::Benign) << transcript;
  EXPECT_EQ(SMR.CNSSBCT.n(), 2);
  EXPECT_EQ(workerListCalls, 0);
}

// The registration a row is linked to is the one the user chose: kept while
// the number stays, replaced when another number is typed or a row is
// chosen in the list; the row takes that registration's employee.
TEST_P(WithdrawalRegister, TheFormKeepsTheRegistrationTheUserChose) {
  worker(2, "71234567", "GOMEZ ANA", "71234567");  // the first registration
  worker(4, "71234567", "GOMEZ ANA", "71234567_001");
  worker(7, "80111222", "RUIZ LUIS", "80111222");
  // Values copied out of the shared SMR buffer, which the next script changes.
  struct Stored {
    std::int64_t consecutive;
    std::string employee;
  };
  // Uses EXPECT_EQ because GoogleTest's ASSERT macros return without a value and cannot be used in
  // a function that returns one.
  auto stored = [](std::int32_t withdrawn) {
    SMR.clear();
    SMR.IDF_SBC = "71234567";
    SMR.FCH_RET = static_cast<std::int64_t>(withdrawn);
    EXPECT_EQ(ACCESS_SMR.TryFetch(SMR.SMRLLAVE1), gadu::Benign);
    return Stored{SMR.CNSSBCT.n(), SMR.CODIGOEMP.clip()};
  };
  // A row of the second registration, changed by hand.
  withdrawal("71234567", "71234567_001", day(2024, 6, 5), 4);
  // Typing the same number again must not relink the row to registration 2, the first one of
  // 71234567.
  std::string t = runScript(
      "call TEVR:FRMSMR@F request 2\n"
      "expect ?SMR:CNSSBCT \"4\"\n"
      "type ?SMR:SLR_MNS \"1400000\"\n"
      "type ?SMR:IDF_SBC \"71234567\"\n"
      "expect ?SMR:CNSSBCT \"4\"\n"
      "press ?OK\n"
      "expect response 1\n");
  Stored s = stored(day(2024, 6, 5));
  EXPECT_EQ(s.consecutive, 4) << t;
  EXPECT_EQ(s.employee, "71234567_001");

  // A new row: the second registration, chosen in the list.
  chosenWorker = 4;
  // Typing the number links registration 2 first, so the 4 that follows can only have come from
  // the list.
  t = runScript(
      "call TEVR:FRMSMR@F request 1\n"
      "type ?SMR:IDF_SBC \"71234567\"\n"
      "expect ?SMR:CNSSBCT \"2\"\n"
      "press ?CallLookup\n"
      "expect ?SMR:CNSSBCT \"4\"\n"
      "type ?SMR:FCH_RET \"01.08.2024\"\n"
      "press ?OK\n"
      "expect response 1\n");
  // Besides reading the values, this fetch leaves the row of 01.08.2024 in SMR, and the next
  // request 2 changes that row.
  s = stored(day(2024, 8, 1));
  EXPECT_EQ(s.consecutive, 4) << t;
  EXPECT_EQ(s.employee, "71234567_001");

  // The same row (left in the buffer) with another number typed: that
  // number's registration; then a blank number: none.
  t = runScript(
      "call TEVR:FRMSMR@F request 2\n"
      "type ?SMR:IDF_SBC \"80111222\"\n"
      "expect ?SMR:CNSSBCT \"7\"\n"
      "expect ?SBCT:APL_NMB \"RUIZ LUIS\"\n"
      "press ?OK\n"
      "expect response 1\n");
  // The number is part of the key, so the changed row is now found under 80111222 with its old
  // date.
  SMR.clear();
  SMR.IDF_SBC = "80111222";
  SMR.FCH_RET = static_cast<std::int64_t>(day(2024, 8, 1));
  ASSERT_EQ(ACCESS_SMR.TryFetch(SMR.SMRLLAVE1), gadu::Benign) << t;
  EXPECT_EQ(SMR.CNSSBCT.n(), 7);
  EXPECT_EQ(SMR.CODIGOEMP.clip(), "80111222");
  // The fetch above left the row in the buffer again. Blanking its number must clear the
  // consecutive, the name shown and the stored employee together.
  t = runScript(
      "call TEVR:FRMSMR@F request 2\n"
      "type ?SMR:IDF_SBC \"\"\n"
      "expect ?SMR:CNSSBCT \"0\"\n"
      "expect ?SBCT:APL_NMB \"\"\n"
      "press ?OK\n"
      "expect response 1\n");
  SMR.clear();
  SMR.IDF_SBC = "";
  SMR.FCH_RET = static_cast<std::int64_t>(day(2024, 8, 1));
  ASSERT_EQ(ACCESS_SMR.TryFetch(SMR.SMRLLAVE1), gadu::Benign) << t;
  EXPECT_EQ(SMR.CNSSBCT.n(), 0);
  EXPECT_EQ(SMR.CODIGOEMP.clip(), "");
}

// Number 999 has no registration, so the form opens the list, and the worker chosen there replaces
// the typed number as well as the consecutive. The blank number typed next must not open it again,
// which the count of 1 confirms.
TEST_P(WithdrawalRegister, AnUnknownNumberOpensTheWorkerListAndABlankOneLinksNoWorker) {
  worker(7, "80111222", "RUIZ LUIS");
  // The list chooses a worker: its number and consecutive come back.
  chosenWorker = 7;
  runScript(
      "call TEVR:FRMSMR@F request 1\n"
      "type ?SMR:IDF_SBC \"999\"\n"
      "expect ?SMR:IDF_SBC \"80111222\"\n"
      "expect ?SMR:CNSSBCT \"7\"\n"
      "type ?SMR:IDF_SBC \"\"\n"
      "expect ?SMR:CNSSBCT \"0\"\n"
      "expect ?SBCT:APL_NMB \"\"\n"
      "press ?Cancel\n");
  EXPECT_EQ(workerListCalls, 1);
  // A cancelled list keeps the focus on the number and opens nothing more.
  chosenWorker = 0;
  runScript(
      "call TEVR:FRMSMR@F request 1\n"
      "type ?SMR:IDF_SBC \"999\"\n"
      "expect focus ?SMR:IDF_SBC\n"
      "press ?Cancel\n");
  // The count runs on from the first script, so the cancelled list was opened once more and not a
  // second time on leaving the form.
  EXPECT_EQ(workerListCalls, 2);
}

// No worker is inserted here, so the consecutives 1 and 2 of these rows point at nobody.
TEST_P(WithdrawalRegister, SelectingAWithdrawalLeavesItAndARowWhoseWorkerIsGoneCanBeDeleted) {
  withdrawal("71234567", "71234567", day(2024, 6, 5), 1);
  withdrawal("71234567", "71234567", day(2024, 8, 1), 2);
  currentEmployee("71234567");
  // Selecting the second row must close the window, answer 1 and leave that row, dated 01.08.2024,
  // in SMR for the caller.
  runScript(
      "call TEVR:SLCSMR@F request 4\n"
      "expect visible ?Select:2\n"
      "select ?BROWSE:1 2\n"
      "press ?Select:2\n"
      "expect nowindow\n");
  EXPECT_EQ(GLOBALRESPONSE.n(), 1);
  EXPECT_EQ(SMR.FCH_RET.n(), day(2024, 8, 1));
  // Deleting goes through the form, and the Yes is scripted before OK because pressing OK raises
  // the question.
  std::string transcript = runScript(
      "call TEVR:BRWSMR@F\n"
      "select ?BROWSE:1 1\n"
      "press ?Delete\n"
      "window \"Registro de Multiples Retiros de Trabajadores\"\n"
      "answer Yes\n"
      "press ?OK\n"
      "window \"Multiples Retiros de Trabajadores\"\n"
      "expect rows ?BROWSE:1 1\n"
      "press ?Close\n");
  SMR.clear();
  SMR.IDF_SBC = "71234567";
  SMR.FCH_RET = day(2024, 6, 5);
  // Together with the one row left in the list, this shows that the row of 05.06.2024 was deleted
  // and not the other.
  EXPECT_NE(ACCESS_SMR.TryFetch(SMR.SMRLLAVE1), gadu::Benign) << transcript;
  EXPECT_EQ(workerListCalls, 0);  // no worker is looked up for a row being deleted
}

TEVRA_DB_TEST_SUITE(WithdrawalRegister);

}  // namespace
