// BRWSMR: Multiples Retiros de Trabajadores (the register of workers' withdrawals).
#include "tevra/resources/controls.h"
#include "tevra/resources/workers.h"

namespace tevra::res {
// The static is initialized once, even if several threads make the first call together, so the
// window cannot be registered twice from here.
const rt::WindowDef& TEVRA068() {
  // The format gives widths, headings and pictures but names no fields, so it does not show which
  // value lands in which column. The entry on the tab uses the same @s12 picture as the
  // identification column. No button here is marked as the default.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA068", "Multiples Retiros de Trabajadores", "~Obras_Contratistas",
      {list("?BROWSE:1", "Queue:Browse:1",
            "48L(2)|M~Identificacion~@s12@155L(2)|M~Apellidos y Nombres~@s50@[40R(2)|M~Ingreso~L@d6.@40L(2)|M~"
            "Retiro~@d6.@](87)|M~Fechas de~19L(2)|M~Indicador de Traslado~@s1@31L(2)|M~Obra~@s6@15L(2)|M~Tipo~@s1@"
            "89L(2)|M~Descripcion~@s40@48R(2)|M~Salario Mensual~L@n-12.0@48R(2)|M~Contratista~L@s12@140R(2)|M~"
            "Apellidos   y   Nombres~L@s35@56R(2)|M~CNSSBCT~L@n-14@",
            {}, "Consultando "),
       button("  &Seleccionar", "?Select:2", "Seleccionar.ico"),
       sheet("?CURRENTTAB",
             {tab("Por Identificacion", "?TAB:1",
                  {prompt("Identificacion :", "?SMR:IDF_SBC:PROMPT"),
                   entry("SMR:IDF_SBC", "@s12", "", "Identificacion")})}),
       button("&Insertar", "?Insert", "Insertar.ico"), button("&Cambiar", "?Change", "Cambiar.ico"),
       button("&Borrar", "?Delete", "Borrar.ico"), button("  Salir", "?Close", "Salir  2.ico"),
       button("Ayuda", "?Help", "STD:HELP")}));
  return w;
}
// Its initializer is the call that registers the window at load.
static const rt::WindowDef& registered = TEVRA068();
}  // namespace tevra::res
