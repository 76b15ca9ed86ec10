// Keys and the focus of a window view: the keys the window takes before
// the focused widget sees them, Tab in window order, and the typed value
// accepted when the focus leaves an entry.
#include <QKeyEvent>
#include <QLineEdit>

#include "display/qt/viewparts.h"
#include "display/qt/widgets.h"
#include "display/qt/windowview.h"

namespace qtd {

using rt::Kind;

namespace {

// Runtime key code of a key press: the virtual-key code with 0x100 for
// Shift, 0x200 for Ctrl and 0x400 for Alt (Alt+F12 is 1147, Ctrl and the
// key of code DEh, the history key, is 734). 0 for keys without a code.
int keyCode(const QKeyEvent* e) {
  int k = e->key();
  int base = 0;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
    base = 0x70 + (k - Qt::Key_F1);
  else if (k >= Qt::Key_A && k <= Qt::Key_Z)
    base = 0x41 + (k - Qt::Key_A);
  else if (k >= Qt::Key_0 && k <= Qt::Key_9)
    base = 0x30 + (k - Qt::Key_0);
  else {
    switch (k) {
      case Qt::Key_Return:
      case Qt::Key_Enter: base = 13; break;
      case Qt::Key_Escape: base = 27; break;
      case Qt::Key_Tab: base = 9; break;
      case Qt::Key_Backspace: base = 8; break;
      case Qt::Key_Space: base = 32; break;
      case Qt::Key_PageUp: base = 0x21; break;
      case Qt::Key_PageDown: base = 0x22; break;
      case Qt::Key_End: base = 0x23; break;
      case Qt::Key_Home: base = 0x24; break;
      case Qt::Key_Left: base = 0x25; break;
      case Qt::Key_Up: base = 0x26; break;
      case Qt::Key_Right: base = 0x27; break;
      case Qt::Key_Down: base = 0x28; break;
      case Qt::Key_Insert: base = 0x2D; break;
      case Qt::Key_Delete: base = 0x2E; break;
      // The key right of the semicolon's on a US layout (apostrophe and
      // quote), and what lies there on Latin layouts.
      case Qt::Key_Apostrophe:
      case Qt::Key_QuoteDbl:
      case Qt::Key_Dead_Acute:
      case Qt::Key_acute:
      case Qt::Key_BraceLeft:
      case Qt::Key_BracketLeft: base = 0xDE; break;
      default: return 0;
    }
  }
  Qt::KeyboardModifiers m = e->modifiers();
  if (m & Qt::ShiftModifier) base += 0x100;
  if (m & Qt::ControlModifier) base += 0x200;
  if (m & Qt::AltModifier) base += 0x400;
  return base;
}

}  // namespace

bool WindowView::windowKey(QWidget* target, QKeyEvent* e) {
  int code = keyCode(e);
  int ctl = controlOf(target);
  if (code && w_.alerted(code)) {
    post(rt::EventKind::AlertKey, focused_ ? focused_ : ctl, 0, code);
    return true;
  }
  int k = e->key();
  bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
    Qt::KeyboardModifiers m = e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (m != Qt::NoModifier) return false;
    bool back = k == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
    // Tab walks the controls in window order and wraps around, whatever
    // container each one sits in.
    if (int to = nextStop(ctl ? ctl : focused_, back))
      if (QWidget* f = focusOf(to)) f->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
  }
  if ((k == Qt::Key_Return || k == Qt::Key_Enter) && plain) {
    if (ctl && w_.at(ctl).def->kind == Kind::List) return false;  // the list chooses its row
    if (ctl && w_.at(ctl).def->kind == Kind::Button) {
      post(rt::EventKind::Accepted, ctl);
      return true;
    }
    // The entry being typed into is accepted first, then the default
    // button pressed; without a default button Enter accepts the control.
    bool wasEdited = focused_ && slotOf(focused_).edited;
    if (focused_) acceptEdited(focused_);
    if (int b = defaultButton())
      post(rt::EventKind::Accepted, b);
    else if (focused_ && !wasEdited && view::isField(w_.at(focused_).def->kind) && w_.at(focused_).def->kind != Kind::String)
      post(rt::EventKind::Accepted, focused_);
    return true;
  }
  if (k == Qt::Key_Escape && plain) {
    // Esc asks to close the window, as its close box does; a form takes
    // that as Cancel.
    post(rt::EventKind::CloseWindow, 0);
    return true;
  }
  return false;
}

void WindowView::focusMoved(QWidget* from, QWidget* to) {
  (void)from;
  if (!to || to->window() != this) return;  // the focus left for a popup or another window
  int n = controlOf(to);
  if (n < 1 || n > static_cast<int>(slots_.size()) || n == focused_) return;
  int before = focused_;
  focused_ = n;
  w_.focus = n;
  slotOf(n).edited = false;
  focusMessage_ = w_.at(n).msg;
  syncStatus();
  if (syncing_) return;
  if (before) acceptEdited(before);
  post(rt::EventKind::Selected, n);
}

void WindowView::commit(int number, const std::string& text) {
  if (number < 1 || number > static_cast<int>(slots_.size())) return;
  slotOf(number).edited = false;
  postApplied(rt::EventKind::Accepted, number, 0, [this, number, text] { w_.at(number).value = text; });
}

void WindowView::acceptEdited(int number) {
  if (number < 1 || number > static_cast<int>(slots_.size())) return;
  Slot& s = slotOf(number);
  if (!s.edited) return;
  s.edited = false;
  // The value is what the widget shows when the runtime takes the event:
  // handling of earlier events (a display of the variables) must not undo
  // the typing.
  std::string text = typedText(number);
  postApplied(rt::EventKind::Accepted, number, 0, [this, number, text] { w_.at(number).value = text; });
}

std::string WindowView::typedText(int number) const {
  QWidget* w = widgetOf(number);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
  if (auto* sp = qobject_cast<PictureSpin*>(w)) return sp->edit()->text().toStdString();
  return w_.at(number).value;
}

bool WindowView::tabStop(int number) const {
  if (number < 1 || number > static_cast<int>(slots_.size())) return false;
  const Slot& s = slotOf(number);
  if (!s.focus) return false;
  const rt::Control& c = w_.at(number);
  if (c.skip || c.def->skip) return false;
  if (c.readOnly && (c.def->kind == Kind::Entry || c.def->kind == Kind::Spin || c.def->kind == Kind::DropList))
    return false;
  if (!w_.onScreen(number) || !w_.enabled(number)) return false;
  return s.focus->isVisibleTo(this) && s.focus->isEnabled();
}

int WindowView::nextStop(int from, bool back) const {
  const int n = static_cast<int>(slots_.size());
  if (n == 0) return 0;
  if (from < 1 || from > n) from = back ? 1 : n;
  for (int step = 1; step <= n; ++step) {
    int at = back ? from - step : from + step;
    at = ((at - 1) % n + n) % n + 1;
    if (tabStop(at)) return at;
  }
  return 0;
}

int WindowView::defaultButton() const {
  for (const auto& c : w_.controls)
    if (c.def->kind == Kind::Button && c.isDefault && w_.onScreen(c.number) && w_.enabled(c.number)) return c.number;
  return 0;
}

}  // namespace qtd
