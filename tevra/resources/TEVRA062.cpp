// FRMCOBCTT: Registro de Contratistas Obras.
#include "tevra/resources/assignment_window.h"
#include "tevra/resources/works.h"

namespace tevra::res {
// Defines the form that assigns a work to a contractor, the mirror of TEVRA043: the contractor is
// shown through text and COB:CDG_OBR is entered.
const rt::WindowDef& TEVRA062() {
  static const rt::WindowDef& w = add(assignmentWindow(
      "TEVRA$TEVRA062", "Registro de Contratistas Obras",
      {text("CTT:IDF_CTR", "@s12"), text("CTT:APL_NMB", "@s35"), prompt("Obra :", "?COB:CDG_OBR:PROMPT"),
       entry("COB:CDG_OBR", "@s6", "Obra"), button("...", "?CallLookup", "")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA062();
}  // namespace tevra::res
