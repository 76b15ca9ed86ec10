#include <deque>

#include "tevra/resources/controls.h"

namespace tevra::res {
const rt::WindowDef& add(rt::WindowDef def) {
  static std::deque<rt::WindowDef> defs;  // stable addresses
  defs.push_back(std::move(def));
  rt::registerWindowDef(&defs.back());
  return defs.back();
}
}  // namespace tevra::res
