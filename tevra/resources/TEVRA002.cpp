// FRMCTR: Registro de Centros de Trabajo.
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {
// Describes the form for one work centre, with its code, description and contribution, and hands
// it to add once. The accept, cancel and help buttons are siblings of the sheet, not children of
// its tab.
const rt::WindowDef& TEVRA002() {
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA002", "Registro de Centros de Trabajo", "~Registro_de_Centros_de_Trabajo",
      {sheet("?CURRENTTAB",
             {tab("General", "?TAB:1",
                  {prompt("Centro de Trabajo :", "?CTR:CODIGO_CT:PROMPT"), entry("CTR:CODIGO_CT", "@s20", {}, "Sucursal"),
                   prompt("Descripción :", "?CTR:DESCRIPCION:PROMPT"),
                   entry("CTR:DESCRIPCION", "@s30", {}, "Descripción"), prompt("Aporte :", "?CTR:APORTE:PROMPT"),
                   entry("CTR:APORTE", "@n7.3", {}, "Aporte")})}),
       button("Aceptar", "?OK", "Aceptar.ICO"), button("Cancelar", "?Cancel", "cancelar.ico"),
       button("Ayuda", "?Help", "STD:HELP")}));
  return w;
}
// Calling the function here builds the form during static initialisation; later callers get the
// same object.
static const rt::WindowDef& registered = TEVRA002();
}  // namespace tevra::res
