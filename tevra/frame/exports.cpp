/*
 * Collects procedures in one table as static registration objects are constructed, then searches
 * it by symbol or by name and hands it out as a plain C array.
 */
#include "tevra/frame/exports.h"

#include <cstring>
#include <vector>

#include "tevra/frame/module.h"

namespace {
// A function-local static is built on first use, so registrations from other files' static
// constructors work in whatever order they run.
std::vector<tevra_export>& table() {
  static std::vector<tevra_export> t;
  return t;
}
tevra_module moduleTable;
}  // namespace

namespace tevra {
ExportProcedure::ExportProcedure(const char* symbol, const char* name, int subsystem, const char* title,
                                 void (*procedure)(), bool menu) {
  table().push_back({symbol, name, subsystem, title, procedure, menu ? 1 : 0});
}

const tevra_export* FindExport(const char* symbolOrName) {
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
  // Pointer and count are read again on each call, since a later registration can move the array.
  moduleTable.exports = table().data();
  moduleTable.count = static_cast<int>(table().size());
  return &moduleTable;
}
