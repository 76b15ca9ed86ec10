#include "tevra/frame/exports.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/window.h"
#include "tevra/frame/module.h"

namespace {
std::vector<tevra_export>& table() {
  static std::vector<tevra_export> t;
  return t;
}
tevra_module moduleTable;

// What the application's menus offer, in their order: the lists and the
// windows that stand alone. Forms, dialogs, selection lists and windows
// that work on a request, a record or a period left by another procedure
// are run by their callers only, and so is the contractors list without
// works (the lookup of the contractor-on-work form, whose window reads as
// the full contractors list does). Each entry shows its window's title.
struct MenuEntry {
  const char* name;
  const char* window;  // the window resource the procedure opens
  int group;           // within the subsystem's menu
};
constexpr MenuEntry kMenu[] = {
    // Catalogs: places and clients; the labour catalogs.
    {"BRWCIU", "TEVRA$TEVRA021", 1},
    {"BRWCLI", "TEVRA$TEVRA039", 1},
    {"BRWTIO", "TEVRA$TEVRA041", 1},
    {"BRWOFC", "TEVRA$TEVRA032", 2},
    {"BRWCDS", "TEVRA$TEVRA030", 2},
    {"BRWTRFM", "TEVRA$TEVRA035", 2},
    // Works and contractors: the central browse; works and contractors; finished contracts.
    {"BRWOBRCOB", "TEVRA$TEVRA001", 1},
    {"BRWOBR", "TEVRA$TEVRA061", 2},
    {"BRWCTT", "TEVRA$TEVRA036", 2},
    {"BRWCTTCOB", "TEVRA$TEVRA060", 2},
    {"BRWCTTM", "TEVRA$TEVRA070", 3},
    // Social security: the self-assessment calendar; work centres and funds.
    {"BRWCAT", "TEVRA$TEVRA017", 1},
    {"BRWCTR", "TEVRA$TEVRA003", 2},
    {"BRWCCFF", "TEVRA$TEVRA027", 2},
    // Workers: the workers; the register of their withdrawals.
    {"BRWSBCT", "TEVRA$TEVRA024", 1},
    {"BRWSMR", "TEVRA$TEVRA068", 2},
    // Billing: concepts and their groupings; works and contractor groupings;
    // calendars and reports; the system variables.
    {"BRWCPF", "TEVRA$TEVRA058", 1},
    {"BRWACFF", "TEVRA$TEVRA056", 1},
    {"BRWAOB", "TEVRA$TEVRA049", 2},
    {"BRWACTF", "TEVRA$TEVRA052", 2},
    {"TAGCTT", "TEVRA$TEVRA051", 2},
    {"BRWCPRF", "TEVRA$TEVRA064", 3},
    {"BRWCRGF", "TEVRA$TEVRA066", 3},
    {"FRMVSF", "TEVRA$TEVRA069", 4},
};

// The window titles of the menu entries, read once every window of the
// module is registered (trailing blanks of a stored title do not show).
void takeWindowTitles() {
  static std::once_flag once;
  std::call_once(once, [] {
    static std::deque<std::string> titles;
    for (tevra_export& e : table()) {
      if (!e.menu) continue;
      const rt::WindowDef* w = rt::findWindowDef(kMenu[e.menu - 1].window);
      if (!w) continue;
      std::string t = w->title;
      t.erase(t.find_last_not_of(' ') + 1);
      e.title = titles.emplace_back(std::move(t)).c_str();
    }
  });
}
}  // namespace

namespace tevra {
ExportProcedure::ExportProcedure(const char* symbol, const char* name, int subsystem, const char* title,
                                 void (*procedure)(), bool menu) {
  int place = 0, group = 0;
  if (menu)
    for (std::size_t i = 0; i < std::size(kMenu); ++i)
      if (std::strcmp(kMenu[i].name, name) == 0) {
        place = static_cast<int>(i) + 1;
        group = kMenu[i].group;
      }
  table().push_back({symbol, name, subsystem, title, procedure, place, group});
}

const tevra_export* FindExport(const char* symbolOrName) {
  takeWindowTitles();
  for (const auto& e : table())
    if (std::strcmp(e.symbol, symbolOrName) == 0 || std::strcmp(e.name, symbolOrName) == 0) return &e;
  return nullptr;
}
}  // namespace tevra

extern "C" const tevra_module* tevra_module_table() {
  moduleTable.initSymbol = "TEVRA:INIT@F10ERRORCLASS8INICLASS";
  moduleTable.init = &TEVRA_INIT;
  moduleTable.killSymbol = "TEVRA:KILL@F";
  moduleTable.kill = &TEVRA_KILL;
  takeWindowTitles();
  moduleTable.exports = table().data();
  moduleTable.count = static_cast<int>(table().size());
  return &moduleTable;
}
