// Labels, prefixes and field names compare ignoring the case of ASCII
// letters ("?dep:dpto" answers to "?DEP:DPTO"); accented letters compare
// as written.
//
// The framework's one comparison of names: the window manager, the view
// manager, the record filters and the lists use it. It is to become the
// values library's case-insensitive comparison (rt::sameText) once that is
// merged: the body becomes `return rt::sameText(a, b);`, which also matches
// each accented small letter with its capital.
#pragma once

#include <string_view>

inline bool SameLabel(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}
