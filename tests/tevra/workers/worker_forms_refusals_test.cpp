// What both worker forms refuse on OK, on both engines: a new worker
// without an identity number, and a person registered twice on the same
// contractor and work, whichever field was typed first. A delete through
// the worker-per-work form leaves the payroll employee alone.
#include <gtest/gtest.h>

#include <string>

#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/frame/procedure.h"
#include "tevra/script_support.h"
#include "tevra/workers/worker_form_support.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::workerforms;

class WorkerFormRefusals : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    rt::setToday(day(2026, 12, 1));
    GLO.USUARIO = "OPERADOR";
    tevra::Globals().SavedWorkerId.clear();
    ACCESS_SBCT.Open();
    ACCESS_EMP.Open();
    contractorOnWork();
    payroll("09", "09");
    branch("", "");
  }
  void TearDown() override {
    ACCESS_EMP.Close();
    rt::setToday(0);
    DbTest::TearDown();
  }
  // The worker-per-work form's caller leaves its assignment highlighted.
  static void highlight() {
    highlightAssignment("OB1", "900");
  }
  static long long storedWorkers() {
    gadu::FileManager& wqbs = gadu::access("WQBS");
    EXPECT_EQ(wqbs.Sql("SELECT COUNT(*) FROM SBCT"), gadu::Benign) << wqbs.errorText();
    EXPECT_EQ(wqbs.Next(), gadu::Benign);
    return std::stoll(wqbs.resultRow().at(0));
  }
};

TEST_P(WorkerFormRefusals, ANewWorkerWithoutIdentityNumberIsRefusedOnOk) {
  struct Case {
    const char* call;
    const char* title;
    const char* steps;  // what the user fills besides the names
  };
  const Case cases[] = {
      {"TEVR:FRMSBCT@F", "Registro de Trabajadores", "type ?SBCT:IDF_CTR \"900\"\ntype ?SBCT:CDG_OBR \"OB1\"\n"},
      {"TEVR:FRMSBCTCOB@F", "Registro de Trabajadores por Obra Contratista", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    highlight();
    std::string t = runScript(std::string("call ") + c.call + " request 1\nwindow \"" + c.title +
                              "\"\ntype ?SBCT:APELLIDO \"GOMEZ\"\n" + c.steps +
                              "answer OK\npress ?OK\n"
                              "expect message \"Identificacion del Trabajador no Indicada Revise\"\n"
                              "expect caption \"Atencion\"\n"
                              "expect focus ?SBCT:IDF_SBC\n"
                              "press ?Cancel\nexpect response 2\n");
    EXPECT_EQ(storedWorkers(), 0) << t;
  }
}

TEST_P(WorkerFormRefusals, ThePersonTwiceOnTheSameAssignmentIsRefusedWhicheverFieldComesFirst) {
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1", "71000111"});
  struct Case {
    const char* order;
    const char* steps;
  };
  const Case cases[] = {
      // The identity number first: the contractor has no work yet to check
      // against and stays; the work chosen is checked and refused, and so
      // is OK.
      {"identity first",
       "answer OK\n"
       "type ?SBCT:IDF_SBC \"71000111\"\n"
       "expect message \"Trabajador YA existe \"\n"
       "type ?SBCT:IDF_CTR \"900\"\n"
       "expect ?SBCT:IDF_CTR \"900\"\n"
       "answer OK\n"
       "type ?SBCT:CDG_OBR \"OB1\"\n"
       "expect message \"Trabajador YA existe para el contratista 900 obra OB1\"\n"
       "expect focus ?SBCT:IDF_SBC\n"},
      // The contractor and work first: the check of the pass on OK refuses.
      {"assignment first",
       "type ?SBCT:IDF_CTR \"900\"\n"
       "type ?SBCT:CDG_OBR \"OB1\"\n"
       "answer OK\n"
       "type ?SBCT:IDF_SBC \"71000111\"\n"
       "expect message \"Trabajador YA existe \"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    tevra::Globals().SavedWorkerId.clear();
    std::string t = runScript(std::string("call TEVR:FRMSBCT@F request 1\nwindow \"Registro de Trabajadores\"\n") +
                              c.steps +
                              "answer OK\npress ?OK\n"
                              "expect message \"Trabajador YA existe para el contratista 900 obra OB1\"\n"
                              "expect focus ?SBCT:IDF_SBC\n"
                              // A number nobody has brings no stale warning.
                              "type ?SBCT:IDF_SBC \"79999999\"\n"
                              "expect message \"Trabajador YA existe para el contratista 900 obra OB1\"\n"
                              "press ?Cancel\nexpect response 2\n");
    EXPECT_EQ(workersWithId("71000111").size(), 1u) << t;
    EXPECT_EQ(storedWorkers(), 1);
  }

  // The worker-per-work form checks against its caller's assignment and
  // names it.
  highlight();
  std::string t = runScript(R"(
call TEVR:FRMSBCTCOB@F request 1
window "Registro de Trabajadores por Obra Contratista"
answer OK
type ?SBCT:IDF_SBC "71000111"
expect message "Trabajador YA existe para el contratista 900 obra OB1"
expect focus ?SBCT:IDF_SBC
answer OK
press ?OK
expect message "Trabajador YA existe para el contratista 900 obra OB1"
press ?Cancel
expect response 2
)");
  EXPECT_EQ(storedWorkers(), 1) << t;
}

TEST_P(WorkerFormRefusals, ADeleteThroughTheWorkerPerWorkFormLeavesThePayrollEmployeeAlone) {
  payrollType("09");
  highlight();
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1", "71000111"});
  SBCT.TP_CL = "0909";
  ASSERT_EQ(ACCESS_SBCT.TryUpdate(), gadu::Benign);
  ACCESS_EMP.PrimeRecord();
  EMP.EMPLEADO = "71000111";
  EMP.APELLIDO = "ANTERIOR";
  insert(ACCESS_EMP);
  std::string t = runScript(R"(
call TEVR:FRMSBCTCOB@F request 3
window "Registro de Trabajadores por Obra Contratista"
answer Yes
press ?OK
expect response 1
)");
  EXPECT_TRUE(workersWithId("71000111").empty()) << t;
  EMP.clear();
  EMP.EMPLEADO = "71000111";
  ASSERT_EQ(ACCESS_EMP.TryFetch(EMP.EMPLLAVE), gadu::Benign);
  EXPECT_EQ(EMP.APELLIDO.clip(), "ANTERIOR");
  HSL.clear();
  HSL.EMPLEADO = "71000111";
  ACCESS_HSL.Set(HSL.HSLLLAVE);
  EXPECT_NE(ACCESS_HSL.Next(), gadu::Benign);
}

TEVRA_DB_TEST_SUITE(WorkerFormRefusals);

}  // namespace
