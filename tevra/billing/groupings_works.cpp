// Works groupings: the list of groupings with the works of the highlighted
// one (BRWAOB), the grouping form (FRMAOB) and the form that puts a work
// into a grouping (FRMAGO).
#include "gadu/tables/billing.h"
#include "gadu/tables/works.h"
#include "tevra/billing/billing.h"
#include "tevra/billing/groupings_support.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/resources/billing.h"

namespace tevra {

namespace {

// The work of the row being put into the works list, read into OBR; a work
// that no longer exists leaves OBR blank, so its row shows no description.
void readWorkOfRow() {
  // Starts from an empty record, so nothing of the previous row's work can show up in this one.
  OBR.clear();
  OBR.CDG_OBR = AGO.CDG_OBR.clip();
  // The code assigned above may still be in OBR after a failed fetch, hence the second clear.
  if (ACCESS_OBR.TryFetch(OBR.OBRLLAVE) != gadu::Benign) OBR.clear();
}

// Shared by both lookups of the form and by the CallSymbols entry in FRMAGO; the three have to
// agree.
constexpr int kWorksBrowse = 1;  // FRMAGO's dispatch: the central works browse

// A record buffer as it was, row identity included, put back on demand.
class SavedBuffer {
 public:
  explicit SavedBuffer(gadu::Record& buffer) : buffer_(buffer), saved_(buffer.def()) { saved_ = buffer; }
  void restore() { buffer_ = saved_; }

 private:
  gadu::Record& buffer_;
  gadu::Record saved_;
};

class WorkInGroupingForm : public billing::BillingForm {
 public:
  using BillingForm::BillingForm;

  // The works are looked up in the central browse, where confirming a work
  // puts it into the grouping "OBDC" through these same buffers: the
  // grouping shown and the member row being edited (its identity too) come
  // back as they were, so the save goes to them and to no other grouping.
  using BillingForm::Run;
  int Run(int number, int request) override {
    SavedBuffer grouping(AOB), member(AGO);
    const int answer = BillingForm::Run(number, request);
    grouping.restore();
    member.restore();
    return answer;
  }

 protected:
  // Called by BillingForm::TakeAccepted once the frame has dealt with the control. The entry's
  // lookup can end the event with Notify; after the button the answer is Benign, so the remaining
  // checks go on.
  int TakeOwnAccepted(int control) override {
    if (control == Control("?AGO:CDG_OBR"))
      return EntryLookup(control, AGO.CDG_OBR, OBR.CDG_OBR, OBR.OBRLLAVE, kWorksBrowse, true);
    if (control == Control("?CallLookup")) LookupButton(AGO.CDG_OBR, OBR.CDG_OBR, kWorksBrowse);
    return Level::Benign;
  }
};

}  // namespace

void BRWAOB() {
  ListFrame::Setup s;
  s.procedureKey = "tevr:BrwAOB";
  s.window = &res::TEVRA049();
  s.table = "AGO";
  s.openRelated = true;
  s.rightsList = {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Close",
                  "?Help",     "?Insert",   "?Change",   "?Delete"};
  ListSpec& groupings = s.lists.emplace_back();
  groupings.list = "?BROWSE:1";
  groupings.table = "AOB";
  groupings.orders = {LocatorOrder("AOBLLAVE1", Locator::Step, nullptr, "AOB:DSC_AOB", 1),
                      LocatorOrder("AOBLLAVE", Locator::Step, nullptr, "AOB:AGR_OBR", 1)};
  groupings.fields = {"AOB:AGR_OBR", "AOB:DSC_AOB"};
  StandardButtons(groupings);
  groupings.sheet = "?CURRENTTAB";
  groupings.tabOrders = {{2, 1}};
  groupings.otherOrder = 2;
  ListSpec& works = s.lists.emplace_back();
  works.list = "?LIST";
  works.table = "AGO";
  SortOrderSpec byWork = LocatorOrder("AGOLLAVE", Locator::Step, nullptr, "AGO:CDG_OBR", 1);
  byWork.rangeField = "AGO:AGR_OBR";
  byWork.rangeParent = "AOB";
  works.orders = {byWork};
  works.fields = {"AGO:CDG_OBR", {"OBR:DSC_OBR", [] { return OBR.DSC_OBR.clip(); }}, "AGO:AGR_OBR"};
  works.insert = "?Insert";
  works.change = "?Change";
  works.remove = "?Delete";
  works.dispatch = 2;
  works.setQueueRecord = readWorkOfRow;
  works.parentMissing = "Seleccione primero una Agrupacion de Obras: una obra se agrega a una.";
  ListFrame wm(s);
  wm.Calls = {{1, FRMAOB}, {2, FRMAGO}};
  RunProcedure(wm);
}

void FRMAOB() {
  billing::BillingForm wm({.procedureKey = "Tevr:FrmAOB",
                           .window = &res::TEVRA048(),
                           .table = "AOB",
                           .insertText = "Insertando Agrupaciones de Obras",
                           .changeText = "Cambiando Agrupaciones de Obras",
                           .rightsList = {"?AOB:AGR_OBR", "?AOB:DSC_AOB", "?OK", "?Cancel", "?Help"},
                           .history = &HistoryRecord("AOB"),
                           .historyFields = {{"?AOB:AGR_OBR", 1}, {"?AOB:DSC_AOB", 2}}});
  RunProcedure(wm);
}

// Offers only the work's code and its lookup button; the grouping's code is not among the controls
// listed. The 2 in historyFields is the position of CDG_OBR in the history record.
void FRMAGO() {
  WorkInGroupingForm wm({.procedureKey = "Tevr:FrmAGO",
                         .window = &res::TEVRA050(),
                         .table = "AGO",
                         .openRelated = true,
                         .insertText = "Insertando Obras Agrupaciones",
                         .changeText = "Cambiando Obras Agrupaciones",
                         .rightsList = {"?AGO:CDG_OBR", "?CallLookup", "?OK", "?Cancel", "?Help"},
                         .history = &HistoryRecord("AGO"),
                         .historyFields = {{"?AGO:CDG_OBR", 2}}});
  // The browse is found by its exported name, so a misspelling here shows up only when the lookup
  // is used.
  wm.CallSymbols = {{kWorksBrowse, "TEVR:BRWOBRCOB@F"}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWAOB;
using tevra::FRMAGO;
using tevra::FRMAOB;
// These texts are the names by which other procedures can call in, so they are kept apart from the
// C++ names and must stay stable.
TEVRA_EXPORT("TEVR:BRWAOB@F", BRWAOB, 5, "Agrupaciones de Obras");
TEVRA_EXPORT("TEVR:FRMAOB@F", FRMAOB, 5, "Registro de Agrupaciones de Obras");
TEVRA_EXPORT("TEVR:FRMAGO@F", FRMAGO, 5, "Registro de Obras Agrupaciones");
