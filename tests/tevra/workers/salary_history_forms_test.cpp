// A salary changed in either worker form and confirmed (or not) in the
// salary-change confirmation, on both engines: the history row of the
// salary in force keeps it (also a row first written by this save, for a
// worker whose employee was never synchronised), a confirmed change adds the
// row of its date.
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

class SalaryHistoryForms : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    rt::setToday(day(2026, 12, 1));
    GLO.USUARIO = "OPERADOR";
    tevra::Globals().SavedWorkerId.clear();
    for (auto* f : {&ACCESS_SBCT, &ACCESS_EMP, &ACCESS_HSL, &ACCESS_PSS, &ACCESS_CAT, &ACCESS_TNM}) f->Open();
    contractorOnWork();
    payroll("09", "09");
    branch("", "");
    systemVariables("8", "1300000", "0909");
    ACCESS_PSS.PrimeRecord();
    PSS.NOVED_RET = "RET";
    PSS.NOVED_VSP = "VSP";
    insert(ACCESS_PSS);
    ACCESS_CAT.PrimeRecord();
    CAT.ANO = "2026";
    CAT.MES = "12";
    CAT.TIPO_PLANILLA = "I";
    insert(ACCESS_CAT);
  }
  void TearDown() override {
    for (auto* f : {&ACCESS_SBCT, &ACCESS_EMP, &ACCESS_HSL, &ACCESS_PSS, &ACCESS_CAT, &ACCESS_TNM}) f->Close();
    rt::setToday(0);
    DbTest::TearDown();
  }
  static std::string scalar(const std::string& sql) {
    gadu::FileManager& wqbs = gadu::access("WQBS");
    EXPECT_EQ(wqbs.Sql(sql), gadu::Benign) << wqbs.errorText();
    EXPECT_EQ(wqbs.Next(), gadu::Benign);
    return rt::trim(wqbs.resultRow().at(0));
  }
};

TEST_P(SalaryHistoryForms, TheFormerRowKeepsItsSalary) {
  struct Case {
    const char* call;
    bool confirm;
    bool synchronised;  // the payroll type registered when the worker was added
  };
  const Case cases[] = {{"TEVR:FRMSBCT@F", true, true},     {"TEVR:FRMSBCT@F", false, true},
                        {"TEVR:FRMSBCTCOB@F", true, true},  {"TEVR:FRMSBCTCOB@F", false, true},
                        {"TEVR:FRMSBCT@F", true, false},    {"TEVR:FRMSBCTCOB@F", true, false},
                        {"TEVR:FRMSBCTCOB@F", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + (c.confirm ? " confirmed" : " cancelled") +
                 (c.synchronised ? "" : ", no employee before"));
    for (const char* t : {"SBCT", "EMP", "HSL", "TNM"})
      ASSERT_EQ(ACCESS_SBCT.Sql(std::string("DELETE FROM ") + t), gadu::Benign);
    tevra::Globals().SavedWorkerId.clear();
    rt::setToday(day(2026, 11, 20));
    if (c.synchronised) payrollType("09");
    highlightAssignment("OB1", "900");
    std::string t = runScript(std::string("call TEVR:FRMSBCT@F request 1\n") +
                              "type ?SBCT:IDF_SBC \"71000111\"\ntype ?SBCT:APELLIDO \"GOMEZ\"\n"
                              "type ?SBCT:IDF_CTR \"900\"\ntype ?SBCT:CDG_OBR \"OB1\"\n"
                              "type ?SBCT:FCH_ING \"15.11.2026\"\n" +
                              (c.synchronised ? "" : "answer OK\n") + "press ?OK\nexpect response 1\n");
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM HSL"), c.synchronised ? "1" : "0") << t;
    if (!c.synchronised) payrollType("09");
    rt::setToday(day(2026, 12, 1));
    auto rows = workersWithId("71000111");
    ASSERT_EQ(rows.size(), 1u);
    SBCT.CNSSBCT = rows[0].consecutive;
    ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE0), gadu::Benign);
    highlightAssignment("OB1", "900");
    t = runScript(std::string("call ") + c.call + " request 2\n" +
                  "type ?SBCT:SLR_MNS \"1500000\"\npress ?OK\n"
                  "window \"Confirmar Cambio de Salario de Empleados\"\n" +
                  (c.confirm ? "press ?Button1\n" : "press ?Cancel\n") + "expect response 1\n");
    // The entry date's row: its salary kept, or (cancelled) the new one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HSL WHERE FECHA = (SELECT MIN(FECHA) FROM HSL) AND SALARIO = " +
                     std::string(c.confirm ? "1300000" : "1500000")),
              "1")
        << t;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HSL"), c.confirm ? "2" : "1") << t;
    // One row with the new salary, the one the employee points at.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HSL WHERE SALARIO = 1500000"), "1") << t;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM EMP, HSL WHERE EMP.CNSHSL = HSL.CNSHSL AND HSL.SALARIO = 1500000"), "1");
  }
}

TEVRA_DB_TEST_SUITE(SalaryHistoryForms);

}  // namespace
