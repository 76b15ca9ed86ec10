// What the files of the window view share: the property that ties a
// widget to its control, and small conversions. Only those files include it.
#pragma once

#include <QString>
#include <string>

#include "runtime/window.h"

namespace qtd::view {

// The property of a widget that holds the number of its control.
inline constexpr const char* kControlProperty = "rtControl";

inline QString qs(const std::string& s) { return QString::fromStdString(s); }

// The kinds a prompt pairs with and Enter accepts.
inline bool isField(rt::Kind k) {
  return k == rt::Kind::Entry || k == rt::Kind::Spin || k == rt::Kind::Check || k == rt::Kind::String ||
         k == rt::Kind::DropList;
}

}  // namespace qtd::view
