// The browse over the cities table on PostgreSQL at 1,000 and 1,000,000
// rows (and 10,000,000 with TEVRA_BENCH_10M set), beside the same pages
// read through libpq with statements prepared once:
//
//   BM_PgBrowse<Step>/N   the list: open on the first page, locate a typed
//   BM_PgRaw<Step>/N      value, page down, page up, end, switch sort order
//
// The server: TEVRA_BENCH_PG, a URI of a database the benchmark may fill
// (postgresql://user@host/db); unset, a private PostgreSQL 15 server on a
// loopback port whose data folder is kept under bench/cache/pg15 (run as
// the system user tevra_pg when the program runs as root, as the tests
// do; TEVRA_PG_BIN names the binaries' folder). Each row count has its own
// schema (tevra_bench_N), filled once and kept.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_data.h"
#include "browse_list.h"
#include "framework/browse.h"
#include "gadu/db.h"
#include "gadu/tables/catalogs.h"

namespace {

namespace fs = std::filesystem;
using bench::cityCode;
using bench::kLines;
using bench::memory;

// Runs a program (no shell), as uid/gid when switchUser, output to `log`.
int run(const std::vector<std::string>& argv, uid_t uid, gid_t gid, bool switchUser, const std::string& log) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // The log is opened before the change of user, so the child can go on writing to it even if
    // the new user could not open the file.
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    // The group goes first: once setuid has given up root, setgid would be refused. Either failure
    // ends the child with 126, before the program is started.
    if (switchUser && (setgid(gid) != 0 || setuid(uid) != 0)) _exit(126);
    if (chdir("/") != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execv comes back only when it failed. _exit then ends the child without running the parent's
    // static destructors, PrivateServer's among them.
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  // A child killed by a signal gives -1, so callers that compare with 0 see a failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string tail(const std::string& path) {
  std::ifstream in(path);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return s.size() > 1500 ? s.substr(s.size() - 1500) : s;
}

// Binding to port 0 lets the kernel pick an unused loopback port, which getsockname reads back.
// The port is released on return, so another process can take it before the server does; the start
// loop in PrivateServer tries again with a new one. Returns 0 on failure.
int freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    socklen_t len = sizeof a;
    if (getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0) port = ntohs(a.sin_port);
  }
  close(s);
  return port;
}

// The private server: its data folder is made once and kept; the server
// runs while the program does.
class PrivateServer {
 public:
  static PrivateServer& instance() {
    static PrivateServer s;
    return s;
  }
  const std::string& uri() const { return uri_; }
  ~PrivateServer() {
    if (started_) run({bin_ + "/pg_ctl", "-D", data_, "-m", "fast", "-w", "stop"}, uid_, gid_, switch_, log_);
  }

 private:
  PrivateServer() {
    const char* env = std::getenv("TEVRA_PG_BIN");
    bin_ = env && *env ? env : "/usr/lib/postgresql/15/bin";
    base_ = (fs::path(TEVRA_BENCH_CACHE) / "pg15").string();
    data_ = base_ + "/data";
    log_ = base_ + "/ctl.log";
    fs::create_directories(base_);
    chooseUser();
    own(base_);
    // PG_VERSION tells a data folder that initdb has laid out. Without it the folder is removed
    // first, since initdb refuses one that has contents.
    if (!fs::exists(data_ + "/PG_VERSION")) {
      std::error_code ec;
      fs::remove_all(data_, ec);
      int rc = run({bin_ + "/initdb", "-D", data_, "-U", "postgres", "--auth=trust", "-E", "UTF8", "--locale=C",
                    "--no-sync"},
                   uid_, gid_, switch_, log_);
      if (rc != 0) throw std::runtime_error("initdb falló: " + tail(log_));
    }
    // a server left running by an interrupted run is stopped first
    run({bin_ + "/pg_ctl", "-D", data_, "-m", "immediate", "-w", "stop"}, uid_, gid_, switch_, log_);
    for (int attempt = 0; attempt < 4 && !started_; ++attempt) {
      int port = freePort();
      std::string opts = "-p " + std::to_string(port) + " -k " + base_ +
                         " -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off"
                         " -c full_page_writes=off -c shared_buffers=256MB";
      // With -w, pg_ctl returns 0 only once the server is up, so the URI can be used at once; it
      // waits 60 seconds at most.
      if (run({bin_ + "/pg_ctl", "-D", data_, "-l", base_ + "/server.log", "-w", "-t", "60", "-s", "-o", opts,
               "start"},
              uid_, gid_, switch_, log_) == 0) {
        started_ = true;
        uri_ = "postgresql://postgres@127.0.0.1:" + std::to_string(port) + "/postgres";
      }
    }
    if (!started_) throw std::runtime_error("el servidor no arrancó: " + tail(log_) + tail(base_ + "/server.log"));
  }
  // PostgreSQL refuses to run as root, so a root run needs another account. Any other user runs
  // the server as itself, and switch_ stays false.
  void chooseUser() {
    if (geteuid() != 0) {
      uid_ = geteuid();
      gid_ = getegid();
      return;
    }
    passwd* pw = getpwnam("tevra_pg");
    if (!pw) {
      run({"/usr/sbin/useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", "tevra_pg"}, 0, 0,
          false, "/dev/null");
      pw = getpwnam("tevra_pg");
    }
    if (!pw) throw std::runtime_error("no se pudo crear el usuario tevra_pg");
    uid_ = pw->pw_uid;
    gid_ = pw->pw_gid;
    switch_ = true;
  }
  // The server's user must own the base folder to create the data folder in it. Only the folder
  // itself changes hands, not its contents.
  void own(const std::string& path) {
    if (switch_ && chown(path.c_str(), uid_, gid_) != 0) throw std::runtime_error("no se pudo entregar " + path);
    chmod(path.c_str(), 0700);
  }

  std::string bin_, base_, data_, log_, uri_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  bool switch_ = false;
  bool started_ = false;
};

std::string serverUri() {
  const char* env = std::getenv("TEVRA_BENCH_PG");
  if (env && *env) return env;
  return PrivateServer::instance().uri();
}

std::string schemaOf(long rows) { return "tevra_bench_" + std::to_string(rows); }

// The server's URI with the row count's schema first in the search path.
std::string uriFor(long rows) {
  std::string u = serverUri();
  // The equals sign inside the value is written %3D. For 1000 rows and a URI without parameters
  // this adds ?options=-csearch_path%3Dtevra_bench_1000.
  u += u.find('?') == std::string::npos ? "?" : "&";
  return u + "options=-csearch_path%3D" + schemaOf(rows);
}

// Fills the row count's schema when it is not yet complete: the cities of
// 97 departments, codes not in insertion order, through the data module's
// schema; then the planner's statistics.
void ensureData(long rows) {
  // Row counts already checked by this process; a second benchmark on the same count skips the
  // queries below.
  static std::vector<long> ready;
  if (std::find(ready.begin(), ready.end(), rows) == ready.end()) {
    auto admin = gadu::db::openPostgres(serverUri());
    admin->exec("CREATE SCHEMA IF NOT EXISTS " + schemaOf(rows));
    bool filled = false;
    {
      // to_regclass gives NULL for a missing table instead of an error, and a PostgreSQL boolean
      // reads as "t" in text.
      auto st = admin->prepareNew("SELECT to_regclass('" + schemaOf(rows) + ".bench_ready') IS NOT NULL");
      filled = st->step() && st->getText(0) == "t";
    }
    if (!filled) {
      // Without the marker table the schema may hold part of an interrupted load, so it is dropped
      // whole before filling.
      admin->exec("DROP SCHEMA " + schemaOf(rows) + " CASCADE; CREATE SCHEMA " + schemaOf(rows));
      gadu::setDatabase(uriFor(rows));
      gadu::resetThread();
      ACCESS_CIU.Open();
      {
        gadu::Transaction t;
        bench::RowInserter in("CIU", {"CIUDAD", "DPTO", "NOMBRE"});
        for (long i = 0; i < rows; ++i) {
          char dpto[3];
          std::snprintf(dpto, sizeof dpto, "%02ld", i % 97);
          // 7919 is a prime that divides none of the row counts, so each code comes up exactly
          // once. With 1000 rows, row 1 gets number 919, code 000PJ, and row 2 gets number 838.
          in.add({cityCode(i * 7919 % rows), dpto, "Ciudad " + std::to_string(i)});
        }
        in.finish();
        t.commit();
      }
      ACCESS_CIU.Close();
      gadu::resetThread();
      // The marker is made last, after the commit and the statistics, so a load cut short before
      // this point is done again by the next run.
      admin->exec("ANALYZE " + schemaOf(rows) + ".ciu; CREATE TABLE " + schemaOf(rows) + ".bench_ready (n BIGINT)");
    }
    ready.push_back(rows);
  }
  // Needed even when the data was ready: the previous benchmark may have left the module on
  // another row count's schema.
  gadu::setDatabase(uriFor(rows));
  gadu::resetThread();
}

// A base rather than a member of Fixture: bases are built in the order they are listed, so the
// data is ready before CityList's constructor opens the table.
struct DataFor {
  explicit DataFor(long rows) { ensureData(rows); }
};
struct Fixture : DataFor, bench::CityList {
  explicit Fixture(long rows) : DataFor(rows), CityList(rows) {}
};

// The same pages through libpq, statements prepared once.
struct Raw {
  PGconn* conn = nullptr;
  std::vector<std::vector<std::string>> rows;

  explicit Raw(long n) {
    ensureData(n);
    conn = PQconnectdb(uriFor(n).c_str());
    if (PQstatus(conn) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn));
    const std::string cols = "SELECT A.CIUDAD, A.DPTO, A.NOMBRE, A.TV_ID, A.TV_VERSION FROM CIU A ";
    // $1 is the line limit in every statement, which lets run() put it first and the caller's key
    // values after it. CIUDAD is column 0 and DPTO column 1 of each row read.
    prepare("first", cols + "ORDER BY A.CIUDAD ASC LIMIT $1");
    prepare("last", cols + "ORDER BY A.CIUDAD DESC LIMIT $1");
    prepare("after", cols + "WHERE (A.CIUDAD) > ($2) ORDER BY A.CIUDAD ASC LIMIT $1");
    prepare("before", cols + "WHERE (A.CIUDAD) < ($2) ORDER BY A.CIUDAD DESC LIMIT $1");
    prepare("atOrAfter", cols + "WHERE (A.CIUDAD) >= ($2) ORDER BY A.CIUDAD ASC LIMIT $1");
    // The row comparison goes by DPTO first and by CIUDAD only on a tie: from (05, 000PJ) it takes
    // the rest of department 05 and then 06 onwards, in the order of the sort.
    prepare("order2", cols + "WHERE (A.DPTO, A.CIUDAD) >= ($2, $3) ORDER BY A.DPTO ASC, A.CIUDAD ASC LIMIT $1");
  }
  ~Raw() { PQfinish(conn); }
  void prepare(const char* name, const std::string& sql) {
    PGresult* r = PQprepare(conn, name, sql.c_str(), 0, nullptr);
    bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok) throw std::runtime_error(PQerrorMessage(conn));
  }
  void run(const char* name, const std::vector<std::string>& args) {
    std::string limit = std::to_string(kLines);
    // The array holds bare pointers into limit and args, so both must outlive the PQexecPrepared
    // call.
    std::vector<const char*> values{limit.c_str()};
    for (const auto& a : args) values.push_back(a.c_str());
    PGresult* r = PQexecPrepared(conn, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
      // The message belongs to the result, so it is copied before PQclear frees it.
      std::string e = PQresultErrorMessage(r);
      PQclear(r);
      throw std::runtime_error(e);
    }
    rows.clear();
    for (int i = 0; i < PQntuples(r); ++i) {
      std::vector<std::string> row;
      // The 5 matches the columns selected in the constructor. A NULL is kept as an empty string.
      for (int c = 0; c < 5; ++c) row.emplace_back(PQgetvalue(r, i, c), static_cast<std::size_t>(PQgetlength(r, i, c)));
      rows.push_back(std::move(row));
    }
    PQclear(r);
  }
};

using bench::rowsOf;
constexpr auto typedValue = bench::CityList::typedValue;

// ---- the same pages through libpq ----------------------------------------------------------

void BM_PgRawOpen(benchmark::State& state) {
  Raw r(rowsOf(state));
  for (auto _ : state) r.run("first", {});
  memory(state);
}

void BM_PgRawLocate(benchmark::State& state) {
  Raw r(rowsOf(state));
  long i = 0;
  // The typed value is a three-character prefix, and >= lands on the first code not below it. With
  // 1,000,000 rows, i = 1 gives number 104729, code 028T5, typed as 028, so the page starts at
  // 02800.
  for (auto _ : state) r.run("atOrAfter", {typedValue(rowsOf(state), ++i)});
  memory(state);
}

void BM_PgRawPageDown(benchmark::State& state) {
  Raw r(rowsOf(state));
  r.run("atOrAfter", {typedValue(rowsOf(state), 1)});
  std::string key = r.rows.back()[0];
  for (auto _ : state) {
    r.run("after", {key});
    // With 1000 rows the first page holds codes 0 to 19. After 49 more pages the next read comes
    // back empty, and that iteration runs a second query.
    if (r.rows.empty()) r.run("first", {});  // past the end: from the start again
    key = r.rows.back()[0];
  }
  memory(state);
}

void BM_PgRawPageUp(benchmark::State& state) {
  Raw r(rowsOf(state));
  r.run("last", {});
  // "last" and "before" read in descending order, so the back row holds the lowest key of the
  // page, from which the page above continues.
  std::string key = r.rows.back()[0];
  for (auto _ : state) {
    r.run("before", {key});
    if (r.rows.empty()) r.run("last", {});
    key = r.rows.back()[0];
  }
  memory(state);
}

void BM_PgRawEnd(benchmark::State& state) {
  Raw r(rowsOf(state));
  for (auto _ : state) r.run("last", {});
  memory(state);
}

void BM_PgRawSwitchOrder(benchmark::State& state) {
  Raw r(rowsOf(state));
  r.run("atOrAfter", {typedValue(rowsOf(state), 1)});
  // Copied out because each run() clears rows. Every iteration starts from this same city,
  // whichever order it reads in.
  std::string city = r.rows.front()[0], dpto = r.rows.front()[1];
  int order = 1;
  for (auto _ : state) {
    order = 3 - order;
    if (order == 2)
      r.run("order2", {dpto, city});
    else
      r.run("atOrAfter", {city});
  }
  memory(state);
}

// Initialising this constant registers the benchmarks before main runs, so they are in place when
// BENCHMARK_MAIN looks for them.
const bool registered = bench::registerSteps("BM_PgBrowse", "BM_PgRaw",
                                             {{"Open", bench::open<Fixture>, BM_PgRawOpen},
                                              {"Locate", bench::locate<Fixture>, BM_PgRawLocate},
                                              {"PageDown", bench::pageDown<Fixture>, BM_PgRawPageDown},
                                              {"PageUp", bench::pageUp<Fixture>, BM_PgRawPageUp},
                                              {"End", bench::end<Fixture>, BM_PgRawEnd},
                                              {"SwitchOrder", bench::switchOrder<Fixture>, BM_PgRawSwitchOrder}});

}  // namespace

BENCHMARK_MAIN();
