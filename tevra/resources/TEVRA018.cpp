// FRMESE: Registro de Empleados en Seguridad Social.
#include "tevra/resources/affiliation_window.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {
// Fills in the shared affiliation window for this form and hands the result to add, so the layout
// itself comes from affiliationWindow and not from here.
const rt::WindowDef& TEVRA018() {
  static const rt::WindowDef& w =
      add(affiliationWindow({"TEVRA$TEVRA018", "Registro de Empleados en Seguridad Social",
                             "~Registro_de_Empleados_en_Seguridad_Social", "ESE:EMPLEADO", "@s12", true}));
  return w;
}
static const rt::WindowDef& registered = TEVRA018();
}  // namespace tevra::res
