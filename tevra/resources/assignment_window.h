// The window of the contractor-on-work forms: the form opened from a work
// (TEVRA043) and the one opened from a contractor (TEVRA062) differ only in
// the side shown fixed at the top and the code entered beside it.
#pragma once

#include <string>

#include "tevra/resources/controls.h"

namespace tevra::res {

// `head`: the fixed side shown and the other side's prompt, entry and
// lookup button; the contract's value, dates and the contractor's trade and
// rating follow.
rt::WindowDef assignmentWindow(std::string resource, std::string title, Controls head);

}  // namespace tevra::res
