// The works browse through the scripted display, on both engines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/scripted.h"

#include "gadu/tables/catalogs.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "kajto/kajto.h"
#include "support/dbtest.h"
#include "support/rights_fakes.h"
#include "tevra/frame/module.h"
#include "tevra/script_support.h"
#include "tevra/works/works.h"

namespace {

using tevra::test::runScript;
using tevra::test::FakeStore;
using tevra::test::StoreScope;

// Runs the works browse and its form from display scripts, then checks what the list showed and
// which code the dependent tables hold. Three works are stored, and a withdrawal row (SMR) and a
// payroll employee (EMP) carry the code OB-1. The scripts edit only the work; withdrawalCode and
// costCentre then read SMR and EMP to tell whether a new code was carried. The last test uses a
// display of its own to collect the progress texts.
class WorksBrowse : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ACCESS_TIO.PrimeRecord();
    TIO.TIP_OBR = "A";
    TIO.DSCTIO = "ADMINISTRACION";
    ASSERT_EQ(ACCESS_TIO.TryInsert(), gadu::Benign) << ACCESS_TIO.errorText();
    for (const char* client : {"100", "500", "900"}) {
      ACCESS_CLI.PrimeRecord();
      CLI.IDF_CLI = client;
      ASSERT_EQ(ACCESS_CLI.TryInsert(), gadu::Benign) << ACCESS_CLI.errorText();
    }
    // The clients are given out of order so that each tab sorts differently: by code 1, 2, 3, by
    // description 2, 1, 3, by client 2, 3, 1.
    work("OB-1", "EDIFICIO CENTRAL", "900");
    work("OB-2", "ACUEDUCTO", "100");
    work("OB-3", "MURO", "500");
    // A withdrawal row and a payroll employee on OB-1.
    ACCESS_SMR.Open();
    ACCESS_SMR.PrimeRecord();
    SMR.IDF_SBC = "71";
    SMR.CDG_OBR = "OB-1";
    ASSERT_EQ(ACCESS_SMR.TryInsert(), gadu::Benign) << ACCESS_SMR.errorText();
    ACCESS_SMR.Close();
    ACCESS_EMP.Open();
    ACCESS_EMP.PrimeRecord();
    EMP.EMPLEADO = "E71";
    EMP.CCOSTO = "OB-1";
    ASSERT_EQ(ACCESS_EMP.TryInsert(), gadu::Benign) << ACCESS_EMP.errorText();
    ACCESS_EMP.Close();
  }
  static void work(const char* code, const char* description, const char* client) {
    ACCESS_OBR.PrimeRecord();
    OBR.CDG_OBR = code;
    OBR.DSC_OBR = description;
    OBR.IDF_CLI = client;
    ASSERT_EQ(ACCESS_OBR.TryInsert(), gadu::Benign) << ACCESS_OBR.errorText();
  }
  static std::string withdrawalCode() {
    ACCESS_SMR.Open();
    // SetUp stores a single row, so the first in key order answers for the whole table.
    ACCESS_SMR.Set(SMR.SMRLLAVE1, false);
    std::string code = ACCESS_SMR.Next() == gadu::Benign ? SMR.CDG_OBR.clip() : "<none>";
    ACCESS_SMR.Close();
    return code;
  }
  static std::string costCentre() {
    ACCESS_EMP.Open();
    EMP.clear();
    EMP.EMPLEADO = "E71";
    std::string code = ACCESS_EMP.TryFetch(EMP.EMPLLAVE) == gadu::Benign ? EMP.CCOSTO.clip() : "<none>";
    ACCESS_EMP.Close();
    return code;
  }
};

TEST_P(WorksBrowse, TheTabsSortByCodeDescriptionAndClient) {
  // Typing in a tab's field moves the highlight: "e" finds EDIFICIO CENTRAL, second after
  // ACUEDUCTO, and "ob-3" finds OB-3, so letter case does not matter here. Closing without a
  // choice answers 2.
  runScript(R"(
call TEVR:BRWOBR@F request 0
window "Obras"
expect hidden ?Select:2
expect ?GLO:RIUDATE ""
expect rows ?BROWSE:1 3
expect row ?BROWSE:1 1 "OB-1|A|EDIFICIO CENTRAL"
tab ?CURRENTTAB 2
expect row ?BROWSE:1 1 "OB-2|A|ACUEDUCTO"
expect row ?BROWSE:1 3 "OB-3|A|MURO"
type ?OBR:DSC_OBR "e"
expect highlighted ?BROWSE:1 2
tab ?CURRENTTAB 3
expect row ?BROWSE:1 1 "OB-2"
expect row ?BROWSE:1 2 "OB-3"
expect row ?BROWSE:1 3 "OB-1"
tab ?CURRENTTAB 1
type ?OBR:CDG_OBR "ob-3"
expect highlighted ?BROWSE:1 3
close
expect response 2
)");
}

TEST_P(WorksBrowse, SelectModeLeavesTheChosenWork) {
  // SetUp leaves OB-3 in the record; clearing it shows that the code read below came from the
  // browse.
  OBR.clear();
  runScript(R"(
call TEVR:BRWOBR@F request 4
window "Obras"
expect visible ?Select:2
select ?BROWSE:1 2
press ?Select:2
expect response 1
)");
  EXPECT_EQ(OBR.CDG_OBR.clip(), "OB-2");
  EXPECT_EQ(OBR.DSC_OBR.clip(), "ACUEDUCTO");
}

TEST_P(WorksBrowse, AChangedCodeIsCarriedIntoTheDependentTables) {
  // OB-7 sorts after OB-2 and OB-3, so the changed work moves from row 1 to row 3, where the
  // second script picks it up.
  runScript(R"(
call TEVR:BRWOBR@F request 0
window "Obras"
select ?BROWSE:1 1
press ?Change:3
window "Registro de Obras"
answer OK
type ?OBR:CDG_OBR "OB-7"
press ?OK
window "Obras"
expect ?GLO:RIUDATE ""
expect row ?BROWSE:1 3 "OB-7|A|EDIFICIO CENTRAL"
close
)");
  EXPECT_EQ(withdrawalCode(), "OB-7");
  EXPECT_EQ(costCentre(), "OB-7");

  // A change of letter case only is a change too.
  runScript(R"(
call TEVR:BRWOBR@F request 0
window "Obras"
select ?BROWSE:1 3
press ?Change:3
window "Registro de Obras"
answer OK
type ?OBR:CDG_OBR "ob-7"
press ?OK
window "Obras"
close
)");
  EXPECT_EQ(withdrawalCode(), "ob-7");
}

TEST_P(WorksBrowse, NoCarryWithoutACompletedChangeOfTheCode) {
  // Three cases in one run: a new code typed and cancelled, another field saved with the code
  // unchanged, and a new work inserted. None may touch the rows on OB-1.
  runScript(R"(
call TEVR:BRWOBR@F request 0
window "Obras"
select ?BROWSE:1 1
press ?Change:3
window "Registro de Obras"
answer OK
type ?OBR:CDG_OBR "OB-7"
press ?Cancel
window "Obras"
expect row ?BROWSE:1 1 "OB-1"
press ?Change:3
window "Registro de Obras"
type ?OBR:DRC_OBR "CALLE 10"
press ?OK
window "Obras"
press ?Insert:3
window "Registro de Obras"
type ?OBR:CDG_OBR "OB-4"
press ?OK
window "Obras"
expect rows ?BROWSE:1 4
close
)");
  EXPECT_EQ(withdrawalCode(), "OB-1");
  EXPECT_EQ(costCentre(), "OB-1");
}

TEST_P(WorksBrowse, WithoutRightsTheFormOnlyShowsTheWork) {
  FakeStore store;
  // viewOnly stays false, so the form turns to "View Record" for want of the three rights alone.
  // The change button still shows, but the code typed in the form is not saved.
  store.r.add = store.r.change = store.r.erase = false;
  store.r.viewOnly = false;
  StoreScope scope(&store);
  runScript(R"(
call TEVR:BRWOBR@F request 0
window "Obras"
expect visible ?Change:3
select ?BROWSE:1 1
press ?Change:3
window "Registro de Obras"
expect status 2 "View Record"
type ?OBR:CDG_OBR "OB-7"
press ?OK
window "Obras"
expect row ?BROWSE:1 1 "OB-1"
close
)");
  EXPECT_EQ(withdrawalCode(), "OB-1");
}

// The scripted display, noting each text the status string shows while a work code is
// carried.
class ProgressDisplay : public display::ScriptedDisplay {
 public:
  void refresh(rt::Window& w) override {
    const rt::Control* status = w.control("?GLO:RIUDATE");
    std::string now = status ? rt::clip(w.shown(status->number)) : std::string();
    // The same text may be up at several refreshes, so it is noted only when it differs from the
    // last one; blanks are skipped.
    if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
    ScriptedDisplay::refresh(w);
  }
  std::vector<std::string> seen;
};

TEST_P(WorksBrowse, TheStatusStringFollowsEachRowAndEndsBlank) {
  for (const char* t : {"MVR", "CTP", "AFC"}) {
    gadu::FileManager& f = gadu::access(t);
    f.Open();
    f.PrimeRecord();
    *f.record().field("CDG_OBR") = "OB-1";
    *f.record().field("IDF_SBC") = "71";
    if (gadu::Field* contractor = f.record().field("IDF_CTR")) *contractor = "300";
    ASSERT_EQ(f.TryInsert(), gadu::Benign) << f.errorText();
    f.Close();
  }
  ACCESS_EMP.Open();
  EMP.clear();
  EMP.EMPLEADO = "E71";
  ASSERT_EQ(ACCESS_EMP.TryFetch(EMP.EMPLLAVE), gadu::Benign);
  // The status text for EMP ends with the surname, which SetUp does not fill in.
  EMP.APELLIDO = "ZAPATA";
  ASSERT_EQ(ACCESS_EMP.TryUpdate(), gadu::Benign);
  ACCESS_EMP.Close();

  ProgressDisplay d;
  display::DisplayScope scope(d);
  d.load(R"(
call TEVR:BRWOBR@F request 0
window "Obras"
select ?BROWSE:1 1
press ?Change:3
window "Registro de Obras"
answer OK
type ?OBR:CDG_OBR "OB-7"
press ?OK
window "Obras"
expect ?GLO:RIUDATE ""
close
)");
  // A script failure is reported without ending the test, so the texts seen up to then are still
  // compared.
  try {
    d.runTopLevel(tevra::test::callExport);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  // The parts run together with no separator: OB-1, contractor 300 and 71 make OB-130071, while
  // the MVR text has no contractor. The code shown is the old one, and the comparison also fixes
  // the order in which the tables are changed.
  const std::vector<std::string> expected = {"Cambiando smr OB-171", "Cambiando MVR OB-171",
                                             "Cambiando CTP OB-130071", "Cambiando EMP OB-1E71ZAPATA",
                                             "Cambiando AFC OB-130071"};
  EXPECT_EQ(d.seen, expected);
}

TEVRA_DB_TEST_SUITE(WorksBrowse);

}  // namespace
