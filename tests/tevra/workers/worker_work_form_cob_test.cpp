// The worker form for a contractor-work assignment, on both engines: a new
// worker takes the caller's assignment when its identity number is
// accepted; the form writes no stamp and no withdrawal row; a delete
// request is the frame's.
#include <gtest/gtest.h>

#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/frame/procedure.h"
#include "tevra/script_support.h"
#include "tevra/workers/worker_form_support.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::workerforms;

class WorkerWorkForm : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    rt::setToday(day(2026, 12, 1));
    GLO.USUARIO = "OPERADOR";
    tevra::Globals().SavedWorkerId = "STALE";
    ACCESS_SBCT.Open();
    ACCESS_SMR.Open();
    contractorOnWork();
    // No payroll type 09: the synchronisation stops at its first check.
    payroll("09", "09");
    branch("", "");
    ACCESS_VSF.PrimeRecord();
    VSF.JORNADA = rt::Decimal::parse("8");
    VSF.SAL_MIN = rt::Decimal::parse("1300000");
    VSF.TP_CL = "0909";
    insert(ACCESS_VSF);
    VSF.clear();
  }
  void TearDown() override {
    rt::setToday(0);
    DbTest::TearDown();
  }
  // The caller's highlighted assignment, its contractor and its work.
  static void highlight() {
    highlightAssignment("OB1", "900");
  }
};

// The form has no field for contractor or work: both come from the highlighted assignment once the
// identity number has been accepted.
TEST_P(WorkerWorkForm, ANewWorkerTakesTheAssignmentWhenItsIdentityNumberIsAccepted) {
  highlight();
  // The withdrawal date 30.11.2026 is typed on purpose, to show that it is stored in the worker
  // and still adds no register row. The message comes from the synchronisation, after the save, so
  // the response is 1.
  runScript(R"(
call TEVR:FRMSBCTCOB@F request 1
window "Registro de Trabajadores por Obra Contratista"
expect status 2 "Insertando Subcontratistas"
expect ?COB:CDG_OBR "OB1"
expect ?COB:IDF_CTR "900"
expect ?CTT:APL_NMB "CONSTRUCCIONES SA"
type ?SBCT:IDF_SBC "71000111"
type ?SBCT:APELLIDO "GOMEZ"
type ?SBCT:NOMBRE "ANA"
type ?SBCT:SLR_MNS "1300000"
type ?SBCT:FCH_RET "30.11.2026"
answer OK
press ?OK
expect message "Tipo de nomina no definida"
expect response 1
)");
  // Contractor and work were never typed, and the employee code repeats the identity number. The
  // payroll is the default of the system variables.
  auto rows = workersWithId("71000111");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].contractor, "900");
  EXPECT_EQ(rows[0].work, "OB1");
  EXPECT_EQ(rows[0].employee, "71000111");
  EXPECT_EQ(rows[0].fullName, "GOMEZ ANA");
  EXPECT_EQ(rows[0].payroll, "0909");
  EXPECT_EQ(rows[0].withdrawn, day(2026, 11, 30));
  // No stamp of this form, and a withdrawal reaches the register only
  // through its confirmation.
  EXPECT_EQ(rows[0].modified, 0);
  EXPECT_EQ(rows[0].user, "");
  EXPECT_TRUE(withdrawalRows().empty());
}

// Called with no assignment, the form checks no new worker against it and
// copies nothing from it: such a worker is not saved.
TEST_P(WorkerWorkForm, WithoutAnAssignmentANewWorkerIsNotSaved) {
  COB.clear();
  CTT.clear();
  OBR.clear();
  std::string t = runScript(R"(
call TEVR:FRMSBCTCOB@F request 1
window "Registro de Trabajadores por Obra Contratista"
type ?SBCT:IDF_SBC "71000111"
type ?SBCT:APELLIDO "GOMEZ"
type ?SBCT:SLR_MNS "1500000"
answer OK
press ?OK
expect message "Obra no Indicada Revise"
expect focus ?SBCT:IDF_SBC
press ?Cancel
expect response 2
)");
  EXPECT_TRUE(workersWithId("71000111").empty()) << t;
}

// Shows that the warning about the number does not hold back the save, and that this form leaves
// the date and user of the last change alone.
TEST_P(WorkerWorkForm, AChangeKeepsTheStampAndWarnsOfANewIdentityNumber) {
  highlight();
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1"});
  // An older date and another user than the fixture's 1 December 2026 and OPERADOR, so that a new
  // stamp would be noticed.
  SBCT.FCH_MOD = static_cast<std::int64_t>(day(2025, 5, 5));
  SBCT.USUARIO = "ANTERIOR";
  ASSERT_EQ(ACCESS_SBCT.TryUpdate(), gadu::Benign);
  // After the warning the window is still open. The changed names are typed next, and OK stores
  // both changes.
  runScript(R"(
call TEVR:FRMSBCTCOB@F request 2
window "Registro de Trabajadores por Obra Contratista"
expect status 2 "Cambiando Subcontratistas"
expect ?OBR:DSC_OBR "EDIFICIO CENTRAL"
answer OK
type ?SBCT:IDF_SBC "71000112"
expect message "Se intenta Cambiar Codigo de Trabajador"
expect caption "Atencion"
window "Registro de Trabajadores por Obra Contratista"
type ?SBCT:NOMBRE "ANA MARIA"
press ?OK
expect response 1
)");
  // Found under the new number, with the full name rebuilt from the unchanged surnames and the new
  // names.
  auto rows = workersWithId("71000112");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].fullName, "GOMEZ ANA MARIA");
  EXPECT_EQ(rows[0].modified, day(2025, 5, 5));
  EXPECT_EQ(rows[0].user, "ANTERIOR");
}

// This form lets the deletion through after a question, answered Yes.
TEST_P(WorkerWorkForm, ADeleteRequestIsTheFramesAndRunsNoSynchronisation) {
  highlight();
  // The worker has an employee code, so there is something a synchronisation could have acted on;
  // the script expects no message from it.
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1", "71000111"});
  runScript(R"(
call TEVR:FRMSBCTCOB@F request 3
window "Registro de Trabajadores por Obra Contratista"
answer Yes
press ?OK
expect response 1
)");
  EXPECT_TRUE(workersWithId("71000111").empty());
}

TEVRA_DB_TEST_SUITE(WorkerWorkForm);

}  // namespace
