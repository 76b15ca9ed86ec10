// The module's export table: every exported symbol ("TEVR:FRMDEP@F") with
// the procedure it runs, and the module's entry points. The main program
// finds it with dlsym("tevra_module_table").
#pragma once

class ERRORCLASS;
class INICLASS;

extern "C" {

struct tevra_export {
  const char* symbol;   // "TEVR:BRWCIU@F"
  const char* name;     // "BRWCIU"
  int subsystem;        // 1 catalogs .. 5 billing; 0 the entry points
  const char* title;    // the menu text: the title of the procedure's window, for the procedures the menus offer
  void (*procedure)();  // procedures without arguments; null for the others
  int menu;             // 0: for callers only; otherwise the entry's place in the application's menus (1 first)
  int menuGroup;        // the entry's group within its subsystem's menu; a separator parts two groups
};

struct tevra_module {
  const char* initSymbol;  // "TEVRA:INIT@F10ERRORCLASS8INICLASS"
  void (*init)(ERRORCLASS* errors, INICLASS* ini);
  const char* killSymbol;  // "TEVRA:KILL@F"
  void (*kill)();
  const tevra_export* exports;  // procedures, in registration order
  int count;
};

const tevra_module* tevra_module_table();
}

namespace tevra {
// Adds a procedure to the export table (at load, from each procedure's file).
struct ExportProcedure {
  ExportProcedure(const char* symbol, const char* name, int subsystem, const char* title, void (*procedure)(),
                  bool menu = true);
};
// Looks a procedure up by exported symbol or by name; null when absent.
const tevra_export* FindExport(const char* symbolOrName);
}  // namespace tevra

#define TEVRA_EXPORT(SYMBOL, NAME, SUBSYSTEM, TITLE) \
  static const ::tevra::ExportProcedure export_##NAME(SYMBOL, #NAME, SUBSYSTEM, TITLE, &NAME)
