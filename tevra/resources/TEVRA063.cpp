// FRMCPRF: Registro de Calendarios de Procesos.
#include <cstdio>

#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
namespace {
// Defines the form for process calendars and registers it. The general tab is written out by hand,
// while conditioners and variables generate the numbered controls of the other two tabs, both
// using two to pad the number in field names and texts. The helpers depend on nothing but their
// locals, so they can run during static initialisation.
std::string two(int n) {
  char b[3];
  // The buffer holds two digits and the terminator: 1 gives 01 and 10 gives 10. A number of three
  // digits would be cut, 100 becoming 10 and repeating a name.
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// The ten conditioners and the ten variables, a prompt and an entry each.
Controls conditioners() {
  Controls c;
  for (int n = 1; n <= 10; ++n) {
    // For n = 1 this is CPRF:CND_PRD_01, and the prompt's label becomes ?CPRF:CND_PRD_01:PROMPT.
    // The padding is part of the field name.
    std::string f = "CPRF:CND_PRD_" + two(n);
    c.push_back(prompt("Condicionador " + two(n) + " :", "?" + f + ":PROMPT"));
    c.push_back(entry(f, "@s2", {}, "Condicionador " + two(n)));
  }
  return c;
}

Controls variables() {
  Controls c;
  for (int n = 1; n <= 10; ++n) {
    std::string f = "CPRF:VRB_PRD_" + two(n);
    c.push_back(prompt("Valor Variable " + two(n) + " :", "?" + f + ":PROMPT"));
    // The first variable has its own message, Variable 01; the second gets Valor Variable 02 and
    // so on. The prompts follow one pattern for all ten.
    c.push_back(right(entry(f, "@n-10.0", {}, n == 1 ? "Variable 01" : "Valor Variable " + two(n))));
  }
  return c;
}
}  // namespace

const rt::WindowDef& TEVRA063() {
  // The opening and closing dates are required, but CPRF:FCH_CRR is not, so a period can be saved
  // without a closing date.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA063", "Registro de Calendarios de Procesos", "",
      join({sheet("?CURRENTTAB",
                  {tab("General", "?TAB:1",
                       {prompt("Ano :", "?CPRF:ANO_PRC:PROMPT"), entry("CPRF:ANO_PRC", "@s4", {}, "ano de proceso"),
                        prompt("Mes :", "?CPRF:MES_PRC:PROMPT"), entry("CPRF:MES_PRC", "@s2", {}, "Mes de Proceso"),
                        prompt("Periodo", "?CPRF:PRD_PRC:PROMPT"),
                        entry("CPRF:PRD_PRC", "@s2", {}, "Periodo de Proceso"),
                        prompt("Descripcion :", "?CPRF:DSC_PRC:PROMPT"),
                        required(entry("CPRF:DSC_PRC", "@s15", {}, "Descripcion")),
                        prompt("Mensaje :", "?CPRF:MNS_FCT:PROMPT"), entry("CPRF:MNS_FCT", "@s60", {}, "Mensaje"),
                        prompt("Fecha Inicial :", "?CPRF:FCH_INI:PROMPT"),
                        required(right(spin("CPRF:FCH_INI", "@d6.", {}, "Fecha Inicial"))),
                        button("C", "?Button4", ""),
                        prompt("Fecha Final :", "?CPRF:FCH_FNL:PROMPT"),
                        required(right(spin("CPRF:FCH_FNL", "@d6.", {}, "Fecha Final"))),
                        button("C", "?Button5", ""),
                        prompt("Fecha de Cierre :", "?CPRF:FCH_CRR:PROMPT"),
                        right(spin("CPRF:FCH_CRR", "@d6.", {}, "Fecha de Cierre")), button("C", "?Button6", "")}),
                   tab("Condicionadores", "?TAB:2", conditioners()), tab("Variables", "?TAB:3", variables())})},
           formButtons())));
  return w;
}
static const rt::WindowDef& registered = TEVRA063();
}  // namespace tevra::res
