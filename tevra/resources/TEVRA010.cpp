// SLCNVSES: Consulta de Novedades Especificas.
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {

// Describes a list of novedades narrowed to one period, branch, service and employee, which stand
// above it as captions and text that cannot be edited. Insert, change and delete are in the
// sheet's tab, while select, close and help are outside it.
const rt::WindowDef& TEVRA010() {
  // Its twelve columns carry much the same data as those of TEVRA014, but in another order: column
  // 4 is Numero de Dias here and Entidad Administradora there. Code or formats copied between the
  // two must be matched column by column.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA010", "Consulta de Novedades Especificas", "~Consulta_de_Novedades",
      {caption("Período :", "?STRING1"), text("GLO:ANO", "@s4"), text("GLO:MES", "@s2"),
       caption("Administradora :", "?STRING4"), caption("Sucursal :", "?STRING6"), text("ESE:SUCURSAL", "@s12"),
       caption("Servicio :", "?STRING8"), text("ESE:SERVICIO", "@s2"), caption("Empleado :", "?STRING10"),
       text("ESE:EMPLEADO", "@s12"), text("ESE:EMP_SS", "@s2"),
       list("?BROWSE:1", "Queue:Browse:1",
            "28L(2)|M~Novedad~@s3@80L(2)|M~Descripción~@s20@44R(2)|M~Fecha de Iniciación~C(0)@d6.@"
            "28R(2)|M~Numero de Dias~C(0)@n2@56R(2)|M~Salario de la Novedad~C(0)@n13.2@56R(2)|M~Valor~C(0)@n13.2@"
            "24L(2)|M~Año Proceso~@s4@24L(2)|M~Mes Proceso~@s2@24L(2)|M~Entidad Administradora~@s2@"
            "52L(2)|M~Sucursal~@s12@24L(2)|M~Servicio~@s2@80L(2)|M~Documento de Identidad~@s20@",
            "Browsing Records", "Consulta de Novedades"),
       button("   &Seleccionar", "?Select:2", "Seleccionar.ico"),
       sheet("?CURRENTTAB",
             {tab("General", "?TAB:2",
                  {button("&Insertar", "?Insert", "Insertar.ico"), button("&Cambiar", "?Change", "Cambiar.ico"),
                   button("&Borrar", "?Delete", "Borrar.ico")})}),
       button("  Salir", "?Close", "Salir  2.ico"), button("Ayuda", "?Help", "STD:HELP")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA010();
}  // namespace tevra::res
