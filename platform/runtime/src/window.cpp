// Windows built from their definitions: numbering, labels, binding, the
// properties of their controls and their event queues.
#include <algorithm>
#include <mutex>

#include "runtime/window.h"

namespace rt {

// Turns a window definition into live controls and moves values between them and their variables.
// The control tree is flattened into one vector where control n sits at index n - 1 and a parent
// precedes its children; number lookups and the climbs through parents depend on this. display()
// brings variables to the controls and update() takes changed values back, throwing ValueError on
// text it refuses. A control without a label of its own is called "?" plus its variable, except a
// list, which stays unlabelled.
std::string controlLabel(const ControlDef& c) {
  if (!c.label.empty()) return c.label;
  if (!c.use.empty() && c.kind != Kind::List) return "?" + c.use;
  return {};
}

// Lists and buttons are left out: update() writes back only the kinds named here.
bool isInputKind(Kind k) {
  return k == Kind::Entry || k == Kind::Spin || k == Kind::Check || k == Kind::Option || k == Kind::DropList;
}

namespace {

// Depth first, so a leading sheet with two tabs of one entry each is numbered sheet 1, tab 2,
// entry 3, tab 4, entry 5.
void flatten(const std::vector<ControlDef>& defs, int parent, std::vector<Control>& out) {
  for (const auto& d : defs) {
    Control c;
    c.number = static_cast<int>(out.size()) + 1;
    // Points into the definition, which must outlive the window and keep its control vectors
    // unchanged.
    c.def = &d;
    c.parent = parent;
    c.label = controlLabel(d);
    c.text = d.text;
    c.hidden = d.hidden;
    c.disabled = d.disabled;
    c.readOnly = d.readOnly;
    c.skip = d.skip;
    c.icon = d.icon;
    c.isDefault = d.defaultButton;
    c.tip = d.tip;
    c.msg = d.msg;
    // An unbound check box thus starts with a proper unchecked value, the same "0" that display()
    // uses.
    if (d.kind == Kind::Check) c.value = "0";
    out.push_back(std::move(c));
    // The size after the push equals this control's number. A number is passed down, not a
    // reference, because the recursion may reallocate the vector.
    int self = static_cast<int>(out.size());
    flatten(d.children, self, out);
  }
}

// ---- the registry of window definitions -------------------------------------------
std::mutex& defsLock() {
  static std::mutex m;
  return m;
}
std::vector<const WindowDef*>& defs() {
  static std::vector<const WindowDef*> v;
  return v;
}

}  // namespace

void registerWindowDef(const WindowDef* def) {
  if (!def) return;
  std::lock_guard<std::mutex> lock(defsLock());
  auto& v = defs();
  for (auto& d : v)
    if (sameText(d->resource, def->resource)) {
      // A definition with the same resource name takes the old one's place, so the registry holds
      // one per name.
      d = def;
      return;
    }
  v.push_back(def);
}

void unregisterWindowDef(const WindowDef* def) {
  std::lock_guard<std::mutex> lock(defsLock());
  auto& v = defs();
  // Removal is by pointer: a definition that has already been replaced is no longer listed, and
  // its successor stays.
  v.erase(std::remove(v.begin(), v.end(), def), v.end());
}

std::vector<const WindowDef*> windowDefs() {
  std::lock_guard<std::mutex> lock(defsLock());
  // Returned as a copy, so callers can walk it without the lock. The definitions themselves are
  // not copied.
  return defs();
}

const WindowDef* findWindowDef(std::string_view resource) {
  std::lock_guard<std::mutex> lock(defsLock());
  for (auto* d : defs())
    if (sameText(d->resource, resource)) return d;
  return nullptr;
}

// ---- the window ------------------------------------------------------------------

Window::Window(const WindowDef& def) : title(def.title), def_(&def) {
  flatten(def.controls, 0, controls);
  status.assign(static_cast<std::size_t>(std::max(def.statusZones, 0)), std::string());
  for (auto& c : controls) {
    const ControlDef& d = *c.def;
    // A bad format throws out of the constructor, so no window comes into being.
    if (d.kind == Kind::List && !d.format.empty()) c.columns = parseListFormat(d.format);
    // The binding is made once, here. Locals must be registered before the window is built and
    // must stay alive as long as it uses them.
    if (!d.use.empty() && d.kind != Kind::List) c.variable = findVariable(d.use);
    if (d.kind == Kind::Sheet) {
      for (int child : children(c.number))
        if (at(child).def->kind == Kind::Tab) {
          // Tabs count from 1; a sheet with no tab among its children is left without this
          // selection.
          c.selectedTab = 1;
          break;
        }
    }
  }
  // The focus starts on the first control a person could reach.
  for (auto& c : controls) {
    Kind k = c.def->kind;
    bool reachable = isInputKind(k) || k == Kind::List || k == Kind::Button;
    // onScreen() looks at the selected tab, so this search has to follow the loop that selects the
    // tabs.
    if (reachable && !c.skip && !c.readOnly && onScreen(c.number) && enabled(c.number)) {
      focus = c.number;
      break;
    }
  }
}

Control* Window::control(std::string_view label) {
  int n = number(label);
  // The pointer goes into the controls vector and is lost if that vector is resized.
  return n ? &controls[static_cast<std::size_t>(n - 1)] : nullptr;
}

const Control* Window::control(std::string_view label) const {
  int n = number(label);
  return n ? &controls[static_cast<std::size_t>(n - 1)] : nullptr;
}

int Window::number(std::string_view label) const {
  if (label.empty()) return 0;
  for (const auto& c : controls)
    if (!c.label.empty() && sameText(c.label, label)) return c.number;
  return 0;
}

std::vector<int> Window::children(int n) const {
  std::vector<int> out;
  for (const auto& c : controls)
    if (c.parent == n) out.push_back(c.number);
  return out;
}

namespace {
// Whether neither control `n` nor any control that holds it has `flag` set.
bool noneUpward(const std::vector<Control>& controls, int n, bool Control::*flag) {
  // A parent of 0 marks the top level and ends the climb. A number outside the vector also ends
  // it, with the answer true.
  while (n > 0 && n <= static_cast<int>(controls.size())) {
    const Control& c = controls[static_cast<std::size_t>(n - 1)];
    if (c.*flag) return false;
    n = c.parent;
  }
  return true;
}
}  // namespace

bool Window::visible(int n) const { return noneUpward(controls, n, &Control::hidden); }

bool Window::enabled(int n) const { return noneUpward(controls, n, &Control::disabled); }

bool Window::onScreen(int n) const {
  if (!visible(n)) return false;
  int child = n;
  int p = n > 0 && n <= static_cast<int>(controls.size()) ? controls[static_cast<std::size_t>(n - 1)].parent : 0;
  while (child > 0) {
    const Control& c = controls[static_cast<std::size_t>(child - 1)];
    if (c.def->kind == Kind::Tab && p > 0) {
      const Control& sheet = controls[static_cast<std::size_t>(p - 1)];
      if (sheet.def->kind == Kind::Sheet) {
        int index = 0;
        for (int t : children(p)) {
          if (controls[static_cast<std::size_t>(t - 1)].def->kind != Kind::Tab) continue;
          ++index;
          if (t == child) break;
        }
        // The index counts only the sheet's tabs, from 1. With the first tab selected, an entry
        // inside the second climbs to a tab of index 2, which differs from 1, so it is off screen.
        if (index != sheet.selectedTab) return false;
      }
    }
    // The climb goes on past a selected tab, because its sheet may itself lie inside a tab of
    // another sheet.
    child = p;
    p = child > 0 ? controls[static_cast<std::size_t>(child - 1)].parent : 0;
  }
  return true;
}

const Choice* choiceOf(const ControlDef& d, std::string_view value) {
  // Both sides are clipped, so padding from a fixed-length variable does not prevent a match.
  std::string v = clip(std::string(value));
  for (const auto& ch : d.choices)
    if (clip(ch.value) == v) return &ch;
  return nullptr;
}

const Choice* choiceShowing(const ControlDef& d, std::string_view text) {
  // Mnemonic marks and outer blanks are removed from both texts before they are compared.
  auto plain = [](std::string_view s) { return trim(withoutMnemonic(s)); };
  std::string want = plain(text);
  for (const auto& ch : d.choices)
    if (plain(ch.text) == want) return &ch;
  return nullptr;
}

std::string Window::shown(int n) const {
  // at() checks the index: n = 0 wraps to a huge one and throws std::out_of_range.
  const Control& c = controls.at(static_cast<std::size_t>(n - 1));
  Kind k = c.def->kind;
  if (k == Kind::DropList) {
    const Choice* ch = choiceOf(*c.def, c.value);
    // A value that matches no choice is shown as it is, so unexpected data stays visible.
    return ch ? ch->text : c.value;
  }
  if (isInputKind(k) || c.variable || k == Kind::List) return c.value;
  return c.text;
}

int Window::defaultButton() const {
  for (const auto& c : controls)
    if (c.isDefault) return c.number;
  return 0;
}

void Window::setStatus(int zone, std::string text) {
  if (zone < 1) return;
  // The zones grow on demand beyond the number in the definition; those in between stay empty.
  if (static_cast<std::size_t>(zone) > status.size()) status.resize(static_cast<std::size_t>(zone));
  status[static_cast<std::size_t>(zone - 1)] = std::move(text);
}

// ---- binding ------------------------------------------------------------------------

namespace {

std::string showStored(const Control& c, const std::string& stored) {
  if (c.def->picture.empty()) return stored;
  Picture pic(c.def->picture);
  return pic.show(stored);
}

std::string readTyped(const Control& c, const std::string& typed) {
  if (c.def->picture.empty()) return typed;
  Picture pic(c.def->picture);
  return pic.read(typed);
}

}  // namespace

void Window::display() {
  for (auto& c : controls)
    if (c.variable) display(c.number);
}

void Window::display(int n) {
  Control& c = at(n);
  if (!c.variable) return;
  std::string stored = c.variable->get();
  switch (c.def->kind) {
    case Kind::Check: {
      std::string t = trim(stored);
      // Anything but blank or "0" counts as checked, so a stored 5 shows as "1", and update() then
      // stores "1".
      c.value = (t.empty() || t == "0") ? "0" : "1";
      break;
    }
    case Kind::Option:
    case Kind::DropList:
      c.value = clip(stored);
      break;
    case Kind::List:
      break;
    default:
      // Only text is clipped before the picture is applied. update(int) repeats this expression to
      // detect changes, so the two must stay alike.
      c.value = showStored(c, c.variable->numeric() || c.variable->date() ? stored : clip(stored));
      break;
  }
}

void Window::update() {
  // Read-only controls are skipped here and not in update(int), which writes one if called for it
  // directly.
  for (auto& c : controls)
    if (c.variable && isInputKind(c.def->kind) && !c.readOnly) update(c.number);
}

void Window::update(int n) {
  Control& c = at(n);
  if (!c.variable || !isInputKind(c.def->kind)) return;
  Variable& v = *c.variable;
  switch (c.def->kind) {
    case Kind::Check:
      v.set(c.value == "1" ? "1" : "0");
      return;
    case Kind::Option: {
      std::string current = clip(v.get());
      // An unchanged option leaves the variable alone. A changed one is cut to the capacity,
      // whereas a drop list uses set(), which may refuse an overlong value.
      if (current == clip(c.value)) return;
      v.setCut(c.value);
      return;
    }
    case Kind::DropList:
      if (clip(v.get()) != clip(c.value)) v.set(c.value);
      return;
    default:
      break;
  }
  // Unchanged since shown: nothing to read (a value too wide for its
  // picture shows as '#' and must not be read back).
  std::string stored = v.get();
  std::string shownNow;
  try {
    shownNow = showStored(c, v.numeric() || v.date() ? stored : clip(stored));
  } catch (const ValueError&) {
    // A stored value its picture cannot show counts as empty: an empty control then leaves it
    // alone, and any other text is read as new.
    shownNow.clear();
  }
  if (c.value == shownNow) return;
  // Both checks come before the picture and the variable see the text, so refused input leaves the
  // stored value unchanged.
  if (!storableText(c.value)) throw ValueError(kUnstorableText);
  if (hasControlCharacter(c.value)) throw ValueError(kControlCharacterText);
  v.set(readTyped(c, c.value));
}

// ---- events ---------------------------------------------------------------------------

void Window::post(Event e) { queue_.push_back(std::move(e)); }
bool Window::hasEvent() const { return !queue_.empty(); }
Event Window::take() {
  // An empty queue yields a default Event instead of waiting; hasEvent() tells the two cases
  // apart.
  if (queue_.empty()) return Event{};
  Event e = std::move(queue_.front());
  // Taken from the front while post() adds at the back, so events come out in the order they were
  // posted.
  queue_.erase(queue_.begin());
  return e;
}
void Window::clearEvents() { queue_.clear(); }

void Window::alert(int key) {
  // A key is listed once, however often it is alerted, so a single unalert() cancels it.
  if (!alerted(key)) alertedKeys.push_back(key);
}
bool Window::alerted(int key) const {
  return std::find(alertedKeys.begin(), alertedKeys.end(), key) != alertedKeys.end();
}
void Window::unalert(int key) {
  alertedKeys.erase(std::remove(alertedKeys.begin(), alertedKeys.end(), key), alertedKeys.end());
}

}  // namespace rt
