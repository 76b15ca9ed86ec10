// FRMSBCT: Registro de Trabajadores.
#include "tevra/resources/controls.h"
#include "tevra/resources/workers.h"

namespace tevra::res {
namespace {
// Builds the worker registration form once and registers it while the program's statics are being
// initialised. The two helpers turn a field name into a check box or a drop list; TEVRA025 nests
// these with the prompts, entries and buttons in a single tab, joins that with formButtons and
// hands the window to add. The reference that add returns is kept in a local static, so the call
// made for registered does the building and later callers get the same definition back.
ControlDef check(std::string text, std::string field, std::string msg) {
  ControlDef c;
  c.kind = rt::Kind::Check;
  c.text = std::move(text);
  c.use = std::move(field);
  // The label is read back from c.use because field has already been moved from and its content
  // can no longer be relied on. SBCT:INDCONST gives ?SBCT:INDCONST.
  c.label = "?" + c.use;
  c.msg = std::move(msg);
  return c;
}
// A drop list of stored letters ("Excelente" stores "E").
ControlDef choices(std::string field, std::string msg, std::vector<rt::Choice> entries) {
  // Each entry pairs the text on screen with the letter to store, so the letters have to differ
  // within one list: in SBCT:TIPO_CTA, Corriente has C and Cash has H. The same letter may mean
  // something else in another list, as A does for Ajena and for Ahorro.
  return dropList(std::move(field), {}, std::move(msg), std::move(entries));
}
}  // namespace

const rt::WindowDef& TEVRA025() {
  // A prompt's label is its field's name with a question mark in front and :PROMPT behind. The
  // lookup and date buttons share the texts ... and C, so the label is what tells them apart and a
  // new button needs an unused one. Label numbers don't follow list order: ?CallLookup:6 comes
  // before ?CallLookup:2. The shownText controls bind fields of other prefixes (CTT, OBR, OFC,
  // CDS) that go with a code entered nearby. By its own tip, SBCT:IND_P_LIQ is blank for Si and 1
  // for No, so a field left blank reads as yes.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA025", "Registro de Trabajadores", "rd4620of",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Identificacion :", "?SBCT:IDF_SBC:PROMPT"),
                        entry("SBCT:IDF_SBC", "@s12", {}, "Identificacion"),
                        prompt("Apellido :", "?SBCT:APELLIDO:PROMPT"), entry("SBCT:APELLIDO", "@s25", {}, "Apellido"),
                        prompt("Nombre :", "?SBCT:NOMBRE:PROMPT"), entry("SBCT:NOMBRE", "@s25", {}, "Nombre"),
                        prompt("Contratista :", "?SBCT:IDF_CTR:PROMPT"),
                        entry("SBCT:IDF_CTR", "@s12", {}, "Contratista"), button("...", "?CallLookup", ""),
                        shownText("CTT:APL_NMB", "@s35"),
                        prompt("Obra :", "?SBCT:CDG_OBR:PROMPT"), entry("SBCT:CDG_OBR", "@s20", {}, "Obra"),
                        button("...", "?CallLookup:5", ""), shownText("OBR:DSC_OBR", "@s40"),
                        prompt("Fecha de Ingreso :", "?SBCT:FCH_ING:PROMPT"),
                        right(spin("SBCT:FCH_ING", "@d6.", {}, "Fecha de Ingreso")), button("C", "?Button5", ""),
                        prompt("Fecha de Retiro :", "?SBCT:FCH_RET:PROMPT"),
                        right(spin("SBCT:FCH_RET", "@d6.", {}, "Fecha de Retiro")), button("C", "?Button6", ""),
                        prompt("Caja de Compensación :", "?SBCT:CDG_CCF:PROMPT"),
                        entry("SBCT:CDG_CCF", "@s2", "Caja de Compensación", "Caja de Compensación"),
                        button("...", "?CallLookup:6", ""),
                        prompt("Fecha de Nacimiento :", "?SBCT:FCH_NCM:PROMPT"),
                        right(spin("SBCT:FCH_NCM", "@d6.", {}, "Fecha de Nacimiento")), button("C", "?Button8", ""),
                        right(spin("SBCT:FCH_CMF", "@d6.", {}, "Ingreso Confama")),
                        prompt("Ingreso Caja :", "?SBCT:FCH_CMF:PROMPT"), button("C", "?Button7", ""),
                        prompt("Nro Beneficiarios :", "?SBCT:NRO_BNF:PROMPT"),
                        right(entry("SBCT:NRO_BNF", "@n2", {}, "Nro Beneficiarios")),
                        check("Subsidio Embargado ?", "SBCT:SUBSEMBARGO", "Subsidio Embargado ?"),
                        prompt("Direccion :", "?SBCT:DRC_SBC:PROMPT"), entry("SBCT:DRC_SBC", "@s35", {}, "Direccion"),
                        prompt("Telefono :", "?SBCT:TLF_SBC:PROMPT"), entry("SBCT:TLF_SBC", "@s12", {}, "Telefono"),
                        prompt("Jornada Dia :", "?SBCT:HRS_DIA:PROMPT"),
                        right(entry("SBCT:HRS_DIA", "@n-7.2", {}, "Jornada Dia")),
                        prompt("Nomina :", "?SBCT:TP_CL:PROMPT"), entry("SBCT:TP_CL", "@s4", {}, "Nomina"),
                        button("Button 15", "?Button15", ""),
                        column(prompt("Salario Mensual :", "?SBCT:SLR_MNS:PROMPT")),
                        right(entry("SBCT:SLR_MNS", "@n-12.0", {}, "Salario Mensual")),
                        prompt("Primera Liquidación :", "?SBCT:IND_P_LIQ:PROMPT"),
                        entry("SBCT:IND_P_LIQ", "@s1", "'' Si - '1' No", "Primera liquidacion"),
                        prompt("Especialidad :", "?SBCT:CDG_OFC:PROMPT"),
                        entry("SBCT:CDG_OFC", "@s4", {}, "Especialidad"), button("...", "?CallLookup:2", ""),
                        shownText("OFC:DSC_OFC", "@s30"), shownText("CDS:DSC_CDS", "@s30"),
                        prompt("Causal de Despido :", "?SBCT:CDG_CDS:PROMPT"),
                        entry("SBCT:CDG_CDS", "@s4", {}, "Causal de Despido"), button("...", "?CallLookup:3", ""),
                        prompt("Calificacion :", "?SBCT:CLF_SBC:PROMPT"),
                        choices("SBCT:CLF_SBC", "Calificacion",
                                {{"Excelente", "E"}, {"Bueno", "B"}, {"Regular", "R"}, {"Malo", "M"}}),
                        prompt("Contrato Firmado :", "?SBCT:IDF_CNT:PROMPT"),
                        choices("SBCT:IDF_CNT", "Contrato Firmado", {{"Si", "S"}, {"No", "N"}}),
                        check("Indicador de Construccion ", "SBCT:INDCONST", "Indicador de Construccion"),
                        prompt("Papeles Completos :", "?SBCT:IDF_PAP:PROMPT"),
                        choices("SBCT:IDF_PAP", "Papeles Completos", {{"Si", "S"}, {"No", "N"}}),
                        prompt("Banco :", "?SBCT:BANCO:PROMPT"), entry("SBCT:BANCO", "@s2", {}, "Banco"),
                        button("...", "?CallLookup:7", ""),
                        prompt("Sucursal :", "?SBCT:SUCURSAL:PROMPT"), entry("SBCT:SUCURSAL", "@s2", {}, "Sucursal"),
                        prompt("Cuenta Banco :", "?SBCT:CTA_BCO:PROMPT"),
                        entry("SBCT:CTA_BCO", "@s20", {}, "Cuenta Banco"),
                        prompt("Tipo de Contrato :", "?SBCT:TP_CONTR:PROMPT"),
                        entry("SBCT:TP_CONTR", "@s2", {}, "Tipo de Contrato"), button("...", "?CallLookup:8", ""),
                        prompt("Cuenta Propia :", "?SBCT:PROP_CTA:PROMPT"),
                        choices("SBCT:PROP_CTA", "Propietario de la Cuenta", {{"Propia", "P"}, {"Ajena", "A"}}),
                        prompt("Tipo de la Cuenta :", "?SBCT:TIPO_CTA:PROMPT"),
                        choices("SBCT:TIPO_CTA", "Tipo de la Cuenta",
                                {{"Ahorro", "A"}, {"Corriente", "C"}, {"Cash", "H"}, {"Otro", "O"}})})})},
           formButtons())));
  // Callers share one definition rather than getting a fresh copy on each call.
  return w;
}
// Nothing here reads this name; its initialiser is what makes the form register without an
// explicit caller. The static keeps it local to this file, since the sibling files define the same
// name in the same namespace and would otherwise clash at link time.
static const rt::WindowDef& registered = TEVRA025();
}  // namespace tevra::res
