// BRWCCFF: Cajas de Compensacion (funds and, linked, their family-subsidy
// parameters).
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {
// Describes a window with two lists: the compensation funds, and on a second sheet the
// family-subsidy parameters. Each list has its own queue name and its own insert, change and
// delete buttons, so the labels are what keep the two sets apart.
const rt::WindowDef& TEVRA027() {
  // The buttons of the second list end in :2, as in ?Insert:2, while those of the fund list have
  // no suffix. The exception is ?Select:2, which stands beside the fund list. In the second column
  // format a literal breaks between ~C(0) and @n-10.0@, and the two halves must stay adjacent to
  // form one column.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA027", "Cajas de Compensacion", "",
      {list("?BROWSE:1", "Queue:Browse:1",
            "28L(2)|M~Caja de Compensación~L(2)@s2@?180L(2)|M~Descripción~L(2)@s45@120L(2)|M~Dirección~L(2)@s30@"
            "24L(2)|M~Ciudad~L(2)@s5@44L(2)|M~Teléfono~L(2)@s10@44L(2)|M~Fax~L(2)@s10@",
            {}, "Browsing Records"),
       button("&Seleccionar", "?Select:2", "Seleccionar.ico"),
       sheet("?CURRENTTAB", {tab("Por Caja", "?TAB:1",
                                 {prompt("Caja de Compensación :", "?CCFF:CDG_CCF:PROMPT"),
                                  entry("CCFF:CDG_CCF", "@s2")})}),
       button("&Insertar", "?Insert", "Insertar.ico"), button("&Cambiar", "?Change", "Cambiar.ico"),
       button("&Borrar", "?Delete", "Borrar.ico"), button(" Salir", "?Close", "Salir  2.ico"),
       button("Ayuda", "?Help", "STD:HELP"),
       sheet("?SHEET2",
             {tab("Parametros", "?TAB:2",
                  {list("?LIST:2", "Queue:Browse:2",
                        "44R(2)|M~Fecha de Iniciacion~C(0)@d6.@48R(2)|M~Valor del Subsidio por Beneficiario~C(0)"
                        "@n-10.0@56R(2)|M~Maximo Salario Subsidiado~C(0)@n-12.0@44R(2)|M~Dias Mínimos~C(0)@n10.2@"
                        "16R(2)|M~Meses de Retiro~C(0)@N2@",
                        {}, "Browsing Records"),
                   button("&Insertar", "?Insert:2", "Insertar.ico"), button("&Cambiar", "?Change:2", "Cambiar.ico"),
                   button("&Borrar", "?Delete:2", "Borrar.ico")})})}));
  return w;
}
static const rt::WindowDef& registered = TEVRA027();
}  // namespace tevra::res
