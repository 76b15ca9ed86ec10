// SLCNVSGE: Consulta de Novedades General.
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {

// Describes the wider list of novedades: only the employee stands above it, so entity, branch,
// service and period have to be read from the columns of each row. It has the same button labels
// as TEVRA010, and the window name is what tells the two definitions apart.
const rt::WindowDef& TEVRA014() {
  // Año Proceso and Mes Proceso are bracketed under Periodo, and the code, description and start
  // date under Novedad. A column moved across a bracket changes the heading it is read under.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA014", "Consulta de Novedades General", "~Consulta_de_Novedades",
      {caption("Empleado :", "?STRING1"), text("EMP:EMPLEADO", "@s12"), text("EMP:APELLIDO", "@s25"),
       text("EMP:NOMBRE", "@s25"),
       list("?BROWSE:1", "Queue:Browse:1",
            "[28L(2)|M~Novedad~@s3@80L(2)|M~Descripción~@s20@44R(2)|M~Iniciación~C(0)@d6.@]|M~Novedad~"
            "24L(2)|M~Entidad Administradora~@s2@52L(2)|M~Sucursal~@s12@24L(2)|M~Servicio~@s2@"
            "[24L(2)|M~Año Proceso~@s4@24L(2)|M~Mes Proceso~@s2@]|M~Periodo~"
            "20R(2)|M~Dias~C(0)@n2@56R(2)|M~Salario de la Novedad~C(0)@n13.2@56R(2)|M~Valor~C(0)@n13.2@"
            "80L(2)|M~Documento de Identidad~@s20@",
            "Browsing Records", "Consulta de Novedades"),
       button("&Seleccionar", "?Select:2", "Seleccionar.ico"),
       sheet("?CURRENTTAB",
             {tab("General", "?TAB:2",
                  {button("&Insertar", "?Insert", "Insertar.ico"), button("&Cambiar", "?Change", "Cambiar.ico"),
                   button("&Borrar", "?Delete", "Borrar.ico")})}),
       button("   Salir", "?Close", "Salir  2.ico"), button("Ayuda", "?Help", "STD:HELP")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA014();
}  // namespace tevra::res
