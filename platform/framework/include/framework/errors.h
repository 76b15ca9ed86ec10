// The error manager of the framework and the per-thread error status.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "gadu/files.h"

// The severity levels framework operations answer are the data module's:
// Benign (0), Fatal (3) and Notify (5).
using Level = gadu::Level;

// What the last error of a thread was; one object per thread.
class ERRORSTATUSCLASS {
 public:
  int Level = 0;
  std::string Message;
  std::string Procedure;
};
ERRORSTATUSCLASS& ThreadErrorStatus();

// Reports errors to the user (a message box) and to the log, under the name
// of the procedure that runs on the calling thread.
class ERRORCLASS : public gadu::ErrorSink {
 public:
  ERRORCLASS() = default;
  virtual ~ERRORCLASS() = default;
  void Init(ERRORSTATUSCLASS* status);
  ERRORSTATUSCLASS* Status() const { return status_; }

  // The procedure name is kept per thread: procedures on other threads
  // name themselves in the same manager.
  void SetProcedureName(const std::string& name = {});
  std::string ProcedureName() const;

  // Shows `what` (caption: the procedure name) and logs it; answers `level`.
  int report(int level, const std::string& what) override;
  int Throw(const std::string& what, int level = gadu::Notify) { return report(level, what); }

  // The latest reports made through this manager (at most kHistoryLimit),
  // for the log and for tests.
  std::vector<std::string> History() const;
  static constexpr std::size_t kHistoryLimit = 1000;
  // A copy of the status the last report set, read under the manager's lock.
  ERRORSTATUSCLASS LastStatus() const;
  // When set, reports are logged but no message box is shown.
  bool Silent = false;

 private:
  ERRORSTATUSCLASS* status_ = nullptr;
  mutable std::mutex mutex_;
  std::unordered_map<std::thread::id, std::string> names_;
  std::vector<std::string> history_;
};
