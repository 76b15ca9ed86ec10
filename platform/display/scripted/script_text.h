// What the three parts of the script code share: reading, names and the run.
#pragma once

#include <string>
#include <string_view>

namespace display::detail {

// The text without blanks, tabs and carriage returns around it.
inline std::string trimmed(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

}  // namespace display::detail
