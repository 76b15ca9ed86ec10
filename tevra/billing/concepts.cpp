// Billing concepts: the list (BRWCPF) and the form (FRMCPF), which looks
// the contractor grouping and the works grouping up in their lists.
#include "gadu/tables/billing.h"
#include "tevra/billing/billing.h"
#include "tevra/billing/groupings_support.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/resources/billing.h"

namespace tevra {

namespace {

// These numbers link the lookups in TakeOwnAccepted to the procedures registered in FRMCPF's
// wm.Calls. Both uses must change together.
constexpr int kContractorGroupings = 1;  // BRWACTF
constexpr int kWorksGroupings = 2;       // BRWAOB

// Supplies the two lookups; the check of required entries and the skipping of a delete's pass
// belong to BillingForm, which calls TakeOwnAccepted.
class ConceptForm : public billing::BillingForm {
 public:
  using BillingForm::BillingForm;

  void OpeningCode() override {
    // The contractor groupings are read by their relation manager, opened
    // for as long as the form is.
    gadu::relate("ACTF").Open();
    // Tells Kill that there is an open to balance; if the form ends before OpeningCode has run,
    // the relation is not closed.
    groupingsOpened_ = true;
  }

  // Closes the relation after the form's own shutdown, so it stays usable until then, and clears
  // the flag so that a second call closes nothing.
  int Kill() override {
    int answer = BillingForm::Kill();
    if (groupingsOpened_) gadu::relate("ACTF").Close();
    groupingsOpened_ = false;
    return answer;
  }

 protected:
  // The typed entries return the lookup's answer, so a Notify consumes the event and leaves the
  // focus where the lookup put it. The two buttons ignore their result and fall through to Benign;
  // the tests after them cannot match, since one control was accepted.
  int TakeOwnAccepted(int control) override {
    if (control == Control("?CPF:AGR_CTR"))
      return EntryLookup(control, CPF.AGR_CTR, ACTF.AGR_CTR, ACTF.ACTFLLAVE, kContractorGroupings);
    if (control == Control("?CallLookup")) LookupButton(CPF.AGR_CTR, ACTF.AGR_CTR, kContractorGroupings);
    if (control == Control("?CPF:AGR_OBR"))
      return EntryLookup(control, CPF.AGR_OBR, AOB.AGR_OBR, AOB.AOBLLAVE, kWorksGroupings);
    if (control == Control("?CallLookup:2")) LookupButton(CPF.AGR_OBR, AOB.AGR_OBR, kWorksGroupings);
    return Level::Benign;
  }

 private:
  bool groupingsOpened_ = false;
};

}  // namespace

void FRMCPF() {
  // The recall numbers cover 1 to 19 once each but do not follow the order of the list:
  // ?CPF:CND_PRD comes after 14 and has number 6. TIP_CPF, MNJ_CTR and MNJ_OBR can be recalled yet
  // are absent from the rights list, so the two lists should not be derived from each other.
  ConceptForm wm({.procedureKey = "tevr:FrmCPF",
                  .window = &res::TEVRA057(),
                  .table = "CPF",
                  .openRelated = true,
                  .insertText = "Insertando Conceptos de Facturacion",
                  .changeText = "Cambiando Conceptos de Facturacion",
                  .rightsList = {"?CPF:CDG_CPF",     "?CPF:DSC_CPF",     "?CPF:PRD_CPF",     "?CPF:PLT_CLC",
                                 "?CPF:AGR_CTR",     "?CallLookup",      "?CPF:AGR_OBR",     "?CallLookup:2",
                                 "?CPF:AGR_CPF_HRP", "?CPF:AGR_CPF_VRP", "?CPF:AGR_CPF_HRA", "?CPF:AGR_CPF_VRA",
                                 "?CPF:CND_PRD",     "?CPF:PRM_CPF1",    "?CPF:PRM_CPF2",    "?CPF:PRC_DFC",
                                 "?CPF:VLR_DFC",     "?CPF:VLR_TOPE",    "?OK",              "?Cancel",
                                 "?Help"},
                  .history = &HistoryRecord("CPF"),
                  .historyFields = {{"?CPF:CDG_CPF", 1},      {"?CPF:TIP_CPF", 2},      {"?CPF:DSC_CPF", 3},
                                    {"?CPF:PRD_CPF", 4},      {"?CPF:PLT_CLC", 5},      {"?CPF:AGR_CTR", 7},
                                    {"?CPF:MNJ_CTR", 8},      {"?CPF:AGR_OBR", 9},      {"?CPF:MNJ_OBR", 10},
                                    {"?CPF:AGR_CPF_HRP", 11}, {"?CPF:AGR_CPF_VRP", 12}, {"?CPF:AGR_CPF_HRA", 13},
                                    {"?CPF:AGR_CPF_VRA", 14}, {"?CPF:CND_PRD", 6},      {"?CPF:PRM_CPF1", 15},
                                    {"?CPF:PRM_CPF2", 16},    {"?CPF:PRC_DFC", 17},     {"?CPF:VLR_DFC", 18},
                                    {"?CPF:VLR_TOPE", 19}}});
  // Both grouping lists are declared in billing.h, so they are registered as functions and need no
  // exported name.
  wm.Calls = {{kContractorGroupings, BRWACTF}, {kWorksGroupings, BRWAOB}};
  RunProcedure(wm);
}

void BRWCPF() {
  ListFrame::Setup s;
  s.procedureKey = "tevr:BrwCPF";
  s.window = &res::TEVRA058();
  s.table = "CPF";
  s.openRelated = true;
  s.rightsList = {"?Select:2",    "?Insert:3",    "?Change:3", "?Delete:3", "?CPF:CDG_CPF",
                  "?CPF:DSC_CPF", "?CPF:PLT_CLC", "?Close",    "?Help"};
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "CPF";
  // The position of each order matters, because the tab settings below refer to it counting from
  // 1: description is 1, PLT_CLC is 2 and code is 3. Each order has its own entry on the window to
  // locate by.
  l.orders = {LocatorOrder("CPFLLAVE2", Locator::Entry, "?CPF:DSC_CPF", "CPF:DSC_CPF", 1),
              LocatorOrder("CPFLLAVE3", Locator::Entry, "?CPF:PLT_CLC", "CPF:PLT_CLC", 1),
              LocatorOrder("CPFLLAVE", Locator::Entry, "?CPF:CDG_CPF", "CPF:CDG_CPF", 1)};
  l.fields = {"CPF:CDG_CPF", "CPF:TIP_CPF", "CPF:DSC_CPF", "CPF:PRD_CPF", "CPF:PLT_CLC",
              "CPF:CND_PRD", "CPF:AGR_CTR", "CPF:MNJ_CTR", "CPF:AGR_OBR", "CPF:VLR_TOPE"};
  StandardButtons(l);
  l.sheet = "?CURRENTTAB";
  // Tab 2 selects order 1, by description, and tab 3 selects order 2, by PLT_CLC. A tab not named
  // here, such as the first, falls to otherOrder, which is 3, by code. Inserting an order above
  // means renumbering all of these.
  l.tabOrders = {{2, 1}, {3, 2}};
  l.otherOrder = 3;
  ListFrame wm(s);
  // The same number 1 that the single-list windows of this configuration use for their form;
  // StandardButtons is given no other.
  wm.Calls = {{1, FRMCPF}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWCPF;
using tevra::FRMCPF;
TEVRA_EXPORT("TEVR:FRMCPF@F", FRMCPF, 5, "Registro de Conceptos de Facturacion");
// MemberForm in concept_groupings.cpp calls this list by exactly this exported name, so renaming
// it breaks the concept lookup there without a compile error.
TEVRA_EXPORT("TEVR:BRWCPF@F", BRWCPF, 5, "Conceptos de Facturacion");
