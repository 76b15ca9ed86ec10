// BRWOBR: Obras.
#include "tevra/resources/controls.h"
#include "tevra/resources/works.h"

namespace tevra::res {

// Defines the list window for works and registers it. One list shows the works with select,
// insert, change and delete buttons, and three tabs find a work by code, description or client.
const rt::WindowDef& TEVRA061() {
  // The format string has ten columns, tied to the queue by their order. None of the search
  // entries is required, unlike those in TEVRA051. GLO:RIUDATE stands outside the sheet, so it
  // isn't tied to a tab, and it isn't a field of the OBR record.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA061", "Obras", "",
      {list("?BROWSE:1", "Queue:Browse:1",
            "29L(2)|M~Obra~@s6@20L(2)|M~Tipo~@s1@80L(2)|M~Descripcion~@s40@80L(2)|M~Direccion~@s35@"
            "58L(2)|M~Cliente~@s12@28L(2)|M~Ciudad~@s5@52L(2)|M~Telefono~@s12@52L(2)|M~Fax~@s12@"
            "80R(2)|M~Fecha de Iniciacion~C(0)@d6.@80R(6)|M~Fecha de Finalizacion~C(0)@d6.@",
            {}, "Consultando "),
       button("&Seleccionar", "?SELECT:2", "Seleccionar.ico"), button("&Insertar", "?INSERT:3", "Insertar.ico"),
       button("&Cambiar", "?CHANGE:3", "Cambiar.ico", true), button("&Borrar", "?DELETE:3", "Borrar.ico"),
       sheet("?CURRENTTAB",
             {tab("Por Obra", "?TAB:2", {prompt("Obra :", "?OBR:CDG_OBR:PROMPT"), entry("OBR:CDG_OBR", "@s6", {}, "Obra")}),
              tab("Por Descripcion", "?TAB:3",
                  {prompt("Descripcion :", "?OBR:DSC_OBR:PROMPT"), entry("OBR:DSC_OBR", "@s40", {}, "Descripcion")}),
              tab("Por Cliente", "?TAB:4",
                  {prompt("Cliente :", "?OBR:IDF_CLI:PROMPT"), entry("OBR:IDF_CLI", "@s12", {}, "Cliente")})}),
       button("  Salir", "?CLOSE", "Salir  2.ico"), button("Ayuda", "?HELP", "STD:HELP"),
       text("GLO:RIUDATE", "@s100")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA061();
}  // namespace tevra::res
