// Finishing a contractor's contract on a work: the assignment in COB goes
// into the register of finished contracts once, and only when none of the
// contractor's workers on the work is still active.
#include "gadu/tables/globals.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "roth/roth.h"
#include "runtime/window.h"
#include "framework/windowmanager.h"
#include "tevra/frame/procedure.h"
#include "tevra/works/works.h"

namespace tevra {

namespace {

constexpr const char* kFinishSelect =
    " SELECT SBCT.CNSSBCT,SBCT.IDF_SBC,SBCT.APELLIDO,SBCT.NOMBRE,SBCT.APL_NMB,SBCT.IDF_CTR,SBCT.FCH_ING,"
    "SBCT.FCH_RET  FROM SBCT  WHERE  SBCT.IDF_CTR = ";

bool activeWorker() { return SBCT.FCH_RET.n() <= 0; }

// The contract is already registered (read by the work, the contractor and
// the end date), or the register could not be read: a contract that might
// be there already is not recorded again (the failure is shown).
bool alreadyFinished() {
  CTTM.clear();
  CTTM.CDG_OBR = COB.CDG_OBR;
  CTTM.IDF_CTR = COB.IDF_CTR;
  CTTM.FCH_FNL = COB.FCH_FNL;
  if (ACCESS_CTTM.TryFetch(CTTM.CTTMLLAVE) != gadu::Benign)
    return ReportFailedRead(ACCESS_CTTM, "No se finalizo la obra.");
  rt::Message("Obra Ya Finalizada", "Revise", rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK);
  return true;
}

// Records the assignment, unless an active worker was found.
void recordFinished(std::int32_t activeWorkers) {
  if (activeWorkers > 0) {
    rt::Message("Obra con Trabajadores", "Revise", rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK);
    return;
  }
  CTTM.clear();
  CTTM.CDG_OBR = COB.CDG_OBR;
  CTTM.IDF_CTR = COB.IDF_CTR;
  CTTM.FCH_FNL = COB.FCH_FNL;
  CTTM.VLR_CTR = COB.VLR_CTR;
  CTTM.FCH_INI = COB.FCH_INI;
  CTTM.CDG_OFC = COB.CDG_OFC;
  CTTM.CLF_CTR = COB.CLF_CTR;
  ACCESS_CTTM.Insert();  // a refusal is reported by the file manager
}

bool confirmed(WINDOWMANAGER& wm, int finishButton) {
  int answer = rt::Message("Acepta Finalizacion de Obra - Continuar ?", "Finaliza Obra", rt::Icon::Exclamation,
                           rt::BUTTON_OK | rt::BUTTON_NO, rt::BUTTON_OK);
  if (answer == rt::BUTTON_OK) return true;
  rt::Message("Porceso No Continuado ", "NO Finalizo Obra ", rt::Icon::Information, rt::BUTTON_OK, rt::BUTTON_OK);
  if (finishButton) wm.Select(finishButton);
  return false;
}

}  // namespace

std::string FinishWorkersSql() {
  return std::string(kFinishSelect) + FNSQLFMT(COB.IDF_CTR.clip()) + " AND " + " SBCT.CDG_OBR = " +
         FNSQLFMT(COB.CDG_OBR.clip());
}

void FinishContractBySql(std::string& FinishSqlText, std::int32_t& ActiveWorkerCount) {
  if (alreadyFinished()) return;
  ActiveWorkerCount = 0;
  FinishSqlText = FinishWorkersSql();
  const std::string statement = rt::clip(FinishSqlText);
  gadu::FileManager& sbct = ACCESS_SBCT;
  bool failed = false;
  auto refused = [&] {
    StopRefusedStatement(sbct, "ESE", statement);
    failed = true;
  };
  if (sbct.Sql(statement) != gadu::Benign) {
    refused();
  } else {
    while (sbct.Next() == gadu::Benign) {
      if (activeWorker()) {
        ActiveWorkerCount = 1;
        break;
      }
    }
    if (!failed && sbct.errorCode() != gadu::Err::None && sbct.errorCode() != gadu::Err::NotFound) refused();
  }
  // Workers that could not be looked at might be active: nothing is
  // recorded then.
  if (failed) return;
  recordFinished(ActiveWorkerCount);
}

void FinishContractByKey(std::int32_t& ActiveWorkerCount) {
  if (alreadyFinished()) return;
  ActiveWorkerCount = 0;
  SBCT.clear();
  SBCT.IDF_CTR = COB.IDF_CTR;
  SBCT.CDG_OBR = COB.CDG_OBR;
  const std::string contractor = COB.IDF_CTR.clip(), work = COB.CDG_OBR.clip();
  ACCESS_SBCT.Set(SBCT.SBCTLLAVE5);
  bool walked = true;
  while (walked) {
    if (ACCESS_SBCT.Next() != gadu::Benign) {
      walked = !ACCESS_SBCT.Failed();
      break;
    }
    if (SBCT.IDF_CTR.clip() != contractor || SBCT.CDG_OBR.clip() != work) break;
    if (activeWorker()) {
      ActiveWorkerCount = 1;
      break;
    }
  }
  // Workers that could not be looked at might be active: nothing is
  // recorded then.
  if (!walked) {
    ReportFailedRead(ACCESS_SBCT, "No se finalizo la obra.");
    return;
  }
  recordFinished(ActiveWorkerCount);
}

void ConfirmFinishBySql(WINDOWMANAGER& wm, int finishButton, std::string& FinishSqlText,
                        std::int32_t& ActiveWorkerCount) {
  if (confirmed(wm, finishButton)) FinishContractBySql(FinishSqlText, ActiveWorkerCount);
}

void ConfirmFinishByKey(WINDOWMANAGER& wm, int finishButton, std::int32_t& ActiveWorkerCount) {
  if (confirmed(wm, finishButton)) FinishContractByKey(ActiveWorkerCount);
}

bool MayFinishContracts(const Frame& window) {
  return window.REQUEST != ViewRecord && window.GateRights.change;
}

}  // namespace tevra
