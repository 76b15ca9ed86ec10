// BRWACFF: Agrupacion de Conceptos (the groupings and, linked to the
// highlighted one, its concepts).
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// The groupings list and the concepts list each have their own queue and buttons. The button
// labels are in mixed case here, such as ?Insert:3 and ?Insert, while the list and sheet labels
// are in capitals.
const rt::WindowDef& TEVRA056() {
  // The search entry is a plain local, so it is rebuilt on each call, but only the first call uses
  // it, when w is initialised. The required flag has to be set before that point, as the window
  // list takes the control as it then stands.
  ControlDef locator = entry("ACFF:AGR_CPF", "@s4", {}, "Agrupacion");
  locator.required = true;
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA056", "Agrupacion de Conceptos ", "",
      {list("?BROWSE:1", "Queue:Browse:1", "40L(2)|M~Agrupacion~L(2)@s4@?120L(2)|M~Descripcion~L(2)@s30@", {},
            "Consultando "),
       button("&Seleccionar", "?Select:2", "Seleccionar.ico"), button("&Insertar", "?Insert:3", "Insertar.ico"),
       button("&Cambiar", "?Change:3", "Cambiar.ico", true), button("&Borrar", "?Delete:3", "Borrar.ico"),
       sheet("?CURRENTTAB",
             {tab("Conceptos", "?TAB:1",
                  {list("?LIST", "Queue:Browse",
                        "36L(2)|M~Concepto~L(2)@s4@?120L(2)|M~Descripcion~L(2)@s30@52C|M~Suma o Resta~C(0)@s1@", {},
                        "Browsing Records"),
                   button("&Insertar", "?Insert", "Insertar.ico"), button("&Cambiar", "?Change", "Cambiar.ico"),
                   button("&Borrar", "?Delete", "Borrar.ico")})}),
       sheet("?SHEET2",
             {tab("Por Agrupacion", "?TAB:2", {prompt("Agrupacion :", "?ACFF:AGR_CPF:PROMPT"), locator})}),
       button("  Salir", "?Close", "Salir  2.ico"), button("Ayuda", "?Help", "STD:HELP")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA056();
}  // namespace tevra::res
