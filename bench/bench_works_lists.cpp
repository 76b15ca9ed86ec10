// The works lists at scale, beside the same reads through sqlite3's C API:
//
//   BM_HeaderSort/N/c      a works list of N works sorted by clicking the
//   BM_RawUpperOrder/N/c   header of column c (0 "Direccion", 1 "Telefono",
//                          2 "Descripcion", which an index covers), one
//                          click ascending and the next descending, against
//                          the engine ordering the same rows by upper() for
//                          one page
//
//   BM_JoinedPage/N        the contractors of one work (200 assignments)
//                          joined to the contractors table of N rows, as the
//                          works-and-contractors window shows them: the
//                          first page, then the last, in turn
//
// The data files are made once per row count under bench/cache/ and kept.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_data.h"
#include "browse_list.h"
#include "framework/browse.h"
#include "gadu/db.h"
#include "gadu/tables/works.h"

namespace {

using bench::cityCode;
using bench::kLines;
using bench::memory;
using bench::QuietDisplay;

// Work i: its code in a scrambled order, its address and phone number in
// another, mixed case and accented letters in the address.
std::vector<std::string> workRow(long i, long rows) {
  static const char* streets[] = {"calle", "Carrera", "avenida", "Diagonal", "transversal", "Vía", "camino", "Paseo"};
  long a = (i * 104729) % rows, t = (i * 15485863) % rows;
  return {"O" + cityCode(i * 7919 % rows), "Obra número " + std::to_string(i),
          std::string(streets[a % 8]) + " " + std::to_string(a % 997) + " # " + std::to_string(a / 997),
          std::to_string(3000000 + t), "C" + cityCode(i % 5000)};
}

std::string worksFile(long rows) { return bench::cacheFile("works", rows); }

void useWorks(long rows) {
  bench::useDataFile(worksFile(rows), [rows] {
    ACCESS_OBR.Open();
    {
      gadu::Transaction t;
      bench::insertRows("OBR", {"CDG_OBR", "DSC_OBR", "DRC_OBR", "TLF_OBR", "IDF_CLI"},
                        [rows](long i) { return workRow(i, rows); }, rows);
      t.commit();
    }
    ACCESS_OBR.Close();
  });
}

const rt::WindowDef& worksWindow() {
  static const rt::WindowDef def = bench::oneListWindow(
      "BENCH$WORKS", "Obras",
      "40L(2)|M~Obra~@s20@80L(2)|M~Descripcion~@s40@80L(2)|M~Direccion~@s35@40L(2)|M~Telefono~@s12@"
      "40L(2)|M~Cliente~@s12@");
  return def;
}

const char* const kColumns[] = {"DRC_OBR", "TLF_OBR", "DSC_OBR"};

// The works list of the works-and-contractors window, in its own orders.
struct WorksList {
  QuietDisplay display;
  WINDOWMANAGER wm;
  std::unique_ptr<gadu::View> view;
  ListQueue queue;
  BROWSECLASS browse;

  explicit WorksList(long rows) {
    useWorks(rows);
    rt::setDisplay(&display);
    ACCESS_OBR.Open();
    wm.WindowDef = &worksWindow();
    wm.Open();
    view = std::make_unique<gadu::View>("OBR");
    browse.LinesPerPage = kLines;
    browse.Init(1, *view, queue, RELATE_OBR, wm);
    browse.AddSortOrder(nullptr, OBR.OBRLLAVE);
    browse.InitSort(1);
    browse.AddField(OBR.CDG_OBR);
    browse.AddField(OBR.DSC_OBR);
    browse.AddField(OBR.DRC_OBR);
    browse.AddField(OBR.TLF_OBR);
    browse.AddField(OBR.IDF_CLI);
    browse.Reset(true);
    browse.UpdateWindow();
  }
  ~WorksList() {
    browse.Kill();
    wm.Kill();
    ACCESS_OBR.Close();
    rt::setDisplay(nullptr);
  }
};

void BM_HeaderSort(benchmark::State& state) {
  WorksList l(static_cast<long>(state.range(0)));
  std::string column = kColumns[state.range(1)];
  // a header click's order: the column upper-cased, then the work's key
  const std::string up = "+UPPER(OBR:" + column + "),+OBR:CDG_OBR", down = "-UPPER(OBR:" + column + "),+OBR:CDG_OBR";
  bool ascending = true;
  for (auto _ : state) {
    l.browse.ReplaceSort(ascending ? up : down, nullptr, nullptr);
    l.browse.UpdateWindow();
    if (l.queue.Records() != kLines) state.SkipWithError("página incompleta");
    ascending = !ascending;
  }
  memory(state);
}

void BM_RawUpperOrder(benchmark::State& state) {
  long rows = static_cast<long>(state.range(0));
  useWorks(rows);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(worksFile(rows).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  std::string column = kColumns[state.range(1)];
  std::string cols;
  for (const gadu::FieldDef& f : OBR_def().fields) cols += "A." + f.name + ", ";
  cols += "A.TV_ID, A.TV_VERSION";
  sqlite3_stmt* up = nullptr;
  sqlite3_stmt* down = nullptr;
  for (auto [st, dir] : {std::pair{&up, "ASC"}, std::pair{&down, "DESC"}}) {
    std::string sql = "SELECT " + cols + " FROM OBR A ORDER BY upper(A." + column + ") " + dir + ", A.CDG_OBR ASC LIMIT " +
                      std::to_string(kLines);
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
  }
  bool ascending = true;
  std::vector<std::string> kept;
  for (auto _ : state) {
    sqlite3_stmt* s = ascending ? up : down;
    sqlite3_reset(s);
    kept.clear();
    while (sqlite3_step(s) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        const unsigned char* t = sqlite3_column_text(s, c);
        kept.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
      }
    benchmark::DoNotOptimize(kept.data());
    ascending = !ascending;
  }
  sqlite3_finalize(up);
  sqlite3_finalize(down);
  sqlite3_close(db);
}

// ---- the contractors of a work, joined to the contractors table -------------------

constexpr long kAssignments = 200;
const char* const kWork = "OBRA50";

std::string contractorsFile(long rows) { return bench::cacheFile("contractors", rows); }

void useContractors(long rows) {
  bench::useDataFile(contractorsFile(rows), [rows] {
    ACCESS_OBR.Open();
    ACCESS_CTT.Open();
    ACCESS_COB.Open();
    {
      gadu::Transaction t;
      bench::insertRows("OBR", {"CDG_OBR", "DSC_OBR"},
                        [](long i) { return std::vector<std::string>{"OBRA" + std::to_string(i), "Obra " + std::to_string(i)}; },
                        100);
      bench::insertRows("CTT", {"IDF_CTR", "APL_NMB", "CDG_RFT"},
                        [rows](long i) {
                          return std::vector<std::string>{"T" + cityCode(i * 7919 % rows), "Contratista " + std::to_string(i),
                                                          "R" + std::to_string(i % 10)};
                        },
                        rows);
      // the work's assignments, to contractors spread over the table, and
      // as many on each of the other works
      bench::insertRows("COB", {"CDG_OBR", "IDF_CTR", "CDG_OFC"},
                        [rows](long i) {
                          return std::vector<std::string>{"OBRA" + std::to_string(i % 100),
                                                          "T" + cityCode((i * 7919 + i / 100) % rows), "OF1"};
                        },
                        kAssignments * 100);
      t.commit();
    }
    ACCESS_COB.Close();
    ACCESS_CTT.Close();
    ACCESS_OBR.Close();
  });
}

const rt::WindowDef& contractorsWindow() {
  static const rt::WindowDef def =
      bench::oneListWindow("BENCH$CONTRACTORS", "Contratistas",
                           "50L(2)|M~Contratista~@s12@80L(2)|M~Nombre~@s35@20L(2)|M~Rft~@s3@20L(2)|M~Oficina~@s5@");
  return def;
}

void BM_JoinedPage(benchmark::State& state) {
  useContractors(static_cast<long>(state.range(0)));
  QuietDisplay display;
  rt::setDisplay(&display);
  ACCESS_OBR.Open();
  ACCESS_COB.Open();
  ACCESS_CTT.Open();
  OBR.CDG_OBR = kWork;
  if (ACCESS_OBR.TryFetch(OBR.OBRLLAVE) != gadu::Benign) throw std::runtime_error("sin obra");
  {
    WINDOWMANAGER wm;
    wm.WindowDef = &contractorsWindow();
    wm.Open();
    gadu::View view("COB");
    view.addJoin(gadu::ViewJoin{"CTT", {{"IDF_CTR", "IDF_CTR"}}, false});
    ListQueue queue;
    BROWSECLASS browse;
    browse.LinesPerPage = kLines;
    browse.Init(1, view, queue, RELATE_COB, wm);
    browse.AddSortOrder(nullptr, COB.COBLLAVE);
    browse.AddRange(COB.CDG_OBR, RELATE_COB, RELATE_OBR);
    browse.InitSort(1);
    browse.AddField(COB.IDF_CTR);
    browse.AddField(CTT.APL_NMB);
    browse.AddField(CTT.CDG_RFT);
    browse.AddField(COB.CDG_OFC);
    browse.Reset(true);
    browse.UpdateWindow();
    bool top = false;
    for (auto _ : state) {
      browse.ScrollEnd(top ? rt::EventKind::ScrollTop : rt::EventKind::ScrollBottom);
      browse.UpdateWindow();
      if (queue.Records() != kLines) state.SkipWithError("página incompleta");
      top = !top;
    }
    browse.Kill();
    wm.Kill();
  }
  ACCESS_CTT.Close();
  ACCESS_COB.Close();
  ACCESS_OBR.Close();
  rt::setDisplay(nullptr);
  memory(state);
}

}  // namespace

BENCHMARK(BM_HeaderSort)->ArgsProduct({{1000000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawUpperOrder)->ArgsProduct({{1000000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinedPage)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
