// The window view itself: its slots, its events, its size on screen and
// its return to the front.
#include "display/qt/windowview.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "display/qt/viewparts.h"
#include "display/qt/widgets.h"

namespace qtd {

using view::kControlProperty;

// Builds the widgets of one runtime window, hands their input to the host as events and fits the
// window to what it shows. The constructor sizes slots_ before build and calls sync last, when the
// widgets exist. Input leaves through post and postApplied, which drop it while syncing_ is above
// 0, so changes the view makes itself are not posted. Control numbers count from 1 and lead to a
// slot; controlOf goes the other way by climbing the widget's parents. Host and model are held by
// reference and must outlive the view.
WindowView::WindowView(ViewHost& host, rt::Window& w) : QWidget(nullptr, Qt::Dialog), host_(host), w_(w) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowModality(Qt::ApplicationModal);
  slots_.resize(w_.controls.size());
  build();
  sync();
}

WindowView::~WindowView() = default;

void WindowView::post(rt::EventKind kind, int control, int value, int key, std::string text) {
  if (syncing_) return;
  rt::Event e;
  e.kind = kind;
  e.control = control;
  e.value = value;
  e.key = key;
  e.text = std::move(text);
  host_.post(w_, e);
}

void WindowView::postApplied(rt::EventKind kind, int control, int value, std::function<void()> apply) {
  if (syncing_) return;
  rt::Event e;
  e.kind = kind;
  e.control = control;
  e.value = value;
  host_.post(w_, e, std::move(apply));
}

QWidget* WindowView::widgetOf(int number) const {
  if (number < 1 || number > static_cast<int>(slots_.size())) return nullptr;
  return slotOf(number).widget;
}

QWidget* WindowView::focusOf(int number) const {
  if (number < 1 || number > static_cast<int>(slots_.size())) return nullptr;
  return slotOf(number).focus;
}

int WindowView::controlOf(const QWidget* w) const {
  for (const QObject* o = w; o && o != this; o = o->parent()) {
    QVariant v = o->property(kControlProperty);
    if (v.isValid()) return v.toInt();
  }
  return 0;
}

void WindowView::build() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 0);
  buildChildren(0, outer);
  // The stretch keeps the rows at the top; with a list in the window the spare height is left to
  // the layout.
  if (!holdsList(0)) outer->addStretch(1);
  status_ = new QStatusBar(this);
  status_->setSizeGripEnabled(false);
  int zones = std::max(1, w_.def().statusZones);
  for (int i = 0; i < zones; ++i) {
    auto* l = new QLabel(status_);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    status_->addWidget(l, i == 0 ? 2 : 1);
    zones_.push_back(l);
  }
  outer->addWidget(status_);
  setTabOrder();
}

bool WindowView::holdsList(int number) const {
  // Number 0 stands for the window itself and has no control to ask, so the search starts with its
  // children.
  if (number > 0 && w_.at(number).def->kind == rt::Kind::List) return true;
  for (const auto& c : w_.controls)
    if (c.parent == number && holdsList(c.number)) return true;
  return false;
}

void WindowView::setTabOrder() {
  QWidget* prev = nullptr;
  for (const Slot& s : slots_) {
    if (!s.focus) continue;
    // The class name is needed, since the member without arguments hides QWidget's static
    // function.
    if (prev) QWidget::setTabOrder(prev, s.focus);
    prev = s.focus;
  }
}

void WindowView::fitHeight() {
  // A window without lists is as tall as what it shows: a control it hid
  // gives its room back.
  if (holdsList(0) || !layout()) return;
  // Hiding a control only marks the layout as stale; activating it makes the size hints below
  // current.
  layout()->activate();
  int h = std::max(sizeHint().height(), minimumSizeHint().height());
  if (height() > h) resize(width(), h);
}

void WindowView::fitWidth() {
  // A string that got a longer text than there is room for widens the
  // window, as far as the screen lets it; beyond that it shows elided.
  bool cut = false;
  for (const Slot& s : slots_)
    if (auto* t = qobject_cast<ShownText*>(s.widget); t && t->isVisible() && t->elided()) cut = true;
  if (!cut || !layout()) return;
  layout()->activate();
  QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  int want = std::min(sizeHint().width(), screenArea.width());
  if (want <= width()) return;
  resize(want, height());
  // The frame moves left until it fits, but not past the screen's left edge: with a right edge at
  // 1919 and a frame of 800 it goes to 1119.
  if (frameGeometry().right() > screenArea.right()) move(std::max(screenArea.left(), screenArea.right() - frameGeometry().width()), y());
}

void WindowView::closeEvent(QCloseEvent* e) {
  if (host_.quitting()) {
    e->accept();
    return;
  }
  // The user's close is only a request; the window stays until the runtime has taken the event.
  e->ignore();
  post(rt::EventKind::CloseWindow, 0);
}

void WindowView::reactivate() {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
  activateWindow();
  if (focused_) {
    if (QWidget* f = slotOf(focused_).focus) {
      // Giving the focus back is not the user's input, so events raised by it are dropped.
      ++syncing_;
      f->setFocus(Qt::ActiveWindowFocusReason);
      --syncing_;
    }
  }
}

}  // namespace qtd
