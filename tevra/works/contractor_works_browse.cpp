// BRWCTTCOB: the contractors and, for the highlighted one, the works he is
// assigned to; " Finalizacion" records the highlighted assignment in the
// register of finished contracts.
#include "gadu/tables/works.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/resources/works.h"
#include "tevra/works/works.h"

namespace tevra {

namespace {

// Shows contractors and, below the highlighted one, the COB rows that carry his IDF_CTR. After
// each event the window sets the finishing button anew from the user's rights and the current COB
// record. Accepting that button hands COB's record to ConfirmFinishByKey, which reads CTTM, so
// OpeningCode must have opened that table first.
class ContractorWorksWindow : public ListFrame {
 public:
  using ListFrame::ListFrame;

  int Init() override {
    // The button's disabled state is read after the base Init and before the first enableFinish,
    // which overwrites it; read later, it would give back this class's own setting.
    int answer = ListFrame::Init();
    if (Window)
      if (rt::Control* b = Window->control("?BUTTON10")) rightsDisabled_ = b->disabled;
    mayFinish_ = MayFinishContracts(*this);
    enableFinish();
    return answer;
  }

  int TakeEvent() override {
    enableFinish();
    int answer = ListFrame::TakeEvent();
    // The event may have moved the highlight or closed the window, so the button is set again.
    if (Window) enableFinish();
    return answer;
  }

  int TakeAccepted() override {
    int answer = ListFrame::TakeAccepted();
    // The bare ACCEPTED() test keeps an event that accepted nothing from matching a control number
    // of zero.
    if (ACCEPTED() && ACCEPTED() == Control("?BUTTON10") && mayFinish_) {
      Update();
      ConfirmFinishByKey(*this, Control("?BUTTON10"), ActiveWorkerCount);
      // Runs after a declined question too, because ConfirmFinishByKey returns no result.
      list(1).ResetQueue(true);
    }
    return answer;
  }

  int Kill() override {
    int answer = WINDOWMANAGER::Kill();
    // A refused close leaves the files open and the flags set, so a later Kill can still close
    // them.
    if (answer != Level::Benign) return answer;
    if (finishedOpened_) gadu::relate("CTTM").Close();
    finishedOpened_ = false;
    if (FilesOpened && Relation) Relation->Close();
    FilesOpened = false;
    if (ERRORCLASS* e = ActiveErrorManager()) e->SetProcedureName();
    return Level::Benign;
  }

 protected:
  void OpeningCode() override {
    gadu::relate("CTTM").Open();
    finishedOpened_ = true;
  }

 private:
  // " Finalizacion" works on a highlighted assignment only, and only in a
  // window that may change rows; a button the user's rights disabled stays
  // disabled.
  void enableFinish() {
    if (!Window) return;
    if (rt::Control* b = Window->control("?BUTTON10"))
      b->disabled = rightsDisabled_ || !mayFinish_ || COB.CDG_OBR.clip().empty();
  }

  // A flag rather than a count: the walk over the workers stops at the first active one, so five
  // active workers still give 1.
  std::int32_t ActiveWorkerCount = 0;
  bool finishedOpened_ = false;
  bool rightsDisabled_ = false;
  bool mayFinish_ = false;  // neither opened to view nor without the change right
};

}  // namespace

void BRWCTTCOB() {
  ListFrame::Setup s;
  s.procedureKey = "Tevr:BrwCttCob";
  s.window = &res::TEVRA060();
  s.table = "COB";
  s.openRelated = true;
  s.resize = {0, 1, 0};
  s.rightsList = {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CTT:IDF_CTR", "?CTT:APL_NMB", "?CTT:CDG_OFC",
                  "?Close",    "?Help",     "?Insert",   "?Change",   "?Delete",      "?Button10"};
  ListSpec& contractors = s.lists.emplace_back();
  contractors.list = "?BROWSE:1";
  contractors.table = "CTT";
  contractors.orders = {EntryOrder("CTTLLAVE1", "CTT:APL_NMB", 1), EntryOrder("CTTLLAVE2", "CTT:CDG_OFC", 1),
                        EntryOrder("CTTLLAVE", "CTT:IDF_CTR", 1)};
  contractors.fields = {"CTT:IDF_CTR", "CTT:APL_NMB", "CTT:CDG_OFC", "CTT:DRC_CTR", "CTT:TLF_CTR",
                        "CTT:FCH_ING", "CTT:FCH_NCM", "CTT:FCH_RET", "CTT:CDG_CDS", "CTT:CDG_RFT"};
  StandardButtons(contractors);
  contractors.sheet = "?CURRENTTAB";
  // Pairs of tab and order, counted from 1: tab 2 sorts by CTTLLAVE1, tab 3 by CTTLLAVE2, and any
  // other tab falls to otherOrder 3, CTTLLAVE.
  contractors.tabOrders = {{2, 1}, {3, 2}};
  contractors.otherOrder = 3;
  ListSpec& works = s.lists.emplace_back();
  works.parentMissing = "Seleccione primero un Contratista: una obra se le asigna a uno.";
  works.list = "?LIST";
  works.table = "COB";
  works.joins = {gadu::ViewJoin{"OBR", {{"CDG_OBR", "CDG_OBR"}}}};
  SortOrderSpec byWork = LocatorOrder("COBLLAVE1", Locator::Step, nullptr, "COB:CDG_OBR", 1);
  byWork.rangeField = "COB:IDF_CTR";
  byWork.rangeParent = "CTT";
  works.orders = {byWork};
  works.fields = {"COB:CDG_OBR", "OBR:DSC_OBR", "COB:FCH_INI", "COB:FCH_FNL", "COB:VLR_CTR", "COB:IDF_CTR",
                  "OBR:CDG_OBR"};
  works.insert = "?Insert";
  works.change = "?Change";
  works.remove = "?Delete";
  // Must match a number in wm.Calls below: 2 opens FRMCOBCTT, while 1 is the contractor form.
  works.dispatch = 2;
  ContractorWorksWindow wm(s);
  wm.Calls = {{1, FRMCTT}, {2, FRMCOBCTT}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWCTTCOB;
TEVRA_EXPORT("TEVR:BRWCTTCOB@F", BRWCTTCOB, 2, "Contratistas Obras");
