// The tests' private PostgreSQL server: initdb template, pg_ctl start and
// stop as an unprivileged user, and the address file a run shares it by.
#include "support/pgserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace tevra::test {
namespace {

const char* const kPgUser = "tevra_pg";

// Gives the last `max` bytes, the part of a log where the error stands: of 2500 bytes, those from
// 500 on. A file that cannot be opened gives "".
std::string readTail(const std::string& path, std::size_t max = 2000) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  return s.size() > max ? s.substr(s.size() - max) : s;
}

// Who runs initdb and the server: this process's user, or `tevra_pg` when
// this process is root (the server refuses to run as root).
struct RunAs {
  uid_t uid = 0;
  gid_t gid = 0;
  bool switchUser = false;
};

// Runs a program (no shell) as `as`, with no input and its output to `log`;
// answers its exit status. The server pg_ctl leaves running inherits these
// descriptors, so it holds none of the caller's (ctest waits for its test's
// output to close).
int run(const std::vector<std::string>& argv, const RunAs& as, const std::string& log, const std::string& cwd = "/") {
  // The child leaves only through execv or _exit, so the exit handlers and static destructors
  // copied from the parent never run in it.
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    if (in >= 0) {
      dup2(in, 0);
      close(in);
    }
    // Opened before the user is switched, so the caller's rights decide whether the log can be
    // written. O_APPEND lets several runs share one log.
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    if (as.switchUser) {
      // The group goes first: once setuid has given up root, setgid would be refused.
      if (setgid(as.gid) != 0 || setuid(as.uid) != 0) _exit(126);
    }
    if (chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait; it is taken up again so that the child's status is not lost.
  while (waitpid(pid, &status, 0) < 0) {
  }
  // A program that exits with 1 answers 1; one killed by a signal answers -1, the same as a failed
  // fork.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const RunAs kSelf{};

// Binding to port 0 makes the kernel pick a free port, which getsockname then reads; 0 means
// failure. The socket is closed before the server starts, so another process can take the port in
// between.
int freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    socklen_t len = sizeof a;
    if (getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0) port = ntohs(a.sin_port);
  }
  close(s);
  return port;
}

// An exclusive lock between processes, held for the object's lifetime; the constructor waits until
// the present holder lets go. The file itself stays.
class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    fd_ = open(path.c_str(), O_RDWR | O_CREAT, 0666);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~FileLock() {
    if (fd_ >= 0) {
      // A program that `run` starts under the lock inherits a copy of the descriptor, and a flock
      // lasts until its last copy closes. The explicit unlock frees it at once.
      flock(fd_, LOCK_UN);
      close(fd_);
    }
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

std::string binaries() {
  const char* env = std::getenv("TEVRA_PG_BIN");
  return env && *env ? env : "/usr/lib/postgresql/15/bin";
}

RunAs serverUser() {
  if (geteuid() != 0) return RunAs{geteuid(), getegid(), false};
  passwd* pw = getpwnam(kPgUser);
  if (!pw) {
    run({"/usr/sbin/useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", kPgUser}, kSelf,
        "/dev/null");
    // This second lookup decides whether the user exists; useradd's exit status is not looked at.
    pw = getpwnam(kPgUser);
  }
  if (!pw) throw std::runtime_error(std::string("PostgreSQL: no se pudo crear el usuario del sistema ") + kPgUser);
  return RunAs{pw->pw_uid, pw->pw_gid, true};
}

void own(const std::string& path, const RunAs& as) {
  if (as.switchUser && chown(path.c_str(), as.uid, as.gid) != 0)
    throw std::runtime_error("PostgreSQL: no se pudo entregar " + path + " al usuario " + kPgUser);
  chmod(path.c_str(), 0700);
}

void ownTree(const std::string& path, const RunAs& as) {
  if (chown(path.c_str(), as.uid, as.gid) != 0) return;
  // lchown changes a symbolic link itself and not the file it points to.
  for (const auto& e : fs::recursive_directory_iterator(path))
    if (lchown(e.path().c_str(), as.uid, as.gid) != 0) return;
}

// The initdb template of this machine (made on first need).
std::string dataTemplate(const std::string& bin, const RunAs& as) {
  std::string tmp = fs::temp_directory_path().string();
  std::string tpl = tmp + "/tevra-pg15-template-" + std::to_string(as.uid);
  // The marker is written last, so a template folder without it was left half made and is built
  // again.
  if (fs::exists(tpl + "/TEVRA_READY")) return tpl;
  std::error_code ec;
  fs::remove_all(tpl, ec);
  std::string work = tpl + ".new";
  fs::remove_all(work, ec);
  fs::create_directories(work);
  // initdb runs as `as` and creates data/ inside this folder, so the folder must be his first.
  own(work, as);
  std::string log = tmp + "/tevra-pg15-initdb.log";
  int rc = run({bin + "/initdb", "-D", work + "/data", "-U", "postgres", "--auth=trust", "-E", "UTF8", "--locale=C",
                "--no-sync"},
               as, log, work);
  if (rc != 0) throw std::runtime_error("PostgreSQL: initdb falló (" + std::to_string(rc) + "): " + readTail(log));
  fs::rename(work + "/data", tpl);
  fs::remove_all(work, ec);
  std::ofstream(tpl + "/TEVRA_READY") << "ok\n";
  return tpl;
}

}  // namespace

std::string sharedServerFile() {
  const char* env = std::getenv("TEVRA_PG_SERVER_FILE");
  return env ? env : "";
}

std::string PgServer::uri(const std::string& db) const {
  return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + db;
}

void PgServer::start() {
  const std::string bin = binaries();
  if (!fs::exists(bin + "/pg_ctl") || !fs::exists(bin + "/initdb"))
    throw std::runtime_error("PostgreSQL: no están initdb y pg_ctl en " + bin +
                             " (instale postgresql-15 o indique TEVRA_PG_BIN)");
  std::string tmp = fs::temp_directory_path().string();
  // Held until start returns or throws: parallel processes wait here, so one builds the template
  // and the others find it ready.
  FileLock lock(tmp + "/tevra-pg15.lock");
  const RunAs as = serverUser();
  const std::string tpl = dataTemplate(bin, as);
  std::string t = tmp + "/tevra-pg-XXXXXX";
  std::vector<char> buf(t.begin(), t.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("PostgreSQL: no se pudo crear la carpeta temporal");
  base_ = buf.data();
  try {
    own(base_, as);
    std::string log = base_ + "/setup.log";
    if (run({"/bin/cp", "-a", tpl, base_ + "/data"}, kSelf, log) != 0)
      throw std::runtime_error("PostgreSQL: no se pudo copiar la plantilla: " + readTail(log));
    // The copy was made by root and keeps the template's owners, and root wrote the TEVRA_READY
    // marker in it; the whole tree goes to the server's user.
    if (as.switchUser) ownTree(base_ + "/data", as);
    std::string reasons;
    // A port lost to another process costs one attempt, and the next takes a new port. port_ stays
    // 0 until a start succeeds, which ends the loop and makes running() true.
    for (int attempt = 0; attempt < 4 && port_ == 0; ++attempt) {
      int port = freePort();
      // One server serves a whole parallel run: room for every test
      // process's connections (each user thread has its own).
      std::string opts = "-p " + std::to_string(port) + " -k " + base_ +
                         " -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off"
                         " -c full_page_writes=off -c max_connections=300";
      std::string slog = base_ + "/server.log";
      // With -w pg_ctl waits, up to 60 seconds, until the server is ready, so status 0 means that
      // clients can connect.
      int rc = run({bin + "/pg_ctl", "-D", base_ + "/data", "-l", slog, "-w", "-t", "60", "-s", "-o", opts, "start"},
                   as, base_ + "/ctl.log", base_);
      if (rc == 0)
        port_ = port;
      else
        reasons = readTail(base_ + "/ctl.log") + readTail(slog);
    }
    if (port_ == 0) throw std::runtime_error("PostgreSQL: el servidor no arrancó: " + reasons);
  } catch (...) {
    std::error_code ec;
    fs::remove_all(base_, ec);
    // With base_ empty a later stop() does nothing.
    base_.clear();
    throw;
  }
}

void PgServer::stop() {
  if (base_.empty()) return;
  // The server keeps postmaster.pid while it runs; without it there is nothing for pg_ctl to stop
  // and only the folder goes.
  if (port_ != 0 && fs::exists(base_ + "/data/postmaster.pid")) {
    try {
      run({binaries() + "/pg_ctl", "-D", base_ + "/data", "-m", "immediate", "-w", "stop"}, serverUser(),
          base_ + "/ctl.log", base_);
    } catch (const std::exception&) {
      // no user to stop it as: its folder goes all the same
    }
  }
  std::error_code ec;
  fs::remove_all(base_, ec);
  base_.clear();
  port_ = 0;
}

void PgServer::writeTo(const std::string& file) const {
  const std::string part = file + ".new";
  {
    std::ofstream out(part, std::ios::trunc);
    out << port_ << ' ' << base_ << '\n';
    if (!out) throw std::runtime_error("PostgreSQL: no se pudo escribir " + part);
  }
  // The block above has closed the stream, so the line is flushed before the rename. The rename
  // replaces `file` in one step, and a reader never meets half an address.
  fs::rename(part, file);
}

void PgServer::readFrom(const std::string& file) {
  std::ifstream in(file);
  int port = 0;
  std::string base;
  // For "54321 /tmp/x y", >> takes 54321, get() the one space and getline the rest, so a folder
  // name may hold spaces.
  if ((in >> port) && in.get() == ' ') std::getline(in, base);
  if (port <= 0 || base.empty())
    throw std::runtime_error("PostgreSQL: no hay servidor de la ejecución anotado en " + file +
                             " (lo arranca la prueba PgServer.Start)");
  // Set only after the check, so a bad file leaves the object as it was. With base_ known, stop()
  // here can also stop a server that another process started.
  port_ = port;
  base_ = base;
}

}  // namespace tevra::test
