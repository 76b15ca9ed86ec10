// BRWCTR: Centros de Trabajo.
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {
// Describes the browse window for work centres: a list with four columns, the usual record buttons
// and a sheet with one entry for the centre code. The definition is built on the first call, which
// the reference at the end of the file makes during static initialisation.
const rt::WindowDef& TEVRA003() {
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA003", "Centros de Trabajo", "~Centros_de_Trabajo",
      {list("?BROWSE:1", "Queue:Browse:1",
            "80L(2)|M~Centro de Trabajo~L(2)@s20@?120L(2)|M~Descripción~L(2)@s30@32R(2)|M~Aporte~C(0)@n7.3@"
            "80L(2)|M~Equivalente~L(2)@s20@",
            {}, "Consultando "),
       button(" &Seleccionar", "?Select:2", "Seleccionar.ico"), button("&Insertar", "?Insert:3", "Insertar.ico"),
       button("&Cambiar", "?Change:3", "Cambiar.ico"), button("&Borrar", "?Delete:3", "Borrar.ico"),
       sheet("?CURRENTTAB",
             {tab("por Sucursal", "?TAB:1",
                  {prompt("Centro de Trabajo :", "?CTR:CODIGO_CT:PROMPT"),
                   entry("CTR:CODIGO_CT", "@s7", {}, "Sucursal")})}),
       button(" Salir", "?Close", "Salir  2.ico"), button("Ayuda", "?Help", "STD:HELP")}));
  // The reference is a static local, so repeated calls neither rebuild the window nor add it
  // twice.
  return w;
}
static const rt::WindowDef& registered = TEVRA003();
}  // namespace tevra::res
