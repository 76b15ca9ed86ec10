// The list window of the module: one or more lists, each a browse object
// over a view, with its sort orders, locators, range, columns, buttons and
// update dispatch. A catalog list procedure is a ListSetup of values:
//
//   ListFrame::Setup s;
//   s.procedureKey = "Tevr:BrwCIU";
//   s.window = &TEVRA021;
//   s.table = "CIU";
//   s.openRelated = true;
//   s.rightsList = {"?DEP:DPTO", "?Select:2", ...};
//   s.resize = {0, 0, 0};
//   ListSpec& deps = s.lists.emplace_back();
//   deps.list = "?BROWSE:1";
//   deps.table = "DEP";
//   deps.orders = {EntryOrder("DEPLLAVE", "DEP:DPTO", 0)};
//   deps.fields = {"DEP:DPTO", "DEP:NOMBRE", "DEP:PAIS"};
//   StandardButtons(deps);  // Select, Insert, Change, Delete; form 1
//   ListFrame wm(s);
//   wm.Calls = {{1, FRMDEP}, {2, FRMCIU}};
//   RunProcedure(wm);
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/browse.h"
#include "tevra/frame/procedure.h"

namespace tevra {

enum class Locator { None, Entry, Step };

struct SortOrderSpec {
  std::string key;             // "CIULLAVE1"
  Locator locator = Locator::None;
  std::string locatorControl;  // "?CIU:CIUDAD" (entry locators)
  std::string locatorField;    // "CIU:CIUDAD"
  int caseRule = 0;            // 1: ignores letter case
  std::array<int, 2> step{0, 0};  // the step object's two values; {0, 0}: none
  // A range on the parent row highlighted in another list: the child's
  // field ("CIU:DPTO") and the parent table ("DEP").
  std::string rangeField;
  std::string rangeParent;
  std::string recordFilter;    // "(cat:estado = '')"
};

// A sort order located by the entry "?FIELD" over `field`; caseRule 1: the
// locator ignores letter case.
SortOrderSpec EntryOrder(const char* key, const char* field, int caseRule, std::array<int, 2> step = {0, 0});
// A sort order with a locator of any kind; `control` is the locator's
// entry (null for none).
SortOrderSpec LocatorOrder(const char* key, Locator locator, const char* control, const char* field, int caseRule,
                           std::array<int, 2> step = {0, 0});

// A queue field: a field of a table of the view, or a value computed for
// each row while it is in the record buffers.
struct QueueField {
  QueueField(const char* field) : name(field) {}  // NOLINT: lists of names read best
  QueueField(std::string field) : name(std::move(field)) {}  // NOLINT
  QueueField(std::string queueName, std::function<std::string()> computed)
      : name(std::move(queueName)), value(std::move(computed)) {}
  std::string name;
  std::function<std::string()> value;
};

struct ListSpec {
  std::string list;    // the list control's label
  std::string table;   // the view's primary table
  std::vector<gadu::ViewJoin> joins;
  std::vector<SortOrderSpec> orders;
  std::vector<QueueField> fields;  // shown columns in order, then carried ones
  std::string select, insert, change, remove;  // button labels ("" none)
  int dispatch = 0;      // ASKPROCEDURE
  bool toolbar = true;   // a toolbar target
  std::size_t lines = 0;  // rows shown (0: the framework's)
  // Tab-driven sort: the sheet, the order of each tab (tab, order), and the
  // order of any other tab.
  std::string sheet;
  std::vector<std::pair<int, int>> tabOrders;
  int otherOrder = 1;
  // An SQL filter ("A." names the primary table) built at each filter
  // application; a refused one is removed and handed to the stop routine.
  std::function<std::string()> sqlFilter;
  // Run for each row put into the list, with the row in the buffers, before
  // the queue fields are taken (looked-up descriptions and the like).
  std::function<void()> setQueueRecord;
  // Run to select, a list with a Select button opens on the code the
  // caller put into its table's code field; a list without one does so
  // when this is set (and then its parent list opens on that row's parent).
  bool opensOnCallersCode = false;
  // What Insert says while the list this one's rows belong to has no row
  // ("" a general text).
  std::string parentMissing;
};

// The standard button line of a list: Select ("?Select:2") and the three
// update buttons labelled with `suffix` ("?Insert:3", "?Change:3",
// "?Delete:3"), their requests going to the procedure `dispatch`.
void StandardButtons(ListSpec& l, int dispatch = 1, std::string_view suffix = ":3");

class ListFrame : public Frame {
 public:
  struct Setup {
    std::string procedureKey;
    const rt::WindowDef* window = nullptr;
    std::string table;  // the main relation manager opened in Init
    bool openRelated = false;
    std::vector<std::string> rightsList;
    std::array<int, 3> resize{0, 1, 0};
    std::vector<ListSpec> lists;
    bool updateButtons = true;  // lists without update buttons skip key 5 and the epilogue
  };

  class List : public BROWSECLASS {
   public:
    List(ListFrame& frame, const ListSpec& spec);
    // A list whose rows belong to the highlighted row of another list of
    // the window adds nothing while that list has no row: Insert says so
    // and opens no form.
    int Ask(int request) override;
    // After the form it called saved: the list was read again then, and
    // need not be read once more while no other window returns.
    void ResetFromAsk(int& request, int& response) override;
    bool ResetSort(bool force) override;
    void ApplyFilter() override;
    void SetQueueRecord() override;

    const ListSpec& Spec;
    ListQueue Queue;
    std::vector<std::unique_ptr<LOCATORCLASS>> Locators;
    std::vector<std::unique_ptr<STEPSTRINGCLASS>> Steps;

   private:
    ListFrame& frame_;
    // ResetFromAsk read the list when ProceduresReturned() was readAfter_;
    // ReadListsAgain forgets it.
    bool readAfterAsk_ = false;
    std::uint64_t readAfter_ = 0;
    friend class ListFrame;
  };

  explicit ListFrame(Setup setup);
  ~ListFrame() override;

  int Init() override;
  // When a procedure called while handling the event returned, every list
  // of the window is read again (ReadListsAgain).
  int TakeEvent() override;
  void ReadListsAgain();
  // The list of the window that `l`'s rows belong to and that has no row
  // highlighted (null: none such).
  const List* EmptyParentOf(const List& l) const;

  // Rights in list windows: the update buttons by the user's rights, and
  // the epilogue that takes away the actions of hidden buttons.
  void ShowUpdateButtons();
  void BrowseRightsEpilogue();

  List& list(std::size_t i) { return *Lists.at(i); }
  std::vector<std::unique_ptr<List>> Lists;

 protected:
  // The procedure's own code at the end of Init.
  virtual void OpeningCode() {}
  // The steps of Init: each list bound to its view, queue and buttons; a
  // list's sort orders (with their locators, ranges and filters) and its
  // queue fields; the first rows shown.
  void BindLists();
  void AddOrdersAndFields(List& b, const ListSpec& spec);
  void ShowFirstRows();
  // Run to select: for each list, the row it opens on (null: its first
  // row): the caller's code as it put it into the table's code field, read
  // whole when a row has that code, and for a parent list the parent of
  // the row its child list opens on.
  std::vector<std::unique_ptr<gadu::Record>> CallersRows();

  Setup S;
};

// The calling thread's view of a list of a procedure, set up on first use.
gadu::View& ThreadView(const std::string& procedureKey, std::size_t list, const ListSpec& spec);

}  // namespace tevra
