// FRMCDS: Registro de Causales de Despido.
#include "tevra/resources/catalogs.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// Describes the form for one dismissal cause, a four-character code and a description of up to 30
// characters.
const rt::WindowDef& TEVRA029() {
  // join() takes two control lists, which is why the single sheet sits in its own braces.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA029", "Registro de Causales de Despido", "",
      join({sheet("?CURRENTTAB", {tab("General", "?TAB:1",
                                      {prompt("Causal :", "?CDS:CDG_CDS:PROMPT"), entry("CDS:CDG_CDS", "@s4", "Causal"),
                                       prompt("Descripcion :", "?CDS:DSC_CDS:PROMPT"),
                                       entry("CDS:DSC_CDS", "@s30", "Descripcion")})})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA029();
}  // namespace tevra::res
