// Billing concepts (BRWCPF, FRMCPF) through the scripted display, on both
// engines.
#include <gtest/gtest.h>

#include "support/dbtest.h"
#include "tevra/billing/groupings_support.h"
#include "tevra/script_support.h"
#include "groupings_rows.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::billing;

// Enters, changes and picks billing concepts on the screens, then checks what the CPF table holds.
// Groupings are stored beforehand where a script types or picks their codes, because an unknown
// contractor or works code opens a list. A form called with request 2 works on the row that a
// TryFetch left in CPF, and select mode hands its choice back in that buffer. After a cancelled or
// refused insert the tests count rows instead.
class BillingConcepts : public tevra::test::DbTest {};

TEST_P(BillingConcepts, AConceptIsInsertedWithItsChoicesAsLetters) {
  contractorGrouping("ELEC", "ELECTRICISTAS");
  worksGrouping("OBDC", "Agrupacion de Obras");
  runScript(R"(
call TEVR:BRWCPF@F request 0
window "Conceptos de Facturacion"
expect hidden ?Select:2
press ?Insert:3
window "Registro de Conceptos de Facturacion"
expect status 2 "Insertando Conceptos de Facturacion"
type ?CPF:CDG_CPF "HE01"
choose ?CPF:TIP_CPF "Contratistas"
type ?CPF:DSC_CPF "HORAS EXTRAS"
type ?CPF:PRD_CPF "2"
type ?CPF:PLT_CLC "POL01"
type ?CPF:AGR_CTR "ELEC"
choose ?CPF:MNJ_CTR "Incluidos"
type ?CPF:AGR_OBR "OBDC"
choose ?CPF:MNJ_OBR "Excluidos"
type ?CPF:AGR_CPF_HRP "ZZ99"
type ?CPF:CND_PRD "12"
type ?CPF:PRC_DFC "-12.50"
type ?CPF:VLR_DFC "1500.25"
type ?CPF:VLR_TOPE "2500000.5"
press ?OK
window "Conceptos de Facturacion"
expect row ?BROWSE:1 1 "HE01|C|HORAS EXTRAS|2|POL01|12|ELEC|I|OBDC"
close
)");
  CPF.CDG_CPF = "HE01";
  ASSERT_EQ(ACCESS_CPF.TryFetch(CPF.CPFLLAVE), gadu::Benign);
  EXPECT_EQ(CPF.TIP_CPF.clip(), "C");
  EXPECT_EQ(CPF.MNJ_CTR.clip(), "I");
  EXPECT_EQ(CPF.MNJ_OBR.clip(), "E");
  EXPECT_EQ(CPF.AGR_CPF_HRP.clip(), "ZZ99");  // concept groupings are stored as typed
  EXPECT_EQ(CPF.CND_PRD.n(), 12);
  // The decimals are compared as text, which also checks the two places and the sign. VLR_TOPE is
  // read as a double; 2500000.5 has an exact binary form, so nothing is lost on the way.
  EXPECT_EQ(CPF.PRC_DFC.dec().str(), "-12.50");
  EXPECT_EQ(CPF.VLR_DFC.dec().str(), "1500.25");
  EXPECT_DOUBLE_EQ(CPF.VLR_TOPE.real(), 2500000.5);
}

TEST_P(BillingConcepts, AGroupingCodeThatIsNotThereOpensItsListToChoose) {
  contractorGrouping("ELEC", "ELECTRICISTAS");
  // By description ACABADOS would come first, by code PINT comes second. The script picks row 2
  // and expects PINT, so the order of the list is checked too.
  contractorGrouping("PINT", "ACABADOS");
  worksGrouping("OBDC", "Agrupacion de Obras");
  billingConcept("HE01", "HORAS EXTRAS");
  // Loads the row into CPF, since the change form is called without a list to pick it from.
  CPF.CDG_CPF = "HE01";
  ASSERT_EQ(ACCESS_CPF.TryFetch(CPF.CPFLLAVE), gadu::Benign);
  // After ELEC the form is still the current window, so a known code opens no list. NOPE stays in
  // the field when the list is closed; blanking it lets ?OK through, as a works grouping is
  // optional.
  std::string transcript = runScript(R"(
call TEVR:FRMCPF@F request 2
window "Registro de Conceptos de Facturacion"
type ?CPF:AGR_CTR "ELEC"
window "Registro de Conceptos de Facturacion"
type ?CPF:AGR_CTR "XXXX"
window "Agrupaciones de Contratista"
expect visible ?Select:2
select ?BROWSE:1 2
press ?Select:2
window "Registro de Conceptos de Facturacion"
expect ?CPF:AGR_CTR "PINT"
type ?CPF:AGR_OBR "NOPE"
window "Agrupaciones de Obras"
press ?Close
window "Registro de Conceptos de Facturacion"
expect focus ?CPF:AGR_OBR
expect ?CPF:AGR_OBR "NOPE"
type ?CPF:AGR_OBR ""
press ?OK
expect response 1
)");
  EXPECT_EQ(transcript.find("call TEVR:BRWACTF"), std::string::npos);  // called inside the module
  CPF.CDG_CPF = "HE01";
  ASSERT_EQ(ACCESS_CPF.TryFetch(CPF.CPFLLAVE), gadu::Benign);
  EXPECT_EQ(CPF.AGR_CTR.clip(), "PINT");
  EXPECT_EQ(CPF.AGR_OBR.clip(), "");
}

TEST_P(BillingConcepts, TheButtonBesideABlankWorksGroupingOpensTheListAndCancelKeepsItBlank) {
  worksGrouping("OBDC", "Agrupacion de Obras");
  // The button is pressed twice: closing the list leaves the field blank, and the second time its
  // only row is taken. The form is cancelled at the end, so no concept is stored.
  runScript(R"(
call TEVR:FRMCPF@F request 1
window "Registro de Conceptos de Facturacion"
press ?CallLookup:2
window "Agrupaciones de Obras"
expect visible ?Select:2
press ?Close
window "Registro de Conceptos de Facturacion"
expect ?CPF:AGR_OBR ""
press ?CallLookup:2
window "Agrupaciones de Obras"
press ?Select:2
window "Registro de Conceptos de Facturacion"
expect ?CPF:AGR_OBR "OBDC"
press ?Cancel
expect response 2
)");
  EXPECT_EQ(rows("CPF"), 0);
}

// The three refusals share one message text, so only the focus tells which field was missed.
TEST_P(BillingConcepts, ConceptCodeDescriptionAndPriorityAreRequired) {
  struct Case {
    const char* code;
    const char* description;
    const char* priority;
    const char* refused;
  };
  for (Case c : {Case{"", "HORAS", "1", "?CPF:CDG_CPF"}, Case{"HE01", "", "1", "?CPF:DSC_CPF"},
                 Case{"HE01", "HORAS", "", "?CPF:PRD_CPF"}}) {
    SCOPED_TRACE(c.refused);
    // A missing value is typed as empty text here, so the field is visited and left blank.
    runScript(std::string("call TEVR:FRMCPF@F request 1\n") + "type ?CPF:CDG_CPF \"" + c.code + "\"\n" +
              "type ?CPF:DSC_CPF \"" + c.description + "\"\n" + "type ?CPF:PRD_CPF \"" + c.priority + "\"\n" +
              "answer OK\npress ?OK\nexpect message \"" + tevra::billing::kRequiredText + "\"\n" +
              "window \"Registro de Conceptos de Facturacion\"\nexpect focus " + c.refused +
              "\npress ?Cancel\nexpect response 2\n");
    EXPECT_EQ(rows("CPF"), 0);
  }
}

// Each tab has its own order. By policy the rows are B002 (POLA), C003 (POLB) and A001 (POLC), so
// polb finds row 2; by description ALFA, MEDIO and ZETA put A001 last, so z finds row 3. A001 is
// then handed back, although it was row 1 on the first tab.
TEST_P(BillingConcepts, ByPolicyTheListIsOrderedAndLocatedInEitherCase) {
  billingConcept("A001", "ZETA", "POLC");
  billingConcept("B002", "ALFA", "POLA");
  billingConcept("C003", "MEDIO", "POLB");
  runScript(R"(
call TEVR:BRWCPF@F request 4
window "Conceptos de Facturacion"
expect visible ?Select:2
expect row ?BROWSE:1 1 "A001"
tab ?CURRENTTAB 3
expect row ?BROWSE:1 1 "B002"
expect row ?BROWSE:1 2 "C003"
expect row ?BROWSE:1 3 "A001"
type ?CPF:PLT_CLC "polb"
expect highlighted ?BROWSE:1 2
tab ?CURRENTTAB 2
expect row ?BROWSE:1 1 "B002||ALFA|1|POLA"
type ?CPF:DSC_CPF "z"
expect highlighted ?BROWSE:1 3
press ?Select:2
expect response 1
)");
  EXPECT_EQ(CPF.CDG_CPF.clip(), "A001");
}

TEST_P(BillingConcepts, TheHistoryKeyRecallsTheLastSavedConcept) {
  // The type is chosen as Obras but recalled as its stored letter O. The code is never recalled
  // and stays blank, so the other key presses did not fill it.
  runScript(R"(
call TEVR:FRMCPF@F request 1
window "Registro de Conceptos de Facturacion"
type ?CPF:CDG_CPF "HE01"
choose ?CPF:TIP_CPF "Obras"
type ?CPF:DSC_CPF "HORAS EXTRAS"
type ?CPF:PRD_CPF "1"
type ?CPF:CND_PRD "7"
type ?CPF:VLR_DFC "99.50"
press ?OK
expect response 1
call TEVR:FRMCPF@F request 1
window "Registro de Conceptos de Facturacion"
key ?CPF:DSC_CPF History
expect ?CPF:DSC_CPF "HORAS EXTRAS"
key ?CPF:TIP_CPF History
expect ?CPF:TIP_CPF "O"
key ?CPF:CND_PRD History
expect ?CPF:CND_PRD "7"
key ?CPF:VLR_DFC History
expect ?CPF:VLR_DFC "99.50"
key ?CPF:PRD_CPF History
expect ?CPF:PRD_CPF "1"
expect ?CPF:CDG_CPF ""
press ?Cancel
expect response 2
)");
  // The one row comes from the first form; the recalled values of the second were cancelled.
  EXPECT_EQ(rows("CPF"), 1);
}

TEVRA_DB_TEST_SUITE(BillingConcepts);

}  // namespace
