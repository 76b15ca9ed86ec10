// What the host hands to the Qt screen before it runs: the loaded module,
// the user and database shown, and the switches that choose between the
// menus, a script and one procedure. No Qt in it.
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

}  // namespace host
