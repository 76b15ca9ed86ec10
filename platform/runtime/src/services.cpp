// The per-thread window stack, the display in use, message boxes, the stop
// routine, the clipboard, the clock and per-thread clean-up.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <stdexcept>

#include "runtime/window.h"

namespace rt {

// ---- the display ---------------------------------------------------------------------

namespace {

// Serves the runtime's displays, windows, messages, log, clipboard and clock. A display call goes
// to the calling thread's own display, then to the process-wide one, and last to a fallback that
// answers boxes with their default button and throws when asked for an event. The window stack is
// thread-local and owns its windows, so a pointer from openWindow holds only until that window is
// closed. Clipboard and date override are shared by all threads.
class Headless final : public Display {
 public:
  void opened(Window&) override {}
  void closed(Window&) override {}
  void refresh(Window&) override {}
  Event next(Window& w) override {
    throw std::logic_error("No hay pantalla para la ventana \"" + w.title + "\": nadie puede responderla");
  }
  int message(const MessageBox& box) override {
    std::cerr << (box.caption.empty() ? std::string() : box.caption + ": ") << box.text << "\n";
    return box.defaultButton;
  }
  // False lets Stop() return to its caller, so without a screen the program carries on after the
  // log line.
  bool stop(const std::string&) override { return false; }
};

std::atomic<Display*>& current() {
  static std::atomic<Display*> d{nullptr};
  return d;
}

}  // namespace

Display& headlessDisplay() {
  static Headless h;
  return h;
}

namespace {
thread_local Display* threadDisplay = nullptr;
}
// The pointer is kept, not owned: the display must outlive its use. Null brings back the headless
// fallback.
void setDisplay(Display* d) { current().store(d); }
void setThreadDisplay(Display* d) { threadDisplay = d; }
Display& display() {
  if (threadDisplay) return *threadDisplay;
  Display* d = current().load();
  return d ? *d : headlessDisplay();
}
// The headless fallback does not count as a display here, although display() would return it.
bool hasDisplay() { return threadDisplay || current().load() != nullptr; }

// ---- the window stack --------------------------------------------------------------------

namespace {
std::vector<std::unique_ptr<Window>>& stack() {
  thread_local std::vector<std::unique_ptr<Window>> s;
  return s;
}
}  // namespace

Window* topWindow() {
  auto& s = stack();
  return s.empty() ? nullptr : s.back().get();
}

int windowCount() { return static_cast<int>(stack().size()); }

Window* windowAt(int level) {
  auto& s = stack();
  // Levels count from 1, the oldest window. With three windows open, level 3 is the one
  // topWindow() returns, and levels 0 and 4 give null.
  if (level < 1 || level > static_cast<int>(s.size())) return nullptr;
  return s[static_cast<std::size_t>(level - 1)].get();
}

Window* openWindow(const WindowDef& def) {
  auto w = std::make_unique<Window>(def);
  auto& s = stack();
  w->opened = static_cast<int>(s.size()) + 1;
  // Values are filled in before the window joins the stack. If a variable or picture throws here,
  // the unique_ptr frees the window and the stack is unchanged.
  w->display();
  Window* raw = w.get();
  s.push_back(std::move(w));
  try {
    display().opened(*raw);
  } catch (...) {
    // The window was pushed before opened() so that topWindow() finds it during that call; a
    // failure must take it off again, which also destroys it.
    s.pop_back();
    throw;
  }
  return raw;
}

// Never throws: windows close while exceptions unwind the procedures.
void closeWindow(Window* w) {
  if (!w) return;
  auto& s = stack();
  for (std::size_t i = s.size(); i-- > 0;) {
    if (s[i].get() != w) continue;
    // Ownership moves out before the slot is erased, so the window is still alive for closed()
    // while topWindow() no longer sees it. It is destroyed on return.
    std::unique_ptr<Window> mine = std::move(s[i]);
    s.erase(s.begin() + static_cast<std::ptrdiff_t>(i));
    mine->closed = true;
    try {
      display().closed(*mine);
    } catch (const std::exception& e) {
      logLine("al cerrar la ventana \"" + mine->title + "\": " + e.what());
    } catch (...) {
      logLine("al cerrar la ventana \"" + mine->title + "\": error desconocido");
    }
    return;
  }
}

void post(Event e) {
  // With no window open on this thread the event is dropped.
  if (Window* w = topWindow()) w->post(std::move(e));
}

// ---- message boxes and the stop routine ------------------------------------------------

int Message(const std::string& text, const std::string& caption, Icon icon, int buttons, int defaultButton,
            int style) {
  MessageBox box;
  box.text = text;
  box.caption = caption;
  box.icon = icon;
  box.buttons = buttons ? buttons : BUTTON_OK;
  // A requested default counts only if the box offers that button. Otherwise the loop below takes
  // the lowest button bit present; with buttons 0 and default 0, both end as BUTTON_OK.
  box.defaultButton = (defaultButton & box.buttons) ? defaultButton : 0;
  if (!box.defaultButton) {
    for (int b = BUTTON_OK; b <= BUTTON_HELP; b <<= 1)
      if (box.buttons & b) {
        box.defaultButton = b;
        break;
      }
  }
  box.style = style;
  return display().message(box);
}

namespace {
std::mutex& logLock() {
  static std::mutex m;
  return m;
}
std::string& logPath() {
  // The environment is read once, at the first use of the path; setLogFile() replaces the value
  // later. An empty path means standard error only.
  static std::string p = [] {
    const char* e = std::getenv("TEVRA_LOG");
    return std::string(e ? e : "");
  }();
  return p;
}
}  // namespace

void setLogFile(std::string path) {
  std::lock_guard<std::mutex> lock(logLock());
  logPath() = std::move(path);
}

const std::string& logFile() { return logPath(); }

void logLine(const std::string& text) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
  std::string line = std::string(stamp) + " " + text;
  // One lock covers both outputs, so lines from different threads do not mix and the path cannot
  // be changed by setLogFile() in between.
  std::lock_guard<std::mutex> lock(logLock());
  std::cerr << "tevra: " << line << std::endl;
  if (!logPath().empty()) {
    // The file is opened for each line, so a new path takes effect at the next one. If it cannot
    // be opened, the line still went to standard error.
    std::ofstream out(logPath(), std::ios::app);
    if (out) out << line << "\n";
  }
}

void Stop(const std::string& text) {
  // Logged before the display is asked, so the text is kept even if the display throws.
  logLine("Stop: " + text);
  if (display().stop(text)) {
    logLine("Stop: the user ended the program");
    throw ProgramEnd{};
  }
}

// ---- the clipboard ---------------------------------------------------------------------

namespace {
struct Clip {
  std::mutex lock;
  std::string text;
  std::function<void(const std::string&)> set;
  std::function<std::string()> get;
};
Clip& clip() {
  static Clip c;
  return c;
}
}  // namespace

void SetClipboard(const std::string& text) {
  auto& c = clip();
  std::function<void(const std::string&)> set;
  {
    std::lock_guard<std::mutex> lock(c.lock);
    c.text = text;
    // The handler is copied under the lock and called after it is released. A handler that used
    // the clipboard itself would otherwise deadlock on this non-recursive mutex.
    set = c.set;
  }
  if (set) set(text);
}

std::string Clipboard() {
  auto& c = clip();
  std::function<std::string()> get;
  {
    std::lock_guard<std::mutex> lock(c.lock);
    // Without a reading handler, the last text given to SetClipboard() is the answer.
    if (!c.get) return c.text;
    get = c.get;
  }
  return get();
}

void setClipboardHandler(std::function<void(const std::string&)> set, std::function<std::string()> get) {
  auto& c = clip();
  std::lock_guard<std::mutex> lock(c.lock);
  c.set = std::move(set);
  c.get = std::move(get);
}

// ---- the clock ---------------------------------------------------------------------------

namespace {
// Zero means no fixed date, so setToday(0) returns Today() to its other sources.
std::atomic<std::int32_t>& fixedToday() {
  static std::atomic<std::int32_t> d{0};
  return d;
}
// Read at every call, so that a setting changed while the program runs
// (tests) is seen; a bad value is reported once.
std::int32_t settingToday() {
  const char* e = std::getenv("TEVRA_TODAY");
  if (!e || !*e) return 0;
  try {
    return fromIsoDate(e);
  } catch (const ValueError&) {
    static std::atomic<bool> told{false};
    // exchange() returns the earlier value, so just one thread prints the warning.
    if (!told.exchange(true))
      std::cerr << "tevra: TEVRA_TODAY=" << e << " no es una fecha AAAA-MM-DD; se usa la fecha del sistema\n";
    return 0;
  }
}
}  // namespace

std::int32_t Today() {
  // The date set by the program wins over the environment, which wins over the system clock.
  if (std::int32_t d = fixedToday().load()) return d;
  if (std::int32_t d = settingToday()) return d;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return dayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

void setToday(std::int32_t day) { fixedToday().store(day); }

std::int32_t ClockTime() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  // Hundredths of a second since midnight, plus 1, so midnight is 1 and not 0. At 01:00:00.50 this
  // gives 1 + 360000 + 50 = 360051.
  return 1 + ((tm.tm_hour * 60 + tm.tm_min) * 60 + tm.tm_sec) * 100 + static_cast<std::int32_t>(ms / 10);
}

// ---- per-thread clean-up -------------------------------------------------------------------

namespace {
struct ThreadExit {
  std::vector<std::function<void()>> fs;
  ~ThreadExit() {
    // Runs the functions in reverse order of registration. Exceptions are logged and stopped here,
    // so the remaining functions still run and none escapes the destructor, which would end the
    // program.
    while (!fs.empty()) {
      auto f = std::move(fs.back());
      fs.pop_back();
      try {
        f();
      } catch (const std::exception& e) {
        logLine(std::string("al terminar un hilo: ") + e.what());
      } catch (...) {
        logLine("al terminar un hilo: error desconocido");
      }
    }
  }
};
}  // namespace

void atThreadExit(std::function<void()> f) {
  thread_local ThreadExit te;
  te.fs.push_back(std::move(f));
}

}  // namespace rt
