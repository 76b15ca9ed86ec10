// FRMDEP: Registro de Departamentos.
#include "tevra/resources/catalogs.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// Describes the form for one department, with its code, name and country, and hands it to add
// once. The sheet and the result of formButtons go through join, so the buttons stand beside the
// sheet.
const rt::WindowDef& TEVRA020() {
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA020", "Registro de Departamentos", "~Registro_de_Departamentos",
      join({sheet("?CURRENTTAB",
                  {tab("General", "",
                       {prompt("Departamento :", "?DEP:DPTO:PROMPT"),
                        entry("DEP:DPTO", "@s2", "Departamento", "Código del Departamento"),
                        prompt("Nombre :", "?DEP:NOMBRE:PROMPT"),
                        entry("DEP:NOMBRE", "@s30", "Nombre del Departamento", "Nombre del Departamento"),
                        prompt("País :", "?DEP:PAIS:PROMPT"),
                        entry("DEP:PAIS", "@s15", "", "Pais del Departamento")})})},
           formButtons())));
  return w;
}
// An exception thrown while building the form here would end the program, as nothing can catch it
// during static initialisation.
static const rt::WindowDef& registered = TEVRA020();
}  // namespace tevra::res
