/*
 * Turns the command line and the environment into one Settings value, finds the module to load,
 * and explains in Spanish why a database cannot be opened. Options win over environment variables,
 * which win over defaults, and combinations are checked once all values are settled. The database
 * helpers share one reading of the URI: a PostgreSQL scheme, or else an SQLite path with or
 * without "sqlite:". Messages show the database through shownDatabase or as a bare file path.
 */
#include "host/settings.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace host {

namespace {

// Unset and empty variables both give "", which lets callers test with empty(); building a string
// from getenv's null would be undefined.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

// Keep this text in step with readSettings, which also accepts --open, -h and --display scripted.
// The users and rights forms are not read there: it would refuse "users" as an unknown argument.
const char* usage() {
  return "Uso: tevra [opciones]\n"
         "  --database URI       archivo SQLite (sqlite:RUTA o una ruta) o postgresql://usuario@servidor:puerto/base\n"
         "                       (por omisión: $TEVRA_DATABASE, si no ~/.local/share/tevra/tevra.db)\n"
         "  --user NOMBRE        actuar como NOMBRE (solo en la base SQLite incorporada; en PostgreSQL el\n"
         "                       usuario es el rol autenticado)\n"
         "  --create             crear el esquema de la base de datos y terminar\n"
         "  --run SIMBOLO        abrir un procedimiento exportado, por ejemplo TEVR:BRWCIU@F (--request N)\n"
         "  --script ARCHIVO     ejecutar un guion con la pantalla guionada (termina con 0 cuando llega al\n"
         "                       final y se cumple cada expectativa)\n"
         "  --transcript ARCHIVO dónde se escribe la transcripción del guion (por omisión: la salida estándar)\n"
         "  --display qt         ejecutar el guion con la pantalla Qt\n"
         "  --screenshot CARPETA con la pantalla Qt, un PNG de la ventana superior tras cada paso\n"
         "  --today FECHA        fijar la fecha de hoy, AAAA-MM-DD (también TEVRA_TODAY)\n"
         "  --module RUTA        el módulo que se carga (por omisión: libtevra.so junto al programa)\n"
         "  --log ARCHIVO        dónde anota la rutina de parada (por omisión: tevra.log de la carpeta de datos)\n"
         "  --help               esta ayuda\n"
         "Sin --script se abre la ventana de la aplicación (Qt).\n"
         "Administración (solo administradores; también con --database y --user):\n"
         "  tevra users add NOMBRE GRUPO\n"
         "  tevra users list\n"
         "  tevra rights set GRUPO CLAVE run=1 add=1 change=1 delete=1 view=0\n"
         "  tevra rights control GRUPO CLAVE CONTROL REGLA\n"
         "  tevra rights list\n";
}

bool isPostgres(const std::string& uri) {
  return uri.rfind("postgresql://", 0) == 0 || uri.rfind("postgres://", 0) == 0;
}

std::string sqliteFile(const std::string& uri) {
  if (isPostgres(uri)) return {};
  // "sqlite:" is 7 characters, so "sqlite:/tmp/a.db" gives "/tmp/a.db", and "sqlite::memory:"
  // gives ":memory:", which has no file and answers empty.
  std::string path = uri.rfind("sqlite:", 0) == 0 ? uri.substr(7) : uri;
  if (path.empty() || path == ":memory:") return {};
  return path;
}

std::string shownDatabase(const std::string& database) {
  if (!isPostgres(database)) return database;
  std::string s = database;
  const std::size_t from = s.find("://") + 3;
  const std::size_t end = std::min(s.find_first_of("/?", from), s.size());
  // The search runs backwards from the end of the host part, so a password that itself holds an
  // "@" is covered up to the last one.
  const std::size_t at = s.rfind('@', end - 1);
  if (at != std::string::npos && at >= from) {
    const std::size_t colon = s.find(':', from);
    // The colon must come before the "@": in "ana@srv:5432" it belongs to the port and nothing is
    // replaced. Without a colon, npos is larger than `at` and the test fails too. "ana:abc@srv"
    // becomes "ana:***@srv".
    if (colon < at) s.replace(colon + 1, at - colon - 1, "***");
  }
  // Searched afresh, because the replacement above may have changed the length and made `end`
  // stale.
  const std::size_t query = s.find('?');
  if (query != std::string::npos) {
    for (std::size_t p = query + 1; p < s.size();) {
      std::size_t next = std::min(s.find('&', p), s.size());
      if (s.compare(p, 9, "password=") == 0) {
        s.replace(p + 9, next - p - 9, "***");
        // 9 characters of "password=" plus 3 of "***": `next` must again point at the "&" or the
        // end, since the old position no longer fits the changed string.
        next = p + 12;
      }
      p = next + 1;
    }
  }
  return s;
}

std::string systemReason(const std::error_code& ec) {
  switch (ec.value()) {
    case EACCES:
    case EPERM: return "permiso denegado";
    case ENOENT: return "no existe";
    case ENOTDIR: return "una parte de la ruta no es una carpeta";
    case EISDIR: return "es una carpeta";
    case EROFS: return "el sistema de archivos es de solo lectura";
    case ENOSPC: return "no queda espacio en el disco";
    case EEXIST: return "ya existe";
    default: return ec.message();
  }
}

namespace {

// The driver's message on one line, without the driver's own lead-in.
std::string oneLine(std::string text, const std::string& database) {
  // The lead-in holds the database as it was given, and databaseError writes its own opening, so
  // it is cut before the text is reused.
  for (const std::string& lead :
       {"No se pudo abrir la base de datos " + database + ": ", std::string("No se pudo conectar con la base de datos: ")})
    if (text.rfind(lead, 0) == 0) text.erase(0, lead.size());
  std::string line;
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    // Skips blanks at the start and after another blank, so "a\n\tb" becomes "a b" and at most one
    // blank is left at the end.
    if (c == ' ' && (line.empty() || line.back() == ' ')) continue;
    line += c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// What is wrong with the folder of an SQLite file, when something is: one
// above it cannot be looked into, or it is missing or no folder (those two
// after `opening`).
std::string folderProblem(const std::filesystem::path& folder, const std::string& opening) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  // ENOENT is let through to the next test, which has a plainer message for a missing folder.
  // Other errors, such as a parent that may not be searched, would otherwise pass for a missing
  // folder.
  if (ec && ec.value() != ENOENT) return "no se puede leer la carpeta " + folder.string() + ": " + systemReason(ec);
  if (!fs::exists(status)) return opening + "la carpeta " + folder.string() + " no existe";
  if (!fs::is_directory(status)) return opening + folder.string() + " no es una carpeta";
  return {};
}

// What is wrong with the place of an SQLite file, when something is.
std::string sqliteFileProblem(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path file(path);
  fs::path folder = file.parent_path();
  // A bare name such as "a.db" has no parent path; its folder is the current one.
  if (folder.empty()) folder = ".";
  // No opening is passed, because databaseError puts its own in front of the reason.
  if (std::string problem = folderProblem(folder, ""); !problem.empty()) return problem;
  if (fs::is_directory(file, ec)) return path + " es una carpeta, no un archivo";
  // An existing file must be readable and writable itself; for one not yet there, the folder must
  // allow a new file to be made.
  if (fs::exists(file, ec)) {
    if (::access(path.c_str(), R_OK | W_OK) != 0) return "sin permiso para leer y escribir el archivo " + path;
  } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "sin permiso para crear archivos en la carpeta " + folder.string();
  }
  return {};
}

// The server's usual refusals in words; empty for others.
std::string serverProblem(const std::string& message) {
  // Answers the name with its quotes. In 'role "ana" does not exist' the tail is at 10, the
  // closing quote at 9, and the search back from 8 finds the opening quote at 5, giving '"ana"'.
  auto quoted = [&](const std::string& tail) -> std::string {  // "x" of '... "x" does not exist'
    std::size_t at = message.find(tail);
    if (at == std::string::npos || at == 0 || message[at - 1] != '"') return {};
    std::size_t open = message.rfind('"', at - 2);
    return open == std::string::npos ? std::string() : message.substr(open, at - open);
  };
  // These tests match the English wording; a message in another language falls through to empty,
  // and databaseError then shows the driver's own text.
  if (message.find("Connection refused") != std::string::npos)
    return "el servidor no acepta conexiones en esa dirección y puerto (¿está en marcha?)";
  if (message.find("could not translate host name") != std::string::npos) return "no se encuentra el servidor";
  if (message.find("password authentication failed") != std::string::npos) return "el usuario o la contraseña no son válidos";
  if (message.find("no password supplied") != std::string::npos) return "el servidor pide una contraseña";
  if (message.find("role \"") != std::string::npos && !quoted(" does not exist").empty())
    return "el rol " + quoted(" does not exist") + " no existe en el servidor";
  if (message.find("database \"") != std::string::npos && !quoted(" does not exist").empty())
    return "la base de datos " + quoted(" does not exist") + " no existe en el servidor";
  return {};
}

}  // namespace

// Takes the first reason found, from the most exact to the least: the state of the file or the
// server's known refusals, then the driver's message on one line, then "causa desconocida".
std::string databaseError(const std::string& database, const std::string& driverMessage) {
  std::string reason;
  if (!isPostgres(database)) {
    std::string path = database.rfind("sqlite:", 0) == 0 ? database.substr(7) : database;
    // An in-memory database has no place on disk to examine.
    if (path != ":memory:") reason = sqliteFileProblem(path);
    if (reason.empty() && driverMessage.find("file is not a database") != std::string::npos)
      reason = "el archivo no es una base de datos SQLite";
  }
  if (reason.empty() && isPostgres(database)) reason = serverProblem(driverMessage);
  if (reason.empty()) reason = oneLine(driverMessage, database);
  if (reason.empty()) reason = "causa desconocida";
  return "no se puede abrir la base de datos " + shownDatabase(database) + ": " + reason;
}

// An empty XDG_DATA_HOME counts as unset. Without HOME the folder is relative to the current one:
// "./.local/share/tevra". The folder is only named here, not created.
std::string dataFolder() {
  std::string xdg = env("XDG_DATA_HOME");
  if (!xdg.empty()) return xdg + "/tevra";
  std::string home = env("HOME");
  if (home.empty()) home = ".";
  return home + "/.local/share/tevra";
}

// When an option is repeated, the last one wins. Reading goes on after --help, so a later bad
// argument still throws.
Settings readSettings(int argc, char** argv) {
  Settings s;
  bool seenDatabase = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string value;
    bool inlineValue = false;
    if (a.rfind("--", 0) == 0) {
      auto eq = a.find('=');
      if (eq != std::string::npos) {
        value = a.substr(eq + 1);
        a = a.substr(0, eq);
        inlineValue = true;
      }
    }
    // Works for both "--user=ana" and "--user ana". In the second form it moves the loop's own `i`
    // past the value, so an option must call it just once.
    auto take = [&]() -> std::string {
      if (inlineValue) return value;
      if (i + 1 >= argc) throw UsageError("falta el valor de " + a);
      return argv[++i];
    };
    if (a == "--database") {
      s.database = take();
      seenDatabase = true;
    } else if (a == "--user") {
      s.user = take();
    } else if (a == "--create") {
      s.create = true;
    } else if (a == "--today") {
      s.today = take();
    } else if (a == "--run" || a == "--open") {
      s.run = take();
    } else if (a == "--request") {
      std::string v = take();
      try {
        std::size_t used = 0;
        s.request = std::stoi(v, &used);
        // `used` catches trailing text: for "12x" stoi reads 2 of 3 characters. This throw, and
        // stoi's own for empty, non-numeric or overflowing text, end in the same UsageError below.
        if (used != v.size() || s.request < 0 || s.request > 255) throw std::invalid_argument(v);
      } catch (const std::exception&) {
        throw UsageError("--request lleva un número de 0 a 255, no '" + v + "'");
      }
    } else if (a == "--script") {
      s.script = take();
    } else if (a == "--transcript") {
      s.transcript = take();
    } else if (a == "--display") {
      s.display = take();
      if (s.display != "qt" && s.display != "scripted")
        throw UsageError("--display es qt o scripted, no '" + s.display + "'");
    } else if (a == "--screenshot") {
      s.screenshots = take();
    } else if (a == "--module") {
      s.module = take();
    } else if (a == "--log") {
      s.log = take();
    } else if (a == "--help" || a == "-h") {
      s.help = true;
    } else {
      throw UsageError("argumento desconocido '" + a + "'");
    }
  }
  // Tests whether the option was given, not whether it is empty: --database "" passes over
  // TEVRA_DATABASE and goes to the default file.
  if (!seenDatabase) s.database = env("TEVRA_DATABASE");
  if (s.database.empty()) {
    s.database = dataFolder() + "/tevra.db";
    s.defaultDatabase = true;
  }
  if (s.today.empty()) s.today = env("TEVRA_TODAY");
  if (s.module.empty()) s.module = env("TEVRA_MODULE");
  if (s.log.empty()) s.log = env("TEVRA_LOG");
  // The default log belongs with the default database; with a named database and no log setting,
  // `log` stays empty.
  if (s.log.empty() && s.defaultDatabase) s.log = dataFolder() + "/tevra.log";
  if (std::size_t scheme = s.database.find("://");
      scheme != std::string::npos && scheme > 0 && !isPostgres(s.database))
    throw UsageError("la base de datos '" + s.database.substr(0, scheme + 3) +
                     "...' no es de un tipo conocido: use un archivo SQLite (sqlite:RUTA o una ruta) o "
                     "postgresql://usuario@servidor/base");
  // Checked after the environment is read, since the PostgreSQL URI may come from TEVRA_DATABASE.
  if (!s.user.empty() && isPostgres(s.database))
    throw UsageError("--user es para la base SQLite incorporada; en PostgreSQL el usuario es el rol con el que se conecta");
  // Fills in Qt only when no display was chosen; an explicit --display scripted stays and still
  // has to pass the next test.
  if (!s.screenshots.empty() && s.display.empty()) s.display = "qt";
  if (s.display == "scripted" && s.script.empty()) throw UsageError("--display scripted requiere --script ARCHIVO");
  return s;
}

std::string modulePath(const Settings& s, const char* argv0) {
  namespace fs = std::filesystem;
  // A path set by the user is returned as it is, without a look at whether it exists.
  if (!s.module.empty()) return s.module;
  std::error_code ec;
  // The link names the running program even when it was started through PATH, where argv0 may be a
  // bare name; argv0 serves only when the link cannot be read.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec && argv0) self = fs::absolute(argv0, ec);
  if (!self.empty()) {
    fs::path beside = self.parent_path() / "libtevra.so";
    if (fs::exists(beside, ec)) return beside.string();
    // For a program at /b/host/tevra this tries /b/tevra/libtevra.so.
    fs::path built = self.parent_path().parent_path() / "tevra" / "libtevra.so";
    if (fs::exists(built, ec)) return built.string();
  }
#ifdef TEVRA_MODULE_DIR
  return std::string(TEVRA_MODULE_DIR) + "/libtevra.so";
#else
  return "libtevra.so";
#endif
}

// The tests go from the folder inwards, so the message names the outermost obstacle. Only reading
// is required of an existing file; write permission is not tested here.
std::string databaseFileProblem(const std::string& database, const std::string& file, bool create) {
  namespace fs = std::filesystem;
  fs::path folder = fs::path(file).parent_path();
  if (folder.empty()) folder = ".";
  const std::string shown = shownDatabase(database);
  const std::string opening = "no se puede abrir la base de datos " + file + ": ";
  // Reads errno when called, so nothing that may change errno should come between the failed
  // access and this call.
  auto lastError = [] { return systemReason(std::error_code(errno, std::generic_category())); };
  if (std::string problem = folderProblem(folder, opening); !problem.empty()) return problem;
  std::error_code ec;
  // Without search permission on the folder the file's status could not be read, and the fault
  // would be put on the file.
  if (::access(folder.c_str(), X_OK) != 0) return "no se puede leer la carpeta " + folder.string() + ": " + lastError();
  const fs::file_status fileStatus = fs::status(file, ec);
  if (ec && ec.value() != ENOENT) return "no se puede leer la base de datos " + file + ": " + systemReason(ec);
  if (!fs::exists(fileStatus)) {
    if (create) return {};
    return "la base de datos " + file + " no existe; para crearla use tevra --create --database " + shown;
  }
  if (fs::is_directory(fileStatus)) return opening + file + " es una carpeta, no un archivo";
  if (::access(file.c_str(), R_OK) != 0) return "no se puede leer la base de datos " + file + ": " + lastError();
  // SQLite takes a file of no bytes as a new, empty database, so opening it would not fail by
  // itself. The size is asked of regular files only, and a size that cannot be read does not count
  // as empty.
  if (!create && fs::is_regular_file(fileStatus) && fs::file_size(file, ec) == 0 && !ec)
    return "el archivo " + file +
           " está vacío y no es una base de datos; no se abre ni se cambia (para crear en él una base nueva use "
           "tevra --create --database " +
           shown + ")";
  return {};
}

}  // namespace host
