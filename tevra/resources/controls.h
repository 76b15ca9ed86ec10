// Short builders for the window definitions of the module: each resource
// file reads as the list of its controls in order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/window.h"

namespace tevra::res {

using rt::ControlDef;
using Controls = std::vector<ControlDef>;

inline ControlDef prompt(std::string text, std::string label) {
  ControlDef c;
  c.kind = rt::Kind::Prompt;
  c.text = std::move(text);
  c.label = std::move(label);
  return c;
}

inline ControlDef entry(std::string field, std::string picture, std::string tip = {}, std::string msg = {}) {
  ControlDef c;
  c.kind = rt::Kind::Entry;
  c.use = std::move(field);
  c.label = "?" + c.use;
  c.picture = std::move(picture);
  c.tip = std::move(tip);
  c.msg = std::move(msg);
  return c;
}

// A string showing a field's value (display only).
inline ControlDef shownText(std::string field, std::string picture) {
  ControlDef c;
  c.kind = rt::Kind::String;
  c.use = std::move(field);
  c.label = "?" + c.use;
  c.picture = std::move(picture);
  return c;
}

inline ControlDef group(std::string text, std::string label, Controls children) {
  ControlDef c;
  c.kind = rt::Kind::Group;
  c.text = std::move(text);
  c.label = std::move(label);
  c.children = std::move(children);
  return c;
}

// A display-only entry: read-only and skipped by the tab key.
inline ControlDef shown(ControlDef c) {
  c.readOnly = true;
  c.skip = true;
  return c;
}

inline ControlDef spin(std::string field, std::string picture, std::string tip = {}, std::string msg = {}) {
  ControlDef c = entry(std::move(field), std::move(picture), std::move(tip), std::move(msg));
  c.kind = rt::Kind::Spin;
  return c;
}

inline ControlDef right(ControlDef c) {
  c.right = true;
  return c;
}

inline ControlDef button(std::string text, std::string label, std::string icon, bool isDefault = false) {
  ControlDef c;
  c.kind = rt::Kind::Button;
  c.text = std::move(text);
  c.label = std::move(label);
  c.icon = std::move(icon);
  c.defaultButton = isDefault;
  return c;
}

inline ControlDef option(std::string text, std::string field, std::string tip, Controls radios) {
  ControlDef c;
  c.kind = rt::Kind::Option;
  c.text = std::move(text);
  c.use = std::move(field);
  c.label = "?" + c.use;
  c.tip = std::move(tip);
  c.children = std::move(radios);
  return c;
}

inline ControlDef radio(std::string text, std::string label, std::string value) {
  ControlDef c;
  c.kind = rt::Kind::Radio;
  c.text = std::move(text);
  c.label = std::move(label);
  c.value = std::move(value);
  return c;
}

// A drop list bound to `field`: entries by shown text and stored value.
inline ControlDef dropList(std::string field, std::string tip, std::string msg, std::vector<rt::Choice> entries) {
  ControlDef c;
  c.kind = rt::Kind::DropList;
  c.use = std::move(field);
  c.label = "?" + c.use;
  c.tip = std::move(tip);
  c.msg = std::move(msg);
  c.choices = std::move(entries);
  return c;
}

// Starts a new column of field rows (long forms).
inline ControlDef column(ControlDef c) {
  c.newColumn = true;
  return c;
}

inline ControlDef list(std::string label, std::string queue, std::string format, std::string tip = {},
                       std::string msg = {}) {
  ControlDef c;
  c.kind = rt::Kind::List;
  c.label = std::move(label);
  c.use = std::move(queue);
  c.format = std::move(format);
  c.tip = std::move(tip);
  c.msg = std::move(msg);
  return c;
}

inline ControlDef sheet(std::string label, Controls tabs) {
  ControlDef c;
  c.kind = rt::Kind::Sheet;
  c.label = std::move(label);
  c.children = std::move(tabs);
  return c;
}

inline ControlDef tab(std::string text, std::string label, Controls children) {
  ControlDef c;
  c.kind = rt::Kind::Tab;
  c.text = std::move(text);
  c.label = std::move(label);
  c.children = std::move(children);
  return c;
}

// The three buttons every update form ends with.
inline Controls formButtons() {
  return {button("Aceptar", "?OK", "Aceptar.ICO", true), button("Cancelar", "?CANCEL", "cancelar.ico"),
          button("Ayuda", "?HELP", "STD:HELP")};
}

inline rt::WindowDef window(std::string resource, std::string title, std::string help, Controls controls) {
  rt::WindowDef w;
  w.resource = std::move(resource);
  w.title = std::move(title);
  w.help = std::move(help);
  w.controls = std::move(controls);
  return w;
}

inline Controls join(Controls a, const Controls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Registers a definition at load; answers it.
const rt::WindowDef& add(rt::WindowDef def);

}  // namespace tevra::res
