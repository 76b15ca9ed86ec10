// BRWCIU: Ciudades (departments and, linked, their cities).
#include "tevra/resources/catalogs.h"
#include "tevra/resources/controls.h"

namespace tevra::res {
// Builds the window that shows departments and their cities together and passes it to add() once.
// The controls fall into two groups: a department list with a sheet for searching and editing it,
// and a second sheet that holds the city list with its own buttons. Nothing here ties the two
// lists together; the description only places them.
const rt::WindowDef& TEVRA021() {
  // The two button sets need separate labels and mnemonics: ?INSERT:3 with &Insertar (key I)
  // serves departments, ?INSERT with Ins&ertar (key E) serves cities.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA021", "Ciudades", "~Ciudades",
      {list("?BROWSE:1", "Queue:Browse:1", "23L(3)|M~Código~L(0)@s2@?85L|M~Nombre~@s30@60L|M~País~L(1)@s15@",
            "Consultando Ciudades por Código", "Registro de Departamentos"),
       sheet("?CURRENTTAB",
             {tab("Departamento", "",
                  {entry("DEP:DPTO", "@s2", "Departamento", "Indique el Código para Buscar el Departamento"),
                   button("&Seleccionar", "?SELECT:2", "Seleccionar.ico"),
                   button("&Insertar", "?INSERT:3", "Insertar.ico"),
                   button("&Cambiar", "?CHANGE:3", "Cambiar.ico", true),
                   button("&Borrar", "?DELETE:3", "Borrar.ico"),
                   prompt("Departamento :", "?DEP:DPTO:PROMPT")})}),
       sheet("?SHEET2",
             {tab("Ciudades", "?TAB2",
                  {prompt("Ciudad :", "?CIU:CIUDAD:PROMPT"),
                   entry("CIU:CIUDAD", "@s5", "Ciudad", "Indique el Código para Buscar la Ciudad"),
                   list("?LIST", "Queue:Browse", "27L(3)|M~Ciudad~L(1)@s5@?120L(1)|M~Nombre~@s30@",
                        "Consultando Ciudades", "Registro de Ciudades"),
                   button("Ins&ertar", "?INSERT", "Insertar.ico"), button("Ca&mbiar", "?CHANGE", "Cambiar.ico"),
                   button("Bor&rar", "?DELETE", "Borrar.ico")})}),
       button(" Salir", "?CLOSE", "Salir  2.ico"), button("Ayuda", "?HELP", "STD:HELP")}));
  return w;
}
// Calling the function here makes the window get added during static initialization, without
// waiting for a first user.
static const rt::WindowDef& registered = TEVRA021();
}  // namespace tevra::res
