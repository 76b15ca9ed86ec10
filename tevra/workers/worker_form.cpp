// FRMSBCT: the worker form. Registers a person with a contractor on a work;
// a save of a worker with a withdrawal date also writes a row of the
// withdrawal register, in the same transaction as the worker.
#include <string>
#include <utility>
#include <vector>

#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/globals.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "roth/roth.h"
#include "runtime/window.h"
#include "tevra/catalogs/catalogs.h"
#include "tevra/frame/exports.h"
#include "tevra/resources/workers.h"
#include "tevra/workers/worker_form_shared.h"
#include "tevra/workers/workers.h"

namespace tevra {

namespace {

class WorkerFormSbct : public workers::WorkerForm {
 public:
  using WorkerForm::WorkerForm;

  // Workers are never deleted here: the request is refused before anything
  // is opened.
  int Init() override {
    // The global request is looked at before WorkerForm::Init runs. Request and response are both
    // set to 0, so the caller does not take the refusal for a completed deletion and no later
    // procedure inherits the delete request.
    if (GlobalRequest() == DeleteRecord) {
      if (ERRORCLASS* e = ActiveErrorManager()) e->SetProcedureName(ProcedureKey);
      REQUEST = DeleteRecord;
      SetGlobalRequest(0);
      SetGlobalResponse(0);
      rt::Message("No se pueden borrar Trabajadores", "Atencion", rt::Icon::Question, rt::BUTTON_OK,
                  rt::BUTTON_OK);
      return Level::Fatal;
    }
    return WorkerForm::Init();
  }

  void OpeningCode() override {
    WorkerForm::OpeningCode();
    // The contractor and work entries are enabled here whatever state the window gave them. A
    // label for which Control answers 0 is skipped.
    for (const char* label : {"?SBCT:IDF_CTR:PROMPT", "?SBCT:IDF_CTR", "?CallLookup", "?SBCT:CDG_OBR:PROMPT",
                              "?SBCT:CDG_OBR", "?CallLookup:5"})
      if (int n = Control(label)) Window->at(n).disabled = false;
  }

  int Ask() override {
    ThreadGlobals& g = Globals();
    g.SavedWithdrawalDate = static_cast<std::int32_t>(SBCT.FCH_RET.n());
    g.SavedSalary = SBCT.SLR_MNS.real();
    g.SavedWorkerId = rt::u8cut(SBCT.IDF_SBC.clip(), 12);
    ReadOrClear(CTT, CTT.IDF_CTR, SBCT.IDF_CTR, CTT.CTTLLAVE);
    ReadOrClear(OBR, OBR.CDG_OBR, SBCT.CDG_OBR, OBR.OBRLLAVE);
    ReadOrClear(OFC, OFC.CDG_OFC, SBCT.CDG_OFC, OFC.OFCLLAVE);
    ReadOrClear(CDS, CDS.CDG_CDS, SBCT.CDG_CDS, CDS.CDSLLAVE);
    COB.clear();
    COB.CDG_OBR = SBCT.CDG_OBR;
    COB.IDF_CTR = SBCT.IDF_CTR;
    if (ACCESS_COB.TryFetch(COB.COBLLAVE) != gadu::Benign) {
      ReportFailedRead(ACCESS_COB);
      COB.clear();
    }
    if (Window) Window->display();
    return WorkerForm::Ask();
  }

  int TakeAccepted() override {
    if (ACCEPTED() && ACCEPTED() == Control("?OK") && SBCT.CDG_OBR.blank()) {
      workMissing();
      return Level::Notify;
    }
    int answer = WorkerForm::TakeAccepted();
    const int accepted = ACCEPTED();
    if (!accepted) return answer;
    if (accepted == Control("?SBCT:IDF_SBC")) {
      identityAccepted();
    } else if (accepted == Control("?SBCT:IDF_CTR")) {
      if (EntryLookup(accepted, SBCT.IDF_CTR, CTT.IDF_CTR, CTT.CTTLLAVE, 1) == Level::Notify) return Level::Notify;
      return contractorAccepted();
    } else if (accepted == Control("?CallLookup")) {
      LookupButton(SBCT.IDF_CTR, CTT.IDF_CTR, 1);
      return contractorAccepted();
    } else if (accepted == Control("?SBCT:CDG_OBR")) {
      COB.IDF_CTR = SBCT.IDF_CTR;
      if (EntryLookup(accepted, SBCT.CDG_OBR, COB.CDG_OBR, COB.COBLLAVE1, 2) == Level::Notify)
        return Level::Notify;
      return ValidateNewWorker(Control("?SBCT:IDF_SBC"));
    } else if (accepted == Control("?CallLookup:5")) {
      COB.IDF_CTR = SBCT.IDF_CTR;
      COB.CDG_OBR = SBCT.CDG_OBR;
      LookupButton(SBCT.CDG_OBR, COB.CDG_OBR, 2);
      return ValidateNewWorker(Control("?SBCT:IDF_SBC"));
    } else if (auto common = TakeCommonAccepted(accepted, kCommonControls, answer)) {
      return *common;
    }
    return answer;
  }

  // The worker is named and stamped; a withdrawn worker's row of the
  // withdrawal register is written with it, all or nothing.
  int TakeCompleted() override {
    if (REQUEST != InsertRecord && REQUEST != ChangeRecord) return WorkerForm::TakeCompleted();
    const int identity = Control("?SBCT:IDF_SBC");
    if (!IdentityGivenAndAllAccepted(identity)) return Level::Notify;
    // The checks of the pass may have changed the work (a contractor's
    // assignment): a worker is never saved without one.
    if (SBCT.CDG_OBR.blank()) {
      workMissing();
      return Level::Notify;
    }
    if (RepeatedOnAssignment(identity)) return Level::Notify;
    SBCT.APL_NMB = gadu::workers::workerFullName(SBCT.APELLIDO.clip(), SBCT.NOMBRE.clip());
    SBCT.FCH_MOD = static_cast<std::int64_t>(rt::Today());
    SBCT.USUARIO = GLO.USUARIO;
    // The register gets a row when the withdrawal date is new or changed;
    // saving a withdrawn worker again for anything else adds none.
    const bool withdrawn = SBCT.FCH_RET.n() >= 1 && SBCT.FCH_RET.n() != Globals().SavedWithdrawalDate;
    std::string health, risk, pension;
    if (withdrawn && !affiliationEntities(health, risk, pension)) return Level::Notify;

    gadu::FileManager& file = ACCESS_SBCT;
    gadu::Record& rec = file.record();
    const std::int64_t rowId = rec.rowId, rowVersion = rec.rowVersion;
    const std::int64_t consecutive = SBCT.CNSSBCT.n();
    int rc = Level::Benign;
    std::string registerError;
    {
      gadu::Transaction t;
      rc = REQUEST == InsertRecord ? file.TryInsert() : file.TryUpdate();
      if (rc == Level::Benign && withdrawn) {
        // After the worker's own write: the row carries its consecutive.
        gadu::workers::copyWorkerByName(SMR, SBCT);
        SMR.EPS.setCut(health);
        SMR.ARP.setCut(risk);
        SMR.AFP.setCut(pension);
        ReadOrClear(OBR, OBR.CDG_OBR, SBCT.CDG_OBR, OBR.OBRLLAVE);
        SMR.DSC_OBR = OBR.DSC_OBR;
        // The register names the work: one that could not be read is not
        // written blank.
        if (ACCESS_OBR.Failed())
          registerError = FailedReadText(ACCESS_OBR);
        else if (ACCESS_SMR.TryInsert() != Level::Benign)
          registerError = ACCESS_SMR.errorText();
      }
      if (rc == Level::Benign && registerError.empty()) t.commit();
    }
    if (rc != Level::Benign || !registerError.empty()) {
      // Rolled back: the record is again the one read.
      rec.rowId = rowId;
      rec.rowVersion = rowVersion;
      SBCT.CNSSBCT = consecutive;
      std::string text = rc != Level::Benign ? file.errorText()
                                             : "No se pudo grabar el retiro del trabajador " + SBCT.IDF_SBC.clip() +
                                                   "; el trabajador no se grabó: " + registerError;
      if (gadu::ErrorSink* sink = file.errors() ? file.errors() : Errors)
        sink->report(Level::Notify, text);
      else
        rt::Message(text, "Registro de Trabajadores", rt::Icon::Exclamation);
      return Level::Notify;
    }
    if (S.history) *S.history = rec;
    SetResponse(RequestCompleted);
    return Level::Benign;
  }

 private:
  static constexpr CommonControls kCommonControls = {"?CallLookup:6", 3, "?Button15", "?CallLookup:2", 4,
                                                     "?CallLookup:3", 5, "?CallLookup:7", 6, "?CallLookup:8", 7};

  void workMissing() {
    rt::Message("Obra no Indicada Revise", "", rt::Icon::Information, rt::BUTTON_OK, rt::BUTTON_OK);
    Select(Control("?SBCT:IDF_CTR"));
  }

  // Warns but does not refuse. A changed number on an existing worker brings a notice; on a new
  // one the register is searched, and the search runs only after the two cheaper conditions hold.
  void identityAccepted() {
    ThreadGlobals& g = Globals();
    if (InAcceptAll()) return;  // warnings only: shown when the entry is accepted
    const bool changed = SBCT.IDF_SBC.clip() != g.SavedWorkerId.clip();
    if (REQUEST == ChangeRecord && changed)
      rt::Message("Se intenta Cambiar Codigo de Trabajador", "Atencion", rt::Icon::Information, rt::BUTTON_OK,
                  rt::BUTTON_OK);
    if (REQUEST == InsertRecord && changed && IdentityRegistered()) {
      rt::Message("Trabajador YA existe ", g.SavedWorkerId.clip() + " " + SBCT.APL_NMB.clip(), rt::Icon::Question,
                  rt::BUTTON_OK, rt::BUTTON_OK);
      // With the saved number empty, any typed number differs from it, so ValidateNewWorker runs
      // the full check once a contractor or work is accepted.
      g.SavedWorkerId.clear();
    }
  }

  int contractorAccepted() {
    // A new worker's assignment is its contractor's: one left in COB by a
    // work chosen for another contractor is replaced by this contractor's
    // assignment on that work, or by none (the work is chosen again), so the
    // check neither registers the worker there nor puts that contractor back.
    if (REQUEST == InsertRecord && !SBCT.IDF_CTR.blank() && !COB.CDG_OBR.blank() &&
        COB.IDF_CTR.clip() != SBCT.IDF_CTR.clip()) {
      const std::string work = COB.CDG_OBR.clip();
      COB.clear();
      COB.IDF_CTR = SBCT.IDF_CTR;
      COB.CDG_OBR = work;
      if (ACCESS_COB.TryFetch(COB.COBLLAVE1) != gadu::Benign) {
        // Not read is not "no assignment": the work stays as it was.
        if (ReportFailedRead(ACCESS_COB)) {
          Select(Control("?SBCT:IDF_CTR"));
          return Level::Notify;
        }
        COB.clear();
      }
    }
    SBCT.CDG_OBR = COB.CDG_OBR;
    if (CTT.FCH_RET.n() > 0 && !InAcceptAll())
      rt::Message("Contratista Retirado ", "Revise ", rt::Icon::Information, rt::BUTTON_OK, rt::BUTTON_OK);
    return ValidateNewWorker(Control("?SBCT:IDF_SBC"));
  }

  // The entity codes of the worker's affiliations by the type letter of
  // their service; false, said, when the query was refused or a service
  // could not be read.
  bool affiliationEntities(std::string& health, std::string& risk, std::string& pension) {
    ESE.clear();
    Statement = "SELECT * FROM ESE  WHERE   ESE.EMPLEADO = " + FNSQLFMT(SBCT.CODIGOEMP.clip());
    const std::string statement = rt::clip(Statement);
    gadu::FileManager& ese = ACCESS_ESE;
    if (ese.Sql(statement) != gadu::Benign) {
      StopRefusedStatement(ese, "ESE", statement);
      return false;
    }
    // The affiliations are read first: each one's service is read after.
    std::vector<std::pair<std::string, std::string>> affiliations;  // service, entity
    while (ese.Next() == gadu::Benign) affiliations.emplace_back(ESE.SERVICIO.clip(), ESE.EMP_SS.clip());
    if (ese.Failed()) {
      StopRefusedStatement(ese, "ESE", statement);
      return false;
    }
    for (const auto& [service, entity] : affiliations) {
      SER.clear();
      SER.SERVICIO = service;
      if (ACCESS_SER.TryFetch(SER.SERLLAVE) != gadu::Benign) {
        if (ReportFailedRead(ACCESS_SER, "El trabajador no se grabo.")) return false;
        SER.clear();
      }
      const std::string type = SER.TIPO.clip();
      if (type == "P")
        pension = entity;
      else if (type == "S")
        health = entity;
      else if (type == "R")
        risk = entity;
    }
    return true;
  }
};

}  // namespace

void FRMSBCT() {
  WorkerFormSbct wm(
      {.procedureKey = "tevr:FrmSBCT",
       .window = &res::TEVRA025(),
       .table = "SBCT",
       .insertText = "Insertando Subcontratistas",
       .changeText = "Cambiando Subcontratistas",
       .rightsList = {"?SBCT:IDF_SBC",  "?SBCT:APELLIDO", "?SBCT:NOMBRE",   "?SBCT:IDF_CTR",   "?CallLookup",
                      "?SBCT:CDG_OBR",  "?CallLookup:5",  "?Button5",       "?Button6",        "?SBCT:CDG_CCF",
                      "?CallLookup:6",  "?Button8",       "?Button7",       "?SBCT:NRO_BNF",   "?SBCT:DRC_SBC",
                      "?SBCT:TLF_SBC",  "?SBCT:HRS_DIA",  "?SBCT:TP_CL",    "?Button15",       "?SBCT:SLR_MNS",
                      "?SBCT:IND_P_LIQ", "?SBCT:CDG_OFC", "?CallLookup:2",  "?SBCT:CDG_CDS",   "?CallLookup:3",
                      "?SBCT:BANCO",    "?CallLookup:7",  "?SBCT:SUCURSAL", "?SBCT:CTA_BCO",   "?SBCT:TP_CONTR",
                      "?CallLookup:8",  "?OK",            "?Cancel",        "?Help"},
       .history = &HistoryRecord("SBCT"),
       .historyFields = {{"?SBCT:IDF_SBC", 2},   {"?SBCT:APELLIDO", 3},  {"?SBCT:NOMBRE", 4},
                         {"?SBCT:IDF_CTR", 6},   {"?SBCT:CDG_OBR", 14},  {"?SBCT:FCH_ING", 7},
                         {"?SBCT:FCH_RET", 8},   {"?SBCT:CDG_CCF", 17},  {"?SBCT:FCH_NCM", 9},
                         {"?SBCT:FCH_CMF", 18},  {"?SBCT:NRO_BNF", 19},  {"?SBCT:SUBSEMBARGO", 26},
                         {"?SBCT:DRC_SBC", 10},  {"?SBCT:TLF_SBC", 11},  {"?SBCT:HRS_DIA", 12},
                         {"?SBCT:TP_CL", 13},    {"?SBCT:SLR_MNS", 15},  {"?SBCT:IND_P_LIQ", 24},
                         {"?SBCT:CDG_OFC", 22},  {"?SBCT:CDG_CDS", 16},  {"?SBCT:CLF_SBC", 21},
                         {"?SBCT:IDF_CNT", 23},  {"?SBCT:INDCONST", 25}, {"?SBCT:IDF_PAP", 20},
                         {"?SBCT:BANCO", 27},    {"?SBCT:SUCURSAL", 28}, {"?SBCT:CTA_BCO", 29},
                         {"?SBCT:TP_CONTR", 32}, {"?SBCT:PROP_CTA", 31}, {"?SBCT:TIPO_CTA", 30}}},
      {"BCO", "CCFF", "CDS", "COB", "CTB", "EMP", "NMN", "SER", "SMR", "VSF", "WQBS"});
  wm.Calls = {{4, BRWOFC}, {5, BRWCDS}};
  wm.CallSymbols = {{1, "TEVR:BRWCTT@F"}, {2, "PILO:SLCCOB"}, {3, "TEVR:BRWCCFF@F"}, {6, "FENTA:BRWBCO"},
                    {7, "LIRB:BRWCTB"}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::FRMSBCT;
TEVRA_EXPORT("TEVR:FRMSBCT@F", FRMSBCT, 4, "Registro de Trabajadores");
