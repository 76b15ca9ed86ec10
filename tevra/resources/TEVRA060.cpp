// BRWCTTCOB: Contratistas Obras (the contractors and the works of each).
#include "tevra/resources/controls.h"
#include "tevra/resources/works.h"

namespace tevra::res {
// Contractors are in the upper list and the works of each in the nested one, so the two sets of
// buttons differ by label: ?INSERT:3 acts beside the first and ?INSERT beside the second. The
// nested set adds ?BUTTON10 for Finalizacion. None of the three search entries is marked required.
const rt::WindowDef& TEVRA060() {
  // Two format literals break in the middle of a column. The space that ends the piece with Fecha
  // is the one inside the heading Fecha Nacimiento, so trimming it would join the words. In the
  // nested list, the square brackets group the Iniciacion and Finalizacion columns under the
  // shared heading Fechas de, and both brackets must stay balanced when columns are moved.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA060", "Contratistas Obras", "~Contratistas_Obras",
      {list("?BROWSE:1", "Queue:Browse:1",
            "52L(2)|M~Identificacion~@s12@122L(2)|M~Apellidos   y   Nombres~@s35@22L(2)|M~Especialidad~@s4@"
            "80L(2)|M~Direccion~@s35@52L(2)|M~Telefono~@s12@80R(2)|M~Fecha Ingreso~C(0)@d6.@80R(2)|M~Fecha "
            "Nacimiento~C(0)@d6.@80R(2)|M~Fecha de Retiro~C(0)@d6.@80D(12)|M~Codigo Causal de Despido~C(0)@s4@"
            "80D(8)|M~Retencion en la Fuente~C(0)@s2@",
            {}, "Consultando "),
       button(" &Seleccionar", "?SELECT:2", "Seleccionar.ico"), button("&Insertar", "?INSERT:3", "Insertar.ico"),
       button("&Cambiar", "?CHANGE:3", "Cambiar.ico", true), button("&Borrar", "?DELETE:3", "Borrar.ico"),
       sheet("?CURRENTTAB",
             {tab("Por Contratista", "?TAB:2",
                  {prompt("Identificacion Contratista :", "?CTR:IDF_CTR:PROMPT"),
                   entry("CTT:IDF_CTR", "@s12", {}, "Identificacion Contratista")}),
              tab("Por Apellido Nombre", "?TAB:3",
                  {prompt("Apellidos   y   Nombres :", "?CTR:APL_NMB:PROMPT"),
                   entry("CTT:APL_NMB", "@s35", {}, "Apellidos   y   Nombres")}),
              tab("Por Especialidad", "?TAB:4",
                  {prompt("Especialidad :", "?CTR:CDG_OFC:PROMPT"), entry("CTT:CDG_OFC", "@s4", {}, "Especialidad")})}),
       button(" Salir", "?CLOSE", "Salir  2.ico"), button("Ayuda", "?HELP", "STD:HELP"),
       sheet("?SHEET2",
             {tab("Obras", "?TAB4",
                  {list("?LIST", "Queue:Browse",
                        "23L|M~Obra~@s6@160L|M~Descripcion~@s40@[49L(1)|M~Iniciacion~L(0)@d6.@40L(1)|M~Finalizacion~"
                        "L(0)@d6.@]|M~Fechas de~60R(1)|M~Valor del Contrato~L(0)@n-15.0@",
                        {}, "Browsing Records"),
                   button("&Insertar", "?INSERT", "Insertar.ico"), button("&Cambiar", "?CHANGE", "Cambiar.ico"),
                   button("&Borrar", "?DELETE", "Borrar.ico"),
                   button(" Finalizacion", "?BUTTON10", "STOPWTCH.ICO")})})}));
  return w;
}
// The first call happens here.
static const rt::WindowDef& registered = TEVRA060();
}  // namespace tevra::res
