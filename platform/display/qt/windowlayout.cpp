// The layout of one container of a window view, in two steps: its controls
// are planned into rows (prompts beside their entries, paired by label,
// "?X:PROMPT" with "?X", else by position; the small buttons and strings
// that follow a field beside it; runs of buttons in a bar; lists, sheets and
// groups across the whole width), and the rows are placed: in columns where
// a long form asks for them, in the panes of a splitter where several lists
// share the height, with a list's buttons in a column at its right.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>
#include <map>

#include "display/qt/viewparts.h"
#include "display/qt/widgets.h"
#include "display/qt/windowview.h"

namespace qtd {

using rt::Kind;
using view::isField;

namespace {

std::string lowerCase(std::string s) {
  for (auto& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

struct Row {
  enum Type { Field, Buttons, Wide } type = Field;
  int prompt = 0;
  std::vector<int> items;
};

// Plans the controls `kids` of one container into rows.
class RowPlan {
 public:
  RowPlan(const rt::Window& w, const std::vector<int>& kids) : w_(w), kids_(kids) { pairPrompts(); }

  std::vector<Row> rows() {
    for (std::size_t at = 0; at < kids_.size(); ++at) {
      int n = kids_[at];
      Kind k = kind(n);
      if (k == Kind::Prompt)
        prompt(n);
      else if (isField(k))
        field(n, k);
      else if (k == Kind::Button)
        button(n, at);
      else
        open(Row{Row::Wide, 0, {n}}, n);
      prev_ = n;
    }
    return std::move(rows_);
  }

 private:
  Kind kind(int n) const { return w_.at(n).def->kind; }
  std::string label(int n) const { return lowerCase(w_.at(n).label); }

  // A prompt pairs with the field its label names ("?X:PROMPT" with "?X"),
  // else with the field right after it.
  void pairPrompts() {
    const std::string suffix = ":prompt";
    for (int p : kids_) {
      if (kind(p) != Kind::Prompt) continue;
      std::string l = label(p);
      if (l.size() <= suffix.size() || l.compare(l.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
      std::string target = l.substr(0, l.size() - suffix.size());
      for (int f : kids_)
        if (isField(kind(f)) && label(f) == target && !promptOf_.count(f)) {
          pair(p, f);
          break;
        }
    }
    for (std::size_t i = 0; i + 1 < kids_.size(); ++i) {
      int p = kids_[i], f = kids_[i + 1];
      if (kind(p) == Kind::Prompt && !fieldOf_.count(p) && isField(kind(f)) && !promptOf_.count(f)) pair(p, f);
    }
  }
  void pair(int prompt, int field) {
    fieldOf_[prompt] = field;
    promptOf_[field] = prompt;
  }

  void open(Row r, int n) {
    rows_.push_back(std::move(r));
    rowOf_[n] = rows_.size() - 1;
  }
  void join(std::size_t row, int n) {
    rows_[row].items.push_back(n);
    rowOf_[n] = row;
  }
  // The row of the control before, when it is of type `t`.
  Row* prevRow(Row::Type t) {
    if (!prev_ || !rowOf_.count(prev_)) return nullptr;
    Row& r = rows_[rowOf_[prev_]];
    return r.type == t ? &r : nullptr;
  }

  void prompt(int n) {
    auto f = fieldOf_.find(n);
    if (f != fieldOf_.end() && rowOf_.count(f->second)) {
      rows_[rowOf_[f->second]].prompt = n;
      rowOf_[n] = rowOf_[f->second];
    } else {
      open(Row{Row::Field, n, {}}, n);
    }
  }

  void field(int n, Kind k) {
    auto p = promptOf_.find(n);
    Row* last = prevRow(Row::Field);
    if (p != promptOf_.end() && rowOf_.count(p->second))
      join(rowOf_[p->second], n);
    else if (p == promptOf_.end() && (k == Kind::String || k == Kind::Check) && last && !last->items.empty())
      join(rowOf_[prev_], n);
    else
      open(Row{Row::Field, 0, {n}}, n);
  }

  void button(int n, std::size_t at) {
    QString text = withoutMnemonic(view::qs(w_.at(n).def->text)).trimmed();
    Row* lastField = prevRow(Row::Field);
    Row* lastButtons = prevRow(Row::Buttons);
    // A lookup or date button stands beside the field it serves: a short one
    // ("...", "C"), and a lookup or numbered button ("?CallLookup:2",
    // "?Button15") that no other button follows.
    std::string l = label(n);
    bool lone = (l.rfind("?button", 0) == 0 || l.rfind("?calllookup", 0) == 0) &&
                (at + 1 == kids_.size() || kind(kids_[at + 1]) != Kind::Button);
    if ((text.size() <= 3 || lone) && !text.isEmpty() && lastField && !lastField->items.empty())
      join(rowOf_[prev_], n);
    else if (lastButtons)
      join(rowOf_[prev_], n);
    else
      open(Row{Row::Buttons, 0, {n}}, n);
  }

  const rt::Window& w_;
  const std::vector<int>& kids_;
  std::map<int, int> fieldOf_, promptOf_;
  std::vector<Row> rows_;
  std::map<int, std::size_t> rowOf_;
  int prev_ = 0;
};

// A row of buttons next to a list stands beside it, in a column at its
// right: the row that follows the list, and the row right before it when
// that row follows no list itself.
struct Beside {
  std::vector<int> listOf;                     // the list row a row of buttons stands beside, -1 none
  std::vector<std::vector<std::size_t>> rows;  // the rows of buttons beside a list row
};

Beside buttonsBeside(const rt::Window& w, const std::vector<Row>& rows) {
  auto isList = [&](const Row& r) { return r.type == Row::Wide && w.at(r.items.front()).def->kind == Kind::List; };
  Beside b{std::vector<int>(rows.size(), -1), std::vector<std::vector<std::size_t>>(rows.size())};
  for (std::size_t i = 0; i + 1 < rows.size(); ++i)
    if (isList(rows[i]) && rows[i + 1].type == Row::Buttons) {
      b.listOf[i + 1] = static_cast<int>(i);
      b.rows[i].push_back(i + 1);
    }
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (isList(rows[i]) && rows[i - 1].type == Row::Buttons && b.listOf[i - 1] < 0) {
      b.listOf[i - 1] = static_cast<int>(i);
      b.rows[i].insert(b.rows[i].begin(), i - 1);
    }
  return b;
}

// Long forms read in columns: a row whose first control starts a new column
// goes, with the rows after it, into the next column to the right.
bool startsColumn(const rt::Window& w, const Row& r) {
  int first = r.prompt ? r.prompt : (r.items.empty() ? 0 : r.items.front());
  if (r.prompt && !r.items.empty()) first = std::min(r.prompt, r.items.front());
  return first && w.at(first).def->newColumn;
}

}  // namespace

// Places the planned rows of one container into its layout.
struct WindowView::RowPlacer {
  WindowView& v;
  const std::vector<Row>& rows;
  QBoxLayout* into;
  QHBoxLayout* columns = nullptr;
  QSplitter* split = nullptr;
  bool paneHasList = false;
  QGridLayout* grid = nullptr;
  int gridRow = 0;

  bool listRow(const Row& r) const { return r.type == Row::Wide && v.holdsList(r.items.front()); }

  void openColumns(bool holdsList) {
    for (const Row& r : rows)
      if (startsColumn(v.w_, r)) {
        columns = new QHBoxLayout;
        columns->setSpacing(18);
        into->addLayout(columns, holdsList ? 1 : 0);
        auto* first = new QVBoxLayout;
        columns->addLayout(first);
        into = first;
        return;
      }
  }

  // Several lists in one container share its height through a splitter:
  // each list opens a pane (with the rows up to the next list), and the
  // user may give one pane more room than another.
  void openSplitter() {
    int listRows = 0;
    for (const Row& r : rows)
      if (listRow(r)) ++listRows;
    if (listRows < 2 || columns) return;
    split = new QSplitter(Qt::Vertical);
    split->setChildrenCollapsible(false);
    split->setHandleWidth(7);
    into->addWidget(split, 1);
    newPane();
  }

  void newPane() {
    auto* pane = new QWidget;
    auto* lay = new QVBoxLayout(pane);
    lay->setContentsMargins(0, 0, 0, 0);
    split->addWidget(pane);
    split->setStretchFactor(split->count() - 1, 1);
    into = lay;
    paneHasList = false;
  }

  void place(const Row& r, const std::vector<std::size_t>& beside) {
    if (columns && startsColumn(v.w_, r) && into->count() > 0) {
      into->addStretch(1);
      auto* next = new QVBoxLayout;
      columns->addLayout(next);
      into = next;
      grid = nullptr;
    }
    if (split && listRow(r)) {
      if (paneHasList) {
        newPane();
        grid = nullptr;
      }
      paneHasList = true;
    }
    if (r.type != Row::Field) grid = nullptr;
    if (r.type == Row::Field)
      placeField(r);
    else if (r.type == Row::Buttons)
      placeButtons(r);
    else
      placeWide(r, beside);
  }

  void placeField(const Row& r) {
    if (!grid) {
      grid = new QGridLayout;
      grid->setColumnStretch(2, 1);
      into->addLayout(grid);
      gridRow = 0;
    }
    QLabel* promptLabel = nullptr;
    if (r.prompt) {
      promptLabel = static_cast<QLabel*>(v.buildControl(r.prompt));
      grid->addWidget(promptLabel, gridRow, 0);
    }
    // A string bound to a variable that stands alone in its row (a progress
    // or status text) takes no room while it is blank.
    if (!r.prompt && r.items.size() == 1 && v.w_.at(r.items.front()).def->kind == Kind::String &&
        !v.w_.at(r.items.front()).def->use.empty())
      v.slotOf(r.items.front()).collapsible = true;
    auto* line = new QHBoxLayout;
    for (int n : r.items) line->addWidget(v.buildControl(n));
    line->addStretch(1);
    grid->addLayout(line, gridRow, 1, 1, 2);
    if (promptLabel && !r.items.empty()) {
      Slot& s = v.slotOf(r.items.front());
      if (s.focus) {
        promptLabel->setBuddy(s.focus);
        v.slotOf(r.prompt).buddyOf = promptLabel;
      }
    }
    ++gridRow;
  }

  void placeButtons(const Row& r) {
    auto* line = new QHBoxLayout;
    line->addStretch(1);
    for (int n : r.items) line->addWidget(v.buildControl(n));
    into->addLayout(line);
  }

  // Lists, and the sheets and groups that hold them, take the room a larger
  // window gives.
  void placeWide(const Row& r, const std::vector<std::size_t>& beside) {
    int n = r.items.front();
    QWidget* made = v.buildControl(n);
    if (beside.empty()) {
      into->addWidget(made, v.holdsList(n) ? 1 : 0);
      return;
    }
    auto* line = new QHBoxLayout;
    line->addWidget(made, 1);
    auto* column = new QVBoxLayout;
    for (std::size_t b : beside)
      for (int button : rows[b].items) column->addWidget(v.buildControl(button));
    column->addStretch(1);
    line->addLayout(column);
    into->addLayout(line, 1);
  }
};

void WindowView::buildChildren(int parent, QBoxLayout* into) {
  std::vector<int> kids;
  for (const auto& c : w_.controls)
    if (c.parent == parent) kids.push_back(c.number);
  const std::vector<Row> rows = RowPlan(w_, kids).rows();
  const Beside beside = buttonsBeside(w_, rows);
  RowPlacer placer{*this, rows, into};
  placer.openColumns(holdsList(parent));
  placer.openSplitter();
  for (std::size_t at = 0; at < rows.size(); ++at)
    if (beside.listOf[at] < 0) placer.place(rows[at], beside.rows[at]);  // else built with its list
  if (placer.columns) placer.into->addStretch(1);
}

}  // namespace qtd
