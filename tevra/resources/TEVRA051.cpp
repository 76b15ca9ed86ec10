// TAGCTT: Consulta de Contratistas (every contractor, read only).
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {

// Defines the contractor list window and registers it during static initialisation. One list shows
// the contractors, and a sheet of three tabs offers an entry each for finding them by
// identification, name or trade. It has buttons to select, leave and get help, but none to insert,
// change or delete.
const rt::WindowDef& TEVRA051() {
  // The adjacent literals join into one format string of nine columns. The columns name no queue
  // field, so their order is what ties them to Queue:Browse:1. The first reads as width 60, left
  // aligned, with its heading between the tildes and the picture @s12.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA051", "Consulta de Contratistas", "",
      {list("?BROWSE:1", "Queue:Browse:1",
            "60L(2)|M~Identificacion Contratista~C(0)@s12@?140L(2)|M~Apellidos   y   Nombres~C(0)@s35@"
            "140L(2)|M~Direccion~L(2)@s35@52L(2)|M~Telefono~L(2)@s12@48R(2)|M~Fecha Ingreso~C(0)@d6.@"
            "48R(2)|M~Fecha Nacimiento~C(0)@d6.@48R(2)|M~Fecha de Retiro~C(0)@d6.@"
            "40L(2)|M~Codigo Causal de Despido~C(0)@s4@40L(2)|M~Retencion en la Fuente~C(0)@s2@",
            {}, "Consultando "),
       button("    &Seleccionar", "?SELECT:2", "Seleccionar.ico"),
       sheet("?CURRENTTAB",
             {tab("Por Contratista", "?TAB:2",
                  {prompt("Identificacion Contratista :", "?CTT:IDF_CTR:PROMPT"),
                   required(entry("CTT:IDF_CTR", "@s12", "Identificacion Contratista"))}),
              tab("Por Apellido Nombre", "?TAB:3",
                  {prompt("Apellidos   y   Nombres :", "?CTT:APL_NMB:PROMPT"),
                   required(entry("CTT:APL_NMB", "@s35", "Apellidos   y   Nombres"))}),
              tab("Por Especialidad", "?TAB:4",
                  {prompt("Especialidad :", "?CTT:CDG_OFC:PROMPT"),
                   required(entry("CTT:CDG_OFC", "@s4", "Especialidad"))})}),
       button("   Salir", "?CLOSE", "Salir  2.ico"), button("Ayuda", "?HELP", "STD:HELP")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA051();
}  // namespace tevra::res
