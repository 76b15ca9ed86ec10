// The system variables (FRMVSF): one row, edited in place, created when the
// table is empty.
#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/globals.h"
#include "runtime/values.h"
#include "tevra/billing/billing.h"
#include "tevra/billing/groupings_support.h"
#include "tevra/catalogs/catalogs.h"
#include "tevra/frame/exports.h"
#include "tevra/resources/billing.h"

namespace tevra {

namespace {

constexpr int kCities = 1;  // BRWCIU

class SystemVariablesForm : public billing::BillingForm {
 public:
  using BillingForm::BillingForm;

  void OpeningCode() override {
    gadu::RelationManager& cities = gadu::relate("CIU");
    cities.SetOpenRelated();
    cities.Open();
    citiesOpened_ = true;

    // A caller that asks to view, and a user without rights, only look.
    bool view = REQUEST == ViewRecord || RightsSum == 0;
    gadu::FileManager& vsf = gadu::access("VSF");
    REQUEST = ChangeRecord;
    if (vsf.Sql(kSystemVariablesRow) != Level::Benign) {
      // Whether a row exists is unknown: nothing is saved, so a second row
      // cannot be added over an unreadable one.
      rt::Message(vsf.errorText(), "Atencion", rt::Icon::Exclamation);
      view = true;
    } else if (vsf.Next() != Level::Benign) {
      REQUEST = InsertRecord;
    }
    // Changing the row takes the change right, adding it the add right,
    // as this form's gate read them.
    if ((REQUEST == ChangeRecord && !GateRights.change) || (REQUEST == InsertRecord && !GateRights.add))
      view = true;
    if (view) {
      REQUEST = ViewRecord;
      ActionsSet.Insert = ActionsSet.Change = ActionsSet.Delete = 1;
      ActionsSet.Cancel = 0;
      OkControl = 0;
    } else {
      OkControl = Control("?OK");
      PrimeUpdate();  // the row read (or a blank one to add) is what saves
    }
  }

  int Kill() override {
    int answer = BillingForm::Kill();
    if (citiesOpened_) gadu::relate("CIU").Close();
    citiesOpened_ = false;
    return answer;
  }

 protected:
  int TakeOwnAccepted(int control) override {
    if (control == Control("?VSF:CIUDAD"))
      return EntryLookup(control, VSF.CIUDAD, CIU.CIUDAD, CIU.CIULLAVE, kCities, true);
    if (control == Control("?CallLookup")) LookupButton(VSF.CIUDAD, CIU.CIUDAD, kCities);
    // The workers' default salary: never below zero.
    if (control == Control("?VSF:SAL_MIN") && SalaryBelowZero(*this, control, VSF.SAL_MIN, "Salario Minimo"))
      return Level::Notify;
    if (control == Control("?VSF:COD_MOTIVO")) {
      VSF.COD_MOTIVO = rt::upper(VSF.COD_MOTIVO.clip());
      if (Window) Window->display(control);
    }
    return Level::Benign;
  }

 private:
  bool citiesOpened_ = false;
};

}  // namespace

void FRMVSF() {
  SystemVariablesForm wm({.procedureKey = "Tevr:FrmVSF",
                          .window = &res::TEVRA069(),
                          .table = "VSF",
                          .insertText = "Record Will Be Added",
                          .changeText = "Record Will Be Changed",
                          .rightsList = {"?VSF:CIUDAD", "?CallLookup", "?VSF:SAL_MIN", "?VSF:JORNADA", "?VSF:TP_CL",
                                         "?VSF:COD_MOTIVO", "?VSF:CDG_CPF", "?VSF:TIPO", "?OK", "?Cancel", "?Help"},
                          .resize = {1, 1, 0},
                          .history = &HistoryRecord("VSF"),
                          .historyFields = {{"?VSF:CIUDAD", 2},
                                            {"?VSF:SAL_MIN", 3},
                                            {"?VSF:JORNADA", 4},
                                            {"?VSF:TP_CL", 5},
                                            {"?VSF:COD_MOTIVO", 6},
                                            {"?VSF:CDG_CPF", 7},
                                            {"?VSF:TIPO", 8},
                                            {"?VSF:MNJ_INDEPENDIENTES", 10}}});
  wm.Calls = {{kCities, BRWCIU}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::FRMVSF;
TEVRA_EXPORT("TEVR:FRMVSF@F", FRMVSF, 5, "Registro de Variables");
