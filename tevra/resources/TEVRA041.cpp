// BRWTIO: Tipos de Obra.
#include "tevra/resources/catalogs.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// Describes the browse of work types, listing code, description and accounting code, with search
// tabs for the first two.
const rt::WindowDef& TEVRA041() {
  // The ampersand in a tab title marks its access key, here T for "Por &Tipo" and D for "Por
  // &Descripción". The buttons use S, I, C and B, so a new caption should avoid all six letters.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA041", "Tipos de Obra", "",
      {list("?BROWSE:1", "Queue:Browse:1",
            "52L(2)|M~Tipo de Obra~@s1@80L(2)|M~Descripción~@s40@120L(2)|M~Cuenta Contable~@s30@", "Browsing Records"),
       button("&Seleccionar", "?SELECT:2", "Seleccionar.ico"), button("&Insertar", "?INSERT:3", "Insertar.ico"),
       button("&Cambiar", "?CHANGE:3", "Cambiar.ico", true), button("&Borrar", "?DELETE:3", "Borrar.ico"),
       sheet("?CURRENTTAB",
             {tab("Por &Tipo", "?TAB:2",
                  {prompt("Tipo de Obra :", "?TIO:TIP_OBR:PROMPT"),
                   entry("TIO:TIP_OBR", "@s1", "Tipo del Contrato de Obra", "Tipo del Contrato de Obra")}),
              tab("Por &Descripción", "?TAB:3",
                  {prompt("Descripción :", "?TIO:DSCTIO:PROMPT"),
                   entry("TIO:DSCTIO", "@s40", "Descripción del Tipo del Contrato de Obra",
                         "Descripción del Tipo del Contrato de Obra")})}),
       button("  Salir", "?CLOSE", "Salir  2.ico"), button("Ayuda", "?HELP", "STD:HELP")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA041();
}  // namespace tevra::res
