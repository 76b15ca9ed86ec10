// FRMTIO: Registro de Tipos de Obra.
#include "tevra/resources/catalogs.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// Describes the form for one type of work, with a one-character code, a description and an
// accounting code.
const rt::WindowDef& TEVRA040() {
  // With the picture @s1 the code holds a single character, which limits how many types can exist.
  // The work form uses the same length for OBR:TIP_OBR and shows TIO:DSCTIO beside it.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA040", "Registro de Tipos de Obra", "Tevr:FrmTIO",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Tipo de Obra :", "?TIO:TIP_OBR:PROMPT"),
                        entry("TIO:TIP_OBR", "@s1", "Tipo del Contrato de Obra", "Tipo del Contrato de Obra"),
                        prompt("Descripción :", "?TIO:DSCTIO:PROMPT"),
                        entry("TIO:DSCTIO", "@s40", "Descripción del Tipo del Contrato de Obra",
                              "Descripción del Tipo del Contrato de Obra"),
                        prompt("Cuenta Contable :", "?TIO:COD_CONTABLE:PROMPT"),
                        entry("TIO:COD_CONTABLE", "@s30", "Cuenta Contable", "Cuenta Contable")})})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA040();
}  // namespace tevra::res
