// Window definitions of works and contractors.
#pragma once

#include "runtime/window.h"

namespace tevra::res {
const rt::WindowDef& TEVRA001();  // BRWOBRCOB
const rt::WindowDef& TEVRA023();  // FRMOBR
const rt::WindowDef& TEVRA061();  // BRWOBR
const rt::WindowDef& TEVRA070();  // BRWCTTM
const rt::WindowDef& TEVRA071();  // FRMCTTM
const rt::WindowDef& TEVRA033();  // FRMCTT
const rt::WindowDef& TEVRA036();  // BRWCTT
const rt::WindowDef& TEVRA043();  // FRMCOB
const rt::WindowDef& TEVRA044();  // BRWCTTS
const rt::WindowDef& TEVRA060();  // BRWCTTCOB
const rt::WindowDef& TEVRA062();  // FRMCOBCTT
}  // namespace tevra::res
