// Contractor groupings: the list of groupings with the contractors of the
// highlighted one (BRWACTF), the grouping form (FRMACTF), the form that puts
// a contractor into a grouping (FRMACN) and the read-only list of every
// contractor (TAGCTT).
#include "gadu/tables/billing.h"
#include "gadu/tables/works.h"
#include "tevra/billing/billing.h"
#include "tevra/billing/groupings_support.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/resources/billing.h"

namespace tevra {

namespace {

// "  Matricular Global" opens the list of every contractor as a plain
// consultation; nothing comes back from it.
class ContractorGroupingsList : public ListFrame {
 public:
  using ListFrame::ListFrame;
  // The frame sees the event first, and its answer is returned unchanged even when the button
  // opened the other list. Testing ACCEPTED() for zero first keeps an event without an accepted
  // control from matching.
  int TakeAccepted() override {
    int answer = ListFrame::TakeAccepted();
    if (ACCEPTED() && ACCEPTED() == Control("?Button10")) {
      Update();
      // Clears the request before the call, so that TAGCTT does not start with one left over from
      // this window, such as a pending insert or selection.
      SetGlobalRequest(0);
      TAGCTT();
      // Brings this window up to date again once the other list has closed.
      Reset(false);
    }
    return answer;
  }
};

constexpr int kContractorList = 1;  // FRMACN's dispatch: the contractor list

// Adds the contractor lookup to BillingForm, which handles the required entries. The dispatch
// number it uses is resolved by the CallSymbols set in FRMACN.
class ContractorInGroupingForm : public billing::BillingForm {
 public:
  using BillingForm::BillingForm;

 protected:
  // A typed identifier is checked through CTTLLAVE and the answer is passed on, so a Notify stops
  // the event. The button opens the same list for picking and then lets the event go on.
  int TakeOwnAccepted(int control) override {
    if (control == Control("?ACN:IDF_CTR"))
      return EntryLookup(control, ACN.IDF_CTR, CTT.IDF_CTR, CTT.CTTLLAVE, kContractorList);
    if (control == Control("?CallLookup")) LookupButton(ACN.IDF_CTR, CTT.IDF_CTR, kContractorList);
    return Level::Benign;
  }
};

}  // namespace

void BRWACTF() {
  ListFrame::Setup s;
  s.procedureKey = "tevr:BrwACTF";
  s.window = &res::TEVRA052();
  s.table = "ACN";
  s.rightsList = {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Close",        "?Help",
                  "?Insert",   "?Change",   "?Delete",   "?Button10", "?ACTF:AGR_CTR", "?ACTF:DSC_CTR"};
  // Fill this list completely before the next emplace_back: in a vector, adding the second element
  // may relocate the first and invalidate the reference.
  ListSpec& groupings = s.lists.emplace_back();
  groupings.list = "?BROWSE:1";
  groupings.table = "ACTF";
  // Order 1 is by description and order 2 by code. The tab settings below count on these
  // positions: tab 2 uses order 1, and any other tab uses order 2.
  groupings.orders = {LocatorOrder("ACTFLLAVE1", Locator::Entry, "?ACTF:DSC_CTR", "ACTF:DSC_CTR", 1),
                      LocatorOrder("ACTFLLAVE", Locator::Entry, "?ACTF:AGR_CTR", "ACTF:AGR_CTR", 1)};
  groupings.fields = {"ACTF:AGR_CTR", "ACTF:DSC_CTR"};
  StandardButtons(groupings);
  groupings.sheet = "?CURRENTTAB";
  groupings.tabOrders = {{2, 1}};
  groupings.otherOrder = 2;
  ListSpec& members = s.lists.emplace_back();
  members.parentMissing = "Seleccione primero una Agrupacion de Contratistas: un contratista se agrega a una.";
  members.list = "?LIST";
  members.table = "ACN";
  // Joins the contractor's own row by identifier, which is where the name and the CTT:FCH_ING date
  // shown beside each member come from.
  members.joins = {gadu::ViewJoin{"CTT", {{"IDF_CTR", "IDF_CTR"}}, false}};
  SortOrderSpec byContractor = LocatorOrder("ACNLLAVE", Locator::Step, nullptr, "ACN:IDF_CTR", 1);
  // Limits the members to the highlighted grouping: if its AGR_CTR is "A1", the list holds the ACN
  // rows with "A1" in that field, stepped through by contractor identifier.
  byContractor.rangeField = "ACN:AGR_CTR";
  byContractor.rangeParent = "ACTF";
  members.orders = {byContractor};
  members.fields = {"ACN:IDF_CTR", "CTT:APL_NMB", "CTT:FCH_ING", "ACN:AGR_CTR", "CTT:IDF_CTR"};
  members.insert = "?Insert";
  members.change = "?Change";
  members.remove = "?Delete";
  // Must match the entry for FRMACN in wm.Calls below; 1 is taken by the form of the groupings
  // themselves.
  members.dispatch = 2;
  // The derived list is needed here, since a plain ListFrame would not carry the handling of
  // ?Button10.
  ContractorGroupingsList wm(s);
  wm.Calls = {{1, FRMACTF}, {2, FRMACN}};
  RunProcedure(wm);
}

void FRMACTF() {
  // BillingForm is used as it is: this form has no lookups, so the default TakeOwnAccepted, which
  // answers Benign, is enough.
  billing::BillingForm wm({.procedureKey = "tevr:FrmACTF",
                           .window = &res::TEVRA053(),
                           .table = "ACTF",
                           .insertText = "Insertando Agrupaciones de contratista",
                           .changeText = "Cambiando Agrupaciones de contratista",
                           .rightsList = {"?ACTF:AGR_CTR", "?ACTF:DSC_CTR", "?OK", "?Cancel", "?Help"},
                           .history = &HistoryRecord("ACTF"),
                           .historyFields = {{"?ACTF:AGR_CTR", 1}, {"?ACTF:DSC_CTR", 2}}});
  RunProcedure(wm);
}

void FRMACN() {
  ContractorInGroupingForm wm({.procedureKey = "Tevr:FrmACN",
                               .window = &res::TEVRA054(),
                               .table = "ACN",
                               .openRelated = true,
                               .insertText = "Insertando Contratistas Agrupaciones",
                               .changeText = "Cambiando Contratistas Agrupaciones",
                               .rightsList = {"?ACN:IDF_CTR", "?CallLookup", "?OK", "?Cancel", "?Help"},
                               .history = &HistoryRecord("ACN"),
                               .historyFields = {{"?ACN:IDF_CTR", 2}}});
  // The contractor list is called by exported name, as billing.h declares no BRWCTT that could go
  // into wm.Calls. The number must be the one both lookups in ContractorInGroupingForm pass.
  wm.CallSymbols = {{kContractorList, "TEVR:BRWCTT@F"}};
  RunProcedure(wm);
}

void TAGCTT() {
  ListFrame::Setup s;
  s.procedureKey = "Tevr:TagCtt";
  s.window = &res::TEVRA051();
  s.table = "CTT";
  s.openRelated = true;
  // Together with the absence of StandardButtons and of any registered call, this keeps the list
  // to consultation: no insert, change or delete is wired, just the select button set below.
  s.updateButtons = false;
  s.rightsList = {"?Select:2", "?CTT:IDF_CTR", "?CTT:APL_NMB", "?CTT:CDG_OFC", "?Close", "?Help"};
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "CTT";
  // Three orders, each with its own entry to locate by: name, office code and identifier. Tab 2
  // takes the first, tab 3 the second, and the remaining tabs the third through otherOrder, so the
  // sequence here and the numbers below must be kept in step.
  l.orders = {LocatorOrder("CTTLLAVE1", Locator::Entry, "?CTT:APL_NMB", "CTT:APL_NMB", 1),
              LocatorOrder("CTTLLAVE2", Locator::Entry, "?CTT:CDG_OFC", "CTT:CDG_OFC", 1),
              LocatorOrder("CTTLLAVE", Locator::Entry, "?CTT:IDF_CTR", "CTT:IDF_CTR", 1)};
  l.fields = {"CTT:IDF_CTR", "CTT:APL_NMB", "CTT:DRC_CTR", "CTT:TLF_CTR", "CTT:FCH_ING", "CTT:FCH_NCM",
              "CTT:FCH_RET", "CTT:CDG_CDS", "CTT:CDG_RFT", "CTT:CDG_OFC"};
  l.select = "?Select:2";
  l.sheet = "?CURRENTTAB";
  l.tabOrders = {{2, 1}, {3, 2}};
  l.otherOrder = 3;
  ListFrame wm(s);
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWACTF;
using tevra::FRMACN;
using tevra::FRMACTF;
using tevra::TAGCTT;
TEVRA_EXPORT("TEVR:BRWACTF@F", BRWACTF, 5, "Agrupaciones de Contratista");
TEVRA_EXPORT("TEVR:FRMACTF@F", FRMACTF, 5, "Registro de Agrupaciones de contratista");
TEVRA_EXPORT("TEVR:FRMACN@F", FRMACN, 5, "Registro de Contratistas Agrupaciones");
// The export makes the list callable by name as well; ContractorGroupingsList calls the function
// directly and does not depend on this text.
TEVRA_EXPORT("TEVR:TAGCTT@F", TAGCTT, 5, "Consulta de Contratistas");
