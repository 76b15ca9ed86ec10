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

// The label is given whole, unlike in entry(). Callers add ":PROMPT", which keeps
// "?CPRF:PER_PRC:PROMPT" apart from the entry's own "?CPRF:PER_PRC".
inline ControlDef prompt(std::string text, std::string label) {
  ControlDef c;
  c.kind = rt::Kind::Prompt;
  c.text = std::move(text);
  c.label = std::move(label);
  return c;
}

// Tip comes before message and both are strings, so swapping them still compiles. To give only a
// message, pass an empty tip.
inline ControlDef entry(std::string field, std::string picture, std::string tip = {}, std::string msg = {}) {
  ControlDef c;
  c.kind = rt::Kind::Entry;
  c.use = std::move(field);
  // Uses c.use since field is already moved from: "CRGF:TIPO" gives "?CRGF:TIPO".
  c.label = "?" + c.use;
  c.picture = std::move(picture);
  c.tip = std::move(tip);
  c.msg = std::move(msg);
  return c;
}

// An entry with only its status-line message.
inline ControlDef entryMsg(std::string field, std::string picture, std::string msg) {
  return entry(std::move(field), std::move(picture), {}, std::move(msg));
}

// A string showing a field's or a variable's value (display only).
inline ControlDef text(std::string field, std::string picture) {
  ControlDef c;
  c.kind = rt::Kind::String;
  c.use = std::move(field);
  c.label = "?" + c.use;
  c.picture = std::move(picture);
  return c;
}

// A string of fixed words; with a label the procedure can change or hide it.
inline ControlDef caption(std::string words, std::string label = {}) {
  ControlDef c;
  c.kind = rt::Kind::String;
  c.text = std::move(words);
  c.label = std::move(label);
  return c;
}

// A control the form does not accept empty.
inline ControlDef required(ControlDef c) {
  c.required = true;
  return c;
}

inline ControlDef readOnly(ControlDef c) {
  c.readOnly = true;
  return c;
}

// The status-line message of a control.
inline ControlDef titled(ControlDef c, std::string msg) {
  c.msg = std::move(msg);
  return c;
}

// A check box bound to `field`.
inline ControlDef check(std::string text, std::string field, std::string tip, std::string msg) {
  ControlDef c;
  c.kind = rt::Kind::Check;
  c.text = std::move(text);
  c.use = std::move(field);
  c.label = "?" + c.use;
  c.tip = std::move(tip);
  c.msg = std::move(msg);
  return c;
}


// The children are held inside the group, not in the window's top-level list.
inline ControlDef group(std::string text, std::string label, Controls children) {
  ControlDef c;
  c.kind = rt::Kind::Group;
  c.text = std::move(text);
  c.label = std::move(label);
  c.children = std::move(children);
  return c;
}

inline ControlDef group(std::string text, std::string label, std::string tip, Controls children) {
  ControlDef c = group(std::move(text), std::move(label), std::move(children));
  c.tip = std::move(tip);
  return c;
}

// A display-only entry: read-only and skipped by the tab key.
inline ControlDef shown(ControlDef c) {
  c.readOnly = true;
  c.skip = true;
  return c;
}

// Starts from entry() and changes only the kind, so label, tip and message follow the same rules
// and a change to entry() reaches spins too.
inline ControlDef spin(std::string field, std::string picture, std::string tip = {}, std::string msg = {}) {
  ControlDef c = entry(std::move(field), std::move(picture), std::move(tip), std::move(msg));
  c.kind = rt::Kind::Spin;
  return c;
}

// Alters its by-value copy, so it can wrap an entry or a spin in place.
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

// The "..." button beside an entry that opens a lookup.
inline ControlDef lookup(std::string label) { return button("...", std::move(label), ""); }

// The field belongs to the option; its radios hold only their values. There is no message
// argument, so a message has to be set on the result.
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

// A radio without a value of its own: its option stores the radio's text
// cut to the option's field.
inline ControlDef choice(std::string text) { return radio(std::move(text), {}, {}); }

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

// A drop list with only its status-line message ("Excelente" stores "E").
inline ControlDef choices(std::string field, std::string msg, std::vector<rt::Choice> entries) {
  return dropList(std::move(field), {}, std::move(msg), std::move(entries));
}

// Entries that store the text they show.
inline std::vector<rt::Choice> storedAsShown(const std::vector<std::string>& texts) {
  std::vector<rt::Choice> entries;
  for (const auto& t : texts) entries.push_back({t, t});
  return entries;
}

// Starts a new column of field rows (long forms).
inline ControlDef column(ControlDef c) {
  c.newColumn = true;
  return c;
}

// The queue name goes into use as it stands, and the label is passed separately rather than
// derived from it.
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

// The type does not check that the children are tabs; that is up to the caller.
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

// Only builds the definition; the runtime learns of it when it goes through add().
inline rt::WindowDef window(std::string resource, std::string title, std::string help, Controls controls) {
  rt::WindowDef w;
  w.resource = std::move(resource);
  w.title = std::move(title);
  w.help = std::move(help);
  w.controls = std::move(controls);
  return w;
}

// The first list is taken by value and extended, the second is copied onto its end: one sheet and
// three buttons give four controls in that order. Either list may be empty.
inline Controls join(Controls a, const Controls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Registers a definition at load; answers it.
const rt::WindowDef& add(rt::WindowDef def);

}  // namespace tevra::res
