// Window definitions of the reference catalogs.
#pragma once

#include "runtime/window.h"

namespace tevra::res {
const rt::WindowDef& TEVRA020();  // FRMDEP
const rt::WindowDef& TEVRA021();  // BRWCIU
const rt::WindowDef& TEVRA022();  // FRMCIU
const rt::WindowDef& TEVRA029();  // FRMCDS
const rt::WindowDef& TEVRA030();  // BRWCDS
const rt::WindowDef& TEVRA031();  // FRMOFC
const rt::WindowDef& TEVRA032();  // BRWOFC
const rt::WindowDef& TEVRA034();  // FRMTRFM
const rt::WindowDef& TEVRA035();  // BRWTRFM
const rt::WindowDef& TEVRA038();  // FRMCLI
const rt::WindowDef& TEVRA039();  // BRWCLI
const rt::WindowDef& TEVRA040();  // FRMTIO
const rt::WindowDef& TEVRA041();  // BRWTIO
}  // namespace tevra::res
