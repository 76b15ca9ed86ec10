/*
 * Joins the procedure to open and the script's steps into one run, lets a driver perform it on the
 * Qt display, and turns the outcome into an exit code: 2 when the script or the transcript file
 * cannot be opened, 1 when the run fails or ends early, 0 otherwise.
 */
#include "host/qt/scriptrun.h"

#include <fstream>
#include <iostream>

#include "display/qt/qtdisplay.h"
#include "display/qt/qtscript.h"
#include "display/script.h"
#include "host/scriptrun.h"

namespace host {

int runScriptThroughQt(qtd::QtDisplay& display, const Screen& s, const display::ScriptRun::Caller& caller) {
  std::vector<display::Step> steps;
  try {
    if (!s.script.empty()) steps = display::loadScript(s.script);
  } catch (const display::ScriptError& e) {
    std::cerr << "tevra: " << e.what() << "\n";
    return 2;
  }
  // The call goes first because a call step fails while a window waits; the script's own steps
  // then act on the window it opened.
  if (!s.open.empty()) steps.insert(steps.begin(), callStep(s.open, s.request));
  std::ofstream file;
  if (!s.transcript.empty()) {
    file.open(s.transcript);
    if (!file) {
      std::cerr << "tevra: no se puede escribir la transcripción " << s.transcript << "\n";
      return 2;
    }
  }
  // The run keeps a pointer to this stream, so `file` is declared before `run` and outlives it.
  std::ostream& out = s.transcript.empty() ? std::cout : file;

  display::ScriptRun run(std::move(steps));
  run.transcript().stream(&out);
  qtd::QtScriptDriver driver(display, run, s.screenshots);
  try {
    run.runTopLevel(caller);
  } catch (const display::ScriptFailure& f) {
    driver.flush();
    std::cerr << f.what();
    return 1;
  } catch (const rt::ProgramEnd&) {
    run.transcript().add("end of program");
    if (!run.done()) {
      std::cerr << "script failed: the program ended (stop routine) before the script's last step\n";
      return 1;
    }
  }
  driver.flush();
  return 0;
}

}  // namespace host
