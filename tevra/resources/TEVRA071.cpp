// FRMCTTM: Registro Multiples Retiros de Contratistas.
#include "tevra/resources/controls.h"
#include "tevra/resources/works.h"

namespace tevra::res {
// Answers the one stored definition; the build inside runs only on the first call.
const rt::WindowDef& TEVRA071() {
  // The option owns the field CTTM:CLF_CTR, and each radio carries a one-letter value apart from
  // its text, so "Bueno" stands for "B". Changing a letter changes the code, not just the caption.
  // The radios have empty labels, so they cannot be told apart by label. The texts given as third
  // arguments are tips, not messages.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA071", "Registro Multiples Retiros de Contratistas", "Tevr:FrmCTTM",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Obra :", "?CTTM:CDG_OBR:PROMPT"), entry("CTTM:CDG_OBR", "@s6", "Obra"),
                        prompt("Contratista :", "?CTTM:IDF_CTR:PROMPT"), entry("CTTM:IDF_CTR", "@s12", "Contratista"),
                        prompt("Finalizacion :", "?CTTM:FCH_FNL:PROMPT"), spin("CTTM:FCH_FNL", "@d6.", "Finalizacion"),
                        prompt("Valor del Contrato :", "?CTTM:VLR_CTR:PROMPT"),
                        entry("CTTM:VLR_CTR", "@n-15.0", "Valor del Contrato"),
                        prompt("Iniciacion :", "?CTTM:FCH_INI:PROMPT"), spin("CTTM:FCH_INI", "@d6.", "Iniciacion"),
                        prompt("Especialidad :", "?CTTM:CDG_OFC:PROMPT"), entry("CTTM:CDG_OFC", "@s4", "Especialidad"),
                        option("Calificacion", "CTTM:CLF_CTR", {},
                               {radio("Excelente", "", "E"), radio("Bueno", "", "B"), radio("Regular", "", "R"),
                                radio("Malo", "", "M")})})})},
           formButtons())));
  return w;
}
// Runs the builder at load so the window is registered without an outside call.
static const rt::WindowDef& registered = TEVRA071();
}  // namespace tevra::res
