// FRMCRGF: Registro de Informes Columnarios.
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {

// Defines and registers the form for one column of a columnar report: the report type, the column,
// two heading lines and a grouping. The heading entries sit inside a group, so they belong to it
// and not directly to the tab.
const rt::WindowDef& TEVRA065() {
  // Screen words and field names cross over: the prompt Columna goes with CRGF:RENGLON, while
  // Renglon 1 and Renglon 2 go with CRGF:COLUMNA_1 and CRGF:COLUMNA_2. Go by the field when
  // binding data.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA065", "Registro de Informes Columnarios", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Informe :", "?CRGF:TIPO:PROMPT"),
                        required(entry("CRGF:TIPO", "@s8", {}, "Tipo de Definicion")),
                        prompt("Columna :", "?CRGF:RENGLON:PROMPT"),
                        required(entry("CRGF:RENGLON", "@s1", {}, "Renglon")),
                        group("Descripcion ", "?GROUP1",
                              {prompt("Renglon 1 :", "?CRGF:COLUMNA_1:PROMPT"),
                               entry("CRGF:COLUMNA_1", "@s15", {}, "Descripcion Columna 1"),
                               prompt("Renglon 2 :", "?CRGF:COLUMNA_2:PROMPT"),
                               entry("CRGF:COLUMNA_2", "@s15", {}, "Descripcion Columna 2")}),
                        prompt("Agrupacion :", "?CRGF:AGRUPA_NG:PROMPT"),
                        entry("CRGF:AGRUPA_NG", "@s4", {}, "Agrupacion 1"), button("...", "?CallLookup", "")})})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA065();
}  // namespace tevra::res
