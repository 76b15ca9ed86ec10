// The pieces the browse benchmarks share: the city codes of the data sets,
// a display that shows nothing and the one-list window the lists run in.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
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

inline const rt::WindowDef& listWindow() {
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

  CityList() {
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
};

}  // namespace bench
