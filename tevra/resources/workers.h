// Window definitions of workers and withdrawals.
#pragma once

#include "runtime/window.h"

namespace tevra::res {
const rt::WindowDef& TEVRA025();  // FRMSBCT
const rt::WindowDef& TEVRA045();  // FRMSBCTCOB
const rt::WindowDef& TEVRA024();  // BRWSBCT
const rt::WindowDef& TEVRA007();  // SLCSMR
const rt::WindowDef& TEVRA068();  // BRWSMR
const rt::WindowDef& TEVRA067();  // FRMSMR
}  // namespace tevra::res
