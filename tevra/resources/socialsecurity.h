// Window definitions of social-security affiliation and events.
#pragma once

#include "runtime/window.h"

namespace tevra::res {
const rt::WindowDef& TEVRA002();  // FRMCTR
const rt::WindowDef& TEVRA003();  // BRWCTR
const rt::WindowDef& TEVRA016();  // FRMCAT
const rt::WindowDef& TEVRA017();  // BRWCAT
const rt::WindowDef& TEVRA008();  // SLCNPS
const rt::WindowDef& TEVRA026();  // FRMCCFF
const rt::WindowDef& TEVRA027();  // BRWCCFF
const rt::WindowDef& TEVRA028();  // FRMPSF
const rt::WindowDef& TEVRA009();  // FRMNVSES
const rt::WindowDef& TEVRA012();  // FRMNVSPE
const rt::WindowDef& TEVRA011();  // WINNVS
const rt::WindowDef& TEVRA010();  // SLCNVSES
const rt::WindowDef& TEVRA013();  // SLCNVSPE
const rt::WindowDef& TEVRA014();  // SLCNVSGE
const rt::WindowDef& TEVRA015();  // SLCNVSUL
const rt::WindowDef& TEVRA006();  // BRWESE
const rt::WindowDef& TEVRA018();  // FRMESE
const rt::WindowDef& TEVRA004();  // FRMESEN
const rt::WindowDef& TEVRA019();  // FECHA
const rt::WindowDef& TEVRA037();  // RETIRO
const rt::WindowDef& TEVRA005();  // SLCESV
}  // namespace tevra::res
