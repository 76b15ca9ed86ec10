// Contractor groupings (BRWACTF, FRMACTF, FRMACN) and the read-only list of
// contractors (TAGCTT) through the scripted display, on both engines.
#include <gtest/gtest.h>

#include "runtime/values.h"
#include "support/dbtest.h"
#include "tevra/script_support.h"
#include "groupings_rows.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::billing;

// Drives contractor groupings through their list and forms, and the contractors' consultation both
// from that list and by itself. Rows are seeded with helpers, a script works the windows, and the
// tables are then checked by key fetch or row count. Selections come back in the shared records
// ACTF and CTT, so they are read right after the script. A second fixture further down calls the
// member forms directly, without the list around them.
class ContractorGroupings : public tevra::test::DbTest {};

TEST_P(ContractorGroupings, AGroupingAndItsContractorsAreAddedFromTheList) {
  contractor("800100", "PEREZ GOMEZ JUAN");
  ACCESS_CTT.PrimeRecord();
  CTT.IDF_CTR = "800200";
  CTT.APL_NMB = "RUIZ DIAZ ANA";
  // Stored as a day number; the member list shows it as its last column, 15.03.2024.
  CTT.FCH_ING = static_cast<std::int32_t>(rt::dayNumber(2024, 3, 15));
  add(ACCESS_CTT);
  runScript(R"(
call TEVR:BRWACTF@F request 0
window "Agrupaciones de Contratista"
expect hidden ?Select:2
press ?Insert:3
window "Registro de Agrupaciones de contratista"
expect status 2 "Insertando Agrupaciones de contratista"
type ?ACTF:AGR_CTR "ELEC"
type ?ACTF:DSC_CTR "ELECTRICISTAS"
press ?OK
window "Agrupaciones de Contratista"
expect row ?BROWSE:1 1 "ELEC|ELECTRICISTAS"
expect rows ?LIST 0
press ?Insert
window "Registro de Contratistas Agrupaciones"
expect status 2 "Insertando Contratistas Agrupaciones"
expect ?ACTF:AGR_CTR "ELEC"
expect ?ACTF:DSC_CTR "ELECTRICISTAS"
type ?ACN:IDF_CTR "800200"
press ?OK
window "Agrupaciones de Contratista"
expect rows ?LIST 1
expect row ?LIST 1 "800200|RUIZ DIAZ ANA|15.03.2024"
close
)");
  // The fetch finds the member under its full key, and the count of 1 rules out a second row saved
  // under another key.
  ACN.AGR_CTR = "ELEC";
  ACN.IDF_CTR = "800200";
  EXPECT_EQ(ACCESS_ACN.TryFetch(ACN.ACNLLAVE), gadu::Benign);
  EXPECT_EQ(rows("ACN"), 1);
}

TEST_P(ContractorGroupings, TheMembersFollowTheGroupingAndTheLocatorsTheTab) {
  contractor("800100", "PEREZ GOMEZ JUAN");
  contractor("800200", "RUIZ DIAZ ANA");
  // The descriptions are picked so that the two tabs sort differently: by code ELEC, PINT, VACI,
  // and by description ACABADOS (PINT), ELECTRICISTAS (ELEC), MAMPOSTERIA (VACI).
  contractorGrouping("ELEC", "ELECTRICISTAS");
  contractorGrouping("PINT", "ACABADOS");
  contractorGrouping("VACI", "MAMPOSTERIA");
  // Added in descending order, so finding 800100 in row 1 shows that the list sorts by code and
  // not by insertion.
  contractorInGrouping("ELEC", "800200");
  contractorInGrouping("ELEC", "800100");
  contractorInGrouping("PINT", "800200");
  // On the first tab "v" goes to VACI in row 3, which has no members. On the second tab the
  // locator works on the description: "e" goes to ELECTRICISTAS in row 2 with two members, and row
  // 1 is then PINT with one.
  runScript(R"(
call TEVR:BRWACTF@F request 0
window "Agrupaciones de Contratista"
expect rows ?LIST 2
expect row ?LIST 1 "800100|PEREZ GOMEZ JUAN"
expect row ?LIST 2 "800200|RUIZ DIAZ ANA"
listkey ?LIST "8"
expect highlighted ?LIST 1
type ?ACTF:AGR_CTR "v"
expect highlighted ?BROWSE:1 3
expect rows ?LIST 0
tab ?CURRENTTAB 2
expect row ?BROWSE:1 1 "PINT|ACABADOS"
type ?ACTF:DSC_CTR "e"
expect highlighted ?BROWSE:1 2
expect rows ?LIST 2
select ?BROWSE:1 1
expect rows ?LIST 1
close
)");
}

TEST_P(ContractorGroupings, SelectModeHandsBackTheHighlightedGrouping) {
  contractor("800100", "PEREZ GOMEZ JUAN");
  contractorGrouping("ELEC", "ELECTRICISTAS");
  contractorGrouping("PINT", "ACABADOS");
  // PINT needs a member so that the script has a row to select in ?LIST before it presses
  // ?Select:2.
  contractorInGrouping("PINT", "800100");
  // The member selected last must not change what is handed back, which is the highlighted
  // grouping, PINT.
  runScript(R"(
call TEVR:BRWACTF@F request 4
window "Agrupaciones de Contratista"
expect visible ?Select:2
select ?BROWSE:1 2
select ?LIST 1
press ?Select:2
expect response 1
)");
  EXPECT_EQ(ACTF.AGR_CTR.clip(), "PINT");
}

TEST_P(ContractorGroupings, AGroupingWithMembersIsNotDeletedAndABlankContractorNeedsNoLookup) {
  contractor("800100", "PEREZ GOMEZ JUAN");
  contractorGrouping("ELEC", "ELECTRICISTAS");
  contractorInGrouping("ELEC", "800100");
  // Two answers are queued before OK: Yes for the confirmation and OK for the message that refuses
  // the deletion. Afterwards the member's contractor is blanked, and OK returns straight to the
  // list. The concept form differs here, as a blank code there opens the lookup.
  std::string transcript = runScript(R"(
call TEVR:BRWACTF@F request 0
window "Agrupaciones de Contratista"
press ?Delete:3
window "Registro de Agrupaciones de contratista"
answer Yes
answer OK
press ?OK
expect message "No se puede borrar el registro de la tabla ACTF porque tiene registros relacionados en la tabla ACN"
press ?Cancel
window "Agrupaciones de Contratista"
expect rows ?BROWSE:1 1
select ?LIST 1
press ?Change
window "Registro de Contratistas Agrupaciones"
type ?ACN:IDF_CTR ""
press ?OK
window "Agrupaciones de Contratista"
close
)");
  // Both counts stay at 1: the grouping was kept, and the change rewrote the member instead of
  // adding one.
  EXPECT_EQ(rows("ACTF"), 1);
  EXPECT_EQ(rows("ACN"), 1);
  // The blank contractor is now part of the member's key, so the row is found under ELEC and "".
  // The transcript is printed if it is not.
  ACN.AGR_CTR = "ELEC";
  ACN.IDF_CTR = "";
  EXPECT_EQ(ACCESS_ACN.TryFetch(ACN.ACNLLAVE), gadu::Benign) << transcript;
}

TEST_P(ContractorGroupings, MatricularGlobalOpensTheContractorsToConsultOnly) {
  // Added out of order, with values that tell the tabs apart: by code row 1 is 800100, while by
  // name (ALVAREZ) and by trade (CARP) it is 800200.
  contractor("800300", "ZAPATA LUIS", "PINT");
  contractor("800100", "PEREZ GOMEZ JUAN", "ELEC");
  contractor("800200", "ALVAREZ ANA", "CARP");
  contractorGrouping("ELEC", "ELECTRICISTAS");
  // Each tab has its own locator field: "8002" finds row 2 by code, "pe" finds PEREZ in row 2 by
  // name, and "p" finds PINT in row 3 by trade. ?Select:2 stays hidden because the list was opened
  // to consult.
  runScript(R"(
call TEVR:BRWACTF@F request 0
window "Agrupaciones de Contratista"
press ?Button10
window "Consulta de Contratistas"
expect hidden ?Select:2
expect row ?BROWSE:1 1 "800100|PEREZ GOMEZ JUAN"
type ?CTT:IDF_CTR "8002"
expect highlighted ?BROWSE:1 2
tab ?CURRENTTAB 2
expect row ?BROWSE:1 1 "800200|ALVAREZ ANA"
type ?CTT:APL_NMB "pe"
expect highlighted ?BROWSE:1 2
tab ?CURRENTTAB 3
expect row ?BROWSE:1 1 "800200"
type ?CTT:CDG_OFC "p"
expect highlighted ?BROWSE:1 3
press ?Close
window "Agrupaciones de Contratista"
expect rows ?BROWSE:1 1
close
)");
  // Consulting the contractors must put none of them into the grouping.
  EXPECT_EQ(rows("ACN"), 0);
  EXPECT_EQ(rows("ACTF"), 1);
}

// TEST_P bodies run only once their suite is instantiated, so a new fixture needs a line like this
// of its own.
TEVRA_DB_TEST_SUITE(ContractorGroupings);

}  // namespace

namespace {

// For forms and lists called directly by symbol, so no list has highlighted a grouping for them
// beforehand.
class GroupingMemberForms : public tevra::test::DbTest {};

// Without rights the member forms only show: their lookup buttons open no
// list of another subsystem, and no message comes up.
TEST_P(GroupingMemberForms, InViewModeTheLookupButtonOpensNoList) {
  worksGrouping("GR01", "NORTE");
  workInGrouping("GR01", "OB-001");
  contractorGrouping("ELEC", "ELECTRICISTAS");
  contractorInGrouping("ELEC", "800100");
  FakeStore store;
  // Only the first flag is set, which makes the forms open with the status "View Record".
  store.r = {true, false, false, false, false};
  StoreScope scope(&store);
  struct Case {
    const char* symbol;
    const char* title;
  };
  for (Case c : {Case{"TEVR:FRMAGO@F", "Registro de Obras Agrupaciones"},
                 Case{"TEVR:FRMACN@F", "Registro de Contratistas Agrupaciones"}}) {
    SCOPED_TRACE(c.symbol);
    // The same title is expected before and after ?CallLookup, so the script fails if another
    // window has come to the front.
    std::string transcript = runScript(std::string("call ") + c.symbol + " request 6\nwindow \"" + c.title +
                                       "\"\nexpect status 2 \"View Record\"\npress ?CallLookup\nwindow \"" +
                                       c.title + "\"\npress ?Cancel\nexpect response 2\n");
    EXPECT_EQ(transcript.find("message"), std::string::npos) << transcript;
    // The inner find gives the form's own opening, and the outer one starts a character later.
    // Finding nothing there means that no second window was opened, even briefly.
    EXPECT_EQ(transcript.find("open \"", transcript.find("open \"") + 1), std::string::npos) << transcript;
  }
}

TEST_P(GroupingMemberForms, TheContractorsConsultationHandsBackTheChosenContractorWhenSelecting) {
  contractor("800100", "PEREZ GOMEZ JUAN");
  contractor("800200", "ALVAREZ ANA");
  // The rows are in code order, so row 2 is 800200 although ALVAREZ comes first by name.
  runScript(R"(
call TEVR:TAGCTT@F request 4
window "Consulta de Contratistas"
expect visible ?Select:2
select ?BROWSE:1 2
press ?Select:2
expect response 1
)");
  EXPECT_EQ(CTT.IDF_CTR.clip(), "800200");
}

TEST_P(GroupingMemberForms, AContractorThatIsNotThereOpensTheContractorList) {
  contractor("800100", "PEREZ GOMEZ JUAN");
  contractorGrouping("ELEC", "ELECTRICISTAS");
  // Loads ELEC into the shared record before the call. The form must not take it as the member's
  // grouping, as the blank key at the end shows.
  ACTF.AGR_CTR = "ELEC";
  ASSERT_EQ(ACCESS_ACTF.TryFetch(ACTF.ACTFLLAVE), gadu::Benign);
  // Closing the list leaves the unknown 999 in the field with the focus on it. The lookup button
  // then replaces it with a contractor that exists, and only then is OK pressed.
  runScript(R"(
call TEVR:FRMACN@F request 1
window "Registro de Contratistas Agrupaciones"
type ?ACN:IDF_CTR "999"
window "Contratistas"
press ?Close
window "Registro de Contratistas Agrupaciones"
expect focus ?ACN:IDF_CTR
expect ?ACN:IDF_CTR "999"
press ?CallLookup
window "Contratistas"
select ?BROWSE:1 1
press ?Select:2
window "Registro de Contratistas Agrupaciones"
expect ?ACN:IDF_CTR "800100"
press ?OK
expect response 1
)");
  ACN.AGR_CTR = "";  // called on its own, not from a grouping's list
  ACN.IDF_CTR = "800100";
  EXPECT_EQ(ACCESS_ACN.TryFetch(ACN.ACNLLAVE), gadu::Benign);
}

TEVRA_DB_TEST_SUITE(GroupingMemberForms);

}  // namespace
