// Labels, prefixes and field names compare ignoring letter case, by the
// values library's one comparison (rt::sameText): "?dep:dpto" answers to
// "?DEP:DPTO", an accented small letter to its capital; accents are never
// folded.
//
// The framework's one comparison of names: the window manager, the view
// manager, the record filters and the lists use it.
#pragma once

#include <string_view>

#include "runtime/values.h"

inline bool SameLabel(std::string_view a, std::string_view b) { return rt::sameText(a, b); }
