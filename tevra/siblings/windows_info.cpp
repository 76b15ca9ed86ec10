// The two read-only windows of the sibling modules: the worker's report
// card (DUNA:WINACT) and the worker's folder on a contractor's work
// (PILO:WINCTP). Both show the rows their caller left in the record buffers
// of OBR, COB, CTT and SBCT, read nothing and change nothing.
#include "siblings/siblings.h"
#include "tevra/frame/procedure.h"
#include "tevra/siblings/lookups.h"

namespace tevra::lookups {

namespace {

class InfoWindow : public Frame {
 public:
  InfoWindow(const char* procedureKey, const rt::WindowDef& window)
      : Frame(procedureKey, window, {"?Close"}, {0, 1, 0}) {}

  int Init() override {
    int answer = Level::Benign;
    if (int stop = StartInit(answer)) return stop;
    AddItem(Control("?Close"), RequestCancelled);
    Open();
    return FinishInit(answer);
  }
};

void runInfo(const char* procedureKey, const rt::WindowDef& window) {
  InfoWindow wm(procedureKey, window);
  RunProcedure(wm);
}

}  // namespace

void WINACT() { runInfo("Duna:WinACT", res::WINACT()); }
void WINCTP() { runInfo("Pilo:WinCTP", res::WINCTP()); }

namespace {
const ::siblings::ProcedureRegistration registrations[] = {{"DUNA:WINACT", &WINACT}, {"PILO:WINCTP", &WINCTP}};
}  // namespace

}  // namespace tevra::lookups
