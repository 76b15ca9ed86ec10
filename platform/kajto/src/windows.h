// The windows of the user-rights module, as data.
#pragma once

#include <string_view>

#include "framework/windowmanager.h"
#include "runtime/window.h"

namespace kajto::res {
const rt::WindowDef& RightsEditor();  // KAJTO$KAJ045
const rt::WindowDef& Calendar();      // KAJTO$CALENDAR
}  // namespace kajto::res

namespace kajto {
// The end of the Init of the module's windows: the window opens on
// `firstField`, and its Cancel button ends it cancelled.
inline void OpenOn(WINDOWMANAGER& wm, std::string_view firstField) {
  wm.FirstField = wm.Control(firstField);
  wm.Open();
  wm.AddItem(wm.Control("?CANCEL"), RequestCancelled);
}
}  // namespace kajto
