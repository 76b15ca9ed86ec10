// Rights in the compensation-fund windows: the controls each rules list
// covers, the update buttons of both lists by the user's rights, and the
// view mode of the forms when the user has no rights at all; on both
// engines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadu/tables/socialsecurity.h"
#include "kajto/kajto.h"
#include "runtime/values.h"
#include "support/dbtest.h"
#include "tevra/script_support.h"
#include "support/rights_fakes.h"

namespace {

using tevra::test::runScript;
using tevra::test::rulesStore;
using tevra::test::StoreScope;

// Runs the fund browse and its forms by script against a RulesStore, so a test states the rights
// or control rules of one procedure key and checks what the windows then show or save. Tests whose
// script needs a row add a fund first, then build the store and install it with a StoreScope. The
// scope is declared after the store, so it is destroyed first and the earlier store is back in
// place before this one goes away.
class CompensationFundsRights : public tevra::test::DbTest {
 protected:
  // A failed ASSERT_EQ returns from this helper only; the test that called it records the failure
  // and runs on.
  static void fund(const char* code, const char* name) {
    ACCESS_CCFF.PrimeRecord();
    CCFF.CDG_CCF = code;
    CCFF.DSC_CCF = name;
    ASSERT_EQ(ACCESS_CCFF.TryInsert(), gadu::Benign) << ACCESS_CCFF.errorText();
  }
};

// A rule "1D" on every control disables exactly the controls of the
// procedure's rights list.
TEST_P(CompensationFundsRights, TheRulesReachTheControlsOfEachRightsList) {
  struct Case {
    const char* symbol;
    int request;
    const char* key;
    const char* title;
    std::vector<std::string> ruled;
    std::vector<std::string> free;
  } cases[] = {
      {"TEVR:BRWCCFF@F", 4, "Tevr:BrwCCFF", "Cajas de Compensacion",
       {"?Select:2", "?CCFF:CDG_CCF", "?Insert", "?Change", "?Delete", "?Close", "?Help", "?Insert:2", "?Change:2",
        "?Delete:2"},
       {"?BROWSE:1", "?LIST:2"}},
      {"TEVR:FRMCCFF@F", 1, "Tevr:FrmCCFF", "Registro de Cajas de Compensacion",
       {"?CCFF:CDG_CCF", "?CCFF:DSC_CCF", "?CCFF:DRC_CCF", "?CCFF:CIU_UBC", "?CallLookup", "?CCFF:NRO_TLF",
        "?CCFF:NRO_FAX", "?OK", "?Cancel", "?Help"},
       {}},
      {"TEVR:FRMPSF@F", 1, "Tevr:frmPSF", "Registro de Parametros del Subsidio Familiar",
       {"?PSF:FCH_SBS", "?Button4", "?PSF:SBS_BNF", "?PSF:MXM_SLR", "?PSF:DIA_MIN", "?OK", "?Cancel", "?Help"},
       {}},
  };
  fund("01", "COMFAMA");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The fund highlighted in the browse (the parameter form adds under it).
    CCFF.clear();
    CCFF.CDG_CCF = "01";
    ASSERT_EQ(ACCESS_CCFF.TryFetch(CCFF.CCFFLLAVE), gadu::Benign);
    auto store = rulesStore(c.key, "1D");
    StoreScope scope(&store);
    std::string script = std::string("call ") + c.symbol + " request " + std::to_string(c.request) +
                         "\nwindow \"" + c.title + "\"\n";
    for (const auto& l : c.ruled) script += "expect disabled " + l + "\n";
    for (const auto& l : c.free) script += "expect enabled " + l + "\n";
    script += "close\n";
    runScript(script);
  }
}

TEST_P(CompensationFundsRights, TheUpdateButtonsOfBothListsFollowTheRights) {
  fund("01", "COMFAMA");
  kajto::Rights addOnly;
  addOnly.change = addOnly.erase = false;
  auto store = rulesStore("Tevr:BrwCCFF", "", addOnly);
  StoreScope scope(&store);
  runScript(R"(
call TEVR:BRWCCFF@F request 0
window "Cajas de Compensacion"
expect visible ?Insert
expect visible ?Insert:2
expect hidden ?Change
expect hidden ?Change:2
expect hidden ?Delete
expect hidden ?Delete:2
press ?Insert:2
window "Registro de Parametros del Subsidio Familiar"
expect status 2 "Insertando Subsidio Familiar"
press ?Cancel
window "Cajas de Compensacion"
close
)");
}

// Without any right every form opens in view mode and saves nothing.
TEST_P(CompensationFundsRights, WithoutRightsTheFormsOpenInViewMode) {
  fund("01", "COMFAMA");
  kajto::Rights none;
  none.add = none.change = none.erase = none.viewOnly = false;
  auto store = rulesStore("Tevr:BrwCCFF", "", none);
  StoreScope scope(&store);
  runScript(R"(
call TEVR:BRWCCFF@F request 0
window "Cajas de Compensacion"
expect visible ?Insert:2
press ?Insert:2
window "Registro de Parametros del Subsidio Familiar"
expect status 2 "View Record"
press ?OK
window "Cajas de Compensacion"
expect rows ?LIST:2 0
press ?Change
window "Registro de Cajas de Compensacion"
expect status 2 "View Record"
type ?CCFF:DSC_CCF "OTRO NOMBRE"
press ?OK
window "Cajas de Compensacion"
expect row ?BROWSE:1 1 "01|COMFAMA"
close
)");
}

TEST_P(CompensationFundsRights, AUserWhoMayNotRunTheBrowseGetsNoWindow) {
  kajto::Rights refused;
  refused.run = false;
  auto store = rulesStore("Tevr:BrwCCFF", "", refused);
  StoreScope scope(&store);
  runScript(R"(
call TEVR:BRWCCFF@F request 4
expect nowindow
)");
  EXPECT_NE(GLOBALRESPONSE.n(), 1);
}

TEVRA_DB_TEST_SUITE(CompensationFundsRights);

}  // namespace
