/*
 * Loads the module's shared library, fetches its export table through one known symbol, and pairs
 * its start with its end. The table belongs to the library, so pointers from table() and find()
 * are valid only while the Module lives.
 */
#include "host/module.h"

#include <dlfcn.h>

#include <cstring>

#include "gadu/record.h"

namespace host {

Module::Module(const std::string& path) : path_(path) {
  // Clears any older error, so the dlerror below speaks of this dlopen.
  dlerror();
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    throw ModuleError("no se puede cargar el módulo " + path + ": " + (why ? why : "causa desconocida"));
  }
  using TableFn = const tevra_module* (*)();
  void* sym = dlsym(handle_, "tevra_module_table");
  if (!sym) {
    // The destructor does not run when a constructor throws, so the handle is released here.
    dlclose(handle_);
    handle_ = nullptr;
    throw ModuleError("el módulo " + path + " no tiene tabla de exportaciones (tevra_module_table)");
  }
  table_ = reinterpret_cast<TableFn>(sym)();
  if (!table_) {
    dlclose(handle_);
    handle_ = nullptr;
    throw ModuleError("el módulo " + path + " no devolvió su tabla de exportaciones");
  }
}

Module::~Module() {
  try {
    // An exception leaving a destructor would end the program, so it is swallowed and the
    // unloading still happens.
    kill();
  } catch (...) {
  }
  if (handle_) dlclose(handle_);
}

void Module::init(ERRORCLASS* errors, INICLASS* ini) {
  if (!table_->init) throw ModuleError("el módulo no tiene el punto de entrada " + std::string(table_->initSymbol ? table_->initSymbol : "TEVRA:INIT"));
  table_->init(errors, ini);
  // Set only after init returns: if it throws, kill() does nothing.
  initialised_ = true;
}

void Module::kill() {
  if (!initialised_) return;
  // Cleared first, so a kill that throws is not repeated by the destructor.
  initialised_ = false;
  if (table_->kill) table_->kill();
}

const tevra_export* Module::find(const std::string& name) const {
  for (int i = 0; i < table_->count; ++i) {
    const tevra_export& e = table_->exports[i];
    if ((e.symbol && name == e.symbol) || (e.name && name == e.name)) return &e;
  }
  return nullptr;
}

int callProcedure(const tevra_export& e, int request) {
  if (!e.procedure) throw ModuleError(std::string(e.symbol) + " lleva argumentos y no se puede llamar desde aquí");
  gadu::Field* rq = gadu::findField("GLOBALREQUEST");
  gadu::Field* rs = gadu::findField("GLOBALRESPONSE");
  if (rq) *rq = request;
  // Zeroed so that an answer left by an earlier call is not taken for this one's.
  if (rs) *rs = 0;
  e.procedure();
  return rs ? static_cast<int>(rs->n()) : 0;
}

}  // namespace host
