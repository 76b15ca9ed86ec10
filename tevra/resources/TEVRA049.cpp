// BRWAOB: Agrupaciones de Obras (the groupings and, linked, their works).
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// Holds two browses in one window, so labels and queues must stay apart. The groupings use
// Queue:Browse:1 with ?INSERT:3, ?CHANGE:3 and ?DELETE:3, while the nested works list uses
// Queue:Browse with the unsuffixed ?INSERT, ?CHANGE and ?DELETE.
const rt::WindowDef& TEVRA049() {
  // The two tabs of ?CURRENTTAB have empty control lists because the groupings list sits outside
  // the sheet.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA049", "Agrupaciones de Obras", "",
      {list("?BROWSE:1", "Queue:Browse:1", "32L(2)|M~Agrupacion~L(2)@s4@120L(2)|M~Descripcion~L(2)@s30@", {},
            "Consultando "),
       button("&Seleccionar", "?SELECT:2", "Seleccionar.ico"), button("&Insertar", "?INSERT:3", "Insertar.ico"),
       button("&Cambiar", "?CHANGE:3", "Cambiar.ico", true), button("&Borrar", "?DELETE:3", "Borrar.ico"),
       sheet("?CURRENTTAB", {tab("Por Agrupacion", "?TAB:2", {}), tab("Por Descripcion", "?TAB:3", {})}),
       button(" Salir", "?CLOSE", "Salir  2.ico"), button("Ayuda", "?HELP", "STD:HELP"),
       sheet("?SHEET2",
             {tab("Obras", "?TAB4",
                  {list("?LIST", "Queue:Browse", "40L(2)|M~Obra~L(2)@s6@160L(2)|M~Descripcion~L(2)@s40@", {},
                        "Browsing Records"),
                   button("&Insertar", "?INSERT", "Insertar.ico"), button("&Cambiar", "?CHANGE", "Cambiar.ico"),
                   button("&Borrar", "?DELETE", "Borrar.ico")})})}));
  return w;
}
// Forces the first build at start-up.
static const rt::WindowDef& registered = TEVRA049();
}  // namespace tevra::res
