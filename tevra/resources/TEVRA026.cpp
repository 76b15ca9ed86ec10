// FRMCCFF: Registro de Cajas de Compensacion.
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {
// Describes the form for one compensation fund. A single tab holds code, description, address,
// city, telephone and fax, and formButtons() supplies the controls that follow the sheet. The
// window is built on the first call, which the reference at the end of the file makes during
// static initialization.
const rt::WindowDef& TEVRA026() {
  // The lookup button comes straight after the city entry, the one field here that has such a
  // button. Most entries repeat the same text in the third and fourth arguments, which are
  // separate help texts, so a change of wording has to be made in both.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA026", "Registro de Cajas de Compensacion", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Caja de Compensación :", "?CCFF:CDG_CCF:PROMPT"),
                        entry("CCFF:CDG_CCF", "@s2", "Caja de Compensación", "Caja de Compensación"),
                        prompt("Descripción :", "?CCFF:DSC_CCF:PROMPT"),
                        entry("CCFF:DSC_CCF", "@s45", "Descripción Caja de Compensación",
                              "Descripción Caja de Compensación"),
                        prompt("Dirección :", "?CCFF:DRC_CCF:PROMPT"),
                        entry("CCFF:DRC_CCF", "@s30", "Dirección Caja de Compensación",
                              "Dirección Caja de Compensación"),
                        prompt("Ciudad :", "?CCFF:CIU_UBC:PROMPT"),
                        entry("CCFF:CIU_UBC", "@s5", "Ciudad Caja de Compensación", "Ciudad Caja de Compensación"),
                        button("...", "?CallLookup", ""), prompt("Teléfono :", "?CCFF:NRO_TLF:PROMPT"),
                        entry("CCFF:NRO_TLF", "@s10", "Número Telefónico", "Número Telefónico"),
                        prompt("Fax :", "?CCFF:NRO_FAX:PROMPT"),
                        entry("CCFF:NRO_FAX", "@s10", "Número del Fax", "Número del Fax")})})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA026();
}  // namespace tevra::res
