// The control rights of the billing windows: a rule "1" on every label of a
// procedure's rights list hides each of those controls, under the
// procedure's own key, and leaves the window usable through its close box.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kajto/kajto.h"
#include "support/dbtest.h"
#include "tevra/rights_lists.h"
#include "tevra/script_support.h"
#include "groupings_rows.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::billing;

// Checks, window by window, that each label in a procedure's rights list can be hidden by a
// control rule. A table holds one case per window, and the loop hands each to
// expectRightsListHidden, which all cases share. A new window therefore needs only a new row.
class BillingRights : public tevra::test::DbTest {};

TEST_P(BillingRights, EveryLabelOfTheRightsListNamesAControlOfTheWindow) {
  using Case = tevra::test::RightsList;
  // Each row gives the symbol to call, the request, the window title, the rights key and the
  // labels. Request 1 opens a form to insert; the lists and FRMVSF take 0. Keys must keep their
  // exact capitals, "tevr:" or "Tevr:", because FakeStore compares them case by case. Labels must
  // keep their suffix too: ?Insert:3 and ?Insert are different buttons of one window, as are
  // ?CallLookup and ?CallLookup:2.
  const std::vector<Case> cases = {
      {"TEVR:BRWAOB@F", 0, "Agrupaciones de Obras", "tevr:BrwAOB",
       {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Close", "?Help", "?Insert", "?Change", "?Delete"}},
      {"TEVR:FRMAOB@F", 1, "Registro de Agrupaciones de Obras", "Tevr:FrmAOB",
       {"?AOB:AGR_OBR", "?AOB:DSC_AOB", "?OK", "?Cancel", "?Help"}},
      {"TEVR:FRMAGO@F", 1, "Registro de Obras Agrupaciones", "Tevr:FrmAGO",
       {"?AGO:CDG_OBR", "?CallLookup", "?OK", "?Cancel", "?Help"}},
      {"TEVR:BRWACTF@F", 0, "Agrupaciones de Contratista", "tevr:BrwACTF",
       {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Close", "?Help", "?Insert", "?Change", "?Delete",
        "?Button10", "?ACTF:AGR_CTR", "?ACTF:DSC_CTR"}},
      {"TEVR:FRMACTF@F", 1, "Registro de Agrupaciones de contratista", "tevr:FrmACTF",
       {"?ACTF:AGR_CTR", "?ACTF:DSC_CTR", "?OK", "?Cancel", "?Help"}},
      {"TEVR:FRMACN@F", 1, "Registro de Contratistas Agrupaciones", "Tevr:FrmACN",
       {"?ACN:IDF_CTR", "?CallLookup", "?OK", "?Cancel", "?Help"}},
      {"TEVR:TAGCTT@F", 0, "Consulta de Contratistas", "Tevr:TagCtt",
       {"?Select:2", "?CTT:IDF_CTR", "?CTT:APL_NMB", "?CTT:CDG_OFC", "?Close", "?Help"}},
      {"TEVR:FRMCPF@F", 1, "Registro de Conceptos de Facturacion", "tevr:FrmCPF",
       {"?CPF:CDG_CPF", "?CPF:DSC_CPF", "?CPF:PRD_CPF", "?CPF:PLT_CLC", "?CPF:AGR_CTR", "?CallLookup",
        "?CPF:AGR_OBR", "?CallLookup:2", "?CPF:AGR_CPF_HRP", "?CPF:AGR_CPF_VRP", "?CPF:AGR_CPF_HRA",
        "?CPF:AGR_CPF_VRA", "?CPF:CND_PRD", "?CPF:PRM_CPF1", "?CPF:PRM_CPF2", "?CPF:PRC_DFC", "?CPF:VLR_DFC",
        "?CPF:VLR_TOPE", "?OK", "?Cancel", "?Help"}},
      {"TEVR:BRWCPF@F", 0, "Conceptos de Facturacion", "tevr:BrwCPF",
       {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CPF:CDG_CPF", "?CPF:DSC_CPF", "?CPF:PLT_CLC",
        "?Close", "?Help"}},
      {"TEVR:FRMVSF@F", 0, "Registro de Variables", "Tevr:FrmVSF",
       {"?VSF:CIUDAD", "?CallLookup", "?VSF:SAL_MIN", "?VSF:JORNADA", "?VSF:TP_CL", "?VSF:COD_MOTIVO",
        "?VSF:CDG_CPF", "?VSF:TIPO", "?OK", "?Cancel", "?Help"}},
  };
  for (const Case& c : cases) {
    // Adds the symbol to any failure reported inside the shared check, which would otherwise not
    // say which row of the table it came from.
    SCOPED_TRACE(c.symbol);
    tevra::test::expectRightsListHidden(c);
  }
}

TEVRA_DB_TEST_SUITE(BillingRights);

}  // namespace
