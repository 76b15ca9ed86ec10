/*
 * Shows the menu plan as a Qt window and turns clicks into procedures for the caller to run. A
 * triggered entry only stores its export and ends the nested event loop, so waitChoice returns and
 * the caller makes the call outside the handler. The chosen export, the closing flag and the
 * pointer to the waiting loop are the state these handlers share with the waiting code.
 */
#include "host/qt/appwindow.h"

#include "host/menus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

namespace host {

const char* AppWindow::subsystemTitle(int subsystem) { return host::subsystemTitle(subsystem); }

AppWindow::AppWindow(const tevra_module* module, const std::string& user, const std::string& database) {
  setWindowTitle("TEVRA");
  auto* file = menuBar()->addMenu("&Archivo");
  QAction* quit = file->addAction("&Salir");
  connect(quit, &QAction::triggered, this, [this] { close(); });

  for (const Menu& m : menuPlan(module)) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.title.c_str()));
    if (m.entries.empty()) {
      menu->addAction("(vacío)")->setEnabled(false);
      continue;
    }
    for (const MenuEntry& entry : m.entries) {
      if (entry.separatorBefore) menu->addSeparator();
      const tevra_export* e = entry.procedure;
      QAction* a = menu->addAction(QString::fromUtf8(entry.text.c_str()));
      // The status line says where the entry leads, in the window's words.
      a->setToolTip(QString::fromUtf8(entry.tip.c_str()));
      a->setStatusTip(QString::fromUtf8(entry.tip.c_str()));
      // The action holds a pointer into the module's table, so the module must stay loaded while
      // the window is in use.
      connect(a, &QAction::triggered, this, [this, e] { choose(e); });
      actions_.emplace_back(e, a);
    }
  }

  auto zone = [this](const QString& text) {
    auto* l = new QLabel(text, this);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // Permanent widgets stay visible while the entries' status tips come and go on the left.
    statusBar()->addPermanentWidget(l);
  };
  zone("Usuario: " + QString::fromStdString(user.empty() ? "-" : user));
  zone("Base de datos: " + QString::fromStdString(database.empty() ? "-" : database));
  auto* center = new QLabel(this);
  center->setAlignment(Qt::AlignCenter);
  center->setText("TEVRA\nObras, contratistas y trabajadores");
  center->setMinimumSize(640, 360);
  setCentralWidget(center);
}

void AppWindow::choose(const tevra_export* e) {
  chosen_ = e;
  // With no loop waiting, the choice is just kept and the next waitChoice returns it at once; a
  // later choice replaces it.
  if (waiting_) waiting_->quit();
}

void AppWindow::closeEvent(QCloseEvent* e) {
  closing_ = true;
  if (waiting_) waiting_->quit();
  e->accept();
}

const tevra_export* AppWindow::waitChoice() {
  while (!closing_ && !chosen_) {
    QEventLoop loop;
    waiting_ = &loop;
    bool woke = false;
    auto c = connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    disconnect(c);
    // The loop is local to this pass, so the pointer is cleared before the handlers could use it
    // after its end.
    waiting_ = nullptr;
    woke = chosen_ || closing_;
    if (!woke) return nullptr;  // the application is ending
  }
  const tevra_export* e = chosen_;
  // Cleared so that one choice is handed out once. Closing wins over a pending choice, and since
  // closing_ is never reset, later calls answer null too.
  chosen_ = nullptr;
  return closing_ ? nullptr : e;
}

const tevra_export* AppWindow::chooseFromMenu(const std::string& symbolOrName) {
  QAction* a = actionFor(symbolOrName);
  if (!a) return nullptr;
  QMenu* menu = nullptr;
  for (QObject* o : a->associatedObjects())
    if ((menu = qobject_cast<QMenu*>(o))) break;
  if (!menu) return nullptr;
  activateWindow();
  QMenuBar* bar = menuBar();
  QRect title = bar->actionGeometry(menu->menuAction());
  // The title's position is relative to the menu bar and must be mapped to the window that gets
  // the click. The open menu is a window of its own, so the second click uses the menu's own
  // coordinates.
  QTest::mouseClick(windowHandle(), Qt::LeftButton, Qt::NoModifier, bar->mapTo(this, title.center()));
  QApplication::processEvents();
  if (!menu->isVisible() || !menu->windowHandle()) return nullptr;
  QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
  QApplication::processEvents();
  if (!chosen_) return nullptr;
  const tevra_export* e = chosen_;
  // Taken here, or the next waitChoice would return the same choice again.
  chosen_ = nullptr;
  return e;
}

QAction* AppWindow::actionFor(const std::string& symbolOrName) const {
  for (const auto& [e, a] : actions_)
    if (symbolOrName == e->symbol || symbolOrName == e->name) return a;
  return nullptr;
}

}  // namespace host
