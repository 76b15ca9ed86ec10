// SLCESV: Administradoras Sucursales Servicios.
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {
// Describes the selection window that lists administrators with their branches and services, and
// hands it to add. The list sits outside the sheet, so the three tabs share it; they differ in the
// field they offer for searching, which is administrator, service or branch. The definition is
// made once, on the call at the end of the file.
const rt::WindowDef& TEVRA005() {
  // Brackets in the column string gather columns under a common heading. Two columns fall under
  // Administradora, three under Sucursal and two under Servicio; the two contribution columns
  // stand alone, giving nine in all.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA005", "Administradoras Sucursales Servicios", "~Administradoras_Sucursales_Servicios",
      {list("?BROWSE:1", "Queue:Browse:1",
            "[40L(2)|M~Administradora~@s2@120L(2)|M~Descripción~@s30@]|M~Administradora~"
            "[48L(2)|M~Sucursal~@s12@120L(2)|M~Nombre~@s30@60L(2)|M~Nit Contratista~@s15@]|M~Sucursal~"
            "[28L(2)|M~Servicio~@s2@120L(2)|M~Descripción~@s30@]|M~Servicio~"
            "32R(2)|M~Aporte~@n7.3@44R(2)|M~Aporte Trabajadores~@n10.4@",
            "Registro de las Sucursales y Servicios para la Entidad Administradora", "Browsing Records"),
       button("&Seleccionar", "?Select:2", "Seleccionar.ico", true),
       sheet("?CURRENTTAB",
             {tab("Por Administradora", "",
                  {entry("ESV:EMP_SS", "@s2", "Indique el Código para Buscar Por Entidad",
                         "Empresa de seguridad social"),
                   prompt("Administradora :", "?ESV:EMP_SS:PROMPT")}),
              tab("Por Servicio", "",
                  {entry("ESV:SERVICIO", "@s2", "Indique el Código para Buscar por Servicio", "Servicio"),
                   prompt("Servicio :", "?ESV:SERVICIO:PROMPT")}),
              tab("Por Sucursal", "",
                  {entry("ESV:SUCURSAL", "@s12", "Indique el Código para Buscar por Sucursal", "Sucursal"),
                   prompt("Sucursal :", "?ESV:SUCURSAL:PROMPT")})}),
       button("  Salir", "?Close", "Salir  2.ico"), button("Ayuda", "?Help", "STD:HELP")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA005();
}  // namespace tevra::res
