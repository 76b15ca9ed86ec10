// Running the module's procedures from a script, in the test's own process:
// `call SYMBOL request N` goes to the export table.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "display/scripted.h"
#include "gadu/tables/globals.h"
#include "tevra/frame/exports.h"

namespace tevra::test {

inline int callExport(const std::string& symbol, int request) {
  const tevra_export* e = FindExport(symbol.c_str());
  if (!e || !e->procedure) throw std::runtime_error("No exported procedure " + symbol);
  GLOBALREQUEST = request;
  e->procedure();
  return static_cast<int>(GLOBALRESPONSE.n());
}

// Runs `script` through the scripted display; the test fails with the
// run's reason and the window's dump when the script does. Answers the
// transcript.
inline std::string runScript(const std::string& script) {
  display::ScriptedDisplay d;
  display::DisplayScope scope(d);
  d.load(script, "test");
  try {
    d.runTopLevel(callExport);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what() << "\n--- transcript ---\n" << d.transcript().text();
  }
  return d.transcript().text();
}

}  // namespace tevra::test
