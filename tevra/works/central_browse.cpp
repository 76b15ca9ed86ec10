// BRWOBRCOB: the central works-and-contractors browse. The works, the
// contractors assigned to the highlighted work and the workers of the
// highlighted contractor on that work, each list sorted by its column
// headers; from here works, assignments and workers are kept, a
// contractor's contract is finished, and a changed work code is carried
// into the tables that keep it.
#include <memory>

#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "roth/roth.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/resources/works.h"
#include "tevra/works/central_header_sort.h"
#include "tevra/works/works.h"

namespace tevra {

namespace {

// Keeps three dependent lists in step: the work highlighted limits the contractors, and the
// contractor highlighted limits the workers. centralSetup describes the lists, and CentralBrowse
// replaces the plain ones with subclasses that handle header sorting, work code changes and the
// workers' filter. OpeningCode creates one header sorter per list and links the two both ways, so
// the lists work without sorters until then. Events pass through the sorters first and then the
// frame. Edits go through Run, which saves the work code before the form opens so that WorksList
// can compare it afterwards.
class CentralBrowse;

// The workers list's SQL filter on the tab "Por Apellido": the workers of
// the highlighted contractor on the highlighted work.
std::string workersFilter(const rt::Window* w) {
  // Without a window or sheet, or on another tab, the filter is empty. Tab 2 needs it because its
  // order, by full name, has no range field and would otherwise list workers of other contractors
  // and works too.
  const rt::Control* sheet = w ? w->control("?SHEET3") : nullptr;
  if (!sheet || sheet->selectedTab != 2) return {};
  return "IDF_CTR = " + FNSQLFMT(COB.IDF_CTR.clip()) + " and CDG_OBR = " + FNSQLFMT(COB.CDG_OBR.clip());
}

ListFrame::Setup centralSetup(CentralBrowse*& self);

// A list of the window: a change of its sort order drops its header sort.
class CentralList : public ListFrame::List {
 public:
  CentralList(ListFrame& frame, const ListSpec& spec) : List(frame, spec) {}

  bool SetSort(int number, bool force) override {
    bool answer = List::SetSort(number, force);
    // LastSortNumber starts at 0, so the first real order number also counts as a change. A header
    // sort made under the previous order is dropped, and RestoreSort puts the list's own order
    // back. Sorter is still null if this runs before OpeningCode has linked it.
    if (number != LastSortNumber) {
      if (Sorter) Sorter->ResetHeaderSort();
      RestoreSort();
    }
    LastSortNumber = number;
    return answer;
  }

  int LastSortNumber = 0;  // BYTE
  ColumnHeaderSorter* Sorter = nullptr;
};

// The works form itself carries a changed work code into the tables that
// keep it, in the transaction that stores the work: the list only reads
// again.

// The workers list: its SQL filter follows the highlighted assignment, so
// the list is read again whenever the filter it would set changes.
class WorkersList : public CentralList {
 public:
  using CentralList::CentralList;
  bool ResetRequired() override { return CentralList::ResetRequired() || filterChanged(); }
  void Reset(bool force) override {
    // Compared before the base Reset, which could alter the filter in force and hide the
    // difference. When it did change, the filter is applied and the rows are read again from the
    // start, provided there is a view and at least one order.
    bool changed = filterChanged();
    CentralList::Reset(force);
    if (changed && View && !Orders.empty()) {
      ApplyFilter();
      fillFromStart();
    }
  }

 private:
  bool filterChanged() const {
    // A list without a filter function never reports a change. Both texts are clipped, so trailing
    // blanks do not cause a needless reload.
    return Spec.sqlFilter && rt::clip(Spec.sqlFilter()) != rt::clip(SqlFilter());
  }
};

// The header sorter of one list, and how it gives its order to that list:
// in place of the list's sort order, with the locator of the tab shown.
class ListSorter : public ColumnHeaderSorter {
 public:
  // The locator is passed as a function because the right one depends on the tab shown when the
  // header is clicked, not on the tab shown when the sorter is created.
  ListSorter(CentralList& list, std::function<LOCATORCLASS*()> locator) : list_(list), locator_(std::move(locator)) {}
  void SetListOrder(const std::string& order) override {
    ColumnHeaderSorter::SetListOrder(order);
    // An order text replaces the list's sort and gives it the current tab's locator. An empty text
    // means the header sort has ended, so the list's own sort is restored and a forced reset reads
    // the rows in that order.
    if (!order.empty()) {
      list_.ReplaceSort(order, locator_(), nullptr);
      list_.SetLocatorFromSort();
    } else {
      list_.RestoreSort();
      list_.ResetSort(true);
    }
    list_.UpdateWindow();
  }

 private:
  CentralList& list_;
  std::function<LOCATORCLASS*()> locator_;
};

class CentralBrowse : public ListFrame {
 public:
  explicit CentralBrowse(CentralBrowse*& self) : ListFrame(centralSetup(self)) {
    self = this;
    Lists[0] = std::make_unique<CentralList>(*this, S.lists[0]);
    Lists[1] = std::make_unique<CentralList>(*this, S.lists[1]);
    Lists[2] = std::make_unique<WorkersList>(*this, S.lists[2]);
    Calls.clear();
    CallSymbols = {{1, "TEVR:FRMOBR@F"}, {2, "TEVR:FRMCOB@F"}, {3, "TEVR:FRMSBCTCOB@F"}};
  }

  // The unchecked casts here and below hold because the constructor put a CentralList or a
  // subclass of it in each of the three positions.
  CentralList& works() { return static_cast<CentralList&>(list(0)); }
  CentralList& contractors() { return static_cast<CentralList&>(list(1)); }
  CentralList& workers() { return static_cast<CentralList&>(list(2)); }

  int Init() override {
    int answer = ListFrame::Init();
    enableFinish();  // as the lists show their first rows
    return answer;
  }

  int Ask() override {
    GLO_RIUDATE.clear();
    if (Window) Window->display();
    return ListFrame::Ask();
  }

  int TakeEvent() override {
    enableFinish();
    // A sorter that takes the event ends its handling, so a header click does not also reach the
    // list as an ordinary event.
    for (ListSorter* s : sorters())
      if (s->TakeEvent()) return Level::Notify;
    int answer = ListFrame::TakeEvent();
    // The event may have moved the assignment highlighted: the button
    // follows at once rather than at the next event.
    enableFinish();
    return answer;
  }

  int TakeAccepted() override {
    const int accepted = ACCEPTED();
    if (accepted && accepted == Control("?Button14")) {
      EMP.clear();
      EMP.EMPLEADO = SBCT.CODIGOEMP;
      if (ACCESS_EMP.TryFetch(EMP.EMPLLAVE) != gadu::Benign) {
        rt::Message("Empleado no definido", "Revise", rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK);
        return Level::Notify;
      }
    }
    int answer = ListFrame::TakeAccepted();
    if (!accepted) return answer;
    if (accepted == Control("?Button13")) {
      callSibling("DUNA:WINACT");
    } else if (accepted == Control("?BROWSE:1") || accepted == Control("?LIST")) {
      Reset(true);
    } else if (accepted == Control("?Button14")) {
      Update();
      SetGlobalRequest(0);
      CallExported("TEVR:BRWESE@F");
      Reset(false);
    } else if (accepted == Control("?Button16")) {
      if (!mayFinish_) return answer;
      Update();
      ConfirmFinishBySql(*this, Control("?Button16"), FinishSqlText, ActiveWorkerCount);
      contractors().ResetQueue(true);
    } else if (accepted == Control("?Button15")) {
      callSibling("PILO:WINCTP");
    }
    return answer;
  }

  int TakeNewSelection() override {
    int answer = ListFrame::TakeNewSelection();
    // A new work brings other contractors, so the workers' SQL filter, which is built from COB,
    // has to be set again.
    if (FIELD() == Control("?BROWSE:1")) workers().ApplyFilter();
    return answer;
  }

  int TakeFieldEvent() override {
    int answer = ListFrame::TakeFieldEvent();
    // The workers' filter exists on tab 2 alone, so a move between tabs must force the lists to be
    // read again.
    if (EVENT() == rt::EventKind::TabChanging && FIELD() == Control("?SHEET3")) Reset(true);
    return answer;
  }

  void SetAlerts() override {
    ListFrame::SetAlerts();
    // Sorters not yet created are skipped, which is why OpeningCode repeats this step once they
    // exist.
    for (ListSorter* s : sorters()) s->SetAlerts();
  }

  using ListFrame::Run;
  int Run(int number, int request) override {
    // A user with no rights gets the form in view mode, whatever button was pressed.
    if (RightsSum == 0) request = ViewRecord;
    WINDOWMANAGER::Run(number, request);
    // Must be stored before CallProcedure, since the form edits OBR and the old code would be
    // lost.
    WorkCodeBeforeUpdate = OBR.CDG_OBR.clip();
    // This is a notice and stops nothing: any positive withdrawal date shows it, and the form
    // still opens afterwards.
    if (CTT.FCH_RET.n() > 0)
      rt::Message("Contratista Retirado ", "Revise ", rt::Icon::Information, rt::BUTTON_OK, rt::BUTTON_OK);
    // The test is on the browse's own REQUEST and not on the parameter, so a request lowered to
    // view above does not end here by itself.
    if (REQUEST == ViewRecord) return RequestCancelled;
    SetGlobalRequest(request);
    // When no procedure could be called, the answer is a cancel, so an old global response is not
    // mistaken for the form's result.
    if (!CallProcedure(number)) return RequestCancelled;
    return GlobalResponse();
  }

  int Kill() override {
    if (tablesOpened_) {
      for (const char* t : {"AFC", "CLI", "CTP", "CTTM", "EMP", "MVR", "SMR"}) gadu::relate(t).Close();
      ACCESS_CTT.Close();
      tablesOpened_ = false;
    }
    // The sorters work on the queues of the lists, so they are ended before the base takes the
    // frame down.
    for (ListSorter* s : sorters()) s->Kill();
    return ListFrame::Kill();
  }

  ListSorter* WorksSorter() { return worksSorter_.get(); }
  ListSorter* ContractorsSorter() { return contractorsSorter_.get(); }
  ListSorter* WorkersSorter() { return workersSorter_.get(); }

  std::string WorkCodeBeforeUpdate;  // CSTRING(21)
  std::string FinishSqlText;         // CSTRING(10040)
  std::int32_t ActiveWorkerCount = 0;

 protected:
  void OpeningCode() override {
    for (const char* t : {"AFC", "CLI", "CTP", "CTTM", "EMP", "MVR", "SMR"}) {
      gadu::RelationManager& rm = gadu::relate(t);
      if (std::string(t) == "AFC" || std::string(t) == "CLI" || std::string(t) == "EMP") rm.SetOpenRelated();
      rm.Open();
    }
    ACCESS_CTT.Open();
    tablesOpened_ = true;
    if (int finish = Control("?Button16"); finish && Window) finishLocked_ = Window->at(finish).disabled;
    mayFinish_ = MayFinishContracts(*this);
    // The header sorters, one per list.
    auto tab = [this](const char* sheet) {
      const rt::Control* c = Window ? Window->control(sheet) : nullptr;
      return c ? c->selectedTab : 0;
    };
    auto locator = [](CentralList& l, std::size_t i) -> LOCATORCLASS* {
      return i < l.Locators.size() ? l.Locators[i].get() : nullptr;
    };
    worksSorter_ = std::make_unique<ListSorter>(works(), [this, tab, locator] {
      int t = tab("?CURRENTTAB");
      return locator(works(), t == 2 ? 0 : t == 3 ? 1 : 2);
    });
    contractorsSorter_ = std::make_unique<ListSorter>(contractors(), [this, locator] { return locator(contractors(), 0); });
    workersSorter_ = std::make_unique<ListSorter>(workers(), [this, tab, locator] {
      return locator(workers(), tab("?SHEET3") == 2 ? 0 : 1);
    });
    worksSorter_->Init(works().Queue, Control("?BROWSE:1"), false, &OBR.OBRLLAVE, &worksTables_, false, {}, {}, *this);
    contractorsSorter_->Init(contractors().Queue, Control("?LIST"), false, &COB.COBLLAVE, &contractorTables_, false,
                             {}, {}, *this);
    workersSorter_->Init(workers().Queue, Control("?LIST:2"), false, &SBCT.SBCTLLAVE0, &workerTables_, false, {}, {},
                         *this);
    works().Sorter = worksSorter_.get();
    contractors().Sorter = contractorsSorter_.get();
    workers().Sorter = workersSorter_.get();
    for (ListSorter* s : sorters()) s->SetAlerts();
  }

 private:
  // " Finalizacion" only while an assignment is in the record buffer and
  // the window may change rows; a button the user's rights disabled stays
  // disabled.
  void enableFinish() {
    if (!Window) return;
    if (int finish = Control("?Button16")) {
      Window->at(finish).disabled = finishLocked_ || !mayFinish_;
      if (COB.CDG_OBR.clip().empty()) Window->at(finish).disabled = true;
    }
  }
  void callSibling(const char* symbol) {
    Update();
    SetGlobalRequest(0);
    CallExported(symbol);
    Reset(false);
  }
  std::vector<ListSorter*> sorters() {
    std::vector<ListSorter*> out;
    for (ListSorter* s : {worksSorter_.get(), contractorsSorter_.get(), workersSorter_.get()})
      if (s) out.push_back(s);
    return out;
  }

  bool tablesOpened_ = false;
  bool finishLocked_ = false;  // disabled by the user's rights
  bool mayFinish_ = false;     // neither opened to view nor without the change right
  std::unique_ptr<ListSorter> worksSorter_, contractorsSorter_, workersSorter_;
  const std::vector<std::string> worksTables_{"OBR"}, contractorTables_{"COB", "CTT"}, workerTables_{"SBCT"};
};

ListFrame::Setup centralSetup(CentralBrowse*& self) {
  ListFrame::Setup s;
  s.procedureKey = "tevr:BrwOBRCOB";
  s.window = &res::TEVRA001();
  s.table = "OBR";
  s.resize = {0, 1, 0};
  s.rightsList = {"?Button13", "?Select:2", "?Insert:3",    "?Change:3",     "?Delete:3",  "?OBR:CDG_OBR",
                  "?OBR:DSC_OBR", "?OBR:IDF_CLI", "?Help",  "?Insert:2",     "?Change:2",  "?Delete:2",
                  "?COB:IDF_CTR", "?Button14",    "?Close", "?Insert",       "?Change",    "?Delete",
                  "?Button16",    "?SBCT:IDF_SBC", "?Button15", "?SBCT:APL_NMB"};
  ListSpec& works = s.lists.emplace_back();
  works.list = "?BROWSE:1";
  works.table = "OBR";
  works.orders = {EntryOrder("OBRLLAVE1", "OBR:DSC_OBR", 1), EntryOrder("OBRLLAVE2", "OBR:IDF_CLI", 1),
                  EntryOrder("OBRLLAVE", "OBR:CDG_OBR", 1)};
  works.fields = {"OBR:CDG_OBR", "OBR:TIP_OBR", "OBR:DSC_OBR", "OBR:DRC_OBR", "OBR:IDF_CLI",
                  "OBR:CIU_OBR", "OBR:TLF_OBR", "OBR:FAX_OBR", "OBR:FCH_INI", "OBR:FCH_FNL"};
  StandardButtons(works);
  works.sheet = "?CURRENTTAB";
  works.tabOrders = {{2, 1}, {3, 2}};
  works.otherOrder = 3;

  ListSpec& contractors = s.lists.emplace_back();
  contractors.list = "?LIST";
  contractors.table = "COB";
  contractors.joins = {gadu::ViewJoin{"CTT", {{"IDF_CTR", "IDF_CTR"}}, false}};
  SortOrderSpec byContractor = EntryOrder("COBLLAVE", "COB:IDF_CTR", 1);
  byContractor.rangeField = "COB:CDG_OBR";
  byContractor.rangeParent = "OBR";
  contractors.orders = {byContractor};
  contractors.fields = {"COB:IDF_CTR", "CTT:APL_NMB", "CTT:CDG_RFT", "CTT:FCH_ING",
                        "COB:CDG_OFC", "CTT:FCH_RET", "COB:CDG_OBR", "CTT:IDF_CTR"};
  contractors.insert = "?Insert";
  contractors.change = "?Change";
  contractors.remove = "?Delete";
  contractors.dispatch = 2;
  contractors.parentMissing = "Seleccione primero una Obra: un contratista se le asigna a una.";

  ListSpec& workers = s.lists.emplace_back();
  workers.list = "?LIST:2";
  workers.table = "SBCT";
  SortOrderSpec byAssignment = EntryOrder("SBCTLLAVE5", "SBCT:IDF_SBC", 0);
  byAssignment.rangeField = "SBCT:IDF_CTR";
  byAssignment.rangeParent = "COB";
  workers.orders = {EntryOrder("SBCTLLAVE1", "SBCT:APL_NMB", 0), byAssignment};
  workers.fields = {"SBCT:IDF_SBC", "SBCT:APL_NMB",   "SBCT:FCH_ING",   "SBCT:FCH_RET", "SBCT:SLR_MNS",
                    "SBCT:CDG_OBR", "SBCT:IDF_CTR",   "SBCT:CODIGOEMP", "SBCT:CNSSBCT"};
  workers.insert = "?Insert:2";
  workers.change = "?Change:2";
  workers.remove = "?Delete:2";
  workers.dispatch = 3;
  workers.parentMissing = "Seleccione primero un Contratista de la Obra: un trabajador se registra en uno.";
  workers.toolbar = false;
  workers.sheet = "?SHEET3";
  workers.tabOrders = {{2, 1}};
  workers.otherOrder = 2;
  workers.sqlFilter = [&self] { return workersFilter(self ? self->Window : nullptr); };
  return s;
}

}  // namespace

void BRWOBRCOB() {
  rt::Locals locals;
  locals.add(
      "GLO:RIUDATE", [] { return GLO_RIUDATE.str(); }, [](const std::string& v) { GLO_RIUDATE = v; }, 100);
  // Declared before the browse so that it outlives it: the workers' filter keeps a reference to
  // this pointer, and the constructor sets it.
  CentralBrowse* self = nullptr;
  CentralBrowse wm(self);
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWOBRCOB;
TEVRA_EXPORT("TEVR:BRWOBRCOB@F", BRWOBRCOB, 2, "Obras Contratistas");
