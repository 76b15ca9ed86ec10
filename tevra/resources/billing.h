// Window definitions of the billing configuration.
#pragma once

#include "runtime/window.h"

namespace tevra::res {
const rt::WindowDef& TEVRA048();  // FRMAOB
const rt::WindowDef& TEVRA049();  // BRWAOB
const rt::WindowDef& TEVRA050();  // FRMAGO
const rt::WindowDef& TEVRA051();  // TAGCTT
const rt::WindowDef& TEVRA052();  // BRWACTF
const rt::WindowDef& TEVRA053();  // FRMACTF
const rt::WindowDef& TEVRA054();  // FRMACN
const rt::WindowDef& TEVRA055();  // FRMACFF
const rt::WindowDef& TEVRA056();  // BRWACFF
const rt::WindowDef& TEVRA057();  // FRMCPF
const rt::WindowDef& TEVRA058();  // BRWCPF
const rt::WindowDef& TEVRA059();  // FRMAGFF
const rt::WindowDef& TEVRA063();  // FRMCPRF
const rt::WindowDef& TEVRA064();  // BRWCPRF
const rt::WindowDef& TEVRA065();  // FRMCRGF
const rt::WindowDef& TEVRA066();  // BRWCRGF
const rt::WindowDef& TEVRA069();  // FRMVSF
}  // namespace tevra::res
