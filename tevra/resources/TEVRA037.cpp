// RETIRO: Confirmar Retiro de Empleados.
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {
// Builds the window that confirms a worker's retirement, with its own Aceptar and Cancelar buttons
// in place of formButtons, and adjusts the definition before registering it.
const rt::WindowDef& TEVRA037() {
  rt::WindowDef def = window(
      "TEVRA$TEVRA037", "Confirmar Retiro de Empleados", "~Fecha",
      {text("EMP:EMPLEADO", "@s12"), text("EMP:APELLIDO", "@s25"), text("EMP:NOMBRE", "@s25"),
       prompt("Periodo de Autoliquidacion :", "?GLO:ANO:PROMPT"), entry("GLO:ANO", "@s4"),
       shown(entry("GLO:MES", "@s2")), button("...", "?CallLookup", ""),
       entry("GLO:FECHA", "@d6.", "Fecha de la Novedad", "Fecha Novedad"), button("", "?Button3", ""),
       button("Aceptar", "?Button1", "Aceptar.ICO", true), button("Cancelar", "?Cancel", "cancelar.ico"),
       prompt("Fecha Novedad :", "?GLO:FECHA:PROMPT")});
  // The label has to be set before add, because w is a const reference and can't be changed
  // through it afterwards.
  def.label = "P1$WINDOW";
  // This runs on the first call alone; later calls rebuild def and drop it unused.
  static const rt::WindowDef& w = add(std::move(def));
  return w;
}
static const rt::WindowDef& registered = TEVRA037();
}  // namespace tevra::res
