// The Qt screen of the program: the application window and its loop, or a
// script run through the Qt display.
#include "host/qt/qthost.h"

#include <QApplication>
#include <QMessageBox>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "display/qt/qtdisplay.h"
#include "host/module.h"
#include "host/qt/appwindow.h"
#include "host/qt/scriptrun.h"

namespace host {

Screen& screen() {
  static Screen s;
  return s;
}

namespace {

bool isSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Whether an X server answers on `display` ("[host]:N[.S]"). Only a display
// of this machine is asked, on its socket (the file, then the abstract
// name); a display on another host is taken as it is, and a failure there
// is caught when Qt starts.
bool xServerAnswers(const std::string& display) {
  std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return false;
  std::string host = display.substr(0, colon);
  if (std::size_t slash = host.rfind('/'); slash != std::string::npos) host = host.substr(slash + 1);
  if (!host.empty() && host != "unix") return true;
  std::string number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  const std::string path = "/tmp/.X11-unix/X" + number;
  for (bool abstract : {false, true}) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;  // cannot ask: let Qt try
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::size_t offset = abstract ? 1 : 0;
    std::memcpy(addr.sun_path + offset, path.data(), path.size());
    socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0;
    ::close(fd);
    if (answered) return true;
  }
  return false;
}

// While Qt looks for its screen: its complaints are kept, and a failure to
// start ends the program with one plain line instead of Qt's abort.
std::string startupComplaint;
void startupMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  std::string line = text.toStdString();
  line = line.substr(0, line.find('\n'));
  if (type != QtFatalMsg) {
    if (startupComplaint.empty()) startupComplaint = line;
    return;
  }
  std::fprintf(stderr,
               "tevra: no se puede abrir la pantalla (%s); ejecútelo con xvfb-run o con QT_QPA_PLATFORM=offscreen, o "
               "ejecute un guion con --script ARCHIVO\n",
               startupComplaint.empty() ? line.c_str() : startupComplaint.c_str());
  std::fflush(stderr);
  std::_Exit(2);
}

}  // namespace

std::string noScreenReason() {
  if (isSet("QT_QPA_PLATFORM")) return {};
  if (isSet("DISPLAY")) {
    const std::string display = std::getenv("DISPLAY");
    if (xServerAnswers(display)) return {};
    if (!isSet("WAYLAND_DISPLAY")) return "ningún servidor X responde en DISPLAY " + display;
    return {};
  }
  if (isSet("WAYLAND_DISPLAY")) return {};
  return "no están definidas ni DISPLAY ni QT_QPA_PLATFORM";
}

bool screenAvailable() { return noScreenReason().empty(); }

namespace {

// The switches the screen understands, when the host left them empty.
void readSwitches(int argc, char** argv, Screen& s) {
  for (int i = 1; i + 1 < argc; ++i) {
    std::string a = argv[i];
    std::string v = argv[i + 1];
    if (a == "--script" && s.script.empty()) s.script = v;
    else if (a == "--transcript" && s.transcript.empty()) s.transcript = v;
    else if (a == "--screenshot" && s.screenshots.empty()) s.screenshots = v;
    else if (a == "--open" && s.open.empty()) s.open = v;
    else continue;
    ++i;
  }
}

const tevra_export* findProcedure(const tevra_module* m, const std::string& name) {
  if (!m) return nullptr;
  for (int i = 0; i < m->count; ++i)
    if (name == m->exports[i].symbol || name == m->exports[i].name) return &m->exports[i];
  return nullptr;
}

// Runs one procedure on the plain call stack. Answers false when the
// program is to end (the stop routine's choice).
bool runProcedure(const tevra_export& e, int request) {
  try {
    callProcedure(e, request);
  } catch (const rt::ProgramEnd&) {
    return false;
  } catch (const std::exception& ex) {
    rt::Message(std::string("Error en ") + e.name + ": " + ex.what(), "Error", rt::Icon::Hand);
  }
  return true;
}

}  // namespace

int runQt(int argc, char** argv) {
  Screen& s = screen();
  readSwitches(argc, argv, s);
  if (!screenAvailable()) {
    std::fprintf(stderr,
                 "tevra: no hay pantalla donde dibujar; defina DISPLAY, ejecútelo con xvfb-run o defina "
                 "QT_QPA_PLATFORM=offscreen\n");
    return 2;
  }
  // Qt gets the program's name only: it would read our own switches as its
  // own (X11 takes "--display qt" for the X display named "qt").
  static int qtArgc = 1;
  static char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("tevra"), nullptr};
  QtMessageHandler previous = qInstallMessageHandler(startupMessages);
  QApplication app(qtArgc, qtArgv);
  qInstallMessageHandler(previous);
  QApplication::setApplicationName("TEVRA");
  qtd::QtDisplay display;
  rt::Display* before = nullptr;
  rt::setDisplay(&display);

  int code = 0;
  bool initialised = false;
  try {
    if (s.module && s.module->init) {
      s.module->init(s.errors, s.ini);
      initialised = true;
    }
    if (!s.script.empty() || !s.screenshots.empty()) {
      // The application window is up as for a person; a script's call of a
      // procedure the menus offer (request 0) goes through its menu entry.
      AppWindow main(s.module, s.user, s.database);
      main.show();
      QApplication::processEvents();
      auto caller = [&](const std::string& symbol, int request) {
        if (request == 0 && main.actionFor(symbol)) {
          const tevra_export* e = main.chooseFromMenu(symbol);
          if (!e) throw ModuleError("no se pudo elegir la entrada del menú de " + symbol);
          return callProcedure(*e, 0);
        }
        const tevra_export* e = findProcedure(s.module, symbol);
        if (!e) throw ModuleError("el módulo no exporta el procedimiento " + symbol);
        return callProcedure(*e, request);
      };
      code = runScriptThroughQt(display, s, caller);
    } else if (!s.open.empty()) {
      const tevra_export* e = findProcedure(s.module, s.open);
      if (!e || !e->procedure) {
        std::fprintf(stderr, "tevra: el módulo no tiene el procedimiento %s\n", s.open.c_str());
        code = 1;
      } else {
        runProcedure(*e, s.request);
      }
    } else {
      AppWindow main(s.module, s.user, s.database);
      main.show();
      main.activateWindow();
      while (const tevra_export* e = main.waitChoice()) {
        if (!runProcedure(*e, 0)) break;
        main.activateWindow();
      }
    }
  } catch (const rt::ProgramEnd&) {
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "tevra: %s\n", ex.what());
    code = 1;
  }
  if (initialised && s.module->kill) {
    try {
      s.module->kill();
    } catch (const std::exception& ex) {
      std::fprintf(stderr, "tevra: %s\n", ex.what());
    }
  }
  rt::setDisplay(before);
  return code;
}

}  // namespace host
