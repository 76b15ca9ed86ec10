// A salary below zero is refused wherever one is typed in the worker
// procedures, on both engines: the message names the field, the focus stays
// on it, OK saves nothing and nothing is written.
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

// Types a negative salary into the worker forms and the withdrawal form and checks both the
// refusal on screen and the tables behind it. SetUp stores the contractor, work, payroll and
// system rows the forms rely on; each case then clears the worker tables, seeds a row if it is a
// change, and runs one script built from the case. Counts and stored salaries are read with plain
// SQL through a separate file manager, WQBS, and compared as text.
class NegativeSalaries : public tevra::test::DbTest {
 protected:
  // Today is fixed at 1 December 2026, one day after the withdrawal date the scripts type. The
  // four files opened here stay open for the whole test and are closed again in TearDown, so the
  // two lists must match.
  void SetUp() override {
    DbTest::SetUp();
    rt::setToday(day(2026, 12, 1));
    GLO.USUARIO = "OPERADOR";
    tevra::Globals().SavedWorkerId.clear();
    for (auto* f : {&ACCESS_SBCT, &ACCESS_SMR, &ACCESS_EMP, &ACCESS_HSL}) f->Open();
    contractorOnWork();
    payrollType("09");
    payroll("09", "09");
    branch("", "");
    systemVariables("8", "1300000", "0909");
  }
  void TearDown() override {
    for (auto* f : {&ACCESS_SBCT, &ACCESS_SMR, &ACCESS_EMP, &ACCESS_HSL}) f->Close();
    rt::setToday(0);
    DbTest::TearDown();
  }
  static std::string count(const char* table) {
    gadu::FileManager& wqbs = gadu::access("WQBS");
    EXPECT_EQ(wqbs.Sql(std::string("SELECT COUNT(*) FROM ") + table), gadu::Benign) << wqbs.errorText();
    EXPECT_EQ(wqbs.Next(), gadu::Benign);
    return wqbs.resultRow().at(0);
  }
  // Reads the first row only, which is enough because a case leaves a single row in the table it
  // checks.
  static std::string storedSalary(const char* table) {
    gadu::FileManager& wqbs = gadu::access("WQBS");
    EXPECT_EQ(wqbs.Sql(std::string("SELECT SLR_MNS FROM ") + table), gadu::Benign) << wqbs.errorText();
    EXPECT_EQ(wqbs.Next(), gadu::Benign);
    return rt::trim(wqbs.resultRow().at(0));
  }
};

// Covers insert (request 1) and change (request 2) for each form. An insert must leave its table
// empty, and a change must leave the stored 1000000 as it was.
TEST_P(NegativeSalaries, TheWorkerFormsAndTheWithdrawalFormRefuseThem) {
  struct Case {
    const char* what;
    const char* call;    // with its request
    const char* before;  // the steps before the salary is typed
    const char* table;
    const char* storedBefore;  // the stored salary ("" for no row)
  };
  const Case cases[] = {
      {"new worker", "TEVR:FRMSBCT@F request 1",
       "type ?SBCT:IDF_SBC \"71000111\"\ntype ?SBCT:APELLIDO \"GOMEZ\"\ntype ?SBCT:IDF_CTR \"900\"\n"
       "type ?SBCT:CDG_OBR \"OB1\"\n",
       "SBCT", ""},
      {"worker changed", "TEVR:FRMSBCT@F request 2", "", "SBCT", "1000000"},
      {"new worker on the assignment", "TEVR:FRMSBCTCOB@F request 1",
       "type ?SBCT:IDF_SBC \"71000111\"\ntype ?SBCT:APELLIDO \"GOMEZ\"\n", "SBCT", ""},
      {"worker changed on the assignment", "TEVR:FRMSBCTCOB@F request 2", "", "SBCT", "1000000"},
      {"new withdrawal row", "TEVR:FRMSMR@F request 1", "type ?SMR:FCH_RET \"30.11.2026\"\n", "SMR", ""},
      {"withdrawal row changed", "TEVR:FRMSMR@F request 2", "", "SMR", "1000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows of the case before would spoil the counts below, so the tables are emptied first. The
    // table is named in the statement, so one file manager can clear all four.
    for (const char* t : {"SBCT", "SMR", "EMP", "HSL"})
      ASSERT_EQ(ACCESS_SBCT.Sql(std::string("DELETE FROM ") + t), gadu::Benign);
    tevra::Globals().SavedWorkerId.clear();
    // The table of the case decides both the salary field that is typed into and the kind of row
    // that is seeded.
    const bool withdrawal = std::string(c.table) == "SMR";
    const std::string field = withdrawal ? "?SMR:SLR_MNS" : "?SBCT:SLR_MNS";
    if (*c.storedBefore) {
      if (withdrawal) {
        ACCESS_SMR.PrimeRecord();
        SMR.IDF_SBC = "71000111";
        SMR.FCH_RET = static_cast<std::int64_t>(day(2026, 11, 30));
        SMR.SLR_MNS = rt::Decimal::parse(c.storedBefore);
        insert(ACCESS_SMR);
      } else {
        // The update below works on the SBCT record that this call leaves in the buffer; it adds
        // the salary and the payroll type to the row just stored.
        worker({"71000111", "GOMEZ", "ANA", "900", "OB1", "71000111"});
        SBCT.SLR_MNS = rt::Decimal::parse(c.storedBefore);
        SBCT.TP_CL = "0909";
        ASSERT_EQ(ACCESS_SBCT.TryUpdate(), gadu::Benign);
      }
    }
    highlightAssignment("OB1", "900");
    const std::string refusal = "Salario Mensual no puede ser negativo";
    // The refusal is expected twice, once when the salary is typed and once on OK, and each
    // message needs its own answer placed before the step that raises it. The form is then left
    // with Cancel.
    const std::string t = runScript(std::string("call ") + c.call + "\n" + c.before + "answer OK\ntype " + field +
                                    " \"-1300000\"\nexpect message \"" + refusal +
                                    "\"\nexpect caption \"Revise\"\nexpect focus " + field +
                                    "\nanswer OK\npress ?OK\nexpect message \"" + refusal + "\"\nexpect focus " +
                                    field + "\npress ?Cancel\nexpect response 2\n");
    EXPECT_EQ(count(c.table), *c.storedBefore ? "1" : "0") << t;
    if (*c.storedBefore) {
      EXPECT_EQ(storedSalary(c.table), c.storedBefore);
    }
    // A refused save must not go on to create an employee or a salary history row either.
    EXPECT_EQ(count("EMP"), "0");
    EXPECT_EQ(count("HSL"), "0");
    // A withdrawal case may hold its own seeded row in SMR, and the count above has already
    // checked that table.
    if (!withdrawal) {
      EXPECT_EQ(count("SMR"), "0");
    }
  }
}

// A salary of zero or above is taken: the refusal is only for a salary below
// zero.
TEST_P(NegativeSalaries, ZeroOrMoreIsTaken) {
  // Zero is the lowest salary taken, so it marks the edge of the rule; 1400000 stands for an
  // ordinary one.
  for (const char* salary : {"0", "1400000"}) {
    SCOPED_TRACE(salary);
    // Leaves the row saved in this round as the only one, so the salary read back cannot be that
    // of the round before.
    ASSERT_EQ(ACCESS_SMR.Sql("DELETE FROM SMR"), gadu::Benign);
    const std::string t = runScript(std::string("call TEVR:FRMSMR@F request 1\n") +
                                    "type ?SMR:FCH_RET \"30.11.2026\"\ntype ?SMR:SLR_MNS \"" + salary +
                                    "\"\npress ?OK\nexpect response 1\n");
    EXPECT_EQ(storedSalary("SMR"), salary) << t;
  }
}

TEVRA_DB_TEST_SUITE(NegativeSalaries);

}  // namespace
