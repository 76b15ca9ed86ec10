// RETIRO: confirms for one worker the withdrawal from every entity, or the
// new salary in every entity, in a self-assessment period and on a date.
// Every affiliation of the worker's payroll employee is updated and gets
// its event and, for a withdrawal, the worker joins the register of
// withdrawals: all in one transaction.
#include <memory>
#include <string>
#include <vector>

#include "gadu/tables/globals.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "kajto/kajto.h"
#include "roth/roth.h"
#include "runtime/values.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/socialsecurity.h"
#include "tevra/socialsecurity/events.h"
#include "tevra/socialsecurity/period.h"
#include "tevra/socialsecurity/socialsecurity.h"

namespace tevra {

namespace {

namespace ss = gadu::socialsecurity;

// Init opens these tables in this order and Kill closes them from the same list, so a table added
// here gets both.
const char* const kTables[] = {"CAT", "EMP", "OBR", "PSS", "SMR"};

// Gives the month the two-character form used in GLO.MES: 3 becomes "03" and 12 stays "12".
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// One window with two modes, chosen by the global NoveltyType. Ask proposes a period and date,
// TakeAccepted lets the user change them, and confirm checks them again before
// ProcessConfirmedNovelty writes. The worker comes in the SBCT buffer, which the caller must have
// filled.
class WithdrawalConfirmation : public Frame {
 public:
  WithdrawalConfirmation()
      : Frame("tevr:retiro", res::TEVRA037(),
              {"?GLO:ANO", "?GLO:MES", "?CallLookup", "?GLO:FECHA", "?Button3", "?Button1", "?Cancel"}, {0, 1, 0}) {}

  int Init() override {
    int answer = Level::Benign;
    if (int stop = StartInit(answer)) return stop;
    AddItem(Control("?Cancel"), RequestCancelled);
    for (const char* t : kTables) {
      gadu::RelationManager& rm = gadu::relate(t);
      if (std::string(t) == "EMP" || std::string(t) == "OBR") rm.SetOpenRelated();
      rm.Open();
    }
    // Set before the parameter checks, so that Kill still closes the tables when one of them ends
    // the window with Fatal.
    tablesOpened_ = true;
    // The answer is not needed: a failed read leaves PSS cleared, so the event code tested next is
    // blank and the window does not open.
    events::ReadParameters();
    if (salaryChange()) {
      if (PSS.NOVED_VSP.blank()) {
        rt::Message("Novedad de Varacion Permanente no definida en parametros", "", rt::Icon::Question, rt::BUTTON_OK,
                    rt::BUTTON_OK);
        return Level::Fatal;
      }
    } else if (PSS.NOVED_RET.blank()) {
      rt::Message("Novedad de Retiro no definida en parametros", "", rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK);
      return Level::Fatal;
    }
    CalendarGroup& gin = Globals().GIN;
    gin.TIPO_PLANILLA.clear();
    gin.ESTADO.clear();
    gin.ACCION.clear();
    // The same planilla type serves the calendar list and fetchPeriod, so a period picked in the
    // list can be found again on confirming.
    gin.TIPO_PLANILLA = ss::kPlanillaNormales;
    Open();
    return FinishInit(answer);
  }

  int Ask() override {
    if (Window)
      Window->title = salaryChange() ? "Confirmar Cambio de Salario de Empleados" : "Confirmar Retiro de Empleados";
    // A salary change starts from today, a withdrawal from the worker's own withdrawal date. A
    // date of 5 March 2024 proposes year "2024" and month "03"; a zero date leaves both blank.
    const std::int32_t when = salaryChange() ? rt::Today() : static_cast<std::int32_t>(SBCT.FCH_RET.n());
    if (when > 0) {
      const rt::Ymd ymd = rt::calendar(when);
      GLO.ANO = std::to_string(ymd.year);
      GLO.MES = twoDigits(ymd.month);
    } else {
      GLO.ANO = "";
      GLO.MES = "";
    }
    GLO.FECHA = static_cast<std::int64_t>(when);
    if (!fetchPeriod() && !ReportFailedRead(ACCESS_CAT))
      rt::Message("Periodo no encontrado", "", rt::Icon::Information, rt::BUTTON_OK, rt::BUTTON_OK);
    // Kept even when no period was found, so that a cancelled list returns to what the window
    // first showed.
    keepPeriod();
    if (Window) Window->display();
    return Frame::Ask();
  }

  int TakeAccepted() override {
    int answer = Frame::TakeAccepted();
    const int c = ACCEPTED();
    if (!c) return answer;
    if (c == Control("?GLO:ANO")) {
      // A typed year whose period is missing or closed opens the period list.
      if (!TakeTypedYear(*this, 1)) {
        restorePeriod();
        Select(c);
        return Level::Notify;
      }
      Reset(false);
      // The month follows the CAT row, because the user may have chosen a period of another month
      // in the list. Keeping the period comes after it, so that year, month and row are kept as a
      // matching set.
      GLO.MES = CAT.MES;
      keepPeriod();
      if (Window) Window->display();
    } else if (c == Control("?CallLookup")) {
      Update();
      CAT.TIPO_PLANILLA = Globals().GIN.TIPO_PLANILLA.str();
      CAT.ANO = GLO.ANO;
      if (Run(1, SelectRecord) != RequestCompleted) {
        // The list works on the shared CAT buffer, so leaving it without a choice must put back
        // the row as well as the year and month.
        restorePeriod();
        return answer;
      }
      GLO.ANO = CAT.ANO;
      Reset(true);
      GLO.MES = CAT.MES;
      keepPeriod();
      if (Window) Window->display();
    } else if (c == Control("?Button3")) {
      Update();
      GLO.FECHA = static_cast<std::int64_t>(O_CALENDAR(static_cast<std::int32_t>(GLO.FECHA.n())));
      if (Window) Window->display();
    } else if (c == Control("?Button1")) {
      return confirm();
    }
    return answer;
  }

  int Kill() override {
    if (tablesOpened_) {
      for (const char* t : kTables) gadu::relate(t).Close();
      tablesOpened_ = false;
    }
    return Frame::Kill();
  }

 protected:
  // Every dispatch number runs the calendar list.
  bool CallProcedure(int) override {
    BRWCAT(Globals().GIN);
    return true;
  }

 private:
  // The period in force: what a lookup that was not answered 1 leaves.
  void keepPeriod() { inForce_.Keep(); }
  void restorePeriod() {
    inForce_.Restore();
    if (Window) Window->display();
  }

  // Any other kind of novelty is handled as a withdrawal throughout this window.
  static bool salaryChange() { return Globals().NoveltyType == ss::kNoveltySalaryChange; }

  // Looks up the period by year, month and planilla type. CAT is cleared first, so nothing of an
  // earlier row lingers in it when the lookup finds none.
  static bool fetchPeriod() {
    CAT.clear();
    CAT.ANO = GLO.ANO;
    CAT.MES = GLO.MES;
    CAT.TIPO_PLANILLA = Globals().GIN.TIPO_PLANILLA.str();
    return ACCESS_CAT.TryFetch(CAT.CATLLAVE) == gadu::Benign;
  }

  int confirm() {
    Update();
    // The period is read again because the month can be typed without any lookup, and the event
    // writers take the first day and the calendar id from CAT.
    const bool found = fetchPeriod();
    if (!found && ReportFailedRead(ACCESS_CAT, "No se registro ninguna novedad.")) {
      Select(Control("?GLO:MES"));
      return Level::Notify;
    }
    if (GLO.ANO.blank() || GLO.MES.blank() || GLO.FECHA.n() <= 0 || !found) {
      rt::Message("Diligencie campos de la pantalla", "", rt::Icon::Information, rt::BUTTON_OK, rt::BUTTON_OK);
      Select(Control("?GLO:MES"));
      return Level::Notify;
    }
    if (DateBeforePeriodRefused(*this, Control("?GLO:FECHA"))) return Level::Notify;
    // Notify keeps the window open after a failure, so the user can correct the data and confirm
    // again.
    if (!ProcessConfirmedNovelty()) return Level::Notify;
    SetResponse(RequestCompleted);
    return Level::Benign;
  }

  // Answers whether every change was made; nothing is written otherwise.
  bool ProcessConfirmedNovelty() {
    ESE.clear();
    const std::string statement =
        rt::clip("SELECT * FROM ESE  WHERE   ESE.EMPLEADO = " + FNSQLFMT(SBCT.CODIGOEMP.clip()));
    if (ACCESS_ESE.Sql(statement) != gadu::Benign) {
      StopRefusedStatement(ACCESS_ESE, "ESE", statement);
      return false;
    }
    // The rows are read first: the writes below would end the reading.
    std::vector<std::unique_ptr<gadu::Record>> affiliations;
    while (ACCESS_ESE.Next() == gadu::Benign) {
      auto r = std::make_unique<gadu::Record>(ESE.def());
      *r = ESE;
      affiliations.push_back(std::move(r));
    }
    if (ReportFailedRead(ACCESS_ESE, "No se registro ninguna novedad.")) return false;
    // WriteSalaryChangeNovelty overwrites GLO.SALARIO, and a transaction covers the database but
    // not this global, so the old value is kept to be put back on failure.
    const double salaryBefore = GLO.SALARIO.real();
    std::string why;
    try {
      // Leaving this block without commit, by a refusal or an exception, drops the writes made for
      // earlier affiliations too.
      gadu::Transaction tx;
      // Shared by all passes of the loop: each health, pension or risk affiliation fills its own
      // member. With two of the same kind the later one stands, and a kind not met stays empty.
      events::WithdrawalEntities entities;
      bool ok = true;
      for (const auto& a : affiliations) {
        // The event writers take the affiliation from the ESE buffer, so each copy is put there,
        // version and all, before the call.
        static_cast<gadu::Record&>(ESE) = *a;
        ok = salaryChange() ? events::WriteSalaryChangeNovelty() : events::WriteWithdrawalNovelty(entities);
        if (!ok) {
          why = events::LastRefusal();
          break;
        }
      }
      // With no affiliations the loop does not run and ok stays true, so a withdrawal still enters
      // the worker in the register, while a salary change commits without writing.
      if (ok && !salaryChange()) {
        // The copy by name comes first, so that the entities gathered from the affiliations
        // replace whatever it put in these three fields.
        gadu::workers::copyWorkerByName(SMR, SBCT);
        SMR.EPS = entities.EPS;
        SMR.ARP = entities.ARP;
        SMR.AFP = entities.AFP;
        OBR.clear();
        OBR.CDG_OBR = SBCT.CDG_OBR;
        if (ACCESS_OBR.TryFetch(OBR.OBRLLAVE) != gadu::Benign) {
          // The register names the work: one that could not be read is not
          // written blank.
          if (ACCESS_OBR.Failed()) {
            ok = false;
            why = FailedReadText(ACCESS_OBR);
          }
          // Reached for a work that does not exist as well as for a failed read. In the first case
          // ok stays true and the register row goes in with a blank work name.
          OBR.clear();
        }
        SMR.DSC_OBR = OBR.DSC_OBR;
        if (ok && ACCESS_SMR.TryInsert() != gadu::Benign) {
          ok = false;
          why = ACCESS_SMR.errorText();
        }
      }
      if (ok) {
        tx.commit();
        return true;
      }
    } catch (const std::exception& e) {
      // A thrown error joins the same path as a refusal: the salary is put back and the user is
      // told why.
      why = e.what();
    }
    GLO.SALARIO = salaryBefore;
    rt::Message("No se pudieron registrar las novedades; no se cambió ninguna afiliación. " + why, "Error",
                rt::Icon::Exclamation, rt::BUTTON_OK, rt::BUTTON_OK);
    return false;
  }

  bool tablesOpened_ = false;
  PeriodInForce inForce_;
};

}  // namespace

void RETIRO() {
  WithdrawalConfirmation wm;
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::RETIRO;
TEVRA_EXPORT("TEVR:RETIRO@F", RETIRO, 3, "Confirmar Retiro de Empleados");
