// The procedures of the reference catalogs.
#pragma once

namespace tevra {
void FRMDEP();
void BRWCIU();
void FRMCIU();
void FRMCDS();
void BRWCDS();
void FRMOFC();
void BRWOFC();
void FRMTRFM();
void BRWTRFM();
void FRMCLI();
void BRWCLI();
void FRMTIO();
void BRWTIO();
}  // namespace tevra
