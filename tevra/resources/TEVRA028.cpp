// FRMPSF: Registro de Parametros del Subsidio Familiar.
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {

// Defines and registers the form for the family subsidy parameters, one set per starting date and
// fund code. The fund's code and description are bound through text, while the date and amounts
// are entries in the same tab.
const rt::WindowDef& TEVRA028() {
  // The date, the subsidy value and the salary ceiling are wrapped in required; PSF:DIA_MIN is
  // not, so the minimum days may be left out. The date is a plain entry here, not a spin as in the
  // worker form.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA028", "Registro de Parametros del Subsidio Familiar", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {text("PSF:CDG_CCF", "@s2"), text("CCFF:DSC_CCF", "@s45"),
                        prompt("Fecha de Iniciacion :", "?PSF:FCH_SBS:PROMPT"),
                        required(entry("PSF:FCH_SBS", "@d6.", {}, "Fecha de Iniciacion")),
                        button("C", "?Button4", ""),
                        prompt("Valor del Subsidio por Beneficiario :", "?PSF:SBS_BNF:PROMPT"),
                        required(entry("PSF:SBS_BNF", "@n-10.0", {}, "Valor del Subsidio por Beneficiario")),
                        prompt("Maximo Salario Subsidiado :", "?PSF:MXM_SLR:PROMPT"),
                        required(entry("PSF:MXM_SLR", "@n-12.0", {}, "Maximo Salario Subsidiado")),
                        prompt("Dias Mínimos :", "?PSF:DIA_MIN:PROMPT"),
                        entry("PSF:DIA_MIN", "@n10.2", "Dias Mínimos Laborados", "Dias Mínimos Laborados")})})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA028();
}  // namespace tevra::res
