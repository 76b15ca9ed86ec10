// A browse over the cities table at 1,000 and 1,000,000 rows, step by step,
// beside the same page read through sqlite3's C API:
//
//   BM_Browse<Step>/N   the list: open on the first page, locate a typed
//   BM_Raw<Step>/N      value, page down, page up, end, switch sort order
//
// The data file is made once per row count under bench/cache/ and kept.
// The counter "rss_mb" is the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/browse.h"
#include "gadu/tables/catalogs.h"

namespace {

constexpr std::size_t kLines = 20;

std::string cacheDir() {
  std::filesystem::path p = std::filesystem::path(__FILE__).parent_path() / "cache";
  std::filesystem::create_directories(p);
  return p.string();
}

// City code of row i: five base-36 digits, in insertion order.
std::string cityCode(long i) {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string s(5, '0');
  for (int k = 4; k >= 0; --k) {
    s[static_cast<std::size_t>(k)] = digits[i % 36];
    i /= 36;
  }
  return s;
}

std::string fileFor(long rows) { return cacheDir() + "/browse-" + std::to_string(rows) + ".sqlite"; }

// Makes the data file when it is missing (through the data module, so the
// schema and indexes are its own).
void ensureData(long rows) {
  std::string path = fileFor(rows);
  bool exists = std::filesystem::exists(path);
  gadu::setDatabase("sqlite:" + path);
  gadu::resetThread();
  if (exists) return;
  std::string tmp = path + ".part";
  std::filesystem::remove(tmp);
  gadu::setDatabase("sqlite:" + tmp);
  gadu::resetThread();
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
  gadu::resetThread();
  std::filesystem::rename(tmp, path);
  gadu::setDatabase("sqlite:" + path);
  gadu::resetThread();
}

// A display that shows nothing: the benchmark drives the list directly.
class QuietDisplay : public rt::Display {
 public:
  void opened(rt::Window&) override {}
  void closed(rt::Window&) override {}
  void refresh(rt::Window&) override {}
  rt::Event next(rt::Window&) override { return rt::Event{rt::EventKind::CloseWindow}; }
  int message(const rt::MessageBox&) override { return rt::BUTTON_OK; }
  bool stop(const std::string&) override { return false; }
};

const rt::WindowDef& listWindow() {
  static const rt::WindowDef def = [] {
    rt::WindowDef d;
    d.resource = "BENCH$BROWSE";
    d.title = "Ciudades";
    rt::ControlDef list;
    list.kind = rt::Kind::List;
    list.label = "?LIST";
    list.format = "27L(3)|M~Ciudad~L(1)@s5@?20L|M~Dpto~@s2@120L(1)|M~Nombre~@s30@";
    d.controls.push_back(list);
    return d;
  }();
  return def;
}

// One open list window with its browse on the cities table.
struct Fixture {
  QuietDisplay display;
  WINDOWMANAGER wm;
  std::unique_ptr<gadu::View> view;
  ListQueue queue;
  BROWSECLASS browse;

  explicit Fixture(long rows) {
    ensureData(rows);
    rt::setDisplay(&display);
    ACCESS_CIU.Open();
    wm.WindowDef = &listWindow();
    wm.Open();
    view = std::make_unique<gadu::View>("CIU");
    browse.LinesPerPage = kLines;
    browse.Init(1, *view, queue, RELATE_CIU, wm);
    browse.AddSortOrder(nullptr, CIU.CIULLAVE);
    browse.AddSortOrder(nullptr, CIU.CIULLAVE1);
    browse.InitSort(1);
    browse.AddField(CIU.CIUDAD);
    browse.AddField(CIU.DPTO);
    browse.AddField(CIU.NOMBRE);
    browse.Reset(true);
    browse.UpdateWindow();
  }
  ~Fixture() {
    browse.Kill();
    wm.Kill();
    ACCESS_CIU.Close();
    rt::setDisplay(nullptr);
  }
  void show() { browse.UpdateWindow(); }
};

// The same reads through sqlite3 itself, on the indexes the data module made.
struct Raw {
  sqlite3* db = nullptr;
  sqlite3_stmt* first = nullptr;   // first page
  sqlite3_stmt* last = nullptr;    // last page
  sqlite3_stmt* after = nullptr;   // keyset page after a key
  sqlite3_stmt* before = nullptr;  // keyset page before a key
  sqlite3_stmt* atOrAfter = nullptr;
  sqlite3_stmt* order2 = nullptr;  // the page from a row in the second order
  std::vector<std::vector<std::string>> rows;

  explicit Raw(long n) {
    ensureData(n);
    if (sqlite3_open_v2(fileFor(n).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    const std::string cols = "SELECT A.CIUDAD, A.DPTO, A.NOMBRE, A.TV_ID, A.TV_VERSION FROM CIU A ";
    first = prepare(cols + "ORDER BY A.CIUDAD ASC LIMIT ?1");
    last = prepare(cols + "ORDER BY A.CIUDAD DESC LIMIT ?1");
    after = prepare(cols + "WHERE (A.CIUDAD) > (?2) ORDER BY A.CIUDAD ASC LIMIT ?1");
    before = prepare(cols + "WHERE (A.CIUDAD) < (?2) ORDER BY A.CIUDAD DESC LIMIT ?1");
    atOrAfter = prepare(cols + "WHERE (A.CIUDAD) >= (?2) ORDER BY A.CIUDAD ASC LIMIT ?1");
    order2 = prepare(cols + "WHERE (A.DPTO, A.CIUDAD) >= (?2, ?3) ORDER BY A.DPTO ASC, A.CIUDAD ASC LIMIT ?1");
  }
  ~Raw() {
    for (auto* s : {first, last, after, before, atOrAfter, order2}) sqlite3_finalize(s);
    sqlite3_close(db);
  }
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    return s;
  }
  // Runs a page query, keeping every column of every row as text.
  void run(sqlite3_stmt* s, const std::vector<std::string>& args) {
    sqlite3_reset(s);
    sqlite3_bind_int(s, 1, static_cast<int>(kLines));
    for (std::size_t i = 0; i < args.size(); ++i)
      sqlite3_bind_text(s, static_cast<int>(i + 2), args[i].c_str(), static_cast<int>(args[i].size()), SQLITE_TRANSIENT);
    rows.clear();
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::vector<std::string> r;
      for (int c = 0; c < 5; ++c) {
        const unsigned char* t = sqlite3_column_text(s, c);
        r.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
      }
      rows.push_back(std::move(r));
    }
  }
};

long rowsOf(const benchmark::State& state) { return static_cast<long>(state.range(0)); }

void memory(benchmark::State& state) {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["rss_mb"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}

// A typed value somewhere in the table, different at each iteration.
std::string typedValue(long rows, long i) { return cityCode((i * 104729) % rows).substr(0, 3); }

// ---- the browse ----------------------------------------------------------------------

void BM_BrowseOpen(benchmark::State& state) {
  Fixture f(rowsOf(state));
  for (auto _ : state) {
    f.browse.ScrollEnd(rt::EventKind::ScrollTop);
    f.show();
  }
  memory(state);
}

void BM_BrowseLocate(benchmark::State& state) {
  Fixture f(rowsOf(state));
  long i = 0;
  for (auto _ : state) {
    f.browse.TakeLocate(f.browse.LocateValues(typedValue(rowsOf(state), ++i)), false);
    f.show();
  }
  memory(state);
}

void BM_BrowsePageDown(benchmark::State& state) {
  Fixture f(rowsOf(state));
  f.browse.TakeLocate(f.browse.LocateValues(typedValue(rowsOf(state), 1)), false);
  for (auto _ : state) {
    std::string top = f.queue.rows.front().VIEWPOSITION;
    f.browse.ScrollPage(rt::EventKind::PageDown);
    if (f.queue.rows.front().VIEWPOSITION == top) f.browse.ScrollEnd(rt::EventKind::ScrollTop);  // past the end
    f.show();
  }
  memory(state);
}

void BM_BrowsePageUp(benchmark::State& state) {
  Fixture f(rowsOf(state));
  f.browse.ScrollEnd(rt::EventKind::ScrollBottom);
  for (auto _ : state) {
    std::string top = f.queue.rows.front().VIEWPOSITION;
    f.browse.ScrollPage(rt::EventKind::PageUp);
    if (f.queue.rows.front().VIEWPOSITION == top) f.browse.ScrollEnd(rt::EventKind::ScrollBottom);
    f.show();
  }
  memory(state);
}

void BM_BrowseEnd(benchmark::State& state) {
  Fixture f(rowsOf(state));
  for (auto _ : state) {
    f.browse.ScrollEnd(rt::EventKind::ScrollBottom);
    f.show();
  }
  memory(state);
}

void BM_BrowseSwitchOrder(benchmark::State& state) {
  Fixture f(rowsOf(state));
  f.browse.TakeLocate(f.browse.LocateValues(typedValue(rowsOf(state), 1)), false);
  int order = 1;
  for (auto _ : state) {
    order = 3 - order;
    f.browse.SetSort(order, false);
    f.show();
  }
  memory(state);
}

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
  std::string key = r.rows.back()[0];
  for (auto _ : state) {
    r.run(r.after, {key});
    if (r.rows.empty()) r.run(r.first, {});  // past the end: from the start again
    key = r.rows.back()[0];
  }
  memory(state);
}

void BM_RawPageUp(benchmark::State& state) {
  Raw r(rowsOf(state));
  r.run(r.last, {});
  std::string key = r.rows.back()[0];
  for (auto _ : state) {
    r.run(r.before, {key});
    if (r.rows.empty()) r.run(r.last, {});
    key = r.rows.back()[0];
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
  std::string city = r.rows.front()[0], dpto = r.rows.front()[1];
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

#define STEP(name) \
  BENCHMARK(BM_Browse##name)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond); \
  BENCHMARK(BM_Raw##name)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
STEP(Open)
STEP(Locate)
STEP(PageDown)
STEP(PageUp)
STEP(End)
STEP(SwitchOrder)

}  // namespace

BENCHMARK_MAIN();
