// The application's menus: one per subsystem, offering the lists and the
// windows that stand alone under their windows' titles, in the module's
// order and groups, each entry with its own access letter.
#pragma once

#include <string>
#include <vector>

#include "tevra/frame/exports.h"

namespace host {

struct MenuEntry {
  const tevra_export* procedure = nullptr;
  std::string text;              // with "&" before the access letter ("&Obras Contratistas")
  bool separatorBefore = false;  // the entry opens a new group of its menu
  std::string tip;               // where it leads: the window's title, for the status line
};

struct Menu {
  int subsystem = 0;
  std::string title;  // "&Obras y Contratistas"
  std::vector<MenuEntry> entries;
};

// The menus of subsystems 1 to 5, in that order (a subsystem with nothing
// to offer has an empty menu).
std::vector<Menu> menuPlan(const tevra_module* module);
const char* subsystemTitle(int subsystem);
// The text as the menu shows it: "&&" is "&", a single "&" does not show.
std::string shownText(const std::string& text);
// The access letter of a text ('\0' none), lower-cased.
char accessLetter(const std::string& text);

}  // namespace host
