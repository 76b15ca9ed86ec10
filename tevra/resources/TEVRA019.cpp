// FECHA: Fecha (of a transfer or a withdrawal).
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {
// Describes a dialog that shows the novedad and the employee and takes one date into GLO:FECHA.
const rt::WindowDef& TEVRA019() {
  rt::WindowDef def = window(
      "TEVRA$TEVRA019", "Fecha", "~Fecha",
      {text("LOC:NOVEDAD", "@s20"), text("EMP:EMPLEADO", "@s12"), text("EMP:APELLIDO", "@s25"),
       text("EMP:NOMBRE", "@s25"), entry("GLO:FECHA", "@d6.", "Fecha de la Novedad", "Fecha Novedad"),
       button("", "?Button3", ""), button("Aceptar", "?Button1", "Aceptar.ICO", true),
       button("Cancelar", "?Close", "cancelar.ico"), prompt("Fecha Novedad :", "?GLO:FECHA:PROMPT")});
  def.label = "P1$WINDOW";
  // Only the first call moves its def into add; w refers to what add returns, since def ends with
  // the call. The label must therefore be set before this line.
  static const rt::WindowDef& w = add(std::move(def));
  return w;
}
static const rt::WindowDef& registered = TEVRA019();
}  // namespace tevra::res
