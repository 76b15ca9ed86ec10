/*
 * Builds the window common to the affiliation forms from a small set of parameters. The caller
 * supplies the names, the employee code field with its picture, and the order of two salary
 * controls; the rest is fixed here. The result is returned by value and is not registered, so a
 * caller that wants the runtime to know it must pass it to add().
 */
#include "tevra/resources/affiliation_window.h"

namespace tevra::res {

rt::WindowDef affiliationWindow(const AffiliationWindow& a) {
  // This sheet has no label and no tabs. The controls after it in the window are its siblings, not
  // its children.
  ControlDef sheet1;
  sheet1.kind = rt::Kind::Sheet;
  // From here on the local name hides the check() builder of controls.h, so the fields are set one
  // by one.
  ControlDef check;
  check.kind = rt::Kind::Check;
  check.text = "Salario Fijo";
  check.use = "ESE:SAL_FIJO";
  // Has to be "?" plus the bound field, the form check() would derive.
  check.label = "?ESE:SAL_FIJO";
  check.msg = "Salario Fijo";
  // option() takes no status-line message, so titled() adds it afterwards. Both radios carry an
  // explicit value, "No" or "Si".
  ControlDef salaryOption = titled(option("Salario Integral", "ESE:SAL_INT", "Indicar tipo de Salario ",
                                          {radio("No", "?ESE:SAL_INT:RADIO1", "No"),
                                           radio("Si", "?ESE:SAL_INT:RADIO2", "Si")}),
                                   "Salario Integral");
  // Filled by hand because the group() builders have no parameter for the message; the group is
  // left without a label.
  ControlDef contributions;
  contributions.kind = rt::Kind::Group;
  contributions.text = "Cotizaciones Voluntarias";
  contributions.msg = "Cotización Voluntaria Afiliado/Aportante";
  contributions.children = {
      prompt("del Afiliado :", "?ESE:COT_VOLAF:PROMPT"),
      entry("ESE:COT_VOLAF", "@n10", "Aporte  Voluntario del Afiliado", "Aporte Voluntario"),
      prompt("Del Aportante :", "?ESE:COT_VOLAP:PROMPT"),
      entry("ESE:COT_VOLAP", "@n10", "Aporte  Voluntario del Aportante", "Aporte Voluntario")};
  // The two conditionals test the same flag with their results swapped: true gives the check box
  // and then the option, false the reverse. Changing only one of them would show one control twice
  // and drop the other. The second lookup button is ?CallLookup:2 to keep it distinct from the
  // administrator's ?CallLookup.
  return window(
      a.resource, a.title, a.help,
      {sheet1, text(a.codeField, a.codePicture), text("EMP:APELLIDO", "@s25"),
       text("EMP:NOMBRE", "@s25"), prompt("Entidad Administradora :", "?ESE:EMP_SS:PROMPT"),
       entry("ESE:EMP_SS", "@s2", "Código de la Administradora de Seguridad Social", "Empresa de Seguridad Social"),
       button("...", "?CallLookup", ""), prompt("Sucursal :", "?ESE:SUCURSAL:PROMPT"),
       readOnly(entry("ESE:SUCURSAL", "@s12", {}, "Sucursal")), prompt("Servicio :", "?ESE:SERVICIO:PROMPT"),
       readOnly(entry("ESE:SERVICIO", "@s2", {}, "Servicio")), prompt("Fecha de vigencia :", "?ESE:F_VIGENCIA:PROMPT"),
       right(spin("ESE:F_VIGENCIA", "@d6.", "Fecha de Ingreso a la Administradora", "Fecha de Ingreso")),
       button("C", "?Button5", ""), entry("ESE:CODIGO_CT", "@s20", {}, "Código CT"),
       button("...", "?CallLookup:2", ""), prompt("Centro de Trabajo :", "?ESE:CODIGO_CT:PROMPT"),
       prompt("Salario Reportado :", "?ESE:SAL_REP:PROMPT"),
       entry("ESE:SAL_REP", "@n13.2", "Salario Actual del trabajador", "Aporte Voluntario"),
       a.checkBeforeOption ? check : salaryOption, a.checkBeforeOption ? salaryOption : check,
       prompt("Salario Anterior :", "?ESE:SAL_ANT:PROMPT"),
       readOnly(entry("ESE:SAL_ANT", "@n13.2", "Salario Anterior del trabajador", "Aporte Voluntario")),
       contributions, button("Aceptar", "?OK", "Aceptar.ICO", true), button("Cancelar", "?Cancel", "cancelar.ico"),
       button("Ayuda", "?Help", "STD:HELP")});
}

}  // namespace tevra::res
