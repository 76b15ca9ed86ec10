/*
 * Base behaviour of the worker forms, working on the shared table records (SBCT for the worker,
 * VSF, COB, NOM, BCU and others for lookups) rather than on copies of its own. PrimeUpdate opens
 * the extra tables and loads VSF before the record is primed, since PrimeFields takes defaults
 * from VSF. While the window runs, a derived form passes accepted controls to TakeCommonAccepted,
 * which leads to the lookups and the payroll and bank checks. SavedWorkerId in the thread globals
 * links the checks: blanking it makes the new-worker check run again. Kill runs the payroll
 * synchronisation after a completed save, then closes the tables.
 */
#include "tevra/workers/worker_form_shared.h"

#include <cstdlib>

#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "kajto/kajto.h"
#include "roth/roth.h"
#include "runtime/values.h"
#include "runtime/window.h"
#include "tevra/billing/billing.h"

namespace tevra::workers {

namespace {
// A column of WQBS read as a number (0 when it holds none).
long long columnNumber(const gadu::Field& column) {
  // Leading digits are enough: "12 x" gives 12, while "x12" gives 0 because strtoll consumes
  // nothing and leaves end at the start. Callers count only values above 0 as rows.
  std::string t = rt::trim(column.clip());
  if (t.empty()) return 0;
  char* end = nullptr;
  long long n = std::strtoll(t.c_str(), &end, 10);
  return end && end != t.c_str() ? n : 0;
}
}  // namespace

WorkerForm::WorkerForm(Setup setup, std::vector<std::string> otherTables)
    : FormFrame(std::move(setup)), others_(std::move(otherTables)) {}

// Reached from both PrimeUpdate and OpeningCode, so whichever comes second does nothing. The two
// flags are separate because Kill resets only othersOpened_: tables opened again after a Kill do
// not cause a second read of the variables.
void WorkerForm::OpenOtherTables() {
  if (!othersOpened_) {
    for (const std::string& t : others_) gadu::relate(t).Open();
    othersOpened_ = true;
  }
  if (!variablesRead_) {
    variablesRead_ = true;
    LoadVariables();
  }
}

// Both a refused statement and an absent row leave VSF cleared, so PrimeFields never takes values
// left there by an earlier read; only the refusal is shown.
void WorkerForm::LoadVariables() {
  Statement = kSystemVariablesRow;  // the row the system-variables form keeps
  gadu::FileManager& vsf = ACCESS_VSF;
  if (vsf.Sql(rt::clip(Statement)) != gadu::Benign) {
    rt::Stop(std::to_string(static_cast<int>(vsf.errorCode())) + " " + vsf.errorText());
    VSF.clear();
  } else if (vsf.Next() != gadu::Benign) {
    VSF.clear();
  }
  if (Window) Window->display();
}

// The system variables are read before the record is primed, whatever the
// request; in view mode the record is not primed and they are read when the
// window opens.
int WorkerForm::PrimeUpdate() {
  OpenOtherTables();
  int answer = FormFrame::PrimeUpdate();
  // Taken after the base has primed the record, these three values are what RepeatedOnAssignment
  // compares against to see whether a changed row still has the same person, contractor and work.
  OpenedId = SBCT.IDF_SBC.clip();
  OpenedContractor = SBCT.IDF_CTR.clip();
  OpenedWork = SBCT.CDG_OBR.clip();
  return answer;
}

void WorkerForm::OpeningCode() { OpenOtherTables(); }

void WorkerForm::PrimeFields() {
  SBCT.HRS_DIA = VSF.JORNADA;
  // The minimum salary may carry cents; the worker's salary has none.
  SBCT.SLR_MNS = VSF.SAL_MIN.dec().rescaled(0);
  SBCT.TP_CL = VSF.TP_CL;
  SBCT.INDCONST = 1;
  SBCT.TIPO_CTA = gadu::workers::kAccountAhorro;
  SBCT.PROP_CTA = gadu::workers::kHolderPropia;
  SBCT.IDF_PAP = gadu::workers::kNo;
  SBCT.IDF_CNT = gadu::workers::kNo;
  FormFrame::PrimeFields();
}

// An answer other than Benign from the window manager ends here, with the tables still open and no
// synchronisation. Once the closing has run, FilesOpened and othersOpened_ are false, so a second
// call neither synchronises nor closes them again.
int WorkerForm::Kill() {
  int answer = WINDOWMANAGER::Kill();
  if (answer != Level::Benign) return answer;
  // A completed save keeps the payroll employee in step while the tables
  // are still open.
  if (FilesOpened && Response == RequestCompleted && (REQUEST == InsertRecord || REQUEST == ChangeRecord))
    CallPayrollSync(REQUEST);
  if (othersOpened_)
    for (const std::string& t : others_) gadu::relate(t).Close();
  othersOpened_ = false;
  if (FilesOpened && Relation) Relation->Close();
  FilesOpened = false;
  if (ERRORCLASS* e = ActiveErrorManager()) e->SetProcedureName();
  return Level::Benign;
}

bool WorkerForm::IdentityRegistered() {
  Statement = "SELECT SBCT.CNSSBCT FROM SBCT  WHERE  SBCT.IDF_SBC = " + FNSQLFMT(SBCT.IDF_SBC.clip()) + " " +
              " ORDER BY SBCT.CNSSBCT ";
  const std::string statement = rt::clip(Statement);
  gadu::FileManager& wqbs = ACCESS_WQBS;
  if (wqbs.Sql(statement) != gadu::Benign) {
    StopRefusedStatement(wqbs, "WQBS", statement);
    return false;
  }
  // The loop reads to the end instead of stopping at the first hit, because Next also stops on an
  // error; the error code is looked at afterwards to tell a failed read from the end of the rows.
  bool found = false;
  while (wqbs.Next() == gadu::Benign)
    if (columnNumber(WQBS.CAMPO1) > 0) found = true;
  if (wqbs.errorCode() == gadu::Err::Sql) {
    StopRefusedStatement(wqbs, "WQBS", statement);
    return false;
  }
  return found;
}

bool WorkerForm::IdentityMissing(int identityEntry) {
  if (REQUEST != InsertRecord || !SBCT.IDF_SBC.blank()) return false;
  rt::Message("Identificacion del Trabajador no Indicada Revise", "Atencion", rt::Icon::Information, rt::BUTTON_OK,
              rt::BUTTON_OK);
  Select(identityEntry);
  return true;
}

// The order matters: with the identity number missing, AcceptAll is not run, so the focus stays
// where IdentityMissing put it.
bool WorkerForm::IdentityGivenAndAllAccepted(int identityEntry) {
  return !IdentityMissing(identityEntry) && AcceptAll();
}

// A statement that is refused or breaks off while reading counts as repeated, so the save stops
// when the answer is unknown; the "YA existe" message is kept for a repetition really found.
bool WorkerForm::RepeatedOnAssignment(int identityEntry) {
  if (REQUEST != InsertRecord && REQUEST != ChangeRecord) return false;
  if (REQUEST == ChangeRecord && SBCT.IDF_SBC.clip() == OpenedId && SBCT.IDF_CTR.clip() == OpenedContractor &&
      SBCT.CDG_OBR.clip() == OpenedWork)
    return false;
  Statement = "SELECT SBCT.CNSSBCT FROM SBCT  WHERE  SBCT.IDF_SBC = " + FNSQLFMT(SBCT.IDF_SBC.str()) + " AND " +
              " SBCT.IDF_CTR = " + FNSQLFMT(SBCT.IDF_CTR.str()) + " AND " + " SBCT.CDG_OBR = " +
              FNSQLFMT(SBCT.CDG_OBR.str());
  const std::string statement = rt::clip(Statement);
  gadu::FileManager& wqbs = ACCESS_WQBS;
  bool repeated = false;
  if (wqbs.Sql(statement) != gadu::Benign) {
    StopRefusedStatement(wqbs, "WQBS", statement);
    repeated = true;
  } else {
    // The row being changed is not a repetition of itself.
    const long long own = REQUEST == ChangeRecord ? SBCT.CNSSBCT.n() : 0;
    // When row 57 is changed, a result of 57 alone is no repetition, but 57 and 80 is. On insert
    // own is 0, so any positive consecutive counts.
    while (wqbs.Next() == gadu::Benign) {
      const long long consecutive = columnNumber(WQBS.CAMPO1);
      if (consecutive > 0 && consecutive != own) repeated = true;
    }
    if (wqbs.errorCode() == gadu::Err::Sql) {
      StopRefusedStatement(wqbs, "WQBS", statement);
      repeated = true;
    } else if (repeated) {
      rt::Message("Trabajador YA existe para el contratista " + SBCT.IDF_CTR.clip() + " obra " + SBCT.CDG_OBR.clip(),
                  " Atencion " + SBCT.IDF_SBC.clip() + " " + SBCT.APL_NMB.clip(), rt::Icon::Question, rt::BUTTON_OK,
                  rt::BUTTON_OK);
    }
  }
  // With the accepted number blanked, ValidateNewWorker sees the identity number as different
  // again and repeats its check on the next acceptance.
  if (repeated) {
    Globals().SavedWorkerId.clear();
    Select(identityEntry);
  }
  return repeated;
}

// The check reads the assignment from COB, not from SBCT, so callers must have COB holding the
// intended contractor and work before coming here.
int WorkerForm::ValidateNewWorker(int identityEntry) {
  int refused = 0;
  // An assignment without a work (none chosen yet) is nothing to register
  // the worker on: the check waits for one, and copies nothing meanwhile
  // (a contractor typed stays as typed).
  if (REQUEST == InsertRecord && SBCT.IDF_SBC.clip() != Globals().SavedWorkerId.clip() && !COB.CDG_OBR.blank())
    refused = CallValidateNewWorker();
  if (refused == 1) {
    Globals().SavedWorkerId.clear();
    Select(identityEntry);
    return Level::Notify;
  }
  if (Window) Window->display();
  return Level::Benign;
}

// A blank payroll passes unless the window marks the entry as required. Otherwise TP_CL is split
// into type and code to look up NOM, and a missing payroll opens the list; the choice is joined
// back as type followed by code. Leaving the list without choosing keeps the focus on the entry.
int WorkerForm::PayrollEntry(int entry) {
  const bool required = Window && Window->at(entry).def->required;
  if (!SBCT.TP_CL.blank() || required) {
    NOM.clear();
    NOM.TIPO_NOMINA = gadu::workers::payrollType(SBCT.TP_CL.clip());
    NOM.NOMINA = gadu::workers::payrollCode(SBCT.TP_CL.clip());
    if (ACCESS_NOM.TryFetch(NOM.NOMLLAVE) != gadu::Benign) {
      // A payroll that could not be looked up is not a missing one: no list.
      if (ReportFailedRead(ACCESS_NOM)) {
        Select(entry);
        return Level::Notify;
      }
      SetGlobalRequest(SelectRecord);
      CallExported("NOM:BRWNOM");
      if (GlobalResponse() != RequestCompleted) {
        Select(entry);
        return Level::Notify;
      }
      SBCT.TP_CL = NOM.TIPO_NOMINA.clip() + NOM.NOMINA.clip();
    }
  }
  if (Window) Window->display();
  return Level::Benign;
}

// NOM is loaded with the worker's present payroll before the list is called. TP_CL is rewritten
// only on a completed choice, so cancelling keeps the old payroll.
void WorkerForm::PayrollButton() {
  Update();
  SetGlobalRequest(SelectRecord);
  NOM.TIPO_NOMINA = gadu::workers::payrollType(SBCT.TP_CL.clip());
  NOM.NOMINA = gadu::workers::payrollCode(SBCT.TP_CL.clip());
  CallExported("NOM:BRWNOM");
  if (GlobalResponse() == RequestCompleted) SBCT.TP_CL = NOM.TIPO_NOMINA.clip() + NOM.NOMINA.clip();
  Reset(true);
}

int WorkerForm::BankAccepted(int fromEntry, int dispatchNumber) {
  // BCU must hold the worker's own bank and branch before the lookup, because CheckBankBranch
  // copies BCU.SUCURSAL back into the worker. Without this, a branch left there by an earlier read
  // would replace the worker's.
  BCU.BANCO = SBCT.BANCO;
  BCU.SUCURSAL = SBCT.SUCURSAL;
  if (fromEntry) {
    if (EntryLookup(fromEntry, SBCT.BANCO, BCO.BANCO, BCO.BCOLLAVE, dispatchNumber) == Level::Notify)
      return Level::Notify;
  } else {
    LookupButton(SBCT.BANCO, BCO.BANCO, dispatchNumber);
  }
  if (!CheckBankBranch()) {
    Select(Control("?SBCT:BANCO"));
    return Level::Notify;
  }
  return Level::Benign;
}

bool WorkerForm::CheckBankBranch() {
  bool notFound = false;
  // The branch has to be saved into the worker before BCU is cleared; the key is then rebuilt from
  // the worker's bank and that branch. A failed read and a missing branch both answer false, but
  // the "No definida" message is only for the missing one.
  SBCT.SUCURSAL = BCU.SUCURSAL;
  BCU.clear();
  BCU.BANCO = SBCT.BANCO;
  BCU.SUCURSAL = SBCT.SUCURSAL;
  if (ACCESS_BCU.TryFetch(BCU.BCULLAVE) != gadu::Benign) {
    if (!ReportFailedRead(ACCESS_BCU))
      rt::Message("Sucursal No definida", "Revise", rt::Icon::Information, rt::BUTTON_OK, rt::BUTTON_OK);
    notFound = true;
  }
  if (Window) Window->display();
  return !notFound;
}

void WorkerForm::LookupButtonCut(gadu::Field& formField, gadu::Field& lookedUpField, int dispatchNumber) {
  Update();
  lookedUpField = formField;
  if (Run(dispatchNumber, SelectRecord) == RequestCompleted) formField.setCut(lookedUpField.clip());
  Reset(true);
}

void WorkerForm::CalendarButton(gadu::Field& date) {
  Update();
  date = static_cast<std::int64_t>(O_CALENDAR(static_cast<std::int32_t>(date.n())));
  if (Window) Window->display();
}

// An empty optional differs from `answer`: it tells the caller that the control is not handled
// here. Entries and their buttons share a dispatch number; with fund 3, the SBCT form's table of
// symbols gives TEVR:BRWCCFF@F for both.
std::optional<int> WorkerForm::TakeCommonAccepted(int accepted, const CommonControls& c, int answer) {
  if (accepted == Control("?Button5")) {
    CalendarButton(SBCT.FCH_ING);
  } else if (accepted == Control("?Button6")) {
    CalendarButton(SBCT.FCH_RET);
  } else if (accepted == Control("?Button8")) {
    CalendarButton(SBCT.FCH_NCM);
  } else if (accepted == Control("?Button7")) {
    CalendarButton(SBCT.FCH_CMF);
  } else if (accepted == Control("?SBCT:CDG_CCF")) {
    return EntryLookup(accepted, SBCT.CDG_CCF, CCFF.CDG_CCF, CCFF.CCFFLLAVE, c.fund);
  } else if (accepted == Control(c.fundButton)) {
    LookupButton(SBCT.CDG_CCF, CCFF.CDG_CCF, c.fund);
  } else if (accepted == Control("?SBCT:SLR_MNS")) {
    if (SalaryBelowZero(*this, accepted, SBCT.SLR_MNS, "Salario Mensual")) return Level::Notify;
  } else if (accepted == Control("?SBCT:TP_CL")) {
    return PayrollEntry(accepted);
  } else if (accepted == Control(c.payrollButton)) {
    PayrollButton();
  } else if (accepted == Control("?SBCT:CDG_OFC")) {
    return EntryLookup(accepted, SBCT.CDG_OFC, OFC.CDG_OFC, OFC.OFCLLAVE, c.trade, false, TakeCode::Cut);
  } else if (accepted == Control(c.tradeButton)) {
    LookupButtonCut(SBCT.CDG_OFC, OFC.CDG_OFC, c.trade);
  } else if (accepted == Control("?SBCT:CDG_CDS")) {
    return EntryLookup(accepted, SBCT.CDG_CDS, CDS.CDG_CDS, CDS.CDSLLAVE, c.cause);
  } else if (accepted == Control(c.causeButton)) {
    LookupButton(SBCT.CDG_CDS, CDS.CDG_CDS, c.cause);
  } else if (accepted == Control("?SBCT:BANCO")) {
    return BankAccepted(accepted, c.bank);
  } else if (accepted == Control(c.bankButton)) {
    return BankAccepted(0, c.bank);
  } else if (accepted == Control("?SBCT:TP_CONTR")) {
    return EntryLookup(accepted, SBCT.TP_CONTR, CTB.TP_CONTR, CTB.CTBLLAVE, c.contract);
  } else if (accepted == Control(c.contractButton)) {
    LookupButton(SBCT.TP_CONTR, CTB.TP_CONTR, c.contract);
  } else {
    return std::nullopt;
  }
  return answer;
}

// `from` must not be a field of `rec`, which is cleared before the copy. Any result but Benign
// clears the record without a message, failed reads included; a caller that must tell these from a
// missing row asks Failed() afterwards, as the withdrawal register does for the work.
void WorkerForm::ReadOrClear(gadu::Record& rec, gadu::Field& code, const gadu::Field& from, gadu::Key& key) {
  rec.clear();
  code = from;
  if (gadu::access(rec.prefix()).TryFetch(key) != gadu::Benign) rec.clear();
}

int CallValidateNewWorker() {
  // Cleared first because a 1 left by an earlier procedure would be read below as a refusal. Any
  // response other than 1 accepts the worker.
  SetGlobalResponse(0);
  // An absent check registers no one unchecked.
  if (!CallExported("O_VALIDE_SBCT@F")) return 1;
  return GlobalResponse() == 1 ? 1 : 0;
}

// The request travels through the global, and is set back to 0 afterwards so that the next
// procedure called does not find an insert or change request left over.
void CallPayrollSync(int request) {
  SetGlobalRequest(request);
  CallExported("TEVR:ACTEST@FUc");
  SetGlobalRequest(0);
}

}  // namespace tevra::workers
