// The file manager at 1,000 and 1,000,000 rows beside the same reads
// through sqlite3's own C API:
//
//   BM_FileManagerFetch/N      read one row by a unique key (random codes)
//   BM_FileManagerFirstPage/N  position at a key value and read 20 rows
//   BM_FileManagerNextPage/N   the 20 rows after those already read
//   BM_Raw<Step>/N             the same rows through a prepared sqlite3 statement
//
// The tables are made once per row count under bench/cache/ and kept.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench_data.h"
#include "gadu/db.h"
#include "gadu/files.h"
#include "gadu/record.h"

// Times the BNC table twice on the same file: through the data module's shared BNC buffer and
// ACCESS_BNC, and through the prepared statements in Raw. Both sides call build first, which keeps
// a file that already has the right row count and remakes it otherwise. After that, useFileManager
// points the data module at the file, while Raw::on hands out a connection kept per size. Keys
// come from code and Lcg, so the paired fetch and first-page benchmarks walk the same sequence of
// rows.
#define BNC_FIELDS(F) F(CODIGO, CSTRING, 11, 0) F(NOMBRE, CSTRING, 41, 0) F(VALOR, LONG, 0, 0)
#define BNC_KEYS(K) K(BNCLLAVE) K(BNCLLAVE1)
// BNC_FIELDS feeds both the record and the table, but the INSERT in build and the SELECT in Raw
// name their columns by hand, so a changed field must be carried there too.
GADU_RECORD(BNC, BNC_FIELDS, BNC_KEYS)
GADU_TABLE(BNC, BNC_FIELDS,
           (gadu::KeyDef{"BNCLLAVE", {"CODIGO"}, true, false, true},
            gadu::KeyDef{"BNCLLAVE1", {"NOMBRE"}, false, true, false}))

namespace {

// Has to agree with the LIMIT 20 written into Raw's two page queries, because the benchmarks
// compare the rows they get with this number.
constexpr int kPage = 20;

std::string fileFor(long rows) { return bench::cacheFile("filemanager", rows); }

// Zero padding makes text order follow number order up to nine digits: 42 gives C000000042, which
// sorts before C000000100. The paging benchmarks rely on this.
std::string code(long i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "C%09ld", i);
  return buf;
}

// Deterministic spread of the rows asked for.
struct Lcg {
  // The fixed seed restarts the sequence for every new Lcg, so runs are repeatable.
  unsigned long long s = 88172645463325252ull;
  // Returns a value from 0 to n - 1, and n must be above zero because it is the divisor. The shift
  // drops the weaker low bits and leaves 31, so results stay below 2^31 whatever n is.
  long next(long n) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<long>((s >> 33) % static_cast<unsigned long long>(n));
  }
};

// Row and done count as success, so the same check serves sqlite3_step as well as open, prepare
// and exec.
void check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// Gives -1 when the file or the table is missing, which matches no row count and so makes build
// start again. Opening read-only keeps the probe from creating an empty file.
long countRows(const std::string& path) {
  sqlite3* db = nullptr;
  long n = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM BNC", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

// Makes the table through the data module (its schema and indexes), then
// fills it in one transaction through sqlite3.
void build(long rows) {
  std::string path = fileFor(rows);
  if (countRows(path) == rows) return;
  bench::remakeFile(path, [] {
    if (ACCESS_BNC.Open() != gadu::Benign) throw std::runtime_error("no se pudo crear BNC: " + ACCESS_BNC.errorText());
  });
  sqlite3* db = nullptr;
  check(sqlite3_open(path.c_str(), &db), db, "open");
  check(sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db, "begin");
  sqlite3_stmt* ins = nullptr;
  check(sqlite3_prepare_v2(db, "INSERT INTO BNC (CODIGO, NOMBRE, VALOR) VALUES (?, ?, ?)", -1, &ins, nullptr), db,
        "prepare");
  Lcg r;
  for (long i = 0; i < rows; ++i) {
    std::string c = code(i);
    // Names repeat on purpose of the modulus: 1,000 rows draw from 251 values, 0 to 250. The + 1
    // keeps the divisor above zero for fewer than four rows.
    std::string n = "NOMBRE DE LA FILA " + std::to_string(r.next(rows / 4 + 1));
    sqlite3_bind_text(ins, 1, c.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 2, n.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(ins, 3, i);
    check(sqlite3_step(ins), db, "insert");
    // A stepped statement has to be reset before new values can be bound to it.
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  check(sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr), db, "commit");
  sqlite3_close(db);
}

// The data module on the table of `rows` rows (switching when needed).
void useFileManager(long rows) {
  // Remembers the size in use, so repeated calls for it skip the row count, the switch and the
  // open.
  static long current = -1;
  if (current == rows) return;
  build(rows);
  gadu::setDatabase("sqlite:" + fileFor(rows));
  gadu::resetThread();
  ACCESS_BNC.Open();
  current = rows;
}

// sqlite3 directly: the same columns, copied out as the record gets them.
struct Raw {
  sqlite3* db = nullptr;
  sqlite3_stmt *fetch = nullptr, *first = nullptr, *next = nullptr;
  struct Row {
    std::string code, name;
    long long value = 0, id = 0, version = 0;
  } row;
  explicit Raw(long rows) {
    build(rows);
    check(sqlite3_open_v2(fileFor(rows).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr), db,
          "open");
    const char* cols = "SELECT \"CODIGO\", \"NOMBRE\", \"VALOR\", TV_ID, TV_VERSION FROM \"BNC\"";
    check(sqlite3_prepare_v3(db, (std::string(cols) + " WHERE \"CODIGO\" = ?").c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                             &fetch, nullptr),
          db, "prepare");
    check(sqlite3_prepare_v3(db, (std::string(cols) + " WHERE \"CODIGO\" >= ? ORDER BY \"CODIGO\" LIMIT 20").c_str(), -1,
                             SQLITE_PREPARE_PERSISTENT, &first, nullptr),
          db, "prepare");
    check(sqlite3_prepare_v3(db, (std::string(cols) + " WHERE \"CODIGO\" > ? ORDER BY \"CODIGO\" LIMIT 20").c_str(), -1,
                             SQLITE_PREPARE_PERSISTENT, &next, nullptr),
          db, "prepare");
  }
  // Needs a statement standing on a row, and must run before the next step or reset, which ends
  // the life of the column texts. The texts are read without a null test, as build fills both
  // columns in every row.
  void read(sqlite3_stmt* st) {
    row.code.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    row.name.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                    static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
    row.value = sqlite3_column_int64(st, 2);
    row.id = sqlite3_column_int64(st, 3);
    row.version = sqlite3_column_int64(st, 4);
  }
  // Leaves the last row read in row, which BM_RawNextPage takes as its next key; with no rows, row
  // keeps its earlier content.
  int page(sqlite3_stmt* st, const std::string& from) {
    sqlite3_bind_text(st, 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      read(st);
      ++n;
    }
    sqlite3_reset(st);
    return n;
  }
  // The connection and its statements stay for later calls with the same size, so benchmarks of
  // one size share them and the row buffer.
  static Raw& on(long rows) {
    static std::map<long, std::unique_ptr<Raw>> all;
    auto& r = all[rows];
    if (!r) r = std::make_unique<Raw>(rows);
    return *r;
  }
};

void BM_RawFetch(benchmark::State& state) {
  long rows = state.range(0);
  Raw& raw = Raw::on(rows);
  Lcg r;
  for (auto _ : state) {
    std::string c = code(r.next(rows));
    sqlite3_bind_text(raw.fetch, 1, c.data(), static_cast<int>(c.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(raw.fetch) != SQLITE_ROW) state.SkipWithError("fila no encontrada");
    raw.read(raw.fetch);
    sqlite3_reset(raw.fetch);
    benchmark::DoNotOptimize(raw.row.id);
  }
}

void BM_FileManagerFetch(benchmark::State& state) {
  long rows = state.range(0);
  useFileManager(rows);
  Lcg r;
  for (auto _ : state) {
    BNC.CODIGO = code(r.next(rows));
    if (ACCESS_BNC.TryFetch(BNC.BNCLLAVE) != gadu::Benign) state.SkipWithError("fila no encontrada");
    benchmark::DoNotOptimize(BNC.rowId);
  }
}

void BM_RawFirstPage(benchmark::State& state) {
  long rows = state.range(0);
  Raw& raw = Raw::on(rows);
  Lcg r;
  for (auto _ : state) {
    // Starting below rows - kPage guarantees a full page: with 1,000 rows the last possible start
    // is 979, which reads 979 to 998.
    std::string from = code(r.next(rows - kPage));
    if (raw.page(raw.first, from) != kPage) state.SkipWithError("página corta");
  }
}

void BM_FileManagerFirstPage(benchmark::State& state) {
  long rows = state.range(0);
  useFileManager(rows);
  Lcg r;
  for (auto _ : state) {
    BNC.CODIGO = code(r.next(rows - kPage));
    ACCESS_BNC.Set(BNC.BNCLLAVE);
    for (int i = 0; i < kPage; ++i)
      if (ACCESS_BNC.Next() != gadu::Benign) state.SkipWithError("página corta");
  }
}

void BM_RawNextPage(benchmark::State& state) {
  long rows = state.range(0);
  Raw& raw = Raw::on(rows);
  std::string last = code(rows / 2);
  for (auto _ : state) {
    // With 1,000 rows the first page after 500 is 501 to 520. After 24 full pages the key is 980,
    // only 19 rows remain, and the next iteration restarts after code 0.
    if (raw.page(raw.next, last) < kPage) {
      last = code(0);
      continue;
    }
    last = raw.row.code;
  }
}

void BM_FileManagerNextPage(benchmark::State& state) {
  long rows = state.range(0);
  useFileManager(rows);
  BNC.CODIGO = code(rows / 2);
  ACCESS_BNC.Set(BNC.BNCLLAVE);
  // Reads the first page before timing starts, so the loop measures only continued reading from an
  // open position.
  for (int i = 0; i < kPage; ++i) ACCESS_BNC.Next();
  for (auto _ : state) {
    for (int i = 0; i < kPage; ++i)
      if (ACCESS_BNC.Next() != gadu::Benign) {
        // Running out of rows repositions and ends this iteration early; the next one reads on
        // from the new position.
        ACCESS_BNC.Set(BNC.BNCLLAVE, false);
        break;
      }
  }
}

}  // namespace

// Row counts must be above kPage, since the first-page benchmarks draw their start from rows -
// kPage.
BENCHMARK(BM_RawFetch)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_FileManagerFetch)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_RawFirstPage)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_FileManagerFirstPage)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_RawNextPage)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_FileManagerNextPage)->Arg(1000)->Arg(1000000);

BENCHMARK_MAIN();
