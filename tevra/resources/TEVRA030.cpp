// BRWCDS: Causales de Despido.
#include "tevra/resources/catalogs.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// Describes the browse of dismissal causes, with a list of code and description and a sheet with
// one search tab for each of the two.
const rt::WindowDef& TEVRA030() {
  // Both tabs use the fields that the cause form edits, with the same pictures, so a change of
  // length belongs in both windows and in the column format.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA030", "Causales de Despido", "",
      {list("?BROWSE:1", "Queue:Browse:1", "28L(2)|M~Causal~L(2)@s4@80L(2)|M~Descripcion~L(2)@s30@", "Consultando "),
       button("&Seleccionar", "?SELECT:2", "Seleccionar.ico"), button("&Insertar", "?INSERT:3", "Insertar.ico"),
       button("&Cambiar", "?CHANGE:3", "Cambiar.ico", true), button("&Borrar", "?DELETE:3", "Borrar.ico"),
       sheet("?CURRENTTAB",
             {tab("Por Codigo", "?TAB:2", {prompt("Causal :", "?CDS:CDG_CDS:PROMPT"), entry("CDS:CDG_CDS", "@s4", "Causal")}),
              tab("Por Descripcion", "?TAB:3",
                  {prompt("Descripcion :", "?CDS:DSC_CDS:PROMPT"), entry("CDS:DSC_CDS", "@s30", "Descripcion")})}),
       button(" Salir", "?CLOSE", "Salir  2.ico"), button("Ayuda", "?HELP", "STD:HELP")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA030();
}  // namespace tevra::res
