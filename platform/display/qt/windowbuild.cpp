// The widget of each kind of control, with the input it turns into events.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "display/qt/listview.h"
#include "display/qt/viewparts.h"
#include "display/qt/widgets.h"
#include "display/qt/windowview.h"

namespace qtd {

using rt::Kind;
using view::kControlProperty;
using view::qs;

namespace {

// Characters an entry of picture `picture` shows, for its width on screen.
int pictureChars(const std::string& picture) {
  // A picture that rt::Picture rejects throws, and the control then gets 20 characters instead of
  // stopping the build of the window.
  try {
    rt::Picture p(picture.empty() ? "@s20" : picture);
    int w = p.width();
    // Widths of zero or less count as 20 and long ones stop at 50, so a picture 200 characters
    // wide still asks for 50.
    if (w <= 0) w = 20;
    return std::min(w, 50);
  } catch (const rt::ValueError&) {
    return 20;
  }
}

// An empty or malformed picture counts as not numeric, so the builders can choose the alignment
// without catching anything.
bool numericPicture(const std::string& picture) {
  try {
    return !picture.empty() && rt::Picture(picture).kind() == rt::Picture::Kind::Number;
  } catch (const rt::ValueError&) {
    return false;
  }
}

}  // namespace

// Containers come back here for their children through buildChildren, while `c` and `slot` are
// still held. The controls and the slots must therefore not be added to or moved during a build.
QWidget* WindowView::buildControl(int number) {
  rt::Control& c = w_.at(number);
  Slot& slot = slotOf(number);
  Built b = buildOfKind(number);
  // A kind without a builder gets an empty widget, since the lines below and the layouts use the
  // pointer unchecked.
  if (!b.widget) b.widget = new QWidget;
  b.widget->setProperty(kControlProperty, number);
  if (!c.tip.empty()) b.widget->setToolTip(qs(c.tip));
  slot.widget = b.widget;
  slot.focus = b.focus;
  // The focus widget can differ from the outer one (a list hands out its inner tree), so it
  // carries the control number as well.
  if (b.focus) {
    b.focus->setProperty(kControlProperty, number);
    // Set after the builder ran, so it replaces the policy chosen there. The mouse still reaches a
    // skipped control, while Tab passes over it.
    if (c.def->skip || c.skip) b.focus->setFocusPolicy(Qt::ClickFocus);
  }
  return b.widget;
}

WindowView::Built WindowView::buildOfKind(int number) {
  const rt::ControlDef& def = *w_.at(number).def;
  switch (def.kind) {
    case Kind::Prompt: {
      // RowPlacer::placeField casts the widget of a prompt to QLabel, so this must stay a QLabel.
      auto* l = new QLabel;
      l->setTextFormat(Qt::PlainText);
      return {l, nullptr};
    }
    case Kind::String: return buildString(def);
    case Kind::Entry: return buildEntry(number);
    case Kind::Spin: return buildSpin(number);
    case Kind::Check: return buildCheck(number);
    case Kind::DropList: return buildDropList(number);
    case Kind::Option:
    case Kind::Group: return buildGroup(number);
    case Kind::Radio: return buildRadio(number);
    case Kind::List: return buildList(number);
    case Kind::Button: return buildButton(number);
    case Kind::Sheet: return buildSheet(number);
    case Kind::Tab: return {slotOf(number).widget, nullptr};  // built with its sheet
  }
  return {};
}

WindowView::Built WindowView::buildString(const rt::ControlDef& def) {
  // Shows its whole text where there is room, else elided with the whole
  // text as its tooltip; never cut by what stands next to it.
  auto* l = new ShownText(pictureChars(def.picture));
  if (numericPicture(def.picture)) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return {l, nullptr};
}

WindowView::Built WindowView::buildEntry(int number) {
  const rt::Control& c = w_.at(number);
  const rt::ControlDef& def = *c.def;
  auto* e = new QLineEdit;
  int chars = pictureChars(def.picture);
  // One letter more than the picture plus 14 pixels: 20 characters at an average of 7 pixels give
  // 7 * 21 + 14 = 161.
  e->setFixedWidth(fontMetrics().averageCharWidth() * (chars + 1) + 14);
  if (def.right || numericPicture(def.picture)) e->setAlignment(Qt::AlignRight);
  // With a capacity of 10, an edit that would make 11 characters is refused. Numbers, dates and
  // capacity 0 get no limit. The entry owns the validator.
  if (rt::Variable* v = c.variable)
    if (v->capacity() > 0 && !v->numeric() && !v->date()) e->setValidator(new CapacityValidator(v->capacity(), e));
  // textEdited fires for the user's edits and not for setText, so showing a value does not mark
  // the entry as edited. No event is posted per keystroke; acceptEdited posts one later if the
  // mark is set.
  connect(e, &QLineEdit::textEdited, this, [this, number](const QString& t) {
    w_.at(number).value = t.toStdString();
    slotOf(number).edited = true;
  });
  return {e, e};
}

WindowView::Built WindowView::buildSpin(int number) {
  const rt::ControlDef& def = *w_.at(number).def;
  auto* s = new PictureSpin(def.picture);
  int chars = pictureChars(def.picture);
  s->setFixedWidth(fontMetrics().averageCharWidth() * (chars + 1) + 34);
  if (def.right || numericPicture(def.picture)) s->setAlignment(Qt::AlignRight);
  // Typing and arrow steps share this handler, so a stepped value also waits for acceptEdited.
  auto edited = [this, number, s] {
    w_.at(number).value = s->edit()->text().toStdString();
    slotOf(number).edited = true;
  };
  connect(s->edit(), &QLineEdit::textEdited, this, edited);
  connect(s, &PictureSpin::stepped, this, edited);
  return {s, s};
}

WindowView::Built WindowView::buildCheck(int number) {
  auto* b = new QCheckBox(qs(w_.at(number).def->text));
  // clicked stays silent when code sets the check. The new value, "1" or "0", travels as a
  // function with the event instead of being written here.
  connect(b, &QCheckBox::clicked, this, [this, number](bool on) {
    postApplied(rt::EventKind::Accepted, number, 0, [this, number, on] { w_.at(number).value.assign(1, on ? '1' : '0'); });
  });
  return {b, b};
}

WindowView::Built WindowView::buildDropList(int number) {
  // Offers the entries by their shown text; choosing one stores its value.
  auto* b = new QComboBox;
  b->setEditable(false);
  for (const auto& ch : w_.at(number).def->choices) b->addItem(qs(ch.text));
  connect(b, &QComboBox::activated, this, [this, number](int index) {
    const auto& choices = w_.at(number).def->choices;
    if (index < 0 || index >= static_cast<int>(choices.size())) return;
    // Copied, so the function posted below holds no reference into the choices.
    std::string v = choices[static_cast<std::size_t>(index)].value;
    postApplied(rt::EventKind::Accepted, number, 0, [this, number, v] { w_.at(number).value = v; });
  });
  return {b, b};
}

WindowView::Built WindowView::buildGroup(int number) {
  auto* g = new QGroupBox(qs(w_.at(number).def->text));
  auto* lay = new QVBoxLayout(g);
  buildChildren(number, lay);
  return {g, nullptr};
}

WindowView::Built WindowView::buildRadio(int number) {
  auto* r = new QRadioButton(qs(w_.at(number).def->text));
  // The value belongs to the option around the radios: a click on radio 7 with parent 5 writes
  // control 5 and posts its event for 5. A radio with parent 0 does nothing.
  connect(r, &QRadioButton::clicked, this, [this, number] {
    rt::Control& radio = w_.at(number);
    int opt = radio.parent;
    if (!opt) return;
    // A radio without a value of its own stands for its text (the runtime
    // cuts it to the option's field).
    std::string v = radio.def->value;
    if (v.empty()) v = withoutMnemonic(qs(radio.text)).toStdString();
    postApplied(rt::EventKind::Accepted, opt, 0, [this, opt, v] { w_.at(opt).value = v; });
  });
  return {r, r};
}

WindowView::Built WindowView::buildList(int number) {
  auto* l = new ListView(w_.at(number).def->format);
  listCallbacks(*l, number);
  return {l, l->tree()};
}

void WindowView::listCallbacks(ListView& list, int number) {
  ListView::Callbacks cb;
  cb.selected = [this, number](int row) {
    postApplied(rt::EventKind::NewSelection, number, row, [this, number, row] { w_.at(number).highlighted = row; });
  };
  cb.choose = [this, number](int row) {
    // Rows count from 1, so a choice that falls on no row posts nothing.
    if (row < 1) return;
    post(rt::EventKind::Accepted, number, row, rt::KeyMouseLeft2);
  };
  cb.typed = [this, number](const std::string& t) { post(rt::EventKind::ListKey, number, 0, 0, t); };
  cb.scroll = [this, number](rt::EventKind k) { post(k, number); };
  cb.header = [this, number](int col) {
    rt::Event e;
    e.kind = rt::EventKind::HeaderPressed;
    e.control = number;
    e.value = col;
    // The event carries the modifier keys, so it is filled here and given straight to the host,
    // with syncing_ tested on the spot.
    e.shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    e.ctrl = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    if (!syncing_) host_.post(w_, e);
  };
  cb.popup = [this, number](int entry) { pressPopupEntry(number, entry); };
  list.setCallbacks(std::move(cb));
}

void WindowView::pressPopupEntry(int list, int entry) {
  // A popup entry names the action of a button of the window: it presses
  // that button.
  const auto& entries = w_.at(list).popup;
  // Entries count from 1, hence the `entry - 1` below.
  if (entry < 1 || entry > static_cast<int>(entries.size())) return;
  const std::string want = withoutMnemonic(qs(entries[static_cast<std::size_t>(entry - 1)])).trimmed().toStdString();
  for (const auto& b : w_.controls) {
    // Hidden and disabled buttons are passed over, and the first remaining match is pressed. Marks
    // and outer blanks are dropped on both sides, so "&Borrar " finds "Borrar".
    if (b.def->kind != Kind::Button || !w_.onScreen(b.number) || !w_.enabled(b.number)) continue;
    if (rt::sameText(withoutMnemonic(qs(b.text)).trimmed().toStdString(), want)) {
      post(rt::EventKind::Accepted, b.number);
      return;
    }
  }
}

WindowView::Built WindowView::buildButton(int number) {
  const rt::ControlDef& def = *w_.at(number).def;
  auto* b = new QPushButton;
  // windowKey handles Enter itself and looks up the default button there, so Qt must not pick one
  // of its own.
  b->setAutoDefault(false);
  // A click presses the button without taking the keyboard from the control
  // being worked on; Tab still reaches it.
  b->setFocusPolicy(Qt::TabFocus);
  int pix = standardIconFor(def.icon, def.label);
  if (pix >= 0) b->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(pix)));
  connect(b, &QPushButton::clicked, this, [this, number] {
    // As a click leaves the focus where it was, focusMoved does not run. The edited entry is
    // accepted here, so its event is posted before the button's.
    if (focused_ && focused_ != number) acceptEdited(focused_);
    post(rt::EventKind::Accepted, number);
  });
  return {b, b};
}

WindowView::Built WindowView::buildSheet(int number) {
  auto* t = new QTabWidget;
  t->setFocusPolicy(Qt::NoFocus);
  // Pages are added in the order of the window's controls, and that order gives the tab numbers
  // used below.
  for (const auto& tab : w_.controls) {
    if (tab.parent != number || tab.def->kind != Kind::Tab) continue;
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    // Recorded here because buildOfKind answers a tab with the widget already in its slot.
    slotOf(tab.number).widget = page;
    page->setProperty(kControlProperty, tab.number);
    lay->setContentsMargins(6, 4, 6, 4);
    buildChildren(tab.number, lay);
    // Without a list to take the spare height, the stretch keeps the rows at the top of the page.
    if (!holdsList(tab.number)) lay->addStretch(1);
    // A tab without controls gives up its margins and its height hint, so it adds no height of its
    // own to the sheet.
    if (w_.children(tab.number).empty()) {
      lay->setContentsMargins(0, 0, 0, 0);
      page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    }
    t->addTab(page, qs(tab.def->text));
  }
  // Connected after the pages are in, because adding the first one already changes the current
  // index and would post events during the build.
  connect(t, &QTabWidget::currentChanged, this, [this, number](int index) {
    if (syncing_) return;
    int chosen = index + 1;
    // Posted before the selection is applied. The third tab has index 2 and is stored as 3.
    post(rt::EventKind::TabChanging, number);
    postApplied(rt::EventKind::NewSelection, number, chosen, [this, number, chosen] { w_.at(number).selectedTab = chosen; });
  });
  return {t, nullptr};
}

}  // namespace qtd
