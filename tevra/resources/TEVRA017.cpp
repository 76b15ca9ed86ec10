// BRWCAT: Calendario de Autoliquidación.
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {
// Describes the browse window for the contribution calendar and hands it to add: a list of
// periods, the record buttons and an entry to search by year. It is built once, on the call at the
// end of the file.
const rt::WindowDef& TEVRA017() {
  // The number after a bracketed group equals the sum of its column widths: 20 + 12 gives 32 for
  // Periodo, and 44 + 44 gives 88 for both date groups. Keep them in step when a column is
  // resized.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA017", "Calendario de Autoliquidación", "~Calendario_de_Autoliquidacion",
      {list("?BROWSE:1", "Queue:Browse:1",
            "[20L(2)|M~Año~C(0)@s4@12L(2)|M~Mes~C(0)@s2@](32)|M~Periodo~C(0)"
            "64L(2)|M~Descripcion~L(2)@s15@16L(2)|M~Planilla~L(2)@s3@"
            "[44R(2)|M~Inicial~C(0)@d6.@44R(2)|M~Final~C(0)@d6.@](88)|M~Fechas~C(0)"
            "[44L(2)|M~Grande~C(0)@d6.@44L(2)|M~Pequeño~C(0)@d6.@](88)|M~Fechas Limites por Aportante~C(0)"
            "12L(2)|M~estado~L(2)@s1@56R(2)|M~CNSCAT~C(0)@n-14@",
            "Consultando ", "Calendario Contable para el Periodo de Autoliquidación"),
       button(" &Seleccionar", "?Select:2", "Seleccionar.ico"), button("&Insertar", "?Insert:3", "Insertar.ico"),
       button("&Cambiar", "?Change:3", "Cambiar.ico", true), button("&Borrar", "?Delete:3", "Borrar.ico"),
       sheet("?CURRENTTAB",
             {tab("Por Año", "?TAB:1",
                  {entry("CAT:ANO", "@s4", "Año de Proceso", "Indique el Año de Proceso que desea Consultar"),
                   prompt("Año :", "?CAT:ANO:PROMPT")})}),
       button(" Salir", "?Close", "Salir  2.ico"), button("Ayuda", "?Help", "STD:HELP")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA017();
}  // namespace tevra::res
