// Rights and field recall in the windows of the withdrawal register: a rule
// on every control reaches exactly the controls of each rights list, the
// rights editor gets each list in order, and the form recalls the last
// saved row's fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadu/tables/workers.h"
#include "support/dbtest.h"
#include "tevra/script_support.h"
#include "support/rights_fakes.h"

namespace {

using tevra::test::rulesStore;
using tevra::test::runScript;
using tevra::test::StoreScope;

// Checks the rights of the withdrawal windows against one table of expectations. Two tests loop
// over windows() and build a script from each entry: one installs a rule and expects the listed
// controls disabled and the free ones enabled, the other opens the rights editor and compares its
// rows one by one. The order of the labels therefore counts, and a control added to a window's
// rights list has to be added here at the same position. The last test does not use the table and
// covers the recall of saved fields.
struct Window {
  const char* symbol;
  int request;
  const char* key;
  const char* title;
  std::vector<std::string> labels;
  std::vector<std::string> free;  // controls no rule reaches
};

const std::vector<Window>& windows() {
  static const std::vector<Window> w = {
      {"TEVR:SLCSMR@F", 4, "Tevr:SlcSMR", "Consulta Multiples Retiros", {"?Select:2", "?Close", "?Help"}, {"?BROWSE:1"}},
      {"TEVR:BRWSMR@F", 0, "Tevr:BrwSMR", "Multiples Retiros de Trabajadores",
       {"?Select:2", "?SMR:IDF_SBC", "?Insert", "?Change", "?Delete", "?Close", "?Help"},
       {"?BROWSE:1"}},
      {"TEVR:FRMSMR@F", 1, "tevr:FrmSMR", "Registro de Multiples Retiros de Trabajadores",
       {"?SMR:IDF_SBC", "?CallLookup", "?SMR:IDF_CTR", "?SMR:CDG_OBR", "?SMR:SLR_MNS", "?SMR:DSC_OBR", "?SMR:CDG_CCF",
        "?SMR:NRO_BNF", "?SMR:TIPONOVEDADESE", "?OK", "?Cancel", "?Help"},
       {"?SMR:FCH_RET", "?SMR:FCH_ING", "?SMR:FCH_CMF"}},
  };
  return w;
}

class WithdrawalRights : public tevra::test::DbTest {};

TEST_P(WithdrawalRights, ARuleReachesTheControlsOfEachRightsList) {
  for (const auto& w : windows()) {
    SCOPED_TRACE(w.key);
    // The store is declared before the scope that points to it, so at the end of each pass the
    // scope is destroyed first.
    auto store = rulesStore(w.key, "1D");
    StoreScope scope(&store);
    std::string script = std::string("call ") + w.symbol + " request " + std::to_string(w.request) + "\nwindow \"" +
                         w.title + "\"\n";
    // ?Select:2 stays among the labels for the editor test but gets no expectation here.
    for (const auto& l : w.labels)
      if (l != "?Select:2") script += "expect disabled " + l + "\n";
    for (const auto& l : w.free) script += "expect enabled " + l + "\n";
    script += "close\n";
    runScript(script);
  }
}

TEST_P(WithdrawalRights, TheRightsEditorGetsEachRightsListInOrder) {
  for (const auto& w : windows()) {
    SCOPED_TRACE(w.key);
    // The Yes is given before Alt+F12 because the key raises the question at once. The row count
    // is compared too, so an extra control in the editor's list fails as well as a missing one.
    std::string script = std::string("call ") + w.symbol + " request " + std::to_string(w.request) + "\nwindow \"" +
                         w.title + "\"\nanswer Yes\nkey Alt+F12\n" +
                         "expect message \"Define Seguridad en TEVRA| para el Procedimiento :| ? " + w.key +
                         "\"\nwindow \"Seguridad de los Controles\"\nexpect rows ?LISTA " +
                         std::to_string(w.labels.size()) + "\n";
    for (std::size_t i = 0; i < w.labels.size(); ++i)
      script += "expect row ?LISTA " + std::to_string(i + 1) + " \"" + w.labels[i] + "\"\n";
    script += "press ?CANCEL\nwindow \"" + std::string(w.title) + "\"\nclose\n";
    runScript(script);
  }
}

// Recall works field by field: C9 and T come back where the History key is pressed, while the work
// stays blank although OB7 was saved.
TEST_P(WithdrawalRights, TheFormRecallsTheLastSavedRowsFields) {
  runScript(
      "call TEVR:FRMSMR@F request 1\n"
      "type ?SMR:IDF_CTR \"C9\"\n"
      "type ?SMR:CDG_OBR \"OB7\"\n"
      "type ?SMR:TIPONOVEDADESE \"T\"\n"
      "press ?OK\n");
  // Without a saved row the second form has nothing to recall, so a failed save ends the test
  // here.
  ASSERT_EQ(GLOBALRESPONSE.n(), 1);
  runScript(
      "call TEVR:FRMSMR@F request 1\n"
      "expect ?SMR:IDF_CTR \"\"\n"
      "key ?SMR:IDF_CTR History\n"
      "expect ?SMR:IDF_CTR \"C9\"\n"
      "key ?SMR:TIPONOVEDADESE History\n"
      "expect ?SMR:TIPONOVEDADESE \"T\"\n"
      "expect ?SMR:CDG_OBR \"\"\n"
      "press ?Cancel\n");
}

TEVRA_DB_TEST_SUITE(WithdrawalRights);

}  // namespace
