// FRMNVSES: Registro de Novedades por Empleado Especificas.
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {

// Describes the form for one novedad of an employee. The period, employee, entity, branch, service
// and salary are text controls, so the user sees them but types only the code, start date, days,
// the two certificate numbers and the value. The sheet is joined with the buttons from
// formButtons, which TEVRA023 uses as well, so a change there reaches both forms.
const rt::WindowDef& TEVRA009() {
  // The pictures bound what can be typed: @s3 holds a code of three characters, and @n2 has room
  // for two digits, so 99 days is the most. Widening an entry also means checking that its field
  // can hold the longer value.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA009", "Registro de Novedades por Empleado Especificas",
      "~Registro_de_Novedades_de_Seg._Social_por_Empleado",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {text("GLO:ANO", "@s4"), text("GLO:MES", "@s2"), text("EMP:EMPLEADO", "@s12"),
                        text("EMP:APELLIDO", "@s25"), text("EMP:NOMBRE", "@s25"), text("NVS:EMP_SS", "@s2"),
                        text("NVS:SUCURSAL", "@s12"), text("NVS:SERVICIO", "@s2"), text("NVS:SALARIO", "@n13.2"),
                        prompt("Novedad :", "?NVS:COD_NOVEDAD:PROMPT"),
                        entry("NVS:COD_NOVEDAD", "@s3", "Codigo", "Código de la Novedad"),
                        button("...", "?CallLookup:2", ""),
                        prompt("Fecha de Iniciación :", "?NVS:F_INI:PROMPT"),
                        spin("NVS:F_INI", "@d6.", "Fecha de la Novedad", "Fecha de Inicio de la Novedad"),
                        button("C", "?Button6", ""),
                        prompt("Numero de Dias :", "?NVS:DIAS:PROMPT"),
                        entry("NVS:DIAS", "@n2", "Fecha de la Novedad", "Numero de Dias de la Novedad"),
                        prompt("Numero Incapacidad E.G. :", "?NVS:N_INCEG:PROMPT"),
                        entry("NVS:N_INCEG", "@s7", "Numero Incapacidad E.G.",
                              "Numero Incapacidad de Enfermedad General"),
                        entry("NVS:N_LICMAT", "@s7", "Numero Incapacidad E.G.",
                              "Numero Licencia de Maternidad de la Administradora"),
                        prompt("Numero Licencia Maternidad :", "?NVS:N_LICMAT:PROMPT"),
                        prompt("Valor :", "?NVS:VALOR:PROMPT"),
                        entry("NVS:VALOR", "@n13.2", "Aporte Voluntario", "Valor de la Novedad")})})},
           formButtons())));
  return w;
}
// This runs in a global's initializer, so an exception thrown while the window is built or added
// ends the program through std::terminate instead of reaching a handler.
static const rt::WindowDef& registered = TEVRA009();
}  // namespace tevra::res
