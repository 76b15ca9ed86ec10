// Browse lists: the browse object of a list and the list queue it fills
// (the view manager it derives from: viewmanager.h).
//
// A list reads only the rows it shows, by key, from the row it stands on
// (keyset pages through gadu::View), in both directions; it never counts
// or reads a whole table. Each sort order has a key, optionally a locator,
// a step object and a range (the rows of the parent row highlighted in
// another list). A new selection loads the highlighted row into the record
// buffers of every table of the view; an empty list clears its primary
// table's buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/locators.h"
#include "framework/popup.h"
#include "framework/viewmanager.h"
#include "framework/windowmanager.h"
#include "gadu/files.h"

// The queue a list control shows: the queue fields in column order, then any
// fields carried unshown, then MARK and VIEWPOSITION. Values are kept in the
// text form of stored values (numbers as "12.30", dates as day numbers).
class BROWSECLASS;
class ListQueue {
 public:
  struct Row {
    std::vector<std::string> fields;
    std::uint8_t MARK = 0;
    // The row's position in the view, written from the list's row when
    // first read (copies of a row, or of the queue, hold it written).
    gadu::RowPosition VIEWPOSITION;
  };
  ListQueue() = default;
  explicit ListQueue(std::vector<std::string> fieldNames) : Fields(std::move(fieldNames)) {}
  ListQueue(const ListQueue& o) : Fields(o.Fields), rows(o.rows) {}
  // The list that shows this queue's rows keeps its own copies of their
  // texts before the rows are replaced or freed.
  ListQueue& operator=(const ListQueue& o);
  ~ListQueue();

  std::vector<std::string> Fields;  // names in queue order ("DEP:DPTO", "LOC:DESCRIPCION")
  std::vector<Row> rows;

  std::size_t Records() const { return rows.size(); }
  void Free();
  int fieldIndex(std::string_view name) const;  // -1 when absent; case-insensitive
  // The value of a field in row `row` (1-based).
  const std::string& Get(std::size_t row, std::string_view field) const;

 private:
  friend class BROWSECLASS;
  // The list whose rows the positions not yet written refer to, and whose
  // cells show the rows' texts.
  BROWSECLASS* filler_ = nullptr;
  void writePositions();
  void keepFillerCells() const;
};

// Directions of reading.
enum : int { FillForward = 1, FillBackward = 2 };

class BROWSECLASS : public VIEWMANAGER, public WINDOWCOMPONENT, public LOCATETARGET {
 public:
  BROWSECLASS();
  ~BROWSECLASS() override;

  // ---- the WINDOWCOMPONENT interface ------------------------------------------
  void Kill() override;
  void Reset(bool force) override;  // re-reads: sort order, range, filters, rows
  bool ResetRequired() override;
  void SetAlerts() override;
  int TakeEvent() override;
  void Update() override;
  void UpdateWindow() override;

  // ---- operations of the browse ---------------------------------------------
  virtual int Ask(int request);        // Insert, Change, Delete through the update dispatch
  virtual int AskRecord(int request);  // the dispatch itself: the window manager's Run
  virtual int Fetch(int direction);    // reads the rows before or after the page; answers how many
  virtual void InitSort(int order);
  virtual void NotifyUpdateError();
  virtual void ResetFromAsk(int& request, int& response);
  virtual void ResetFromBuffer();  // on the row of the primary buffer, by the order's key values
  virtual void ResetFromFile();    // on the row of the primary buffer, by its identity
  virtual void ResetFromView();    // the same page again, from its first row
  // The rows as stored now, after another window wrote, in one page read:
  // the highlighted row stays highlighted while it exists (found by its
  // identity; in its line when its key moved it off the page), the next one
  // takes its place when it is gone; an empty list, or one whose parent row
  // changed, shows its first rows.
  virtual void ReadAgain();
  virtual void ResetQueue(bool force);
  // Picks the sort order and sets it; tabbed lists map their tab here.
  virtual bool ResetSort(bool force);
  virtual void ScrollEnd(rt::EventKind kind);   // ScrollTop / ScrollBottom
  virtual void ScrollOne(rt::EventKind kind);   // ScrollUp / ScrollDown
  virtual void ScrollPage(rt::EventKind kind);  // PageUp / PageDown
  // The queue row of the row being put into the list: the base one takes
  // every queue field from its source.
  virtual void SetQueueRecord();
  using VIEWMANAGER::SetSort;
  virtual bool SetSort(int order, bool force);  // answers true when it re-read
  virtual void SetUsePopup();
  virtual bool TakeAcceptedLocator();
  virtual bool TakeKey();
  bool TakeLocate(const std::vector<std::string>& keyValues, bool nocase) override;
  virtual void TakeNewSelection();
  virtual void TakeScroll(rt::EventKind kind);
  virtual void TakeVCRScroll(int vcr);
  virtual void UpdateBuffer();      // the highlighted row into the buffers (or clear them)
  virtual void UpdateViewRecord();  // the highlighted row read again and loaded

  // ---- non-virtual ------------------------------------------------------------
  void Init(int listControl, gadu::View& view, ListQueue& queue, gadu::RelationManager& relation,
            WINDOWMANAGER& wm);
  int AddSortOrder(STEPCLASS* step, const gadu::Key& key);
  void AddLocator(LOCATORCLASS& locator);  // for the last added sort order
  // Queue fields in queue order: a table field (its value in the row read)
  // or a computed value (read while the row is in the buffers).
  void AddField(gadu::Field& tableField, const std::string& queueField = {});
  void AddField(std::function<std::string()> value, const std::string& queueField);
  void AddToolbarTarget(TOOLBARCLASS& toolbar);
  // Called once the window is open: shows or hides the Select button and
  // builds the popup menu.
  void WindowOpened();

  // ---- sorting by columns (browse_sort.cpp) ------------------------------------
  // Puts an order text ("+UPPER(OBR:DSC_OBR),+OBR:CDG_OBR") in place of the
  // sort order in use, with the locator and step object it is to use, and
  // reads the list again from the first row of the new order. The sort order as
  // it was is kept for RestoreSort (a second replacement keeps the first
  // one's original).
  void ReplaceSort(const std::string& order, LOCATORCLASS* locator, STEPCLASS* step);
  // The replaced sort order as it was; the list is read again by the next
  // reset (ResetSort with force).
  void RestoreSort();
  // The locator of the replaced order searches the order's first column
  // (its entry, when it has one, shows that column's field).
  void SetLocatorFromSort();
  bool SortReplaced() const { return replacedOrder_ != 0; }

  // ---- fields the frame sets ----------------------------------------------------
  bool USEPOPUP = true;
  bool EDITVIAPOPUP = true;
  int SELECTCONTROL = 0;
  bool HIDESELECT = false;
  int INSERTCONTROL = 0, CHANGECONTROL = 0, DELETECONTROL = 0;
  int ASKPROCEDURE = 0;
  struct ToolbarItemT {
    int HelpButton = 0;
  } TOOLBARITEM;
  POPUPCLASS* POPUP = nullptr;  // null: no popup menu

  int ListControl = 0;
  ListQueue* Q = nullptr;
  WINDOWMANAGER* WM = nullptr;
  std::size_t LinesPerPage = 20;  // rows the list shows
  // Set by lists whose queue fields need the row in the record buffers
  // (SetQueueRecord overrides, computed fields).
  bool LoadRowsForQueue = false;

  // The highlighted row (1-based in the page), 0 when the list is empty.
  int Selected() const { return selected_; }
  std::size_t Rows() const { return page_.size(); }
  const gadu::ViewRow* Highlighted() const;
  // The row being put into the queue by SetQueueRecord.
  const gadu::ViewRow* RowBeingQueued() const { return queuing_; }
  bool Selecting() const;  // the window runs for selection (request 4)
  // The key values a locator searches for: the range values of the leading
  // key fields, then `freeValue`.
  std::vector<std::string> LocateValues(const std::string& freeValue) override;

 protected:
  // Replaces the page by `rows` (in order) and highlights `highlight`.
  void setPage(std::vector<gadu::ViewRow> rows, int highlight);
  void ReportReadError(const std::string& text) override;
  void fillFromStart();
  void fillFromEnd();
  // A page with the row at `position` (or the next one when it is gone) in
  // line `line`.
  void fillAround(const std::string& position, int line);
  void queueRow(std::size_t i);
  std::vector<std::string> keyValuesOf(const gadu::Record& rec) const;
  void applyAll();
  std::vector<int> tabState() const;
  void doSelect();
  bool usable(int control) const;  // visible and enabled in the window
  // Writes the positions the queue still takes from this list's rows and
  // lets the queue go.
  void releaseQueue();

  std::vector<gadu::ViewRow> page_;
  int selected_ = 0;
  const gadu::ViewRow* queuing_ = nullptr;
  struct Source {
    std::string table;  // a field of a table of the view ...
    int field = -1;
    bool text = false;
    int slot = -1;      // ... found in the row's records (cached)
    const gadu::TableDef* def = nullptr;  // the table of that record
    std::function<std::string()> value;  // or a computed value
  };
  std::vector<Source> sources_;
  std::vector<rt::Picture> pictures_;
  std::vector<int> textWidths_;  // per column: a text's width (0 any), -1 shown through its picture
  bool pagesChanged_ = true;
  bool opened_ = false;
  bool started_ = false;
  std::vector<int> tabs_;
  POPUPCLASS ownPopup_;
  std::size_t queuingIndex_ = 0;
  std::size_t fetchCount_ = 0;
  std::vector<gadu::ViewRow> fetched_;
  // The sort order ReplaceSort replaced (its number, 0 none, and its spec).
  int replacedOrder_ = 0;
  SortOrder replacedSpec_;
  gadu::Field* replacedFreeElement_ = nullptr;
};
