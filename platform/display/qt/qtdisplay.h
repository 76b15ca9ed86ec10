// The display for people: one Qt window per open runtime window.
//
// The runtime owns the event loop. Qt handlers only queue an rt::Event and
// wake the wait in next(), which runs a QEventLoop until the queue has an
// event for the window asked about; nested procedures nest on the C++ call
// stack, so Qt's own loop depth stays at one.
//
// A QApplication must exist before the display is made. Qt stays out of
// this header so that the host and the tests can include it cheaply.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "runtime/window.h"

class QWidget;

namespace qtd {

class WindowView;

class QtDisplay : public rt::Display {
 public:
  QtDisplay();
  ~QtDisplay() override;
  QtDisplay(const QtDisplay&) = delete;
  QtDisplay& operator=(const QtDisplay&) = delete;

  void opened(rt::Window& w) override;
  void closed(rt::Window& w) override;
  void refresh(rt::Window& w) override;
  rt::Event next(rt::Window& w) override;
  int message(const rt::MessageBox& box) override;
  bool stop(const std::string& text) override;

  // The Qt window showing `w`, null when it is not open here.
  QWidget* windowOf(const rt::Window& w) const;
  // The widget of control `number` of `w` (for a radio its button, for a
  // tab its page), null when none.
  QWidget* widgetOf(const rt::Window& w, int number) const;
  // The top window's Qt window, null when none is open.
  QWidget* topWidget() const;
  // Saves a PNG of what is on top: a message box when one is up (unless
  // `boxes` is false), else the top window. Answers false when nothing is
  // open or the file could not be written.
  bool screenshot(const std::string& path, bool boxes = true) const;

  // Called while next() waits and before a message box shows, so that a
  // driver (a script run through real widgets) can act on the screen. The
  // driver answers false when it has nothing more to do; next() then waits
  // for the user as usual.
  struct Driver {
    virtual ~Driver() = default;
    // A window opened or closed on screen.
    virtual void opened(rt::Window&) {}
    virtual void closed(rt::Window&) {}
    // The display waits for an event of `w`: drive the widgets.
    virtual bool drive(rt::Window& w) = 0;
    // A message box is up (the QMessageBox is `box`): press one of its
    // buttons. Answers false to leave it to the user.
    virtual bool answer(const rt::MessageBox& spec, QWidget* box) = 0;
    // The stop routine's box is up: press "Terminar el programa" or
    // "Continuar". Answers false to leave it to the user.
    virtual bool answerStop(const std::string&, QWidget*) { return false; }
  };
  void setDriver(Driver* d) { driver_ = d; }

  // Ends every wait: next() answers CloseWindow from now on, message boxes
  // answer their default button. Used when the program ends from inside
  // nested windows.
  void quit();
  bool quitting() const { return quitting_; }

  // For the window views: queue an event of `w` and wake the wait.
  // `apply`, when given, makes the change of state the input stands for
  // at the moment the runtime takes the event (as the scripted display
  // does), so the runtime sees the state before it on earlier events.
  void post(rt::Window& w, const rt::Event& e, std::function<void()> apply = {});
  // The view of `w` (for drivers in this library), null when not open.
  WindowView* view(const rt::Window& w) const;
  // While the runtime works on an event (between next() answering and
  // being asked again) longer than half a second, the display shows a wait
  // cursor and keeps painting (the progress a routine writes in a status
  // string): at each window it refreshes or opens. The clock is the steady
  // clock unless set (tests).
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  void setClock(Clock now);

  // Events queued and not yet taken (tests).
  int pending() const;
  // Forgets the events queued for `w` (a driver that moved the focus to
  // look and wants none of it handled).
  void dropEvents(const rt::Window& w);

 private:
  struct Impl;
  struct WorkPause;
  void beginWork();
  void endWork();
  void working();
  std::unique_ptr<Impl> d_;
  Driver* driver_ = nullptr;
  bool quitting_ = false;
};

}  // namespace qtd
