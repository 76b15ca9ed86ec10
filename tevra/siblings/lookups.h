// The lookup lists and windows of the sibling modules (PILOX, DUNAR, PASK,
// CUVEN, FENTA) that the module calls. They live in the module, which has
// the list frame and the window builders they are made of, and register
// themselves with the sibling modules' table (siblings::RegisterProcedure)
// under the names they are exported by: tevra::CallExported finds them
// there when the module's own export table has no procedure of that name.
//
// Every list is a plain selection list over one table: in select mode
// (request 4) Select and a double click answer 1 and leave the chosen row
// in the table's record buffer; Close answers 2. The two windows show the
// rows the caller left in the record buffers and change nothing.
#pragma once

#include "runtime/window.h"

namespace tevra::lookups {

void SLCOBR();   // PILO:SLCOBR   works (OBR)
void SLCCTT();   // PILO:SLCCTT   contractors (CTT)
void SLCCOB();   // PILO:SLCCOB   a contractor's works (COB)
void SLCSBCT();  // PILO:SLCSBCT  workers (SBCT)
void BRWCTB();   // LIRB:BRWCTB   contract types (CTB)
void BRWNOM();   // NOM:BRWNOM    payrolls (NOM)
void BRWBCO();   // FENTA:BRWBCO  banks (BCO) and their branches (BCU)
void WINACT();   // DUNA:WINACT   the worker's report card
void WINCTP();   // PILO:WINCTP   the worker's folder

namespace res {
const rt::WindowDef& SLCOBR();
const rt::WindowDef& SLCCTT();
const rt::WindowDef& SLCCOB();
const rt::WindowDef& SLCSBCT();
const rt::WindowDef& BRWCTB();
const rt::WindowDef& BRWNOM();
const rt::WindowDef& BRWBCO();
const rt::WindowDef& WINACT();
const rt::WindowDef& WINCTP();
}  // namespace res

}  // namespace tevra::lookups
