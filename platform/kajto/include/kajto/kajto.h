// The user-rights module: who may run which procedure, what each control
// does for a group, the rights editor and the date picker.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The control list handed to the rights editor (KAJQUEUECTL:NOMBRECONTROL).
struct KAJQUEUECTL_t {
  struct Row {
    std::string NOMBRECONTROL;  // STRING(41)
  };
  std::vector<Row> rows;
  void Free() { rows.clear(); }
  void Add(std::string_view label);  // trailing blanks removed, at most 41 characters
  std::size_t Records() const { return rows.size(); }
};

// The field list handed to the rights editor (always empty in this module).
struct KAJQUEUECMP_t {
  struct Row {
    std::string NOMBRECAMPO;  // STRING(41)
    std::string ARCHIVO;      // STRING(41)
  };
  std::vector<Row> rows;
  void Free() { rows.clear(); }
  std::size_t Records() const { return rows.size(); }
};

// Non-zero when `user` may run the procedure; sets the four rights bytes
// KAJ:A_ADI, KAJ:A_MOD, KAJ:A_BOR, KAJ:A_VERONLY and KAJ:GRUPO.
int O_VERIFI(std::string_view procedureKey, std::string_view application, std::string_view user);
// "1" when the procedure has control rules.
std::string LEERSPR(std::string_view procedureKey, std::string_view application);
// The two-character rule of one control for a group.
std::string LEERSCC(std::string_view group, std::string_view controlLabel, std::string_view procedureKey,
                    std::string_view application);
// The rights editor for the procedure named in KAJ:PROCESO.
void KAJ045(KAJQUEUECTL_t& controls, KAJQUEUECMP_t& fields);
// The date picker: the chosen date, or `date` when the user cancels.
std::int32_t O_CALENDAR(std::int32_t date);

namespace kajto {

// Rights of a group for one procedure key.
struct Rights {
  bool run = true, add = true, change = true, erase = true, viewOnly = false;
};

// The store behind the services. Users belong to one group of four
// characters; groups hold rights per procedure key and rules per control.
class Store {
 public:
  virtual ~Store() = default;
  virtual std::string groupOf(std::string_view user) = 0;          // "" unknown user
  virtual bool isAdministrator(std::string_view user) = 0;
  virtual bool rights(std::string_view group, std::string_view procedureKey, Rights& out) = 0;  // false: none stored
  virtual bool hasControlRules(std::string_view group, std::string_view procedureKey) = 0;
  virtual std::string controlRule(std::string_view group, std::string_view procedureKey, std::string_view label) = 0;
};

// The store in use. Until one is set, everyone may run everything and no
// control has a rule.
void setStore(Store* store);
Store* store();

}  // namespace kajto
