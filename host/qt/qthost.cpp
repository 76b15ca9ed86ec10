// Placeholder of the Qt screen until it lands.
#include "host/qt/qthost.h"

#include <cstdio>

namespace host {
int runQt(int, char**) {
  std::puts("The screen is not built yet.");
  return 1;
}
}  // namespace host
