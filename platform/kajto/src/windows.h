// The windows of the user-rights module, as data.
#pragma once

#include "runtime/window.h"

namespace kajto::res {
const rt::WindowDef& RightsEditor();  // KAJTO$KAJ045
const rt::WindowDef& Calendar();      // KAJTO$CALENDAR
}  // namespace kajto::res
