/*
 * Draws a list control with a QTreeWidget and turns keys, wheel, clicks and the context menu into
 * callbacks. The model's state comes in through ListView::show, which rebuilds columns and rows
 * when they differ and then sets the highlight; the user's input goes out through cb_. While show
 * runs, syncing_ is up, so highlights set from the model are not reported as the user's. The cell
 * delegate shares the view's column vector by pointer, and the band of group headers takes its
 * positions from the tree's header each time it paints.
 */
#include "display/qt/listview.h"

#include "runtime/values.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QHelpEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace qtd {

// Walks the format once, counting columns, and notes the count at each bracket. In
// "20L[30L~A~10R]" the count is 1 at "[" and 3 at "]", so the group has first 1 and count 2: the
// second and third columns.
std::vector<ColumnGroup> columnGroups(const std::string& format, const std::vector<rt::ListColumn>& cols) {
  // A column begins with its width: a run of digits outside parentheses,
  // headers (~...~) and pictures (@...@). Group brackets sit between columns.
  std::vector<ColumnGroup> groups;
  int column = 0;
  // -1 means no bracket is open. Groups do not nest: a second "[" replaces the first, and a "]"
  // with none open gives the empty answer.
  int open = -1;
  bool inDigits = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    char ch = format[i];
    if (ch == '~' || ch == '@') {
      std::size_t end = format.find(ch, i + 1);
      if (end == std::string::npos) return {};
      i = end;
      inDigits = false;
      continue;
    }
    if (ch == '(') {
      std::size_t end = format.find(')', i + 1);
      if (end == std::string::npos) return {};
      i = end;
      inDigits = false;
      continue;
    }
    if (ch >= '0' && ch <= '9') {
      // The first digit of a run counts the column and the rest are passed over, so "120" is one
      // column.
      if (!inDigits) ++column;
      inDigits = true;
      continue;
    }
    inDigits = false;
    if (ch == '[') {
      open = column;
    } else if (ch == ']') {
      if (open < 0) return {};
      ColumnGroup g;
      g.first = open;
      g.count = column - open;
      groups.push_back(g);
      open = -1;
    }
  }
  // The count must agree with the parsed columns; otherwise the spans would index the wrong ones,
  // so no groups are given at all.
  if (column != static_cast<int>(cols.size())) return {};
  for (auto& g : groups) {
    if (g.count <= 0 || g.first + g.count > static_cast<int>(cols.size())) return {};
    g.title = cols[static_cast<std::size_t>(g.first)].group;
  }
  return groups;
}

namespace {
// A horizontal dialog unit is a quarter of the font's average letter
// width, measured over the 52 letters of the alphabet.
int dialogUnitBase(const QFontMetrics& fm) {
  // Dividing by 26 gives twice the average width, and adding 1 before halving rounds it: an
  // advance of 390 gives 15, then 16 / 2 = 8.
  static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return (fm.horizontalAdvance(letters) / 26 + 1) / 2;
}
// The 2 added before the division rounds to the nearest pixel: with base 7, 10 units are 72 / 4 =
// 18.
int fromDialogUnits(int base, int du) { return (du * base + 2) / 4; }
}  // namespace

int dialogUnitsToPixels(const QFontMetrics& fm, int du) { return fromDialogUnits(dialogUnitBase(fm), du); }

namespace {

Qt::Alignment alignmentOf(char justify) {
  switch (justify) {
    case 'R':
    case 'D':
      return Qt::AlignRight | Qt::AlignVCenter;
    case 'C':
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

int dialogUnits(const QWidget* w, int du) { return dialogUnitsToPixels(w->fontMetrics(), du); }

// Room a header needs beside its text: the style's margins on both sides.
int headerPad(const QWidget* w) { return 2 * w->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, w) + 6; }

// Shifts each cell's text by its column's indent.
class IndentDelegate : public QStyledItemDelegate {
 public:
  // Keeps the address of the column vector, not a copy, so new columns take effect at the next
  // paint. The vector must stay at that address as long as cells are painted.
  IndentDelegate(std::vector<rt::ListColumn>* cols, QWidget* owner) : QStyledItemDelegate(owner), cols_(cols), owner_(owner) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    auto col = static_cast<std::size_t>(index.column());
    if (col < cols_->size()) {
      // The format's indent is the text's inset from its side, in place of
      // the style's margins, so a column as wide as the format holds what
      // the format meant it to.
      const int margin = owner_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, owner_) + 1;
      // the font's letters are measured once per font, not for every cell painted
      if (base_ < 0 || !(owner_->font() == font_)) {
        // Font and base are set together, since the base holds only for the font it was measured
        // in.
        font_ = owner_->font();
        base_ = dialogUnitBase(owner_->fontMetrics());
      }
      int indent = fromDialogUnits(base_, (*cols_)[col].indent);
      // Each rectangle grows by the margin to cancel the style's own inset, then gives way by the
      // indent. With margin 3 and indent 8, a right-justified cell ends 5 pixels earlier and the
      // style's 3 bring the text to 8. Centred cells take no indent.
      char j = (*cols_)[col].justify;
      if (j == 'R' || j == 'D')
        opt.rect.adjust(-margin, 0, margin - indent, 0);
      else if (j == 'C')
        opt.rect.adjust(-margin, 0, margin, 0);
      else
        opt.rect.adjust(indent - margin, 0, margin, 0);
    }
    QStyledItemDelegate::paint(p, opt, index);
  }

 private:
  std::vector<rt::ListColumn>* cols_;
  QWidget* owner_;
  mutable QFont font_;
  mutable int base_ = -1;
};

}  // namespace

class ListTree : public QTreeWidget {
 public:
  explicit ListTree(ListView* owner) : QTreeWidget(owner), owner_(owner) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    auto& cb = owner_->cb_;
    int row = owner_->currentRow();
    int rows = owner_->rowCount();
    // Returning this lambda's call leaves the handler before the base class can move the highlight
    // itself. The key is accepted even when no callback is set.
    auto scroll = [&](rt::EventKind k) {
      if (cb.scroll) cb.scroll(k);
      e->accept();
    };
    switch (e->key()) {
      case Qt::Key_Up:
        // Between the edges the base class moves the highlight; at an edge the runtime is asked.
        // Row 0 (no highlight) counts as the top edge, and an empty list passes the test for Down
        // too, as 0 >= 0.
        if (row <= 1) return scroll(rt::EventKind::ScrollUp);
        break;
      case Qt::Key_Down:
        if (row >= rows) return scroll(rt::EventKind::ScrollDown);
        break;
      case Qt::Key_PageUp:
        // Paging, Home and End go to the runtime from any row, because the rows beyond this page
        // are not in the tree.
        return scroll(rt::EventKind::PageUp);
      case Qt::Key_PageDown:
        return scroll(rt::EventKind::PageDown);
      case Qt::Key_Home:
        return scroll(rt::EventKind::ScrollTop);
      case Qt::Key_End:
        return scroll(rt::EventKind::ScrollBottom);
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (cb.choose) cb.choose(row);
        e->accept();
        return;
      default: {
        QString t = e->text();
        // Shift is not among the excluded modifiers, so capitals count as typed. Backspace carries
        // a control character, fails this test and is handled below.
        bool printable = !t.isEmpty() && t.at(0).isPrint() &&
                         !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (printable) {
          if (cb.typed) cb.typed(t.toStdString());
          e->accept();
          return;
        }
        if (e->key() == Qt::Key_Backspace) {
          if (cb.typed) cb.typed("\b");
          e->accept();
          return;
        }
      }
    }
    QTreeWidget::keyPressEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QTreeWidget::mouseDoubleClickEvent(e);
    // A double-click on the blank space below the rows finds no item and chooses nothing.
    if (QTreeWidgetItem* item = itemAt(e->position().toPoint()))
      if (owner_->cb_.choose) owner_->cb_.choose(indexOfTopLevelItem(item) + 1);
  }
  void wheelEvent(QWheelEvent* e) override {
    // The list holds one page of rows: turning the wheel past them asks
    // the runtime to scroll.
    int dy = e->angleDelta().y();
    QScrollBar* bar = verticalScrollBar();
    // When all rows fit, the bar's minimum equals its maximum, so a turn either way goes to the
    // runtime.
    if (dy > 0 && bar->value() == bar->minimum()) {
      if (owner_->cb_.scroll) owner_->cb_.scroll(rt::EventKind::ScrollUp);
      e->accept();
      return;
    }
    if (dy < 0 && bar->value() == bar->maximum()) {
      if (owner_->cb_.scroll) owner_->cb_.scroll(rt::EventKind::ScrollDown);
      e->accept();
      return;
    }
    QTreeWidget::wheelEvent(e);
  }
  bool viewportEvent(QEvent* e) override {
    // A cell cut by its column's width shows its whole text as a tooltip.
    if (e->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(e);
      QModelIndex index = indexAt(help->pos());
      QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
      QRect cell = index.isValid() ? visualRect(index) : QRect();
      if (!text.isEmpty() && fontMetrics().horizontalAdvance(text) + 4 > cell.width())
        QToolTip::showText(help->globalPos(), text, viewport(), cell);
      else
        QToolTip::hideText();
      // Reported as handled, so the base class does not show a tooltip of its own.
      return true;
    }
    return QTreeWidget::viewportEvent(e);
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    if (owner_->popup_.empty()) return QTreeWidget::contextMenuEvent(e);
    // The row under the pointer becomes current first, so `selected` is called for a changed row
    // before the popup entry is reported.
    if (auto* item = itemAt(viewport()->mapFromGlobal(e->globalPos()))) setCurrentItem(item);
    QMenu menu(this);
    for (std::size_t i = 0; i < owner_->popup_.size(); ++i) {
      const std::string& entry = owner_->popup_[i];
      if (entry.empty() || entry == "-") {
        menu.addSeparator();
        continue;
      }
      QAction* a = menu.addAction(QString::fromStdString(entry));
      // The number is the entry's place in popup_, separators included: with "Edit", "-",
      // "Delete", choosing Delete reports 3.
      a->setData(static_cast<int>(i + 1));
    }
    // Blocks until the menu closes; the result is null when it is dismissed without a choice.
    QAction* chosen = menu.exec(e->globalPos());
    if (chosen && owner_->cb_.popup) owner_->cb_.popup(chosen->data().toInt());
    e->accept();
  }

 private:
  ListView* owner_;
};

// A band above the tree that paints one header cell over each group's columns. It stores no
// positions, so it must repaint whenever a section is resized or the tree scrolls sideways.
class GroupHeader : public QWidget {
 public:
  GroupHeader(QTreeWidget* tree, QWidget* parent) : QWidget(parent), tree_(tree) {
    setFixedHeight(fontMetrics().height() + 6);
    connect(tree->header(), &QHeaderView::sectionResized, this, [this] { update(); });
    connect(tree->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
  }
  std::vector<ColumnGroup> groups;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QHeaderView* h = tree_->header();
    // Section positions count from the tree's viewport, which the frame may inset; this is the
    // viewport's left edge in the band's own coordinates.
    int offset = tree_->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    for (const auto& g : groups) {
      int x = h->sectionViewportPosition(g.first);
      int w = 0;
      for (int c = g.first; c < g.first + g.count; ++c) w += h->sectionSize(c);
      QStyleOptionHeader opt;
      // initFrom also fills in the rectangle, so the group's own one has to be set after it.
      opt.initFrom(this);
      opt.rect = QRect(offset + x, 0, w, height());
      opt.text = QString::fromStdString(g.title);
      opt.textAlignment = Qt::AlignCenter;
      opt.position = QStyleOptionHeader::Middle;
      style()->drawControl(QStyle::CE_Header, &opt, &p, this);
    }
  }

 private:
  QTreeWidget* tree_;
};

ListView::ListView(const std::string& format, QWidget* parent) : QWidget(parent), format_(format) {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  // The tree comes before the band, whose constructor connects to the tree's header and scroll
  // bar.
  tree_ = new ListTree(this);
  tree_->setRootIsDecorated(false);
  tree_->setItemsExpandable(false);
  tree_->setUniformRowHeights(true);
  tree_->setAllColumnsShowFocus(true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setItemDelegate(new IndentDelegate(&columns_, tree_));
  tree_->header()->setSectionsClickable(true);
  // Group spans add up neighbouring sections from the first column on, which holds only while
  // sections keep the format's order.
  tree_->header()->setSectionsMovable(false);
  tree_->header()->setStretchLastSection(true);
  // Room for the header and a few rows; a larger window shows more.
  tree_->setMinimumHeight(tree_->fontMetrics().height() * 6);
  groups_ = new GroupHeader(tree_, this);
  groups_->hide();
  lay->addWidget(groups_);
  lay->addWidget(tree_);
  // Focus given to the view goes to the tree, where the key handler is.
  setFocusProxy(tree_);

  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
    // The item is null when the highlight is cleared, which is no choice of a row.
    if (syncing_ || !item) return;
    if (cb_.selected) cb_.selected(tree_->indexOfTopLevelItem(item) + 1);
  });
  connect(tree_->header(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (cb_.header) cb_.header(section + 1);
  });
}

QTreeWidget* ListView::tree() const { return tree_; }
int ListView::rowCount() const { return tree_->topLevelItemCount(); }
int ListView::currentRow() const {
  QTreeWidgetItem* item = tree_->currentItem();
  return item ? tree_->indexOfTopLevelItem(item) + 1 : 0;
}

void ListView::applyColumns(const std::vector<rt::ListColumn>& cols) {
  // The same columns again with other header texts (a sort marker): the
  // widths the user gave them stay.
  const bool again = !columns_.empty() && cols.size() == columns_.size();
  columns_ = cols;
  tree_->setColumnCount(static_cast<int>(cols.size()));
  QTreeWidgetItem* head = tree_->headerItem();
  QHeaderView* header = tree_->header();
  const QFontMetrics fm = tree_->fontMetrics();
  std::vector<int> widths(cols.size());
  for (std::size_t i = 0; i < cols.size(); ++i) {
    int c = static_cast<int>(i);
    head->setText(c, QString::fromStdString(cols[i].header));
    head->setTextAlignment(c, alignmentOf(cols[i].headerJustify));
    QFont f = tree_->font();
    f.setBold(cols[i].locator);  // the column the locator searches
    head->setFont(c, f);
    // As wide as the list format draws it, in dialog units of the font the
    // list shows; wider only where its header needs it. A cell that does
    // not fit is elided and shows whole in its tooltip; the user may widen
    // any column.
    int w = dialogUnits(tree_, cols[i].width);
    // A column without a width still gets 12 pixels, which its header may widen below.
    if (cols[i].width <= 0) w = 12;
    if (!cols[i].header.empty()) {
      const QFontMetrics bold(f);
      w = std::max(w, bold.horizontalAdvance(QString::fromStdString(cols[i].header)) +
                          dialogUnits(tree_, cols[i].headerIndent) + headerPad(tree_));
    }
    widths[i] = w;
  }
  auto groups = columnGroups(format_, cols);
  // A group header that is wider than its columns widens the last of them.
  for (const auto& g : groups) {
    int sum = 0;
    for (int c = g.first; c < g.first + g.count; ++c) sum += widths[static_cast<std::size_t>(c)];
    int need = fm.horizontalAdvance(QString::fromStdString(g.title)) + headerPad(tree_);
    // With columns of 40 and 50 and a title that needs 110, the last column grows by 20 to 70.
    if (need > sum) widths[static_cast<std::size_t>(g.first + g.count - 1)] += need - sum;
  }
  int total = 0;
  for (std::size_t i = 0; i < cols.size(); ++i) {
    int c = static_cast<int>(i);
    header->setSectionResizeMode(c, QHeaderView::Interactive);
    int w = widths[i];
    // The computed width is a floor: with w at 60, a section now at 90 keeps its 90.
    if (again) w = std::max(w, header->sectionSize(c));
    header->resizeSection(c, w);
    total += w;
  }
  // Capped at 900 so that many wide columns do not force a huge window; the tree scrolls sideways
  // instead.
  tree_->setMinimumWidth(std::min(total + 24, 900));
  groups_->groups = groups;
  groups_->setVisible(!groups.empty());
}

void ListView::show(const rt::Control& c) {
  // Selections made here are not the user's; the mark goes also on a throw.
  struct Syncing {
    bool& on;
    explicit Syncing(bool& b) : on(b) { on = true; }
    ~Syncing() { on = false; }
  } syncing(syncing_);
  // Columns come before rows, since the items are built from columns_. Equal sizes are checked
  // first, which keeps the index into c.columns in range.
  bool sameColumns = c.columns.size() == columns_.size();
  for (std::size_t i = 0; sameColumns && i < columns_.size(); ++i)
    sameColumns = columns_[i].header == c.columns[i].header && columns_[i].width == c.columns[i].width &&
                  columns_[i].justify == c.columns[i].justify;
  if (!sameColumns) applyColumns(c.columns);
  popup_ = c.popup;

  // Changed columns force the rows to be rebuilt too, because each item carries its columns'
  // alignment. Unchanged rows skip the clear, which would lose the scroll position.
  bool sameRows = sameColumns && rows_.size() == c.rows.size();
  for (std::size_t i = 0; sameRows && i < rows_.size(); ++i) sameRows = rows_[i].cells == c.rows[i].cells;
  if (!sameRows) {
    rows_ = c.rows;
    tree_->clear();
    QList<QTreeWidgetItem*> items;
    for (const auto& r : rows_) {
      auto* item = new QTreeWidgetItem;
      for (std::size_t i = 0; i < columns_.size(); ++i) {
        int col = static_cast<int>(i);
        // A row with fewer cells than columns is filled up with blanks; cells beyond the last
        // column are not shown.
        item->setText(col, i < r.cells.size() ? QString::fromStdString(r.cells[i].text()) : QString());
        item->setTextAlignment(col, alignmentOf(columns_[i].justify));
      }
      items.append(item);
    }
    tree_->addTopLevelItems(items);
  }
  int want = c.highlighted;
  // The model's highlight is 1-based; 0 or a number past the rows shown clears the selection.
  if (want >= 1 && want <= rowCount()) {
    QTreeWidgetItem* item = tree_->topLevelItem(want - 1);
    if (tree_->currentItem() != item) tree_->setCurrentItem(item);
    // The current item and the selected one are separate states in Qt, so a row that is already
    // current may still need selecting.
    if (!item->isSelected()) item->setSelected(true);
    tree_->scrollToItem(item);
  } else {
    tree_->setCurrentItem(nullptr);
    tree_->clearSelection();
  }
}

}  // namespace qtd
