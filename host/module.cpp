/*
 * Loads a shared library, takes its export table from one known symbol, and runs procedures out of
 * that table. kill does nothing until init has returned, and the destructor runs it ahead of
 * dlclose because the module's code must still be mapped. callProcedure passes request and answer
 * through two global fields.
 */
#include "host/module.h"

#include <dlfcn.h>

#include <cstring>

#include "gadu/record.h"

namespace host {

Module::Module(const std::string& path) : path_(path) {
  // Clears an error left by an earlier call, so the text read below belongs to this dlopen.
  dlerror();
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    throw ModuleError("cannot load the module " + path + ": " + (why ? why : "unknown reason"));
  }
  using TableFn = const tevra_module* (*)();
  void* sym = dlsym(handle_, "tevra_module_table");
  if (!sym) {
    // A constructor that throws gets no destructor call, so the handle is closed here.
    dlclose(handle_);
    handle_ = nullptr;
    throw ModuleError("the module " + path + " has no export table (tevra_module_table)");
  }
  table_ = reinterpret_cast<TableFn>(sym)();
  if (!table_) {
    dlclose(handle_);
    handle_ = nullptr;
    throw ModuleError("the module " + path + " answered no export table");
  }
}

Module::~Module() {
  try {
    kill();
  } catch (...) {
  }
  if (handle_) dlclose(handle_);
}

void Module::init(ERRORCLASS* errors, INICLASS* ini) {
  if (!table_->init) throw ModuleError("the module has no entry point " + std::string(table_->initSymbol ? table_->initSymbol : "TEVRA:INIT"));
  table_->init(errors, ini);
  initialised_ = true;
}

void Module::kill() {
  if (!initialised_) return;
  // Cleared before the call, so a kill that throws is not run again by the destructor.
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
  if (!e.procedure) throw ModuleError(std::string(e.symbol) + " takes arguments and cannot be called from here");
  gadu::Field* rq = gadu::findField("GLOBALREQUEST");
  gadu::Field* rs = gadu::findField("GLOBALRESPONSE");
  if (rq) *rq = request;
  // Zeroed so that a procedure that sets no response answers 0, not the previous call's value.
  if (rs) *rs = 0;
  e.procedure();
  return rs ? static_cast<int>(rs->n()) : 0;
}

}  // namespace host
