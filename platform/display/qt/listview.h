// The list control on screen: columns from the list format (width,
// justification, indent, headers, group headers, the locator column) over
// the rows the runtime gives it. Keys and clicks become runtime events
// through the callbacks; the list never pages by itself.
#pragma once

#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "runtime/window.h"

namespace qtd {

// Spans of group headers ("[...]" in a list format), as column ranges.
struct ColumnGroup {
  int first = 0;  // 0-based column
  int count = 0;
  std::string title;
};
// Finds the "[" and "]" of a list format and tells which columns each group
// spans; `titles` comes from the parsed columns (the group title sits on the
// column that opens it). Answers nothing when the format cannot be read.
std::vector<ColumnGroup> columnGroups(const std::string& format, const std::vector<rt::ListColumn>& cols);

// Pixels of `du` horizontal dialog units of the font `fm` measures (list
// formats give column widths and indents in dialog units).
int dialogUnitsToPixels(const QFontMetrics& fm, int du);

class ListTree;
class GroupHeader;

class ListView : public QWidget {
  Q_OBJECT
 public:
  struct Callbacks {
    std::function<void(int row)> selected;        // 1-based row highlighted by the user
    std::function<void(int row)> choose;          // Enter or double-click on a row (1-based)
    std::function<void(const std::string&)> typed;  // a character typed
    std::function<void(rt::EventKind)> scroll;    // keys and wheel past the rows shown
    std::function<void(int column)> header;       // 1-based column header clicked
    std::function<void(int entry)> popup;         // 1-based popup entry chosen
  };
  ListView(const std::string& format, QWidget* parent = nullptr);
  void setCallbacks(Callbacks cb) { cb_ = std::move(cb); }

  // Shows the model's state; keeps the scroll position and does not emit.
  void show(const rt::Control& c);
  QTreeWidget* tree() const;
  int rowCount() const;
  int currentRow() const;  // 1-based, 0 none

 private:
  friend class ListTree;
  void applyColumns(const std::vector<rt::ListColumn>& cols);
  std::string format_;
  ListTree* tree_ = nullptr;
  GroupHeader* groups_ = nullptr;
  std::vector<rt::ListColumn> columns_;
  std::vector<rt::ListRow> rows_;
  std::vector<std::string> popup_;
  bool syncing_ = false;
  Callbacks cb_;
};

}  // namespace qtd
