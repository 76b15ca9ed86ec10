// The change of a work's code carried into the tables that keep it (the
// withdrawal rows SMR, MVR, CTP, the payroll employees EMP, AFC), at
// 300,000 SMR + 60,000 EMP rows of the work and at 1,000,000 + 200,000,
// beside the direct statements:
//
//   BM_ProgramCodeChange/SMR/EMP  tevra::CarryWorkCode, in its own transaction
//   BM_DirectCodeChange/SMR/EMP   one UPDATE ... WHERE per table through
//                                 sqlite3's C API, in one transaction
//
// Each table also holds a tenth as many rows of other works, which stay.
// Every run moves the rows from the code they hold to the other of two
// codes, so the runs follow one another on the same file. The data files
// are made once per size under bench/cache/ and kept.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_data.h"
#include "gadu/db.h"
#include "gadu/files.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "tevra/works/works.h"

namespace {

// The tables and their code column, in the order the change walks them.
const std::vector<std::pair<std::string, std::string>> kTables = {
    {"SMR", "CDG_OBR"}, {"MVR", "CDG_OBR"}, {"CTP", "CDG_OBR"}, {"EMP", "CCOSTO"}, {"AFC", "CDG_OBR"}};

std::string fileFor(long smr, long emp) {
  return bench::cacheDir() + "/code-change-" + std::to_string(smr) + "-" + std::to_string(emp) + ".sqlite";
}

void check(int rc, sqlite3* db, const std::string& what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(what + ": " + sqlite3_errmsg(db));
}

void exec(sqlite3* db, const std::string& sql) { check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db, sql); }

long scalar(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  long n = -1;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

// The code the work's rows hold now, in each file (they move between the
// two codes run by run).
std::map<std::string, std::string>& currentCode() {
  static std::map<std::string, std::string> codes;
  return codes;
}

std::string otherCode(const std::string& code) { return code == "OB-1" ? "OB-9" : "OB-1"; }

// Makes the tables through the data module (their schema and indexes), then
// fills them in one transaction through sqlite3.
void build(long smr, long emp) {
  const std::string path = fileFor(smr, emp);
  if (currentCode().count(path)) return;
  {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      const long one = scalar(db, "SELECT COUNT(*) FROM \"SMR\" WHERE \"CDG_OBR\" = 'OB-1'");
      const long nine = scalar(db, "SELECT COUNT(*) FROM \"SMR\" WHERE \"CDG_OBR\" = 'OB-9'");
      const long staff = scalar(db, "SELECT COUNT(*) FROM \"EMP\" WHERE \"CCOSTO\" IN ('OB-1', 'OB-9')");
      if ((one == smr || nine == smr) && staff == emp) {
        currentCode()[path] = one == smr ? "OB-1" : "OB-9";
        sqlite3_close(db);
        return;
      }
    }
    sqlite3_close(db);
  }
  bench::remakeFile(path, [] {
    for (const auto& [table, column] : kTables)
      if (gadu::access(table).Open() != gadu::Benign)
        throw std::runtime_error("no se pudo crear " + table + ": " + gadu::access(table).errorText());
  });
  sqlite3* db = nullptr;
  check(sqlite3_open(path.c_str(), &db), db, "open");
  exec(db, "PRAGMA synchronous=OFF; BEGIN");
  const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ";
  // the work's rows, then a tenth as many on fifty other works
  exec(db, "INSERT INTO \"SMR\" (\"CDG_OBR\", \"IDF_SBC\", \"IDF_CTR\", \"TP_CL\") " + n + std::to_string(smr) +
               ") SELECT 'OB-1', 'S' || i, 'C' || (i % 997), 'FIJO' FROM n");
  exec(db, "INSERT INTO \"SMR\" (\"CDG_OBR\", \"IDF_SBC\", \"IDF_CTR\", \"TP_CL\") " + n + std::to_string(smr / 10) +
               ") SELECT 'OB-' || (100 + i % 50), 'T' || i, 'C' || (i % 997), 'FIJO' FROM n");
  exec(db, "INSERT INTO \"EMP\" (\"CCOSTO\", \"EMPLEADO\", \"APELLIDO\", \"NOMBRE\", \"CARGO\") " + n +
               std::to_string(emp) + ") SELECT 'OB-1', 'E' || i, 'APELLIDO ' || i, 'NOMBRE ' || i, 'OBRERO' FROM n");
  exec(db, "INSERT INTO \"EMP\" (\"CCOSTO\", \"EMPLEADO\", \"APELLIDO\", \"NOMBRE\", \"CARGO\") " + n +
               std::to_string(emp / 10) +
               ") SELECT 'OB-' || (100 + i % 50), 'F' || i, 'APELLIDO ' || i, 'NOMBRE ' || i, 'OBRERO' FROM n");
  exec(db, "COMMIT; ANALYZE");
  sqlite3_close(db);
  currentCode()[path] = "OB-1";
}

// The data module on the file of that size.
void useProgram(long smr, long emp) {
  static std::string current;
  build(smr, emp);
  const std::string path = fileFor(smr, emp);
  if (current == path) return;
  gadu::setDatabase("sqlite:" + path);
  gadu::resetThread();
  for (const auto& [table, column] : kTables) gadu::access(table).Open();
  current = path;
}

void BM_ProgramCodeChange(benchmark::State& state) {
  const long smr = state.range(0), emp = state.range(1);
  useProgram(smr, emp);
  std::string& code = currentCode()[fileFor(smr, emp)];
  for (auto _ : state) {
    const std::string next = otherCode(code);
    const std::string failure = tevra::CarryWorkCode(next, code);
    if (!failure.empty()) {
      state.SkipWithError(failure.c_str());
      break;
    }
    code = next;
  }
}

void BM_DirectCodeChange(benchmark::State& state) {
  const long smr = state.range(0), emp = state.range(1);
  useProgram(smr, emp);  // the fold expression the indexes are made of
  const gadu::db::Dialect& d = gadu::db::connection().dialect();
  const std::string path = fileFor(smr, emp);
  std::string& code = currentCode()[path];
  sqlite3* db = nullptr;
  check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr), db, "open");
  std::vector<sqlite3_stmt*> updates;
  for (const auto& [table, column] : kTables) {
    const std::string sql = "UPDATE " + d.ident(table) + " SET " + d.ident(column) + " = ?1, TV_VERSION = TV_VERSION + 1 WHERE " +
                            d.foldExpr(d.ident(column)) + " = ?2";
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr), db, sql);
    updates.push_back(st);
  }
  for (auto _ : state) {
    const std::string next = otherCode(code);
    exec(db, "BEGIN IMMEDIATE");
    for (sqlite3_stmt* st : updates) {
      sqlite3_bind_text(st, 1, next.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, gadu::fold(code).c_str(), -1, SQLITE_TRANSIENT);
      check(sqlite3_step(st), db, "update");
      sqlite3_reset(st);
    }
    exec(db, "COMMIT");
    code = next;
  }
  for (sqlite3_stmt* st : updates) sqlite3_finalize(st);
  sqlite3_close(db);
}

void sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"SMR", "EMP"});
  b->Args({300000, 60000});
  b->Args({1000000, 200000});
  b->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(2);
}

}  // namespace

BENCHMARK(BM_ProgramCodeChange)->Apply(sizes);
BENCHMARK(BM_DirectCodeChange)->Apply(sizes);

BENCHMARK_MAIN();
