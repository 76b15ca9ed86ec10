// FRMSMR: Registro de Multiples Retiros de Trabajadores.
#include "tevra/resources/controls.h"
#include "tevra/resources/workers.h"

namespace tevra::res {
// Hands out one shared definition: the first call builds and registers it, later calls return the
// same reference. That reference points into the deque in registry.cpp, so it holds until the
// module is unloaded.
const rt::WindowDef& TEVRA067() {
  // The static keeps add() to a single run; calling it on every use would register the window
  // again each time. entry() and spin() derive their label from the field, so SMR:FCH_RET becomes
  // ?SMR:FCH_RET, while prompt labels are spelled out and must be kept in step by hand. The
  // closing buttons are listed here with the labels ?Cancel and ?Help, where formButtons() would
  // give ?CANCEL and ?HELP.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA067", "Registro de Multiples Retiros de Trabajadores", "Tevr:frmNMN",
      {sheet("?CURRENTTAB",
             {tab("General", "?TAB:1",
                  {prompt("Identificacion :", "?SMR:IDF_SBC:PROMPT"), entry("SMR:IDF_SBC", "@s12", "", "Identificacion"),
                   button("...", "?CallLookup", ""), text("SMR:CNSSBCT", "@n-14"),
                   text("SBCT:APL_NMB", "@s50"), prompt("Fecha de Retiro :", "?SMR:FCH_RET:PROMPT"),
                   spin("SMR:FCH_RET", "@d6.", "", "Fecha de Retiro"),
                   prompt("Fecha de Ingreso :", "?SMR:FCH_ING:PROMPT"),
                   spin("SMR:FCH_ING", "@d6.", "", "Fecha de Ingreso"), prompt("Contratista :", "?SMR:IDF_CTR:PROMPT"),
                   entry("SMR:IDF_CTR", "@s12", "", "Contratista"), prompt("Obra :", "?SMR:CDG_OBR:PROMPT"),
                   entry("SMR:CDG_OBR", "@s6", "", "Obra"), prompt("Salario Mensual :", "?SMR:SLR_MNS:PROMPT"),
                   entry("SMR:SLR_MNS", "@n-12.0", "", "Salario Mensual"),
                   prompt("Descripcion :", "?SMR:DSC_OBR:PROMPT"), entry("SMR:DSC_OBR", "@s40", "", "Descripcion"),
                   prompt("Caja de Compensación :", "?SMR:CDG_CCF:PROMPT"),
                   entry("SMR:CDG_CCF", "@s2", "Caja de Compensación", "Caja de Compensación"),
                   prompt("Ingreso Caja :", "?SMR:FCH_CMF:PROMPT"), spin("SMR:FCH_CMF", "@d6.", "", "Ingreso Confama"),
                   prompt("Nro Beneficiarios :", "?SMR:NRO_BNF:PROMPT"),
                   entry("SMR:NRO_BNF", "@n2", "", "Nro Beneficiarios"),
                   prompt("Ind.Traslado :", "?SMR:TIPONOVEDADESE:PROMPT"),
                   entry("SMR:TIPONOVEDADESE", "@s1", "Indicador de Traslado", "Indicador de Traslado")})}),
       button("Aceptar", "?OK", "Aceptar.ICO", true), button("Cancelar", "?Cancel", "cancelar.ico"),
       button("Ayuda", "?Help", "STD:HELP")}));
  return w;
}
// Initialising this reference makes the call at load, so the runtime knows the window before any
// procedure asks for it.
static const rt::WindowDef& registered = TEVRA067();
}  // namespace tevra::res
