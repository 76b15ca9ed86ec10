// BRWCTTM: Mutiples Retiros de Contratistas (the register of finished contracts).
#include "tevra/resources/controls.h"
#include "tevra/resources/works.h"

namespace tevra::res {

// One list serves four tabs: two take a typed code, and two have a button with display-only
// strings showing the chosen work or contractor.
const rt::WindowDef& TEVRA070() {
  // In the column format the heading stands between tildes and the picture between at signs, so
  // 28L(2)|M~Obra~@s6@ is the work column. The adjacent literals are joined with nothing between
  // them, so a break inside a column must not lose or add a character. The labels ?TAB:3 and ?TAB3
  // belong to different tabs and differ only in the colon.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA070", "Mutiples Retiros de Contratistas", "Pilo:SlcCTTM",
      {list("?BROWSE:1", "Queue:Browse:1",
            "28L(2)|M~Obra~@s6@99L(2)|M~Descripcion~@s40@52L(2)|M~Contratista~@s12@116L(2)|M~Apellidos   y   "
            "Nombres~@s35@45L(2)|M~Finalizacion~C(0)@d6.@62L(2)|M~Valor del Contrato~C(0)@n-15.0@48L(2)|M~"
            "Iniciacion~C(0)@d6.@52L(2)|M~Especialidad~@s4@52L(2)|M~Calificacion~@s1@",
            {}, "Browsing Records"),
       button("&Seleccionar", "?SELECT:2", "Seleccionar.ico"),
       sheet("?CURRENTTAB",
             {tab("Por Obra", "?TAB:2",
                  {prompt("Obra :", "?CTTM:CDG_OBR:PROMPT"), entry("CTTM:CDG_OBR", "@s6", "Obra")}),
              tab("Por Contratista", "?TAB:3",
                  {prompt("Contratista :", "?CTTM:IDF_CTR:PROMPT"), entry("CTTM:IDF_CTR", "@s12", "Contratista")}),
              tab("Por Seleccion de Obra", "?TAB3",
                  {button("... Obra", "?BUTTON7", ""), text("OBR:CDG_OBR", "@s6"), text("OBR:DSC_OBR", "@s40")}),
              tab("Por Seleccion de Contratista", "?TAB4",
                  {button("... Contratista", "?BUTTON8", ""), text("CTT:IDF_CTR", "@s12"),
                   text("CTT:APL_NMB", "@s35")})}),
       button("  Salir", "?CLOSE", "Salir  2.ico"), button("Ayuda", "?HELP", "STD:HELP"),
       button("&Insertar", "?INSERT", "Insertar.ico"), button("&Cambiar", "?CHANGE", "Cambiar.ico"),
       button("&Borrar", "?DELETE", "Borrar.ico")}));
  return w;
}
// Runs the builder once at load; without it the window would be registered only when something
// first called TEVRA070().
static const rt::WindowDef& registered = TEVRA070();
}  // namespace tevra::res
