// SLCSMR: Consulta Multiples Retiros (the withdrawals of one payroll employee).
#include "tevra/resources/controls.h"
#include "tevra/resources/workers.h"

namespace tevra::res {
// Describes a window for looking through withdrawals and picking one: it has a select button but
// none to insert, change or delete. The employee's number and names are plain text inside the
// sheet's single tab.
const rt::WindowDef& TEVRA007() {
  // Salud, Pension and Riesgos each group a code column (@s2) with a @s20 column that has no
  // heading of its own, so that second column is read under the group's heading.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA007", "Consulta Multiples Retiros", "Tevr:SlcSMR",
      {list("?BROWSE:1", "Queue:Browse:1",
            "[45L(2)|M~Retiro~@d6.@40R(2)|M~Ingreso~L@d6.@](83)|M~Fechas de~30L(2)|M~Obra~@s6@50L(2)|M~"
            "Contratista~@s12@17L(2)|M~Indicador de Traslado~L(0)@s1@[13L(2)|M~Eps~L(0)@s2@80L(2)|M@s20@]|M~Salud~"
            "[13L(2)|M~Afp :~@s2@80L(2)|M@s20@](93)|M~Pension~[11L(2)|M~Arp :~@s2@80L(2)|M@s20@]|M~Riesgos~52R(2)|"
            "M~Salario Mensual~C(0)@n-12.0@80R(2)|M~Identificacion~C(0)@s20@80R(2)|M~CODIGOEMP~C(0)@s20@",
            {}, "Browsing Records"),
       button("   &Seleccionar", "?Select:2", "Seleccionar.ico"),
       sheet("?CURRENTTAB",
             {tab("por Subcontratista", "?TAB:1",
                  {text("SMR:IDF_SBC", "@s12"), text("EMP:APELLIDO", "@s25"),
                   text("EMP:NOMBRE", "@s25")})}),
       button("   Salir", "?Close", "Salir  2.ico"), button("Ayuda", "?Help", "STD:HELP")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA007();
}  // namespace tevra::res
