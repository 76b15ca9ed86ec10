// Columnar report definitions: the list of report columns (BRWCRGF) and
// their form (FRMCRGF), which looks the column's concept grouping up in the
// concept-grouping list.
#include "gadu/tables/billing.h"
#include "tevra/billing/billing.h"
#include "tevra/billing/concept_groupings.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/billing.h"

namespace tevra {

namespace {

// Number under which the constructor files BRWACFF in Calls. Both lookups in TakeAccepted pass it,
// so all the uses must agree.
enum : int { kGroupings = 1 };

class ReportColumnForm : public FormFrame {
 public:
  ReportColumnForm()
      : FormFrame({.procedureKey = "Tevr:FrmCRGF",
                   .window = &res::TEVRA065(),
                   .table = "CRGF",
                   .insertText = "Insertando Renglones de Informes",
                   .changeText = "Cambiando Renglones de Informes",
                   .rightsList = {"?CRGF:TIPO", "?CRGF:RENGLON", "?CRGF:COLUMNA_1", "?CRGF:COLUMNA_2",
                                  "?CRGF:AGRUPA_NG", "?CallLookup", "?OK", "?Cancel", "?Help"},
                   .history = &HistoryRecord("CRGF"),
                   .historyFields = {{"?CRGF:TIPO", 1},
                                     {"?CRGF:RENGLON", 2},
                                     {"?CRGF:COLUMNA_1", 3},
                                     {"?CRGF:COLUMNA_2", 4},
                                     {"?CRGF:AGRUPA_NG", 5}}}) {
    Calls = {{kGroupings, BRWACFF}};
  }

  // The flag is set only when the open succeeds, so Kill closes the relation just when this form
  // opened it.
  void OpeningCode() override {
    if (RELATE_ACFF.Open() == Level::Benign) groupingsOpened_ = true;
  }

  // The base handles the event first and its answer is kept; a lookup or a blank-field check that
  // gives Notify replaces it.
  int TakeAccepted() override {
    int answer = FormFrame::TakeAccepted();
    int c = ACCEPTED();
    // c is tested first: without that, no accepted control (0) would match a label for which
    // Control gives 0.
    if (c && c == Control("?CRGF:AGRUPA_NG")) {
      if (EntryLookup(c, CRGF.AGRUPA_NG, ACFF.AGR_CPF, ACFF.ACFFLLAVE, kGroupings) == Level::Notify)
        return Level::Notify;
    } else if (c && c == Control("?CallLookup")) {
      LookupButton(CRGF.AGRUPA_NG, ACFF.AGR_CPF, kGroupings);
    }
    // Runs for whichever control was accepted, and after the lookups, so it checks CRGF as they
    // leave it.
    if (billing::RefuseBlankRequired(*this, c) == Level::Notify) return Level::Notify;
    return answer;
  }

  int Kill() override {
    int answer = FormFrame::Kill();
    if (groupingsOpened_) RELATE_ACFF.Close();
    // Cleared so that a second Kill does not close the relation again.
    groupingsOpened_ = false;
    return answer;
  }

 private:
  bool groupingsOpened_ = false;
};

}  // namespace

void FRMCRGF() {
  ReportColumnForm wm;
  RunProcedure(wm);
}

void BRWCRGF() {
  ListFrame::Setup s;
  s.procedureKey = "tevr:BrwCRGF";
  s.window = &res::TEVRA066();
  s.table = "CRGF";
  s.rightsList = {"?Select:2", "?Insert:3", "?Change:3", "?CRGF:TIPO", "?Delete:3", "?Close", "?Help"};
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "CRGF";
  SortOrderSpec byReport = EntryOrder("CRGFLLAVE", "CRGF:TIPO", 1);
  l.orders = {byReport};
  l.fields = {"CRGF:TIPO", "CRGF:RENGLON", "CRGF:COLUMNA_1", "CRGF:COLUMNA_2", "CRGF:AGRUPA_NG"};
  StandardButtons(l);
  ListFrame wm(s);
  // The 1 has to equal the dispatch number StandardButtons stored in the list, which Init hands on
  // as ASKPROCEDURE.
  wm.Calls = {{1, FRMCRGF}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWCRGF;
using tevra::FRMCRGF;
// BRWCRGF is in kMenu, so takeWindowTitles puts its window's title in place of this text when that
// window is found.
TEVRA_EXPORT("TEVR:BRWCRGF@F", BRWCRGF, 5, "Definicion de Informes Columnarios");
// FRMCRGF has no kMenu entry: its menu place stays 0 and this title is kept.
TEVRA_EXPORT("TEVR:FRMCRGF@F", FRMCRGF, 5, "Registro de Informes Columnarios");
