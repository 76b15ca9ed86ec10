// The model shown on a window view's widgets: each kind of control shows
// its state its own way, the title and status zones, and the focus the
// model moved.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>

#include "display/qt/listview.h"
#include "display/qt/viewparts.h"
#include "display/qt/widgets.h"
#include "display/qt/windowview.h"

namespace qtd {

using rt::Kind;
using view::qs;

namespace {

// A read-only entry looks it: the window's background instead of the
// entry's.
void lookReadOnly(QWidget* w, bool readOnly) {
  // The palette is taken from the parent each time, so an entry that stops being read-only gets
  // its ordinary background back without the old one being remembered.
  QPalette p = w->parentWidget() ? w->parentWidget()->palette() : QApplication::palette();
  if (readOnly) p.setColor(QPalette::Base, p.color(QPalette::Window));
  w->setPalette(p);
}

// A prompt with a buddy keeps its caption unaltered, because QLabel makes the shortcut out of the
// & itself. Plain text format keeps a caption with angle brackets from being read as rich text.
void showPrompt(QLabel* l, const QString& caption, bool buddy) {
  QString t = buddy ? caption : withoutMnemonic(caption);
  if (buddy) l->setTextFormat(Qt::PlainText);
  if (l->text() != t) l->setText(t);
}

// Answers whether the text changed.
bool showString(ShownText* l, const rt::Control& c, const QString& caption) {
  // A string with a non-empty use shows its value, one without shows its caption. The answer lets
  // syncControl note that the window may have to grow wider.
  QString t = c.def->use.empty() ? withoutMnemonic(caption) : qs(c.value);
  if (l->text() == t) return false;
  l->setText(t);
  return true;
}

// QLineEdit::setText moves the cursor and drops the selection and the undo history, so it runs
// only when the texts differ. After it the entry holds the model's text, so nothing typed is left
// to accept and edited goes back to false.
void showEntry(QLineEdit* e, const rt::Control& c, bool& edited) {
  QString v = qs(c.value);
  if (e->text() != v) {
    e->setText(v);
    edited = false;
  }
  if (e->isReadOnly() != c.readOnly) {
    e->setReadOnly(c.readOnly);
    lookReadOnly(e, c.readOnly);
  }
  // A skipped entry can still be clicked into but is no Tab stop for Qt, and firstFocus passes
  // over it for the same reason.
  e->setFocusPolicy(c.skip || c.def->skip ? Qt::ClickFocus : Qt::StrongFocus);
  // A value wider than the entry shows whole in its tooltip.
  QString tip = qs(c.tip);
  // A text 95 pixels wide in an entry of 100 already goes into the tooltip, since 95 + 10 is more
  // than 100. The control's own tip then follows on the next line.
  if (!v.isEmpty() && e->fontMetrics().horizontalAdvance(v) + 10 > e->width())
    tip = tip.isEmpty() ? v : v + "\n" + tip;
  if (e->toolTip() != tip) e->setToolTip(tip);
}

// Goes by the same rules as showEntry, but the text lives in the spin's inner edit while read-only
// is set on the spin as a whole.
void showSpin(PictureSpin* sp, const rt::Control& c, bool& edited) {
  QString v = qs(c.value);
  if (sp->edit()->text() != v) {
    sp->edit()->setText(v);
    edited = false;
  }
  if (sp->isReadOnly() != c.readOnly) {
    sp->setReadOnly(c.readOnly);
    lookReadOnly(sp, c.readOnly);
  }
}

void showCheck(QCheckBox* b, const rt::Control& c, const QString& caption) {
  std::string v = rt::trim(c.value);
  // Blank and "0" are off and everything else is on, so "00" and "N" both check the box.
  bool on = !v.empty() && v != "0";
  if (b->isChecked() != on) b->setChecked(on);
  if (b->text() != caption) b->setText(caption);
}

void showDropList(QComboBox* b, const rt::Control& c) {
  const rt::ControlDef& def = *c.def;
  const rt::Choice* ch = rt::choiceOf(def, c.value);
  // The choice found lies inside def.choices, so its distance from the start is its index: the
  // third choice gives 2. The combo's entries must therefore stand in definition order. Index -1
  // selects nothing, and only then does Qt show the placeholder.
  int index = ch ? static_cast<int>(ch - def.choices.data()) : -1;
  // A stored value that no entry stores shows as it is.
  QString other = ch ? QString() : qs(c.value);
  if (b->placeholderText() != other) b->setPlaceholderText(other);
  if (b->currentIndex() != index) b->setCurrentIndex(index);
  // QComboBox has no read-only state, so a read-only list is disabled instead. This has to come
  // after syncControl's own enabling, which looks at disabled alone.
  bool usable = !c.disabled && !c.readOnly;
  if (b->isEnabled() != usable) b->setEnabled(usable);
}

void showRadio(QRadioButton* r, const rt::Window& w, const rt::Control& c, const QString& caption) {
  if (r->text() != caption) r->setText(caption);
  if (!c.parent) return;
  std::string v = rt::clip(w.at(c.parent).value);
  // With a value of its own the button is on when that equals the parent's value. Without one, its
  // caption has to begin with the parent's value: "Mon" turns on "Monday". An empty parent value
  // turns none on.
  bool on;
  if (!c.def->value.empty())
    on = !v.empty() && rt::clip(c.def->value) == v;
  else
    on = !v.empty() && withoutMnemonic(caption).toStdString().rfind(v, 0) == 0;
  if (r->isChecked() != on) {
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted for
    // the change and put back for the user's clicks.
    r->setAutoExclusive(false);
    r->setChecked(on);
    r->setAutoExclusive(true);
  }
}

void showButton(QPushButton* b, const rt::Control& c, const QString& caption, const QStyle* style) {
  if (b->text() != caption) b->setText(caption);
  b->setDefault(c.isDefault);
  // Only an icon that differs from the definition's is set here. A name without a standard icon
  // clears the picture.
  if (!c.icon.empty() && c.icon != c.def->icon) {
    int pix = standardIconFor(c.icon, c.def->label);
    b->setIcon(pix >= 0 ? style->standardIcon(static_cast<QStyle::StandardPixmap>(pix)) : QIcon());
  }
}

}  // namespace

// Brings one control's widget in line with the model. Setters mostly run only on a difference,
// which avoids needless repaints and signals, and relaid_ and retexted_ collect what sync must
// answer with a new window size.
void WindowView::syncControl(rt::Control& c) {
  Slot& s = slotOf(c.number);
  QWidget* w = s.widget;
  if (!w) return;
  if (c.def->kind == Kind::Tab) return syncTab(c, w);
  bool show = showsNow(c, s);
  // isHidden tells the widget's own setting; isVisible would also be false while the window or a
  // page around it is not on screen. Equal values here mean that widget and model disagree.
  if (w->isHidden() == show) {
    w->setVisible(show);
    relaid_ = true;
  }
  if (w->isEnabled() == c.disabled) w->setEnabled(!c.disabled);
  QString caption = qs(c.text);
  // The casts are unchecked, so each kind must have been built as the widget class named in its
  // case.
  switch (c.def->kind) {
    case Kind::Prompt: showPrompt(static_cast<QLabel*>(w), caption, s.buddyOf != nullptr); break;
    case Kind::String:
      if (showString(static_cast<ShownText*>(w), c, caption)) retexted_ = true;
      break;
    case Kind::Entry: showEntry(static_cast<QLineEdit*>(w), c, s.edited); break;
    case Kind::Spin: showSpin(static_cast<PictureSpin*>(w), c, s.edited); break;
    case Kind::Check: showCheck(static_cast<QCheckBox*>(w), c, caption); break;
    case Kind::DropList: showDropList(static_cast<QComboBox*>(w), c); break;
    case Kind::Option:
    case Kind::Group:
      if (auto* g = static_cast<QGroupBox*>(w); g->title() != caption) g->setTitle(caption);
      break;
    case Kind::Radio: showRadio(static_cast<QRadioButton*>(w), w_, c, caption); break;
    case Kind::List: static_cast<ListView*>(w)->show(c); break;
    case Kind::Button: showButton(static_cast<QPushButton*>(w), c, caption, style()); break;
    case Kind::Sheet: syncSheet(c, static_cast<QTabWidget*>(w)); break;
    case Kind::Tab: break;
  }
}

bool WindowView::showsNow(const rt::Control& c, const Slot& s) const {
  bool show = !c.hidden;
  // A blank string alone in its row and a sheet without a tab to show take
  // no room.
  if (s.collapsible && rt::trim(c.value).empty()) show = false;
  if (c.def->kind == Kind::Sheet) {
    bool anyTab = false;
    for (int t : w_.children(c.number))
      if (w_.at(t).def->kind == Kind::Tab && !w_.at(t).hidden) anyTab = true;
    show = show && anyTab;
  }
  return show;
}

// A page is shown and hidden by its QTabWidget, so its state is set through the tab's index and
// not on the page itself.
void WindowView::syncTab(const rt::Control& c, QWidget* page) {
  auto* tabs = c.parent ? qobject_cast<QTabWidget*>(widgetOf(c.parent)) : nullptr;
  if (!tabs) return;
  int i = tabs->indexOf(page);
  if (i < 0) return;
  tabs->setTabVisible(i, !c.hidden);
  tabs->setTabEnabled(i, !c.disabled);
  QString t = qs(c.text);
  if (tabs->tabText(i) != t) tabs->setTabText(i, t);
}

void WindowView::syncSheet(const rt::Control& c, QTabWidget* t) {
  // The model counts tabs from 1 and Qt from 0: selectedTab 3 becomes index 2, and 0 becomes -1,
  // which leaves the current tab alone.
  int want = c.selectedTab - 1;
  if (want >= 0 && want < t->count() && t->currentIndex() != want) t->setCurrentIndex(want);
  // A tab with nothing on it shows as its tab alone: no empty page, no
  // frame. Where some tabs are empty the page area is as tall as the tab
  // shown.
  std::vector<bool> has(static_cast<std::size_t>(t->count()), false);
  bool anyEmpty = false;
  for (int i = 0; i < t->count(); ++i) {
    int tab = controlOf(t->widget(i));
    for (int child : tab ? w_.children(tab) : std::vector<int>{})
      if (!w_.at(child).hidden) has[static_cast<std::size_t>(i)] = true;
    if (!has[static_cast<std::size_t>(i)]) anyEmpty = true;
  }
  int current = t->currentIndex();
  bool full = current >= 0 && has[static_cast<std::size_t>(current)];
  // Document mode draws no frame and is wanted exactly when the current page is empty, so equality
  // with full means it has to be switched.
  if (t->documentMode() == full) {
    t->setDocumentMode(!full);
    relaid_ = true;
  }
  // The tab widget takes its height from all its pages. Ignored takes a page out of that
  // reckoning, so only the current page counts, and only if it has content.
  for (int i = 0; anyEmpty && i < t->count(); ++i) {
    QSizePolicy::Policy p = (i == current && has[static_cast<std::size_t>(i)]) ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    QWidget* page = t->widget(i);
    if (page->sizePolicy().verticalPolicy() != p) {
      page->setSizePolicy(QSizePolicy::Preferred, p);
      relaid_ = true;
    }
  }
}

void WindowView::syncStatus() {
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    std::string text = i < w_.status.size() ? w_.status[i] : std::string();
    // The first zone falls back to the message of the focused control while the model leaves it
    // blank.
    if (i == 0 && rt::trim(text).empty()) text = focusMessage_;
    QString q = qs(text);
    if (zones_[i]->text() != q) zones_[i]->setText(q);
  }
}

void WindowView::followFocus() {
  // The model moved the focus (a refused entry, a select): follow it, with
  // the tab that holds the control brought to the front.
  int want = w_.focus;
  if (want < 1 || want > static_cast<int>(slots_.size()) || want == focused_) return;
  // child stays one step below p, so at a sheet it is the tab on the way to the control. Sheets
  // inside sheets are all turned on the way up.
  for (int p = w_.at(want).parent, child = want; p; child = p, p = w_.at(p).parent) {
    if (w_.at(p).def->kind == Kind::Sheet)
      if (auto* tabs = qobject_cast<QTabWidget*>(widgetOf(p))) {
        int i = tabs->indexOf(widgetOf(child));
        if (i >= 0 && tabs->currentIndex() != i) {
          tabs->setCurrentIndex(i);
          // Without writing the tab back, the next syncSheet would turn the sheet away from the
          // focused control.
          w_.at(p).selectedTab = i + 1;
        }
      }
  }
  // A control that takes no keyboard leaves focused_ as it was, so the next sync tries again.
  if (QWidget* f = slotOf(want).focus) {
    f->setFocus(Qt::OtherFocusReason);
    focused_ = want;
    slotOf(want).edited = false;
    focusMessage_ = w_.at(want).msg;
  }
}

void WindowView::firstFocus() {
  for (const Slot& s : slots_) {
    if (s.focus && (s.focus->focusPolicy() & Qt::TabFocus) && s.focus->isEnabled()) {
      s.focus->setFocus(Qt::OtherFocusReason);
      focused_ = controlOf(s.focus);
      // The model is told at once, so that followFocus finds both sides agreeing at the next sync.
      w_.focus = focused_;
      focusMessage_ = w_.at(focused_).msg;
      return;
    }
  }
}

void WindowView::sync() {
  // Input the widgets raise while the model is shown is not the user's; the
  // mark goes also when showing throws, so the window never stops listening.
  struct Syncing {
    // A depth and not a flag, so that an inner rise and fall, such as the one in reactivate, does
    // not end the outer one early.
    int& depth;
    explicit Syncing(int& d) : depth(d) { ++depth; }
    ~Syncing() { --depth; }
  } syncing(syncing_);
  QString title = qs(w_.title.empty() ? w_.def().title : w_.title);
  if (windowTitle() != title) setWindowTitle(title);
  for (auto& c : w_.controls) syncControl(c);
  // Comes after the controls, since a widget that is still hidden or disabled cannot take the
  // focus.
  followFocus();
  if (!shownOnce_ && !focused_) firstFocus();
  // During the constructor's sync shownOnce_ is still false, so the first showing never resizes
  // the window.
  if (relaid_ && shownOnce_) fitHeight();
  if (retexted_ && shownOnce_) fitWidth();
  relaid_ = retexted_ = false;
  shownOnce_ = true;
  // Has to be last: the focus steps above may have changed focusMessage_.
  syncStatus();
}

}  // namespace qtd
