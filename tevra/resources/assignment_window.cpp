/*
 * Assembles the window of a contractor's assignment to a work. The caller's leading controls and
 * the fixed contract fields are joined into one tab, and the form buttons follow outside the
 * sheet. Registration is left to the caller.
 */
#include "tevra/resources/assignment_window.h"

namespace tevra::res {

rt::WindowDef assignmentWindow(std::string resource, std::string title, Controls head) {
  // join() appends, so `head` stays on top. The rating radios have an empty value, which means the
  // option stores their text cut to its field.
  Controls general = join(
      std::move(head),
      {prompt("Valor del Contrato :", "?COB:VLR_CTR:PROMPT"),
       right(entry("COB:VLR_CTR", "@n-15.0", "Valor del Contrato")), prompt("Iniciacion :", "?COB:FCH_INI:PROMPT"),
       right(spin("COB:FCH_INI", "@d6.", "Iniciacion")), button("C", "?Button4", ""),
       prompt("Finalizacion :", "?COB:FCH_FNL:PROMPT"), right(spin("COB:FCH_FNL", "@d6.", "Finalizacion")),
       button("C", "?Button6", ""),
       group("Del Contratista", "?GROUP1",
             {prompt("Especialidad :", "?COB:CDG_OFC:PROMPT"), entry("COB:CDG_OFC", "@s4", "Especialidad"),
              button("...", "?CallLookup:2", ""), text("OFC:DSC_OFC", "@s30"),
              option("Calificacion", "COB:CLF_CTR", "Calificacion",
                     {radio("Excelente", "?COB:CLF_CTR:RADIO1", ""), radio("Bueno", "?COB:CLF_CTR:RADIO2", ""),
                      radio("Regular", "?COB:CLF_CTR:RADIO3", ""), radio("Malo", "?COB:CLF_CTR:RADIO4", "")})})});
  // `general` is moved into the tab and must not be read after this.
  return window(std::move(resource), std::move(title), "",
                join({sheet("?CURRENTTAB", {tab("General", "?TAB:1", std::move(general))})}, formButtons()));
}

}  // namespace tevra::res
