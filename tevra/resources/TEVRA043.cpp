// FRMCOB: Registro de Obras Contratistas.
#include "tevra/resources/assignment_window.h"
#include "tevra/resources/works.h"

namespace tevra::res {
// Defines the form that assigns a contractor to a work: the work is shown through text,
// COB:IDF_CTR is entered, and assignmentWindow makes the window around them. TEVRA062 edits the
// same COB pair from the other side.
const rt::WindowDef& TEVRA043() {
  static const rt::WindowDef& w = add(assignmentWindow(
      "TEVRA$TEVRA043", "Registro de Obras Contratistas",
      {text("OBR:CDG_OBR", "@s20"), text("OBR:DSC_OBR", "@s40"), prompt("Contratista :", "?COB:IDF_CTR:PROMPT"),
       entry("COB:IDF_CTR", "@s12", "Contratista"), button("...", "?CallLookup", "")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA043();
}  // namespace tevra::res
