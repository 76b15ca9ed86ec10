// Controls of the windows the tests define for themselves.
#pragma once

#include <string>
#include <utility>

#include "runtime/window.h"

namespace tevra::test {

inline rt::ControlDef control(rt::Kind kind, std::string label, std::string text = {}, std::string use = {}) {
  rt::ControlDef c;
  c.kind = kind;
  c.label = std::move(label);
  c.text = std::move(text);
  c.use = std::move(use);
  return c;
}
// The entry of `field` ("DEP:NOMBRE"), labelled "?DEP:NOMBRE".
inline rt::ControlDef entry(std::string field, std::string picture) {
  rt::ControlDef c = control(rt::Kind::Entry, "?" + field, {}, field);
  c.picture = std::move(picture);
  return c;
}
inline rt::ControlDef list(std::string label, std::string format) {
  rt::ControlDef c = control(rt::Kind::List, std::move(label));
  c.format = std::move(format);
  return c;
}
inline rt::ControlDef button(std::string label, std::string text) {
  return control(rt::Kind::Button, std::move(label), std::move(text));
}

}  // namespace tevra::test
