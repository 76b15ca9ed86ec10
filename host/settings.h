// The program's settings: command line, environment, and where things are
// by default.
#pragma once

#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace host {

struct Settings {
  std::string database;        // --database, TEVRA_DATABASE, else the default file
  bool defaultDatabase = false;  // the database is the default file of the data folder
  std::string user;            // --user (embedded database only)
  bool create = false;         // --create: build the schema and end
  std::string today;           // --today YYYY-MM-DD (also TEVRA_TODAY)
  std::string run;             // --run SYMBOL (also --open)
  int request = 0;             // --request N for --run
  std::string script;          // --script FILE
  std::string transcript;      // --transcript FILE ("" standard output)
  std::string display;         // --display scripted|qt; "" chooses (scripted for scripts)
  std::string screenshots;     // --screenshot DIR (Qt)
  std::string module;          // --module PATH, TEVRA_MODULE, else beside the program
  std::string log;             // --log FILE, TEVRA_LOG, else the data folder's tevra.log
  bool help = false;
};

// A command line that cannot be understood: the message says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the command line and the environment; throws UsageError.
Settings readSettings(int argc, char** argv);
const char* usage();

// The user's data folder for the program: $XDG_DATA_HOME/tevra, else
// ~/.local/share/tevra.
std::string dataFolder();
// The module to load: the setting, else libtevra.so beside the program,
// else where the build put it.
std::string modulePath(const Settings& s, const char* argv0);

bool isPostgres(const std::string& uri);
// The file of an SQLite database URI ("sqlite:PATH" or a plain path);
// empty for an in-memory database and for PostgreSQL.
std::string sqliteFile(const std::string& uri);
// The database as the program shows it (status bar, messages): a
// PostgreSQL URI with its password, if it carries one, written "***".
std::string shownDatabase(const std::string& database);

// Why a database could not be opened, in one plain line of Spanish: the
// database as shown, then the reason (a missing folder, a folder or file
// without permission, a file that is no database, else the driver's
// message on one line).
std::string databaseError(const std::string& database, const std::string& driverMessage);
// Why a named SQLite file is not opened, in one line; empty when it may
// be. A folder or file that cannot be read is said to be unreadable (not
// missing); a file that is not there is refused with the way to make it,
// and a file of no bytes (emptied by a failed copy, say) is no database
// and is left as it is; with `create` both are made into a new database.
std::string databaseFileProblem(const std::string& database, const std::string& file, bool create);
// A system error in Spanish words ("permiso denegado").
std::string systemReason(const std::error_code& ec);

}  // namespace host
