// FRMOBR: Registro de Obras.
#include "tevra/resources/controls.h"
#include "tevra/resources/works.h"

namespace tevra::res {

// Describes the form for one work, with the fields in a single tab and the shared form buttons
// joined after the sheet. Six codes have a lookup button and a text beside them for the name
// found: type, city, coordinator, director, client and storekeeper. Only the director and the
// storekeeper are marked required. What is typed after the PEP prompt goes to OBR:FAX_OBR.
const rt::WindowDef& TEVRA023() {
  // The numbers of the lookup buttons do not follow the order on screen: ?CallLookup:6 serves the
  // type, :2 the city, :3 the coordinator, :4 the director, plain ?CallLookup the client and :5
  // the storekeeper. Check the label before wiring one. Entry sizes matter as well:
  // FormFrame::EntryLookup either refuses a chosen code longer than the entry or cuts it, so a
  // seven-character city code would not fit the @s5 entry whole.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA023", "Registro de Obras", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Obra :", "?OBR:CDG_OBR:PROMPT"), entryMsg("OBR:CDG_OBR", "@s20", "Obra"),
                        prompt("Tipo :", "?OBR:TIP_OBR:PROMPT"), entryMsg("OBR:TIP_OBR", "@s1", "Tipo"),
                        lookup("?CallLookup:6"), text("TIO:DSCTIO", "@s40"),
                        prompt("Descripcion :", "?OBR:DSC_OBR:PROMPT"),
                        entryMsg("OBR:DSC_OBR", "@s40", "Descripcion"),
                        prompt("Direccion :", "?OBR:DRC_OBR:PROMPT"), entryMsg("OBR:DRC_OBR", "@s35", "Direccion"),
                        prompt("Ciudad :", "?OBR:CIU_OBR:PROMPT"), entryMsg("OBR:CIU_OBR", "@s5", "Ciudad"),
                        lookup("?CallLookup:2"), text("CIU:NOMBRE", "@s30"),
                        prompt("Telefono :", "?OBR:TLF_OBR:PROMPT"), entryMsg("OBR:TLF_OBR", "@s12", "Telefono"),
                        prompt("PEP :", "?OBR:FAX_OBR:PROMPT"), entryMsg("OBR:FAX_OBR", "@s12", "Fax"),
                        prompt("Fecha de Iniciacion :", "?OBR:FCH_INI:PROMPT"),
                        right(spin("OBR:FCH_INI", "@d6.", {}, "Fecha de Iniciacion")),
                        button("C", "?Button5", ""),
                        prompt("Fecha de Finalizacion :", "?OBR:FCH_FNL:PROMPT"),
                        right(spin("OBR:FCH_FNL", "@d6.", {}, "Fecha de Finalizacion")),
                        button("C", "?Button6", ""),
                        prompt("Coordinador :", "?OBR:IDF_COO:PROMPT"),
                        entryMsg("OBR:IDF_COO", "@s12", "Coordinador"), lookup("?CallLookup:3"),
                        text("LOC:COO", "@s30"),
                        prompt("Director :", "?OBR:IDF_DTR:PROMPT"),
                        required(entryMsg("OBR:IDF_DTR", "@s12", "Director")), lookup("?CallLookup:4"),
                        text("LOC:DTR", "@s35"),
                        prompt("Cliente :", "?OBR:IDF_CLI:PROMPT"), entryMsg("OBR:IDF_CLI", "@s12", "Cliente"),
                        lookup("?CallLookup"), text("CLI:APL_NMB", "@s35"),
                        prompt("Almacenista :", "?OBR:IDF_ALM:PROMPT"),
                        required(entryMsg("OBR:IDF_ALM", "@s12", "Almacenista")), lookup("?CallLookup:5"),
                        text("LOC:ALM", "@s35"),
                        prompt("Forma de Pago :", "?OBR:FORMAPAGO:PROMPT"),
                        entry("OBR:FORMAPAGO", "@s20", "Forma de Pago", "Forma de Pago"),
                        prompt("Sociedad :", "?OBR:SOCIEDAD:PROMPT"),
                        entry("OBR:SOCIEDAD", "@s20", "Sociedad :", "Sociedad :"),
                        prompt("Organizacion de Compras :", "?OBR:ORGCOMPRAS:PROMPT"),
                        entry("OBR:ORGCOMPRAS", "@s20", "Organizacion de Compras", "Organizacion de Compras")})})},
           formButtons())));
  // Callers share this one definition and get it as const, so anything that varies between
  // openings belongs in the procedure, not here.
  return w;
}
static const rt::WindowDef& registered = TEVRA023();
}  // namespace tevra::res
