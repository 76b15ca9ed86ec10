#include <deque>

#include "tevra/resources/controls.h"

namespace tevra::res {
namespace {
// The module's window definitions; unloading the module takes them out of
// the runtime's list.
struct Definitions {
  std::deque<rt::WindowDef> defs;  // stable addresses
  ~Definitions() {
    for (const auto& d : defs) rt::unregisterWindowDef(&d);
  }
};
Definitions& definitions() {
  static Definitions d;
  return d;
}
}  // namespace

const rt::WindowDef& add(rt::WindowDef def) {
  auto& defs = definitions().defs;
  defs.push_back(std::move(def));
  rt::registerWindowDef(&defs.back());
  return defs.back();
}
}  // namespace tevra::res
