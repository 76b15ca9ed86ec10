// FRMACTF: Registro de Agrupaciones de contratista.
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {

// Defines and registers the form for a contractor grouping, with a required code and description.
const rt::WindowDef& TEVRA053() {
  // The widths match the entries that find a grouping in TEVRA052, @s4 and @s30. Change them in
  // both places, or a longer code could be stored but not typed in full there.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA053", "Registro de Agrupaciones de contratista", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Agrupacion :", "?ACTF:AGR_CTR:PROMPT"),
                        required(entry("ACTF:AGR_CTR", "@s4", "Agrupacion")),
                        prompt("Descripcion :", "?ACTF:DSC_CTR:PROMPT"),
                        required(entry("ACTF:DSC_CTR", "@s30", "Descripcion"))})})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA053();
}  // namespace tevra::res
