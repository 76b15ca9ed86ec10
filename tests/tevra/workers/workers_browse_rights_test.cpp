// The control rights of the workers' windows: a rule "1" on every label of
// a procedure's rights list hides each of those controls, asked under the
// procedure's own key in the list's order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kajto/kajto.h"
#include "support/dbtest.h"
#include "tevra/rights_lists.h"
#include "tevra/script_support.h"
#include "tevra/workers/worker_form_support.h"

namespace {

using tevra::test::runScript;

// Runs one table-driven test over the two worker forms and the worker browse. A case bundles the
// call symbol, the request number, the window title, the rights key and the control labels, and a
// shared helper does the checking, so a window is covered by adding a case.
class WorkersRights : public tevra::test::DbTest {};

TEST_P(WorkersRights, EveryLabelOfTheRightsListNamesAControlOfTheWindow) {
  using Case = tevra::test::RightsList;
  // Labels have meaning only within their own window, so the lists can't be merged: ?CallLookup:5
  // follows the work code in the first form but the bank in the second. The second form's list
  // also has no contractor or work field. The forms are opened with request 1 and the browse with
  // request 0.
  const std::vector<Case> cases = {
      {"TEVR:FRMSBCT@F", 1, "Registro de Trabajadores", "tevr:FrmSBCT",
       {"?SBCT:IDF_SBC", "?SBCT:APELLIDO", "?SBCT:NOMBRE",   "?SBCT:IDF_CTR",   "?CallLookup",   "?SBCT:CDG_OBR",
        "?CallLookup:5", "?Button5",       "?Button6",       "?SBCT:CDG_CCF",   "?CallLookup:6", "?Button8",
        "?Button7",      "?SBCT:NRO_BNF",  "?SBCT:DRC_SBC",  "?SBCT:TLF_SBC",   "?SBCT:HRS_DIA", "?SBCT:TP_CL",
        "?Button15",     "?SBCT:SLR_MNS",  "?SBCT:IND_P_LIQ", "?SBCT:CDG_OFC",  "?CallLookup:2", "?SBCT:CDG_CDS",
        "?CallLookup:3", "?SBCT:BANCO",    "?CallLookup:7",  "?SBCT:SUCURSAL",  "?SBCT:CTA_BCO", "?SBCT:TP_CONTR",
        "?CallLookup:8", "?OK",            "?Cancel",        "?Help"}},
      {"TEVR:FRMSBCTCOB@F", 1, "Registro de Trabajadores por Obra Contratista", "tevr:FrmSBCTCOB",
       {"?SBCT:IDF_SBC", "?SBCT:APELLIDO", "?SBCT:NOMBRE",   "?Button5",       "?Button6",       "?SBCT:CDG_CCF",
        "?CallLookup",   "?Button8",       "?Button7",       "?SBCT:NRO_BNF",  "?SBCT:DRC_SBC",  "?SBCT:TLF_SBC",
        "?SBCT:HRS_DIA", "?SBCT:TP_CL",    "?Button13",      "?SBCT:SLR_MNS",  "?SBCT:IND_P_LIQ", "?SBCT:CDG_OFC",
        "?CallLookup:2", "?SBCT:CDG_CDS",  "?CallLookup:3",  "?SBCT:BANCO",    "?CallLookup:5",  "?SBCT:SUCURSAL",
        "?SBCT:CTA_BCO", "?SBCT:TP_CONTR", "?CallLookup:6",  "?OK",            "?Cancel",        "?Help"}},
      {"TEVR:BRWSBCT@F", 0, "Trabajadores", "tevr:brwSBCT",
       {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Button7", "?SBCT:IDF_SBC", "?SBCT:APL_NMB",
        "?SBCT:IDF_CTR", "?SBCT:TP_CL", "?SBCT:CDG_OFC", "?Close", "?Help", "?Button9", "?Button8"}},
  };
  for (const Case& c : cases) {
    // Failures inside the helper would otherwise not tell which window they belong to.
    SCOPED_TRACE(c.symbol);
    tevra::test::expectRightsListHidden(c);
  }
}

// A TEST_P body runs only once its suite is instantiated, which this line does.
TEVRA_DB_TEST_SUITE(WorkersRights);

}  // namespace
