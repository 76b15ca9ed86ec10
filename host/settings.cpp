#include "host/settings.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace host {

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

const char* usage() {
  return "Usage: tevra [options]\n"
         "  --database URI     SQLite file (sqlite:PATH or a path) or postgresql://user@host:port/db\n"
         "                     (default: $TEVRA_DATABASE, else ~/.local/share/tevra/tevra.db)\n"
         "  --user NAME        act as NAME (embedded SQLite database only; on PostgreSQL the user\n"
         "                     is the authenticated role)\n"
         "  --create           build the schema of the database and end\n"
         "  --run SYMBOL       open one exported procedure, e.g. TEVR:BRWCIU@F (--request N)\n"
         "  --script FILE      run a script through the scripted display (exit 0 when it runs to\n"
         "                     its end with every expectation met)\n"
         "  --transcript FILE  where the script's transcript goes (default: standard output)\n"
         "  --display qt       run the script through the Qt display instead\n"
         "  --screenshot DIR   with the Qt display, a PNG of the top window after each step\n"
         "  --today DATE       fix today's date, YYYY-MM-DD (also TEVRA_TODAY)\n"
         "  --module PATH      the module to load (default: libtevra.so beside the program)\n"
         "  --log FILE         where the stop routine logs (default: the data folder's tevra.log)\n"
         "Without --script the application window opens (Qt).\n"
         "Administration: tevra users add NAME GROUP | tevra rights set|control|list ...\n";
}

bool isPostgres(const std::string& uri) {
  return uri.rfind("postgresql://", 0) == 0 || uri.rfind("postgres://", 0) == 0;
}

std::string sqliteFile(const std::string& uri) {
  if (isPostgres(uri)) return {};
  std::string path = uri.rfind("sqlite:", 0) == 0 ? uri.substr(7) : uri;
  if (path.empty() || path == ":memory:") return {};
  return path;
}

std::string shownDatabase(const std::string& database) {
  if (!isPostgres(database)) return database;
  std::string s = database;
  const std::size_t from = s.find("://") + 3;
  const std::size_t end = std::min(s.find_first_of("/?", from), s.size());
  const std::size_t at = s.rfind('@', end - 1);
  if (at != std::string::npos && at >= from) {
    const std::size_t colon = s.find(':', from);
    if (colon < at) s.replace(colon + 1, at - colon - 1, "***");
  }
  const std::size_t query = s.find('?');
  if (query != std::string::npos) {
    for (std::size_t p = query + 1; p < s.size();) {
      std::size_t next = std::min(s.find('&', p), s.size());
      if (s.compare(p, 9, "password=") == 0) {
        s.replace(p + 9, next - p - 9, "***");
        next = p + 12;
      }
      p = next + 1;
    }
  }
  return s;
}

std::string dataFolder() {
  std::string xdg = env("XDG_DATA_HOME");
  if (!xdg.empty()) return xdg + "/tevra";
  std::string home = env("HOME");
  if (home.empty()) home = ".";
  return home + "/.local/share/tevra";
}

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
    auto take = [&]() -> std::string {
      if (inlineValue) return value;
      if (i + 1 >= argc) throw UsageError(a + " needs a value");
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
        if (used != v.size() || s.request < 0 || s.request > 255) throw std::invalid_argument(v);
      } catch (const std::exception&) {
        throw UsageError("--request takes a number from 0 to 255, not '" + v + "'");
      }
    } else if (a == "--script") {
      s.script = take();
    } else if (a == "--transcript") {
      s.transcript = take();
    } else if (a == "--display") {
      s.display = take();
      if (s.display != "qt" && s.display != "scripted")
        throw UsageError("--display is qt or scripted, not '" + s.display + "'");
    } else if (a == "--screenshot") {
      s.screenshots = take();
    } else if (a == "--module") {
      s.module = take();
    } else if (a == "--log") {
      s.log = take();
    } else if (a == "--help" || a == "-h") {
      s.help = true;
    } else {
      throw UsageError("unknown argument '" + a + "'");
    }
  }
  if (!seenDatabase) s.database = env("TEVRA_DATABASE");
  if (s.database.empty()) {
    s.database = dataFolder() + "/tevra.db";
    s.defaultDatabase = true;
  }
  if (s.today.empty()) s.today = env("TEVRA_TODAY");
  if (s.module.empty()) s.module = env("TEVRA_MODULE");
  if (s.log.empty()) s.log = env("TEVRA_LOG");
  if (s.log.empty() && s.defaultDatabase) s.log = dataFolder() + "/tevra.log";
  if (std::size_t scheme = s.database.find("://");
      scheme != std::string::npos && scheme > 0 && !isPostgres(s.database))
    throw UsageError("la base de datos '" + s.database.substr(0, scheme + 3) +
                     "...' no es de un tipo conocido: use un archivo SQLite (sqlite:RUTA o una ruta) o "
                     "postgresql://usuario@servidor/base");
  if (!s.user.empty() && isPostgres(s.database))
    throw UsageError("--user is for the embedded SQLite database; on PostgreSQL the user is the role you connect as");
  if (!s.screenshots.empty() && s.display.empty()) s.display = "qt";
  if (s.display == "scripted" && s.script.empty()) throw UsageError("--display scripted needs --script FILE");
  return s;
}

std::string modulePath(const Settings& s, const char* argv0) {
  namespace fs = std::filesystem;
  if (!s.module.empty()) return s.module;
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec && argv0) self = fs::absolute(argv0, ec);
  if (!self.empty()) {
    fs::path beside = self.parent_path() / "libtevra.so";
    if (fs::exists(beside, ec)) return beside.string();
    fs::path built = self.parent_path().parent_path() / "tevra" / "libtevra.so";
    if (fs::exists(built, ec)) return built.string();
  }
#ifdef TEVRA_MODULE_DIR
  return std::string(TEVRA_MODULE_DIR) + "/libtevra.so";
#else
  return "libtevra.so";
#endif
}

}  // namespace host
