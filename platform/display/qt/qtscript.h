// Scripts run through the Qt display: each action step becomes real input
// on the widgets of the top window (QTest's window-level functions, and
// hand-made key events for letters beyond ASCII), and the transcript is the
// one the scripted display writes.
#pragma once

#include <string>

#include "display/qt/qtdisplay.h"
#include "display/script.h"

namespace qtd {

class QtScriptDriver : public QtDisplay::Driver {
 public:
  // `screenshots`, when not empty, is a folder that gets a PNG of the top
  // window after each step ("001-line3.png") and of each message box.
  QtScriptDriver(QtDisplay& display, display::ScriptRun& run, std::string screenshots = {});
  ~QtScriptDriver() override;

  void opened(rt::Window& w) override;
  void closed(rt::Window& w) override;
  bool drive(rt::Window& w) override;
  bool answer(const rt::MessageBox& box, QWidget* mb) override;
  bool answerStop(const std::string& text, QWidget* mb) override;

  // Saves the screenshot of the last step, when one is due (also called
  // when the run ends).
  void flush();
  int screenshotsTaken() const { return taken_; }

 private:
  void perform(const display::Step& s, rt::Window& w);
  void shoot(const std::string& name, bool box);
  QtDisplay& display_;
  display::ScriptRun& run_;
  std::string dir_;
  int taken_ = 0;
  int dueLine_ = 0;  // the step whose result is to be shot, 0 none
};

}  // namespace qtd
