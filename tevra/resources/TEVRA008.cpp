// SLCNPS: Consultar Novedades por Servicio.
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {
// Describes the selection window for novedades by service and hands it to add: a list with code,
// description and a numeric column, plus one entry to search by code. Nothing here inserts,
// changes or deletes records.
const rt::WindowDef& TEVRA008() {
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA008", "Consultar Novedades por Servicio", "~Consultar_Novedades_por_Servicio",
      {list("?BROWSE:1", "Queue:Browse:1",
            "32L(2)|M~Novedad~L(2)@s3@?100L(2)|M~Descripción~L(2)@s25@40R(2)|M~Columna Medio Maganetico~C(0)@n2@",
            "Consultando ", "Consulta de Novedades por Servicio"),
       button("&Seleccionar", "?Select:2", "Seleccionar.ico"),
       sheet("?CURRENTTAB",
             {tab("Por Novedad", "?TAB:1",
                  {entry("NPS:COD_NOVEDAD", "@s3", "Codigo", "Código de la Novedad a Buscar"),
                   prompt("Novedad :", "?NPS:COD_NOVEDAD:PROMPT")})}),
       button("  Salir", "?Close", "Salir  2.ico"), button("Ayuda", "?Help", "STD:HELP")}));
  return w;
}
// Initialising this reference runs the function, so the window is added even if no other code
// calls it.
static const rt::WindowDef& registered = TEVRA008();
}  // namespace tevra::res
