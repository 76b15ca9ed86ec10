// A script run through the Qt display: the steps drive real widgets, and
// the transcript is the scripted display's.
#pragma once

#include "display/script.h"
#include "host/qt/screen.h"

namespace qtd {
class QtDisplay;
}

namespace host {
// Runs the script of `s` on `display`; `call` steps go to `caller`.
// Answers the exit code (0 when every step ran and the script ended).
int runScriptThroughQt(qtd::QtDisplay& display, const Screen& s, const display::ScriptRun::Caller& caller);
}  // namespace host
