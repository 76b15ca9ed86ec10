// BRWSBCT: Trabajadores.
#include "tevra/resources/controls.h"
#include "tevra/resources/workers.h"

namespace tevra::res {

// Describes the worker browse: one wide list, the edit buttons, and a sheet whose five tabs each
// hold one prompt and one search entry. The tabs cover identification, name, contractor, payroll
// and specialty. The last two have no column under their own heading in the list.
const rt::WindowDef& TEVRA024() {
  // The column format is one string split over adjacent literals, so a comma between the pieces
  // would turn them into separate arguments. Each column gives its width, its heading between
  // tildes and its picture between @ signs: 60L(2)|M~Identificacion~@s12@ is 60 wide and shows 12
  // characters. The square brackets group the three date columns under the shared heading "Fechas
  // de".
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA024", "Trabajadores", "rd4620o",
      {list("?BROWSE:1", "Queue:Browse:1",
            "60L(2)|M~Identificacion~@s12@80L(2)|M~Apellidos y Nombres~@s35@52L(2)|M~Contratista~@s12@"
            "49L(2)|M~Obra~@s20@[45L(2)|M~Ingreso~L(0)@d6.@45L(2)|M~Retiro~C(0)@d6.@"
            "80L(2)|M~Nacimiento~C(0)@d6.@](135)|M~Fechas de~48R(2)|M~Salario Mensual~L@n-12.0@"
            "79L(2)|M~Direccion~@s35@52L(2)|M~Telefono~@s12@48D(12)|M~Jornada Dia~C(0)@n-7.2@"
            "73D(12)|M~CODIGOEMP~C(0)@s20@56L(12)|M~CNSSBCT OR~C(0)@n-14@56R(12)|M~CNSSBCT~C(0)@n-14@",
            {}, "Consultando "),
       button("  &Seleccionar", "?Select:2", "Seleccionar.ico"), button("&Insertar", "?Insert:3", "Insertar.ico"),
       button("&Cambiar", "?Change:3", "Cambiar.ico"), button("&Borrar", "?Delete:3", "Borrar.ico"),
       button("  Seguridad Social", "?Button7", "ADD.ico"),
       sheet("?CURRENTTAB",
             {tab("Por Identificacion", "?TAB:1",
                  {prompt("Identificacion :", "?SBCT:IDF_SBC:PROMPT"),
                   entry("SBCT:IDF_SBC", "@s12", {}, "Identificacion")}),
              tab("Por Nombre", "?TAB:2",
                  {prompt("Apellidos y Nombres :", "?SBCT:APL_NMB:PROMPT"),
                   entry("SBCT:APL_NMB", "@s35", {}, "Apellidos y Nombres")}),
              tab("Por Contratista", "?TAB:3",
                  {prompt("Contratista :", "?SBCT:IDF_CTR:PROMPT"), entry("SBCT:IDF_CTR", "@s12", {}, "Contratista")}),
              tab("Por Nomina", "?TAB:4",
                  {prompt("Nomina :", "?SBCT:TP_CL:PROMPT"), entry("SBCT:TP_CL", "@s4", {}, "Nomina")}),
              tab("Por Especialidad", "?TAB:5",
                  {prompt("Especialidad :", "?SBCT:CDG_OFC:PROMPT"),
                   entry("SBCT:CDG_OFC", "@s4", {}, "Especialidad")})}),
       button("  Salir", "?Close", "Salir  2.ico"), button("Ayuda", "?Help", "STD:HELP"),
       button("Control de Carpetas", "?Button9", "Cttalim.ico"),
       button("  Informe de Personal", "?Button8", "cbtalim.ico")}));
  return w;
}
// Forces the build at startup; later callers get the window already added.
static const rt::WindowDef& registered = TEVRA024();
}  // namespace tevra::res
