// The procedures of works and contractors.
#pragma once

#include <string>

namespace tevra {
void FRMOBR();     // works form
void BRWOBR();     // works browse
void FRMCTT();     // contractor form
void BRWCTT();     // contractor lists
void BRWCTTS();
void FRMCOB();     // contractor-on-work forms
void FRMCOBCTT();
void BRWOBRCOB();  // central works-and-contractors browse
void BRWCTTCOB();  // contractors per work
void BRWCTTM();    // register of finished contracts
void FRMCTTM();
}  // namespace tevra

// Carries a changed work code into the dependent tables.
void ORIUDATEOBR(const std::string& oldCode, const std::string& newCode);
