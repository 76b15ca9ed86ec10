// Process-wide slots that outlive a loadable module: a module keeps its
// error manager in use here, so the main program can see that unloading the
// module emptied it.
#pragma once

#include <string_view>

class ERRORCLASS;

// The slot of the named module ("TEVRA"); null until the module fills it.
ERRORCLASS*& ModuleErrorSlot(std::string_view module);
