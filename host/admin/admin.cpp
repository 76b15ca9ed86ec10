/*
 * Runs the users and rights commands of the command line against the database's access tables. The
 * command word is looked for first, and a line without one is handed back with -1 before anything
 * else happens. The line is then parsed and checked in full, the database is chosen and connected,
 * and the acting user is settled; only after that does a command read or write through
 * kajto::Database. Errors travel as exceptions: a Usage prints the help and gives 2, a refusal or
 * other failure gives 1, and success gives 0.
 */
#include "host/admin/admin.h"

#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "gadu/db.h"
#include "gadu/files.h"
#include "host/admin/procedures.h"
#include "host/settings.h"
#include "kajto/kajto.h"
#include "runtime/values.h"

namespace host {
namespace {

const char* const kUsage =
    "Uso:\n"
    "  tevra users add NOMBRE GRUPO\n"
    "  tevra users list\n"
    "  tevra rights set GRUPO CLAVE run=1 add=1 change=1 delete=1 view=0\n"
    "  tevra rights control GRUPO CLAVE CONTROL REGLA   (REGLA de dos caracteres, por ejemplo 1D)\n"
    "  tevra rights list\n"
    "Opciones: --database URI; --user NOMBRE (solo en la base SQLite)\n";

// Thrown for a badly written command line. It does not derive from std::exception, so it needs its
// own catch clause.
struct Usage {
  std::string text;
};

// words holds the command, its verb and their arguments in order. An option that was not given
// stays nullopt, which differs from one given as empty.
struct Command {
  std::vector<std::string> words;
  std::optional<std::string> database, user;
};

Command parse(int argc, char** argv) {
  Command c;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes both "--user ANA" and "--user=ANA", moving i past the value in the first form. The
    // equals sign is part of the comparison, so "--username" does not match and ends as an unknown
    // option.
    auto option = [&](const char* name, std::optional<std::string>& into) {
      std::string n = name;
      if (a == n) {
        if (i + 1 >= argc) throw Usage{"Falta el valor de " + n};
        if (into) throw Usage{n + " aparece dos veces"};
        into = argv[++i];
        return true;
      }
      if (a.rfind(n + "=", 0) == 0) {
        if (into) throw Usage{n + " aparece dos veces"};
        into = a.substr(n.size() + 1);
        return true;
      }
      return false;
    };
    if (option("--database", c.database) || option("--user", c.user)) continue;
    if (a.rfind("--", 0) == 0) throw Usage{"Opción desconocida: " + a};
    c.words.push_back(a);
  }
  return c;
}

bool flag(const std::string& v, const std::string& name) {
  if (v == "1") return true;
  if (v == "0") return false;
  throw Usage{"El valor de " + name + " debe ser 0 o 1: '" + v + "'"};
}

// The five rights may come in any order, but each exactly once. An empty optional in the map means
// not seen yet.
kajto::Rights parseRights(const std::vector<std::string>& args) {
  std::map<std::string, std::optional<bool>> seen{
      {"run", {}}, {"add", {}}, {"change", {}}, {"delete", {}}, {"view", {}}};
  for (const std::string& a : args) {
    auto eq = a.find('=');
    std::string name = a.substr(0, eq);
    // count() is asked before seen[name] is used, because operator[] would add the unknown name to
    // the map.
    if (eq == std::string::npos || !seen.count(name))
      throw Usage{"Derecho no válido: '" + a + "' (se esperan run=, add=, change=, delete=, view=)"};
    // This tests whether a value is present, not what it is, so "run=0 run=1" is refused too.
    if (seen[name]) throw Usage{"El derecho " + name + " aparece dos veces"};
    seen[name] = flag(a.substr(eq + 1), name);
  }
  for (const auto& [name, v] : seen)
    if (!v) throw Usage{"Falta el derecho " + name + "=0|1"};
  // The values go in by position, so this order must follow the members of kajto::Rights.
  return kajto::Rights{*seen["run"], *seen["add"], *seen["change"], *seen["delete"], *seen["view"]};
}

// A value of the command line with a control character is refused
// without being repeated.
void refuseControlCharacters(const std::string& value) {
  if (rt::hasControlCharacter(value))
    throw kajto::Refused(
        "Un nombre de la orden tiene un carácter de control (tabulador, salto de línea u otro); no se guardó nada.");
}

// The module's procedure of that key, or a refusal naming the key.
const ProcedureControls& procedureOf(const std::string& key) {
  const ProcedureControls* p = findProcedure(key);
  if (!p) throw kajto::Refused("TEVRA no tiene ningún procedimiento de clave '" + key + "'");
  return *p;
}

// The control of that label in the procedure, as the procedure names it,
// or a refusal naming the label.
std::string controlOf(const ProcedureControls& p, const std::string& label) {
  // The procedure's own spelling of the label is returned, and the caller stores that instead of
  // the word typed.
  if (const char* c = findControl(p, label)) return c;
  std::string known;
  for (const char* c : p.controls) known += (known.empty() ? "" : " ") + std::string(c);
  throw kajto::Refused("El procedimiento " + std::string(p.key) + " no tiene el control '" + label + "'" +
                       (known.empty() ? std::string(" (no tiene controles con reglas)") : " (sus controles: " + known + ")"));
}

// A stored value as listed: a control character (a row written before
// they were refused, or by other means) shows as "?", so that each row is
// one line.
std::string shown(const std::string& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Without the unsigned cast, bytes from 0x80 up could be negative, fall below 0x20 and turn
    // every accented letter into question marks.
    const auto c = static_cast<unsigned char>(v[i]);
    // In UTF-8 the control characters U+0080 to U+009F take two bytes, the first being 0xC2. Such
    // a pair becomes a single "?", and i skips its second byte.
    if (c == 0xC2 && i + 1 < v.size() && rt::hasControlCharacter(v.substr(i, 2))) {
      out += '?';
      ++i;
    } else {
      out += (c < 0x20 || c == 0x7F) ? '?' : v[i];
    }
  }
  return out;
}

void listUsers(kajto::Database& db, std::ostream& out) {
  // setw applies to the next item only and counts bytes, so it is repeated for each column and an
  // accented name shifts the rest of its line.
  out << std::left << std::setw(31) << "Usuario" << "Grupo\n";
  for (const auto& u : db.users())
    out << std::left << std::setw(31) << shown(u.user) << std::setw(5) << shown(u.group)
        << (u.administrator ? "administrador" : "") << "\n";
}

void list(kajto::Database& db, std::ostream& out) {
  out << "Usuarios\n";
  for (const auto& u : db.users())
    out << "  " << std::left << std::setw(31) << shown(u.user) << std::setw(5) << shown(u.group)
        << (u.administrator ? "administrador" : "") << "\n";
  out << "Derechos de la aplicación " << db.application() << " (run add change delete view)\n";
  for (const auto& r : db.allRights())
    out << "  " << std::left << std::setw(5) << shown(r.group) << std::setw(26) << shown(r.procedureKey)
        << r.rights.run << " "
        << r.rights.add << " " << r.rights.change << " " << r.rights.erase << " " << r.rights.viewOnly << "\n";
  out << "Reglas de los controles\n";
  for (const auto& r : db.rules())
    out << "  " << std::left << std::setw(5) << shown(r.group) << std::setw(26) << shown(r.procedureKey)
        << std::setw(42) << shown(r.label) << "'" << shown(r.rule) << "'\n";
}

}  // namespace

int adminMain(int argc, char** argv, const std::string& defaultDatabase) {
  return adminMain(argc, argv, std::cout, std::cerr, defaultDatabase);
}

// Returns -1 when the line holds no command of this module, with nothing printed or opened.
int adminMain(int argc, char** argv, std::ostream& out, std::ostream& err, const std::string& defaultDatabase) {
  // The first word that is neither an option nor an option's value names
  // the command.
  // After other options it must be followed by one of its verbs, so that
  // the value of an option of the program ("--script rights") is not taken
  // for a command.
  std::string first;
  int at = 0;
  for (int i = 1; i < argc && first.empty(); ++i) {
    std::string a = argv[i];
    if (a == "--database" || a == "--user") {
      ++i;
    } else if (a.rfind("--", 0) != 0) {
      first = a;
      at = i;
    }
  }
  if (first != "users" && first != "rights") return -1;
  // "--script rights" has the word at position 2 with no verb after it, so it gives -1. A command
  // in position 1 skips this test, and a wrong verb there is reported as a usage error.
  if (at > 1) {
    std::string verb = at + 1 < argc ? argv[at + 1] : "";
    bool known = first == "users" ? (verb == "add" || verb == "list") : (verb == "set" || verb == "control" || verb == "list");
    if (!known) return -1;
  }
  Command cmd;
  std::string database;
  try {
    cmd = parse(argc, argv);
    const auto& w = cmd.words;
    // The exact word counts are what allow the fixed indexes below: "rights set" has two words, a
    // group, a key and five rights, 9 in all.
    bool known = (w.size() == 4 && w[0] == "users" && w[1] == "add") ||
                 (w.size() == 2 && w[0] == "users" && w[1] == "list") ||
                 (w.size() == 9 && w[0] == "rights" && w[1] == "set") ||
                 (w.size() == 6 && w[0] == "rights" && w[1] == "control") ||
                 (w.size() == 2 && w[0] == "rights" && w[1] == "list");
    if (!known) throw Usage{"Orden no reconocida"};
    // The result is dropped here; the call makes a wrong right fail before the database is
    // touched.
    if (w[1] == "set") parseRights({w.begin() + 4, w.end()});
    // "--database=" with nothing after it counts as given, so it is refused below instead of
    // falling back to the default.
    database = cmd.database ? *cmd.database : defaultDatabase;
    if (database.empty()) throw Usage{"Indique la base de datos con --database URI"};
    if (std::string file = sqliteFile(database); !file.empty()) {
      if (std::string problem = databaseFileProblem(database, file, false); !problem.empty()) {
        err << "tevra: " << problem << "\n";
        return 1;
      }
    }
    if (gadu::database() != database) {
      gadu::setDatabase(database);
      gadu::resetThread();
    }
  } catch (const Usage& u) {
    err << "tevra: " << u.text << "\n" << kUsage;
    return 2;
  }

  const auto& w = cmd.words;
  try {
    // Connecting has its own try block so that a failure here is worded by databaseError.
    gadu::db::connection();
  } catch (const std::exception& e) {
    err << "tevra: " << databaseError(database, e.what()) << "\n";
    return 1;
  }
  try {
    // Names, groups, keys and labels are printed back in lists and
    // messages: one with a control character could forge a line there.
    for (std::size_t i = 2; i < w.size(); ++i) refuseControlCharacters(w[i]);
    if (cmd.user) refuseControlCharacters(*cmd.user);
    std::string actor;
    if (gadu::db::connection().dialect().userIsSessionRole()) {
      // Where the session role is the user, --user is refused rather than ignored, so nobody
      // believes the command ran under another name.
      if (cmd.user) {
        err << "tevra: en PostgreSQL el usuario es el rol autenticado; --user no se admite\n";
        return 2;
      }
      actor = kajto::currentUser();
    } else {
      actor = cmd.user ? *cmd.user : kajto::currentUser();
    }
    kajto::Database db(kajto::applicationSetting());
    db.bootstrap(kajto::databaseOwner());
    // Acting under one's own name passes without this test; acting as someone else requires the
    // account itself to be an administrator.
    if (actor != kajto::currentUser() && !db.isAdministrator(kajto::currentUser()))
      throw kajto::Refused("La cuenta '" + kajto::currentUser() +
                           "' no es administradora de esta base de datos: no puede actuar como '" + actor + "'");
    if (w[0] == "users" && w[1] == "list") {
      if (!db.isAdministrator(actor))
        throw kajto::Refused("El usuario '" + actor + "' no es administrador: solo un administrador consulta los usuarios");
      listUsers(db, out);
    } else if (w[0] == "users") {
      db.addUser(actor, w[2], w[3]);
      // The group is read back from the database, so the message shows what is stored and not what
      // was typed.
      out << "Usuario " << w[2] << " en el grupo " << db.groupOf(w[2]) << "\n";
    } else if (w[1] == "set") {
      const ProcedureControls& p = procedureOf(w[3]);
      db.setRights(actor, w[2], p.key, parseRights({w.begin() + 4, w.end()}));
      out << "Derechos del grupo " << rt::upper(w[2]) << " en " << p.key << " guardados\n";
    } else if (w[1] == "control") {
      const ProcedureControls& p = procedureOf(w[3]);
      // An unknown label throws here, before setControlRule is reached.
      const std::string label = controlOf(p, w[4]);
      db.setControlRule(actor, w[2], p.key, label, w[5]);
      out << "Regla '" << w[5] << "' del grupo " << rt::upper(w[2]) << " para " << label << " en " << p.key << " guardada\n";
    } else {
      // Only "rights list" can get here, since the check of the words let no other form through.
      if (!db.isAdministrator(actor))
        throw kajto::Refused("El usuario '" + actor + "' no es administrador: solo un administrador consulta los derechos");
      list(db, out);
    }
    return 0;
  } catch (const Usage& u) {
    err << "tevra: " << u.text << "\n" << kUsage;
    return 2;
  } catch (const kajto::Refused& e) {
    err << "tevra: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    err << "tevra: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace host
