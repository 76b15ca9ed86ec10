// FRMCLI: Registro de Clientes.
#include "tevra/resources/catalogs.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// Describes the client form, with identification, name, address, telephone and fax on a single
// tab, followed by the form buttons.
const rt::WindowDef& TEVRA038() {
  // The pictures set the field lengths, 12 characters for identification, telephone and fax and 35
  // for name and address. The client browse repeats them in its columns, so both need the same
  // change.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA038", "Registro de Clientes", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Cliente :", "?CLI:IDF_CLI:PROMPT"), entry("CLI:IDF_CLI", "@s12", "Cliente"),
                        prompt("Apellidos y Nombre :", "?CLI:APL_NMB:PROMPT"),
                        entry("CLI:APL_NMB", "@s35", "Apellidos y Nombre"),
                        prompt("Direccion :", "?CLI:DRC_CLI:PROMPT"), entry("CLI:DRC_CLI", "@s35", "Direccion"),
                        prompt("Telefono :", "?CLI:TLF_CLI:PROMPT"), entry("CLI:TLF_CLI", "@s12", "Telefono"),
                        prompt("Fax :", "?CLI:FAX_CLI:PROMPT"), entry("CLI:FAX_CLI", "@s12", "Fax")})})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA038();
}  // namespace tevra::res
