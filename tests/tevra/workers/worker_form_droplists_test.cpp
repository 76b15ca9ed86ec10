// The drop lists of the two worker forms store the letter of the entry
// chosen by its text, and show the entry of the letter stored, on both
// engines.
#include <gtest/gtest.h>

#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/frame/procedure.h"
#include "tevra/script_support.h"
#include "tevra/workers/worker_form_support.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::workerforms;

// Shows that the drop lists store letters while the form displays texts. The fixture inserts the
// assignment, payroll and blank branch the worker form works with; the test then chooses entries
// in the change form, reads the row back by SBCTLLAVE and reopens it in view mode to see the
// letters turned into texts again.
class WorkerFormDropLists : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    tevra::Globals().SavedWorkerId.clear();
    ACCESS_SBCT.Open();
    ACCESS_SMR.Open();
    contractorOnWork();
    payroll("09", "09");
    branch("", "");
  }
};

TEST_P(WorkerFormDropLists, TheChosenEntriesAreStoredAsTheirLettersAndShownAgain) {
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1"});
  // The update works on the row worker() left in the buffer, so the form opens with a stored
  // letter to show.
  SBCT.CLF_SBC = "B";
  ASSERT_EQ(ACCESS_SBCT.TryUpdate(), gadu::Benign);
  std::string t = runScript(R"(
call TEVR:FRMSBCT@F request 2
window "Registro de Trabajadores"
expect ?SBCT:CLF_SBC "Bueno"
choose ?SBCT:CLF_SBC "Malo"
choose ?SBCT:IDF_CNT "Si"
choose ?SBCT:IDF_PAP "No"
choose ?SBCT:PROP_CTA "Ajena"
choose ?SBCT:TIPO_CTA "Cash"
press ?OK
expect response 1
)");
  SBCT.clear();
  SBCT.IDF_SBC = "71000111";
  ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE), gadu::Benign) << t;
  EXPECT_EQ(SBCT.CLF_SBC.clip(), "M");
  EXPECT_EQ(SBCT.IDF_CNT.clip(), "S");
  EXPECT_EQ(SBCT.IDF_PAP.clip(), "N");
  EXPECT_EQ(SBCT.PROP_CTA.clip(), "A");
  // The letter need not be the entry's first: Cash is stored as H.
  EXPECT_EQ(SBCT.TIPO_CTA.clip(), "H");
  // The fetch above left the worker in SBCT, and request 6 shows that record.
  runScript(R"(
call TEVR:FRMSBCT@F request 6
window "Registro de Trabajadores"
expect ?SBCT:CLF_SBC "Malo"
expect ?SBCT:TIPO_CTA "Cash"
expect ?SBCT:PROP_CTA "Ajena"
press ?Cancel
)");
}

TEVRA_DB_TEST_SUITE(WorkerFormDropLists);

}  // namespace
