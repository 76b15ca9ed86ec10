// The Qt screen of the program: the application window and its loop, or a
// script run through the Qt display.
#include "host/qt/qthost.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "display/qt/qtdisplay.h"
#include "host/module.h"
#include "host/qt/appwindow.h"
#include "host/qt/scriptrun.h"

namespace host {

Screen& screen() {
  static Screen s;
  return s;
}

bool screenAvailable() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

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
                 "tevra: no screen to draw on; set DISPLAY, run under xvfb-run, or set QT_QPA_PLATFORM=offscreen\n");
    return 2;
  }
  QApplication app(argc, argv);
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
          if (!e) throw ModuleError("the menu entry of " + symbol + " could not be chosen");
          return callProcedure(*e, 0);
        }
        const tevra_export* e = findProcedure(s.module, symbol);
        if (!e) throw ModuleError("the module exports no procedure " + symbol);
        return callProcedure(*e, request);
      };
      code = runScriptThroughQt(display, s, caller);
    } else if (!s.open.empty()) {
      const tevra_export* e = findProcedure(s.module, s.open);
      if (!e || !e->procedure) {
        std::fprintf(stderr, "tevra: the module has no procedure %s\n", s.open.c_str());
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
