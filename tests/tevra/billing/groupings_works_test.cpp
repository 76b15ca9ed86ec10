// Works groupings (BRWAOB, FRMAOB, FRMAGO) through the scripted display, on
// both engines.
#include <gtest/gtest.h>

#include "support/dbtest.h"
#include "tevra/billing/groupings_support.h"
#include "tevra/script_support.h"
#include "groupings_rows.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::billing;

// Runs the works groupings windows by script and then reads the AOB and AGO tables directly, so a
// test can check both what the windows show and what is stored. The row helpers, the windows and
// the checks all share the global record buffers AOB and AGO, so a check sets the key fields again
// before it fetches. The later fixtures cover the lookup of a work from inside the member form,
// where the works form writes rows of its own under "OBDC" while the member form is still open.
class WorksGroupings : public tevra::test::DbTest {};

TEST_P(WorksGroupings, AGroupingAndItsWorksAreAddedFromTheList) {
  work("OB-001", "EDIFICIO CENTRAL");
  // Only this work is put in the grouping; OB-001 stays out, so the member list has to show one
  // row and not every work.
  work("OB-002", "PUENTE NORTE");
  runScript(R"(
call TEVR:BRWAOB@F request 0
window "Agrupaciones de Obras"
expect hidden ?Select:2
expect rows ?BROWSE:1 0
press ?Insert:3
window "Registro de Agrupaciones de Obras"
expect status 2 "Insertando Agrupaciones de Obras"
type ?AOB:AGR_OBR "GR01"
type ?AOB:DSC_AOB "OBRAS DEL NORTE"
press ?OK
window "Agrupaciones de Obras"
expect row ?BROWSE:1 1 "GR01|OBRAS DEL NORTE"
expect rows ?LIST 0
press ?Insert
window "Registro de Obras Agrupaciones"
expect status 2 "Insertando Obras Agrupaciones"
expect ?AOB:AGR_OBR "GR01"
expect ?AOB:DSC_AOB "OBRAS DEL NORTE"
type ?AGO:CDG_OBR "OB-002"
press ?OK
window "Agrupaciones de Obras"
expect rows ?LIST 1
expect row ?LIST 1 "OB-002|PUENTE NORTE"
close
)");
  // The windows leave their own values in AGO, so both parts of the key are set again. The fetch
  // proves that this pair is stored, and the count that nothing else is.
  AGO.AGR_OBR = "GR01";
  AGO.CDG_OBR = "OB-002";
  EXPECT_EQ(ACCESS_AGO.TryFetch(AGO.AGOLLAVE), gadu::Benign);
  EXPECT_EQ(rows("AGO"), 1);
}

TEST_P(WorksGroupings, TheWorksListFollowsTheGroupingAndKeepsWorksThatAreGone) {
  work("OB-001", "EDIFICIO CENTRAL");
  worksGrouping("GR01", "NORTE");
  worksGrouping("GR02", "SUR");
  worksGrouping("GR03", "VACIA");
  workInGrouping("GR01", "OB-001");
  workInGrouping("GR01", "OB-404");  // the work no longer exists
  // OB-001 belongs to two groupings, so the works list has to filter by grouping: going from GR01
  // to GR02 to GR03 takes it from two rows to one to none.
  workInGrouping("GR02", "OB-001");
  runScript(R"(
call TEVR:BRWAOB@F request 0
window "Agrupaciones de Obras"
expect rows ?LIST 2
expect row ?LIST 1 "OB-001|EDIFICIO CENTRAL"
expect row ?LIST 2 "OB-404|"
select ?BROWSE:1 2
expect rows ?LIST 1
select ?BROWSE:1 3
expect rows ?LIST 0
close
)");
}

TEST_P(WorksGroupings, ByDescriptionTheLetterTypedMovesToTheFirstDescriptionInEitherCase) {
  // The codes run A, B, C while the descriptions run C, M, Z, so the two tabs give different
  // orders: A001 is row 1 by code and row 3 by description.
  worksGrouping("A001", "ZONA RURAL");
  worksGrouping("B002", "CENTRO");
  worksGrouping("C003", "MONTAÑA");
  runScript(R"(
call TEVR:BRWAOB@F request 0
window "Agrupaciones de Obras"
expect row ?BROWSE:1 1 "A001"
tab ?CURRENTTAB 2
expect row ?BROWSE:1 1 "B002|CENTRO"
expect row ?BROWSE:1 2 "C003|MONTAÑA"
expect row ?BROWSE:1 3 "A001|ZONA RURAL"
listkey ?BROWSE:1 "m"
expect highlighted ?BROWSE:1 2
listkey ?BROWSE:1 "Z"
expect highlighted ?BROWSE:1 3
tab ?CURRENTTAB 1
listkey ?BROWSE:1 "b"
expect highlighted ?BROWSE:1 2
close
)");
}

TEST_P(WorksGroupings, SelectModeHandsBackTheHighlightedGrouping) {
  work("OB-001", "EDIFICIO CENTRAL");
  worksGrouping("GR01", "NORTE");
  worksGrouping("GR02", "SUR");
  workInGrouping("GR02", "OB-001");
  // Request 4 opens the list to choose from, which is when ?Select:2 shows. Highlighting a row of
  // the works list before the choice must not change which grouping is handed back.
  runScript(R"(
call TEVR:BRWAOB@F request 4
window "Agrupaciones de Obras"
expect visible ?Select:2
select ?BROWSE:1 2
select ?LIST 1
press ?Select:2
expect response 1
)");
  // The choice comes back in the global AOB record, so it is read before anything else loads that
  // buffer.
  EXPECT_EQ(AOB.AGR_OBR.clip(), "GR02");
}

TEST_P(WorksGroupings, BlankRequiredEntriesStopTheSave) {
  struct Case {
    const char* code;
    const char* description;
    const char* refused;
  };
  // Each case leaves one entry blank and fills the other, so the refusal and the focus can only
  // come from the blank one.
  for (Case c : {Case{"", "NORTE", "?AOB:AGR_OBR"}, Case{"GR01", "", "?AOB:DSC_AOB"}}) {
    SCOPED_TRACE(c.refused);
    // The answer is queued before OK is pressed, because the message appears while the press is
    // being handled.
    runScript(std::string("call TEVR:FRMAOB@F request 1\n") + "type ?AOB:AGR_OBR \"" + c.code + "\"\n" +
              "type ?AOB:DSC_AOB \"" + c.description + "\"\n" + "answer OK\npress ?OK\n" +
              "expect message \"" + tevra::billing::kRequiredText + "\"\n" +
              "window \"Registro de Agrupaciones de Obras\"\n" + "expect focus " + c.refused + "\n" +
              "press ?Cancel\nexpect response 2\n");
    // Counted inside the loop, so a row saved by the first case fails under that case's trace.
    EXPECT_EQ(rows("AOB"), 0);
  }
}

TEST_P(WorksGroupings, AWorkThatIsGoneCanStillBeTakenOutOfItsGrouping) {
  worksGrouping("GR01", "NORTE");
  // No work OB-404 is ever added; it exists only as a member of the grouping.
  workInGrouping("GR01", "OB-404");
  runScript(R"(
call TEVR:BRWAOB@F request 0
window "Agrupaciones de Obras"
select ?LIST 1
press ?Delete
window "Registro de Obras Agrupaciones"
answer Yes
press ?OK
window "Agrupaciones de Obras"
expect rows ?LIST 0
close
)");
  EXPECT_EQ(rows("AGO"), 0);
}

TEST_P(WorksGroupings, WithoutRightsTheFormsOnlyShow) {
  FakeStore store;
  // Add, change, delete and view-only are all false; only the first right is granted.
  store.r = {true, false, false, false, false};
  // The store is declared before the scope that puts it in place, so it outlives the scope.
  StoreScope scope(&store);
  worksGrouping("GR01", "NORTE");
  // The change button still opens the form, but the typed "OTRA" is dropped and the list keeps
  // "NORTE".
  runScript(R"(
call TEVR:BRWAOB@F request 0
window "Agrupaciones de Obras"
press ?Change:3
window "Registro de Agrupaciones de Obras"
expect status 2 "View Record"
type ?AOB:DSC_AOB "OTRA"
press ?OK
window "Agrupaciones de Obras"
expect row ?BROWSE:1 1 "GR01|NORTE"
close
)");
}

TEVRA_DB_TEST_SUITE(WorksGroupings);

}  // namespace

namespace {

class GroupingLookups : public tevra::test::DbTest {};

TEST_P(GroupingLookups, AWorkThatIsNotThereOrIsBlankOpensTheWorksBrowse) {
  work("OB-001", "EDIFICIO CENTRAL");
  worksGrouping("GR01", "NORTE");
  // The member form is called here without the groupings list, so the test itself loads the
  // grouping the form works in.
  AOB.AGR_OBR = "GR01";
  ASSERT_EQ(ACCESS_AOB.TryFetch(AOB.AOBLLAVE), gadu::Benign);
  // An unknown code and a blank one both open the works browse. Closing it without a choice leaves
  // "OB-999" in the entry and the focus there; choosing a row replaces the entry.
  runScript(R"(
call TEVR:FRMAGO@F request 1
window "Registro de Obras Agrupaciones"
type ?AGO:CDG_OBR "OB-999"
window "Obras Contratistas"
press ?Close
window "Registro de Obras Agrupaciones"
expect focus ?AGO:CDG_OBR
expect ?AGO:CDG_OBR "OB-999"
type ?AGO:CDG_OBR ""
window "Obras Contratistas"
select ?BROWSE:1 1
press ?Select:2
window "Registro de Obras Agrupaciones"
expect ?AGO:CDG_OBR "OB-001"
press ?Cancel
expect response 2
)");
  EXPECT_EQ(rows("AGO"), 0);
}

// A work confirmed in the central browse while FRMAGO looks it up joins
// "OBDC": the member being added or changed stays in its own grouping and
// "OBDC"'s rows are left as they were.
class LookupThroughTheWorksForm : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    // This override replaces the base SetUp, so the base one is called explicitly before any row
    // is added.
    DbTest::SetUp();
    ACCESS_TIO.PrimeRecord();
    TIO.TIP_OBR = "A";
    TIO.DSCTIO = "ADMINISTRACION";
    add(ACCESS_TIO);
    work("OB-001", "EDIFICIO CENTRAL");
    work("OB-002", "PUENTE NORTE");
    worksGrouping("GR01", "NORTE");
    worksGrouping("OBDC", "Agrupacion de Obras");
    workInGrouping("OBDC", "OB-001");
    workInGrouping("OBDC", "OB-002");
    // Taken last: before both members are in "OBDC" the text would be shorter and every later
    // comparison would fail.
    obdcBefore_ = obdcVersions();
  }
  // The works of a grouping with their row versions: "OB-001@1|...".
  static std::string members(const char* grouping) {
    std::string out;
    // Clearing first leaves the work code blank, so the scan starts ahead of the grouping's first
    // work. It stops at the first row of another grouping or at the end of the table, and gives an
    // empty text for a grouping without members. It overwrites the AGO buffer.
    AGO.clear();
    AGO.AGR_OBR = grouping;
    ACCESS_AGO.Set(AGO.AGOLLAVE);
    while (ACCESS_AGO.Next() == gadu::Benign && AGO.AGR_OBR == grouping)
      out += (out.empty() ? "" : "|") + AGO.CDG_OBR.clip() + "@" + std::to_string(AGO.rowVersion);
    return out;
  }
  static std::string obdcVersions() { return members("OBDC"); }
  // Steps that, in the central browse opened by the lookup, confirm the
  // work OB-001 in the works form and choose it.
  static constexpr const char* kConfirmAndChooseOB001 = R"(
window "Obras Contratistas"
select ?BROWSE:1 1
press ?Change:3
window "Registro de Obras"
press ?OK
window "Obras Contratistas"
expect response 1
select ?BROWSE:1 1
press ?Select:2
window "Registro de Obras Agrupaciones"
expect ?AOB:AGR_OBR "GR01"
expect ?AOB:DSC_AOB "NORTE"
expect ?AGO:CDG_OBR "OB-001"
press ?OK
window "Agrupaciones de Obras"
expect response 1
)";
  // Compared after each script. As it holds row versions, it also shows a row that was rewritten
  // with the same work.
  std::string obdcBefore_;
};

TEST_P(LookupThroughTheWorksForm, AnInsertGoesToTheHighlightedGrouping) {
  runScript(std::string(R"(
call TEVR:BRWAOB@F request 0
window "Agrupaciones de Obras"
expect row ?BROWSE:1 1 "GR01"
press ?Insert
window "Registro de Obras Agrupaciones"
press ?CallLookup
)") + kConfirmAndChooseOB001 + R"(
expect row ?LIST 1 "OB-001|EDIFICIO CENTRAL"
close
)");
  // Version 1 means the member was inserted once and not written again.
  EXPECT_EQ(members("GR01"), "OB-001@1");
  EXPECT_EQ(obdcVersions(), obdcBefore_);
}

TEST_P(LookupThroughTheWorksForm, AChangeRewritesTheMemberItWasOpenedOn) {
  // The member starts as OB-002, so choosing OB-001 in the lookup is a real change of its key.
  workInGrouping("GR01", "OB-002");
  runScript(std::string(R"(
call TEVR:BRWAOB@F request 0
window "Agrupaciones de Obras"
select ?LIST 1
press ?Change
window "Registro de Obras Agrupaciones"
expect status 2 "Cambiando Obras Agrupaciones"
press ?CallLookup
)") + kConfirmAndChooseOB001 + R"(
close
)");
  // OB-002 at version 1 has become OB-001 at version 2, and it is still the only member: the row
  // was updated in place, not added beside the old one.
  EXPECT_EQ(members("GR01"), "OB-001@2");
  EXPECT_EQ(obdcVersions(), obdcBefore_);
}

TEVRA_DB_TEST_SUITE(LookupThroughTheWorksForm);

// The grouping "OBDC" that the works form adds from inside a member form
// shows in the groupings list as soon as the member form returns; the
// grouping highlighted stays highlighted, and its works list shows the new
// member.
class ListsAfterACalledWindow : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ACCESS_TIO.PrimeRecord();
    TIO.TIP_OBR = "A";
    TIO.DSCTIO = "ADMINISTRACION";
    add(ACCESS_TIO);
    work("OB-001", "EDIFICIO CENTRAL");
    // "OBDC" is not added here, and the two codes sort on either side of it, so the new grouping
    // has to appear between them: A001, OBDC, ZZ01. The highlighted ZZ01 therefore moves from row
    // 2 to row 3.
    worksGrouping("A001", "CENTRO");
    worksGrouping("ZZ01", "NORTE");
  }
};

TEST_P(ListsAfterACalledWindow, EveryListShowsWhatIsStoredWhenAFormReturns) {
  runScript(R"(
call TEVR:BRWAOB@F request 0
window "Agrupaciones de Obras"
expect rows ?BROWSE:1 2
select ?BROWSE:1 2
press ?Insert
window "Registro de Obras Agrupaciones"
expect ?AOB:AGR_OBR "ZZ01"
press ?CallLookup
window "Obras Contratistas"
select ?BROWSE:1 1
press ?Change:3
window "Registro de Obras"
press ?OK
window "Obras Contratistas"
select ?BROWSE:1 1
press ?Select:2
window "Registro de Obras Agrupaciones"
expect ?AGO:CDG_OBR "OB-001"
press ?OK
window "Agrupaciones de Obras"
expect rows ?BROWSE:1 3
expect row ?BROWSE:1 2 "OBDC|Agrupacion de Obras"
expect highlighted ?BROWSE:1 3
expect rows ?LIST 1
expect row ?LIST 1 "OB-001|EDIFICIO CENTRAL"
close
)");
  EXPECT_EQ(rows("AOB"), 3);
  // One member is the row inserted under ZZ01, the other is the same work under "OBDC".
  EXPECT_EQ(rows("AGO"), 2);
}

TEVRA_DB_TEST_SUITE(ListsAfterACalledWindow);

TEVRA_DB_TEST_SUITE(GroupingLookups);

}  // namespace
