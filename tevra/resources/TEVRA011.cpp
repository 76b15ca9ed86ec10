// WINNVS: Novedades de Autoliquidacion por Empleado.
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {

// Describes a small dialog that asks which kind of novedad to consult and keeps the answer in
// GLO:NV_AUT.
const rt::WindowDef& TEVRA011() {
  // The lambda lets the label and font be set before add receives the definition, and it runs only
  // once, on the first call. The choices are stored as shown, so rewording one also changes the
  // value in GLO:NV_AUT.
  static const rt::WindowDef& w = add([] {
    rt::WindowDef d = window(
        "TEVRA$TEVRA011", "Novedades de Autoliquidacion por Empleado", "~Novedades_de_Autoliquidacion_por_ Empleado",
        {text("EMP:EMPLEADO", "@s12"), text("EMP:APELLIDO", "@s25"), text("EMP:NOMBRE", "@s25"),
         prompt("Consultar Novedad Por :", "?GLO:NV_AUT:PROMPT"),
         dropList("GLO:NV_AUT", "Consultar Novedad Por :", {},
                  storedAsShown({"Periodo", "Especifica", "General", "Ultimo Ingreso"})),
         button("Consultar", "?Button2", ""), button("Cancelar", "?Cancel", "")});
    d.label = "P1$WINDOW";
    d.font = "Arial";
    return d;
  }());
  return w;
}
static const rt::WindowDef& registered = TEVRA011();
}  // namespace tevra::res
