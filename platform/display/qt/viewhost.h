// What a window view needs of the display that shows it: a queue for the
// events its input raises, and whether the program is ending. The display
// implements it; the view knows nothing else of the display.
#pragma once

#include <functional>

#include "runtime/window.h"

namespace qtd {

class ViewHost {
 public:
  virtual ~ViewHost() = default;
  // Queues an event of `w` and wakes the wait. `apply`, when given, makes
  // the change of state the input stands for at the moment the runtime
  // takes the event.
  virtual void post(rt::Window& w, const rt::Event& e, std::function<void()> apply = {}) = 0;
  // The program is ending from inside nested windows: windows close
  // without asking.
  virtual bool quitting() const = 0;
};

}  // namespace qtd
