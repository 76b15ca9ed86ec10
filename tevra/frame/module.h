// The module's own objects: its error managers, its globals and its entry
// points.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "framework/errors.h"
#include "framework/ini.h"
#include "runtime/values.h"

namespace tevra {

// The module's own error manager, built at load and destroyed at unload.
ERRORCLASS* OwnErrorManager();
// The error manager in use: OwnErrorManager, or the one TEVRA:INIT received.
// Empty after unload.
ERRORCLASS*& ActiveErrorManager();

// A fixed-width text variable of the module (blank-padded to N characters).
// Assigning a longer text is refused (rt::ValueError): nothing is cut unseen.
template <std::size_t N>
class FixedText {
 public:
  FixedText() : v_(N, ' ') {}
  FixedText& operator=(std::string_view s) {
    if (rt::u8len(rt::clip(s)) > N) throw rt::ValueError("Texto demasiado largo para " + std::to_string(N) + " caracteres");
    v_ = rt::pad(s, N);
    return *this;
  }
  const std::string& str() const { return v_; }
  std::string clip() const { return rt::clip(v_); }
  bool operator==(std::string_view s) const { return rt::clip(v_) == rt::clip(s); }
  void clear() { v_.assign(N, ' '); }

 private:
  std::string v_;
};

// A shared fixed-width text: one value for the whole process, read and
// written under a lock.
template <std::size_t N>
class SharedText {
 public:
  SharedText& operator=(std::string_view s) {
    FixedText<N> t;
    t = s;
    std::lock_guard<std::mutex> lock(m_);
    v_ = t;
    return *this;
  }
  std::string str() const {
    std::lock_guard<std::mutex> lock(m_);
    return v_.str();
  }
  std::string clip() const { return rt::clip(str()); }
  void clear() { *this = ""; }

 private:
  mutable std::mutex m_;
  FixedText<N> v_;
};

// The calendar parameter group (GIN:TIPO_PLANILLA, GIN:ESTADO, GIN:ACCION).
struct CalendarGroup {
  FixedText<3> TIPO_PLANILLA;
  FixedText<1> ESTADO;
  FixedText<1> ACCION;
};

// Globals that carry values from a procedure to the procedures it calls:
// one set per thread.
struct ThreadGlobals {
  FixedText<1> NoveltyType;
  FixedText<12> SavedWorkerId;
  FixedText<12> SavedContractorId;
  FixedText<12> SavedClientId;
  FixedText<20> SavedWorkCode;
  CalendarGroup GIN;
  std::int32_t CurrentCalendarId = 0;
  std::int32_t FoundWorkerConsecutive = 0;
  std::string NewEmployeeCode;  // CSTRING(21): up to 20 characters
  double SavedSalary = 0;
  std::int32_t SavedWithdrawalDate = 0;
};
ThreadGlobals& Globals();  // the calling thread's

// The two globals shared by every thread.
extern SharedText<20> GLO_NV_AUT;
extern SharedText<100> GLO_RIUDATE;

// Flags of the entry points, for the main program's diagnostics and tests.
bool Initialised();
bool Killed();

}  // namespace tevra

// TEVRA:INIT and TEVRA:KILL.
void TEVRA_INIT(ERRORCLASS* errors, INICLASS* ini);
void TEVRA_KILL();

