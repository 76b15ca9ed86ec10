#include "display/qt/windowview.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>

#include "display/qt/listview.h"
#include "display/qt/qtdisplay.h"
#include "display/qt/widgets.h"

namespace qtd {

namespace {

using rt::Kind;

const char* kControlProperty = "rtControl";

QString qs(const std::string& s) { return QString::fromStdString(s); }

std::string lowerCase(std::string s) {
  for (auto& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

bool isField(Kind k) {
  return k == Kind::Entry || k == Kind::Spin || k == Kind::Check || k == Kind::String || k == Kind::DropList;
}

// Characters an entry of picture `picture` shows, for its width on screen.
int pictureChars(const std::string& picture) {
  try {
    rt::Picture p(picture.empty() ? "@s20" : picture);
    int w = p.width();
    if (w <= 0) w = 20;
    return std::min(w, 50);
  } catch (const rt::ValueError&) {
    return 20;
  }
}

bool numericPicture(const std::string& picture) {
  try {
    return !picture.empty() && rt::Picture(picture).kind() == rt::Picture::Kind::Number;
  } catch (const rt::ValueError&) {
    return false;
  }
}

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

// A read-only entry looks it: the window's background instead of the
// entry's.
void lookReadOnly(QWidget* w, bool readOnly) {
  QPalette p = w->parentWidget() ? w->parentWidget()->palette() : QApplication::palette();
  if (readOnly) p.setColor(QPalette::Base, p.color(QPalette::Window));
  w->setPalette(p);
}

// The row layout of one container: prompts beside their entries (paired by
// label, "?X:PROMPT" with "?X", else by position), the small buttons and
// strings that follow a field beside it, runs of buttons in a bar, and
// lists, sheets and groups across the whole width.
struct Row {
  enum Type { Field, Buttons, Wide } type = Field;
  int prompt = 0;
  std::vector<int> items;
};

}  // namespace

WindowView::WindowView(QtDisplay& display, rt::Window& w) : QWidget(nullptr, Qt::Dialog), display_(display), w_(w) {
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
  display_.post(w_, e);
}

QWidget* WindowView::widgetOf(int number) const {
  if (number < 1 || number > static_cast<int>(slots_.size())) return nullptr;
  return slots_[static_cast<std::size_t>(number - 1)].widget;
}

QWidget* WindowView::focusOf(int number) const {
  if (number < 1 || number > static_cast<int>(slots_.size())) return nullptr;
  return slots_[static_cast<std::size_t>(number - 1)].focus;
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

void WindowView::buildChildren(int parent, QBoxLayout* into) {
  std::vector<int> kids;
  for (const auto& c : w_.controls)
    if (c.parent == parent) kids.push_back(c.number);
  auto kind = [&](int n) { return w_.at(n).def->kind; };
  auto label = [&](int n) { return lowerCase(w_.at(n).label); };

  std::map<int, int> fieldOfPrompt, promptOfField;
  for (int p : kids) {
    if (kind(p) != Kind::Prompt) continue;
    std::string l = label(p);
    const std::string suffix = ":prompt";
    if (l.size() <= suffix.size() || l.compare(l.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    std::string target = l.substr(0, l.size() - suffix.size());
    for (int f : kids)
      if (isField(kind(f)) && label(f) == target && !promptOfField.count(f)) {
        fieldOfPrompt[p] = f;
        promptOfField[f] = p;
        break;
      }
  }
  for (std::size_t i = 0; i + 1 < kids.size(); ++i) {
    int p = kids[i], f = kids[i + 1];
    if (kind(p) == Kind::Prompt && !fieldOfPrompt.count(p) && isField(kind(f)) && !promptOfField.count(f)) {
      fieldOfPrompt[p] = f;
      promptOfField[f] = p;
    }
  }

  std::vector<Row> rows;
  std::map<int, std::size_t> rowOf;
  int prev = 0;
  auto prevRow = [&](Row::Type t) -> Row* {
    if (!prev || !rowOf.count(prev)) return nullptr;
    Row& r = rows[rowOf[prev]];
    return r.type == t ? &r : nullptr;
  };
  for (std::size_t at = 0; at < kids.size(); ++at) {
    int n = kids[at];
    Kind k = kind(n);
    if (k == Kind::Prompt) {
      auto f = fieldOfPrompt.find(n);
      if (f != fieldOfPrompt.end() && rowOf.count(f->second)) {
        rows[rowOf[f->second]].prompt = n;
        rowOf[n] = rowOf[f->second];
      } else {
        rows.push_back(Row{Row::Field, n, {}});
        rowOf[n] = rows.size() - 1;
      }
    } else if (isField(k)) {
      auto p = promptOfField.find(n);
      Row* last = prevRow(Row::Field);
      if (p != promptOfField.end() && rowOf.count(p->second)) {
        rows[rowOf[p->second]].items.push_back(n);
        rowOf[n] = rowOf[p->second];
      } else if (p == promptOfField.end() && (k == Kind::String || k == Kind::Check) && last && !last->items.empty()) {
        last->items.push_back(n);
        rowOf[n] = rowOf[prev];
      } else {
        rows.push_back(Row{Row::Field, 0, {n}});
        rowOf[n] = rows.size() - 1;
      }
    } else if (k == Kind::Button) {
      QString text = withoutMnemonic(qs(w_.at(n).def->text)).trimmed();
      Row* lastField = prevRow(Row::Field);
      Row* lastButtons = prevRow(Row::Buttons);
      // A lookup or date button stands beside the field it serves: a short
      // one ("...", "C"), and a lookup or numbered button ("?CallLookup:2",
      // "?Button15") that no other button follows.
      std::string l = label(n);
      bool lone = (l.rfind("?button", 0) == 0 || l.rfind("?calllookup", 0) == 0) &&
                  (at + 1 == kids.size() || kind(kids[at + 1]) != Kind::Button);
      if ((text.size() <= 3 || lone) && !text.isEmpty() && lastField && !lastField->items.empty()) {
        lastField->items.push_back(n);
        rowOf[n] = rowOf[prev];
      } else if (lastButtons) {
        lastButtons->items.push_back(n);
        rowOf[n] = rowOf[prev];
      } else {
        rows.push_back(Row{Row::Buttons, 0, {n}});
        rowOf[n] = rows.size() - 1;
      }
    } else {
      rows.push_back(Row{Row::Wide, 0, {n}});
      rowOf[n] = rows.size() - 1;
    }
    prev = n;
  }

  // Long forms read in columns: a row whose first control starts a new
  // column goes, with the rows after it, into the next column to the right.
  auto startsColumn = [&](const Row& r) {
    int first = r.prompt ? r.prompt : (r.items.empty() ? 0 : r.items.front());
    if (r.prompt && !r.items.empty()) first = std::min(r.prompt, r.items.front());
    return first && w_.at(first).def->newColumn;
  };
  QHBoxLayout* columns = nullptr;
  for (const Row& r : rows)
    if (startsColumn(r)) {
      columns = new QHBoxLayout;
      columns->setSpacing(18);
      into->addLayout(columns, holdsList(parent) ? 1 : 0);
      auto* first = new QVBoxLayout;
      columns->addLayout(first);
      into = first;
      break;
    }

  // A row of buttons next to a list stands beside it, in a column at its
  // right: the row that follows the list, and the row right before it when
  // that row follows no list itself.
  auto isList = [&](const Row& r) { return r.type == Row::Wide && kind(r.items.front()) == Kind::List; };
  std::vector<int> besideOf(rows.size(), -1);
  std::vector<std::vector<std::size_t>> beside(rows.size());
  for (std::size_t i = 0; i + 1 < rows.size(); ++i)
    if (isList(rows[i]) && rows[i + 1].type == Row::Buttons) {
      besideOf[i + 1] = static_cast<int>(i);
      beside[i].push_back(i + 1);
    }
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (isList(rows[i]) && rows[i - 1].type == Row::Buttons && besideOf[i - 1] < 0) {
      besideOf[i - 1] = static_cast<int>(i);
      beside[i].insert(beside[i].begin(), i - 1);
    }

  // Several lists in one container share its height through a splitter:
  // each list opens a pane (with the rows up to the next list), and the
  // user may give one pane more room than another.
  int listRows = 0;
  for (const Row& r : rows)
    if (r.type == Row::Wide && holdsList(r.items.front())) ++listRows;
  QSplitter* split = nullptr;
  bool paneHasList = false;
  auto newPane = [&] {
    auto* pane = new QWidget;
    auto* lay = new QVBoxLayout(pane);
    lay->setContentsMargins(0, 0, 0, 0);
    split->addWidget(pane);
    split->setStretchFactor(split->count() - 1, 1);
    into = lay;
    paneHasList = false;
  };
  if (listRows >= 2 && !columns) {
    split = new QSplitter(Qt::Vertical);
    split->setChildrenCollapsible(false);
    split->setHandleWidth(7);
    into->addWidget(split, 1);
    newPane();
  }

  QGridLayout* grid = nullptr;
  int gridRow = 0;
  for (std::size_t at = 0; at < rows.size(); ++at) {
    const Row& r = rows[at];
    if (besideOf[at] >= 0) continue;  // built with its list
    if (columns && startsColumn(r) && into->count() > 0) {
      into->addStretch(1);
      auto* next = new QVBoxLayout;
      columns->addLayout(next);
      into = next;
      grid = nullptr;
    }
    if (split && r.type == Row::Wide && holdsList(r.items.front())) {
      if (paneHasList) {
        newPane();
        grid = nullptr;
      }
      paneHasList = true;
    }
    if (r.type != Row::Field) grid = nullptr;
    if (r.type == Row::Field) {
      if (!grid) {
        grid = new QGridLayout;
        grid->setColumnStretch(2, 1);
        into->addLayout(grid);
        gridRow = 0;
      }
      QLabel* promptLabel = nullptr;
      if (r.prompt) {
        promptLabel = static_cast<QLabel*>(buildControl(r.prompt));
        grid->addWidget(promptLabel, gridRow, 0);
      }
      // A string bound to a variable that stands alone in its row (a
      // progress or status text) takes no room while it is blank.
      if (!r.prompt && r.items.size() == 1 && kind(r.items.front()) == Kind::String &&
          !w_.at(r.items.front()).def->use.empty())
        slots_[static_cast<std::size_t>(r.items.front() - 1)].collapsible = true;
      auto* line = new QHBoxLayout;
      for (int n : r.items) line->addWidget(buildControl(n));
      line->addStretch(1);
      grid->addLayout(line, gridRow, 1, 1, 2);
      if (promptLabel && !r.items.empty()) {
        Slot& s = slots_[static_cast<std::size_t>(r.items.front() - 1)];
        if (s.focus) {
          promptLabel->setBuddy(s.focus);
          slots_[static_cast<std::size_t>(r.prompt - 1)].buddyOf = promptLabel;
        }
      }
      ++gridRow;
    } else if (r.type == Row::Buttons) {
      auto* line = new QHBoxLayout;
      line->addStretch(1);
      for (int n : r.items) line->addWidget(buildControl(n));
      into->addLayout(line);
    } else {
      // Lists, and the sheets and groups that hold them, take the room a
      // larger window gives.
      int n = r.items.front();
      QWidget* made = buildControl(n);
      if (!beside[at].empty()) {
        auto* line = new QHBoxLayout;
        line->addWidget(made, 1);
        auto* column = new QVBoxLayout;
        for (std::size_t b : beside[at])
          for (int button : rows[b].items) column->addWidget(buildControl(button));
        column->addStretch(1);
        line->addLayout(column);
        into->addLayout(line, 1);
      } else {
        into->addWidget(made, holdsList(n) ? 1 : 0);
      }
    }
  }
  if (columns) into->addStretch(1);
}

QWidget* WindowView::buildControl(int number) {
  rt::Control& c = w_.at(number);
  const rt::ControlDef& def = *c.def;
  Slot& slot = slots_[static_cast<std::size_t>(number - 1)];
  QWidget* made = nullptr;
  QWidget* focus = nullptr;
  const int charW = fontMetrics().averageCharWidth();

  switch (def.kind) {
    case Kind::Prompt: {
      auto* l = new QLabel;
      l->setTextFormat(Qt::PlainText);
      made = l;
      break;
    }
    case Kind::String: {
      // Shows its whole text where there is room, else elided with the
      // whole text as its tooltip; never cut by what stands next to it.
      auto* l = new ShownText(pictureChars(def.picture));
      if (numericPicture(def.picture)) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      made = l;
      break;
    }
    case Kind::Entry: {
      auto* e = new QLineEdit;
      int chars = pictureChars(def.picture);
      e->setFixedWidth(charW * (chars + 1) + 14);
      if (def.right || numericPicture(def.picture)) e->setAlignment(Qt::AlignRight);
      if (rt::Variable* v = c.variable)
        if (v->capacity() > 0 && !v->numeric() && !v->date()) e->setValidator(new CapacityValidator(v->capacity(), e));
      connect(e, &QLineEdit::textEdited, this, [this, number](const QString& t) {
        w_.at(number).value = t.toStdString();
        slots_[static_cast<std::size_t>(number - 1)].edited = true;
      });
      made = focus = e;
      break;
    }
    case Kind::Spin: {
      auto* s = new PictureSpin(def.picture);
      int chars = pictureChars(def.picture);
      s->setFixedWidth(charW * (chars + 1) + 34);
      if (def.right || numericPicture(def.picture)) s->setAlignment(Qt::AlignRight);
      auto edited = [this, number, s] {
        w_.at(number).value = s->edit()->text().toStdString();
        slots_[static_cast<std::size_t>(number - 1)].edited = true;
      };
      connect(s->edit(), &QLineEdit::textEdited, this, edited);
      connect(s, &PictureSpin::stepped, this, edited);
      made = focus = s;
      break;
    }
    case Kind::Check: {
      auto* b = new QCheckBox(qs(def.text));
      connect(b, &QCheckBox::clicked, this, [this, number](bool on) {
        postApplied(rt::EventKind::Accepted, number, 0, [this, number, on] { w_.at(number).value.assign(1, on ? '1' : '0'); });
      });
      made = focus = b;
      break;
    }
    case Kind::DropList: {
      // Offers the entries by their shown text; choosing one stores its
      // value.
      auto* b = new QComboBox;
      b->setEditable(false);
      for (const auto& ch : def.choices) b->addItem(qs(ch.text));
      connect(b, &QComboBox::activated, this, [this, number](int index) {
        const auto& choices = w_.at(number).def->choices;
        if (index < 0 || index >= static_cast<int>(choices.size())) return;
        std::string v = choices[static_cast<std::size_t>(index)].value;
        postApplied(rt::EventKind::Accepted, number, 0, [this, number, v] { w_.at(number).value = v; });
      });
      made = focus = b;
      break;
    }
    case Kind::Option:
    case Kind::Group: {
      auto* g = new QGroupBox(qs(def.text));
      auto* lay = new QVBoxLayout(g);
      buildChildren(number, lay);
      made = g;
      break;
    }
    case Kind::Radio: {
      auto* r = new QRadioButton(qs(def.text));
      connect(r, &QRadioButton::clicked, this, [this, number] {
        rt::Control& radio = w_.at(number);
        int opt = radio.parent;
        if (!opt) return;
        rt::Control& option = w_.at(opt);
        // A radio without a value of its own stands for its text (the
        // runtime cuts it to the option's field).
        std::string v = radio.def->value;
        if (v.empty()) v = withoutMnemonic(qs(radio.text)).toStdString();
        (void)option;
        postApplied(rt::EventKind::Accepted, opt, 0, [this, opt, v] { w_.at(opt).value = v; });
      });
      made = focus = r;
      break;
    }
    case Kind::List: {
      auto* l = new ListView(def.format);
      ListView::Callbacks cb;
      cb.selected = [this, number](int row) {
        postApplied(rt::EventKind::NewSelection, number, row, [this, number, row] { w_.at(number).highlighted = row; });
      };
      cb.choose = [this, number](int row) {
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
        e.shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
        e.ctrl = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
        if (!syncing_) display_.post(w_, e);
      };
      cb.popup = [this, number](int entry) {
        // A popup entry names the action of a button of the window: it
        // presses that button.
        const auto& entries = w_.at(number).popup;
        if (entry < 1 || entry > static_cast<int>(entries.size())) return;
        const std::string want =
            withoutMnemonic(qs(entries[static_cast<std::size_t>(entry - 1)])).trimmed().toStdString();
        for (const auto& b : w_.controls) {
          if (b.def->kind != Kind::Button || !w_.onScreen(b.number) || !w_.enabled(b.number)) continue;
          if (rt::sameText(withoutMnemonic(qs(b.text)).trimmed().toStdString(), want)) {
            post(rt::EventKind::Accepted, b.number);
            return;
          }
        }
      };
      l->setCallbacks(std::move(cb));
      made = l;
      focus = l->tree();
      break;
    }
    case Kind::Button: {
      auto* b = new QPushButton;
      b->setAutoDefault(false);
      // A click presses the button without taking the keyboard from the
      // control being worked on; Tab still reaches it.
      b->setFocusPolicy(Qt::TabFocus);
      int pix = standardIconFor(def.icon, def.label);
      if (pix >= 0) b->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(pix)));
      connect(b, &QPushButton::clicked, this, [this, number] {
        if (focused_ && focused_ != number) acceptEdited(focused_);
        post(rt::EventKind::Accepted, number);
      });
      made = focus = b;
      break;
    }
    case Kind::Sheet: {
      auto* t = new QTabWidget;
      t->setFocusPolicy(Qt::NoFocus);
      for (const auto& tab : w_.controls) {
        if (tab.parent != number || tab.def->kind != Kind::Tab) continue;
        auto* page = new QWidget;
        auto* lay = new QVBoxLayout(page);
        Slot& ts = slots_[static_cast<std::size_t>(tab.number - 1)];
        ts.widget = page;
        page->setProperty(kControlProperty, tab.number);
        lay->setContentsMargins(6, 4, 6, 4);
        buildChildren(tab.number, lay);
        if (!holdsList(tab.number)) lay->addStretch(1);
        if (w_.children(tab.number).empty()) {
          lay->setContentsMargins(0, 0, 0, 0);
          page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        }
        t->addTab(page, qs(tab.def->text));
      }
      connect(t, &QTabWidget::currentChanged, this, [this, number](int index) {
        if (syncing_) return;
        int chosen = index + 1;
        post(rt::EventKind::TabChanging, number);
        postApplied(rt::EventKind::NewSelection, number, chosen, [this, number, chosen] { w_.at(number).selectedTab = chosen; });
      });
      made = t;
      break;
    }
    case Kind::Tab:
      made = slot.widget;  // built with its sheet
      break;
  }
  if (!made) made = new QWidget;
  made->setProperty(kControlProperty, number);
  if (!c.tip.empty()) made->setToolTip(qs(c.tip));
  slot.widget = made;
  slot.focus = focus;
  if (focus) {
    focus->setProperty(kControlProperty, number);
    if (def.skip || c.skip) focus->setFocusPolicy(Qt::ClickFocus);
  }
  return made;
}

void WindowView::fitHeight() {
  // A window without lists is as tall as what it shows: a control it hid
  // gives its room back.
  if (holdsList(0) || !layout()) return;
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
  if (frameGeometry().right() > screenArea.right()) move(std::max(screenArea.left(), screenArea.right() - frameGeometry().width()), y());
}

bool WindowView::holdsList(int number) const {
  if (number > 0 && w_.at(number).def->kind == Kind::List) return true;
  for (const auto& c : w_.controls)
    if (c.parent == number && holdsList(c.number)) return true;
  return false;
}

void WindowView::setTabOrder() {
  QWidget* prev = nullptr;
  for (const Slot& s : slots_) {
    if (!s.focus) continue;
    if (prev) QWidget::setTabOrder(prev, s.focus);
    prev = s.focus;
  }
}

void WindowView::acceptEdited(int number) {
  if (number < 1 || number > static_cast<int>(slots_.size())) return;
  Slot& s = slots_[static_cast<std::size_t>(number - 1)];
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
  const Slot& s = slots_[static_cast<std::size_t>(number - 1)];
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

void WindowView::commit(int number, const std::string& text) {
  if (number < 1 || number > static_cast<int>(slots_.size())) return;
  slots_[static_cast<std::size_t>(number - 1)].edited = false;
  postApplied(rt::EventKind::Accepted, number, 0, [this, number, text] { w_.at(number).value = text; });
}

void WindowView::postApplied(rt::EventKind kind, int control, int value, std::function<void()> apply) {
  if (syncing_) return;
  rt::Event e;
  e.kind = kind;
  e.control = control;
  e.value = value;
  display_.post(w_, e, std::move(apply));
}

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
    bool wasEdited = focused_ && slots_[static_cast<std::size_t>(focused_ - 1)].edited;
    if (focused_) acceptEdited(focused_);
    if (int b = defaultButton())
      post(rt::EventKind::Accepted, b);
    else if (focused_ && !wasEdited && isField(w_.at(focused_).def->kind) && w_.at(focused_).def->kind != Kind::String)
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
  if (!n || n == focused_) return;
  int before = focused_;
  focused_ = n;
  w_.focus = n;
  slots_[static_cast<std::size_t>(n - 1)].edited = false;
  focusMessage_ = w_.at(n).msg;
  syncStatus();
  if (syncing_) return;
  if (before) acceptEdited(before);
  post(rt::EventKind::Selected, n);
}

void WindowView::closeEvent(QCloseEvent* e) {
  if (display_.quitting()) {
    e->accept();
    return;
  }
  e->ignore();
  post(rt::EventKind::CloseWindow, 0);
}

void WindowView::reactivate() {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
  activateWindow();
  if (focused_) {
    if (QWidget* f = slots_[static_cast<std::size_t>(focused_ - 1)].focus) {
      ++syncing_;
      f->setFocus(Qt::ActiveWindowFocusReason);
      --syncing_;
    }
  }
}

void WindowView::syncStatus() {
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    std::string text = i < w_.status.size() ? w_.status[i] : std::string();
    if (i == 0 && rt::trim(text).empty()) text = focusMessage_;
    QString q = qs(text);
    if (zones_[i]->text() != q) zones_[i]->setText(q);
  }
}

void WindowView::syncControl(rt::Control& c) {
  Slot& s = slots_[static_cast<std::size_t>(c.number - 1)];
  QWidget* w = s.widget;
  if (!w) return;
  const rt::ControlDef& def = *c.def;
  if (def.kind == Kind::Tab) {
    if (auto* tabs = c.parent ? qobject_cast<QTabWidget*>(widgetOf(c.parent)) : nullptr) {
      int i = tabs->indexOf(w);
      if (i >= 0) {
        tabs->setTabVisible(i, !c.hidden);
        tabs->setTabEnabled(i, !c.disabled);
        QString t = qs(c.text);
        if (tabs->tabText(i) != t) tabs->setTabText(i, t);
      }
    }
    return;
  }
  bool show = !c.hidden;
  // A blank string alone in its row and a sheet without a tab to show take
  // no room.
  if (s.collapsible && rt::trim(c.value).empty()) show = false;
  if (def.kind == Kind::Sheet) {
    bool anyTab = false;
    for (int t : w_.children(c.number))
      if (w_.at(t).def->kind == Kind::Tab && !w_.at(t).hidden) anyTab = true;
    show = show && anyTab;
  }
  if (w->isHidden() == show) {
    w->setVisible(show);
    relaid_ = true;
  }
  if (w->isEnabled() == c.disabled) w->setEnabled(!c.disabled);
  QString caption = qs(c.text);
  switch (def.kind) {
    case Kind::Prompt: {
      auto* l = static_cast<QLabel*>(w);
      QString t = s.buddyOf ? caption : withoutMnemonic(caption);
      if (s.buddyOf) l->setTextFormat(Qt::PlainText);
      if (l->text() != t) l->setText(t);
      break;
    }
    case Kind::String: {
      auto* l = static_cast<ShownText*>(w);
      QString t = def.use.empty() ? withoutMnemonic(caption) : qs(c.value);
      if (l->text() != t) {
        l->setText(t);
        retexted_ = true;
      }
      break;
    }
    case Kind::Entry: {
      auto* e = static_cast<QLineEdit*>(w);
      QString v = qs(c.value);
      if (e->text() != v) {
        e->setText(v);
        s.edited = false;
      }
      if (e->isReadOnly() != c.readOnly) {
        e->setReadOnly(c.readOnly);
        lookReadOnly(e, c.readOnly);
      }
      e->setFocusPolicy(c.skip || def.skip ? Qt::ClickFocus : Qt::StrongFocus);
      // A value wider than the entry shows whole in its tooltip.
      QString tip = qs(c.tip);
      if (!v.isEmpty() && e->fontMetrics().horizontalAdvance(v) + 10 > e->width())
        tip = tip.isEmpty() ? v : v + "\n" + tip;
      if (e->toolTip() != tip) e->setToolTip(tip);
      break;
    }
    case Kind::Spin: {
      auto* sp = static_cast<PictureSpin*>(w);
      QString v = qs(c.value);
      if (sp->edit()->text() != v) {
        sp->edit()->setText(v);
        s.edited = false;
      }
      if (sp->isReadOnly() != c.readOnly) {
        sp->setReadOnly(c.readOnly);
        lookReadOnly(sp, c.readOnly);
      }
      break;
    }
    case Kind::Check: {
      auto* b = static_cast<QCheckBox*>(w);
      std::string v = rt::trim(c.value);
      bool on = !v.empty() && v != "0";
      if (b->isChecked() != on) b->setChecked(on);
      if (b->text() != caption) b->setText(caption);
      break;
    }
    case Kind::DropList: {
      auto* b = static_cast<QComboBox*>(w);
      const rt::Choice* ch = rt::choiceOf(def, c.value);
      int index = ch ? static_cast<int>(ch - def.choices.data()) : -1;
      // A stored value that no entry stores shows as it is.
      QString other = ch ? QString() : qs(c.value);
      if (b->placeholderText() != other) b->setPlaceholderText(other);
      if (b->currentIndex() != index) b->setCurrentIndex(index);
      bool usable = !c.disabled && !c.readOnly;
      if (b->isEnabled() != usable) b->setEnabled(usable);
      break;
    }
    case Kind::Option:
    case Kind::Group: {
      auto* g = static_cast<QGroupBox*>(w);
      if (g->title() != caption) g->setTitle(caption);
      break;
    }
    case Kind::Radio: {
      auto* r = static_cast<QRadioButton*>(w);
      if (r->text() != caption) r->setText(caption);
      if (c.parent) {
        std::string v = rt::clip(w_.at(c.parent).value);
        bool on;
        if (!def.value.empty())
          on = !v.empty() && rt::clip(def.value) == v;
        else
          on = !v.empty() && withoutMnemonic(caption).toStdString().rfind(v, 0) == 0;
        if (r->isChecked() != on) {
          r->setAutoExclusive(false);
          r->setChecked(on);
          r->setAutoExclusive(true);
        }
      }
      break;
    }
    case Kind::List:
      static_cast<ListView*>(w)->show(c);
      break;
    case Kind::Button: {
      auto* b = static_cast<QPushButton*>(w);
      if (b->text() != caption) b->setText(caption);
      b->setDefault(c.isDefault);
      if (!c.icon.empty() && c.icon != def.icon) {
        int pix = standardIconFor(c.icon, def.label);
        b->setIcon(pix >= 0 ? style()->standardIcon(static_cast<QStyle::StandardPixmap>(pix)) : QIcon());
      }
      break;
    }
    case Kind::Sheet: {
      auto* t = static_cast<QTabWidget*>(w);
      int want = c.selectedTab - 1;
      if (want >= 0 && want < t->count() && t->currentIndex() != want) t->setCurrentIndex(want);
      // A tab with nothing on it shows as its tab alone: no empty page, no
      // frame. Where some tabs are empty the page area is as tall as the
      // tab shown.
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
      if (t->documentMode() == full) {
        t->setDocumentMode(!full);
        relaid_ = true;
      }
      for (int i = 0; anyEmpty && i < t->count(); ++i) {
        QSizePolicy::Policy p = (i == current && has[static_cast<std::size_t>(i)]) ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        QWidget* page = t->widget(i);
        if (page->sizePolicy().verticalPolicy() != p) {
          page->setSizePolicy(QSizePolicy::Preferred, p);
          relaid_ = true;
        }
      }
      break;
    }
    case Kind::Tab:
      break;
  }
}

void WindowView::sync() {
  ++syncing_;
  QString title = qs(w_.title.empty() ? w_.def().title : w_.title);
  if (windowTitle() != title) setWindowTitle(title);
  for (auto& c : w_.controls) syncControl(c);
  // The model moved the focus (a refused entry, a select): follow it, with
  // the tab that holds the control brought to the front.
  int want = w_.focus;
  if (want >= 1 && want <= static_cast<int>(slots_.size()) && want != focused_) {
    for (int p = w_.at(want).parent, child = want; p; child = p, p = w_.at(p).parent) {
      if (w_.at(p).def->kind == Kind::Sheet)
        if (auto* tabs = qobject_cast<QTabWidget*>(widgetOf(p))) {
          int i = tabs->indexOf(widgetOf(child));
          if (i >= 0 && tabs->currentIndex() != i) {
            tabs->setCurrentIndex(i);
            w_.at(p).selectedTab = i + 1;
          }
        }
    }
    if (QWidget* f = slots_[static_cast<std::size_t>(want - 1)].focus) {
      f->setFocus(Qt::OtherFocusReason);
      focused_ = want;
      slots_[static_cast<std::size_t>(want - 1)].edited = false;
      focusMessage_ = w_.at(want).msg;
    }
  }
  if (!shownOnce_ && !focused_) {
    for (const Slot& s : slots_) {
      if (s.focus && (s.focus->focusPolicy() & Qt::TabFocus) && s.focus->isEnabled()) {
        s.focus->setFocus(Qt::OtherFocusReason);
        focused_ = controlOf(s.focus);
        w_.focus = focused_;
        focusMessage_ = w_.at(focused_).msg;
        break;
      }
    }
  }
  if (relaid_ && shownOnce_) fitHeight();
  if (retexted_ && shownOnce_) fitWidth();
  relaid_ = retexted_ = false;
  shownOnce_ = true;
  syncStatus();
  --syncing_;
}

}  // namespace qtd
