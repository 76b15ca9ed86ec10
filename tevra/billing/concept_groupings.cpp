// Concept groupings: the list of groupings with the concepts of the
// highlighted one (BRWACFF), the grouping form (FRMACFF) and the member
// form (FRMAGFF), which looks its concept up among the billing concepts.
#include "tevra/billing/concept_groupings.h"

#include "gadu/tables/billing.h"
#include "tevra/billing/billing.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/billing.h"

namespace tevra {

namespace billing {

// The guards run from cheap to specific, and the order matters: the window must exist before its
// control is fetched, and the control's definition before its properties are read. Each guard that
// fails answers Level::Benign, so a caller can pass ACCEPTED() unchecked, zero included.
int RefuseBlankRequired(WINDOWMANAGER& wm, int control) {
  if (!wm.InAcceptAll() || !control || !wm.Window) return Level::Benign;
  const rt::Control& c = wm.Window->at(control);
  if (!c.def || !c.def->required || c.def->use.empty()) return Level::Benign;
  // The field is found by the name the control uses. An entry whose name matches no table field is
  // let through, because there is no value to test.
  const gadu::Field* f = gadu::findField(c.def->use);
  if (!f || !f->blank()) return Level::Benign;
  // The control's own message text names the entry to the user; when it is empty the used field
  // name stands in, so the message still says which entry is meant.
  std::string name = c.def->msg.empty() ? c.def->use : c.def->msg;
  rt::Message("Debe indicar un valor en " + rt::clip(name), "Revise", rt::Icon::Exclamation);
  wm.Select(control);
  return Level::Notify;
}

}  // namespace billing

namespace {

// Dispatch numbers.
enum : int { kGroupingForm = 1, kMemberForm = 2 };  // BRWACFF
// Dispatch numbers are local to one window object: kConcepts and kGroupingForm are both 1 without
// clashing, since each is registered on its own window.
enum : int { kConcepts = 1 };                       // FRMAGFF

// Adds just the refusal of blank entries to the frame's form; its setup comes through the
// inherited constructor in FRMACFF.
class GroupingForm : public FormFrame {
 public:
  using FormFrame::FormFrame;
  int TakeAccepted() override {
    int answer = FormFrame::TakeAccepted();
    if (billing::RefuseBlankRequired(*this, ACCEPTED()) == Level::Notify) return Level::Notify;
    return answer;
  }
};

// A member of a grouping: a new one is added ("+"); its concept must be
// one of the billing concepts, picked from their list when it is not.
class MemberForm : public FormFrame {
 public:
  MemberForm()
      : FormFrame({.procedureKey = "Tevr:FrmAGFF",
                   .window = &res::TEVRA059(),
                   .table = "AGFF",
                   .openRelated = true,
                   .relation = "ACFF",  // the grouping's, with its members
                   .insertText = "Insertando Conceptos Agrupados de Factur",
                   .changeText = "Cambiando Conceptos Agrupados de Factura",
                   .rightsList = {"?AGFF:CDG_CPF", "?CallLookup", "?OK", "?Cancel", "?Help"},
                   .history = &HistoryRecord("AGFF"),
                   .historyFields = {{"?AGFF:CDG_CPF", 2}, {"?AGFF:SUM_RST", 3}}}) {
    // The concept list is reached by its exported name, not by a function pointer as in BRWACFF.
    // The text must stay equal to the one BRWCPF is exported under in concepts.cpp, or the lookup
    // has nothing to call.
    CallSymbols = {{kConcepts, "TEVR:BRWCPF@F"}};
  }

  void PrimeFields() override {
    // Set ahead of the frame's own priming, so the sign is already in the record when that runs.
    AGFF.SUM_RST = "+";
    FormFrame::PrimeFields();
  }

  // Opens the concepts table for the lookups and remembers success, so that Kill gives back just
  // what was opened here.
  void OpeningCode() override {
    if (ACCESS_CPF.Open() == Level::Benign) conceptsOpened_ = true;
  }

  // A typed code and the lookup button take different paths. A typed code that EntryLookup answers
  // with Notify ends the event at once, so the blank check below does not add a second message.
  // After the button the check still runs, but outside the pass of OK it answers Benign.
  int TakeAccepted() override {
    int answer = FormFrame::TakeAccepted();
    int c = ACCEPTED();
    if (c && c == Control("?AGFF:CDG_CPF")) {
      if (EntryLookup(c, AGFF.CDG_CPF, CPF.CDG_CPF, CPF.CPFLLAVE, kConcepts, true) == Level::Notify)
        return Level::Notify;
    } else if (c && c == Control("?CallLookup")) {
      LookupButton(AGFF.CDG_CPF, CPF.CDG_CPF, kConcepts);
    }
    if (billing::RefuseBlankRequired(*this, c) == Level::Notify) return Level::Notify;
    return answer;
  }

  // The frame shuts down first, while the concepts table is still open. Clearing the flag
  // afterwards keeps a repeated Kill from closing the table twice.
  int Kill() override {
    int answer = FormFrame::Kill();
    if (conceptsOpened_) ACCESS_CPF.Close();
    conceptsOpened_ = false;
    return answer;
  }

 private:
  bool conceptsOpened_ = false;
};

}  // namespace

void FRMACFF() {
  GroupingForm wm({.procedureKey = "Tevr:FrmACFF",
                   .window = &res::TEVRA055(),
                   .table = "ACFF",
                   .insertText = "Insertando agrupacion de conceptos de Fa",
                   .changeText = "Cambiando agrupacion de conceptos de Fac",
                   .rightsList = {"?ACFF:AGR_CPF", "?ACFF:DSC_ACF", "?OK", "?Cancel", "?Help"},
                   .history = &HistoryRecord("ACFF"),
                   .historyFields = {{"?ACFF:AGR_CPF", 1}, {"?ACFF:DSC_ACF", 2}}});
  RunProcedure(wm);
}

void FRMAGFF() {
  MemberForm wm;
  RunProcedure(wm);
}

// The groupings and, linked to the highlighted one, its concepts with
// their descriptions and signs.
void BRWACFF() {
  ListFrame::Setup s;
  s.procedureKey = "tevr:BrwACFF";
  s.window = &res::TEVRA056();
  s.table = "ACFF";
  s.openRelated = true;
  s.rightsList = {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Insert",
                  "?Change",   "?Delete",   "?ACFF:AGR_CPF", "?Close", "?Help"};
  // Finish with this reference before the second emplace_back below: if the container is a vector,
  // growing it can move its elements and leave the first reference dangling.
  ListSpec& groupings = s.lists.emplace_back();
  groupings.list = "?BROWSE:1";
  groupings.table = "ACFF";
  SortOrderSpec byCode = EntryOrder("ACFFLLAVE", "ACFF:AGR_CPF", 1);
  groupings.orders = {byCode};
  groupings.fields = {"ACFF:AGR_CPF", "ACFF:DSC_ACF"};
  StandardButtons(groupings, kGroupingForm);
  ListSpec& members = s.lists.emplace_back();
  members.parentMissing = "Seleccione primero una Agrupacion de Conceptos: un concepto se agrega a una.";
  members.list = "?LIST";
  members.table = "AGFF";
  // Brings in the concept's row by its code, which supplies CPF:DSC_CPF for the list, as AGFF
  // itself is read here for the code, sign and grouping.
  members.joins = {gadu::ViewJoin{"CPF", {{"CDG_CPF", "CDG_CPF"}}}};
  SortOrderSpec byConcept = LocatorOrder("AGFFLLAVE", Locator::Step, nullptr, "AGFF:CDG_CPF", 1);
  // Ties the members to the highlighted grouping: with grouping "10" highlighted, the list holds
  // the AGFF rows whose AGR_CPF is "10". Without the two range settings nothing here would link
  // the lists.
  byConcept.rangeField = "AGFF:AGR_CPF";
  byConcept.rangeParent = "ACFF";
  members.orders = {byConcept};
  members.fields = {"AGFF:CDG_CPF", "CPF:DSC_CPF", "AGFF:SUM_RST", "AGFF:AGR_CPF", "CPF:CDG_CPF"};
  members.insert = "?Insert";
  members.change = "?Change";
  members.remove = "?Delete";
  members.dispatch = kMemberForm;
  ListFrame wm(s);
  // Both lists share this table of calls, so the dispatch number given to each list's buttons must
  // appear here with the form that edits that list's table.
  wm.Calls = {{kGroupingForm, FRMACFF}, {kMemberForm, FRMAGFF}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWACFF;
using tevra::FRMACFF;
using tevra::FRMAGFF;
TEVRA_EXPORT("TEVR:BRWACFF@F", BRWACFF, 5, "Agrupacion de Conceptos");
TEVRA_EXPORT("TEVR:FRMACFF@F", FRMACFF, 5, "Registro de Agrupacion de Conceptos");
TEVRA_EXPORT("TEVR:FRMAGFF@F", FRMAGFF, 5, "Registro de Conceptos Agrupados");
