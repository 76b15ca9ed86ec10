/*
 * Records error reports from several threads in one manager: the latest status, a bounded history
 * and the procedure name each thread has set. SetProcedureName stores that name under the calling
 * thread's id, report() puts it before the text, and LastStatus and History hand back copies taken
 * under the mutex. Without a status given to Init, each thread reads and writes its own
 * thread-local one.
 */
#include "framework/errors.h"

#include <cstdio>

#include "runtime/window.h"

ERRORSTATUSCLASS& ThreadErrorStatus() {
  thread_local ERRORSTATUSCLASS status;
  return status;
}

void ERRORCLASS::Init(ERRORSTATUSCLASS* status) { status_ = status; }

void ERRORCLASS::SetProcedureName(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (name.empty())
    names_.erase(std::this_thread::get_id());
  else
    names_[std::this_thread::get_id()] = name;
}

std::string ERRORCLASS::ProcedureName() const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = names_.find(std::this_thread::get_id());
  return it == names_.end() ? std::string() : it->second;
}

int ERRORCLASS::report(int level, const std::string& what) {
  // Read before the lock below is taken: ProcedureName locks the same mutex, which a thread cannot
  // lock twice.
  std::string procedure = ProcedureName();
  {
    // Procedures on several threads report through one manager, and the
    // status it was given may be another thread's: both change under the
    // lock. The history keeps the latest reports only.
    std::lock_guard<std::mutex> lock(mutex_);
    if (history_.size() >= kHistoryLimit) history_.erase(history_.begin(), history_.begin() + kHistoryLimit / 2);
    history_.push_back(procedure.empty() ? what : procedure + ": " + what);
    ERRORSTATUSCLASS& status = status_ ? *status_ : ThreadErrorStatus();
    status.Level = level;
    status.Message = what;
    status.Procedure = procedure;
  }
  // Printed and shown outside the lock, so a message box left open holds up no other thread's
  // report.
  std::fprintf(stderr, "tevra: %s%s%s\n", procedure.c_str(), procedure.empty() ? "" : ": ", what.c_str());
  if (!Silent) {
    rt::Message(what, procedure.empty() ? std::string("Error") : procedure,
                level == 3 ? rt::Icon::Hand : rt::Icon::Exclamation);
  }
  return level;
}

std::vector<std::string> ERRORCLASS::History() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return history_;
}

ERRORSTATUSCLASS ERRORCLASS::LastStatus() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_ ? *status_ : ThreadErrorStatus();
}
