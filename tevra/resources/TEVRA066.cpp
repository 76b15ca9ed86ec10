// BRWCRGF: Definicion de Informes Columnarios.
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
const rt::WindowDef& TEVRA066() {
  // Set up ahead of the window because entry() has no argument for the required flag. It is
  // rebuilt on each call, but only the first call copies it into the window.
  ControlDef locator = entry("CRGF:TIPO", "@s8", {}, "Tipo de Definicion");
  locator.required = true;
  // The (128) closing the bracketed description group is the sum of its two columns, 64+64.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA066", "Definicion de Informes Columnarios", "",
      {list("?BROWSE:1", "Queue:Browse:1",
            "40L(2)|M~Informe~L(2)@s8@?28L(2)|M~Columna~C(0)@s1@"
            "[64L(2)|M~Renglon 1~C(0)@s15@64L(2)|M~Renglon 2~C(0)@s15@](128)|M~Descripcion~C(0)"
            "40L(2)|M~Agrupacion~L(2)@s4@",
            {}, "Consultando "),
       button("&Seleccionar", "?Select:2", "Seleccionar.ico"), button("&Insertar", "?Insert:3", "Insertar.ico"),
       button("&Cambiar", "?Change:3", "Cambiar.ico", true),
       sheet("?CURRENTTAB",
             {tab("Por Tipo Renglon", "?TAB:1", {prompt("Informe :", "?CRGF:TIPO:PROMPT"), locator})}),
       button("&Borrar", "?Delete:3", "Borrar.ico"), button(" Salir", "?Close", "Salir  2.ico"),
       button("Ayuda", "?Help", "STD:HELP")}));
  return w;
}
// Registers the window at load rather than at the first call from elsewhere.
static const rt::WindowDef& registered = TEVRA066();
}  // namespace tevra::res
