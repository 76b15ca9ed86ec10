// The PostgreSQL server a test program uses, fresh databases, and the
// both-engines fixture.
#include "support/dbtest.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "gadu/db.h"
#include "gadu/files.h"
#include "support/pgserver.h"

namespace fs = std::filesystem;

namespace tevra::test {
namespace {

// The server of this process: the run's shared one when
// TEVRA_PG_SERVER_FILE names it, else one of its own, started on first need
// and stopped when the program ends. On the shared server the databases
// this process made are dropped when it ends.
class Postgres {
 public:
  static Postgres& instance() {
    static Postgres p;
    return p;
  }

  std::string uri(const std::string& db) {
    std::lock_guard<std::mutex> g(m_);
    return server().uri(db);
  }

  std::string freshDatabase(int n) {
    std::lock_guard<std::mutex> g(m_);
    PgServer& s = server();
    // The process id keeps the names of parallel test processes apart.
    std::string name = "tevra_t" + std::to_string(getpid()) + "_" + std::to_string(n);
    if (!admin_) {
      admin_ = gadu::db::openPostgres(s.uri("postgres"));
      // On a server a user of the module is a role that logs in: the names
      // the tests give their users are such roles (made once per server;
      // parallel processes may race to make them).
      for (const char* user : {"luis", "ana", "rosa", "pedro", "otro", "admin"})
        admin_->exec(std::string("DO $$BEGIN CREATE ROLE ") + user +
                     " LOGIN; EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END$$");
    }
    admin_->exec("CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'");
    made_.push_back(name);
    return s.uri(name);
  }

  ~Postgres() {
    // A forked child that ends through exit() leaves its parent's alone.
    if (getpid() != owner_) return;
    if (shared_ && admin_) {
      for (const std::string& name : made_) {
        try {
          admin_->exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
          // the roles the schema made for the database's users go with it
          admin_->exec("DROP ROLE IF EXISTS " + name + "_administradores, " + name + "_usuarios");
        } catch (const std::exception&) {
          // left for PgServer.Stop, which removes the whole server
        }
      }
    }
    admin_.reset();
    if (!shared_) server_.stop();
  }

 private:
  PgServer& server() {
    if (server_.running()) return server_;
    const std::string file = sharedServerFile();
    if (!file.empty()) {
      server_.readFrom(file);
      shared_ = true;
    } else {
      server_.start();
    }
    return server_;
  }

  std::mutex m_;
  const pid_t owner_ = getpid();
  PgServer server_;
  bool shared_ = false;
  std::unique_ptr<gadu::db::Connection> admin_;
  std::vector<std::string> made_;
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

std::string postgresUri(const std::string& db) { return Postgres::instance().uri(db); }

std::string freshDatabase(Engine engine) {
  int n = ++databaseCounter;
  if (engine == Engine::SQLite) {
    static SqliteFolder folder;
    if (folder.path.empty()) throw std::runtime_error("SQLite: no se pudo crear la carpeta temporal");
    return "sqlite:" + folder.path + "/db" + std::to_string(n) + ".sqlite";
  }
  return Postgres::instance().freshDatabase(n);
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
