/*
 * Runs steps on the scripted display and supplies what such a run is fed: a caller that looks
 * symbols up in a module, and a call step made without a script line.
 */
#include "host/scriptrun.h"

#include <ostream>

#include "display/scripted.h"
#include "host/module.h"

namespace host {

int runScript(std::vector<display::Step> steps, const display::ScriptRun::Caller& caller, std::ostream& transcript,
              std::ostream& err) {
  display::ScriptedDisplay d(std::move(steps));
  d.transcript().stream(&transcript);
  display::DisplayScope scope(d);
  try {
    d.runTopLevel(caller);
  } catch (const display::ScriptFailure& f) {
    err << f.what();
    return 1;
  } catch (const rt::ProgramEnd&) {
    d.transcript().add("end of program");
    // An end through the stop routine counts as success only when no step is left, so a script
    // cannot pass by being cut short.
    if (!d.run().done()) {
      err << "script failed: the program ended (stop routine) before the script's last step\n";
      return 1;
    }
  }
  return 0;
}

display::ScriptRun::Caller moduleCaller(Module& m) {
  // The module is held by reference and must outlive the returned caller.
  return [&m](const std::string& symbol, int request) {
    const tevra_export* e = m.find(symbol);
    if (!e) throw ModuleError("el módulo no exporta el procedimiento " + symbol);
    return callProcedure(*e, request);
  };
}

display::Step callStep(const std::string& symbol, int request) {
  display::Step s;
  s.verb = display::Verb::Call;
  s.symbol = symbol;
  s.number = request;
  s.hasNumber = true;
  s.source = "--run " + symbol;
  return s;
}

}  // namespace host
