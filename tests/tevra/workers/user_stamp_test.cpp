// The user stamped on a worker's save is the session's, set when the
// program starts: the operating-system account on SQLite, the
// authenticated role on PostgreSQL, the same for every thread. Nothing here
// sets the user by hand.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "gadu/db.h"
#include "kajto/kajto.h"
#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/frame/procedure.h"
#include "tevra/script_support.h"
#include "tevra/workers/worker_form_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tevra::test::workerforms;

// What a worker save needs: the assignment, a blank bank branch and the
// payroll of the system variables.
void seed() {
  ACCESS_SBCT.Open();
  contractor("900", "CONSTRUCCIONES SA");
  work("OB1", "EDIFICIO CENTRAL");
  assignment("OB1", "900");
  branch("", "");
  payroll("09", "09");
  payrollType("09");
  systemVariables("8", "1300000", "0909");
  ACCESS_SBCT.Close();
}

// A new worker typed into the worker form and saved.
const char* const kSaveScript = R"(call TEVR:FRMSBCT@F request 1
window "Registro de Trabajadores"
type ?SBCT:IDF_CTR "900"
type ?SBCT:CDG_OBR "OB1"
type ?SBCT:IDF_SBC "71000111"
type ?SBCT:APELLIDO "GOMEZ"
type ?SBCT:NOMBRE "ANA"
press ?OK
expect response 1
)";

std::string storedUser() {
  ACCESS_SBCT.Open();
  SBCT.clear();
  SBCT.IDF_SBC = "71000111";
  std::string user = ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE) == gadu::Benign ? SBCT.USUARIO.clip() : "(no worker)";
  ACCESS_SBCT.Close();
  return user;
}

class UserStamp : public tevra::test::DbTest {
 protected:
  void TearDown() override {
    kajto::setStore(nullptr);
    DbTest::TearDown();
  }
};

TEST_P(UserStamp, TheSessionsUserFromTheStartIsStampedOnAWorkersSave) {
  GLO.USUARIO.clear();
  seed();
  kajto::start();
  const std::string me = kajto::currentUser();
  ASSERT_FALSE(me.empty());
  EXPECT_EQ(GLO.USUARIO.clip(), me);
  std::string onAnotherThread;
  std::thread([&] { onAnotherThread = GLO.USUARIO.clip(); }).join();
  EXPECT_EQ(onAnotherThread, me);
  std::string t = tevra::test::runScript(kSaveScript);
  EXPECT_EQ(storedUser(), me) << t;
}

TEVRA_DB_TEST_SUITE(UserStamp);

// The built program, started as a person starts it, on an SQLite file: the
// worker it saves carries the account that ran it.
TEST(UserStampProgram, TheProgramStampsTheAccountThatRunsIt) {
  const std::string uri = tevra::test::freshDatabase(tevra::test::Engine::SQLite);
  const std::string file = uri.rfind("sqlite:", 0) == 0 ? uri.substr(7) : uri;
  gadu::setDatabase(uri);
  gadu::resetThread();
  seed();
  gadu::resetThread();
  gadu::db::closeConnection();

  const fs::path dir = fs::path(file).parent_path();
  const fs::path script = dir / "save.script";
  std::ofstream(script) << kSaveScript;
  const fs::path program = fs::path(TEVRA_MODULE_DIR).parent_path() / "host" / "tevra";
  ASSERT_TRUE(fs::exists(program)) << program;
  const std::string cmd = "cd " + dir.string() + " && " + program.string() + " --database " + file + " --script " +
                          script.string() + " --today 2026-12-01 2>&1";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = ::pclose(p);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

  gadu::setDatabase(uri);
  gadu::resetThread();
  // On SQLite the user is the account running the program: this test's.
  EXPECT_EQ(storedUser(), kajto::currentUser()) << out;
  gadu::resetThread();
}

}  // namespace
