// Saving a work under a new code with other users about, and with the
// program killed in the middle, on both engines: the work, the rows that
// follow it by relation and the tables that keep the code of their own
// change together or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/scripted.h"
#include "gadu/db.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "support/dbtest.h"
#include "support/on_first_draw.h"
#include "support/session.h"
#include "tevra/frame/module.h"
#include "tevra/script_support.h"
#include "tevra/works/works.h"

extern char** environ;

namespace {

using tevra::test::Session;

// The tables that hold the work's code and their code column.
const std::vector<std::pair<std::string, std::string>> kCodeColumns = {
    {"OBR", "CDG_OBR"}, {"COB", "CDG_OBR"}, {"SMR", "CDG_OBR"}, {"MVR", "CDG_OBR"},
    {"CTP", "CDG_OBR"}, {"EMP", "CCOSTO"},  {"AFC", "CDG_OBR"}};

long long scalar(const std::string& sql) {
  auto st = gadu::db::connection().prepareNew(sql);
  if (!st->step()) return -1;
  return st->getInt(0);
}

// Rows of each table holding `code`, as "OBR=1 COB=2 ...".
std::string rowsWith(const std::string& code) {
  std::string out;
  for (const auto& [table, column] : kCodeColumns)
    out += (out.empty() ? "" : " ") + table + "=" +
           std::to_string(scalar("SELECT COUNT(*) FROM " + table + " WHERE " + column + " = '" + code + "'"));
  return out;
}

std::string expectedRows(const std::map<std::string, int>& n) {
  std::string out;
  for (const auto& [table, column] : kCodeColumns) {
    auto it = n.find(table);
    out += (out.empty() ? "" : " ") + table + "=" + std::to_string(it == n.end() ? 0 : it->second);
  }
  return out;
}

// The work type the works are of: the form's lookup finds it.
void workType() {
  // every table the form reads is made first, as in a database in use
  for (const char* t : {"TIO", "SBCT", "AGO", "AOB", "CIU", "CLI", "DEP"}) ASSERT_EQ(gadu::access(t).Open(), gadu::Benign);
  ACCESS_TIO.PrimeRecord();
  TIO.TIP_OBR = "A";
  TIO.DSCTIO = "ADMINISTRACION";
  ASSERT_EQ(ACCESS_TIO.TryInsert(), gadu::Benign) << ACCESS_TIO.errorText();
}

// A work OB-1 and `n` rows of each dependent table on its code, written by
// SQL in one go; plus one row of each on another work that must not move.
void seed(const std::map<std::string, int>& n) {
  workType();
  for (const auto& [table, column] : kCodeColumns) ASSERT_EQ(gadu::access(table).Open(), gadu::Benign);
  gadu::FileManager& f = ACCESS_OBR;
  auto run = [&](const std::string& sql) { ASSERT_EQ(f.Sql(sql), gadu::Benign) << f.errorText() << "\n" << sql; };
  run("INSERT INTO OBR (CDG_OBR, TIP_OBR, DSC_OBR) VALUES ('OB-1', 'A', 'EDIFICIO'), ('OB-2', 'A', 'PUENTE')");
  for (const auto& [table, column] : kCodeColumns) {
    if (table == "OBR") continue;
    const int rows = n.at(table);
    const std::string other = table == "EMP" ? "EMPLEADO" : table == "COB" ? "IDF_CTR" : "IDF_SBC";
    run("INSERT INTO " + table + " (" + column + ", " + other + ") WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL " +
        "SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) + ") SELECT 'OB-1', 'R' || CAST(i AS VARCHAR(12)) " +
        "FROM n");
    run("INSERT INTO " + table + " (" + column + ", " + other + ") VALUES ('OB-2', 'OTRA')");
  }
}

// Loads the stored work into OBR, as a list does before calling the form.
void load(const std::string& code) {
  OBR.clear();
  OBR.CDG_OBR = code;
  ASSERT_EQ(ACCESS_OBR.TryFetch(OBR.OBRLLAVE), gadu::Benign);
}

std::string changeScript(const std::string& code) {
  return "call TEVR:FRMOBR@F request 2\n"
         "window \"Registro de Obras\"\n"
         "answer OK\n"
         "type ?OBR:CDG_OBR \"" +
         code + "\"\n";
}

class WorksCodeChangeSave : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    gadu::db::setBusyTimeout(300);
  }
  void TearDown() override {
    gadu::db::setBusyTimeout(5000);
    DbTest::TearDown();
  }
};

// Another user holds a row the change must write (on SQLite: the whole
// database). The save fails as one: the message says nothing changed, and
// it is true; the form keeps the new code typed. Once the other user is
// done, the same save goes through whole.
TEST_P(WorksCodeChangeSave, ARowHeldByAnotherUserLeavesEverythingAsItWasAndTheMessageSaysSo) {
  const std::map<std::string, int> n = {{"OBR", 1}, {"COB", 3}, {"SMR", 5}, {"MVR", 2},
                                        {"CTP", 2}, {"EMP", 2}, {"AFC", 4}};
  seed(n);
  Session other;
  std::unique_ptr<gadu::Transaction> held;
  other.run([&] {
    held = std::make_unique<gadu::Transaction>();
    gadu::FileManager& afc = ACCESS_AFC;
    ASSERT_EQ(afc.Open(), gadu::Benign);
    // the last table the change walks: everything before it is written first
    ASSERT_EQ(afc.Sql("UPDATE AFC SET IDF_CTR = 'OTRO USUARIO' WHERE IDF_SBC = 'R3'"), gadu::Benign)
        << afc.errorText();
  });

  load("OB-1");
  const std::string transcript = tevra::test::runScript(changeScript("OB-9") + R"(
answer OK
press ?OK
expect ?OBR:CDG_OBR "OB-9"
window "Registro de Obras"
press ?Cancel
expect response 2
)");
  EXPECT_NE(transcript.find("no se cambio ninguna fila"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("ocupada por otra sesión"), std::string::npos) << transcript;
  EXPECT_EQ(rowsWith("OB-1"), expectedRows(n));
  EXPECT_EQ(rowsWith("OB-9"), expectedRows({}));

  other.run([&] {
    held->commit();
    held.reset();
  });
  load("OB-1");
  tevra::test::runScript(changeScript("OB-9") + R"(
press ?OK
expect response 1
)");
  EXPECT_EQ(rowsWith("OB-9"), expectedRows(n));
  EXPECT_EQ(rowsWith("OB-1"), expectedRows({}));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM AFC WHERE IDF_CTR = 'OTRO USUARIO' AND CDG_OBR = 'OB-9'"), 1)
      << "the other user's change is kept and carried";
  EXPECT_EQ(rowsWith("OB-2"), expectedRows({{"OBR", 1}, {"COB", 1}, {"SMR", 1}, {"MVR", 1},
                                            {"CTP", 1}, {"EMP", 1}, {"AFC", 1}}));
}

// The form reads its workers' names by SQL when it opens; another user then
// saves something; the form's own save still goes through.

TEST_P(WorksCodeChangeSave, TheFormSavesAfterAnotherUserWroteWhileItWasOpen) {
  workType();
  ACCESS_SBCT.Open();
  ACCESS_SBCT.PrimeRecord();
  SBCT.IDF_SBC = "72";
  SBCT.APL_NMB = "PEREZ ANA";
  ASSERT_EQ(ACCESS_SBCT.TryInsert(), gadu::Benign);
  ACCESS_OBR.Open();
  ACCESS_OBR.PrimeRecord();
  OBR.CDG_OBR = "OB-1";
  OBR.IDF_COO = OBR.IDF_DTR = OBR.IDF_ALM = "72";
  ASSERT_EQ(ACCESS_OBR.TryInsert(), gadu::Benign) << ACCESS_OBR.errorText();

  // the same code, then a new one (each other user adds a department)
  for (const auto& [code, department] : {std::pair<std::string, std::string>{"OB-1", "11"}, {"OB-7", "12"}}) {
    Session other;
    tevra::test::OnFirstDraw d;
    d.title = "Registro de Obras";
    const std::string dpto = department;
    d.once = [&other, dpto] {
      other.run([dpto] {
        ACCESS_DEP.Open();
        ACCESS_DEP.PrimeRecord();
        DEP.DPTO = dpto;
        DEP.NOMBRE = "OTRO USUARIO";
        ASSERT_EQ(ACCESS_DEP.TryInsert(), gadu::Benign) << ACCESS_DEP.errorText();
      });
    };
    display::DisplayScope scope(d);
    load("OB-1");
    d.load("call TEVR:FRMOBR@F request 2\n"
           "window \"Registro de Obras\"\n"
           "expect ?LOC:DTR \"PEREZ ANA\"\n" +
               std::string(code == "OB-1" ? "" : "answer OK\n") +
               "type ?OBR:CDG_OBR \"" +
               code +
               "\"\n"
               "type ?OBR:DSC_OBR \"GUARDADA " +
               code +
               "\"\n"
               "press ?OK\n"
               "expect response 1\n",
           "test");
    try {
      d.runTopLevel(tevra::test::callExport);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << d.transcript().text();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DEP WHERE DPTO = '" + dpto + "'"), 1);
  }
  load("OB-7");
  EXPECT_EQ(OBR.DSC_OBR.clip(), "GUARDADA OB-7");
}

// ---- killed in the middle -----------------------------------------------------------

// The child: the same test program started again with these variables; it
// saves the work under the new code through the form and tells the parent
// of every page of dependent rows it rewrites by a byte on a pipe.
constexpr const char* kChildDatabase = "TEVRA_CAMBIO_HIJO_BASE";
constexpr const char* kChildPipe = "TEVRA_CAMBIO_HIJO_TUBO";
constexpr const char* kChildCodes = "TEVRA_CAMBIO_HIJO_CODIGOS";  // "OLD NEW"

class ProgressPipe : public display::ScriptedDisplay {
 public:
  explicit ProgressPipe(int fd) : fd_(fd) {}
  void refresh(rt::Window& w) override {
    if (!tevra::GLO_RIUDATE.clip().empty()) {
      const char b = 'x';
      if (::write(fd_, &b, 1) != 1) _exit(3);
    }
    ScriptedDisplay::refresh(w);
  }

 private:
  int fd_;
};

class ChildSave : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* db = std::getenv(kChildDatabase);
    if (!db) return;
    const int fd = std::atoi(std::getenv(kChildPipe));
    const std::string codes = std::getenv(kChildCodes);
    const std::string oldCode = codes.substr(0, codes.find(' ')), newCode = codes.substr(codes.find(' ') + 1);
    gadu::setDatabase(db);
    gadu::resetThread();
    OBR.clear();
    OBR.CDG_OBR = oldCode;
    if (ACCESS_OBR.TryFetch(OBR.OBRLLAVE) != gadu::Benign) _exit(4);
    ProgressPipe d(fd);
    display::DisplayScope scope(d);
    d.load(changeScript(newCode) + "press ?OK\nexpect response 1\n", "hijo");
    int code = 0;
    try {
      d.runTopLevel(tevra::test::callExport);
    } catch (const std::exception& e) {
      fprintf(stderr, "hijo: %s\n", e.what());
      code = 1;
    }
    gadu::resetThread();
    _exit(code);
  }
};
[[maybe_unused]] ::testing::Environment* const childSave = ::testing::AddGlobalTestEnvironment(new ChildSave);

struct Child {
  pid_t pid = -1;
  int progress = -1;  // read end
};

Child startChild(const std::string& uri, const std::string& oldCode, const std::string& newCode) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(kChildDatabase) + "=" + uri);
  env.push_back(std::string(kChildPipe) + "=" + std::to_string(fds[1]));
  env.push_back(std::string(kChildCodes) + "=" + oldCode + " " + newCode);
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = "--gtest_filter=Db/WorksCodeChange.IsExportedForOtherModules/SQLite";
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::execve("/proc/self/exe", argv, envp.data());
    _exit(127);
  }
  ::close(fds[1]);
  return Child{pid, fds[0]};
}

// Reads progress bytes until `count` arrived (or the pipe ended); answers
// how many did.
long long readProgress(int fd, long long count) {
  long long seen = 0;
  char buf[4096];
  while (seen < count) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    seen += n;
  }
  return seen;
}

TEST_P(WorksCodeChangeSave, KilledAtAnyMomentTheChangeIsAllOrNothing) {
  gadu::db::setBusyTimeout(5000);
  const std::map<std::string, int> n = {{"OBR", 1}, {"COB", 200},  {"SMR", 10000}, {"MVR", 3000},
                                        {"CTP", 2000}, {"EMP", 4000}, {"AFC", 3000}};
  seed(n);
  // the progress advances once per page of each table's rows
  const auto pages = [](long long rows) {
    const long long page = static_cast<long long>(tevra::kWorkCodePage);
    return (rows + page - 1) / page;
  };
  const long long dependent = pages(10000) + pages(3000) + pages(2000) + pages(4000) + pages(3000);
  const long long totalRows = [] {
    long long t = 0;
    for (const auto& [table, column] : kCodeColumns) t += scalar("SELECT COUNT(*) FROM " + table);
    return t;
  }();
  gadu::resetThread();

  std::string current = "OB-1";
  int killed = 0, untouched = 0, committed = 0;
  // at the first page, in the withdrawal rows, in the payroll employees and
  // at the last page, just before the commit
  const long long moments[] = {1, pages(9000), pages(10000) + pages(3000) + pages(2000) + 1, dependent - 1};
  for (long long moment : moments) {
    const std::string next = "OB-K" + std::to_string(moment);
    Child c = startChild(uri(), current, next);
    const long long seen = readProgress(c.progress, moment);
    ASSERT_GE(seen, moment) << "the child stopped before " << moment << " pages";
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    ::close(c.progress);
    ++killed;

    // all or nothing, and nothing else moved
    const std::string before = rowsWith(current), after = rowsWith(next);
    if (before == expectedRows(n)) {
      EXPECT_EQ(after, expectedRows({})) << "killed after " << moment << " pages";
      ++untouched;
    } else {
      EXPECT_EQ(after, expectedRows(n)) << "killed after " << moment << " pages: " << before;
      EXPECT_EQ(before, expectedRows({}));
      current = next;
      ++committed;
    }
    long long rows = 0;
    for (const auto& [table, column] : kCodeColumns) rows += scalar("SELECT COUNT(*) FROM " + table);
    EXPECT_EQ(rows, totalRows) << "killed after " << moment << " pages";
    if (!postgres()) {
      auto st = gadu::db::connection().prepareNew("PRAGMA integrity_check");
      ASSERT_TRUE(st->step());
      EXPECT_EQ(st->getText(0), "ok");
    }
    gadu::resetThread();
  }

  // Left to finish, the same save carries every row.
  Child c = startChild(uri(), current, "OB-9");
  const long long seen = readProgress(c.progress, dependent * 2);
  int status = 0;
  ::waitpid(c.pid, &status, 0);
  ::close(c.progress);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(seen, dependent);
  EXPECT_EQ(rowsWith("OB-9"), expectedRows(n));
  EXPECT_EQ(rowsWith("OB-2"), expectedRows({{"OBR", 1}, {"COB", 1}, {"SMR", 1}, {"MVR", 1},
                                            {"CTP", 1}, {"EMP", 1}, {"AFC", 1}}));
  std::cout << "[ cortes " << (postgres() ? "PostgreSQL" : "SQLite") << " ] " << killed << " procesos muertos con "
            << dependent << " páginas de filas dependientes: " << untouched << " sin cambio alguno, " << committed
            << " con el cambio entero; ninguno a medias" << std::endl;
}

TEVRA_DB_TEST_SUITE(WorksCodeChangeSave);

}  // namespace
