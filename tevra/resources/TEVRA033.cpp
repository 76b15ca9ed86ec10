// FRMCTT: Registro de Contratistas.
#include "tevra/resources/controls.h"
#include "tevra/resources/works.h"

namespace tevra::res {
// Defines the contractor form and registers it during static initialisation through the call at
// the end. One tab holds the contractor's own fields under the CTT prefix, mixed with descriptions
// from other prefixes for the codes entered, and formButtons supplies the rest of the window. The
// window is built on the first call and shared by later ones.
const rt::WindowDef& TEVRA033() {
  // Three codes have a lookup button and a text beside them: CTT:CDG_CDS with CDS:DSC_CDS,
  // CTT:CDG_RFT with TRFM:DSC_TRF, and CTT:CDG_OFC with OFC:DSC_OFC. Keep each trio together when
  // moving controls. Every date spin is followed by its own C button, whose number doesn't follow
  // the list: CTT:FCH_NCM has ?Button9 and CTT:FCH_RET after it has ?Button8. The four ratings are
  // radios here but a drop list in TEVRA025, so a change of wording has to be made in both.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA033", "Registro de Contratistas", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Identificacion Contratista :", "?CTT:IDF_CTR:PROMPT"),
                        entry("CTT:IDF_CTR", "@s12", "Identificacion Contratista"),
                        prompt("Apellidos   y   Nombres :", "?CTT:APL_NMB:PROMPT"),
                        entry("CTT:APL_NMB", "@s35", "Apellidos   y   Nombres"),
                        prompt("Direccion :", "?CTT:DRC_CTR:PROMPT"), entry("CTT:DRC_CTR", "@s35", "Direccion"),
                        prompt("Telefono :", "?CTT:TLF_CTR:PROMPT"), entry("CTT:TLF_CTR", "@s12", "Telefono"),
                        prompt("Fecha Ingreso :", "?CTT:FCH_ING:PROMPT"),
                        right(spin("CTT:FCH_ING", "@d6.", "Fecha Ingreso")), button("C", "?Button7", ""),
                        prompt("Fecha Nacimiento :", "?CTT:FCH_NCM:PROMPT"),
                        right(spin("CTT:FCH_NCM", "@d6.", "Fecha Nacimiento")), button("C", "?Button9", ""),
                        prompt("Fecha de Retiro :", "?CTT:FCH_RET:PROMPT"),
                        right(spin("CTT:FCH_RET", "@d6.", "Fecha de Retiro")), button("C", "?Button8", ""),
                        prompt("Fecha de Ingreso Caja :", "?CTT:FCH_INGCAJ:PROMPT"),
                        right(spin("CTT:FCH_INGCAJ", "@d6.", "Fecha de Retiro", "Fecha de Retiro Confama")),
                        button("C", "?Button10", ""),
                        prompt("Fecha de Retiro Caja :", "?CTT:FCH_RETCAJ:PROMPT"),
                        right(spin("CTT:FCH_RETCAJ", "@d6.", "Fecha de Retiro", "Fecha de Retiro Confama")),
                        button("C", "?Button11", ""),
                        prompt("Codigo Causal de Despido :", "?CTT:CDG_CDS:PROMPT"),
                        entry("CTT:CDG_CDS", "@s4", "Codigo Causal de Despido"), button("...", "?CallLookup", ""),
                        text("CDS:DSC_CDS", "@s30"),
                        column(option("Regimen del Iva ", "CTT:REG_IVA", "REGIMEN DEL IVA",
                               {radio("Simplificado", "?CTT:REG_IVA:RADIO1", ""),
                                radio("Comun", "?CTT:REG_IVA:RADIO2", ""),
                                radio("Grande", "?CTT:REG_IVA:RADIO3", "")})),
                        prompt("Retencion en la Fuente :", "?CTT:CDG_RFT:PROMPT"),
                        entry("CTT:CDG_RFT", "@s2", "Retencion en la Fuente"), button("...", "?CallLookup:2", ""),
                        text("TRFM:DSC_TRF", "@s30"),
                        prompt("Especialidad :", "?CTT:CDG_OFC:PROMPT"), entry("CTT:CDG_OFC", "@s4", "Especialidad"),
                        button("...", "?CallLookup:3", ""), text("OFC:DSC_OFC", "@s30"),
                        option("Calificacion ", "CTT:CLF_CTR", "Calificacion",
                               {radio("Excelente", "?CTT:CLF_CTR:RADIO1", ""),
                                radio("Bueno", "?CTT:CLF_CTR:RADIO2", ""),
                                radio("Regular", "?CTT:CLF_CTR:RADIO3", ""),
                                radio("Malo", "?CTT:CLF_CTR:RADIO4", "")})})})},
           formButtons())));
  return w;
}
// The initialiser runs before anything in this file asks for the window, so add has to work during
// static initialisation.
static const rt::WindowDef& registered = TEVRA033();
}  // namespace tevra::res
