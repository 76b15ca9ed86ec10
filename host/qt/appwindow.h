// The application window: the module's procedures in menus by subsystem,
// the user and the database in the status bar. Choosing an entry does not
// run the procedure inside Qt's handler: the window queues the choice and
// the host's loop runs it on the plain call stack.
#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

#include "tevra/frame/exports.h"

class QLabel;
class QEventLoop;

namespace host {

class AppWindow : public QMainWindow {
  Q_OBJECT
 public:
  AppWindow(const tevra_module* module, const std::string& user, const std::string& database);

  // Waits for the next menu choice; answers null when the window was closed
  // or the application is ending.
  const tevra_export* waitChoice();
  // The menu entry of a procedure (tests and scripts choose it like a
  // person would), null when the menus do not offer it.
  QAction* actionFor(const std::string& symbolOrName) const;
  // Opens the entry's menu and clicks the entry, as a person would, and
  // answers the procedure chosen (null when the click chose nothing).
  const tevra_export* chooseFromMenu(const std::string& symbolOrName);
  static const char* subsystemTitle(int subsystem);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void choose(const tevra_export* e);
  std::vector<std::pair<const tevra_export*, QAction*>> actions_;
  const tevra_export* chosen_ = nullptr;
  bool closing_ = false;
  QEventLoop* waiting_ = nullptr;
};

}  // namespace host
