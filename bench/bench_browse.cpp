// A browse over the cities table at 1,000 and 1,000,000 rows (and
// 10,000,000 with TEVRA_BENCH_10M set), step by step, beside the same page
// read through sqlite3's C API:
//
//   BM_Browse<Step>/N   the list: open on the first page, locate a typed
//   BM_Raw<Step>/N      value, page down, page up, end, switch sort order
//
//   BM_LinkedBrowse<Step>/N   a linked list: the N cities of one department
//   BM_RawLinked<Step>/N      (others hold a few more), open, locate a value
//                             near the end, page down and up from the middle,
//                             end
//
// The data files are made once per row count under bench/cache/ and kept.
// The counter "rss_mb" is the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/browse.h"
#include "gadu/db.h"
#include "gadu/tables/catalogs.h"
#include "bench_data.h"
#include "browse_list.h"

namespace {

using bench::cityCode;
using bench::kLines;
using bench::listWindow;
using bench::memory;
using bench::QuietDisplay;

std::string fileFor(long rows) { return bench::cacheFile("browse", rows); }

// Makes the data file when it is missing (through the data module, so the
// schema and indexes are its own).
void ensureData(long rows) {
  bench::useDataFile(fileFor(rows), [rows] {
    ACCESS_CIU.Open();
    {
      gadu::Transaction t;
      for (long i = 0; i < rows; ++i) {
        ACCESS_CIU.PrimeRecord();
        CIU.CIUDAD = cityCode(i * 7919 % rows);  // codes not in insertion order
        char dpto[3];
        std::snprintf(dpto, sizeof dpto, "%02ld", i % 97);
        CIU.DPTO = dpto;
        CIU.NOMBRE = "Ciudad " + std::to_string(i);
        if (ACCESS_CIU.TryInsert() != gadu::Benign) throw std::runtime_error(ACCESS_CIU.errorText());
      }
      t.commit();
    }
    ACCESS_CIU.Close();
  });
}

std::string linkedFileFor(long rows) { return bench::cacheFile("linked", rows); }

// The department whose cities the linked list shows, and its neighbours.
constexpr const char* kLinkedDpto = "50";
constexpr long kNeighbourCities = 1000;

// Makes the linked data file when it is missing: departments 49, 50 and 51,
// N cities in 50 and a thousand in each of the others (the schema is the
// data module's; the rows go in by multi-row inserts).
void ensureLinkedData(long rows) {
  bench::useDataFile(linkedFileFor(rows), [rows] {
    ACCESS_DEP.Open();
    ACCESS_CIU.Open();
    {
      gadu::Transaction t;
      for (const char* d : {"49", "50", "51"}) {
        ACCESS_DEP.PrimeRecord();
        DEP.DPTO = d;
        DEP.NOMBRE = std::string("Departamento ") + d;
        if (ACCESS_DEP.TryInsert() != gadu::Benign) throw std::runtime_error(ACCESS_DEP.errorText());
      }
      bench::RowInserter in("CIU", {"CIUDAD", "DPTO", "NOMBRE"});
      for (long i = 0; i < kNeighbourCities; ++i) in.add({"A" + cityCode(i), "49", "Vecina " + std::to_string(i)});
      for (long i = 0; i < rows; ++i) in.add({cityCode(i * 7919 % rows), kLinkedDpto, "Ciudad " + std::to_string(i)});
      for (long i = 0; i < kNeighbourCities; ++i) in.add({"B" + cityCode(i), "51", "Vecina " + std::to_string(i)});
      in.finish();
      t.commit();
    }
    ACCESS_CIU.Close();
    ACCESS_DEP.Close();
  });
}

// One open list window with its browse on the cities table.
struct DataFor {
  explicit DataFor(long rows) { ensureData(rows); }
};
struct Fixture : DataFor, bench::CityList {
  explicit Fixture(long rows) : DataFor(rows), CityList(rows) {}
};

std::string nearEnd(long rows, long i) { return cityCode(rows - 1 - 20 - i % 10); }
std::string middle(long rows) { return cityCode(rows / 2); }

// The cities of one department: a list on CIULLAVE1 ranged by the
// department in the DEP buffer, as the department browse's second list is.
struct LinkedFixture {
  QuietDisplay display;
  WINDOWMANAGER wm;
  std::unique_ptr<gadu::View> view;
  ListQueue queue;
  BROWSECLASS browse;

  explicit LinkedFixture(long rows) : rows_(rows) {
    ensureLinkedData(rows);
    rt::setDisplay(&display);
    ACCESS_DEP.Open();
    ACCESS_CIU.Open();
    DEP.DPTO = kLinkedDpto;
    if (ACCESS_DEP.TryFetch(DEP.DEPLLAVE) != gadu::Benign) throw std::runtime_error("sin departamento");
    wm.WindowDef = &listWindow();
    wm.Open();
    view = std::make_unique<gadu::View>("CIU");
    browse.LinesPerPage = kLines;
    browse.Init(1, *view, queue, RELATE_CIU, wm);
    browse.AddSortOrder(nullptr, CIU.CIULLAVE1);
    browse.AddRange(CIU.DPTO, RELATE_CIU, RELATE_DEP);
    browse.InitSort(1);
    browse.AddField(CIU.CIUDAD);
    browse.AddField(CIU.DPTO);
    browse.AddField(CIU.NOMBRE);
    browse.Reset(true);
    browse.UpdateWindow();
  }
  ~LinkedFixture() {
    browse.Kill();
    wm.Kill();
    ACCESS_CIU.Close();
    ACCESS_DEP.Close();
    rt::setDisplay(nullptr);
  }
  void show() { browse.UpdateWindow(); }

  // A city code near the end of the department's order, different at each
  // iteration; paging starts from the middle, and again past either end.
  static std::string located(long rows, long i) { return nearEnd(rows, i); }
  void startPaging(rt::EventKind) { browse.TakeLocate(browse.LocateValues(middle(rows_)), false); }
  void pastTheEnd(rt::EventKind step) { startPaging(step); }

  long rows_;
};

// Pages read through sqlite3 itself from one data file, on a connection
// opened as the data module opens its own (without sqlite3's own locking:
// one thread uses it), on the indexes the data module made.
struct RawPages {
  sqlite3* db = nullptr;
  // A row as the list keeps it: the texts, and the identity and version
  // as numbers.
  struct Row {
    std::string city, dpto, name;
    sqlite3_int64 id = 0, version = 0;
  };
  std::vector<Row> rows;

  explicit RawPages(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
  }
  ~RawPages() {
    for (auto* s : prepared_) sqlite3_finalize(s);
    sqlite3_close(db);
  }
  RawPages(const RawPages&) = delete;
  RawPages& operator=(const RawPages&) = delete;

  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    prepared_.push_back(s);
    return s;
  }
  // Steps a bound page query, keeping every column of every row.
  void read(sqlite3_stmt* s) {
    rows.clear();
    while (sqlite3_step(s) == SQLITE_ROW) {
      Row r;
      auto text = [&](int c) {
        const unsigned char* t = sqlite3_column_text(s, c);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
      };
      r.city = text(0);
      r.dpto = text(1);
      r.name = text(2);
      r.id = sqlite3_column_int64(s, 3);
      r.version = sqlite3_column_int64(s, 4);
      rows.push_back(std::move(r));
    }
  }

 private:
  std::vector<sqlite3_stmt*> prepared_;
};

// The list's pages on the cities table.
struct Raw : RawPages {
  sqlite3_stmt* first = nullptr;   // first page
  sqlite3_stmt* last = nullptr;    // last page
  sqlite3_stmt* after = nullptr;   // keyset page after a key
  sqlite3_stmt* before = nullptr;  // keyset page before a key
  sqlite3_stmt* atOrAfter = nullptr;
  sqlite3_stmt* order2 = nullptr;  // the page from a row in the second order

  explicit Raw(long n) : RawPages((ensureData(n), fileFor(n))) {
    const std::string cols = "SELECT A.CIUDAD, A.DPTO, A.NOMBRE, A.TV_ID, A.TV_VERSION FROM CIU A ";
    first = prepare(cols + "ORDER BY A.CIUDAD ASC LIMIT ?1");
    last = prepare(cols + "ORDER BY A.CIUDAD DESC LIMIT ?1");
    after = prepare(cols + "WHERE (A.CIUDAD) > (?2) ORDER BY A.CIUDAD ASC LIMIT ?1");
    before = prepare(cols + "WHERE (A.CIUDAD) < (?2) ORDER BY A.CIUDAD DESC LIMIT ?1");
    atOrAfter = prepare(cols + "WHERE (A.CIUDAD) >= (?2) ORDER BY A.CIUDAD ASC LIMIT ?1");
    order2 = prepare(cols + "WHERE (A.DPTO, A.CIUDAD) >= (?2, ?3) ORDER BY A.DPTO ASC, A.CIUDAD ASC LIMIT ?1");
  }
  // Runs a page query on the given keys.
  void run(sqlite3_stmt* s, const std::vector<std::string>& args) {
    sqlite3_reset(s);
    sqlite3_bind_int(s, 1, static_cast<int>(kLines));
    for (std::size_t i = 0; i < args.size(); ++i)
      sqlite3_bind_text(s, static_cast<int>(i + 2), args[i].c_str(), static_cast<int>(args[i].size()), SQLITE_TRANSIENT);
    read(s);
  }
};

// The linked pages: the department bound, the keyset on the city and the
// row identity.
struct RawLinked : RawPages {
  sqlite3_stmt* first = nullptr;
  sqlite3_stmt* last = nullptr;
  sqlite3_stmt* after = nullptr;
  sqlite3_stmt* before = nullptr;
  sqlite3_stmt* atOrAfter = nullptr;

  explicit RawLinked(long n) : RawPages((ensureLinkedData(n), linkedFileFor(n))) {
    const std::string cols = "SELECT A.CIUDAD, A.DPTO, A.NOMBRE, A.TV_ID, A.TV_VERSION FROM CIU A WHERE A.DPTO = ?2 ";
    const std::string up = "ORDER BY A.CIUDAD ASC, A.TV_ID ASC LIMIT ?1", down = "ORDER BY A.CIUDAD DESC, A.TV_ID DESC LIMIT ?1";
    first = prepare(cols + up);
    last = prepare(cols + down);
    after = prepare(cols + "AND (A.CIUDAD, A.TV_ID) > (?3, ?4) " + up);
    before = prepare(cols + "AND (A.CIUDAD, A.TV_ID) < (?3, ?4) " + down);
    atOrAfter = prepare(cols + "AND A.CIUDAD >= ?3 " + up);
  }
  void run(sqlite3_stmt* s, const std::string* city = nullptr, sqlite3_int64 id = -1) {
    sqlite3_reset(s);
    sqlite3_bind_int(s, 1, static_cast<int>(kLines));
    sqlite3_bind_text(s, 2, kLinkedDpto, -1, SQLITE_STATIC);
    if (city) sqlite3_bind_text(s, 3, city->c_str(), static_cast<int>(city->size()), SQLITE_TRANSIENT);
    if (id >= 0) sqlite3_bind_int64(s, 4, id);
    read(s);
  }
};

using bench::rowsOf;
constexpr auto typedValue = bench::CityList::typedValue;

// ---- the same pages through sqlite3 ------------------------------------------------------

void BM_RawOpen(benchmark::State& state) {
  Raw r(rowsOf(state));
  for (auto _ : state) r.run(r.first, {});
  memory(state);
}

void BM_RawLocate(benchmark::State& state) {
  Raw r(rowsOf(state));
  long i = 0;
  for (auto _ : state) r.run(r.atOrAfter, {typedValue(rowsOf(state), ++i)});
  memory(state);
}

void BM_RawPageDown(benchmark::State& state) {
  Raw r(rowsOf(state));
  r.run(r.atOrAfter, {typedValue(rowsOf(state), 1)});
  std::string key = r.rows.back().city;
  for (auto _ : state) {
    r.run(r.after, {key});
    if (r.rows.empty()) r.run(r.first, {});  // past the end: from the start again
    key = r.rows.back().city;
  }
  memory(state);
}

void BM_RawPageUp(benchmark::State& state) {
  Raw r(rowsOf(state));
  r.run(r.last, {});
  std::string key = r.rows.back().city;
  for (auto _ : state) {
    r.run(r.before, {key});
    if (r.rows.empty()) r.run(r.last, {});
    key = r.rows.back().city;
  }
  memory(state);
}

void BM_RawEnd(benchmark::State& state) {
  Raw r(rowsOf(state));
  for (auto _ : state) r.run(r.last, {});
  memory(state);
}

void BM_RawSwitchOrder(benchmark::State& state) {
  Raw r(rowsOf(state));
  r.run(r.atOrAfter, {typedValue(rowsOf(state), 1)});
  std::string city = r.rows.front().city, dpto = r.rows.front().dpto;
  int order = 1;
  for (auto _ : state) {
    order = 3 - order;
    if (order == 2)
      r.run(r.order2, {dpto, city});
    else
      r.run(r.atOrAfter, {city});
  }
  memory(state);
}

// ---- the linked list ----------------------------------------------------------------------

void BM_RawLinkedOpen(benchmark::State& state) {
  RawLinked r(rowsOf(state));
  for (auto _ : state) r.run(r.first);
  memory(state);
}

void BM_RawLinkedLocate(benchmark::State& state) {
  RawLinked r(rowsOf(state));
  long i = 0;
  for (auto _ : state) {
    std::string v = nearEnd(rowsOf(state), ++i);
    r.run(r.atOrAfter, &v);
  }
  memory(state);
}

void BM_RawLinkedPageDown(benchmark::State& state) {
  RawLinked r(rowsOf(state));
  std::string mid = middle(rowsOf(state));
  r.run(r.atOrAfter, &mid);
  for (auto _ : state) {
    RawLinked::Row key = r.rows.back();
    r.run(r.after, &key.city, key.id);
    if (r.rows.empty()) r.run(r.atOrAfter, &mid);
  }
  memory(state);
}

void BM_RawLinkedPageUp(benchmark::State& state) {
  RawLinked r(rowsOf(state));
  std::string mid = middle(rowsOf(state));
  r.run(r.atOrAfter, &mid);
  RawLinked::Row key = r.rows.front();
  for (auto _ : state) {
    r.run(r.before, &key.city, key.id);
    if (r.rows.empty()) r.run(r.atOrAfter, &mid);
    key = r.rows.back();
  }
  memory(state);
}

void BM_RawLinkedEnd(benchmark::State& state) {
  RawLinked r(rowsOf(state));
  for (auto _ : state) r.run(r.last);
  memory(state);
}

const bool registered = bench::registerSteps("BM_Browse", "BM_Raw",
                                             {{"Open", bench::open<Fixture>, BM_RawOpen},
                                              {"Locate", bench::locate<Fixture>, BM_RawLocate},
                                              {"PageDown", bench::pageDown<Fixture>, BM_RawPageDown},
                                              {"PageUp", bench::pageUp<Fixture>, BM_RawPageUp},
                                              {"End", bench::end<Fixture>, BM_RawEnd},
                                              {"SwitchOrder", bench::switchOrder<Fixture>, BM_RawSwitchOrder}}) &&
                        bench::registerSteps("BM_LinkedBrowse", "BM_RawLinked",
                                             {{"Open", bench::open<LinkedFixture>, BM_RawLinkedOpen},
                                              {"Locate", bench::locate<LinkedFixture>, BM_RawLinkedLocate},
                                              {"PageDown", bench::pageDown<LinkedFixture>, BM_RawLinkedPageDown},
                                              {"PageUp", bench::pageUp<LinkedFixture>, BM_RawLinkedPageUp},
                                              {"End", bench::end<LinkedFixture>, BM_RawLinkedEnd}});

}  // namespace

BENCHMARK_MAIN();
