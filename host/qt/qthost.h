// The seam between the host and the Qt screen: the host fills screen() and
// calls runQt to run with the Qt display. Built only with Qt; this header
// itself has no Qt in it.
#pragma once

#include <string>

#include "host/qt/screen.h"

namespace host {

// Runs the application window (menus of the module's procedures, TEVRA:INIT
// on start and TEVRA:KILL on exit) or, when a script is given, the script
// through the Qt display. Answers the program's exit code. Without a
// screen to draw on it says so in one line and answers 2.
int runQt(int argc, char** argv);

// True when Qt can open windows here (QT_QPA_PLATFORM set, an X server
// answering on DISPLAY, or a Wayland display).
bool screenAvailable();
// Why not, in a few words ("" when it can).
std::string noScreenReason();

}  // namespace host
