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
// The procedure of the latest registration of a symbol; null when absent.
Procedure FindProcedure(const std::string& symbol);
// Takes a registration out again (a module that registered its procedures
// at load does so when it is unloaded); registrations of the same symbol
// with another procedure stay.
void UnregisterProcedure(const char* symbol, Procedure procedure);

// Registers a procedure for the lifetime of the object: a static one in the
// file of the procedure registers it at load and takes it out at unload.
class ProcedureRegistration {
 public:
  ProcedureRegistration(const char* symbol, Procedure procedure) : symbol_(symbol), procedure_(procedure) {
    RegisterProcedure(symbol, procedure);
  }
  ~ProcedureRegistration() { UnregisterProcedure(symbol_, procedure_); }
  ProcedureRegistration(const ProcedureRegistration&) = delete;
  ProcedureRegistration& operator=(const ProcedureRegistration&) = delete;

 private:
  const char* symbol_;
  Procedure procedure_;
};
}  // namespace siblings
