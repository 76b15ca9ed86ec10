// FRMOFC: Registro de Oficios.
#include "tevra/resources/catalogs.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// Describes the form for one trade: code, description and a type chosen from three radio buttons.
const rt::WindowDef& TEVRA031() {
  // The third argument of each radio is the value tied to the choice, not its caption:
  // Administrativo carries D, Oficial O and Ayudante A. Changing a letter would no longer match
  // records holding the old one.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA031", "Registro de Oficios", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Oficio :", "?OFC:CDG_OFC:PROMPT"), entry("OFC:CDG_OFC", "@s4", "Oficio"),
                        prompt("Descripcion :", "?OFC:DSC_OFC:PROMPT"), entry("OFC:DSC_OFC", "@s30", "Descripcion"),
                        option("Tipo ", "OFC:TIP_OFC", "TIPO",
                               {radio("Administrativo", "?OFC:TIP_OFC:RADIO1", "D"),
                                radio("Oficial", "?OFC:TIP_OFC:RADIO2", "O"),
                                radio("Ayudante", "?OFC:TIP_OFC:RADIO3", "A")})})})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA031();
}  // namespace tevra::res
