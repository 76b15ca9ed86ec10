// Rights in the calendar windows, the work-centre windows and the event
// code list: a rule "1D" on every control disables exactly the controls of
// each procedure's rights list; a refused gate opens no window; and the
// rights editor of every window of these catalogs and of the compensation
// funds gets the procedure's list in order; on both engines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gadu/tables/socialsecurity.h"
#include "support/rights_fakes.h"
#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::rulesStore;
using tevra::test::runScript;
using tevra::test::StoreScope;

// Each test walks a table of procedures, builds a display script as text for each entry and hands
// it to runScript, which drives the procedure through its exported symbol. The first two tests put
// a rights store in force around the run, one with a rule for the controls and one with a refusal
// of the whole procedure. The third installs no store and reads the labels back from the rights
// editor. Procedures take their context from shared globals and record buffers, so a test sets
// what a window depends on before the script runs.
class SocialSecurityCatalogRights : public tevra::test::DbTest {};

TEST_P(SocialSecurityCatalogRights, TheRulesReachTheControlsOfEachRightsList) {
  struct Case {
    const char* symbol;
    // Browses run here with 4, the request the event forms also pass when they open the code list
    // to pick from; forms run with 1, an insert.
    int request;
    const char* key;
    const char* title;
    std::vector<std::string> ruled;
    // Controls outside the rights list, which must stay enabled although the store's rule is meant
    // for every control. An empty list, as for Tevr:FrmCTR, adds no check.
    std::vector<std::string> free;
  } cases[] = {
      {"TEVR:BRWCAT@Fsb", 4, "Tevr:BrwCAT", "Calendario de Autoliquidación",
       {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CAT:ANO", "?Close", "?Help"},
       {"?BROWSE:1"}},
      {"TEVR:FRMCAT@Fsb", 1, "Tevr:FrmCAT", "Registro de Calendario de Autoliquidación",
       {"?CAT:ANO", "?CAT:MES", "?CAT:DESCRIPCION", "?Button4", "?Button5", "?CAT:F_LGAP", "?CAT:F_LPAP", "?OK",
        "?Cancel", "?Help"},
       {"?CAT:F_INI", "?CAT:F_FIN", "?CAT:TIPO_PLANILLA"}},
      {"TEVR:BRWCTR@F", 4, "Tevr:BrwCTR", "Centros de Trabajo",
       {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CTR:CODIGO_CT", "?Close", "?Help"},
       {"?BROWSE:1"}},
      {"TEVR:FRMCTR@F", 1, "Tevr:FrmCTR", "Registro de Centros de Trabajo",
       {"?CTR:CODIGO_CT", "?CTR:DESCRIPCION", "?CTR:APORTE", "?OK", "?Cancel", "?Help"},
       {}},
      {"TEVR:SLCNPS@F", 4, "Tevr:SlcNPS", "Consultar Novedades por Servicio",
       {"?Select:2", "?NPS:COD_NOVEDAD", "?Close", "?Help"},
       {"?BROWSE:1"}},
  };
  // GIN is shared state: a value left by an earlier test could disable ?CAT:TIPO_PLANILLA, which
  // the Tevr:FrmCAT case expects enabled.
  tevra::Globals().GIN = {};  // no planilla type: the planilla list is enabled
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto store = rulesStore(c.key, "1D");
    // The scope holds a pointer to the store, so the store is declared first and outlives it; both
    // end with the iteration, before the next key gets its own.
    StoreScope scope(&store);
    std::string script = std::string("call ") + c.symbol + " request " + std::to_string(c.request) +
                         "\nwindow \"" + c.title + "\"\n";
    for (const auto& l : c.ruled) script += "expect disabled " + l + "\n";
    for (const auto& l : c.free) script += "expect enabled " + l + "\n";
    // The script closes the window itself because the rule has disabled ?Close or ?Cancel in every
    // case.
    script += "close\n";
    runScript(script);
  }
}

TEST_P(SocialSecurityCatalogRights, ARefusedGateOpensNoWindow) {
  const std::pair<const char*, const char*> procedures[] = {{"Tevr:BrwCAT", "TEVR:BRWCAT@Fsb"},
                                                             {"Tevr:FrmCAT", "TEVR:FRMCAT@Fsb"},
                                                             {"Tevr:BrwCTR", "TEVR:BRWCTR@F"},
                                                             {"Tevr:FrmCTR", "TEVR:FRMCTR@F"},
                                                             {"Tevr:SlcNPS", "TEVR:SLCNPS@F"}};
  for (const auto& [key, symbol] : procedures) {
    SCOPED_TRACE(key);
    kajto::Rights refused;
    refused.run = false;
    // The control rule is blank, so the refusal can come only from the run flag.
    auto store = rulesStore(key, "", refused);
    StoreScope scope(&store);
    runScript(std::string("call ") + symbol + " request 1\nexpect nowindow\n");
    // 1 is the answer of a completed form or pick, so a caller must not find it after a refusal.
    EXPECT_NE(GLOBALRESPONSE.n(), 1);
  }
}

// Alt+F12 answered Yes hands the rights editor the window's list, labels
// as spelled and in order.
TEST_P(SocialSecurityCatalogRights, TheRightsEditorGetsEachRightsListInOrder) {
  struct Case {
    const char* symbol;
    int request;
    // Also quoted in the expected message, so it keeps the procedure's own spelling, as in
    // Tevr:frmPSF with its small f.
    const char* key;
    const char* title;
    std::vector<std::string> labels;
  } cases[] = {
      {"TEVR:BRWCAT@Fsb", 0, "Tevr:BrwCAT", "Calendario de Autoliquidación",
       {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CAT:ANO", "?Close", "?Help"}},
      {"TEVR:FRMCAT@Fsb", 1, "Tevr:FrmCAT", "Registro de Calendario de Autoliquidación",
       {"?CAT:ANO", "?CAT:MES", "?CAT:DESCRIPCION", "?Button4", "?Button5", "?CAT:F_LGAP", "?CAT:F_LPAP", "?OK",
        "?Cancel", "?Help"}},
      {"TEVR:BRWCTR@F", 0, "Tevr:BrwCTR", "Centros de Trabajo",
       {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CTR:CODIGO_CT", "?Close", "?Help"}},
      {"TEVR:FRMCTR@F", 1, "Tevr:FrmCTR", "Registro de Centros de Trabajo",
       {"?CTR:CODIGO_CT", "?CTR:DESCRIPCION", "?CTR:APORTE", "?OK", "?Cancel", "?Help"}},
      {"TEVR:SLCNPS@F", 0, "Tevr:SlcNPS", "Consultar Novedades por Servicio",
       {"?Select:2", "?NPS:COD_NOVEDAD", "?Close", "?Help"}},
      {"TEVR:BRWCCFF@F", 0, "Tevr:BrwCCFF", "Cajas de Compensacion",
       {"?Select:2", "?CCFF:CDG_CCF", "?Insert", "?Change", "?Delete", "?Close", "?Help", "?Insert:2", "?Change:2",
        "?Delete:2"}},
      {"TEVR:FRMCCFF@F", 1, "Tevr:FrmCCFF", "Registro de Cajas de Compensacion",
       {"?CCFF:CDG_CCF", "?CCFF:DSC_CCF", "?CCFF:DRC_CCF", "?CCFF:CIU_UBC", "?CallLookup", "?CCFF:NRO_TLF",
        "?CCFF:NRO_FAX", "?OK", "?Cancel", "?Help"}},
      {"TEVR:FRMPSF@F", 1, "Tevr:frmPSF", "Registro de Parametros del Subsidio Familiar",
       {"?PSF:FCH_SBS", "?Button4", "?PSF:SBS_BNF", "?PSF:MXM_SLR", "?PSF:DIA_MIN", "?OK", "?Cancel", "?Help"}},
  };
  tevra::Globals().GIN = {};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // A parameter row is added under the fund the funds browse highlights.
    if (std::string(c.symbol) == "TEVR:FRMPSF@F") {
      // The form reads its fund from this shared buffer; clearing it first drops fields the
      // preceding Tevr:FrmCCFF case may have left.
      CCFF.clear();
      CCFF.CDG_CCF = "01";
    }
    // The answer is queued before the key, since the question appears while Alt+F12 is being
    // handled. The row count is checked as well as the rows, because the loop below would not
    // notice an extra label at the end.
    std::string script = std::string("call ") + c.symbol + " request " + std::to_string(c.request) +
                         "\nwindow \"" + c.title + "\"\nanswer Yes\nkey Alt+F12\n" +
                         "expect message \"Define Seguridad en TEVRA| para el Procedimiento :| ? " + c.key +
                         "\"\nwindow \"Seguridad de los Controles\"\nexpect rows ?LISTA " +
                         std::to_string(c.labels.size()) + "\n";
    // List rows count from 1: for Tevr:BrwCAT, labels[0] gives row 1 "?Select:2" and labels[6]
    // gives row 7 "?Help".
    for (std::size_t i = 0; i < c.labels.size(); ++i)
      script += "expect row ?LISTA " + std::to_string(i + 1) + " \"" + c.labels[i] + "\"\n";
    // Cancelling the editor must lead back to the procedure's window, which is then closed so that
    // the next case starts with none open.
    script += "press ?CANCEL\nwindow \"" + std::string(c.title) + "\"\nclose\n";
    runScript(script);
  }
}

TEVRA_DB_TEST_SUITE(SocialSecurityCatalogRights);

}  // namespace
