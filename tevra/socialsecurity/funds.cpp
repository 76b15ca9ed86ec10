// Compensation funds and their family-subsidy parameters: the browse of the
// funds with, below, the parameter rows of the highlighted fund (BRWCCFF),
// the fund form (FRMCCFF) and the parameter form (FRMPSF).
#include "gadu/tables/catalogs.h"
#include "gadu/tables/socialsecurity.h"
#include "kajto/kajto.h"
#include "runtime/values.h"
#include "tevra/catalogs/catalogs.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/socialsecurity.h"
#include "tevra/socialsecurity/socialsecurity.h"

namespace tevra {

namespace {

// The dispatch number of the city list: Calls binds it to BRWCIU and both lookups pass it, so the
// three uses must agree.
constexpr int kCities = 1;

// The entry form for one fund. Beyond the frame's own work it opens the cities and checks the
// typed city against them, or lets the user pick one with the lookup button.
class FundForm : public FormFrame {
 public:
  FundForm()
      : FormFrame({.procedureKey = "Tevr:FrmCCFF",
                   .window = &res::TEVRA026(),
                   .table = "CCFF",
                   .openRelated = true,
                   .insertText = "Insertando Cajas de Compensacion",
                   .changeText = "Cambiando Cajas de Compensacion",
                   .rightsList = {"?CCFF:CDG_CCF", "?CCFF:DSC_CCF", "?CCFF:DRC_CCF", "?CCFF:CIU_UBC", "?CallLookup",
                                  "?CCFF:NRO_TLF", "?CCFF:NRO_FAX", "?OK", "?Cancel", "?Help"},
                   .history = &HistoryRecord("CCFF"),
                   .historyFields = {{"?CCFF:CDG_CCF", 1},
                                     {"?CCFF:DSC_CCF", 2},
                                     {"?CCFF:DRC_CCF", 3},
                                     {"?CCFF:CIU_UBC", 4},
                                     {"?CCFF:NRO_TLF", 5},
                                     {"?CCFF:NRO_FAX", 6}}}) {
    Calls = {{kCities, BRWCIU}};
  }

  // The cities are opened here, apart from the form's own table. The flag is set last, so Kill
  // closes them once and just when this step ran to its end.
  void OpeningCode() override {
    RELATE_CIU.SetOpenRelated();
    RELATE_CIU.Open();
    citiesOpened_ = true;
  }

  int TakeAccepted() override {
    int answer = FormFrame::TakeAccepted();
    int c = ACCEPTED();
    if (!c) return answer;
    if (c == Control("?CCFF:CIU_UBC")) {
      // In the pass over all entries for a delete the city is left unchecked, since the row is
      // going away whatever its city.
      if (InAcceptAll() && REQUEST == DeleteRecord) return answer;
      return EntryLookup(c, CCFF.CIU_UBC, CIU.CIUDAD, CIU.CIULLAVE, kCities);
    }
    if (c == Control("?CallLookup")) LookupButton(CCFF.CIU_UBC, CIU.CIUDAD, kCities);
    return answer;
  }

  int Kill() override {
    if (citiesOpened_) {
      RELATE_CIU.Close();
      citiesOpened_ = false;
    }
    return FormFrame::Kill();
  }

 private:
  bool citiesOpened_ = false;
};

// Whether a required entry holds nothing: a blank text, or a number or
// date that is zero.
bool blankRequired(const rt::Window& w, int control) {
  const rt::Control& c = const_cast<rt::Window&>(w).at(control);
  if (!c.def || !c.def->required || !c.variable) return false;
  std::string value = rt::clip(c.variable->get());
  if (c.variable->date()) return value.empty() || value == "0";
  if (!c.variable->numeric()) return value.empty();
  // A number counts as blank when it has no digit other than 0: "0.00" and an empty text get
  // through the loop and give true, while "0.50" stops at the 5 and gives false.
  for (char ch : value)
    if (ch != '0' && ch != '.' && ch != '-' && ch != ' ' && ch != '+') return false;
  return true;
}

// The entry form for one parameter row. On an insert the fund code is checked, copied from the
// CCFF buffer and set again on completion, so that buffer must still hold the highlighted fund
// when the form opens.
class SubsidyForm : public FormFrame {
 public:
  SubsidyForm()
      : FormFrame({.procedureKey = "Tevr:frmPSF",
                   .window = &res::TEVRA028(),
                   .table = "PSF",
                   .openRelated = true,
                   .insertText = "Insertando Subsidio Familiar",
                   .changeText = "Cambiando Subsidio Familiar",
                   .rightsList = {"?PSF:FCH_SBS", "?Button4", "?PSF:SBS_BNF", "?PSF:MXM_SLR", "?PSF:DIA_MIN", "?OK",
                                  "?Cancel", "?Help"},
                   .history = &HistoryRecord("PSF"),
                   .historyFields = {{"?PSF:CDG_CCF", 1},
                                     {"?PSF:FCH_SBS", 2},
                                     {"?PSF:SBS_BNF", 3},
                                     {"?PSF:MXM_SLR", 4},
                                     {"?PSF:DIA_MIN", 5}}}) {}

  // A new row needs a fund highlighted in the funds list: without one the
  // form does not open for an insert.
  int PrimeUpdate() override {
    // Changing or deleting passes, because the stored row already carries its fund code.
    if (REQUEST == InsertRecord && CCFF.CDG_CCF.blank()) {
      rt::Message("Seleccione primero una Caja de Compensacion", "Atencion", rt::Icon::Exclamation, rt::BUTTON_OK,
                  rt::BUTTON_OK);
      return Level::Notify;
    }
    return FormFrame::PrimeUpdate();
  }

  // A new row belongs to the fund highlighted in the funds list.
  void PrimeFields() override {
    PSF.CDG_CCF = CCFF.CDG_CCF;
    // A private copy, because recalling history can overwrite PSF:CDG_CCF, which is history field
    // 1. TakeCompleted puts this copy back before the frame finishes the insert.
    fund_ = CCFF.CDG_CCF.str();
    FormFrame::PrimeFields();
  }

  int TakeAccepted() override {
    int answer = FormFrame::TakeAccepted();
    int c = ACCEPTED();
    if (!c) return answer;
    if (c == Control("?Button4")) {
      // Update brings the typed date into PSF first, so the calendar starts from what is on screen
      // and not from an older value.
      Update();
      PSF.FCH_SBS = static_cast<std::int64_t>(O_CALENDAR(static_cast<std::int32_t>(PSF.FCH_SBS.n())));
      if (Window) Window->display();
      return answer;
    }
    // Required entries are checked in the pass over all entries and not on leaving a field, so the
    // user may move about a half-filled form. A zero is refused like a blank, and a delete skips
    // the check.
    if (InAcceptAll() && REQUEST != DeleteRecord && Window && blankRequired(*Window, c)) {
      rt::Message("Debe indicar un valor en este campo", "Revise", rt::Icon::Exclamation);
      Select(c);
      return Level::Notify;
    }
    return answer;
  }

  // The fund of a new row is the one it was primed with, whatever the
  // recalled values put there.
  int TakeCompleted() override {
    if (REQUEST == InsertRecord) PSF.CDG_CCF = fund_;
    return FormFrame::TakeCompleted();
  }

 private:
  std::string fund_;
};

}  // namespace

void FRMCCFF() {
  FundForm wm;
  RunProcedure(wm);
}

void FRMPSF() {
  SubsidyForm wm;
  RunProcedure(wm);
}

void BRWCCFF() {
  ListFrame::Setup s;
  s.procedureKey = "Tevr:BrwCCFF";
  s.window = &res::TEVRA027();
  s.table = "CCFF";
  s.openRelated = true;
  s.resize = {1, 1, 0};
  s.rightsList = {"?Select:2", "?CCFF:CDG_CCF", "?Insert",   "?Change",   "?Delete",
                  "?Close",    "?Help",         "?Insert:2", "?Change:2", "?Delete:2"};
  // The funds list is filled in completely before the next emplace_back, because adding an element
  // to a vector may move the earlier ones and leave this reference dangling.
  ListSpec& funds = s.lists.emplace_back();
  funds.list = "?BROWSE:1";
  funds.table = "CCFF";
  SortOrderSpec byFund = EntryOrder("CCFFLLAVE", "CCFF:CDG_CCF", 1, {1, 3});
  funds.orders = {byFund};
  funds.fields = {"CCFF:CDG_CCF", "CCFF:DSC_CCF", "CCFF:DRC_CCF", "CCFF:CIU_UBC", "CCFF:NRO_TLF", "CCFF:NRO_FAX"};
  StandardButtons(funds, 1, "");
  ListSpec& params = s.lists.emplace_back();
  params.parentMissing = "Seleccione primero una Caja de Compensacion";
  params.list = "?LIST:2";
  params.table = "PSF";
  SortOrderSpec byDate = LocatorOrder("PSFLLAVE", Locator::Step, nullptr, "PSF:FCH_SBS", 1);
  // The range ties the rows to the fund in CCFF through their fund code. Without it the lower list
  // would not follow the highlighted fund.
  byDate.rangeField = "PSF:CDG_CCF";
  byDate.rangeParent = "CCFF";
  params.orders = {byDate};
  params.fields = {"PSF:FCH_SBS", "PSF:SBS_BNF", "PSF:MXM_SLR", "PSF:DIA_MIN", "PSF:MES_RET"};
  params.insert = "?Insert:2";
  params.change = "?Change:2";
  params.remove = "?Delete:2";
  // Matches the 2 in wm.Calls, which runs FRMPSF; the funds list uses 1 for FRMCCFF. Changing one
  // side alone would open the wrong form.
  params.dispatch = 2;
  params.toolbar = false;
  ListFrame wm(s);
  wm.Calls = {{1, FRMCCFF}, {2, FRMPSF}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWCCFF;
using tevra::FRMCCFF;
using tevra::FRMPSF;
TEVRA_EXPORT("TEVR:BRWCCFF@F", BRWCCFF, 3, "Cajas de Compensacion");
TEVRA_EXPORT("TEVR:FRMCCFF@F", FRMCCFF, 3, "Registro de Cajas de Compensacion");
TEVRA_EXPORT("TEVR:FRMPSF@F", FRMPSF, 3, "Registro de Parametros del Subsidio Familiar");
