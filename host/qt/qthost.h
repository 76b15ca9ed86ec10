// The seam between the host and the Qt screen: the host fills screen() and
// calls runQt to run with the Qt display. Built only with Qt; this header
// itself has no Qt in it.
#pragma once

#include <string>

#include "tevra/frame/exports.h"

namespace host {

// What the host hands to the screen before runQt. Everything may be left
// empty: runQt then reads the switches from argv and shows an empty menu.
struct Screen {
  const tevra_module* module = nullptr;  // the loaded module's table
  ERRORCLASS* errors = nullptr;          // passed on to TEVRA:INIT
  INICLASS* ini = nullptr;
  std::string user;      // shown in the status bar
  std::string database;  // shown in the status bar
  // A script run through the Qt display instead of the menus (--script),
  // where its transcript goes ("" for standard output, --transcript), and
  // the folder that gets a PNG of the top window after each step
  // (--screenshot; implies the Qt display).
  std::string script;
  std::string transcript;
  std::string screenshots;
  // One exported procedure opened directly, by symbol or name (--open);
  // the program ends when it returns.
  std::string open;
  int request = 0;  // the request it is called with (GLOBALREQUEST)
};
Screen& screen();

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
