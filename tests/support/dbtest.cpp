// The private PostgreSQL server of a test program, fresh databases, and the
// both-engines fixture.
#include "support/dbtest.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "gadu/db.h"
#include "gadu/files.h"

namespace fs = std::filesystem;

namespace tevra::test {
namespace {

// Gives each test a database of its own: a file path in a temporary SQLite folder, or a new
// database on a private PostgreSQL server. The server starts on the first request for a PostgreSQL
// address, from a copy of a data folder that initdb fills once and later programs reuse, and it is
// stopped and deleted when the program ends. A file lock makes programs take turns at preparing
// and starting, while mutexes and an atomic counter cover threads within one. The fixture points
// gadu at the new database before the test body runs.
const char* const kPgUser = "tevra_pg";

// Keeps the last max bytes, where the error usually stands. A file that cannot be opened gives an
// empty text, so it can be used while composing an error message.
std::string readTail(const std::string& path, std::size_t max = 2000) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  return s.size() > max ? s.substr(s.size() - max) : s;
}

// Runs a program (no shell) as uid/gid when given, output to `log`;
// answers its exit status.
int run(const std::vector<std::string>& argv, uid_t uid, gid_t gid, bool switchUser, const std::string& log,
        const std::string& cwd = "/") {
  // The answer is -1 when the fork fails or a signal ends the program, 126 when the user or folder
  // cannot be set, and 127 when the program cannot be executed.
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Opened before the user is switched, so the log may be in a place only the caller can write.
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    if (switchUser) {
      // The group goes first: once setuid has given up root, setgid would be refused.
      if (setgid(gid) != 0 || setuid(uid) != 0) _exit(126);
    }
    if (chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // _exit skips static destructors; a plain exit in the child could run ~PgServer on the
    // parent's server.
    _exit(127);
  }
  int status = 0;
  // Waits again when a signal interrupts the call.
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system to pick a free port, which getsockname then reads back. A failure
  // leaves the answer at 0.
  a.sin_port = 0;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    socklen_t len = sizeof a;
    if (getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0) port = ntohs(a.sin_port);
  }
  close(s);
  return port;
}

class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    fd_ = open(path.c_str(), O_RDWR | O_CREAT, 0666);
    // Blocks until any other holder of the lock lets go.
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~FileLock() {
    if (fd_ >= 0) {
      flock(fd_, LOCK_UN);
      close(fd_);
    }
  }

 private:
  int fd_ = -1;
};

class PgServer {
 public:
  static PgServer& instance() {
    static PgServer server;
    return server;
  }

  std::string uri(const std::string& db) {
    std::lock_guard<std::mutex> g(m_);
    // Starts the server on first use. If start throws, started_ stays false and the next call
    // tries again.
    if (!started_) start();
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + db;
  }

  ~PgServer() {
    if (!base_.empty()) {
      // An immediate stop skips the orderly shutdown, which costs nothing here because the data
      // folder is deleted next.
      if (started_)
        run({bin_ + "/pg_ctl", "-D", base_ + "/data", "-m", "immediate", "-w", "stop"}, uid_, gid_, switch_,
            base_ + "/ctl.log", base_);
      std::error_code ec;
      fs::remove_all(base_, ec);
    }
  }

 private:
  void start() {
    const char* env = std::getenv("TEVRA_PG_BIN");
    bin_ = env && *env ? env : "/usr/lib/postgresql/15/bin";
    if (!fs::exists(bin_ + "/pg_ctl") || !fs::exists(bin_ + "/initdb"))
      throw std::runtime_error("PostgreSQL: no están initdb y pg_ctl en " + bin_ +
                               " (instale postgresql-15 o indique TEVRA_PG_BIN)");
    std::string tmp = fs::temp_directory_path().string();
    // Held until start returns, so another program cannot see a half-built template or build one
    // at the same time.
    FileLock lock(tmp + "/tevra-pg15.lock");
    chooseUser();
    // initdb once per machine: a template data folder the servers copy
    std::string tpl = tmp + "/tevra-pg15-template-" + std::to_string(uid_);
    // The marker is written last, so a template left by an interrupted run lacks it and is built
    // anew.
    if (!fs::exists(tpl + "/TEVRA_READY")) {
      std::error_code ec;
      fs::remove_all(tpl, ec);
      std::string work = tpl + ".new";
      fs::remove_all(work, ec);
      fs::create_directories(work);
      own(work);
      std::string log = tmp + "/tevra-pg15-initdb.log";
      int rc = run({bin_ + "/initdb", "-D", work + "/data", "-U", "postgres", "--auth=trust", "-E", "UTF8",
                    "--locale=C", "--no-sync"},
                   uid_, gid_, switch_, log, work);
      if (rc != 0) throw std::runtime_error("PostgreSQL: initdb falló (" + std::to_string(rc) + "): " + readTail(log));
      fs::rename(work + "/data", tpl);
      fs::remove_all(work, ec);
      std::ofstream(tpl + "/TEVRA_READY") << "ok\n";
    }
    std::string t = tmp + "/tevra-pg-XXXXXX";
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("PostgreSQL: no se pudo crear la carpeta temporal");
    base_ = buf.data();
    own(base_);
    std::string log = base_ + "/setup.log";
    // Copied by the calling user. The -a option keeps the folder's private mode, which PostgreSQL
    // insists on; when running as root, the files are then given to the server's user.
    if (run({"/bin/cp", "-a", tpl, base_ + "/data"}, 0, 0, false, log) != 0)
      throw std::runtime_error("PostgreSQL: no se pudo copiar la plantilla: " + readTail(log));
    if (switch_) ownTree(base_ + "/data");
    std::string reasons;
    // The port is released before the server takes it and may be lost in between, so each of up to
    // four attempts picks a new one.
    for (int attempt = 0; attempt < 4 && !started_; ++attempt) {
      port_ = freePort();
      // The socket goes into the private folder too. Turning off the sync settings gives up crash
      // safety for data that is thrown away anyway.
      std::string opts = "-p " + std::to_string(port_) + " -k " + base_ +
                         " -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off"
                         " -c full_page_writes=off -c max_connections=60";
      std::string slog = base_ + "/server.log";
      int rc = run({bin_ + "/pg_ctl", "-D", base_ + "/data", "-l", slog, "-w", "-t", "60", "-s", "-o", opts, "start"},
                   uid_, gid_, switch_, base_ + "/ctl.log", base_);
      if (rc == 0)
        started_ = true;
      else
        reasons = readTail(base_ + "/ctl.log") + readTail(slog);
    }
    if (!started_) throw std::runtime_error("PostgreSQL: el servidor no arrancó: " + reasons);
  }

  void chooseUser() {
    // PostgreSQL refuses to run as root, so root needs a separate system user, while anyone else
    // runs the server as themselves.
    if (geteuid() != 0) {
      uid_ = geteuid();
      gid_ = getegid();
      switch_ = false;
      return;
    }
    passwd* pw = getpwnam(kPgUser);
    if (!pw) {
      run({"/usr/sbin/useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", kPgUser}, 0, 0, false,
          "/dev/null");
      // The second lookup, not useradd's exit status, decides whether the user exists.
      pw = getpwnam(kPgUser);
    }
    if (!pw) throw std::runtime_error(std::string("PostgreSQL: no se pudo crear el usuario del sistema ") + kPgUser);
    uid_ = pw->pw_uid;
    gid_ = pw->pw_gid;
    switch_ = true;
  }

  void own(const std::string& path) {
    if (switch_ && chown(path.c_str(), uid_, gid_) != 0)
      throw std::runtime_error("PostgreSQL: no se pudo entregar " + path + " al usuario " + kPgUser);
    chmod(path.c_str(), 0700);
  }
  void ownTree(const std::string& path) {
    if (chown(path.c_str(), uid_, gid_) != 0) return;
    for (const auto& e : fs::recursive_directory_iterator(path))
      if (lchown(e.path().c_str(), uid_, gid_) != 0) return;
  }

  std::mutex m_;
  bool started_ = false;
  std::string bin_, base_;
  int port_ = 0;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  bool switch_ = false;
};

// Shared by both engines, so numbers may skip within one: db1 can be followed by tevra_t2.
std::atomic<int> databaseCounter{0};

struct SqliteFolder {
  std::string path;
  SqliteFolder() {
    std::string t = (fs::temp_directory_path() / "tevra-sqlite-XXXXXX").string();
    // mkdtemp writes the final name into its argument, so it needs a writable, null-terminated
    // copy. On failure path stays empty, which freshDatabase checks.
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path = buf.data();
  }
  ~SqliteFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

}  // namespace

std::string postgresUri(const std::string& db) { return PgServer::instance().uri(db); }

std::string freshDatabase(Engine engine) {
  int n = ++databaseCounter;
  if (engine == Engine::SQLite) {
    static SqliteFolder folder;
    if (folder.path.empty()) throw std::runtime_error("SQLite: no se pudo crear la carpeta temporal");
    // Only the path is made here, not the file.
    return "sqlite:" + folder.path + "/db" + std::to_string(n) + ".sqlite";
  }
  std::string name = "tevra_t" + std::to_string(n);
  static std::mutex adminMutex;
  static std::unique_ptr<gadu::db::Connection> admin;
  // Covers both the opening of the shared admin connection and its use.
  std::lock_guard<std::mutex> g(adminMutex);
  if (!admin) admin = gadu::db::openPostgres(postgresUri("postgres"));
  // template0 lets the encoding and locale differ from the server's defaults; C collation sorts by
  // byte value.
  admin->exec("CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'");
  return postgresUri(name);
}

void otherUser(const std::function<void()>& fn) {
  std::exception_ptr error;
  // An exception leaving a thread would end the program, so it is carried over and thrown again in
  // the caller after the join.
  std::thread t([&] {
    try {
      fn();
    } catch (...) {
      error = std::current_exception();
    }
  });
  t.join();
  if (error) std::rethrow_exception(error);
}

void DbTest::SetUp() {
  try {
    uri_ = freshDatabase(GetParam());
  } catch (const std::exception& e) {
    // Returns from SetUp, so gadu is never pointed at an empty address, and GoogleTest skips the
    // test body.
    GTEST_FAIL() << "No hay base de datos para la prueba: " << e.what();
  }
  gadu::setDatabase(uri_);
  gadu::resetThread();
}

void DbTest::TearDown() { gadu::resetThread(); }

// Becomes part of the test name, where GoogleTest allows only letters, digits and underscores.
std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

}  // namespace tevra::test
