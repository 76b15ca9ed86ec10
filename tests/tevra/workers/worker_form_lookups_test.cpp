// The worker form's payroll lookup, the withdrawal row of a new worker and
// the recall of the last saved worker's fields, on both engines.
#include <gtest/gtest.h>

#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/frame/procedure.h"
#include "tevra/script_support.h"
#include "tevra/socialsecurity/lost_reads.h"
#include "tevra/workers/worker_form_support.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::workerforms;

// The payrolls list of the sibling module: chooses type 03 code 03, or
// cancels.
bool choosePayroll = false;
// Holds type, code and request of the latest call, such as \"07/08/4\", to show how the form split
// the typed 0708 and that it asked for a selection.
std::string payrollAsked;
// The request is noted before it is reset to 0, or the record would lose it. Cancelling answers 2
// and leaves NOM as the form set it; choosing puts 03/03 there and answers 1.
void payrollsList() {
  payrollAsked = NOM.TIPO_NOMINA.clip() + "/" + NOM.NOMINA.clip() + "/" + std::to_string(GLOBALREQUEST.n());
  GLOBALREQUEST = 0;
  if (!choosePayroll) {
    GLOBALRESPONSE = 2;
    return;
  }
  NOM.TIPO_NOMINA = "03";
  NOM.NOMINA = "03";
  GLOBALRESPONSE = 1;
}

// Picks the assignment OB1/900 without asking. The fetch loads the whole record into COB, and the
// answer is 1 only if a test has stored that assignment.
void assignmentsList() {
  GLOBALREQUEST = 0;
  COB.CDG_OBR = "OB1";
  COB.IDF_CTR = "900";
  GLOBALRESPONSE = ACCESS_COB.TryFetch(COB.COBLLAVE) == gadu::Benign ? 1 : 2;
}

class WorkerFormLookups : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    standIn("NOM:BRWNOM", &payrollsList);
    standIn("PILO:SLCCOB", &assignmentsList);
    choosePayroll = false;
    payrollAsked.clear();
    tevra::Globals().SavedWorkerId.clear();
    ACCESS_SBCT.Open();
    ACCESS_SMR.Open();
    contractorOnWork();
    // No payroll type is registered: the synchronisation stops at once.
    payroll("09", "09");
    payroll("03", "03");
    branch("", "");
  }
};

TEST_P(WorkerFormLookups, APayrollThatIsNotRegisteredOpensThePayrollsList) {
  struct Case {
    bool choose;
    const char* shown;
    const char* ending;  // the rest of the script after OK
    const char* stored;
  };
  // When 03/03 is chosen the field becomes 0303 and OK saves it. When the list is cancelled 0708
  // stays in the field, still unregistered, so OK returns the focus to it and the stored payroll
  // remains blank.
  for (const Case& c : {Case{true, "0303", "expect response 1\n", "0303"},
                        // OK runs the entry's check again: the list is
                        // cancelled again and nothing is saved.
                        Case{false, "0708", "expect focus ?SBCT:TP_CL\npress ?Cancel\nexpect response 2\n", ""}}) {
    SCOPED_TRACE(c.choose);
    choosePayroll = c.choose;
    worker({"71000111", "GOMEZ", "ANA", "900", "OB1"});
    runScript(R"(
call TEVR:FRMSBCT@F request 2
window "Registro de Trabajadores"
type ?SBCT:TP_CL "0708"
expect ?SBCT:TP_CL ")" + std::string(c.shown) + R"("
press ?OK
)" + c.ending);
    EXPECT_EQ(payrollAsked, "07/08/4");
    auto rows = workersWithId("71000111");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].payroll, c.stored);
    // Both cases insert the same identity number. Fetching and deleting the row here lets the next
    // case find exactly one.
    SBCT.clear();
    SBCT.IDF_SBC = "71000111";
    ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE), gadu::Benign);
    ASSERT_EQ(ACCESS_SBCT.TryDelete(), gadu::Benign);
  }
}

// A payroll that cannot be looked up is neither stored nor missing: for a
// registered code and for one that is not, the failure is told, the
// payrolls list is not offered and the worker keeps its payroll.
TEST_P(WorkerFormLookups, APayrollThatCannotBeReadOpensNoList) {
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1"});
  for (const char* typed : {"0909", "0708"}) {
    SCOPED_TRACE(typed);
    payrollAsked.clear();
    tevra::test::LostReads lost("NOM");
    const std::string t = lost.run("Registro de Trabajadores", R"(
call TEVR:FRMSBCT@F request 2
window "Registro de Trabajadores"
answer OK
type ?SBCT:TP_CL ")" + std::string(typed) + R"("
window "Registro de Trabajadores"
expect focus ?SBCT:TP_CL
press ?Cancel
expect response 2
)");
    lost.expectReported(t);
    EXPECT_EQ(payrollAsked, "") << "no list is offered";
    auto rows = workersWithId("71000111");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].payroll, "");
  }
}

TEST_P(WorkerFormLookups, ANewWithdrawnWorkersRegisterRowCarriesItsConsecutive) {
  runScript(R"(
call TEVR:FRMSBCT@F request 1
window "Registro de Trabajadores"
type ?SBCT:IDF_SBC "71000111"
type ?SBCT:APELLIDO "GOMEZ"
press ?CallLookup:5
type ?SBCT:TP_CL "0909"
type ?SBCT:FCH_RET "30.11.2026"
answer OK
press ?OK
expect message "Tipo de nomina no definida"
expect response 1
)");
  auto workers = workersWithId("71000111");
  ASSERT_EQ(workers.size(), 1u);
  auto rows = withdrawalRows();
  ASSERT_EQ(rows.size(), 1u);
  // Without this check two consecutives of 0 would also be equal. The withdrawal row must carry
  // the number the new worker received, not the blank of a record not yet saved.
  EXPECT_GT(rows[0].consecutive, 0);
  EXPECT_EQ(rows[0].consecutive, workers[0].consecutive);
  EXPECT_EQ(rows[0].work, "OB1");
  EXPECT_EQ(rows[0].withdrawn, day(2026, 11, 30));
}

TEST_P(WorkerFormLookups, TheHistoryKeyRecallsTheLastSavedWorkersField) {
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1"});
  // The first form changes an existing worker, the second enters a new one. The surname was not
  // typed in the first form, yet it is recalled too, so the recall covers the saved record and not
  // just the edited fields.
  runScript(R"(
call TEVR:FRMSBCT@F request 2
window "Registro de Trabajadores"
type ?SBCT:DRC_SBC "CALLE 10"
press ?OK
expect response 1
call TEVR:FRMSBCT@F request 1
window "Registro de Trabajadores"
key ?SBCT:DRC_SBC History
expect ?SBCT:DRC_SBC "CALLE 10"
key ?SBCT:APELLIDO History
expect ?SBCT:APELLIDO "GOMEZ"
press ?Cancel
expect response 2
)");
}

TEVRA_DB_TEST_SUITE(WorkerFormLookups);

}  // namespace

namespace {

// Has no setup of its own, so the test opens the files and stores the records it needs.
class WorkerFormRegister : public tevra::test::DbTest {};

// A withdrawal row that cannot be written leaves the worker unsaved and the
// form open with the user's input (a new withdrawal date asks for the row).
TEST_P(WorkerFormRegister, AWithdrawalRowThatCannotBeWrittenLeavesTheWorkerUnsaved) {
  using namespace tevra::test::workerforms;
  ACCESS_SBCT.Open();
  ACCESS_SMR.Open();
  contractor("900", "CONSTRUCCIONES SA");
  work("OB1", "EDIFICIO CENTRAL");
  assignment("OB1", "900");
  branch("", "");
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1", "", day(2026, 11, 30)});
  ASSERT_EQ(ACCESS_SBCT.Sql("ALTER TABLE SMR RENAME TO SMR_AUSENTE"), gadu::Benign) << ACCESS_SBCT.errorText();
  std::string t = tevra::test::runScript(R"(
call TEVR:FRMSBCT@F request 2
window "Registro de Trabajadores"
type ?SBCT:DRC_SBC "CALLE 10"
type ?SBCT:FCH_RET "01.12.2026"
answer OK
press ?OK
window "Registro de Trabajadores"
expect ?SBCT:DRC_SBC "CALLE 10"
expect ?SBCT:FCH_RET "01.12.2026"
press ?Cancel
expect response 2
)");
  EXPECT_NE(t.find("No se pudo grabar el retiro del trabajador 71000111"), std::string::npos) << t;
  SBCT.clear();
  SBCT.IDF_SBC = "71000111";
  ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE), gadu::Benign);
  EXPECT_EQ(SBCT.DRC_SBC.clip(), "");
  EXPECT_EQ(SBCT.FCH_RET.n(), day(2026, 11, 30));
}

TEVRA_DB_TEST_SUITE(WorkerFormRegister);

}  // namespace

namespace {

// Uses the plain database setup; the loop in the test runs both worker forms over the same data.
class WorkerFormsView : public tevra::test::DbTest {};

// In view mode both forms show the worker, save nothing on OK and answer
// cancelled, so no synchronisation runs.
TEST_P(WorkerFormsView, ViewModeSavesNothingAndAnswersCancelled) {
  using namespace tevra::test::workerforms;
  ACCESS_SBCT.Open();
  contractor("900", "CONSTRUCCIONES SA");
  work("OB1", "EDIFICIO CENTRAL");
  for (const char* form : {"FRMSBCT", "FRMSBCTCOB"}) {
    SCOPED_TRACE(form);
    worker({"71000111", "GOMEZ", "ANA", "900", "OB1", "71000111"});
    const std::string title =
        std::string(form) == "FRMSBCT" ? "Registro de Trabajadores" : "Registro de Trabajadores por Obra Contratista";
    // Typing an address and pressing ?OK tries to save on purpose. The answer must be 2, as for a
    // cancelled form, and the contractor's name must still be looked up.
    tevra::test::runScript("call TEVR:" + std::string(form) + "@F request 6\nwindow \"" + title +
                           "\"\nexpect status 2 \"View Record\"\nexpect ?CTT:APL_NMB \"CONSTRUCCIONES SA\"\n"
                           "type ?SBCT:DRC_SBC \"CALLE 10\"\npress ?OK\nexpect response 2\n");
    auto rows = workersWithId("71000111");
    ASSERT_EQ(rows.size(), 1u);
    EMP.clear();
    EMP.EMPLEADO = "71000111";
    // No employee record may exist for this code, which shows that viewing did not carry the
    // worker over to the employees.
    EXPECT_NE(ACCESS_EMP.TryFetch(EMP.EMPLLAVE), gadu::Benign);
    SBCT.clear();
    SBCT.IDF_SBC = "71000111";
    ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE), gadu::Benign);
    EXPECT_EQ(SBCT.DRC_SBC.clip(), "");
    // Removes the worker so that the second form can start from the same single row.
    ASSERT_EQ(ACCESS_SBCT.TryDelete(), gadu::Benign);
  }
}

TEVRA_DB_TEST_SUITE(WorkerFormsView);

}  // namespace
