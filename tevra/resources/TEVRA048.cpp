// FRMAOB: Registro de Agrupaciones de Obras.
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {

// Defines and registers the form for a works grouping, which is just a code and a description,
// both required.
const rt::WindowDef& TEVRA048() {
  // The four characters of AOB:AGR_OBR match the @s4 of CPF:AGR_OBR in TEVRA057; widen both
  // together or longer codes won't fit there.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA048", "Registro de Agrupaciones de Obras", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Agrupacion :", "?AOB:AGR_OBR:PROMPT"),
                        required(entry("AOB:AGR_OBR", "@s4", "Agrupacion")),
                        prompt("Descripcion :", "?AOB:DSC_AOB:PROMPT"),
                        required(entry("AOB:DSC_AOB", "@s30", "Descripcion"))})})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA048();
}  // namespace tevra::res
