// The workers browse, on both engines: its sort orders by tab, the select
// mode, the refused delete and the buttons to the affiliations and the
// sibling windows.
#include <gtest/gtest.h>

#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/frame/procedure.h"
#include "tevra/script_support.h"
#include "tevra/workers/worker_form_support.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::workerforms;

std::vector<std::string> siblingSaw;
// Notes the worker held in SBCT at the moment of the call, which is how the browse hands over its
// highlighted row.
void siblingWindow() { siblingSaw.push_back(SBCT.IDF_SBC.clip()); }

// Three workers whose order changes with the key: 100, 200, 300 by identity number, but 300, 200,
// 100 by name, 200, 300, 100 by contractor and by payroll, and 100, 200, 300 by CDG_OFC.
class WorkersBrowse : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    standIn("PILO:WINCTP", &siblingWindow);
    siblingSaw.clear();
    ACCESS_SBCT.Open();
    worker({"300", "ALVAREZ", "ZOE", "C2", "OB1", "300"});
    // These two columns have no place in WorkerRow. They are set on the record just inserted,
    // still in SBCT, and stored with the update.
    SBCT.TP_CL = "0202";
    SBCT.CDG_OFC = "PINT";
    ASSERT_EQ(ACCESS_SBCT.TryUpdate(), gadu::Benign);
    worker({"100", "CASTRO", "LUIS", "C3", "OB1"});
    SBCT.TP_CL = "0303";
    SBCT.CDG_OFC = "ALBA";
    ASSERT_EQ(ACCESS_SBCT.TryUpdate(), gadu::Benign);
    worker({"200", "BERNAL", "ANA", "C1", "OB2"});
    SBCT.TP_CL = "0101";
    SBCT.CDG_OFC = "ELEC";
    ASSERT_EQ(ACCESS_SBCT.TryUpdate(), gadu::Benign);
  }
};

// With three rows, the first two settle the whole order.
TEST_P(WorkersBrowse, EachTabSortsByItsKeyAndTheFirstByIdentityNumber) {
  struct Case {
    int tab;
    const char* first;
    const char* second;
  };
  for (const Case& c : {Case{1, "100", "200"}, Case{2, "300", "200"}, Case{3, "200", "300"},
                        Case{4, "200", "300"}, Case{5, "100", "200"}}) {
    SCOPED_TRACE(c.tab);
    // Request 0 is plain browsing, so the select button must stay hidden on every tab.
    runScript(R"(
call TEVR:BRWSBCT@F request 0
window "Trabajadores"
tab ?CURRENTTAB )" + std::to_string(c.tab) + R"(
expect rows ?BROWSE:1 3
expect row ?BROWSE:1 1 ")" + c.first + R"("
expect row ?BROWSE:1 2 ")" + c.second + R"("
expect hidden ?Select:2
close
)");
  }
}

// No name equals "B". The locator goes to the first name not before it: past ALVAREZ to BERNAL,
// the second row.
TEST_P(WorkersBrowse, TheLocatorOfTheNameTabFindsTheNextName) {
  runScript(R"(
call TEVR:BRWSBCT@F request 0
window "Trabajadores"
tab ?CURRENTTAB 2
type ?SBCT:APL_NMB "B"
expect highlighted ?BROWSE:1 2
expect row ?BROWSE:1 2 "200" "BERNAL ANA" "C1" "OB2"
close
)");
}

// Request 4 makes the button visible; pressing it closes the browse with response 1.
TEST_P(WorkersBrowse, SelectModeLeavesTheChosenWorker) {
  runScript(R"(
call TEVR:BRWSBCT@F request 4
window "Trabajadores"
expect visible ?Select:2
select ?BROWSE:1 2
press ?Select:2
expect response 1
)");
  // The chosen worker is handed back through the SBCT buffer. Row 2 by identity number is 200.
  EXPECT_EQ(SBCT.IDF_SBC.clip(), "200");
  EXPECT_EQ(SBCT.APL_NMB.clip(), "BERNAL ANA");
}

// The browse keeps its delete button, and the refusal comes from the form it calls. The list must
// come back with all three rows.
TEST_P(WorkersBrowse, DeleteCallsTheWorkerFormWhichRefusesIt) {
  runScript(R"(
call TEVR:BRWSBCT@F request 0
window "Trabajadores"
select ?BROWSE:1 1
answer OK
press ?Delete:3
expect message "No se pueden borrar Trabajadores"
window "Trabajadores"
expect rows ?BROWSE:1 3
close
)");
  EXPECT_EQ(workersWithId("100").size(), 1u);
}

// In the order of the first tab, rows 1 and 3 are the workers 100 and 300. The fixture stores no
// employees, so both end in the same message.
TEST_P(WorkersBrowse, SocialSecurityNeedsThePayrollEmployeeOfTheWorker) {
  // Neither the blank code of worker 100 nor code 300 names an employee.
  runScript(R"(
call TEVR:BRWSBCT@F request 0
window "Trabajadores"
select ?BROWSE:1 1
answer OK
press ?Button7
expect message "Empleado no definido"
expect caption "Atencion"
select ?BROWSE:1 3
answer OK
press ?Button7
expect message "Empleado no definido"
window "Trabajadores"
close
)");
}

// Row 2 is worker 200, so one call with that number is expected.
TEST_P(WorkersBrowse, TheFoldersWindowSeesTheHighlightedWorker) {
  runScript(R"(
call TEVR:BRWSBCT@F request 0
window "Trabajadores"
select ?BROWSE:1 2
press ?Button9
window "Trabajadores"
close
)");
  EXPECT_EQ(siblingSaw, (std::vector<std::string>{"200"}));
}

TEVRA_DB_TEST_SUITE(WorkersBrowse);

}  // namespace
