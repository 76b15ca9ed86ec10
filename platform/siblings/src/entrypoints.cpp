/*
 * Logs each module's initialisation and shutdown call and keeps a table of procedures looked up by
 * symbol. The entry points at the end do nothing but append to the log, which Calls copies out and
 * ClearCalls empties. One mutex guards both lists, and every function that touches them takes it
 * once.
 */
#include <mutex>

#include "siblings/siblings.h"

namespace {
std::mutex mutex;
std::vector<siblings::Call>& log() {
  static std::vector<siblings::Call> calls;
  return calls;
}
void record(const char* entry, ERRORCLASS* errors = nullptr, INICLASS* ini = nullptr) {
  std::lock_guard<std::mutex> lock(mutex);
  log().push_back({entry, errors, ini});
}
}  // namespace

namespace siblings {
namespace {
// Built on first use, so a static registration in another file finds it ready at load whatever the
// order of initialisation. It is complete before that registration object is, and is therefore
// destroyed after it.
std::vector<std::pair<std::string, Procedure>>& procedures() {
  static std::vector<std::pair<std::string, Procedure>> p;
  return p;
}
}  // namespace
void RegisterProcedure(const char* symbol, Procedure procedure) {
  std::lock_guard<std::mutex> lock(mutex);
  procedures().emplace_back(symbol, procedure);
}
void UnregisterProcedure(const char* symbol, Procedure procedure) {
  std::lock_guard<std::mutex> lock(mutex);
  auto& p = procedures();
  // Removes one match per call, so a pair registered twice needs two removals. An unknown pair
  // changes nothing.
  for (auto it = p.begin(); it != p.end(); ++it) {
    if (it->first == symbol && it->second == procedure) {
      p.erase(it);
      return;
    }
  }
}
Procedure FindProcedure(const std::string& symbol) {
  std::lock_guard<std::mutex> lock(mutex);
  // The latest registration of a symbol answers for it.
  const auto& p = procedures();
  for (auto it = p.rbegin(); it != p.rend(); ++it)
    if (it->first == symbol) return it->second;
  return nullptr;
}

std::vector<Call> Calls() {
  // The copy is made under the lock, so the caller can read it while other threads go on
  // recording.
  std::lock_guard<std::mutex> lock(mutex);
  return log();
}
void ClearCalls() {
  std::lock_guard<std::mutex> lock(mutex);
  log().clear();
}
}  // namespace siblings

void GADU_INIT(ERRORCLASS* e, INICLASS* i) { record("GADU:INIT", e, i); }
void GADU_KILL() { record("GADU:KILL"); }
void DUNAR_INIT(ERRORCLASS* e, INICLASS* i) { record("DUNAR:INIT", e, i); }
void DUNAR_KILL() { record("DUNAR:KILL"); }
void PILOX_INIT(ERRORCLASS* e, INICLASS* i) { record("PILOX:INIT", e, i); }
void PILOX_KILL() { record("PILOX:KILL"); }
void PASK_INIT(ERRORCLASS* e, INICLASS* i) { record("PASK:INIT", e, i); }
void PASK_KILL() { record("PASK:KILL"); }
void ROTH_INIT(ERRORCLASS* e, INICLASS* i) { record("ROTH:INIT", e, i); }
void ROTH_KILL() { record("ROTH:KILL"); }
void FENTA_INIT(ERRORCLASS* e, INICLASS* i) { record("FENTA:INIT", e, i); }
void FENTA_KILL() { record("FENTA:KILL"); }
void CUVEN_INIT(ERRORCLASS* e, INICLASS* i) { record("CUVEN:INIT", e, i); }
void CUVEN_KILL() { record("CUVEN:KILL"); }
