// FRMESEN: Registro de Empleados en Seguridad Social sin Novedades.
#include "tevra/resources/affiliation_window.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {
const rt::WindowDef& TEVRA004() {
  static const rt::WindowDef& w = add(affiliationWindow(
      {"TEVRA$TEVRA004", "Registro de Empleados en Seguridad Social sin Novedades",
       "~Registro_de Empleados_en_Seguridad_Social_sin_Novedades", "EMP:EMPLEADO", "@s20", false}));
  return w;
}
static const rt::WindowDef& registered = TEVRA004();
}  // namespace tevra::res
