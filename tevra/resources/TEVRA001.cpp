// BRWOBRCOB: Obras Contratistas (works, their contractors and the
// contractors' workers).
#include "tevra/resources/controls.h"
#include "tevra/resources/works.h"

namespace tevra::res {

// Describes one window with three lists, each on a queue of its own: Queue:Browse:1,
// Queue:Browse:2 and Queue:Browse. Captions repeat, so only the labels tell the buttons apart:
// ?INSERT:3 follows ?BROWSE:1, ?INSERT:2 stands near ?LIST:2, and plain ?INSERT is inside ?SHEET2
// with ?LIST. The first call builds the definition and adds it, later calls return the same one,
// and the reference at the end of the file makes sure a call happens.
const rt::WindowDef& TEVRA001() {
  // The list formats give headings and pictures but name no queue field, so reordering columns
  // means checking the queue's order too. Neighbouring literals join with nothing between them:
  // "~Fecha de " and "Iniciacion~" read "Fecha de Iniciacion" only because of the trailing space.
  // Keep ?CURRENTTAB as the first sheet: Frame::FirstControlOfFirstTab looks in the first tab of
  // the first sheet, here ?TAB:2.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA001", "Obras Contratistas", "~Obras_Contratistas",
      {button("Informe de Personal", "?BUTTON13", "cbtalim.ico"),
       list("?BROWSE:1", "Queue:Browse:1",
            "29L(2)|M~Obra~@s20@20L(2)|M~Tipo~@s1@80L(2)|M~Descripcion~@s40@80L(2)|M~Direccion~@s35@58L(2)|M~"
            "Cliente~@s12@28L(2)|M~Ciudad~@s5@52L(2)|M~Telefono~@s12@52L(2)|M~Fax~@s12@80R(2)|M~Fecha de "
            "Iniciacion~C(0)@d6.@80R(6)|M~Fecha de Finalizacion~C(0)@d6.@",
            {}, "Consultando "),
       button("&Seleccionar", "?SELECT:2", "Seleccionar.ico"), button("&Insertar", "?INSERT:3", "Insertar.ico"),
       button("&Cambiar", "?CHANGE:3", "Cambiar.ico", true), button("&Borrar", "?DELETE:3", "Borrar.ico"),
       sheet("?CURRENTTAB",
             {tab("Por Obra", "?TAB:2",
                  {prompt("Obra :", "?OBR:CDG_OBR:PROMPT"), entry("OBR:CDG_OBR", "@s6", "Obra")}),
              tab("Por Descripcion", "?TAB:3",
                  {prompt("Descripcion :", "?OBR:DSC_OBR:PROMPT"), entry("OBR:DSC_OBR", "@s40", "Descripcion")}),
              tab("Por Cliente", "?TAB:4",
                  {prompt("Cliente :", "?OBR:IDF_CLI:PROMPT"), entry("OBR:IDF_CLI", "@s12", "Cliente")})}),
       button("Ayuda", "?HELP", "STD:HELP"), button("&Insertar", "?INSERT:2", "Insertar.ico"),
       button("&Cambiar", "?CHANGE:2", "Cambiar.ico"),
       list("?LIST:2", "Queue:Browse:2",
            "48L|M~Identificacion~@s12@140L|M~Apellidos y Nombres~@s35@[40L(1)|M~Ingreso~L(0)@d6.@40L(1)|M~"
            "Retiro~L(0)@d6.@]|M~Fechas de~48R(1)|M~Salario Mensual~L(0)@n-12.0@32L(1)|M~Obra~L(0)@s20@48L(1)|M~"
            "Contratista~L(0)@s12@80L(1)|M~CODIGOEMP~L(0)@s20@56R(1)|M~CNSSBCT~L(0)@n-14@",
            {}, "Browsing Records"),
       button("&Borrar", "?DELETE:2", "Borrar.ico"),
       sheet("?SHEET2",
             {tab("Contratistas", "?TAB4",
                  {prompt("Contratista :", "?COB:IDF_CTR:PROMPT"), entry("COB:IDF_CTR", "@s12", "Contratista"),
                   list("?LIST", "Queue:Browse",
                        "49L|M~Contratista~@s12@105L|M~Apellidos   y   Nombres~@s35@21L(1)|M~Retencion en la "
                        "Fuente~@s2@40L(1)|M~Fecha Ingreso~@d6.@16L(1)|M~Especialidad~@s4@40L(1)|M~Fecha de "
                        "Retiro~@d6.@24L(1)|M~Obra~@s20@",
                        {}, "Browsing Records"),
                   button("Seguridad Social", "?BUTTON14", "ADD.ico"), button("  Salir", "?CLOSE", "Salir  2.ico"),
                   button("&Insertar", "?INSERT", "Insertar.ico"), button("&Cambiar", "?CHANGE", "Cambiar.ico"),
                   button("&Borrar", "?DELETE", "Borrar.ico"),
                   button(" Finalizacion", "?BUTTON16", "STOPWTCH.ICO")})}),
       sheet("?SHEET3",
             {tab("Por Trabajadores", "?TAB5",
                  {text("GLO:RIUDATE", "@s100"), prompt("Identificacion :", "?SBC:IDF_SBC:PROMPT"),
                   entry("SBCT:IDF_SBC", "@s12", "Identificacion"),
                   button("Control de Carpetas", "?BUTTON15", "Cttalim.ico")}),
              tab("Por Apellido", "?TAB6", {entry("SBCT:APL_NMB", "@s35", "Apellidos y Nombres")})})}));
  return w;
}
// Binding this reference runs the function as part of initializing the globals. The language fixes
// no order between source files, so an initializer elsewhere must call TEVRA001() rather than
// count on the window being added already.
static const rt::WindowDef& registered = TEVRA001();
}  // namespace tevra::res
