// The rights store on the module's tables.
#include <map>

#include "gadu/db.h"
#include "gadu/files.h"
#include "kajto/kajto.h"
#include "kajto/tables.h"
#include "runtime/values.h"

namespace kajto {
namespace {

// The scans below use this to tell when a row no longer belongs to the application, procedure or
// group asked for.
bool sameFolded(std::string_view a, std::string_view b) { return gadu::fold(rt::clip(a)) == gadu::fold(rt::clip(b)); }

// A value with a control character (a line break would print as a line
// of its own in the lists) or that cannot be stored is refused without
// being repeated: `what` names it ("El nombre de usuario").
void refuseControlCharacters(std::string_view v, const std::string& what) {
  if (!rt::storableText(v))
    throw Refused(what + " tiene un carácter nulo o bytes que no son UTF-8 válidos; no se guardó nada.");
  if (rt::hasControlCharacter(v))
    throw Refused(what + " tiene un carácter de control (tabulador, salto de línea u otro); no se guardó nada.");
}

// Values as the tables keep them; each refuses what does not fit with a
// message for the administrator.
std::string groupCode(std::string_view g) {
  // The check sees the value as given, before any trimming. After it, \" ven \" becomes \"VEN\",
  // the one form in which groups are written and looked up. Lengths count characters, not bytes.
  refuseControlCharacters(g, "El grupo");
  std::string s = rt::upper(rt::trim(g));
  if (s.empty()) throw Refused("Falta el grupo");
  if (rt::u8len(s) > 4) throw Refused("El grupo '" + s + "' tiene más de 4 caracteres");
  if (s.find(' ') != std::string::npos) throw Refused("El grupo '" + s + "' no puede llevar espacios");
  return s;
}
std::string userName(std::string_view u) {
  refuseControlCharacters(u, "El nombre de usuario");
  // Unlike a group, a user name keeps its letter case; only the spaces around it go.
  std::string s = rt::trim(u);
  if (s.empty()) throw Refused("Falta el nombre del usuario");
  if (rt::u8len(s) > 30) throw Refused("El nombre de usuario '" + s + "' tiene más de 30 caracteres");
  return s;
}
std::string procedureKeyOf(std::string_view k) {
  refuseControlCharacters(k, "La clave del procedimiento");
  std::string s = rt::trim(k);
  if (s.empty()) throw Refused("Falta la clave del procedimiento");
  if (rt::u8len(s) > 25) throw Refused("La clave de procedimiento '" + s + "' tiene más de 25 caracteres");
  return s;
}
std::string controlLabel(std::string_view l) {
  refuseControlCharacters(l, "El nombre del control");
  std::string s = rt::trim(l);
  if (s.empty()) throw Refused("Falta el nombre del control");
  if (rt::u8len(s) > 41) throw Refused("El control '" + s + "' tiene más de 41 caracteres");
  return s;
}
std::string ruleOf(std::string_view r) {
  refuseControlCharacters(r, "La regla");
  // The rule is not trimmed, because the position of each character matters: \" 1\" and \"1 \" are
  // different rules. A single \"1\" is refused rather than padded by guess.
  if (rt::u8len(r) != 2) throw Refused("La regla '" + std::string(r) + "' debe tener exactamente 2 caracteres");
  return std::string(r);
}

// Loads a key value into a field; false when it cannot be a stored value.
bool put(gadu::Field& f, std::string_view v) {
  // Lookups use this so that a value too odd to be stored counts as not found instead of raising
  // an error.
  try {
    f = v;
    return true;
  } catch (const rt::ValueError&) {
    return false;
  }
}

// Opens a table for the scope of one operation.
class Opened {
 public:
  explicit Opened(gadu::FileManager& f) : f_(f) {
    // When Open fails the constructor throws and the destructor never runs, so Close is called
    // only for an Open that succeeded. Scopes on one table may nest: addUser holds KUSR while
    // groupOf opens it again.
    if (f_.Open() != gadu::Benign) throw std::runtime_error(f_.errorText());
  }
  ~Opened() { f_.Close(); }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;

 private:
  gadu::FileManager& f_;
};

// Whether a read found its row (Next: whether there was one more); a read
// the database refused (not a row that is not there, nor the end of the
// table) throws with the database's message, so that no answer, list or
// change is made from a read that did not happen.
bool found(gadu::FileManager& f, int answer) {
  if (answer == gadu::Benign) return true;
  if (f.errorCode() == gadu::Err::NotFound) return false;
  throw std::runtime_error(f.errorText().empty() ? "la tabla " + f.prefix() + " no se pudo leer" : f.errorText());
}

void check(gadu::FileManager& f, int answer) {
  // Stricter than found(): here any answer but Benign is an error, a missing row included. It is
  // meant for writes and for rows that must exist.
  if (answer != gadu::Benign) throw Refused(f.errorText());
}

std::string firstChar(const gadu::Field& f) {
  // An empty field counts as a space, so two of these joined always make a two-character rule:
  // \"\" and \"1\" give \" 1\".
  std::string s = f.str();
  return s.empty() ? std::string(" ") : rt::u8cut(s, 1);
}

}  // namespace

Database::Database(std::string application) : application_(rt::clip(application)) {}

// Answers an empty string for a user who is unknown or whose name cannot be stored; a failed read
// throws. The KUSR record is shared, so a caller that has values in it loses them here.
std::string Database::groupOf(std::string_view user) {
  Opened o(ACCESS_KUSR);
  KUSR.clear();
  if (!put(KUSR.USUARIO, rt::trim(user))) return {};
  if (!found(ACCESS_KUSR, ACCESS_KUSR.TryFetch(KUSR.KUSRLLAVE))) return {};
  return KUSR.GRUPO.clip();
}

bool Database::isAdministrator(std::string_view user) {
  // Takes two reads, the user's group and then that group's ADMIN mark. A user without a group, or
  // with a group that has no KGRP row, is not an administrator.
  std::string group = groupOf(user);
  if (group.empty()) return false;
  Opened o(ACCESS_KGRP);
  KGRP.clear();
  KGRP.GRUPO = group;
  return found(ACCESS_KGRP, ACCESS_KGRP.TryFetch(KGRP.KGRPLLAVE)) && KGRP.ADMIN.n() != 0;
}

// True means that out holds an answer, not that running is allowed. A stored row wins even for
// administrators: with EJECUTAR at 0 they get run = false. False means nothing is stored and the
// group is not an administrators' group.
bool Database::rights(std::string_view group, std::string_view procedureKey, Rights& out) {
  {
    Opened o(ACCESS_KDER);
    KDER.clear();
    if (put(KDER.APLICACION, application_) && put(KDER.GRUPO, rt::upper(rt::trim(group))) &&
        put(KDER.PROCESO, rt::trim(procedureKey)) && found(ACCESS_KDER, ACCESS_KDER.TryFetch(KDER.KDERLLAVE))) {
      out.run = KDER.EJECUTAR.n() != 0;
      out.add = KDER.A_ADI.n() != 0;
      out.change = KDER.A_MOD.n() != 0;
      out.erase = KDER.A_BOR.n() != 0;
      out.viewOnly = KDER.A_VERONLY.n() != 0;
      return true;
    }
  }
  // Administrators run, add, change and delete wherever nothing is stored.
  Opened o(ACCESS_KGRP);
  KGRP.clear();
  if (!put(KGRP.GRUPO, rt::upper(rt::trim(group)))) return false;
  if (!found(ACCESS_KGRP, ACCESS_KGRP.TryFetch(KGRP.KGRPLLAVE)) || KGRP.ADMIN.n() == 0) return false;
  // The grant is whatever a default Rights holds, so changing those defaults changes what
  // administrators may do.
  out = Rights{};
  return true;
}

bool Database::hasControlRules(std::string_view group, std::string_view procedureKey) {
  Opened o(ACCESS_KCTL);
  KCTL.clear();
  if (!put(KCTL.APLICACION, application_) || !put(KCTL.PROCESO, rt::trim(procedureKey))) return false;
  std::string g = rt::upper(rt::trim(group));
  if (!put(KCTL.GRUPO, g)) return false;
  // With CONTROL left empty, the scan starts ahead of the first label. An empty group takes the
  // key without GRUPO and so asks about any group.
  ACCESS_KCTL.Set(g.empty() ? KCTL.KCTLLLAVE1 : KCTL.KCTLLLAVE);
  if (!found(ACCESS_KCTL, ACCESS_KCTL.Next())) return false;
  // Next() gives the first row from that position on, which may belong to another procedure or
  // group, so one read and this comparison settle the question.
  return sameFolded(KCTL.APLICACION.str(), application_) && sameFolded(KCTL.PROCESO.str(), procedureKey) &&
         (g.empty() || sameFolded(KCTL.GRUPO.str(), g));
}

std::string Database::controlRule(std::string_view group, std::string_view procedureKey, std::string_view label) {
  Opened o(ACCESS_KCTL);
  KCTL.clear();
  // Two spaces stand both for no stored rule and for a key that cannot be stored; the caller
  // cannot tell them apart.
  if (!put(KCTL.APLICACION, application_) || !put(KCTL.PROCESO, rt::trim(procedureKey)) ||
      !put(KCTL.GRUPO, rt::upper(rt::trim(group))) || !put(KCTL.CONTROL, rt::trim(label)))
    return "  ";
  if (!found(ACCESS_KCTL, ACCESS_KCTL.TryFetch(KCTL.KCTLLLAVE))) return "  ";
  return firstChar(KCTL.SCCNOEJEC) + firstChar(KCTL.SCCVER);
}

// ---- administration ------------------------------------------------------------

void Database::requireAdministrator(std::string_view actor) {
  // The public changes call this inside their transaction and before their first write, so a
  // refusal leaves nothing to undo.
  if (!isAdministrator(actor))
    throw Refused("El usuario '" + rt::trim(actor) +
                  "' no es administrador: solo un administrador cambia usuarios y derechos");
}

// Expects a code already shaped by groupCode. A group that exists is left as it is, so the
// administrator flag counts only when the group is created here.
void Database::ensureGroup(const std::string& group, bool administrator) {
  Opened o(ACCESS_KGRP);
  KGRP.clear();
  KGRP.GRUPO = group;
  if (ACCESS_KGRP.TryFetch(KGRP.KGRPLLAVE) == gadu::Benign) return;
  ACCESS_KGRP.PrimeRecord();
  // The key is set again after PrimeRecord, so the insert does not depend on what that call leaves
  // in the record.
  KGRP.GRUPO = group;
  KGRP.NOMBRE = administrator ? "Administradores" : group;
  KGRP.ADMIN = administrator ? 1 : 0;
  check(ACCESS_KGRP, ACCESS_KGRP.TryInsert());
}

// Adds the user, or moves an existing one to the given group. Names are checked before the
// transaction opens, and the commit at the end is the only one, so a refusal after the update
// relies on the transaction to drop it.
void Database::addUser(std::string_view actor, std::string_view user, std::string_view group) {
  std::string u = userName(user), g = groupCode(group);
  gadu::Transaction tx;
  requireAdministrator(actor);
  ensureGroup(g, g == AdminGroup);
  Opened o(ACCESS_KUSR);
  KUSR.clear();
  KUSR.USUARIO = u;
  if (ACCESS_KUSR.TryFetch(KUSR.KUSRLLAVE) == gadu::Benign) {
    // This must be asked before the group changes. It also overwrites the shared KUSR record,
    // which is why the user is fetched again below before the update.
    bool wasAdmin = isAdministrator(u);
    KUSR.clear();
    KUSR.USUARIO = u;
    check(ACCESS_KUSR, ACCESS_KUSR.TryFetch(KUSR.KUSRLLAVE));
    KUSR.GRUPO = g;
    check(ACCESS_KUSR, ACCESS_KUSR.TryUpdate());
    if (wasAdmin) {
      bool anyAdmin = false;
      // Counted after the update, so the list already shows the new group. If the only
      // administrator moves to group VEN, no row is marked administrator and the change is
      // refused.
      for (const UserRow& r : users()) anyAdmin = anyAdmin || r.administrator;
      if (!anyAdmin) throw Refused("'" + u + "' es el último administrador: no puede dejar de serlo");
    }
  } else {
    ACCESS_KUSR.PrimeRecord();
    KUSR.USUARIO = u;
    KUSR.GRUPO = g;
    check(ACCESS_KUSR, ACCESS_KUSR.TryInsert());
  }
  // On a server the user is a role: its membership follows the group, in
  // the same transaction.
  gadu::db::Connection& c = gadu::db::connection();
  try {
    // isAdministrator reads the group just written, so the role follows the new state and not the
    // old one.
    c.dialect().grantUser(c, u, isAdministrator(u));
  } catch (const gadu::db::DbError& e) {
    // Errors of kind Other become a refusal with the database's message; the other kinds pass on
    // unchanged for the caller to tell apart.
    if (e.kind != gadu::db::DbError::Kind::Other) throw;
    throw Refused(e.what());
  }
  tx.commit();
}

void Database::setRights(std::string_view actor, std::string_view group, std::string_view procedureKey,
                         const Rights& r) {
  std::string g = groupCode(group), k = procedureKeyOf(procedureKey);
  gadu::Transaction tx;
  requireAdministrator(actor);
  ensureGroup(g, g == AdminGroup);
  Opened o(ACCESS_KDER);
  KDER.clear();
  KDER.APLICACION = application_;
  KDER.GRUPO = g;
  KDER.PROCESO = k;
  // A failed read throws here instead of passing for a missing row, which would lead to an insert.
  const bool stored = found(ACCESS_KDER, ACCESS_KDER.TryFetch(KDER.KDERLLAVE));
  if (!stored) {
    ACCESS_KDER.PrimeRecord();
    KDER.APLICACION = application_;
    KDER.GRUPO = g;
    KDER.PROCESO = k;
  }
  // All five flags are written every time, so r replaces the stored rights and is not merged with
  // them.
  KDER.EJECUTAR = r.run ? 1 : 0;
  KDER.A_ADI = r.add ? 1 : 0;
  KDER.A_MOD = r.change ? 1 : 0;
  KDER.A_BOR = r.erase ? 1 : 0;
  KDER.A_VERONLY = r.viewOnly ? 1 : 0;
  check(ACCESS_KDER, stored ? ACCESS_KDER.TryUpdate() : ACCESS_KDER.TryInsert());
  tx.commit();
}

void Database::setControlRule(std::string_view actor, std::string_view group, std::string_view procedureKey,
                              std::string_view label, std::string_view rule) {
  setControlRules(actor, {RuleRow{std::string(group), std::string(procedureKey), std::string(label), std::string(rule)}});
}

void Database::setControlRules(std::string_view actor, const std::vector<RuleRow>& rules) {
  struct Clean {
    std::string group, key, label, rule;
  };
  // Every rule is checked and shaped before the transaction starts, so one bad entry in the list
  // stops the call before anything is written.
  std::vector<Clean> clean;
  for (const RuleRow& r : rules)
    clean.push_back({groupCode(r.group), procedureKeyOf(r.procedureKey), controlLabel(r.label), ruleOf(r.rule)});
  gadu::Transaction tx;
  requireAdministrator(actor);
  for (const Clean& c : clean) {
    ensureGroup(c.group, c.group == AdminGroup);
    Opened o(ACCESS_KCTL);
    KCTL.clear();
    KCTL.APLICACION = application_;
    KCTL.PROCESO = c.key;
    KCTL.GRUPO = c.group;
    KCTL.CONTROL = c.label;
    // A rule whose read failed is neither taken for absent (a rule to
    // remove would stay, said removed) nor added a second time.
    const bool stored = found(ACCESS_KCTL, ACCESS_KCTL.TryFetch(KCTL.KCTLLLAVE));
    // A blank rule is kept as no row at all. If none is stored, there is nothing to do and the
    // loop goes on.
    if (rt::clip(c.rule).empty()) {
      if (stored) check(ACCESS_KCTL, ACCESS_KCTL.TryDelete());
      continue;
    }
    if (!stored) {
      ACCESS_KCTL.PrimeRecord();
      KCTL.APLICACION = application_;
      KCTL.PROCESO = c.key;
      KCTL.GRUPO = c.group;
      KCTL.CONTROL = c.label;
    }
    // Splits by character as the editor does: \"1 \" puts \"1\" in SCCNOEJEC and a space in
    // SCCVER.
    KCTL.SCCNOEJEC = rt::u8cut(c.rule, 1);
    KCTL.SCCVER = c.rule.substr(rt::u8cut(c.rule, 1).size());
    check(ACCESS_KCTL, stored ? ACCESS_KCTL.TryUpdate() : ACCESS_KCTL.TryInsert());
  }
  tx.commit();
}

std::vector<UserRow> Database::users() {
  // The groups are read first, so each user's mark comes from memory and not from another read.
  std::map<std::string, bool> admin;
  {
    Opened o(ACCESS_KGRP);
    ACCESS_KGRP.Set(KGRP.KGRPLLAVE, false);
    while (found(ACCESS_KGRP, ACCESS_KGRP.Next())) admin[KGRP.GRUPO.clip()] = KGRP.ADMIN.n() != 0;
  }
  std::vector<UserRow> out;
  Opened o(ACCESS_KUSR);
  ACCESS_KUSR.Set(KUSR.KUSRLLAVE, false);
  while (found(ACCESS_KUSR, ACCESS_KUSR.Next())) {
    std::string g = KUSR.GRUPO.clip();
    // The count test keeps a group without a KGRP row from being added to the map; its users are
    // listed as not administrators.
    out.push_back({KUSR.USUARIO.clip(), g, admin.count(g) && admin[g]});
  }
  return out;
}

std::vector<RightsRow> Database::allRights() {
  std::vector<RightsRow> out;
  Opened o(ACCESS_KDER);
  ACCESS_KDER.Set(KDER.KDERLLAVE, false);
  while (found(ACCESS_KDER, ACCESS_KDER.Next())) {
    // The walk covers the whole table, so rows of other applications are skipped and do not end
    // it.
    if (!sameFolded(KDER.APLICACION.str(), application_)) continue;
    out.push_back({KDER.GRUPO.clip(), KDER.PROCESO.clip(),
                   Rights{KDER.EJECUTAR.n() != 0, KDER.A_ADI.n() != 0, KDER.A_MOD.n() != 0, KDER.A_BOR.n() != 0,
                          KDER.A_VERONLY.n() != 0}});
  }
  return out;
}

std::vector<RuleRow> Database::rules(std::string_view procedureKey) {
  std::vector<RuleRow> out;
  Opened o(ACCESS_KCTL);
  KCTL.clear();
  // A blank procedure key asks for the rules of all the application's procedures.
  bool one = !rt::trim(procedureKey).empty();
  if (one) {
    if (!put(KCTL.APLICACION, application_) || !put(KCTL.PROCESO, rt::trim(procedureKey))) return out;
    // GRUPO and CONTROL are still empty from clear(), so the scan begins before the procedure's
    // first rule.
    ACCESS_KCTL.Set(KCTL.KCTLLLAVE);
  } else {
    ACCESS_KCTL.Set(KCTL.KCTLLLAVE, false);
  }
  while (found(ACCESS_KCTL, ACCESS_KCTL.Next())) {
    if (!sameFolded(KCTL.APLICACION.str(), application_)) {
      // The key orders rows by application and then procedure, so when one procedure is wanted the
      // first foreign row ends the scan. A full walk may still meet this application later and
      // goes on.
      if (one) break;
      continue;
    }
    if (one && !sameFolded(KCTL.PROCESO.str(), procedureKey)) break;
    out.push_back({KCTL.GRUPO.clip(), KCTL.PROCESO.clip(), KCTL.CONTROL.clip(),
                   firstChar(KCTL.SCCNOEJEC) + firstChar(KCTL.SCCVER)});
  }
  return out;
}

// True only when this call made the administrators' group and put the owner in it; false when the
// group was already there.
bool Database::bootstrap(std::string_view owner) {
  std::string u = userName(owner);
  // Every start but the first finds the administrators by a read and
  // writes nothing.
  {
    Opened o(ACCESS_KGRP);
    KGRP.clear();
    KGRP.GRUPO = AdminGroup;
    if (ACCESS_KGRP.TryFetch(KGRP.KGRPLLAVE) == gadu::Benign) return false;
  }
  gadu::Transaction tx;
  {
    Opened o(ACCESS_KGRP);
    KGRP.clear();
    KGRP.GRUPO = AdminGroup;
    // Looked up again inside the transaction, because another run may have added the group since
    // the first read.
    if (ACCESS_KGRP.TryFetch(KGRP.KGRPLLAVE) == gadu::Benign) return false;
    ACCESS_KGRP.PrimeRecord();
    KGRP.GRUPO = AdminGroup;
    KGRP.NOMBRE = "Administradores";
    KGRP.ADMIN = 1;
    // Another run that made the first administrator at the same moment
    // holds the group: it is theirs.
    if (ACCESS_KGRP.TryInsert() != gadu::Benign) return false;
  }
  Opened o(ACCESS_KUSR);
  KUSR.clear();
  KUSR.USUARIO = u;
  // An owner who is already a user is moved to the administrators' group; otherwise the user is
  // added.
  if (ACCESS_KUSR.TryFetch(KUSR.KUSRLLAVE) == gadu::Benign) {
    KUSR.GRUPO = AdminGroup;
    check(ACCESS_KUSR, ACCESS_KUSR.TryUpdate());
  } else {
    ACCESS_KUSR.PrimeRecord();
    KUSR.USUARIO = u;
    KUSR.GRUPO = AdminGroup;
    check(ACCESS_KUSR, ACCESS_KUSR.TryInsert());
  }
  // On a server the first administrator also joins the administrators'
  // role, where this session may give it (the owner of the tables, who
  // made the roles, has every privilege without it).
  gadu::db::Connection& c = gadu::db::connection();
  if (!c.dialect().roleNames(c).first.empty()) {
    // The savepoint confines a failed grant to itself: the error is dropped, and the group and
    // user written above are still committed.
    gadu::Savepoint role(c, true);
    try {
      c.dialect().grantUser(c, u, true, true);
      role.commit();
    } catch (const gadu::db::DbError&) {
    }
  }
  tx.commit();
  return true;
}

}  // namespace kajto
