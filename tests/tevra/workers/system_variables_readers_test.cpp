// The worker forms take their defaults from the system-variables row that
// the system-variables form shows and changes, also after that form changed
// it and with further rows in the table, on both engines.
#include <gtest/gtest.h>

#include <string>

#include "support/catalog_rows.h"
#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/frame/procedure.h"
#include "tevra/script_support.h"
#include "tevra/workers/worker_form_support.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::workerforms;

// Scripts run the forms, and the checks look at the values left in the global buffers SBCT and
// VSF, not at the tables. Each test first changes the system-variables row through its own form,
// then opens a reader form and cancels it, so nothing has to be saved for the defaults to be
// compared.
class SystemVariablesReaders : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    rt::setToday(day(2026, 12, 1));
    tevra::Globals().SavedWorkerId.clear();
    ACCESS_SBCT.Open();
    tevra::test::department("05", "ANTIOQUIA");
    tevra::test::city("05001", "05", "MEDELLIN");
    contractorOnWork();
    // The two rows differ in hours, salary and payroll type, so a form that reads the second one
    // fails the checks. The scripts expect the 0909 row.
    variables("8", "1000000", "0909");
    variables("9", "2000000", "0808");
  }
  void TearDown() override {
    rt::setToday(0);
    DbTest::TearDown();
  }
  static void variables(const char* hours, const char* salary, const char* payroll) {
    ACCESS_VSF.PrimeRecord();
    VSF.CIUDAD = "05001";
    VSF.JORNADA = rt::Decimal::parse(hours);
    VSF.SAL_MIN = rt::Decimal::parse(salary);
    VSF.TP_CL = payroll;
    VSF.COD_MOTIVO = "01";
    insert(ACCESS_VSF);
    // Empties the shared buffer, so values from the insert cannot pass for ones a form has read.
    VSF.clear();
  }
};

TEST_P(SystemVariablesReaders, TheWorkerFormsTakeTheRowTheSystemVariablesFormChanged) {
  std::string t = runScript(R"(
call TEVR:FRMVSF@F request 0
window "Registro de Variables"
expect status 2 "Record Will Be Changed"
expect ?VSF:TP_CL "0909"
type ?VSF:SAL_MIN "1300000"
type ?VSF:JORNADA "7.5"
press ?OK
expect response 1
)");
  struct Case {
    const char* call;
    const char* title;
    const char* steps;  // the new-worker check copies the defaults again
  };
  // In the second case the typed salary of 5 must give way to 1300000 once the identification is
  // entered.
  const Case cases[] = {
      {"TEVR:FRMSBCT@F", "Registro de Trabajadores", ""},
      {"TEVR:FRMSBCTCOB@F", "Registro de Trabajadores por Obra Contratista",
       "type ?SBCT:SLR_MNS \"5\"\ntype ?SBCT:IDF_SBC \"71000111\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    highlightAssignment("OB1", "900");
    t = runScript(std::string("call ") + c.call + " request 1\nwindow \"" + c.title + "\"\n" + c.steps +
                  "press ?Cancel\nexpect response 2\n");
    EXPECT_EQ(SBCT.SLR_MNS.dec(), rt::Decimal::parse("1300000")) << t;
    EXPECT_EQ(SBCT.HRS_DIA.dec(), rt::Decimal::parse("7.50"));
    // The script never typed this value, so it tells the changed row from the 0808 one.
    EXPECT_EQ(SBCT.TP_CL.clip(), "0909");
  }
}

// The contractor form reads the same row for its mirror row's city.
TEST_P(SystemVariablesReaders, TheContractorFormReadsTheRowTheSystemVariablesFormChanged) {
  std::string t = runScript(R"(
call TEVR:FRMVSF@F request 0
window "Registro de Variables"
type ?VSF:SAL_MIN "1300000"
press ?OK
expect response 1
)");
  // Without this, the values left by the first script could satisfy the checks even if the
  // contractor form read nothing.
  VSF.clear();
  t = runScript("call TEVR:FRMCTT@F request 1\nwindow \"Registro de Contratistas\"\npress ?Cancel\nexpect response 2\n");
  EXPECT_EQ(VSF.TP_CL.clip(), "0909") << t;
  EXPECT_EQ(VSF.SAL_MIN.dec(), rt::Decimal::parse("1300000"));
}

TEVRA_DB_TEST_SUITE(SystemVariablesReaders);

}  // namespace
