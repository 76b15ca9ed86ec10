// tevra: the application's main program. Reads its settings, opens the
// database, finds the user, loads the module, calls TEVRA:INIT, runs a
// script through the scripted display or hands over to the Qt screen, and
// calls TEVRA:KILL.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "gadu/db.h"
#include "gadu/files.h"
#include "gadu/tables/catalogs.h"
#include "host/demo/demo.h"
#include "host/admin/admin.h"
#include "host/module.h"
#include "host/scriptrun.h"
#include "host/settings.h"
#include "kajto/kajto.h"
#include "runtime/window.h"
#ifdef TEVRA_WITH_QT
#include "host/qt/qthost.h"
#endif

namespace {

constexpr int kUsage = 2;
constexpr int kFailed = 1;

// Every table of the data module, created where missing.
void buildSchema() {
  for (const auto& name : gadu::tableNames()) {
    const gadu::TableEntry* t = gadu::findTable(name);
    if (!t || !t->def || t->def->group) continue;
    gadu::FileManager& f = gadu::access(name);
    if (f.Open() == gadu::Benign) f.Close();
  }
}

// On PostgreSQL, what the role lacks to use the module: on each table that
// exists, every privilege it lacks, asked one by one (read and write on the
// module's tables, read on the rights tables, which only administrators
// write, and on the data module's layout). Grouped by what is missing, as
// "SELECT, INSERT, UPDATE y DELETE en aob, ago; UPDATE en obr"; empty when
// nothing is.
std::string missingPrivileges() {
  std::vector<gadu::db::Dialect::TableUse> tables;
  for (const auto& name : gadu::tableNames()) {
    const gadu::TableEntry* t = gadu::findTable(name);
    if (t && t->def && !t->def->group) tables.push_back({t->def->prefix, !t->def->administered});
  }
  tables.push_back({"TV_SCHEMA", false});  // every start reads the layout
  gadu::db::Connection& c = gadu::db::connection();
  std::vector<std::pair<std::string, std::string>> groups;  // what is missing, on which tables
  for (const auto& m : c.dialect().missingPrivileges(c, tables)) {
    std::string what;
    for (std::size_t i = 0; i < m.privileges.size(); ++i)
      what += (i == 0 ? "" : i + 1 == m.privileges.size() ? " y " : ", ") + m.privileges[i];
    auto g = std::find_if(groups.begin(), groups.end(), [&](const auto& p) { return p.first == what; });
    if (g == groups.end())
      groups.emplace_back(what, m.table);
    else
      g->second += ", " + m.table;
  }
  std::string said;
  for (const auto& [what, on] : groups) said += (said.empty() ? "" : "; ") + what + " en " + on;
  return said;
}

// The database of the settings; on the default file's first run, with the
// demo rows. A database named in the settings is not made by accident: a
// file that is not there, or has no bytes, is refused unless --create asks
// for it; one that cannot be read is said to be unreadable.
bool openDatabase(const host::Settings& s) {
  namespace fs = std::filesystem;
  bool firstRun = false;
  if (s.defaultDatabase) {
    std::error_code ec;
    const fs::path folder = fs::path(s.database).parent_path();
    const bool made = !fs::exists(folder, ec);
    fs::create_directories(folder, ec);
    if (!ec && made) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);  // private
    if (ec) {
      std::cerr << "tevra: no se puede crear la carpeta de datos " << folder.string() << ": "
                << host::systemReason(ec) << "\n";
      return false;
    }
    firstRun = !fs::exists(s.database, ec);
    if (std::string problem = host::databaseFileProblem(s.database, s.database, firstRun || s.create);
        !problem.empty()) {
      std::cerr << "tevra: " << problem << "\n";
      return false;
    }
  } else if (std::string file = host::sqliteFile(s.database); !file.empty()) {
    if (std::string problem = host::databaseFileProblem(s.database, file, s.create); !problem.empty()) {
      std::cerr << "tevra: " << problem << "\n";
      return false;
    }
  }
  gadu::setDatabase(s.database);
  try {
    gadu::db::connection();
    if (s.create || firstRun) buildSchema();
    if (std::string missing = missingPrivileges(); !missing.empty()) {
      const std::string role = kajto::currentUser();
      std::cerr << "tevra: el rol " << role << " no tiene permiso para usar la base de datos; le falta: " << missing
                << "; pida al administrador que lo añada a un grupo (tevra users add " << role << " GRUPO)\n";
      return false;
    }
    if (firstRun && !s.create) {  // --create makes the schema only
      host::demo::fillCatalogs();
      host::demo::fillWorks();
      std::cerr << "tevra: se creó " << s.database << " con datos de demostración\n";
    }
  } catch (const gadu::db::DbError& e) {
    if (e.kind == gadu::db::DbError::Kind::Busy)
      std::cerr << "tevra: la base de datos " << host::shownDatabase(s.database)
                << " está ocupada por otra sesión; vuelva a intentarlo en unos momentos\n";
    else
      std::cerr << "tevra: " << host::databaseError(s.database, e.what()) << "\n";
    if (firstRun) {
      std::error_code ec;
      gadu::db::closeConnection();
      fs::remove(s.database, ec);
    }
    return false;
  } catch (const std::exception& e) {
    std::cerr << "tevra: " << host::databaseError(s.database, e.what()) << "\n";
    if (firstRun) {
      std::error_code ec;
      gadu::db::closeConnection();
      fs::remove(s.database, ec);  // a half-made first database is not left behind
    }
    return false;
  }
  return true;
}

#ifdef TEVRA_WITH_QT
int runScreen(const host::Settings& s, host::Module& m, const std::string& user, int argc, char** argv) {
  host::Screen& screen = host::screen();
  screen.module = m.table();
  screen.user = user;
  screen.database = host::shownDatabase(s.database);
  screen.script = s.script;
  screen.transcript = s.transcript;
  screen.screenshots = s.screenshots;
  screen.open = s.run;
  screen.request = s.request;
  return host::runQt(argc, argv);
}
#endif

int runScripted(const host::Settings& s, host::Module& m) {
  std::vector<display::Step> steps;
  try {
    steps = display::loadScript(s.script);
  } catch (const display::ScriptError& e) {
    std::cerr << "tevra: " << e.what() << "\n";
    return kUsage;
  }
  if (!s.run.empty()) steps.insert(steps.begin(), host::callStep(s.run, s.request));
  std::ofstream file;
  if (!s.transcript.empty()) {
    file.open(s.transcript);
    if (!file) {
      std::cerr << "tevra: no se puede escribir la transcripción " << s.transcript << "\n";
      return kUsage;
    }
  }
  std::ostream& out = s.transcript.empty() ? std::cout : file;
  m.init();
  int code = host::runScript(std::move(steps), host::moduleCaller(m), out, std::cerr);
  m.kill();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  {
    const char* env = std::getenv("TEVRA_DATABASE");
    std::string fallback = env && *env ? env : host::dataFolder() + "/tevra.db";
    int admin = host::adminMain(argc, argv, fallback);
    if (admin >= 0) return admin;
  }
  host::Settings s;
  try {
    s = host::readSettings(argc, argv);
  } catch (const host::UsageError& e) {
    std::cerr << "tevra: " << e.what() << "\n" << "Las opciones: tevra --help\n";
    return kUsage;
  }
  if (s.help) {
    std::cout << host::usage();
    return 0;
  }
  if (!s.today.empty()) {
    try {
      rt::setToday(rt::fromIsoDate(s.today));
    } catch (const rt::ValueError&) {
      std::cerr << "tevra: la fecha de hoy se escribe AAAA-MM-DD, no '" << s.today << "'\n";
      return kUsage;
    }
  }
  if (!s.log.empty()) rt::setLogFile(s.log);

  bool scripted = !s.script.empty() && s.display != "qt";
  if (!scripted && !s.create) {
#ifdef TEVRA_WITH_QT
    if (std::string why = host::noScreenReason(); !why.empty()) {
      std::cerr << "tevra: no hay pantalla donde mostrar las ventanas (" << why
                << "); ejecútelo con xvfb-run o con QT_QPA_PLATFORM=offscreen, o ejecute un guion con --script ARCHIVO\n";
      return kUsage;
    }
#else
    std::cerr << "tevra: este programa no tiene pantalla (se compiló sin Qt); ejecute un guion con --script ARCHIVO\n";
    return kUsage;
#endif
  }

  if (!openDatabase(s)) return kFailed;
  if (s.create) {
    std::cout << "tevra: el esquema de " << host::shownDatabase(s.database) << " está listo\n";
    return 0;
  }
  std::string user;
  try {
    kajto::start(s.user);
    gadu::Field* who = gadu::findField("KAJ:USUARIO");
    user = who ? who->clip() : s.user;
  } catch (const kajto::Refused& e) {
    std::cerr << "tevra: " << e.what() << "\n";
    return kFailed;
  } catch (const gadu::db::DbError& e) {
    if (e.kind == gadu::db::DbError::Kind::Busy)
      std::cerr << "tevra: la base de datos " << host::shownDatabase(s.database)
                << " está ocupada por otra sesión; vuelva a intentarlo en unos momentos\n";
    else
      std::cerr << "tevra: no se pueden leer los derechos del usuario: " << e.what() << "\n";
    return kFailed;
  } catch (const std::exception& e) {
    std::cerr << "tevra: no se pueden leer los derechos del usuario: " << e.what() << "\n";
    return kFailed;
  }

  try {
    host::Module m(host::modulePath(s, argv[0]));
    if (scripted) return runScripted(s, m);
#ifdef TEVRA_WITH_QT
    return runScreen(s, m, user, argc, argv);
#endif
  } catch (const rt::ProgramEnd&) {
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "tevra: " << e.what() << "\n";
    return kFailed;
  }
  return kFailed;
}
