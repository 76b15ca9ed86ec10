// The services every window procedure calls: the gate, the procedure's
// rule flag and the rule of one control.
#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <utility>

#include "gadu/tables/globals.h"
#include "kajto/kajto.h"
#include "runtime/values.h"

namespace kajto {
namespace {
std::atomic<Store*> current{nullptr};
thread_local std::string fault;
}  // namespace
void setStore(Store* s) { current = s; }
Store* store() { return current; }
std::string TakeFault() { return std::exchange(fault, std::string()); }
namespace {
void noteFault(const std::exception& e) {
  if (!fault.empty()) return;
  fault = rt::clip(e.what());
  if (fault.empty()) fault = "la base de datos no respondió";
}
}  // namespace
}  // namespace kajto

void KAJQUEUECTL_t::Add(std::string_view label) { rows.push_back({rt::u8cut(rt::clip(label), 41)}); }

// A store that cannot answer (the database is gone, refused the read, has
// no such table) refuses: the gate closes, every control has the rule that
// hides it, and TakeFault tells why.
int O_VERIFI(std::string_view procedureKey, std::string_view, std::string_view user) {
  kajto::Store* s = kajto::store();
  kajto::Rights r;
  std::string group;
  if (s) {
    try {
      group = s->groupOf(rt::clip(user));
      if (group.empty() || !s->rights(group, rt::clip(procedureKey), r)) r = kajto::Rights{false, false, false, false, false};
    } catch (const std::exception& e) {
      kajto::noteFault(e);
      group.clear();
      r = kajto::Rights{false, false, false, false, false};
    }
  }
  KAJ.GRUPO = rt::u8cut(group, 4);
  KAJ.A_ADI = r.add ? 1 : 0;
  KAJ.A_MOD = r.change ? 1 : 0;
  KAJ.A_BOR = r.erase ? 1 : 0;
  KAJ.A_VERONLY = r.viewOnly ? 1 : 0;
  return r.run ? 1 : 0;
}

std::string LEERSPR(std::string_view procedureKey, std::string_view) {
  kajto::Store* s = kajto::store();
  if (!s) return "0";
  try {
    return s->hasControlRules({}, rt::clip(procedureKey)) ? "1" : "0";
  } catch (const std::exception& e) {
    kajto::noteFault(e);
    return "1";
  }
}

std::string LEERSCC(std::string_view group, std::string_view controlLabel, std::string_view procedureKey,
                    std::string_view) {
  kajto::Store* s = kajto::store();
  if (!s) return "  ";
  try {
    return rt::pad(s->controlRule(rt::clip(group), rt::clip(procedureKey), rt::clip(controlLabel)), 2);
  } catch (const std::exception& e) {
    kajto::noteFault(e);
    return "1 ";
  }
}
