// The procedure keys of the module's window procedures and, for each, the
// control labels its rights cover: what the administrator may give rights
// and control rules for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct ProcedureControls {
  const char* key;                    // "Tevr:FrmDEP"
  std::vector<const char*> controls;  // "?DEP:DPTO", in the window's order
};

const std::vector<ProcedureControls>& procedureCatalogue();
// By key, ignoring letter case; null when the module has no such procedure.
const ProcedureControls* findProcedure(std::string_view key);
// The procedure's control of that label (letter case ignored), as the
// procedure names it; null when it has none.
const char* findControl(const ProcedureControls& p, std::string_view label);

}  // namespace host
