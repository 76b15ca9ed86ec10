// BRWCLI: Clientes.
#include "tevra/resources/catalogs.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// Describes the client browse: a five-column list, the edit buttons and a sheet that searches by
// identification or by name.
const rt::WindowDef& TEVRA039() {
  // The format string spans two literals that join into one argument; the comma after the second
  // ends it, and "Consultando " is the next argument. The first tab is titled "Por Codigo" but
  // searches CLI:IDF_CLI.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA039", "Clientes", "",
      {list("?BROWSE:1", "Queue:Browse:1",
            "52L(2)|M~Cliente~L(2)@s12@80L(2)|M~Apellidos y Nombre~L(2)@s35@80L(2)|M~Direccion~L(2)@s35@"
            "52L(2)|M~Telefono~L(2)@s12@52L(2)|M~Fax~L(2)@s12@",
            "Consultando "),
       button(" &Seleccionar", "?SELECT:2", "Seleccionar.ico"), button("&Insertar", "?INSERT:3", "Insertar.ico"),
       button("&Cambiar", "?CHANGE:3", "Cambiar.ico", true), button("&Borrar", "?DELETE:3", "Borrar.ico"),
       button("Salir", "?CLOSE", "Salir  2.ico"),
       sheet("?CURRENTTAB",
             {tab("Por Codigo", "?TAB:2", {prompt("Cliente :", "?CLI:IDF_CLI:PROMPT"), entry("CLI:IDF_CLI", "@s12", "Cliente")}),
              tab("Por Nombre", "?TAB:3",
                  {prompt("Apellidos y Nombre :", "?CLI:APL_NMB:PROMPT"),
                   entry("CLI:APL_NMB", "@s35", "Apellidos y Nombre")})}),
       button("Ayuda", "?HELP", "STD:HELP")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA039();
}  // namespace tevra::res
