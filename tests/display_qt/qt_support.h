// What the Qt tests share: the one application object of the process and
// the module, loaded once from beside the test program.
#pragma once

#include <QApplication>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/module.h"
#include "host/settings.h"

namespace qttest {

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "test_qt";
  static char* argv[] = {name, nullptr};
  static QApplication* a = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *a;
}

inline std::filesystem::path self() { return std::filesystem::read_symlink("/proc/self/exe"); }

inline host::Module& module() {
  static host::Module* m = [] {
    auto* mod = new host::Module(host::modulePath(host::Settings{}, self().c_str()));
    mod->init();
    return mod;
  }();
  return *m;
}

inline int call(const std::string& symbol, int request) {
  const tevra_export* e = module().find(symbol);
  if (!e) throw std::runtime_error("no exported procedure " + symbol);
  return host::callProcedure(*e, request);
}

}  // namespace qttest
