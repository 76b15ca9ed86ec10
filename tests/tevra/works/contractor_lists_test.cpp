// The contractor lists through the scripted display, on both engines: the
// sort order of each tab, the works of the highlighted contractor, select
// mode and the contractor form behind the update buttons.
#include <gtest/gtest.h>

#include "support/dbtest.h"
#include "tevra/script_support.h"
#include "tevra/works/contractor_support.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::contractors;

// The three contractors are chosen so that every tab gives another order: by id 100, 200, 300; by
// name 300 ALVAREZ, 200 BETANCUR, 100 CARDONA; by trade 200 ALBA, 100 ELEC, 300 PLOM. A changed or
// added row shifts the row numbers in the scripts below.
class ContractorLists : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    trade("PLOM", "PLOMERO");
    trade("ELEC", "ELECTRICISTA");
    trade("ALBA", "ALBANIL");
    // Inserted as 300, 100, 200, which is no tab's order, so a list that merely showed rows as
    // stored would fail.
    contractor("300", "ALVAREZ PEDRO", "PLOM");
    contractor("100", "CARDONA LUIS", "ELEC");
    contractor("200", "BETANCUR ANA", "ALBA");
  }
};

// Typed text moves the highlight to the first key at or after it, whatever its case: "car" finds
// CARDONA in row 3, "f" matches no trade and goes on to PLOM in row 3, and "150" goes on to 200 in
// row 2.
TEST_P(ContractorLists, EachTabSortsByItsOwnKey) {
  for (const char* symbol : {"TEVR:BRWCTT@F", "TEVR:BRWCTTS@F"}) {
    SCOPED_TRACE(symbol);
    runScript(std::string("call ") + symbol + R"( request 0
window "Contratistas"
expect tab ?CURRENTTAB 1
expect row ?BROWSE:1 1 "100|CARDONA LUIS"
expect row ?BROWSE:1 3 "300|ALVAREZ PEDRO"
tab ?CURRENTTAB 2
expect row ?BROWSE:1 1 "300|ALVAREZ PEDRO"
expect row ?BROWSE:1 2 "200|BETANCUR ANA"
type ?CTT:APL_NMB "car"
expect highlighted ?BROWSE:1 3
tab ?CURRENTTAB 3
expect row ?BROWSE:1 1 "200|BETANCUR ANA"
expect row ?BROWSE:1 3 "300|ALVAREZ PEDRO"
type ?CTT:CDG_OFC "f"
expect highlighted ?BROWSE:1 3
tab ?CURRENTTAB 1
type ?CTT:IDF_CTR "150"
expect highlighted ?BROWSE:1 2
close
)");
  }
}

// Contractor 100 has OBRA-LARGA-01 and OBRA03, while OBRA02 belongs to 300. Typing "obra02"
// therefore finds no such code in the list and lands on the next one, OBRA03 in row 2. Contractor
// 200 has no works and must empty the list.
TEST_P(ContractorLists, TheWorksListShowsTheHighlightedContractorsWorks) {
  work("OBRA-LARGA-01", "EDIFICIO CENTRAL");
  work("OBRA02", "PUENTE");
  work("OBRA03", "COLEGIO");
  assignment("OBRA-LARGA-01", "100", day(2026, 6, 30));
  assignment("OBRA03", "100");
  assignment("OBRA02", "300");
  // The work column ("@s6") shows the first six characters of a code.
  runScript(R"(
call TEVR:BRWCTT@F request 0
window "Contratistas"
expect rows ?List 2
expect row ?List 1 "OBRA-L|EDIFICIO CENTRAL||30.06.2026"
expect row ?List 2 "OBRA03|COLEGIO"
type ?COB:CDG_OBR "obra02"
expect highlighted ?List 2
select ?BROWSE:1 2
expect rows ?List 0
select ?BROWSE:1 3
expect rows ?List 1
expect row ?List 1 "OBRA02|PUENTE"
close
)");
}

TEST_P(ContractorLists, SelectModeLeavesTheChosenContractorInItsRecord) {
  for (const char* symbol : {"TEVR:BRWCTT@F", "TEVR:BRWCTTS@F"}) {
    SCOPED_TRACE(symbol);
    // Without this, the 200 left by the first symbol's pass would satisfy the check in the second.
    CTT.clear();
    runScript(std::string("call ") + symbol + R"( request 4
window "Contratistas"
expect visible ?Select:2
select ?BROWSE:1 2
press ?Select:2
expect response 1
)");
    EXPECT_EQ(CTT.IDF_CTR.clip(), "200");
    // Leaving select mode without a choice must answer 2, where choosing a row answered 1.
    runScript(std::string("call ") + symbol + R"( request 4
window "Contratistas"
press ?Close
expect response 2
)");
    runScript(std::string("call ") + symbol + R"( request 0
window "Contratistas"
expect hidden ?Select:2
close
)");
  }
}

// The new id 050 sorts before 100, so it becomes row 1 and CARDONA LUIS moves to row 2, which is
// why the change step selects row 2.
TEST_P(ContractorLists, TheUpdateButtonsRunTheContractorForm) {
  runScript(R"(
call TEVR:BRWCTTS@F request 0
window "Contratistas"
press ?Insert:3
window "Registro de Contratistas"
type ?CTT:IDF_CTR "050"
type ?CTT:APL_NMB "ZAPATA RAUL"
press ?OK
window "Contratistas"
expect rows ?BROWSE:1 4
expect row ?BROWSE:1 1 "050|ZAPATA RAUL"
select ?BROWSE:1 2
press ?Change:3
window "Registro de Contratistas"
expect ?CTT:IDF_CTR "100"
type ?CTT:APL_NMB "CARDONA LUIS E"
press ?OK
window "Contratistas"
expect row ?BROWSE:1 2 "100|CARDONA LUIS E"
close
)");
  // Beside the contractor itself, a SUC row must exist under the same id, for the added contractor
  // and for the changed one.
  EXPECT_TRUE(branchRow("050"));
  EXPECT_TRUE(branchRow("100"));
}

TEVRA_DB_TEST_SUITE(ContractorLists);

}  // namespace
