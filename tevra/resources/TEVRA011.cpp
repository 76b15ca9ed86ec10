// WINNVS: Novedades de Autoliquidacion por Empleado.
#include "tevra/resources/controls.h"
#include "tevra/resources/socialsecurity.h"

namespace tevra::res {
namespace {
ControlDef text(std::string field, std::string picture) {
  ControlDef c;
  c.kind = rt::Kind::String;
  c.use = std::move(field);
  c.label = "?" + c.use;
  c.picture = std::move(picture);
  return c;
}
// The choice of query: one of four fixed texts, stored as shown.
ControlDef choices(std::string field, std::string tip, const std::vector<std::string>& texts) {
  std::vector<rt::Choice> entries;
  for (const auto& t : texts) entries.push_back({t, t});
  return dropList(std::move(field), std::move(tip), {}, std::move(entries));
}
}  // namespace

const rt::WindowDef& TEVRA011() {
  static const rt::WindowDef& w = add([] {
    rt::WindowDef d = window(
        "TEVRA$TEVRA011", "Novedades de Autoliquidacion por Empleado", "~Novedades_de_Autoliquidacion_por_ Empleado",
        {text("EMP:EMPLEADO", "@s12"), text("EMP:APELLIDO", "@s25"), text("EMP:NOMBRE", "@s25"),
         prompt("Consultar Novedad Por :", "?GLO:NV_AUT:PROMPT"),
         choices("GLO:NV_AUT", "Consultar Novedad Por :", {"Periodo", "Especifica", "General", "Ultimo Ingreso"}),
         button("Consultar", "?Button2", ""), button("Cancelar", "?Cancel", "")});
    d.label = "P1$WINDOW";
    d.font = "Arial";
    return d;
  }());
  return w;
}
static const rt::WindowDef& registered = TEVRA011();
}  // namespace tevra::res
