/*
 * Builds two window definitions as plain data: an editor for per-control rules and a month
 * calendar for choosing a date. Small helpers fill one control each, and the two make functions
 * arrange them in a window. The public functions keep each finished definition in a static,
 * register its address with the runtime on their first call and return the same object from then
 * on. No behaviour lives here: the `use` names tie controls to variables that must be resolvable
 * when a window opens.
 */
#include "windows.h"

namespace kajto::res {
namespace {

using rt::ControlDef;
using rt::Kind;

ControlDef prompt(std::string text) {
  ControlDef c;
  c.kind = Kind::Prompt;
  c.text = std::move(text);
  return c;
}
ControlDef entry(std::string label, std::string use, std::string picture, std::string tip, std::string msg) {
  ControlDef c;
  c.kind = Kind::Entry;
  c.label = std::move(label);
  c.use = std::move(use);
  c.picture = std::move(picture);
  c.tip = std::move(tip);
  c.msg = std::move(msg);
  return c;
}
ControlDef button(std::string label, std::string text, std::string tip = {}) {
  ControlDef c;
  c.kind = Kind::Button;
  c.label = std::move(label);
  c.text = std::move(text);
  c.tip = std::move(tip);
  return c;
}
ControlDef list(std::string label, std::string use, std::string format, std::string tip) {
  ControlDef c;
  c.kind = Kind::List;
  c.label = std::move(label);
  c.use = std::move(use);
  c.format = std::move(format);
  c.tip = std::move(tip);
  return c;
}

rt::WindowDef makeEditor() {
  rt::WindowDef w;
  w.resource = "KAJTO$KAJ045";
  w.title = "Seguridad de los Controles";
  w.help = "~Seguridad_de_los_Controles";
  ControlDef proc = entry("?PROCESO", "KAJ045:PROCESO", "@s25", "Procedimiento", "Procedimiento cuyos controles se definen");
  // The procedure is shown, not chosen: the entry takes no typing and the tab key passes over it.
  proc.readOnly = true;
  proc.skip = true;
  ControlDef ok = button("?OK", "&Aceptar", "Guardar las reglas");
  ok.icon = "Aceptar.ICO";
  ok.defaultButton = true;
  ControlDef cancel = button("?CANCEL", "&Cancelar", "Salir sin guardar");
  cancel.icon = "cancelar.ico";
  // The order here matters, because the runtime numbers controls from 1 in definition order. In
  // the list format each column gives width, justification, header between tildes and picture
  // between @ signs: "160L(2)|M~Control~@s41@" is 160 wide, left-justified with indent 2, and
  // shows up to 41 characters.
  w.controls = {
      prompt("Procedimiento :"),
      proc,
      prompt("Grupo :"),
      entry("?GRUPO", "KAJ045:GRUPO", "@s4", "Grupo", "Grupo de usuarios cuyas reglas se definen"),
      list("?LISTA", "KAJ045:LISTA", "160L(2)|M~Control~@s41@50C|M~No Ejecutar~@s1@40C|M~Ver~@s1@",
           "Controles del procedimiento"),
      prompt("No Ejecutar :"),
      entry("?SCCNOEJEC", "KAJ045:SCCNOEJEC", "@s1", "No Ejecutar",
            "1 oculta el control (o lo deshabilita con Ver D); 2 lo deshabilita al cambiar un registro"),
      prompt("Ver :"),
      entry("?SCCVER", "KAJ045:SCCVER", "@s1", "Ver", "D deshabilita en lugar de ocultar; en blanco sin efecto con 2"),
      button("?ASIGNAR", "A&signar", "Asignar la regla al control marcado"),
      ok,
      cancel,
  };
  return w;
}

rt::WindowDef makeCalendar() {
  rt::WindowDef w;
  w.resource = "KAJTO$CALENDAR";
  w.title = "Calendario";
  w.help = "~Calendario";
  ControlDef month = entry("?MES", "KAJCAL:MES", "@s20", "Mes", "Mes que se muestra");
  month.readOnly = true;
  month.skip = true;
  ControlDef ok = button("?OK", "&Aceptar", "Tomar la fecha marcada");
  ok.icon = "Aceptar.ICO";
  ok.defaultButton = true;
  ControlDef cancel = button("?CANCEL", "&Cancelar", "Dejar la fecha como estaba");
  cancel.icon = "cancelar.ico";
  // The month stands between its two step buttons. "@d6" names no separator, so the date shows
  // with slashes, as in 26/12/2026.
  w.controls = {
      button("?ANTERIOR", "<", "Mes anterior"),
      month,
      button("?SIGUIENTE", ">", "Mes siguiente"),
      list("?DIAS", "KAJCAL:DIAS", "24R(2)|M~Día~@n2@60L(2)|M~Semana~@s10@", "Días del mes"),
      prompt("Fecha :"),
      entry("?FECHA", "KAJCAL:FECHA", "@d6", "Fecha", "Fecha elegida (dd/mm/aaaa)"),
      button("?HOY", "&Hoy", "Ir a la fecha de hoy"),
      ok,
      cancel,
  };
  return w;
}

}  // namespace

const rt::WindowDef& RightsEditor() {
  static const rt::WindowDef def = [] {
    rt::WindowDef d = makeEditor();
    return d;
  }();
  // The comma expression turns a call without a result into an initializer, so registration
  // happens once, even with several threads calling. It must follow `def`, whose address it hands
  // over; being static, that address stays valid after the return.
  static const bool registered = (rt::registerWindowDef(&def), true);
  static_cast<void>(registered);
  return def;
}

const rt::WindowDef& Calendar() {
  static const rt::WindowDef def = makeCalendar();
  // Registered once on the first call, as in RightsEditor; code that looks the window up by
  // resource name needs that call first.
  static const bool registered = (rt::registerWindowDef(&def), true);
  static_cast<void>(registered);
  return def;
}

}  // namespace kajto::res
