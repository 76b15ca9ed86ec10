// The procedures of the billing configuration.
#pragma once

namespace tevra {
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
