// FRMACN: Registro de Contratistas Agrupaciones (a contractor joins a
// contractor grouping).
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {

// Defines and registers the form that puts a contractor into a grouping, the grouping being shown
// through text and the contractor entered.
const rt::WindowDef& TEVRA054() {
  // Unlike the work in TEVRA050, ACN:IDF_CTR isn't wrapped in required, so this definition doesn't
  // itself demand a contractor.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA054", "Registro de Contratistas Agrupaciones", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {text("ACTF:AGR_CTR", "@s4"), text("ACTF:DSC_CTR", "@s30"),
                        prompt("Contratista :", "?ACN:IDF_CTR:PROMPT"), entry("ACN:IDF_CTR", "@s12", "Contratista"),
                        button("...", "?CallLookup", {})})})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA054();
}  // namespace tevra::res
