#include "display/qt/qtdisplay.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <deque>
#include <map>

#include "display/qt/viewhost.h"
#include "display/qt/windowview.h"

namespace qtd {

namespace {

QString boxText(const std::string& text) {
  QString t = QString::fromStdString(text);
  t.replace('|', '\n');
  return t;
}

// Nothing may leave a Qt handler: what a handler threw is logged, and the
// model stays as it was.
void logCaught(const char* where) {
  try {
    throw;
  } catch (const std::exception& e) {
    rt::logLine(std::string(where) + ": " + e.what());
  } catch (...) {
    rt::logLine(std::string(where) + ": error desconocido");
  }
}

}  // namespace

struct QtDisplay::Impl : QObject, ViewHost {
  explicit Impl(QtDisplay& d) : display(d) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
      try {
        WindowView* a = from ? viewOfWidget(from) : nullptr;
        WindowView* b = to ? viewOfWidget(to) : nullptr;
        if (b) b->focusMoved(a == b ? from : nullptr, to);
      } catch (...) {
        logCaught("al mover el foco");
      }
    });
  }
  ~Impl() override { qApp->removeEventFilter(this); }

  // ViewHost
  void post(rt::Window& w, const rt::Event& e, std::function<void()> apply) override {
    display.post(w, e, std::move(apply));
  }
  bool quitting() const override { return display.quitting(); }

  WindowView* viewOfWidget(const QWidget* w) const {
    if (!w) return nullptr;
    auto* top = qobject_cast<WindowView*>(w->window());
    if (!top) return nullptr;
    // The search keeps out windows this display no longer holds: closed() takes a view out of
    // `views` before hiding it, so focus changes caused by the hiding find no view.
    for (const auto& [win, v] : views)
      if (v.get() == top) return top;
    return nullptr;
  }

  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w || !w->isWidgetType()) return false;
    WindowView* v = viewOfWidget(w);
    if (!v) return false;
    // Each key press reaches the filter once per receiver on its way up to
    // the window: act on it at the widget that has the focus only.
    QWidget* focus = QApplication::focusWidget();
    if (w != focus && (w != v || (focus && focus->window() == v))) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    try {
      if (e->type() == QEvent::ShortcutOverride) {
        // Keys the window takes must not become shortcuts of a widget.
        return false;
      }
      return v->windowKey(w, k);
    } catch (...) {
      logCaught("al tratar una tecla");
      return true;
    }
  }

  QtDisplay& display;
  std::map<const rt::Window*, std::unique_ptr<WindowView>> views;
  std::vector<const rt::Window*> order;  // opening order, top last
  struct Queued {
    const rt::Window* window;
    rt::Event event;
    std::function<void()> apply;
  };
  std::deque<Queued> queue;
  QEventLoop* waiting = nullptr;
  bool woken = false;
  // The runtime's work on the last event taken.
  QtDisplay::Clock now = [] { return std::chrono::steady_clock::now(); };
  bool working = false;
  bool waitCursor = false;
  std::chrono::steady_clock::time_point workSince, lastPaint;
};

QtDisplay::QtDisplay() : d_(std::make_unique<Impl>(*this)) {
  // The runtime's clipboard is the system's while this display shows.
  rt::setClipboardHandler(
      [](const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); },
      [] { return QGuiApplication::clipboard()->text().toStdString(); });
}

QtDisplay::~QtDisplay() {
  endWork();
  rt::setClipboardHandler({}, {});
}

void QtDisplay::setClock(Clock now) {
  d_->now = now ? std::move(now) : Clock([] { return std::chrono::steady_clock::now(); });
}

void QtDisplay::beginWork() {
  d_->working = true;
  d_->workSince = d_->lastPaint = d_->now();
}

void QtDisplay::endWork() {
  d_->working = false;
  if (d_->waitCursor) {
    QApplication::restoreOverrideCursor();
    d_->waitCursor = false;
  }
}

void QtDisplay::working() {
  using namespace std::chrono_literals;
  if (!d_->working || quitting_) return;
  auto t = d_->now();
  if (t - d_->workSince < 500ms) return;
  if (!d_->waitCursor) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    d_->waitCursor = true;
  }
  // Paint what changed (the progress text) and the cursor, a few times a
  // second; input waits for the routine to end.
  if (t - d_->lastPaint >= 100ms) {
    d_->lastPaint = t;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}

WindowView* QtDisplay::view(const rt::Window& w) const {
  auto it = d_->views.find(&w);
  return it == d_->views.end() ? nullptr : it->second.get();
}

QWidget* QtDisplay::windowOf(const rt::Window& w) const { return view(w); }

QWidget* QtDisplay::widgetOf(const rt::Window& w, int number) const {
  WindowView* v = view(w);
  return v ? v->widgetOf(number) : nullptr;
}

QWidget* QtDisplay::topWidget() const {
  if (d_->order.empty()) return nullptr;
  return view(*d_->order.back());
}

bool QtDisplay::screenshot(const std::string& path, bool boxes) const {
  QWidget* w = boxes ? QApplication::activeModalWidget() : nullptr;
  if (!w || !w->isVisible()) w = topWidget();
  if (!w) return false;
  QApplication::processEvents();
  return w->grab().save(QString::fromStdString(path), "PNG");
}

void QtDisplay::opened(rt::Window& w) {
  QWidget* under = topWidget();
  auto v = std::make_unique<WindowView>(*d_, w);
  WindowView* raw = v.get();
  d_->views[&w] = std::move(v);
  d_->order.push_back(&w);
  raw->adjustSize();
  const QRect screen =
      QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 1024, 768);
  // No larger than the screen where its layout lets it be smaller (long
  // texts elide).
  const QSize room = screen.size() - QSize(0, 32);  // the title bar aside
  QSize fitting = raw->size();
  // A window of several lists opens as large as the screen: the lists are
  // what it is for.
  int lists = 0;
  for (const auto& c : w.controls)
    if (c.def->kind == rt::Kind::List) ++lists;
  if (lists >= 2) fitting = room;
  fitting = fitting.boundedTo(room).expandedTo(raw->minimumSizeHint());
  if (fitting != raw->size()) raw->resize(fitting);
  // Centred over the window that opened it, or on the screen.
  QRect area = under ? under->frameGeometry() : screen;
  QRect g = raw->frameGeometry();
  g.moveCenter(area.center());
  raw->move(std::max(0, g.left()), std::max(0, g.top()));
  raw->show();
  raw->fitHeight();
  raw->reactivate();
  working();
  if (driver_) driver_->opened(w);
}

void QtDisplay::closed(rt::Window& w) {
  if (driver_) driver_->closed(w);
  auto it = d_->views.find(&w);
  if (it == d_->views.end()) return;
  std::unique_ptr<WindowView> v = std::move(it->second);
  d_->views.erase(it);
  std::erase(d_->order, &w);
  // Left in the queue, these would point to a window that is gone, and a later window at the same
  // address could receive them.
  std::erase_if(d_->queue, [&](const auto& p) { return p.window == &w; });
  v->hide();
  v.reset();
  // With no window manager the window below gets no focus by itself.
  if (!d_->order.empty())
    if (WindowView* top = view(*d_->order.back())) top->reactivate();
}

void QtDisplay::refresh(rt::Window& w) {
  if (WindowView* v = view(w)) v->sync();
  working();
}

void QtDisplay::post(rt::Window& w, const rt::Event& e, std::function<void()> apply) {
  d_->queue.push_back(Impl::Queued{&w, e, std::move(apply)});
  // An event posted while nothing waits is not lost: next() looks through the queue before it
  // starts a loop.
  d_->woken = true;
  if (d_->waiting) d_->waiting->quit();
}

int QtDisplay::pending() const { return static_cast<int>(d_->queue.size()); }

void QtDisplay::dropEvents(const rt::Window& w) {
  std::erase_if(d_->queue, [&](const auto& p) { return p.window == &w; });
}

void QtDisplay::quit() {
  quitting_ = true;
  if (d_->waiting) d_->waiting->quit();
}

rt::Event QtDisplay::next(rt::Window& w) {
  // The runtime waits for the user: its work on the last event is over.
  endWork();
  struct Work {
    QtDisplay& d;
    ~Work() { d.beginWork(); }
  } work{*this};
  for (;;) {
    if (quitting_) {
      rt::Event e;
      e.kind = rt::EventKind::CloseWindow;
      return e;
    }
    for (auto it = d_->queue.begin(); it != d_->queue.end(); ++it) {
      if (it->window == &w) {
        Impl::Queued q = std::move(*it);
        d_->queue.erase(it);
        if (q.apply) q.apply();
        return q.event;
      }
    }
    // Events of windows that are no longer on top are stale.
    std::erase_if(d_->queue, [&](const auto& p) { return p.window != &w; });
    if (driver_ && driver_->drive(w)) {
      QCoreApplication::processEvents();
      continue;
    }
    QEventLoop loop;
    d_->waiting = &loop;
    d_->woken = false;
    loop.exec();
    d_->waiting = nullptr;
    // The loop ended with nothing queued: the application is ending
    // (QCoreApplication::exit ends every loop).
    if (!d_->woken && d_->queue.empty()) quitting_ = true;
  }
}

namespace {
struct ButtonSpec {
  int bit;
  QMessageBox::ButtonRole role;
  const char* text;
};
const ButtonSpec kButtons[] = {
    {rt::BUTTON_OK, QMessageBox::AcceptRole, "Aceptar"},     {rt::BUTTON_YES, QMessageBox::YesRole, "&Sí"},
    {rt::BUTTON_NO, QMessageBox::NoRole, "&No"},             {rt::BUTTON_ABORT, QMessageBox::RejectRole, "&Anular"},
    {rt::BUTTON_RETRY, QMessageBox::AcceptRole, "&Reintentar"}, {rt::BUTTON_IGNORE, QMessageBox::AcceptRole, "&Omitir"},
    {rt::BUTTON_CANCEL, QMessageBox::RejectRole, "Cancelar"}, {rt::BUTTON_HELP, QMessageBox::HelpRole, "Ayuda"},
};
}  // namespace

// While a box waits for the user the runtime's work pauses (no wait
// cursor over the box); it goes on when the box is answered.
struct QtDisplay::WorkPause {
  explicit WorkPause(QtDisplay& d) : display(d), resume(d.d_->working) { display.endWork(); }
  ~WorkPause() {
    if (resume) display.beginWork();
  }
  QtDisplay& display;
  bool resume;
};

int QtDisplay::message(const rt::MessageBox& box) {
  if (quitting_) return box.defaultButton;
  // The user answers: no wait cursor over the box; the work goes on after.
  WorkPause pause(*this);
  QMessageBox mb(topWidget());
  mb.setWindowTitle(QString::fromStdString(box.caption));
  mb.setText(boxText(box.text));
  mb.setTextFormat(Qt::PlainText);
  switch (box.icon) {
    case rt::Icon::Question: mb.setIcon(QMessageBox::Question); break;
    case rt::Icon::Exclamation: mb.setIcon(QMessageBox::Warning); break;
    case rt::Icon::Information: mb.setIcon(QMessageBox::Information); break;
    case rt::Icon::Hand: mb.setIcon(QMessageBox::Critical); break;
    case rt::Icon::None: break;
  }
  std::map<QAbstractButton*, int> bits;
  int buttons = box.buttons ? box.buttons : rt::BUTTON_OK;
  QPushButton* escape = nullptr;
  for (const auto& spec : kButtons) {
    if (!(buttons & spec.bit)) continue;
    QPushButton* b = mb.addButton(QString::fromUtf8(spec.text), spec.role);
    b->setProperty("rtButton", spec.bit);
    b->setAutoDefault(false);
    bits[b] = spec.bit;
    if (spec.bit == box.defaultButton) mb.setDefaultButton(b);
    if (spec.bit == rt::BUTTON_CANCEL || (!escape && spec.bit == rt::BUTTON_NO)) escape = b;
  }
  if (!escape && bits.size() == 1) escape = static_cast<QPushButton*>(bits.begin()->first);
  if (escape) mb.setEscapeButton(escape);
  mb.setWindowModality(Qt::ApplicationModal);

  QEventLoop loop;
  QObject::connect(&mb, &QMessageBox::finished, &loop, &QEventLoop::quit);
  mb.show();
  mb.activateWindow();
  if (mb.defaultButton()) mb.defaultButton()->setFocus();
  if (driver_) driver_->answer(box, &mb);
  if (mb.isVisible() && !quitting_) {
    QEventLoop* saved = d_->waiting;
    d_->waiting = nullptr;
    loop.exec();
    d_->waiting = saved;
  }
  int answer = box.defaultButton;
  if (auto* clicked = mb.clickedButton()) {
    auto it = bits.find(clicked);
    if (it != bits.end()) answer = it->second;
  } else if (escape) {
    answer = bits[escape];
  }
  mb.hide();
  if (QWidget* top = topWidget()) static_cast<WindowView*>(top)->reactivate();
  return answer;
}

bool QtDisplay::stop(const std::string& text) {
  if (quitting_) return true;
  WorkPause pause(*this);
  QMessageBox mb(topWidget());
  mb.setWindowTitle(QStringLiteral("Error"));
  mb.setIcon(QMessageBox::Critical);
  mb.setTextFormat(Qt::PlainText);
  mb.setText(boxText(text));
  QPushButton* end = mb.addButton(QStringLiteral("&Terminar el programa"), QMessageBox::DestructiveRole);
  QPushButton* go = mb.addButton(QStringLiteral("&Continuar"), QMessageBox::AcceptRole);
  end->setProperty("rtButton", 1);
  go->setProperty("rtButton", 2);
  mb.setDefaultButton(go);
  mb.setEscapeButton(go);
  mb.setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  QObject::connect(&mb, &QMessageBox::finished, &loop, &QEventLoop::quit);
  mb.show();
  if (driver_) driver_->answerStop(text, &mb);
  if (mb.isVisible()) loop.exec();
  bool ending = mb.clickedButton() == end;
  mb.hide();
  if (QWidget* top = topWidget()) static_cast<WindowView*>(top)->reactivate();
  return ending;
}

}  // namespace qtd
