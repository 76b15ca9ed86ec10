// BRWESE: Empleado por Entidad Administradora.
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {

// Describes a window that shows one employee, the period in GLO:ANO and GLO:MES, and a list of the
// employee's entities, branches and services. The captions split the buttons of the sheet in two:
// ?Button7 and ?Button8 work with novedades, ?Button11 and ?Button12 without generating them. The
// definition is built and added once, on the first call.
const rt::WindowDef& TEVRA006() {
  // Brackets in the format put columns under a shared heading: the @s2 code and the @s30
  // description stand together under Entidad Administradora, and Sucursal and Servicio repeat the
  // pattern. Procedures name these controls by label, and Frame::EnableControl and ShowControl
  // ignore a label they do not find, so renaming one here makes such calls do nothing, with no
  // error.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA006", "Empleado por Entidad Administradora", "~Empleado_por_Entidad_Administradora",
      {text("EMP:EMPLEADO", "@s20"), text("EMP:APELLIDO", "@s25"), text("EMP:NOMBRE", "@s25"),
       prompt("Periodo de Autoliquidacion :", "?GLO:ANO:PROMPT"),
       entry("GLO:ANO", "@s4", "Periodo de Autoliquidacion"), shown(entry("GLO:MES", "@s2")),
       button("...", "?CallLookup", ""),
       list("?BROWSE:1", "Queue:Browse:1",
            "[28L(2)|M~Entidad~@s2@120L(2)|M~Descripción~@s30@]|M~Entidad Administradora~"
            "[48L(2)|M~Sucursal~@s12@120L(2)|M~Nombre Sucursal~@s30@]|M~Sucursal~"
            "[28L(2)|M~Servicio~@s2@120L(2)|M~Descripción~@s30@]|M~Servicio~"
            "20L(2)|M~Estado~@s1@40R(2)|M~Fecha~@d6.@56R(2)|M~Salario Reportado~@n13.2@"
            "56R(2)|M~Salario Anterior~@n13.2@44R(2)|M~Cotización Voluntaria Afiliado~@n10@"
            "44R(2)|M~Cotización Voluntaria Aportante~@n10@80L(2)|M~Documento de Identidad~@s20@",
            "Consultando "),
       button(" &Seleccionar", "?Select:2", "Seleccionar.ico"), button(" &Matricular", "?Insert:3", "Inventarios.ico"),
       button("&Cambiar Salario", "?Change:3", "Cambiar.ico", true), button("&Borrar", "?Delete:3", "Borrar.ico"),
       button("  Consulta Multiples Retiros", "?Button13", "Consultar.ico"),
       button("  Consultar Novedades", "?Button9", "CONTABILIDAD.ICO"),
       sheet("?CURRENTTAB",
             {tab("General", "?TAB:2",
                  {button(" Traslado", "?Button7", "Transferencia.ico"),
                   button("Retiro de Empresa", "?Button8", "PAPR.ICO"),
                   caption("<==== Operaciones Con Novedades"), button("Cambiar", "?Button11", "Cambiar.ico"),
                   caption("<==== Operaciones sin Generacion de Novedades ====>"),
                   button("Insertar", "?Button12", "Insertar.ico")})}),
       button("  Salir", "?Close", "Salir  2.ico"), button("Ayuda", "?Help", "STD:HELP")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA006();
}  // namespace tevra::res
