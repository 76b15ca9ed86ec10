// Who runs the program, who created the database, and the start of the
// rights at the host's start.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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
namespace {

std::string accountName(uid_t uid) {
  if (passwd* p = getpwuid(uid); p && p->pw_name && *p->pw_name) return p->pw_name;
  return std::to_string(uid);
}

std::string queryOne(const std::string& sql) {
  gadu::db::Statement& st = gadu::db::connection().prepare(sql);
  gadu::db::Run run(st);
  if (!st.step() || st.isNull(0)) return {};
  return std::string(st.getText(0));
}

// The path of an SQLite database URI; empty for an in-memory one.
std::string sqlitePath(std::string uri) {
  if (uri.rfind("sqlite:", 0) == 0) uri = uri.substr(7);
  if (uri.empty() || uri == ":memory:" || uri.rfind("file:", 0) == 0) return {};
  return uri;
}

}  // namespace

std::string applicationSetting() {
  const char* v = std::getenv("TEVRA_APLICACION");
  std::string app = v ? rt::trim(v) : std::string();
  if (app.empty()) app = "TEVRA";
  return rt::u8cut(app, 12);
}

std::string currentUser() {
  if (gadu::onPostgres()) return queryOne("SELECT CAST(current_user AS TEXT)");
  return accountName(geteuid());
}

std::string databaseOwner() {
  if (gadu::onPostgres())
    return queryOne(
        "SELECT CAST(pg_catalog.pg_get_userbyid(datdba) AS TEXT) FROM pg_catalog.pg_database "
        "WHERE datname = current_database()");
  std::string path = sqlitePath(gadu::database());
  struct stat st {};
  if (!path.empty() && stat(path.c_str(), &st) == 0) return accountName(st.st_uid);
  return accountName(geteuid());
}

Database& start(std::string user) {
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
  if (gadu::onPostgres() && !user.empty() && user != currentUser())
    throw Refused("En PostgreSQL el usuario es el rol autenticado (" + currentUser() + "), no '" + user + "'");
  // On the embedded database the user is the account that runs the
  // program: only an administrator may act as someone else.
  if (!gadu::onPostgres() && !user.empty() && user != currentUser() && !db->isAdministrator(currentUser()))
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
