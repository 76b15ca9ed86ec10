// Who runs the program, who created the database, and the start of the
// rights at the host's start.
#include <cstdlib>
#include <memory>
#include <mutex>

#include "gadu/db.h"
#include "gadu/files.h"
#include "gadu/tables/globals.h"
#include "kajto/kajto.h"
#include "kajto/tables.h"
#include "runtime/values.h"

namespace kajto {

std::string applicationSetting() {
  const char* v = std::getenv("TEVRA_APLICACION");
  std::string app = v ? rt::trim(v) : std::string();
  if (app.empty()) app = "TEVRA";
  return rt::u8cut(app, 12);
}

std::string currentUser() {
  gadu::db::Connection& c = gadu::db::connection();
  return c.dialect().sessionUser(c);
}

std::string databaseOwner() {
  gadu::db::Connection& c = gadu::db::connection();
  return c.dialect().databaseOwner(c);
}

Database& start(std::string user) {
  // The name is stamped on what the session saves and printed in messages:
  // one with a control character is refused without being repeated.
  if (rt::hasControlCharacter(user) || !rt::storableText(user))
    throw Refused("El nombre de usuario tiene un carácter de control o bytes que no son texto; no se inicia la sesión");
  static std::mutex m;
  static std::unique_ptr<Database> db;
  std::lock_guard<std::mutex> lock(m);
  std::string app = applicationSetting();
  if (!db || db->application() != app) {
    auto fresh = std::make_unique<Database>(app);
    db.swap(fresh);
    // The previous store stays alive: another thread may still be using it.
    if (fresh) static_cast<void>(fresh.release());
  }
  setStore(db.get());
  db->bootstrap(databaseOwner());
  const bool role = gadu::db::connection().dialect().userIsSessionRole();
  if (role && !user.empty() && user != currentUser())
    throw Refused("En PostgreSQL el usuario es el rol autenticado (" + currentUser() + "), no '" + user + "'");
  // On the embedded database the user is the account that runs the
  // program: only an administrator may act as someone else.
  if (!role && !user.empty() && user != currentUser() && !db->isAdministrator(currentUser()))
    throw Refused("La cuenta '" + currentUser() + "' no es administradora de esta base de datos: no puede actuar como '" +
                  user + "'");
  if (user.empty()) user = currentUser();
  KAJ.APLICACION = app;
  KAJ.USUARIO = rt::u8cut(user, static_cast<std::size_t>(KAJ.USUARIO.def().capacity()));
  // The application's user, stamped on what the procedures save: the same
  // name, for every thread of the session.
  GLO.USUARIO = rt::u8cut(user, static_cast<std::size_t>(GLO.USUARIO.def().capacity()));
  KAJ.GRUPO = rt::u8cut(db->groupOf(user), 4);
  return *db;
}

}  // namespace kajto
