// FRMSBCTCOB: the worker form for the contractor-work assignment highlighted
// by its caller (in COB, with its contractor in CTT and its work in OBR).
// A new worker takes that assignment when the new-worker check accepts its
// identity number.
#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "runtime/window.h"
#include "tevra/catalogs/catalogs.h"
#include "tevra/frame/exports.h"
#include "tevra/resources/workers.h"
#include "tevra/workers/worker_form_shared.h"
#include "tevra/workers/workers.h"

namespace tevra {

namespace {

class WorkerWorkForm : public workers::WorkerForm {
 public:
  using WorkerForm::WorkerForm;

  void PrimeFields() override {
    WorkerForm::PrimeFields();
    // Ask leaves this value alone on an insert, so without the clear it would still hold the
    // identity number of a worker edited earlier on the same thread.
    Globals().SavedWorkerId.clear();
  }

  int Ask() override {
    ThreadGlobals& g = Globals();
    // Saved before the base Ask runs, because from then on SBCT holds what the user types and the
    // earlier date and salary can no longer be read from it.
    g.SavedWithdrawalDate = static_cast<std::int32_t>(SBCT.FCH_RET.n());
    g.SavedSalary = SBCT.SLR_MNS.real();
    if (REQUEST != InsertRecord) {
      // The number as it stood on entry is what TakeAccepted compares with. The four related
      // records are then read from the worker's codes; a code with no row leaves its record
      // cleared, so nothing of a previous worker stays on the window.
      g.SavedWorkerId = rt::u8cut(SBCT.IDF_SBC.clip(), 12);
      ReadOrClear(CTT, CTT.IDF_CTR, SBCT.IDF_CTR, CTT.CTTLLAVE);
      ReadOrClear(OBR, OBR.CDG_OBR, SBCT.CDG_OBR, OBR.OBRLLAVE);
      ReadOrClear(OFC, OFC.CDG_OFC, SBCT.CDG_OFC, OFC.OFCLLAVE);
      ReadOrClear(CDS, CDS.CDG_CDS, SBCT.CDG_CDS, CDS.CDSLLAVE);
      if (Window) Window->display();
    }
    return WorkerForm::Ask();
  }

  int TakeAccepted() override {
    int answer = WorkerForm::TakeAccepted();
    const int accepted = ACCEPTED();
    if (!accepted) return answer;
    if (accepted == Control("?SBCT:IDF_SBC")) {
      if (ValidateNewWorker(accepted) == Level::Notify) return Level::Notify;
      if (REQUEST == ChangeRecord && !InAcceptAll() && SBCT.IDF_SBC.clip() != Globals().SavedWorkerId.clip())
        rt::Message("Se intenta Cambiar Codigo de Trabajador", "Atencion", rt::Icon::Information, rt::BUTTON_OK,
                    rt::BUTTON_OK);
    } else if (auto common = TakeCommonAccepted(accepted, kCommonControls, answer)) {
      return *common;
    }
    return answer;
  }

  // Only the full name is set here: no update stamp and no withdrawal row
  // (a withdrawal reaches the register through its confirmation). A new
  // worker needs its identity number and an assignment, and no person is
  // registered twice on the assignment.
  int TakeCompleted() override {
    if (REQUEST != InsertRecord && REQUEST != ChangeRecord) return WorkerForm::TakeCompleted();
    const int identity = Control("?SBCT:IDF_SBC");
    if (!IdentityGivenAndAllAccepted(identity)) return Level::Notify;
    // A new worker is registered on its caller's assignment by the check of
    // its identity number; without one there it is not saved.
    if (REQUEST == InsertRecord && SBCT.CDG_OBR.blank()) {
      rt::Message("Obra no Indicada Revise", "", rt::Icon::Information, rt::BUTTON_OK, rt::BUTTON_OK);
      Select(identity);
      return Level::Notify;
    }
    if (RepeatedOnAssignment(identity)) return Level::Notify;
    SBCT.APL_NMB = gadu::workers::workerFullName(SBCT.APELLIDO.clip(), SBCT.NOMBRE.clip());
    if (SaveRecord() != Level::Benign) return Level::Notify;
    if (S.history) *S.history = ACCESS_SBCT.record();
    SetResponse(RequestCompleted);
    return Level::Benign;
  }

 private:
  static constexpr CommonControls kCommonControls = {"?CallLookup", 1, "?Button13", "?CallLookup:2", 2,
                                                     "?CallLookup:3", 3, "?CallLookup:5", 4, "?CallLookup:6", 5};
};

}  // namespace

void FRMSBCTCOB() {
  WorkerWorkForm wm(
      {.procedureKey = "tevr:FrmSBCTCOB",
       .window = &res::TEVRA045(),
       .table = "SBCT",
       .insertText = "Insertando Subcontratistas",
       .changeText = "Cambiando Subcontratistas",
       .rightsList = {"?SBCT:IDF_SBC",  "?SBCT:APELLIDO", "?SBCT:NOMBRE",    "?Button5",       "?Button6",
                      "?SBCT:CDG_CCF",  "?CallLookup",    "?Button8",        "?Button7",       "?SBCT:NRO_BNF",
                      "?SBCT:DRC_SBC",  "?SBCT:TLF_SBC",  "?SBCT:HRS_DIA",   "?SBCT:TP_CL",    "?Button13",
                      "?SBCT:SLR_MNS",  "?SBCT:IND_P_LIQ", "?SBCT:CDG_OFC",  "?CallLookup:2",  "?SBCT:CDG_CDS",
                      "?CallLookup:3",  "?SBCT:BANCO",    "?CallLookup:5",   "?SBCT:SUCURSAL", "?SBCT:CTA_BCO",
                      "?SBCT:TP_CONTR", "?CallLookup:6",  "?OK",             "?Cancel",        "?Help"},
       .history = &HistoryRecord("SBCT"),
       .historyFields = {{"?SBCT:IDF_SBC", 2},   {"?SBCT:APELLIDO", 3},  {"?SBCT:NOMBRE", 4},
                         {"?SBCT:FCH_ING", 7},   {"?SBCT:FCH_RET", 8},   {"?SBCT:CDG_CCF", 17},
                         {"?SBCT:FCH_NCM", 9},   {"?SBCT:FCH_CMF", 18},  {"?SBCT:NRO_BNF", 19},
                         {"?SBCT:SUBSEMBARGO", 26}, {"?SBCT:DRC_SBC", 10}, {"?SBCT:TLF_SBC", 11},
                         {"?SBCT:HRS_DIA", 12},  {"?SBCT:TP_CL", 13},    {"?SBCT:SLR_MNS", 15},
                         {"?SBCT:IND_P_LIQ", 24}, {"?SBCT:CDG_OFC", 22}, {"?SBCT:CLF_SBC", 21},
                         {"?SBCT:IDF_CNT", 23},  {"?SBCT:CDG_CDS", 16},  {"?SBCT:INDCONST", 25},
                         {"?SBCT:IDF_PAP", 20},  {"?SBCT:BANCO", 27},    {"?SBCT:SUCURSAL", 28},
                         {"?SBCT:CTA_BCO", 29},  {"?SBCT:TP_CONTR", 32}, {"?SBCT:PROP_CTA", 31},
                         {"?SBCT:TIPO_CTA", 30}}},
      {"BCO", "CCFF", "CDS", "COB", "CTB", "EMP", "NMN", "VSF", "WQBS"});
  // Lookups 2 and 3 are called directly, while 1, 4 and 5 go through exported symbols; together
  // they cover the five numbers given to TakeCommonAccepted.
  wm.Calls = {{2, BRWOFC}, {3, BRWCDS}};
  wm.CallSymbols = {{1, "TEVR:BRWCCFF@F"}, {4, "FENTA:BRWBCO"}, {5, "LIRB:BRWCTB"}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::FRMSBCTCOB;
TEVRA_EXPORT("TEVR:FRMSBCTCOB@F", FRMSBCTCOB, 4, "Registro de Trabajadores por Obra Contratista");
