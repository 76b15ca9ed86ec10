// The procedures of the billing configuration.
#pragma once

namespace tevra {
// The system variables' one row as every reader takes it: the first by row
// identity (the order the rows were added). The system-variables form shows
// and changes this row, and the worker forms take their defaults from it, on
// both engines (an update can move a row within the table's natural order).
inline constexpr const char* kSystemVariablesRow = "SELECT * FROM VSF ORDER BY TV_ID";

// Concept groupings, process calendars, columnar report definitions.
void BRWACFF();
void FRMACFF();
void FRMAGFF();
void BRWCPRF();
void FRMCPRF();
void BRWCRGF();
void FRMCRGF();
// Works groupings, contractor groupings, billing concepts, system variables.
void BRWAOB();
void FRMAOB();
void FRMAGO();
void BRWACTF();
void FRMACTF();
void FRMACN();
void TAGCTT();
void FRMCPF();
void BRWCPF();
void FRMVSF();
}  // namespace tevra
