// The contractors-per-work browse through the scripted display, on both
// engines: the works of the highlighted contractor, the finishing button
// and the forms behind both lists' buttons.
#include <gtest/gtest.h>

#include <map>

#include "kajto/kajto.h"
#include "support/dbtest.h"
#include "support/rights_fakes.h"
#include "tevra/script_support.h"
#include "tevra/works/contractor_support.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::contractors;

using tevra::test::FakeStore;  // one group with the rights `r` and the control rules `rules`
using tevra::test::StoreScope;

// Contractor 100 has two works and 200 has none, so moving between the two rows switches the
// finishing button on and off. The end dates matter too: the finished row is looked up by the date
// of its assignment.
class ContractorWorksBrowse : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    work("OBRA01", "EDIFICIO CENTRAL");
    work("OBRA02", "PUENTE");
    contractor("100", "CARDONA LUIS");
    contractor("200", "BETANCUR ANA");
    assignment("OBRA01", "100", day(2026, 6, 30));
    assignment("OBRA02", "100", day(2026, 8, 31));
  }
  // Counts the CTTM rows by reading on from a blank key until Next fails. It overwrites the CTTM
  // buffer, so set key fields after calling it, not before.
  static int finishedRows() {
    CTTM.clear();
    ACCESS_CTTM.Set(CTTM.CTTMLLAVE, false);
    int n = 0;
    while (ACCESS_CTTM.Next() == gadu::Benign) ++n;
    return n;
  }
};

// The letters search by work code and not by name: "P" lies beyond both OBRA codes and stops at
// the last row, while "o" goes to the first, OBRA01.
TEST_P(ContractorWorksBrowse, AContractorWithoutAssignmentsCannotFinishAnything) {
  runScript(R"(
call TEVR:BRWCTTCOB@F request 0
window "Contratistas Obras"
expect row ?BROWSE:1 1 "100|CARDONA LUIS"
expect rows ?LIST 2
expect row ?LIST 1 "OBRA01|EDIFICIO CENTRAL||30.06.2026"
expect enabled ?BUTTON10
listkey ?LIST "P"
expect highlighted ?LIST 2
listkey ?LIST "o"
expect highlighted ?LIST 1
select ?BROWSE:1 2
expect rows ?LIST 0
expect disabled ?BUTTON10
select ?BROWSE:1 1
expect enabled ?BUTTON10
close
)");
}

// Four presses, one stored row. The first is declined, so its second answer closes the notice; the
// next one records OBRA01; the third finds it already finished; the last is refused because W1 is
// active on OBRA02. W2 does not hold up OBRA01, being withdrawn.
TEST_P(ContractorWorksBrowse, FinishingRecordsTheHighlightedAssignmentOnce) {
  worker("W1", "100", "OBRA02", 0);          // active on the other work
  worker("W2", "100", "OBRA01", day(2026, 5, 1));  // withdrawn
  std::string t = runScript(R"(
call TEVR:BRWCTTCOB@F request 0
window "Contratistas Obras"
select ?LIST 1
answer No
answer OK
press ?BUTTON10
expect message "Porceso No Continuado "
window "Contratistas Obras"
expect focus ?BUTTON10
answer OK
press ?BUTTON10
expect caption "Finaliza Obra"
window "Contratistas Obras"
answer OK
answer OK
press ?BUTTON10
expect message "Obra Ya Finalizada"
window "Contratistas Obras"
select ?LIST 2
answer OK
answer OK
press ?BUTTON10
expect message "Obra con Trabajadores"
window "Contratistas Obras"
expect rows ?LIST 2
close
)");
  EXPECT_EQ(finishedRows(), 1) << t;
  // The key is work, contractor and final date, and the date is the assignment's own end,
  // 30.06.2026.
  CTTM.clear();
  CTTM.CDG_OBR = "OBRA01";
  CTTM.IDF_CTR = "100";
  CTTM.FCH_FNL = day(2026, 6, 30);
  EXPECT_TRUE(found(ACCESS_CTTM, CTTM.CTTMLLAVE));
}

// Each list has its own buttons: ?Insert adds an assignment for the highlighted contractor 200,
// while ?Change:3 opens the form of the contractor itself.
TEST_P(ContractorWorksBrowse, TheWorksButtonsRunTheAssignmentFormOnTheHighlightedContractor) {
  runScript(R"(
call TEVR:BRWCTTCOB@F request 0
window "Contratistas Obras"
select ?BROWSE:1 2
press ?Insert
window "Registro de Contratistas Obras"
expect status 2 "Insertando Contratistas Obras"
expect ?CTT:IDF_CTR "200"
type ?COB:CDG_OBR "OBRA02"
press ?OK
window "Contratistas Obras"
expect rows ?LIST 1
expect row ?LIST 1 "OBRA02|PUENTE"
press ?Change:3
window "Registro de Contratistas"
expect ?CTT:IDF_CTR "200"
press ?Cancel
window "Contratistas Obras"
close
)");
  COB.clear();
  COB.CDG_OBR = "OBRA02";
  COB.IDF_CTR = "200";
  EXPECT_TRUE(found(ACCESS_COB, COB.COBLLAVE));
}

// The second tab sorts by name, so BETCANUR's row comes first there and the choice must give 200,
// not the 100 that leads the first tab.
TEST_P(ContractorWorksBrowse, SelectModeHandsBackTheContractor) {
  CTT.clear();
  runScript(R"(
call TEVR:BRWCTTCOB@F request 4
window "Contratistas Obras"
tab ?CURRENTTAB 2
expect row ?BROWSE:1 1 "200|BETANCUR ANA"
select ?BROWSE:1 1
press ?Select:2
expect response 1
)");
  EXPECT_EQ(CTT.IDF_CTR.clip(), "200");
}

// Contractor 100 has works, so the button would normally be enabled. Selecting another work must
// not switch it back on against the rule.
TEST_P(ContractorWorksBrowse, AFinishingButtonTheRightsDisabledStaysDisabled) {
  FakeStore store;
  store.rules["?Button10"] = "1D";
  // The scope holds a pointer to the store. Declared after it, the scope is destroyed first, so
  // the pointer stays valid throughout.
  StoreScope scope(&store);
  runScript(R"(
call TEVR:BRWCTTCOB@F request 0
window "Contratistas Obras"
expect rows ?LIST 2
expect disabled ?BUTTON10
select ?LIST 2
expect disabled ?BUTTON10
close
)");
}

TEST_P(ContractorWorksBrowse, OpenedToViewOrWithoutTheChangeRightNothingIsFinished) {
  struct Case {
    const char* what;
    int request;
    kajto::Rights rights;
  };
  // The rights are given by position, so these lists depend on the member order of kajto::Rights.
  // The first case keeps the default rights and differs only in its request.
  const Case cases[] = {
      {"opened to view", 6, {}},
      {"without the change right", 0, {true, true, false, true, false}},
      {"view only", 0, {true, false, false, false, true}},
      {"no rights at all", 0, {true, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeStore store;
    store.r = c.rights;
    StoreScope scope(&store);
    runScript("call TEVR:BRWCTTCOB@F request " + std::to_string(c.request) + R"(
window "Contratistas Obras"
expect rows ?LIST 2
expect disabled ?BUTTON10
select ?LIST 2
expect disabled ?BUTTON10
close
)");
    EXPECT_EQ(finishedRows(), 0);
  }
}

// Taking away this one right hides the delete button of both lists, while the insert and change
// buttons checked here stay visible.
TEST_P(ContractorWorksBrowse, WithoutTheDeleteRightNeitherListDeletes) {
  FakeStore store;
  store.r.erase = false;
  StoreScope scope(&store);
  runScript(R"(
call TEVR:BRWCTTCOB@F request 0
window "Contratistas Obras"
expect hidden ?Delete:3
expect hidden ?Delete
expect visible ?Insert
expect visible ?Change:3
close
)");
}

TEVRA_DB_TEST_SUITE(ContractorWorksBrowse);

}  // namespace
