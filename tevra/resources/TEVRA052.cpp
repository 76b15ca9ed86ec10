// BRWACTF: Agrupaciones de Contratista (the groupings and, linked, their
// contractors).
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {

// Defines a window with two linked lists and registers it: contractor groupings in ?BROWSE:1, and
// the contractors in ?LIST inside the Contratistas tab. Each list has its own queue and its own
// insert, change and delete buttons, and a second sheet gives the entries for finding a grouping
// by code or description.
const rt::WindowDef& TEVRA052() {
  // The two sets of buttons share their texts, so the label decides which list they serve:
  // ?INSERT:3, ?CHANGE:3 and ?DELETE:3 go with the groupings, ?INSERT, ?CHANGE and ?DELETE with
  // the contractors. Dropping the suffix would make two controls share a label.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA052", "Agrupaciones de Contratista", "",
      {list("?BROWSE:1", "Queue:Browse:1", "32L(2)|M~Agrupacion~L(2)@s4@?120L(2)|M~Descripcion~L(2)@s30@", {},
            "Consultando "),
       button(" &Seleccionar", "?SELECT:2", "Seleccionar.ico"), button("&Insertar", "?INSERT:3", "Insertar.ico"),
       button("&Cambiar", "?CHANGE:3", "Cambiar.ico", true), button("&Borrar", "?DELETE:3", "Borrar.ico"),
       button(" Salir", "?CLOSE", "Salir  2.ico"), button("Ayuda", "?HELP", "STD:HELP"),
       sheet("?SHEET1",
             {tab("Contratistas", "?TAB1",
                  {list("?LIST", "Queue:Browse",
                        "52L(2)|M~Contratista~L(2)@s12@140L(2)|M~Apellidos   y   Nombres~L(2)@s35@"
                        "48R(2)|M~Fecha Ingreso~C(0)@d6.@",
                        {}, "Browsing Records"),
                   button("&Insertar", "?INSERT", "Insertar.ico"), button("&Cambiar", "?CHANGE", "Cambiar.ico"),
                   button("&Borrar", "?DELETE", "Borrar.ico"),
                   button("  Matricular Global", "?Button10", "Sist Contabilidad.ico")})}),
       sheet("?CURRENTTAB",
             {tab("Por Agrupacion", "?TAB:2",
                  {prompt("Agrupacion :", "?ACTF:AGR_CTR:PROMPT"),
                   required(entry("ACTF:AGR_CTR", "@s4", "Agrupacion"))}),
              tab("Por Descripcion", "?TAB:3",
                  {prompt("Descripcion :", "?ACTF:DSC_CTR:PROMPT"),
                   required(entry("ACTF:DSC_CTR", "@s30", "Descripcion"))})})}));
  return w;
}
static const rt::WindowDef& registered = TEVRA052();
}  // namespace tevra::res
