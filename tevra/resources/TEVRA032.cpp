// BRWOFC: Oficios.
#include "tevra/resources/catalogs.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// Describes the browse of trades, with search tabs for code and description.
const rt::WindowDef& TEVRA032() {
  // The type column has the picture @s1, so a row shows the bare letter (D, O or A) and not the
  // caption from the trade form. There is no search tab for the type.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA032", "Oficios", "",
      {list("?BROWSE:1", "Queue:Browse:1",
            "28L(2)|M~Oficio~L(2)@s4@80L(2)|M~Descripcion~L(2)@s30@20L(2)|M~Tipo~L(2)@s1@", "Consultando "),
       button("  &Seleccionar", "?SELECT:2", "Seleccionar.ico"), button("&Insertar", "?INSERT:3", "Insertar.ico"),
       button("&Cambiar", "?CHANGE:3", "Cambiar.ico", true), button("&Borrar", "?DELETE:3", "Borrar.ico"),
       sheet("?CURRENTTAB",
             {tab("Por Oficio", "?TAB:2", {prompt("Oficio :", "?OFC:CDG_OFC:PROMPT"), entry("OFC:CDG_OFC", "@s4", "Oficio")}),
              tab("Por descripcion", "?TAB:3",
                  {prompt("Descripcion :", "?OFC:DSC_OFC:PROMPT"), entry("OFC:DSC_OFC", "@s30", "Descripcion")})}),
       button("  Salir", "?CLOSE", "Salir  2.ico"), button("Ayuda", "?HELP", "STD:HELP")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA032();
}  // namespace tevra::res
