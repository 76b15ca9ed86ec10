// Running a script through the scripted display (tevra --script).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "display/script.h"

namespace host {

class Module;

// Runs the steps; `call` steps go to `caller`. The transcript is written to
// `transcript` as the run goes; a failure (with the window's dump) goes to
// `err`. Answers the exit code: 0 when the script ran to its end with every
// expectation met, 1 when it failed, and when the stop routine ended the
// program before the last step.
int runScript(std::vector<display::Step> steps, const display::ScriptRun::Caller& caller, std::ostream& transcript,
              std::ostream& err);

// `call` steps to the module's exported procedures.
display::ScriptRun::Caller moduleCaller(Module& m);

// A call step for --run SYMBOL (line 0).
display::Step callStep(const std::string& symbol, int request);

}  // namespace host
