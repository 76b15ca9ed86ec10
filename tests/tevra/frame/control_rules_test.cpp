// Control rules of the user's rights hold over a window's own rules: a
// control a rule disabled or hid stays so when the form later enables or
// shows it, while the controls without a rule follow the form. The rights
// of a window's own update buttons decide what each may run.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "display/scripted.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/globals.h"
#include "kajto/kajto.h"
#include "kajto/tables.h"
#include "runtime/values.h"
#include "support/dbtest.h"
#include "support/rights_fakes.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/controls.h"
#include "tevra/script_support.h"

namespace {

namespace res = tevra::res;

using tevra::test::FakeStore;  // everyone has `r`; the controls in `rules` have their rule
using tevra::test::StoreScope;

const rt::WindowDef& rulesWindow() {
  static const rt::WindowDef& w = []() -> const rt::WindowDef& {
    rt::ControlDef extra = res::button("Extra", "?Extra", "");
    extra.hidden = true;
    rt::ControlDef other = res::button("Otro", "?Otro", "");
    other.hidden = true;
    rt::ControlDef name = res::entry("DEP:NOMBRE", "@s30");
    name.disabled = true;
    rt::ControlDef country = res::entry("DEP:PAIS", "@s5");
    country.disabled = true;
    return res::add(res::window("TEST$RULES", "Reglas de prueba", "",
                                res::join({res::entry("DEP:DPTO", "@s2"), name, country, extra, other},
                                          res::formButtons())));
  }();
  return w;
}

// A form that enables its two entries and shows its two buttons when it
// opens, as the affiliation forms do by their own rules.
class RulesForm : public tevra::FormFrame {
 public:
  RulesForm()
      : FormFrame({.procedureKey = "Test:FrmRULES",
                   .window = &rulesWindow(),
                   .table = "DEP",
                   .rightsList = {"?DEP:DPTO", "?DEP:NOMBRE", "?DEP:PAIS", "?Extra", "?Otro", "?OK", "?Cancel"}}) {}
  int Ask() override {
    EnableControl("?DEP:NOMBRE", true);
    EnableControl("?DEP:PAIS", true);
    ShowControl("?Extra", true);
    ShowControl("?Otro", true);
    return FormFrame::Ask();
  }
};

std::string runRulesForm(const std::string& script) {
  display::ScriptedDisplay d;
  display::DisplayScope scope(d);
  d.load(script);
  GLOBALREQUEST = 1;
  RulesForm wm;
  try {
    tevra::RunProcedure(wm);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what() << "\n" << d.transcript().text();
  }
  return d.transcript().text();
}

class ControlRules : public tevra::test::DbTest {};

TEST_P(ControlRules, ARuledControlStaysAsTheRuleLeftIt) {
  FakeStore store;
  store.rules = {{"?DEP:NOMBRE", "1D"}, {"?Extra", "1 "}};
  StoreScope scope(&store);
  runRulesForm(R"(
window "Reglas de prueba"
expect ?DEP:NOMBRE disabled
expect ?DEP:PAIS enabled
expect ?Extra hidden
expect ?Otro visible
press ?Cancel
)");
}

// A rule's two characters are cut by character, as the rights store keeps
// them: a letter of two bytes is one character of the rule, never half of
// one in each.
TEST_P(ControlRules, ARuleIsCutByCharacter) {
  struct Probe : tevra::Frame {
    Probe() : Frame("Test:FrmRULES", rulesWindow(), {"?Extra"}, {0, 1, 0}) {}
    using Frame::ControlRightsLoop;
  };
  const struct {
    const char* rule;
    const char* notRun;
    const char* view;
  } cases[] = {
      {"1D", "1", "D"}, {"ñD", "ñ", "D"}, {"2é", "2", "é"}, {"é", "é", " "}, {"Ñé", "Ñ", "é"}, {"", " ", " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    FakeStore store;
    store.rules = {{"?Extra", c.rule}};
    StoreScope scope(&store);
    Probe p;
    ASSERT_TRUE(p.ControlRightsLoop());
    EXPECT_EQ(p.SCCNOEJEC, c.notRun);
    EXPECT_EQ(p.SCCVER, c.view);
  }
}

// A window's own update button runs only with the rights its action needs:
// none when a right is missing, in view mode without any right, nothing
// in a window opened for viewing or on a button a rule took away.
TEST_P(ControlRules, AnActionRunsWithTheRightsItNeeds) {
  struct Probe : tevra::Frame {
    Probe() : Frame("Test:FrmRULES", rulesWindow(), {"?Extra"}, {0, 1, 0}) {
      RightsActions = {{.label = "?Extra", .add = true, .erase = true}};
    }
    int probe(int windowRequest) {
      REQUEST = windowRequest;
      RightsGate();
      return ActionRequest("?Extra", ChangeRecord);
    }
  };
  const struct {
    bool add, erase, view;
    int windowRequest, answer;
  } cases[] = {
      {true, true, false, 0, ChangeRecord}, {true, false, false, 0, 0},  {false, true, false, 0, 0},
      {false, false, false, 0, ViewRecord}, {true, true, false, 6, 0},
  };
  for (const auto& c : cases) {
    FakeStore store;
    store.r.add = c.add;
    store.r.change = false;
    store.r.erase = c.erase;
    store.r.viewOnly = c.view;
    StoreScope scope(&store);
    Probe p;
    EXPECT_EQ(p.probe(c.windowRequest), c.answer) << c.add << c.erase << " request " << c.windowRequest;
  }
}

// Each window acts on the rights its own gate read: the rights bytes that
// the next window's gate (or the rights hot key) writes again change
// nothing in a window that is open already, either way.
TEST_P(ControlRules, AnActionUsesTheRightsOfItsOwnGate) {
  struct Probe : tevra::Frame {
    Probe() : Frame("Test:FrmRULES", rulesWindow(), {"?Extra"}, {0, 1, 0}) {
      RightsActions = {{.label = "?Extra", .change = true}};
    }
    using Frame::RightsGate;
  };
  const kajto::Rights full{}, viewOnly{true, false, false, false, true};
  const struct {
    const char* name;
    kajto::Rights own, others;
    int answer;
  } cases[] = {
      {"full rights, a view-only window opened later", full, viewOnly, ChangeRecord},
      {"view only, a window with full rights opened later", viewOnly, full, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rights of one procedure key, and others for every other key.
    FakeStore store(c.others);
    store.keyRights["Test:FrmRULES"] = c.own;
    StoreScope scope(&store);
    Probe p;
    p.REQUEST = ChangeRecord;
    ASSERT_TRUE(p.RightsGate());
    const int before = p.ActionRequest("?Extra", ChangeRecord);
    EXPECT_EQ(before, c.answer);
    // Another window's gate, and the rights editor's, write the bytes again.
    O_VERIFI("Test:BrwOTHER", "TEVRA", "ana");
    EXPECT_EQ(p.ActionRequest("?Extra", ChangeRecord), c.answer);
    O_VERIFI("KAJ045", "TEVRA", "ana");
    EXPECT_EQ(p.ActionRequest("?Extra", ChangeRecord), c.answer);
    EXPECT_EQ(p.GateRights.change, c.own.change);
  }
}

// Rights that cannot be read (the rights table is gone) keep the window
// shut: the database's message once, no window (not even opened and
// closed again), no form run, nothing saved; a list the same.
TEST_P(ControlRules, RightsThatCannotBeReadShowTheMessageOnceAndOpenNothing) {
  kajto::Database db("TEVRA");
  ASSERT_TRUE(db.bootstrap("ana"));
  db.addUser("ana", "luis", "VENT");
  db.setRights("ana", "VENT", "Tevr:FrmDEP", kajto::Rights{});
  db.setRights("ana", "VENT", "Tevr:BrwCIU", kajto::Rights{});
  db.setControlRule("ana", "VENT", "Tevr:FrmDEP", "?OK", "2X");
  db.setControlRule("ana", "VENT", "Tevr:BrwCIU", "?Close", "2X");
  KAJ.USUARIO = "luis";
  KAJ.APLICACION = "TEVRA";
  StoreScope scope(&db);
  for (const char* table : {"KCTL", "KDER"}) {
    for (const char* call : {"TEVR:FRMDEP@F request 1", "TEVR:BRWCIU@F request 0"}) {
      SCOPED_TRACE(std::string(table) + " " + call);
      gadu::FileManager& f = gadu::access(table);
      f.Open();
      ASSERT_EQ(f.Sql(std::string("ALTER TABLE ") + table + " RENAME TO " + table + "_GONE"), gadu::Benign)
          << f.errorText();
      f.Close();
      std::string t = tevra::test::runScript(std::string("call ") + call + R"(
answer OK
expect nowindow
)");
      std::size_t first = t.find("No se pueden leer los derechos de ");
      EXPECT_NE(first, std::string::npos) << t;
      EXPECT_EQ(t.find("No se pueden leer los derechos", first + 1), std::string::npos) << t;  // once
      EXPECT_NE(rt::upper(t).find(table), std::string::npos) << t;  // the database's message names it
      EXPECT_EQ(t.find("\nopen "), std::string::npos) << t;         // not even for a moment
      EXPECT_NE(tevra::GlobalResponse(), RequestCompleted);
      f.Open();
      ASSERT_EQ(f.Sql(std::string("ALTER TABLE ") + table + "_GONE RENAME TO " + table), gadu::Benign)
          << f.errorText();
      f.Close();
    }
  }
  // With the tables back the same windows open.
  tevra::test::runScript(R"(
call TEVR:FRMDEP@F request 1
window "Registro de Departamentos"
press ?Cancel
expect response 2
)");
  ACCESS_DEP.Open();
  ACCESS_DEP.Set(DEP.DEPLLAVE, false);
  EXPECT_NE(ACCESS_DEP.Next(), gadu::Benign);  // nothing was saved
  ACCESS_DEP.Close();
}

// The rights hot key whose own right cannot be read says so and opens no
// editor; the window stays as it was.
TEST_P(ControlRules, AHotKeyWhoseRightCannotBeReadSaysSoAndOpensNoEditor) {
  FakeStore store;
  store.faults["KAJ045"] = "no such table: KDER";
  StoreScope scope(&store);
  std::string t = tevra::test::runScript(R"(
call TEVR:FRMDEP@F request 1
key Alt+F12
answer Yes
answer OK
window "Registro de Departamentos"
expect visible ?OK
press ?Cancel
expect response 2
)");
  EXPECT_NE(t.find("No se pueden leer los derechos del editor de derechos. no such table: KDER"), std::string::npos)
      << t;
  EXPECT_EQ(t.find("Seguridad de los Controles"), std::string::npos) << t;
}

TEVRA_DB_TEST_SUITE(ControlRules);

}  // namespace
