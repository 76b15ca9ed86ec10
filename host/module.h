// The module, loaded with dlopen: its export table, TEVRA:INIT and
// TEVRA:KILL, and calling its procedures.
#pragma once

#include <stdexcept>
#include <string>

#include "tevra/frame/exports.h"

namespace host {

class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Module {
 public:
  // Loads the shared library at `path` and finds its export table; throws
  // ModuleError saying what is missing.
  explicit Module(const std::string& path);
  // Calls TEVRA:KILL when INIT ran and KILL did not, then unloads.
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  const std::string& path() const { return path_; }
  const tevra_module* table() const { return table_; }
  void init(ERRORCLASS* errors = nullptr, INICLASS* ini = nullptr);
  void kill();
  bool initialised() const { return initialised_; }
  // By exported symbol ("TEVR:BRWCIU@F") or procedure name ("BRWCIU");
  // null when the module has none.
  const tevra_export* find(const std::string& symbolOrName) const;

 private:
  std::string path_;
  void* handle_ = nullptr;
  const tevra_module* table_ = nullptr;
  bool initialised_ = false;
};

// Calls a procedure the way callers do: GLOBALREQUEST := request, the call,
// then GLOBALRESPONSE is the answer. Throws ModuleError when the procedure
// takes arguments (it cannot be called from here).
int callProcedure(const tevra_export& e, int request);

}  // namespace host
