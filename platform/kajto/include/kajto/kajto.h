// The user-rights module: who may run which procedure, what each control
// does for a group, the rights editor and the date picker.
#pragma once

#include <cstdint>
#include <stdexcept>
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
// A store answers for the application it was opened for (KAJ:APLICACION).
class Store {
 public:
  virtual ~Store() = default;
  virtual std::string groupOf(std::string_view user) = 0;          // "" unknown user
  virtual bool isAdministrator(std::string_view user) = 0;
  virtual bool rights(std::string_view group, std::string_view procedureKey, Rights& out) = 0;  // false: none stored
  // Whether the procedure has control rules; an empty group asks for any group.
  virtual bool hasControlRules(std::string_view group, std::string_view procedureKey) = 0;
  virtual std::string controlRule(std::string_view group, std::string_view procedureKey, std::string_view label) = 0;
};

// The store in use. Until one is set, everyone may run everything and no
// control has a rule.
void setStore(Store* store);
Store* store();

// Why a rights answer of this thread could not be read: the database's
// message for the first read of O_VERIFI, LEERSPR or LEERSCC the store
// could not make (a refused statement, a missing table) since the last
// TakeFault; empty when every read was made. A service that could not
// read answers closed: O_VERIFI 0 with no rights, LEERSPR "1" and LEERSCC
// "1 " (the control hidden). TakeFault answers the message and forgets it.
std::string TakeFault();

// The group of administrators. Administrators may run every procedure for
// which their group has no rights stored, and only they change rights.
inline constexpr const char* AdminGroup = "ADMI";

// A change of users or rights that was refused (not an administrator, a
// value that does not fit): the message says why; nothing was written.
class Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct UserRow {
  std::string user, group;
  bool administrator = false;
};
struct RightsRow {
  std::string group, procedureKey;
  Rights rights;
};
struct RuleRow {
  std::string group, procedureKey, label;
  std::string rule;  // SCCNOEJEC and SCCVER; two blanks: no rule
};

// The store on the module's tables (KUSR, KGRP, KDER, KCTL) of the
// database of gadu::database(), for one application. Every thread reads
// and writes through its own connection and record buffers.
class Database : public Store {
 public:
  explicit Database(std::string application);
  const std::string& application() const { return application_; }

  std::string groupOf(std::string_view user) override;
  bool isAdministrator(std::string_view user) override;
  bool rights(std::string_view group, std::string_view procedureKey, Rights& out) override;
  bool hasControlRules(std::string_view group, std::string_view procedureKey) override;
  std::string controlRule(std::string_view group, std::string_view procedureKey, std::string_view label) override;

  // Administration. Each change is made by `actor` and refused (Refused)
  // unless `actor` is an administrator; each runs in one transaction.
  // Groups are upper-cased; a group named for the first time is created.
  void addUser(std::string_view actor, std::string_view user, std::string_view group);
  void setRights(std::string_view actor, std::string_view group, std::string_view procedureKey, const Rights& r);
  // `rule` is two characters; two blanks remove the rule.
  void setControlRule(std::string_view actor, std::string_view group, std::string_view procedureKey,
                      std::string_view label, std::string_view rule);
  void setControlRules(std::string_view actor, const std::vector<RuleRow>& rules);

  std::vector<UserRow> users();
  std::vector<RightsRow> allRights();
  std::vector<RuleRow> rules(std::string_view procedureKey = {});  // all procedures when empty

  // On a database without administrators, makes `owner` the first one (in
  // the group ADMI). Answers true when it did.
  bool bootstrap(std::string_view owner);

 private:
  void requireAdministrator(std::string_view actor);
  void ensureGroup(const std::string& group, bool administrator);
  std::string application_;
};

// The application code: the setting TEVRA_APLICACION, "TEVRA" when unset.
std::string applicationSetting();
// The user of this run: the operating-system account on the embedded
// database, the authenticated role (current_user) on PostgreSQL.
std::string currentUser();
// The account that created the database: the owner of the SQLite file (the
// running account for an in-memory database), the owner of the database on
// PostgreSQL.
std::string databaseOwner();

// The host's start: opens the rights of KAJ:APLICACION (applicationSetting)
// on gadu::database(), makes the database's creator its first
// administrator, installs the store and fills KAJ:APLICACION, KAJ:USUARIO
// (`user`, or currentUser() when empty) and KAJ:GRUPO. Answers the store.
// On PostgreSQL a `user` other than the authenticated role is refused.
Database& start(std::string user = {});

}  // namespace kajto
