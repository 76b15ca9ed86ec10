// The register of workers' withdrawals (SMR): the consultation of one
// payroll employee's withdrawals (SLCSMR), the browse of the whole register
// (BRWSMR) and its update form (FRMSMR).
#include <memory>
#include <string>

#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/works.h"
#include "gadu/tables/workers.h"
#include "roth/roth.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/resources/workers.h"
#include "tevra/workers/workers.h"

namespace tevra {

namespace {

// ---- SLCSMR ----------------------------------------------------------------------------

// LOC:EPS, LOC:AFP, LOC:ARP: the entity names of the row being queued.
struct EntityNames {
  std::string EPS, AFP, ARP;
};
// One instance per thread: the setQueueRecord of SLCSMR fills it and the LOC fields of the same
// list read it back, so lists running on different threads do not mix names. The values stay until
// the next row overwrites them.
EntityNames& Loc() {
  thread_local EntityNames n;
  return n;
}

// The read goes through the shared ESS buffer, so whatever that buffer held is lost. A code that
// is not found leaves the record cleared and gives an empty name instead of that of the row
// before.
std::string entityName(const gadu::Field& code) {
  ESS.clear();
  ESS.EMP_SS = code.clip();
  if (ACCESS_ESS.TryFetch(ESS.ESSLLAVE) != gadu::Benign) ESS.clear();
  return rt::u8cut(ESS.DESCRIPCION.clip(), 20);
}

// The employee's withdrawals only: a row of another employee is passed over
// also when the SQL filter could not be set.
class EmployeeWithdrawals : public ListFrame::List {
 public:
  using ListFrame::List::List;
  // The codes are compared clipped, so trailing padding does not make them differ. The EMP buffer
  // must keep holding the consulted employee for as long as the list runs, because each row is
  // measured against it.
  int ValidateRecord(const gadu::ViewRow& row) override {
    const gadu::Record& smr = *row.records.front();
    if (smr.field("CODIGOEMP")->clip() != EMP.EMPLEADO.clip()) return 2;
    return ListFrame::List::ValidateRecord(row);
  }
};

// Puts the filtering list in the place of the frame's ordinary one and keeps the two tables its
// rows need open from OpeningCode to Kill.
class EmployeeWithdrawalsList : public ListFrame {
 public:
  explicit EmployeeWithdrawalsList(Setup setup) : ListFrame(std::move(setup)) {
    // The spec is taken from S because setup has already been moved from. The setup must carry at
    // least one list by now, which is why SLCSMR fills it before it builds this object.
    Lists[0] = std::make_unique<EmployeeWithdrawals>(*this, S.lists[0]);
  }
  void OpeningCode() override {
    RELATE_SMR.Open();
    // entityName fetches from ESS three times for each queued row, so the table must be open
    // before the first row is read.
    ACCESS_ESS.Open();
    opened_ = true;
  }
  int Kill() override {
    // The flag makes a second Kill, or one that comes before OpeningCode, leave the tables alone,
    // so each Open is matched by one Close. They are closed in the reverse order of opening.
    if (opened_) {
      ACCESS_ESS.Close();
      RELATE_SMR.Close();
      opened_ = false;
    }
    return ListFrame::Kill();
  }

 private:
  bool opened_ = false;
};

// ---- BRWSMR ----------------------------------------------------------------------------

class WithdrawalRegister : public ListFrame {
 public:
  using ListFrame::ListFrame;
  void OpeningCode() override {
    RELATE_SMR.Open();
    for (gadu::FileManager* f : files()) f->Open();
    opened_ = true;
  }
  int Kill() override {
    if (opened_) {
      for (gadu::FileManager* f : files()) f->Close();
      RELATE_SMR.Close();
      opened_ = false;
    }
    return ListFrame::Kill();
  }

 private:
  // OpeningCode and Kill both walk this one array, so a table added here is opened and closed
  // alike. SBCT, OBR and CTT must stay in it, since readRowOwners fetches from them for every row.
  static std::array<gadu::FileManager*, 4> files() { return {&ACCESS_CTT, &ACCESS_OBR, &ACCESS_COB, &ACCESS_SBCT}; }
  bool opened_ = false;
};

// The worker, work and contractor of the row being queued, each cleared
// when missing.
void readRowOwners() {
  // The worker is read by consecutive (SBCTLLAVE0) and not by identity number, because one person
  // may be registered several times and the row belongs to just one of those registrations. Each
  // buffer is cleared before its key is set, so nothing of the previous row remains in it.
  SBCT.clear();
  SBCT.CNSSBCT = SMR.CNSSBCT;
  if (ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE0) != gadu::Benign) SBCT.clear();
  OBR.clear();
  OBR.CDG_OBR = SMR.CDG_OBR;
  if (ACCESS_OBR.TryFetch(OBR.OBRLLAVE) != gadu::Benign) OBR.clear();
  CTT.clear();
  CTT.IDF_CTR = SMR.IDF_CTR;
  if (ACCESS_CTT.TryFetch(CTT.CTTLLAVE) != gadu::Benign) CTT.clear();
}

// ---- FRMSMR ----------------------------------------------------------------------------

class WithdrawalForm : public FormFrame {
 public:
  using FormFrame::FormFrame;

  void OpeningCode() override {
    RELATE_SBCT.SetOpenRelated();
    RELATE_SBCT.Open();
    opened_ = true;
    // The row keeps the registration it is linked to until the user names
    // another: the name shown is that registration's.
    linkedId_ = SMR.IDF_SBC.clip();
    if (REQUEST != InsertRecord) {
      readWorker();
      if (Window) Window->display();
    }
  }

  int TakeAccepted() override {
    int answer = FormFrame::TakeAccepted();
    const int accepted = ACCEPTED();
    // A row being deleted is not edited: its worker is not looked up (it may
    // be gone, which is no reason to keep the row).
    if (!accepted || REQUEST == DeleteRecord) return answer;
    if (accepted == Control("?SMR:IDF_SBC")) {
      if (SMR.IDF_SBC.blank()) {
        SBCT.clear();
        link();
      } else if (SMR.IDF_SBC.clip() == linkedId_) {
        readWorker();  // the same number: the registration stays
      } else {
        // Another number: the registration found for it, or the one chosen
        // in the list the lookup opens.
        if (EntryLookup(accepted, SMR.IDF_SBC, SBCT.IDF_SBC, SBCT.SBCTLLAVE, 1) != Level::Benign) {
          readWorker();
          return Level::Notify;
        }
        link();
      }
      if (Window) Window->display();
    } else if (accepted == Control("?CallLookup")) {
      Update();
      SBCT.IDF_SBC = SMR.IDF_SBC;
      if (Run(1, SelectRecord) == RequestCompleted) {
        SMR.IDF_SBC = SBCT.IDF_SBC;
        link();  // the registration chosen, also one of several of the number
      } else {
        readWorker();
      }
      Reset(true);
    } else if (accepted == Control("?SMR:SLR_MNS")) {
      if (SalaryBelowZero(*this, accepted, SMR.SLR_MNS, "Salario Mensual")) return Level::Notify;
    }
    return answer;
  }

  int Kill() override {
    if (opened_) {
      RELATE_SBCT.Close();
      opened_ = false;
    }
    return FormFrame::Kill();
  }

 private:
  // The row takes the registration in the SBCT buffer (none when it is
  // clear): its consecutive and its payroll employee, so that the row shows
  // in the employee's withdrawals.
  void link() {
    SMR.CNSSBCT = SBCT.CNSSBCT;
    SMR.CODIGOEMP.setCut(SBCT.CODIGOEMP.clip());
    linkedId_ = SMR.IDF_SBC.clip();
  }

  // The registration the row is linked to, for what the form shows.
  static void readWorker() {
    SBCT.clear();
    SBCT.CNSSBCT = SMR.CNSSBCT;
    if (SMR.CNSSBCT.n() == 0 || ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE0) != gadu::Benign) SBCT.clear();
  }

  bool opened_ = false;
  std::string linkedId_;
};

}  // namespace

void SLCSMR() {
  ListFrame::Setup s;
  s.procedureKey = "Tevr:SlcSMR";
  s.window = &res::TEVRA007();
  s.table = "EMP";
  s.openRelated = true;
  s.rightsList = {"?Select:2", "?Close", "?Help"};
  s.resize = {1, 1, 0};
  s.updateButtons = false;
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "SMR";
  SortOrderSpec byIdentity = LocatorOrder("SMRLLAVE1", Locator::Step, nullptr, "SMR:IDF_SBC", 0, {9, 3});
  l.orders = {byIdentity};
  l.fields = {"SMR:FCH_RET",
              "SMR:FCH_ING",
              "SMR:CDG_OBR",
              "SMR:IDF_CTR",
              "SMR:TIPONOVEDADESE",
              "SMR:EPS",
              {"LOC:EPS", [] { return Loc().EPS; }},
              "SMR:AFP",
              {"LOC:AFP", [] { return Loc().AFP; }},
              "SMR:ARP",
              {"LOC:ARP", [] { return Loc().ARP; }},
              "SMR:SLR_MNS",
              "SMR:IDF_SBC",
              "SMR:CODIGOEMP",
              "SMR:CNSSBCT"};
  l.select = "?Select:2";
  l.toolbar = true;
  l.sqlFilter = [] { return "CODIGOEMP = " + FNSQLFMT(EMP.EMPLEADO.str()); };
  l.setQueueRecord = [] {
    Loc().EPS = entityName(SMR.EPS);
    Loc().AFP = entityName(SMR.AFP);
    Loc().ARP = entityName(SMR.ARP);
  };
  EmployeeWithdrawalsList wm(s);
  RunProcedure(wm);
}

void BRWSMR() {
  ListFrame::Setup s;
  s.procedureKey = "Tevr:BrwSMR";
  s.window = &res::TEVRA068();
  s.table = "CLI";
  s.openRelated = true;
  s.rightsList = {"?Select:2", "?SMR:IDF_SBC", "?Insert", "?Change", "?Delete", "?Close", "?Help"};
  s.resize = {0, 1, 0};
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "SMR";
  SortOrderSpec byIdentity = EntryOrder("SMRLLAVE1", "SMR:IDF_SBC", 0);
  l.orders = {byIdentity};
  l.fields = {"SMR:IDF_SBC",
              {"SBCT:APL_NMB", [] { return SBCT.APL_NMB.clip(); }},
              "SMR:FCH_ING",
              "SMR:FCH_RET",
              "SMR:TIPONOVEDADESE",
              "SMR:CDG_OBR",
              {"OBR:TIP_OBR", [] { return OBR.TIP_OBR.clip(); }},
              "SMR:DSC_OBR",
              "SMR:SLR_MNS",
              "SMR:IDF_CTR",
              {"CTT:APL_NMB", [] { return CTT.APL_NMB.clip(); }},
              "SMR:CNSSBCT"};
  StandardButtons(l, 1, "");
  l.setQueueRecord = readRowOwners;
  WithdrawalRegister wm(s);
  wm.Calls = {{1, FRMSMR}};
  RunProcedure(wm);
}

void FRMSMR() {
  WithdrawalForm wm({.procedureKey = "tevr:FrmSMR",
                     .window = &res::TEVRA067(),
                     .table = "SMR",
                     .insertText = "Insertando Nominas",
                     .changeText = "Cambiando Nominas",
                     .rightsList = {"?SMR:IDF_SBC", "?CallLookup", "?SMR:IDF_CTR", "?SMR:CDG_OBR", "?SMR:SLR_MNS",
                                    "?SMR:DSC_OBR", "?SMR:CDG_CCF", "?SMR:NRO_BNF", "?SMR:TIPONOVEDADESE", "?OK",
                                    "?Cancel", "?Help"},
                     .resize = {0, 1, 0},
                     .history = &HistoryRecord("SMR"),
                     .historyFields = {{"?SMR:IDF_SBC", 2},
                                       {"?SMR:CNSSBCT", 1},
                                       {"?SMR:FCH_RET", 3},
                                       {"?SMR:FCH_ING", 6},
                                       {"?SMR:IDF_CTR", 5},
                                       {"?SMR:CDG_OBR", 4},
                                       {"?SMR:SLR_MNS", 9},
                                       {"?SMR:DSC_OBR", 23},
                                       {"?SMR:CDG_CCF", 11},
                                       {"?SMR:FCH_CMF", 12},
                                       {"?SMR:NRO_BNF", 13},
                                       {"?SMR:TIPONOVEDADESE", 24}}});
  // TakeAccepted passes this same 1 to EntryLookup and LookupButton, so both the typed entry and
  // the button open this list of workers.
  wm.CallSymbols = {{1, "PILO:SLCSBCT"}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWSMR;
using tevra::FRMSMR;
using tevra::SLCSMR;
TEVRA_EXPORT("TEVR:SLCSMR@F", SLCSMR, 4, "Consulta Multiples Retiros");
TEVRA_EXPORT("TEVR:BRWSMR@F", BRWSMR, 4, "Multiples Retiros de Trabajadores");
TEVRA_EXPORT("TEVR:FRMSMR@F", FRMSMR, 4, "Registro de Multiples Retiros de Trabajadores");
