// BRWTRFM: Consulta de Tabla de Retencion en la Fuente.
#include "tevra/resources/catalogs.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// Describes the browse of withholding rates, with three columns and search tabs for code and
// description but none for the percentage.
const rt::WindowDef& TEVRA035() {
  // The percentage column repeats the picture @n-7.2 of the rate form, so both show two decimals.
  // Of the buttons only Cambiar passes the extra true argument.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA035", "Consulta de Tabla de Retencion en la Fuente", "",
      {list("?BROWSE:1", "Queue:Browse:1",
            "28L(2)|M~Codigo~@s2@124L(2)|M~Descripcion~@s30@44L(1)|M~Porcentaje~L(2)@n-7.2@", "Consultando "),
       button("&Seleccionar", "?SELECT:2", "Seleccionar.ico"), button("&Insertar", "?INSERT:3", "Insertar.ico"),
       button("&Cambiar", "?CHANGE:3", "Cambiar.ico", true), button("&Borrar", "?DELETE:3", "Borrar.ico"),
       sheet("?CURRENTTAB",
             {tab("Por Codigo", "?TAB:2", {prompt("Codigo :", "?TRF:CDG_TRF:PROMPT"), entry("TRFM:CDG_TRF", "@s2", "Codigo")}),
              tab("Por Descripcion", "?TAB:3",
                  {prompt("Descripcion :", "?TRF:DSC_TRF:PROMPT"), entry("TRFM:DSC_TRF", "@s30", "Descripcion")})}),
       button("  Salir", "?CLOSE", "Salir  2.ico"), button("Ayuda", "?HELP", "STD:HELP")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA035();
}  // namespace tevra::res
