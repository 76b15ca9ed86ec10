// A scripted display that runs a step of the test's own once, when the
// window titled `title` is first drawn: another user's write, a table lost
// while the window is open.
#pragma once

#include <functional>
#include <string>

#include "display/scripted.h"

namespace tevra::test {

class OnFirstDraw : public display::ScriptedDisplay {
 public:
  std::string title;
  std::function<void()> once;
  void refresh(rt::Window& w) override {
    if (once && w.title == title) {
      auto f = std::move(once);
      once = nullptr;
      f();
    }
    ScriptedDisplay::refresh(w);
  }
};

}  // namespace tevra::test
