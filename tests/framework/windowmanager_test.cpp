// The window manager's check on OK: which entries it runs through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/scripted.h"
#include "framework/windowmanager.h"
#include "gadu/tables/catalogs.h"
#include "support/controls.h"

namespace {

using tevra::test::control;

rt::ControlDef entry(std::string field) { return tevra::test::entry(std::move(field), "@s20"); }

// The lambda builds the definition on the first call and the static keeps it, so the pointer each
// Form takes stays valid for the whole run. The group stands between the two plain entries, which
// puts its inner entry second in the expected order.
const rt::WindowDef& formWindow() {
  static const rt::WindowDef def = [] {
    rt::WindowDef d;
    d.resource = "TEST$CHECKS";
    d.title = "Comprobaciones";
    rt::ControlDef group = control(rt::Kind::Group, "?GROUP", "Grupo");
    group.children = {entry("DEP:NOMBRE")};
    d.controls = {entry("DEP:DPTO"), group, entry("DEP:PAIS"), control(rt::Kind::Button, "?OK", "&Aceptar")};
    return d;
  }();
  return def;
}

// A form that records the entries its check on OK runs through.
class Form : public WINDOWMANAGER {
 public:
  // What is closed off before OK is pressed. The group values act on ?GROUP and so on ?DEP:NOMBRE
  // inside it; the entry values act on ?DEP:PAIS directly.
  enum class Shut { Nothing, HideGroup, DisableGroup, HideEntry, DisableEntry, ReadOnlyEntry };
  explicit Form(Shut shut) : shut_(shut) { WindowDef = &formWindow(); }
  int Init() override {
    WINDOWMANAGER::Init();
    Open();
    OkControl = Control("?OK");
    // Both controls are fetched after Open and changed before Init returns, so the chosen state is
    // in place before the scripted press of ?OK is handled.
    rt::Control& group = Window->at(Control("?GROUP"));
    rt::Control& pais = Window->at(Control("?DEP:PAIS"));
    switch (shut_) {
      case Shut::Nothing: break;
      case Shut::HideGroup: group.hidden = true; break;
      case Shut::DisableGroup: group.disabled = true; break;
      case Shut::HideEntry: pais.hidden = true; break;
      case Shut::DisableEntry: pais.disabled = true; break;
      case Shut::ReadOnlyEntry: pais.readOnly = true; break;
    }
    return Level::Benign;
  }
  int TakeAccepted() override {
    // Recorded only while InAcceptAll() holds, so an entry accepted on its own does not count, and
    // before the base class handles the entry.
    if (InAcceptAll()) checked.push_back(Window->at(ACCEPTED()).label);
    return WINDOWMANAGER::TakeAccepted();
  }
  std::vector<std::string> checked;

 private:
  Shut shut_;
};

TEST(WindowManagerOk, ChecksEveryEntryThePersonCanReachAndNoOther) {
  using Shut = Form::Shut;
  const std::vector<std::string> all = {"?DEP:DPTO", "?DEP:NOMBRE", "?DEP:PAIS"};
  struct Case {
    Shut shut;
    std::vector<std::string> checked;
  } cases[] = {
      {Shut::Nothing, all},
      {Shut::HideGroup, {"?DEP:DPTO", "?DEP:PAIS"}},  // an entry in a hidden group cannot be reached
      {Shut::DisableGroup, {"?DEP:DPTO", "?DEP:PAIS"}},
      {Shut::HideEntry, {"?DEP:DPTO", "?DEP:NOMBRE"}},
      {Shut::DisableEntry, {"?DEP:DPTO", "?DEP:NOMBRE"}},
      {Shut::ReadOnlyEntry, {"?DEP:DPTO", "?DEP:NOMBRE"}},
  };
  for (const Case& c : cases) {
    // A failure names the case by its number in Shut, from 0 for Nothing to 5 for ReadOnlyEntry.
    SCOPED_TRACE(static_cast<int>(c.shut));
    Form form(c.shut);
    display::ScriptedDisplay d;
    d.load("press ?OK\n");
    display::DisplayScope scope(d);
    // Stays -1 when Run throws, so the comparison after the catch reads a set value.
    int response = -1;
    try {
      response = form.Run();
      d.runTopLevel();
    } catch (const display::ScriptFailure& f) {
      ADD_FAILURE() << f.what() << "\n" << d.transcript().text();
    }
    EXPECT_EQ(response, RequestCompleted);
    EXPECT_EQ(form.checked, c.checked);
  }
}

// A control answers to the same label before its window opens and after: a
// list bound to its queue has no label of its own, so the queue's name finds
// no control either way, and the entry after it keeps its number.
TEST(WindowManagerLabels, ALabelFindsTheSameControlBeforeAndAfterTheWindowOpens) {
  static const rt::WindowDef def = [] {
    rt::WindowDef d;
    d.resource = "TEST$LABELS";
    d.title = "Etiquetas";
    rt::ControlDef list = control(rt::Kind::List, {}, {}, "Queue:Browse");
    list.format = "20L|M~Dpto~@s2@";
    d.controls = {list, entry("DEP:DPTO"), control(rt::Kind::Button, "?OK", "&Aceptar")};
    return d;
  }();
  struct Probe : WINDOWMANAGER {
    Probe() { WindowDef = &def; }
  } probe;
  const std::vector<std::string> labels = {"?Queue:Browse", "?DEP:DPTO", "?OK"};
  std::vector<int> before, after;
  for (const std::string& l : labels) before.push_back(probe.Control(l));
  probe.Window = rt::openWindow(def);
  for (const std::string& l : labels) after.push_back(probe.Control(l));
  rt::closeWindow(probe.Window);
  probe.Window = nullptr;
  EXPECT_EQ(before, after);
  EXPECT_EQ(after, (std::vector<int>{0, 2, 3}));
}

}  // namespace
