// FRMAGFF: Registro de Conceptos Agrupados.
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {

// Defines and registers the form that puts a concept into a grouping with a plus or minus sign.
const rt::WindowDef& TEVRA059() {
  ControlDef code = entry("AGFF:CDG_CPF", "@s4", {}, "Concepto");
  // The changes to code and sign must come before the window is built, because the braced list
  // copies both controls; a later change would reach just the local variables.
  code.required = true;
  ControlDef sign = option("Suma o Resta ", "AGFF:SUM_RST", {},
                           {radio("+", "?AGFF:SUM_RST:RADIO1", "+"), radio("-", "?AGFF:SUM_RST:RADIO2", "-")});
  sign.msg = "SUMA O RESTA";
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA059", "Registro de Conceptos Agrupados ", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {text("ACFF:AGR_CPF", "@s4"), text("ACFF:DSC_ACF", "@s30"),
                        prompt("Concepto :", "?AGFF:CDG_CPF:PROMPT"), code, button("...", "?CallLookup", ""),
                        sign})})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA059();
}  // namespace tevra::res
