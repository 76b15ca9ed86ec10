// BRWCTTS: Contratistas (the contractors alone).
#include "tevra/resources/controls.h"
#include "tevra/resources/works.h"

namespace tevra::res {
// Describes the browse of contractors on their own, with a ten-column list, edit buttons and three
// search tabs: identification, name and specialty.
const rt::WindowDef& TEVRA044() {
  // The brackets in the format group the entry, birth and retirement dates under "Fechas de"; a
  // date column added outside them would lose that heading. Specialty and dismissal columns show
  // four-character codes, not descriptions.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA044", "Contratistas", "",
      {list("?BROWSE:1", "Queue:Browse:1",
            "52L(2)|M~Identificacion~C(0)@s12@98L(2)|M~Apellidos   y   Nombres~@s35@80L(2)|M~Direccion~@s35@"
            "32L(2)|M~Especialidad~L(0)@s4@52L(2)|M~Telefono~@s12@[45L(2)|M~Ingreso~@d6.@46L(2)|M~Nacimiento~@d6.@"
            "80L(2)|M~Retiro~@d6.@](137)|M~Fechas de~29L(2)|M~Despido~L(0)@s4@80L(2)|M~% Rfte~@s2@",
            "Consultando "),
       button("&Seleccionar", "?Select:2", "Seleccionar.ico"), button("&Insertar", "?Insert:3", "Insertar.ico"),
       button("&Cambiar", "?Change:3", "Cambiar.ico"), button("&Borrar", "?Delete:3", "Borrar.ico"),
       sheet("?CURRENTTAB",
             {tab("Por Contratista", "?TAB:2",
                  {prompt("Identificacion Contratista :", "?CTT:IDF_CTR:PROMPT"),
                   entry("CTT:IDF_CTR", "@s12", "Identificacion Contratista")}),
              tab("Por Apellido Nombre", "?TAB:3",
                  {prompt("Apellidos   y   Nombres :", "?CTT:APL_NMB:PROMPT"),
                   entry("CTT:APL_NMB", "@s35", "Apellidos   y   Nombres")}),
              tab("Por Especialidad", "?TAB:4",
                  {prompt("Especialidad :", "?CTT:CDG_OFC:PROMPT"), entry("CTT:CDG_OFC", "@s4", "Especialidad")})}),
       button(" Salir", "?Close", "Salir  2.ico"), button("Ayuda", "?Help", "STD:HELP")}));
  return w;
}
// The function guards its own static, so this call and calls from other files can come in any
// order and still add the window once.
static const rt::WindowDef& registered = TEVRA044();
}  // namespace tevra::res
