// FRMCIU: Registro de Ciudades.
#include "tevra/resources/catalogs.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// Describes the form for one city, with its code, department and name on a single tab and the
// controls of formButtons() joined after the sheet.
const rt::WindowDef& TEVRA022() {
  // A function-local static is initialized once, so add() runs on the first call and later calls
  // return the same reference. CIU:DPTO alone is wrapped in shown().
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA022", "Registro de Ciudades", "~Registro_de_Ciudades",
      join({sheet("?CURRENTTAB",
                  {tab("General", "",
                       {prompt("Código de la Ciudad :", "?CIU:CIUDAD:PROMPT"),
                        entry("CIU:CIUDAD", "@s5", "Ciudad", "Código de la Ciudad"),
                        shown(entry("CIU:DPTO", "@s2", "Departamento", "Departamento")),
                        prompt("Departamento :", "?CIU:DPTO:PROMPT"),
                        entry("CIU:NOMBRE", "@s30", "Nombre de la Ciudad", "Nombre de la Ciudad"),
                        prompt("Nombre :", "?CIU:NOMBRE:PROMPT")})})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA022();
}  // namespace tevra::res
