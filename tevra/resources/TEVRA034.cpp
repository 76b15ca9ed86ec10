// FRMTRFM: Registro de Tabla de Retencion en la Fuente.
#include "tevra/resources/catalogs.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// Describes the form for one withholding rate: code, description and percentage.
const rt::WindowDef& TEVRA034() {
  // The prompt labels start with ?TRF: while the entries use fields with the prefix TRFM:, so a
  // search for one prefix misses the other. The percentage is a right-aligned spin with two
  // decimals.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA034", "Registro de Tabla de Retencion en la Fuente", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Codigo :", "?TRF:CDG_TRF:PROMPT"), entry("TRFM:CDG_TRF", "@s2", "Codigo"),
                        prompt("Descripcion :", "?TRF:DSC_TRF:PROMPT"), entry("TRFM:DSC_TRF", "@s30", "Descripcion"),
                        prompt("Porcentaje :", "?TRF:PRC_RFT:PROMPT"),
                        right(spin("TRFM:PRC_RFT", "@n-7.2", "Porcentaje"))})})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA034();
}  // namespace tevra::res
