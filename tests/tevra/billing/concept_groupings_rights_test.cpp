// Concept groupings under the user's rights: the update buttons of both
// lists follow the add, change and delete rights, and without any right
// every form opens in view mode, saves nothing and looks nothing up.
#include <gtest/gtest.h>

#include <string>

#include "gadu/tables/billing.h"
#include "kajto/kajto.h"
#include "support/dbtest.h"
#include "support/rights_fakes.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::runScript;

using tevra::test::FakeStore;  // the same rights for every procedure; no control rules
using tevra::test::StoreScope;

// Seeds one grouping with one member, then runs the groupings list under a FakeStore whose rights
// differ by test. One test turns each set of rights into expected button visibility. The other
// drives both change forms without update rights and reads the rows back afterwards. Each store is
// a local that must stay alive while its StoreScope has it installed.
class ConceptGroupingRights : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ACCESS_ACFF.PrimeRecord();
    ACFF.AGR_CPF = "HEXT";
    ACFF.DSC_ACF = "HORAS EXTRA";
    ASSERT_EQ(ACCESS_ACFF.TryInsert(), gadu::Benign) << ACCESS_ACFF.errorText();
    ACCESS_AGFF.PrimeRecord();
    AGFF.AGR_CPF = "HEXT";
    AGFF.CDG_CPF = "HE01";
    AGFF.SUM_RST = "+";
    ASSERT_EQ(ACCESS_AGFF.TryInsert(), gadu::Benign) << ACCESS_AGFF.errorText();
  }
};

// The flags after the first switch Insert, Change and Delete in that order. The last flag matters
// when those three are false: with it true, as in "view only", the buttons are hidden, while the
// next test has it false and finds ?Change:3 visible.
TEST_P(ConceptGroupingRights, EachRightShowsItsButtonsInBothLists) {
  struct Case {
    const char* name;
    kajto::Rights rights;
    const char* insert;
    const char* change;
    const char* remove;
  } cases[] = {
      {"view only", {true, false, false, false, true}, "hidden", "hidden", "hidden"},
      {"add only", {true, true, false, false, false}, "visible", "hidden", "hidden"},
      {"change and delete", {true, false, true, true, false}, "hidden", "visible", "visible"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The store is declared before the scope, so the scope ends first and puts the former store
    // back before this one is destroyed.
    FakeStore store(c.rights);
    StoreScope scope(&store);
    std::string checks;
    // The suffix ":3" names the buttons of the groupings list, the bare names those of the
    // concepts list. "add only" thus yields "expect visible ?Insert:3", "expect hidden ?Change:3"
    // and so on, six lines per case.
    for (const char* list : {":3", ""}) {
      checks += std::string("expect ") + c.insert + " ?Insert" + list + "\n";
      checks += std::string("expect ") + c.change + " ?Change" + list + "\n";
      checks += std::string("expect ") + c.remove + " ?Delete" + list + "\n";
    }
    runScript("call TEVR:BRWACFF@F request 0\nwindow \"Agrupacion de Conceptos \"\n" + checks + "close\n");
  }
}

TEST_P(ConceptGroupingRights, WithoutRightsTheFormsOnlyShow) {
  FakeStore store({true, false, false, false, false});
  StoreScope scope(&store);
  // ZZ99 is no billing concept, and typing one normally opens the concept list. Here the focus has
  // to stay on the code field.
  runScript(R"(
call TEVR:BRWACFF@F request 0
window "Agrupacion de Conceptos "
expect visible ?Change:3
press ?Change:3
window "Registro de Agrupacion de Conceptos "
expect status 2 "View Record"
type ?ACFF:DSC_ACF "CAMBIADA"
press ?OK
window "Agrupacion de Conceptos "
press ?Change
window "Registro de Conceptos Agrupados "
expect status 2 "View Record"
type ?AGFF:CDG_CPF "ZZ99"
expect focus ?AGFF:CDG_CPF
press ?OK
window "Agrupacion de Conceptos "
close
)");
  // The fetch refills the record from the table, so the old description shows that CAMBIADA was
  // not saved. Finding HE01 below shows that ZZ99 did not replace the member's key.
  ACFF.AGR_CPF = "HEXT";
  ASSERT_EQ(ACCESS_ACFF.TryFetch(ACFF.ACFFLLAVE), gadu::Benign);
  EXPECT_EQ(ACFF.DSC_ACF.clip(), "HORAS EXTRA");
  AGFF.AGR_CPF = "HEXT";
  AGFF.CDG_CPF = "HE01";
  EXPECT_EQ(ACCESS_AGFF.TryFetch(AGFF.AGFFLLAVE), gadu::Benign);
}

TEVRA_DB_TEST_SUITE(ConceptGroupingRights);

}  // namespace
