// BRWCPF: Conceptos de Facturacion.
#include "tevra/resources/billing.h"
#include "tevra/resources/controls.h"

namespace tevra::res {

// Defines the list window for billing concepts and registers it. The list comes with select,
// insert, change and delete buttons, and a sheet of three tabs finds a concept by code,
// description or calculation policy.
const rt::WindowDef& TEVRA058() {
  // The ten columns are matched to the queue by position, so a column added in the middle shifts
  // those after it. The policy entry is the one search field not wrapped in required, just as
  // CPF:PLT_CLC is optional in TEVRA057.
  static const rt::WindowDef& w = add(window(
      "TEVRA$TEVRA058", "Conceptos de Facturacion", "",
      {list("?BROWSE:1", "Queue:Browse:1",
            "28L(2)|M~Concepto~L(2)@s4@?20L(2)|M~Tipo~L(2)@s1@120L(2)|M~Descripcion~L(2)@s30@"
            "36L(2)|M~Prioridad~L(2)@s1@64L(2)|M~Politica de Calculo~L(2)@s5@"
            "40R(2)|M~Condicionador de Periodo~C(0)@n2@36L(2)|M~AGR_SBC~L(2)@s4@28L(2)|M~Manejo~L(2)@s1@"
            "64L(2)|M~Agrupacion de Obras~L(2)@s4@60D(12)|M~Valor de Tope~L(0)@n10.2@",
            {}, "Consultando "),
       button(" &Seleccionar", "?SELECT:2", "Seleccionar.ico"), button("&Insertar", "?INSERT:3", "Insertar.ico"),
       button("&Cambiar", "?CHANGE:3", "Cambiar.ico", true), button("&Borrar", "?DELETE:3", "Borrar.ico"),
       sheet("?CURRENTTAB",
             {tab("Por Concepto", "?TAB:2",
                  {prompt("Concepto :", "?CPF:CDG_CPF:PROMPT"), required(entry("CPF:CDG_CPF", "@s4", "Concepto"))}),
              tab("Por Descripcion", "?TAB:3",
                  {prompt("Descripcion :", "?CPF:DSC_CPF:PROMPT"),
                   required(entry("CPF:DSC_CPF", "@s30", "Descripcion"))}),
              tab("Por Politica", "?TAB:4",
                  {prompt("Politica de Calculo :", "?CPF:PLT_CLC:PROMPT"),
                   entry("CPF:PLT_CLC", "@s5", "Politica de Calculo")})}),
       button(" Salir", "?CLOSE", "Salir  2.ico"), button("Ayuda", "?HELP", "STD:HELP")}));
  return w;
}
static const rt::WindowDef& registered = TEVRA058();
}  // namespace tevra::res
