// FRMAGO: Registro de Obras Agrupaciones (a work joins a works grouping).
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {

// Defines and registers the form that puts a work into a grouping, with the grouping shown through
// text and the work's code entered.
const rt::WindowDef& TEVRA050() {
  // AGO:CDG_OBR is the one field entered here; the AOB fields must already hold the chosen
  // grouping.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA050", "Registro de Obras Agrupaciones", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {text("AOB:AGR_OBR", "@s4"), text("AOB:DSC_AOB", "@s30"),
                        prompt("Obra :", "?AGO:CDG_OBR:PROMPT"), required(entry("AGO:CDG_OBR", "@s6", "Obra")),
                        button("...", "?CallLookup", {})})})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA050();
}  // namespace tevra::res
