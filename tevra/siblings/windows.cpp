// Window definitions of the sibling modules' lookup lists and windows.
#include "tevra/resources/controls.h"
#include "tevra/siblings/lookups.h"

namespace tevra::lookups::res {
namespace {

using namespace tevra::res;

// A tab of a selection list: the prompt and entry of its locator.
ControlDef locatorTab(std::string text, std::string tabLabel, std::string prompText, std::string field,
                      std::string picture, std::string tip) {
  // `field` serves twice, so it is copied into the entry and not moved out of the prompt's label.
  // OBR:CDG_OBR gives the prompt ?OBR:CDG_OBR:PROMPT and the entry ?OBR:CDG_OBR. It is the same
  // field that the matching EntryOrder in lists.cpp names.
  return tab(std::move(text), std::move(tabLabel),
             {prompt(std::move(prompText), "?" + field + ":PROMPT"), entry(field, std::move(picture), std::move(tip))});
}

// A selection list: the list, Select, the locator tabs, Close and Help.
rt::WindowDef selectionList(std::string resource, std::string title, std::string format, Controls tabs,
                            Controls more = {}) {
  // selectionSetup() in lists.cpp refers to ?BROWSE:1, ?Select:2, ?CURRENTTAB, ?Close and ?Help by
  // these exact labels, so a label changed here has to change there too.
  Controls c = {list("?BROWSE:1", "Queue:Browse:1", std::move(format), "Seleccione un registro", "Consultando"),
                button("&Seleccionar", "?Select:2", "Seleccionar.ico", true)};
  // `more` lands between Select and the sheet; when it is left out, join() adds nothing.
  c = join(std::move(c), more);
  // Tab order matters: the first tab goes with the first sort order of the list, the second tab
  // with the second.
  c.push_back(sheet("?CURRENTTAB", std::move(tabs)));
  c.push_back(button(" Salir", "?Close", "Salir  2.ico"));
  c.push_back(button("Ayuda", "?Help", "STD:HELP"));
  return window(std::move(resource), std::move(title), "", std::move(c));
}

}  // namespace

// This is the window; the procedure of the same name in tevra::lookups passes it to the list
// frame. The four columns stand in the order of the fields that procedure lists: code,
// description, type and city.
const rt::WindowDef& SLCOBR() {
  static const rt::WindowDef& w = add(selectionList(
      "PILOX$SLCOBR", "Seleccionar Obra",
      "80L(2)|M~Obra~L(2)@s20@160L(2)|M~Descripcion~L(2)@s40@28L(2)|M~Tipo~L(2)@s1@48L(2)|M~Ciudad~L(2)@s5@",
      {locatorTab("Por Codigo", "?TAB:1", "Obra :", "OBR:CDG_OBR", "@s20", "Codigo de la Obra"),
       locatorTab("Por Descripcion", "?TAB:2", "Descripcion :", "OBR:DSC_OBR", "@s40", "Descripcion de la Obra")}));
  return w;
}

// Two locator tabs match the two sort orders set up in lists.cpp, by identification and then by
// name.
const rt::WindowDef& SLCCTT() {
  static const rt::WindowDef& w = add(selectionList(
      "PILOX$SLCCTT", "Seleccionar Contratista",
      "56L(2)|M~Contratista~L(2)@s12@140L(2)|M~Nombre~L(2)@s35@56L(2)|M~Telefono~L(2)@s12@",
      {locatorTab("Por Identificacion", "?TAB:1", "Contratista :", "CTT:IDF_CTR", "@s12",
                  "Identificacion del Contratista"),
       locatorTab("Por Nombre", "?TAB:2", "Nombre :", "CTT:APL_NMB", "@s35", "Nombre del Contratista")}));
  return w;
}

// The description and contractor name come from the joined OBR and CTT tables, the other four
// columns from COB. Limiting the rows to one contractor is done by the procedure, not here. With a
// single sort order there is a single tab.
const rt::WindowDef& SLCCOB() {
  static const rt::WindowDef& w = add(selectionList(
      "PILOX$SLCCOB", "Seleccionar Obra del Contratista",
      "80L(2)|M~Obra~L(2)@s20@140L(2)|M~Descripcion~L(2)@s40@56L(2)|M~Contratista~L(2)@s12@"
      "120L(2)|M~Nombre~L(2)@s35@44R(2)|M~Inicio~L(2)@d6.@44R(2)|M~Final~L(2)@d6.@",
      {locatorTab("Por Obra", "?TAB:1", "Obra :", "COB:CDG_OBR", "@s20", "Codigo de la Obra")}));
  return w;
}

// Contractor and work appear as codes, since the procedure joins no other table for their names.
const rt::WindowDef& SLCSBCT() {
  static const rt::WindowDef& w = add(selectionList(
      "PILOX$SLCSBCT", "Seleccionar Trabajador",
      "64L(2)|M~Identificacion~L(2)@s20@160L(2)|M~Nombre~L(2)@s40@56L(2)|M~Contratista~L(2)@s12@"
      "80L(2)|M~Obra~L(2)@s20@44R(2)|M~Ingreso~L(2)@d6.@44R(2)|M~Retiro~L(2)@d6.@",
      {locatorTab("Por Identificacion", "?TAB:1", "Identificacion :", "SBCT:IDF_SBC", "@s20",
                  "Identificacion del Trabajador"),
       locatorTab("Por Nombre", "?TAB:2", "Nombre :", "SBCT:APL_NMB", "@s40", "Nombre del Trabajador")}));
  return w;
}

// The resource name begins with PASK although the procedure is exported as LIRB:BRWCTB; the two
// names are separate and need not agree.
const rt::WindowDef& BRWCTB() {
  static const rt::WindowDef& w = add(selectionList(
      "PASK$BRWCTB", "Tipos de Contrato", "40L(2)|M~Tipo~L(2)@s4@120L(2)|M~Descripcion~L(2)@s30@",
      {locatorTab("Por Tipo", "?TAB:1", "Tipo :", "CTB:TP_CONTR", "@s4", "Tipo de Contrato")}));
  return w;
}

// Type and payroll are separate four-character columns, and the only locator is on the type.
const rt::WindowDef& BRWNOM() {
  static const rt::WindowDef& w = add(selectionList(
      "CUVEN$BRWNOM", "Nominas",
      "40L(2)|M~Tipo~L(2)@s4@40L(2)|M~Nomina~L(2)@s4@120L(2)|M~Descripcion~L(2)@s30@",
      {locatorTab("Por Tipo", "?TAB:1", "Tipo de Nomina :", "NOM:TIPO_NOMINA", "@s4", "Tipo de Nomina")}));
  return w;
}

// The banks and, linked to the highlighted one, its branches.
const rt::WindowDef& BRWBCO() {
  // The last argument is `more`: a second list for the branches, placed ahead of the sheet. Its
  // label ?LIST is the one lists.cpp links to the highlighted bank, and it has its own queue name
  // so that it does not share the banks' Queue:Browse:1.
  static const rt::WindowDef& w = add(selectionList(
      "FENTA$BRWBCO", "Bancos", "40L(2)|M~Banco~L(2)@s4@120L(2)|M~Descripcion~L(2)@s30@",
      {locatorTab("Por Banco", "?TAB:1", "Banco :", "BCO:BANCO", "@s4", "Codigo del Banco")},
      {list("?LIST", "Queue:Browse", "80L(2)|M~Sucursal~L(2)@s20@120L(2)|M~Descripcion~L(2)@s30@",
            "Sucursales del Banco", "Consultando")}));
  return w;
}

// Made with window() directly, as there is no list or locator. Every value is a display-only
// string, so nothing can be typed. The caller must have the worker, contractor and work rows in
// SBCT, CTT and OBR beforehand.
const rt::WindowDef& WINACT() {
  static const rt::WindowDef& w = add(window(
      "DUNAR$WINACT", "Informe de Personal", "",
      {prompt("Trabajador :", "?SBCT:IDF_SBC:PROMPT"), text("SBCT:IDF_SBC", "@s20"),
       text("SBCT:APL_NMB", "@s40"), prompt("Contratista :", "?CTT:IDF_CTR:PROMPT"),
       text("CTT:IDF_CTR", "@s12"), text("CTT:APL_NMB", "@s35"),
       prompt("Obra :", "?OBR:CDG_OBR:PROMPT"), text("OBR:CDG_OBR", "@s20"), text("OBR:DSC_OBR", "@s40"),
       prompt("Fecha de Ingreso :", "?SBCT:FCH_ING:PROMPT"), text("SBCT:FCH_ING", "@d6."),
       prompt("Fecha de Retiro :", "?SBCT:FCH_RET:PROMPT"), text("SBCT:FCH_RET", "@d6."),
       prompt("Oficio :", "?SBCT:CDG_OFC:PROMPT"), text("SBCT:CDG_OFC", "@s4"),
       prompt("Nomina :", "?SBCT:TP_CL:PROMPT"), text("SBCT:TP_CL", "@s8"),
       prompt("Salario Mensual :", "?SBCT:SLR_MNS:PROMPT"), text("SBCT:SLR_MNS", "@n12"),
       prompt("Horas por Dia :", "?SBCT:HRS_DIA:PROMPT"), text("SBCT:HRS_DIA", "@n6.2"),
       button(" Salir", "?Close", "Salir  2.ico", true)}));
  return w;
}

// Here the work and contractor codes are read from the assignment in COB and only their names from
// OBR and CTT, so those rows must belong to the same assignment. The worker's data comes from
// SBCT.
const rt::WindowDef& WINCTP() {
  static const rt::WindowDef& w = add(window(
      "PILOX$WINCTP", "Control de Carpetas", "",
      {prompt("Obra :", "?COB:CDG_OBR:PROMPT"), text("COB:CDG_OBR", "@s20"), text("OBR:DSC_OBR", "@s40"),
       prompt("Contratista :", "?COB:IDF_CTR:PROMPT"), text("COB:IDF_CTR", "@s12"),
       text("CTT:APL_NMB", "@s35"), prompt("Inicio del Contrato :", "?COB:FCH_INI:PROMPT"),
       text("COB:FCH_INI", "@d6."), prompt("Final del Contrato :", "?COB:FCH_FNL:PROMPT"),
       text("COB:FCH_FNL", "@d6."), prompt("Trabajador :", "?SBCT:IDF_SBC:PROMPT"),
       text("SBCT:IDF_SBC", "@s20"), text("SBCT:APL_NMB", "@s40"),
       prompt("Papeles Completos :", "?SBCT:IDF_PAP:PROMPT"), text("SBCT:IDF_PAP", "@s1"),
       prompt("Contrato Firmado :", "?SBCT:IDF_CNT:PROMPT"), text("SBCT:IDF_CNT", "@s1"),
       button(" Salir", "?Close", "Salir  2.ico", true)}));
  return w;
}

namespace {
// Taking the nine addresses calls each builder at load, in this order, and so registers the
// windows. A window added above but not listed here would be registered only on its first use.
// Nothing reads the array, hence the attribute that silences the unused warning.
[[maybe_unused]] const rt::WindowDef* const registered[] = {&SLCOBR(), &SLCCTT(),  &SLCCOB(),
                                                            &SLCSBCT(), &BRWCTB(), &BRWNOM(),
                                                            &BRWBCO(), &WINACT(), &WINCTP()};
}  // namespace

}  // namespace tevra::lookups::res
