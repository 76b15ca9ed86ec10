/*
 * Hands out one error object pointer per module name, null at first, creating the slot under a
 * lock when it is first asked for.
 */
#include "framework/modules.h"

#include <map>
#include <mutex>
#include <string>

ERRORCLASS*& ModuleErrorSlot(std::string_view module) {
  static std::mutex mutex;
  static std::map<std::string, ERRORCLASS*, std::less<>> slots;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = slots.find(module);
  if (it == slots.end()) it = slots.emplace(std::string(module), nullptr).first;
  return it->second;  // map nodes are stable
}
