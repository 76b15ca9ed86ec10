// The initialisation and shutdown entry points of the modules loaded beside
// TEVRA (the data module and the five lookup modules), and the lookup
// windows the module calls from them.
#pragma once

#include <string>
#include <vector>

class ERRORCLASS;
class INICLASS;

void GADU_INIT(ERRORCLASS* errors, INICLASS* ini);
void GADU_KILL();
void DUNAR_INIT(ERRORCLASS* errors, INICLASS* ini);
void DUNAR_KILL();
void PILOX_INIT(ERRORCLASS* errors, INICLASS* ini);
void PILOX_KILL();
void PASK_INIT(ERRORCLASS* errors, INICLASS* ini);
void PASK_KILL();
void ROTH_INIT(ERRORCLASS* errors, INICLASS* ini);
void ROTH_KILL();
void FENTA_INIT(ERRORCLASS* errors, INICLASS* ini);
void FENTA_KILL();
void CUVEN_INIT(ERRORCLASS* errors, INICLASS* ini);
void CUVEN_KILL();

namespace siblings {
// Every entry-point call, in order ("GADU:INIT", "ROTH:KILL", ...), with the
// arguments it received: the main program's log and the tests read it.
struct Call {
  std::string entry;
  ERRORCLASS* errors = nullptr;
  INICLASS* ini = nullptr;
};
std::vector<Call> Calls();
void ClearCalls();

// The lookup windows of the sibling modules that TEVRA calls, by the name
// they are exported under ("PILO:SLCOBR", "DUNA:WINACT" ...). Each reads
// GLOBALREQUEST and answers in GLOBALRESPONSE like the module's own.
using Procedure = void (*)();
void RegisterProcedure(const char* symbol, Procedure procedure);
Procedure FindProcedure(const std::string& symbol);  // null when absent
}  // namespace siblings
