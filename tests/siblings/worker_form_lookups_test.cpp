// The worker form with the sibling modules' real lookups behind its work
// and bank entries, on both engines.
#include <gtest/gtest.h>

#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/script_support.h"
#include "tevra/workers/worker_form_support.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::workerforms;

class WorkerFormLookups : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    rt::setToday(day(2026, 12, 1));
    GLO.USUARIO = "OPERADOR";
    tevra::Globals().SavedWorkerId.clear();
    ACCESS_SBCT.Open();
    ACCESS_SMR.Open();
    contractor("900", "CONSTRUCCIONES SA");
    contractor("800", "OBRAS LTDA");
    work("OB1", "EDIFICIO CENTRAL");
    work("OB2", "PUENTE NORTE");
    work("OB3", "VIA SUR");
    assignment("OB1", "900");
    assignment("OB2", "900");
    assignment("OB3", "800");
    payroll("09", "09");
    branch("", "");
    worker({"71000111", "GOMEZ", "ANA", "900", "OB1"});
  }
  void TearDown() override {
    rt::setToday(0);
    DbTest::TearDown();
  }
  static void stored() {
    SBCT.clear();
    SBCT.IDF_SBC = "71000111";
    ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE), gadu::Benign);
  }
};

// A work that is not the contractor's opens his assignments only; the one
// chosen becomes the worker's work.
TEST_P(WorkerFormLookups, TheWorkIsChosenAmongTheContractorsAssignments) {
  runScript(R"(
call TEVR:FRMSBCT@F request 2
window "Registro de Trabajadores"
type ?SBCT:CDG_OBR "OB3"
window "Seleccionar Obra del Contratista"
expect rows ?BROWSE:1 2
expect row ?BROWSE:1 1 "OB1|EDIFICIO CENTRAL|900"
expect row ?BROWSE:1 2 "OB2|PUENTE NORTE|900"
choose ?BROWSE:1 2
window "Registro de Trabajadores"
expect ?SBCT:CDG_OBR "OB2"
press ?OK
expect response 1
)");
  stored();
  EXPECT_EQ(SBCT.CDG_OBR.clip(), "OB2");
  EXPECT_EQ(SBCT.IDF_CTR.clip(), "900");
}

// An unknown bank opens the banks list; the bank and the branch chosen
// under it pass the form's bank-branch check together.
TEST_P(WorkerFormLookups, TheBankListGivesTheWorkerABankAndItsBranch) {
  ACCESS_BCO.PrimeRecord();
  BCO.BANCO = "05";
  BCO.DESCRIPCION = "BANCO CENTRO";
  insert(ACCESS_BCO);
  ACCESS_BCO.PrimeRecord();
  BCO.BANCO = "07";
  BCO.DESCRIPCION = "BANCO SUR";
  insert(ACCESS_BCO);
  branch("07", "01");
  branch("07", "02");
  runScript(R"(
call TEVR:FRMSBCT@F request 2
window "Registro de Trabajadores"
type ?SBCT:BANCO "09"
window "Bancos"
select ?BROWSE:1 2
expect rows ?LIST 2
select ?LIST 2
press ?Select:2
window "Registro de Trabajadores"
expect ?SBCT:BANCO "07"
expect ?SBCT:SUCURSAL "02"
press ?OK
expect response 1
)");
  stored();
  EXPECT_EQ(SBCT.BANCO.clip(), "07");
  EXPECT_EQ(SBCT.SUCURSAL.clip(), "02");
}

TEVRA_DB_TEST_SUITE(WorkerFormLookups);

}  // namespace
