// What the concept-grouping, calendar and report forms share: the entries a
// window marks required must not be blank when the form is confirmed.
#pragma once

#include "framework/windowmanager.h"

namespace tevra::billing {

// In the pass of OK over the window's entries: when control `control` is a
// required entry whose field is blank, tells the user, puts the focus back
// on it and answers Level::Notify (the save stops there). Answers
// Level::Benign otherwise, and always outside the pass.
int RefuseBlankRequired(WINDOWMANAGER& wm, int control);

}  // namespace tevra::billing
