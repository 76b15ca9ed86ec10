// FRMCPF: Registro de Conceptos de Facturacion.
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {

// Defines the form for a billing concept and registers it during static initialisation. A single
// tab gathers the concept's identity, the contractor and works groupings it applies to, the
// concept groupings it draws on, and its parameters, percentage and amounts. The groupings are
// entered by code; those codes are maintained in TEVRA048, TEVRA053 and TEVRA055.
const rt::WindowDef& TEVRA057() {
  // The captions are read together with the prompts below them: Agrupaciones runs on into "de
  // Contratistas" and "de Obras", so moving one without the other leaves a prompt with half its
  // meaning. The two Manejo options have the same text and choices and differ just by field,
  // CPF:MNJ_CTR for contractors and CPF:MNJ_OBR for works. The four concept groupings cross period
  // and accumulated with hours and values, for example CPF:AGR_CPF_HRP for period hours and
  // CPF:AGR_CPF_VRA for accumulated values. They have no lookup button, unlike the contractor and
  // works groupings.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA057", "Registro de Conceptos de Facturacion", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Concepto :", "?CPF:CDG_CPF:PROMPT"),
                        required(entry("CPF:CDG_CPF", "@s4", "Concepto")),
                        option("Tipo ", "CPF:TIP_CPF", "TIPO", {choice("Obras"), choice("Contratistas")}),
                        prompt("Descripcion :", "?CPF:DSC_CPF:PROMPT"),
                        required(entry("CPF:DSC_CPF", "@s30", "Descripcion")),
                        prompt("Prioridad :", "?CPF:PRD_CPF:PROMPT"),
                        required(entry("CPF:PRD_CPF", "@s1", "Prioridad")),
                        prompt("Politica de Calculo :", "?CPF:PLT_CLC:PROMPT"),
                        entry("CPF:PLT_CLC", "@s5", "Politica de Calculo"),
                        caption("Agrupaciones", "?STRING1"),
                        prompt("de Contratistas :", "?CPF:AGR_CTR:PROMPT"),
                        entry("CPF:AGR_CTR", "@s4", "Agrupacion de Subcontratistas"),
                        button("...", "?CallLookup", {}),
                        option("Manejo ", "CPF:MNJ_CTR", "MANEJO", {choice("Incluidos"), choice("Excluidos")}),
                        prompt("de Obras :", "?CPF:AGR_OBR:PROMPT"),
                        entry("CPF:AGR_OBR", "@s4", "Agrupacion de Obras"),
                        button("...", "?CallLookup:2", {}),
                        option("Manejo ", "CPF:MNJ_OBR", "MANEJO", {choice("Incluidos"), choice("Excluidos")}),
                        column(caption("Agrupacion de Conceptos ", "?STRING2")),
                        prompt("Periodo Horas :", "?CPF:AGR_CPF_HRP:PROMPT"),
                        entry("CPF:AGR_CPF_HRP", "@s4", "Agrupaciion de Concepto Periodo Horas"),
                        prompt("Periodo Valores :", "?CPF:AGR_CPF_VRP:PROMPT"),
                        entry("CPF:AGR_CPF_VRP", "@s4", "Agrupaciion de Concepto Periodo Valores"),
                        prompt("Acumulado Horas :", "?CPF:AGR_CPF_HRA:PROMPT"),
                        entry("CPF:AGR_CPF_HRA", "@s4", "Agrupacion de Conceptos Acumulado Horas"),
                        prompt("Acumulado Valores :", "?CPF:AGR_CPF_VRA:PROMPT"),
                        entry("CPF:AGR_CPF_VRA", "@s4", "Agrupacion de Conceptos Acumulado Valor"),
                        prompt("Condicionador Periodo :", "?CPF:CND_PRD:PROMPT"),
                        right(entry("CPF:CND_PRD", "@n2", "Condicionador de Periodo")),
                        prompt("Parametro 1 :", "?CPF:PRM_CPF1:PROMPT"),
                        entry("CPF:PRM_CPF1", "@s12", "Parametro 1"),
                        prompt("Parametro 2 :", "?CPF:PRM_CPF2:PROMPT"),
                        entry("CPF:PRM_CPF2", "@s12", "Parametro 2"),
                        prompt("Porcentaje :", "?CPF:PRC_DFC:PROMPT"),
                        right(entry("CPF:PRC_DFC", "@n-7.2", "Porcentaje")),
                        prompt("Valor :", "?CPF:VLR_DFC:PROMPT"),
                        right(entry("CPF:VLR_DFC", "@n-13.2", "Valor")),
                        prompt("Valor de Tope :", "?CPF:VLR_TOPE:PROMPT"),
                        right(entry("CPF:VLR_TOPE", "@n16.2", "Valor de Tope", "Valor de Tope"))})})},
           formButtons())));
  return w;
}
// Keep this after the function it calls; it is what registers the form when no other code has
// asked for it yet.
static const rt::WindowDef& registered = TEVRA057();
}  // namespace tevra::res
