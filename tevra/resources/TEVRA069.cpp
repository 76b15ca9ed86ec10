// FRMVSF: Registro de Variables (the system variables, one row).
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {

// Built and registered on the first call, then returned from the static. The variables sit on one
// tab, and the city, minimum wage, working day and raise reason may not be left empty.
const rt::WindowDef& TEVRA069() {
  // required() and right() each take a control, set one flag and return it, so they nest in either
  // order. join() appends the three formButtons() after the sheet, which makes them controls of
  // the window itself and not of the General tab.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA069", "Registro de Variables", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Código de la Ciudad :", "?VSF:CIUDAD:PROMPT"),
                        required(entry("VSF:CIUDAD", "@s5", "Ciudad", "Código de la Ciudad")),
                        button("...", "?CallLookup", {}),
                        prompt("Salario Minimo :", "?VSF:SAL_MIN:PROMPT"),
                        required(right(entry("VSF:SAL_MIN", "@n-15.2", "Salario Minimo"))),
                        prompt("Jornada :", "?VSF:JORNADA:PROMPT"),
                        required(right(entry("VSF:JORNADA", "@n-10.2", "Jornada"))),
                        prompt("Nomina :", "?VSF:TP_CL:PROMPT"), entry("VSF:TP_CL", "@s4", "Nomina"),
                        prompt("Motivo de Aumento :", "?VSF:COD_MOTIVO:PROMPT"),
                        required(entry("VSF:COD_MOTIVO", "@s2", "Motivo de Aumento")),
                        prompt("Concepto :", "?VSF:CDG_CPF:PROMPT"),
                        entry("VSF:CDG_CPF", "@s4", "Concepto", "Concepto Horas Extras"),
                        prompt("Tipo :", "?VSF:TIPO:PROMPT"),
                        entry("VSF:TIPO", "@s1", "Tipo para Horas Extras - H", "Tipo para Horas Extras - H"),
                        check("Manejo de Independientes ?", "VSF:MNJ_INDEPENDIENTES", "Maneja Independientes",
                              "Maneja Independientes")})})},
           formButtons())));
  return w;
}
// Forces the registration at load. It does not depend on which source file is initialised first,
// because registry.cpp creates its store on the first add().
static const rt::WindowDef& registered = TEVRA069();
}  // namespace tevra::res
