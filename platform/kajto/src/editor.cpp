// The rights editor: the rule of each control of a procedure for each
// group. Anyone who may open it sees the rules; only an administrator saves.
#include <exception>
#include <map>

#include "framework/windowmanager.h"
#include "gadu/tables/globals.h"
#include "kajto/kajto.h"
#include "runtime/values.h"
#include "windows.h"

namespace kajto {
namespace {

// Both maps are keyed through this function, so a group or label finds its rule whatever its
// letter case or trailing spaces.
std::string upperKey(std::string_view s) { return rt::upper(rt::clip(s)); }

// Works on two copies of the rules: stored_ is what was read, working_ is what the user sees and
// changes. assign() touches only working_, and save() sends the entries where the two differ.
class RightsEditor : public WINDOWMANAGER {
 public:
  RightsEditor(KAJQUEUECTL_t& controls, Database* db) : controls_(controls), db_(db) {
    WindowDef = &res::RightsEditor();
    locals_.add("KAJ045:PROCESO", procedure_, 25);
    locals_.add("KAJ045:GRUPO", group_, 4);
    locals_.add("KAJ045:SCCNOEJEC", noejec_, 1);
    locals_.add("KAJ045:SCCVER", ver_, 1);
  }

  int Init() override {
    int answer = WINDOWMANAGER::Init();
    if (answer != Level::Benign) return answer;
    procedure_ = rt::clip(KAJ.PROCESO.str());
    group_ = rt::clip(KAJ.GRUPO.str());
    // Rules that cannot be read are not shown as none: the editor says why
    // and does not open.
    try {
      // A Database lists the rules of every group at once, so the user can switch groups without
      // another read. Any other store is asked only about the group the window opens with.
      if (db_) {
        for (const RuleRow& r : db_->rules(procedure_)) stored_[{upperKey(r.group), upperKey(r.label)}] = r.rule;
      } else if (Store* s = store()) {
        loadFromStore(*s);
      }
    } catch (const std::exception& e) {
      rt::Message("No se pueden leer las reglas de los controles de " + procedure_ + "; el editor no se abre. " +
                      rt::clip(e.what()),
                  "Atencion", rt::Icon::Exclamation);
      return Level::Fatal;
    }
    // Both copies start equal, so pressing OK with nothing assigned finds no changes and just
    // closes.
    working_ = stored_;
    OpenOn(*this, "?GRUPO");
    fill();
    return Level::Benign;
  }

  int TakeAccepted() override {
    int c = ACCEPTED();
    if (c && c == Control("?GRUPO")) {
      // Switching groups only redraws from working_, so rules assigned to the previous group and
      // not yet saved are kept.
      group_ = rt::upper(group_);
      fill();
    } else if (c && c == Control("?ASIGNAR")) {
      assign();
    } else if (c && c == Control("?OK")) {
      save();
      return Level::Benign;
    }
    return WINDOWMANAGER::TakeAccepted();
  }

  int TakeNewSelection() override {
    if (FIELD() == Control("?LISTA")) showHighlighted();
    return WINDOWMANAGER::TakeNewSelection();
  }

 private:
  void loadFromStore(Store& s) {
    // A store without listing answers rule by rule for the window's group.
    for (const auto& row : controls_.rows) {
      std::string rule = s.controlRule(group_, procedure_, row.NOMBRECONTROL);
      if (!rt::clip(rule).empty()) stored_[{upperKey(group_), upperKey(row.NOMBRECONTROL)}] = rule;
    }
  }

  // A missing rule reads as two spaces and a short one is padded, so callers can always split the
  // result into two positions.
  std::string ruleOf(const std::string& label) const {
    auto it = working_.find({upperKey(group_), upperKey(label)});
    return it == working_.end() ? std::string("  ") : rt::pad(it->second, 2);
  }

  // The list of the controls with the current group's rules.
  void fill() {
    if (!Window) return;
    rt::Control& lst = Window->at(Control("?LISTA"));
    int keep = lst.highlighted;
    lst.rows.clear();
    for (const auto& row : controls_.rows) {
      std::string rule = ruleOf(row.NOMBRECONTROL);
      // The split is by character, not by byte: the second column starts after however many bytes
      // the first character takes. The rule \"1 \" gives \"1\" and a space.
      lst.rows.push_back(rt::ListRow{{row.NOMBRECONTROL, rt::u8cut(rule, 1), rule.substr(rt::u8cut(rule, 1).size())}});
    }
    if (lst.rows.empty())
      lst.highlighted = 0;
    else
      lst.highlighted = (keep >= 1 && keep <= static_cast<int>(lst.rows.size())) ? keep : 1;
    showHighlighted();
  }

  const std::string* highlightedLabel() {
    if (!Window) return nullptr;
    int h = Window->at(Control("?LISTA")).highlighted;
    // The list counts from 1 and controls_.rows from 0. The pointer returned refers into
    // controls_, so it holds only while those rows are left alone.
    if (h < 1 || h > static_cast<int>(controls_.rows.size())) return nullptr;
    return &controls_.rows[static_cast<std::size_t>(h - 1)].NOMBRECONTROL;
  }

  void showHighlighted() {
    const std::string* label = highlightedLabel();
    std::string rule = label ? ruleOf(*label) : std::string("  ");
    noejec_ = rt::clip(rt::u8cut(rule, 1));
    ver_ = rt::clip(rule.substr(rt::u8cut(rule, 1).size()));
    if (Window) Window->display();
  }

  void assign() {
    const std::string* label = highlightedLabel();
    if (!label) return;
    // Both entries are read before the rule is put together; if either is refused, working_ stays
    // unchanged.
    for (const char* l : {"?SCCNOEJEC", "?SCCVER"}) {
      try {
        Window->update(Control(l));
      } catch (const rt::ValueError& e) {
        rt::Message(e.what(), "Revise", rt::Icon::Exclamation);
        Select(Control(l));
        return;
      }
    }
    std::string g = upperKey(group_);
    if (g.empty()) {
      rt::Message("Indique el grupo al que se asigna la regla", "Revise", rt::Icon::Exclamation);
      Select(Control("?GRUPO"));
      return;
    }
    // Each half is padded to one character so that its position keeps its meaning: an empty
    // noejec_ with ver_ \"1\" gives \" 1\", not \"1 \".
    std::string rule = rt::pad(noejec_, 1) + rt::pad(ver_, 1);
    working_[{g, upperKey(*label)}] = rule;
    fill();
  }

  void save() {
    std::vector<RuleRow> changes;
    for (const auto& [k, rule] : working_) {
      auto it = stored_.find(k);
      // Unchanged rules are skipped, and so are blank ones that were never stored. A blank over a
      // stored rule does go out: \"1 \" changed to two spaces reaches setControlRules, which
      // deletes the row.
      if (it != stored_.end() && it->second == rule) continue;
      if (it == stored_.end() && rt::clip(rule).empty()) continue;
      changes.push_back({k.first, procedure_, labelSpelled(k.second), rule});
    }
    if (changes.empty()) {
      SetResponse(RequestCompleted);
      return;
    }
    std::string user = rt::clip(KAJ.USUARIO.str());
    try {
      // db_ is null when the store is not a Database, and then nothing can be saved. On this path
      // and on an exception Response stays unset and working_ keeps the edits.
      if (!db_ || !db_->isAdministrator(user)) {
        rt::Message("Solo un administrador puede cambiar la seguridad de los controles.|No se guardó ningún cambio.",
                    "TEVRA", rt::Icon::Exclamation);
        return;
      }
      // All the changes go in one call, which commits them in one transaction.
      db_->setControlRules(user, changes);
    } catch (const std::exception& e) {
      rt::Message(std::string("No se guardaron las reglas: ") + e.what(), "TEVRA", rt::Icon::Exclamation);
      return;
    }
    stored_ = working_;
    SetResponse(RequestCompleted);
  }

  // The label as the window procedure spells it.
  std::string labelSpelled(const std::string& upperLabel) const {
    // The map keys are upper case, so the spelling is looked up again in the window's own list; a
    // label not found there stays in upper case.
    for (const auto& row : controls_.rows)
      if (upperKey(row.NOMBRECONTROL) == upperLabel) return rt::clip(row.NOMBRECONTROL);
    return upperLabel;
  }

  // Both are borrowed from the caller and must outlive the editor.
  KAJQUEUECTL_t& controls_;
  Database* db_;
  std::string procedure_, group_, noejec_, ver_;
  rt::Locals locals_;
  std::map<std::pair<std::string, std::string>, std::string> stored_, working_;  // (group, label) -> rule
};

}  // namespace
}  // namespace kajto

void KAJ045(KAJQUEUECTL_t& controls, KAJQUEUECMP_t&) {
  // The cast gives null for a store of another kind, or for none at all; the editor still runs,
  // but save() then refuses changes.
  kajto::RightsEditor editor(controls, dynamic_cast<kajto::Database*>(kajto::store()));
  editor.Run();
}
