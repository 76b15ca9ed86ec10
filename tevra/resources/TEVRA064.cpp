// BRWCPRF: Consulta de Calendarios de Procesos.
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// The first call builds the window and hands it to add(), which keeps it; later calls answer that
// same object, so the reference stays good until the module unloads.
const rt::WindowDef& TEVRA064() {
  // In the list format the number after a bracketed group of columns is the sum of their widths:
  // 20+16+32 gives (68), 3*44 gives (132) and 3*14 gives (42). Keep them in step when a width
  // changes.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA064", "Consulta de Calendarios de Procesos", "",
      {list("?BROWSE:1", "Queue:Browse:1",
            "[20L(2)|M~Ano~C(0)@s4@16L(2)|M~Mes~C(0)@s2@32L(2)|M~Periodo~C(0)@s2@](68)|M~Periodo~C(0)"
            "64L(2)|M~Descripcion~L(2)@s15@"
            "[44R(2)|M~Inicial~C(0)@d6.@44R(2)|M~Final~C(0)@d6.@44R(2)|M~Cierre~C(0)@d6.@](132)|M~Fechas~C(0)"
            "[14L(2)|M~01~C(0)@s2@14L(2)|M~02~C(0)@s2@14L(2)|M~03~C(0)@s2@](42)|M~Condicionadores~C(0)"
            "240L(2)|M~Mensaje~L(2)@s60@36L(2)|M~Periodo~L(2)@s8@?",
            {}, "Consultando "),
       button("&Seleccionar", "?Select:2", "Seleccionar.ico"), button("&Insertar", "?Insert:3", "Insertar.ico"),
       button("&Cambiar", "?Change:3", "Cambiar.ico", true), button("&Borrar", "?Delete:3", "Borrar.ico"),
       sheet("?CURRENTTAB", {tab("Por Periodo", "?TAB:1",
                                 {prompt("Periodo :", "?CPRF:PER_PRC:PROMPT"),
                                  entry("CPRF:PER_PRC", "@s8", {}, "Periodo")})}),
       button(" Salir", "?Close", "Salir  2.ico"), button("Ayuda", "?Help", "STD:HELP")}));
  return w;
}
// Makes the first call at load, so the window is registered even if nothing else calls TEVRA064().
static const rt::WindowDef& registered = TEVRA064();
}  // namespace tevra::res
