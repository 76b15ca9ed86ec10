// The pieces the browse benchmarks share: the city codes of the data sets,
// a display that shows nothing, the one-list window the lists run in, and
// the program's steps, the same on every engine and over any list that has
// a browse, a queue and a show(): the raw pages beside them are the
// engine's own.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include "framework/browse.h"
#include "gadu/tables/catalogs.h"

namespace bench {

constexpr std::size_t kLines = 20;

// The row counts a step runs at: 1,000 and 1,000,000, and 10,000,000 when
// the environment sets TEVRA_BENCH_10M (CI does not: the data takes
// minutes to make and a gigabyte of disk).
inline void rowCounts(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(1000000);
  const char* large = std::getenv("TEVRA_BENCH_10M");
  if (large && *large && std::string(large) != "0") b->Arg(10000000);
}

// City code of row i: five base-36 digits, in insertion order.
inline std::string cityCode(long i) {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string s(5, '0');
  for (int k = 4; k >= 0; --k) {
    s[static_cast<std::size_t>(k)] = digits[i % 36];
    i /= 36;
  }
  return s;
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

// A window that holds one list, in the given format.
inline rt::WindowDef oneListWindow(const char* resource, const char* title, const char* format) {
  rt::WindowDef d;
  d.resource = resource;
  d.title = title;
  rt::ControlDef list;
  list.kind = rt::Kind::List;
  list.label = "?LIST";
  list.format = format;
  d.controls.push_back(list);
  return d;
}

inline const rt::WindowDef& listWindow() {
  static const rt::WindowDef def =
      oneListWindow("BENCH$BROWSE", "Ciudades", "27L(3)|M~Ciudad~L(1)@s5@?20L|M~Dpto~@s2@120L(1)|M~Nombre~@s30@");
  return def;
}

// The counter "rss_mb" is the process's peak resident memory.
inline void memory(benchmark::State& state) {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["rss_mb"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}

// One open list window with its browse on the cities table, on the
// database set before: orders CIULLAVE and CIULLAVE1.
struct CityList {
  QuietDisplay display;
  WINDOWMANAGER wm;
  std::unique_ptr<gadu::View> view;
  ListQueue queue;
  BROWSECLASS browse;

  explicit CityList(long rows) : rows_(rows) {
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
  ~CityList() {
    browse.Kill();
    wm.Kill();
    ACCESS_CIU.Close();
    rt::setDisplay(nullptr);
  }
  void show() { browse.UpdateWindow(); }

  // What the steps below ask of a list: the value typed at the i-th
  // locate, and where paging starts (and starts again past the end).
  static std::string located(long rows, long i) { return typedValue(rows, i); }
  void startPaging(rt::EventKind step) {
    if (step == rt::EventKind::PageDown)
      browse.TakeLocate(browse.LocateValues(typedValue(rows_, 1)), false);
    else
      browse.ScrollEnd(rt::EventKind::ScrollBottom);
  }
  void pastTheEnd(rt::EventKind step) {
    browse.ScrollEnd(step == rt::EventKind::PageDown ? rt::EventKind::ScrollTop : rt::EventKind::ScrollBottom);
  }

  // A typed value somewhere in the table, different at each iteration.
  static std::string typedValue(long rows, long i) { return cityCode((i * 104729) % rows).substr(0, 3); }

  long rows_ = 0;
};

inline long rowsOf(const benchmark::State& state) { return static_cast<long>(state.range(0)); }

// ---- the program's steps, over a list L -------------------------------------------------

template <class L>
void open(benchmark::State& state) {
  L f(rowsOf(state));
  for (auto _ : state) {
    f.browse.ScrollEnd(rt::EventKind::ScrollTop);
    f.show();
  }
  memory(state);
}

template <class L>
void locate(benchmark::State& state) {
  L f(rowsOf(state));
  long i = 0;
  for (auto _ : state) {
    f.browse.TakeLocate(f.browse.LocateValues(L::located(rowsOf(state), ++i)), false);
    f.show();
  }
  memory(state);
}

// Page after page in one direction; past the end, from the start again.
template <class L, rt::EventKind Step>
void page(benchmark::State& state) {
  L f(rowsOf(state));
  f.startPaging(Step);
  for (auto _ : state) {
    std::string top = f.queue.rows.front().VIEWPOSITION;
    f.browse.ScrollPage(Step);
    if (f.queue.rows.front().VIEWPOSITION == top) f.pastTheEnd(Step);
    f.show();
  }
  memory(state);
}

template <class L>
void pageDown(benchmark::State& state) { page<L, rt::EventKind::PageDown>(state); }
template <class L>
void pageUp(benchmark::State& state) { page<L, rt::EventKind::PageUp>(state); }

template <class L>
void end(benchmark::State& state) {
  L f(rowsOf(state));
  for (auto _ : state) {
    f.browse.ScrollEnd(rt::EventKind::ScrollBottom);
    f.show();
  }
  memory(state);
}

// From a located row, the list's two orders one after the other.
template <class L>
void switchOrder(benchmark::State& state) {
  L f(rowsOf(state));
  f.browse.TakeLocate(f.browse.LocateValues(L::typedValue(rowsOf(state), 1)), false);
  int order = 1;
  for (auto _ : state) {
    order = 3 - order;
    f.browse.SetSort(order, false);
    f.show();
  }
  memory(state);
}

// Registers each step of the program beside the same step read directly,
// one after the other, as "<program><Step>" and "<raw><Step>".
struct Step {
  const char* name;
  void (*program)(benchmark::State&);
  void (*raw)(benchmark::State&);
};
inline bool registerSteps(const std::string& program, const std::string& raw, std::initializer_list<Step> steps) {
  for (const Step& s : steps) {
    benchmark::RegisterBenchmark((program + s.name).c_str(), s.program)->Apply(rowCounts)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((raw + s.name).c_str(), s.raw)->Apply(rowCounts)->Unit(benchmark::kMicrosecond);
  }
  return true;
}

}  // namespace bench
