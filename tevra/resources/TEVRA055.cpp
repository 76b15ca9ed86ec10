// FRMACFF: Registro de Agrupacion de Conceptos.
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {

// Defines and registers the form for a grouping of billing concepts, with a required code and
// description.
const rt::WindowDef& TEVRA055() {
  // The caption text goes in the fourth argument of entry, not the third as in TEVRA048 and
  // TEVRA053. The arguments are positional, so keep the {} in between.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA055", "Registro de Agrupacion de Conceptos ", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Agrupacion :", "?ACFF:AGR_CPF:PROMPT"),
                        required(entry("ACFF:AGR_CPF", "@s4", {}, "Agrupacion")),
                        prompt("Descripcion :", "?ACFF:DSC_ACF:PROMPT"),
                        required(entry("ACFF:DSC_ACF", "@s30", {}, "Descripcion"))})})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA055();
}  // namespace tevra::res
