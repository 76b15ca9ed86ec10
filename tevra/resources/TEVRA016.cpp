// FRMCAT: Registro de Calendario de Autoliquidación.
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {
namespace {
// The planilla types to choose from, each storing its letter.
ControlDef planillaTypes() {
  // In each pair the first text is shown and the second is stored: choosing "A Cotizantes con
  // Novedades Ingreso" puts "A" in CAT:TIPO_PLANILLA. The shown text can be reworded freely, but a
  // changed letter no longer matches records already saved.
  return dropList("CAT:TIPO_PLANILLA", "Mes de Proceso", "TIPO de planilla",
                  {{"I Normales", "I"},
                   {"N Correciones", "N"},
                   {"A Cotizantes con Novedades Ingreso", "A"},
                   {"J Cumplimiento de Sentencia Judicial", "J"}});
}
}  // namespace

// Builds the calendar form on the first call and returns that same definition afterwards. One tab
// holds the year, month, description and planilla type, then two groups of dates: the period's
// start and end in ?GROUP1, and the limits for large and small contributors in ?GROUP2.
const rt::WindowDef& TEVRA016() {
  // The two "C" buttons look alike, so the label decides which date each belongs to: ?Button4
  // follows CAT:F_INI and ?Button5 follows CAT:F_FIN. Aceptar, Cancelar and Ayuda are written out
  // here instead of coming from formButtons, so a change to that helper does not reach this form.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA016", "Registro de Calendario de Autoliquidación", "~Registro_de_Calendario_de_Autoliquidacion",
      {sheet("?CURRENTTAB",
             {tab("General", "?TAB:1",
                  {prompt("Año", "?CAT:ANO:PROMPT"), prompt("Mes ", "?CAT:MES:PROMPT"),
                   caption("Período :", "?STRING1"),
                   entry("CAT:ANO", "@s4", "Año de Proceso", "Año de Proceso"),
                   entry("CAT:MES", "@s2", "Mes de Proceso", "Mes de Proceso"),
                   prompt("Descripcion :", "?CAT:DESCRIPCION:PROMPT"),
                   entry("CAT:DESCRIPCION", "@s15", {}, "Nombre del Periodo Contable"),
                   prompt("Planilla :", "?CAT:TIPO_PLANILLA:PROMPT"), planillaTypes(),
                   group("Fechas del Período", "?GROUP1", "Rango de Fechas del Período de Autoliquidación",
                         {prompt("Inicial :", "?CAT:F_INI:PROMPT"), spin("CAT:F_INI", "@d6.", {}, "Fecha Inicial"),
                          button("C", "?Button4", ""), prompt("Final :", "?CAT:F_FIN:PROMPT"),
                          spin("CAT:F_FIN", "@d6.", {}, "Fecha Final"), button("C", "?Button5", "")}),
                   group("Fechas Límites por Aportante", "?GROUP2",
                         "Fechas Límites para Grandes y Pequeños Aportantes",
                         {prompt("Grande :", "?CAT:F_LGAP:PROMPT"), entry("CAT:F_LGAP", "@d6.", {}, "Fecha Inicial"),
                          prompt("Pequeño :", "?CAT:F_LPAP:PROMPT"),
                          entry("CAT:F_LPAP", "@d6.", {}, "Fecha Inicial")})})}),
       button("Aceptar", "?OK", "Aceptar.ICO", true), button("Cancelar", "?Cancel", "cancelar.ico"),
       button("Ayuda", "?Help", "STD:HELP")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA016();
}  // namespace tevra::res
