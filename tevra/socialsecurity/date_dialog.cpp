// FECHA: the date of a transfer or a withdrawal of the affiliation the
// affiliations browse left in ESE. Aceptar on a withdrawal marks the
// affiliation withdrawn and records its event, both or neither; on a
// transfer it holds the transfer for the affiliation form that follows,
// which writes it together with the new affiliation (events.h). A date
// before the period's first day is refused: no day count is negative.
// Closing without recording blanks the event kind.
#include <string>

#include "gadu/tables/globals.h"
#include "gadu/tables/socialsecurity.h"
#include "kajto/kajto.h"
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

class DateDialog : public Frame {
 public:
  DateDialog() : Frame("Tevr:Fecha", res::TEVRA019(), {"?GLO:FECHA", "?Button3", "?Button1", "?Close"}, {0, 1, 0}) {
    locals_.add("LOC:NOVEDAD", NOVEDAD, 20);
  }

  int Init() override {
    events::DropTransfer();  // a transfer held before is not this dialog's
    int answer = Level::Benign;
    if (int stop = StartInit(answer)) return stop;
    AddItem(Control("?Close"), RequestCancelled);
    OpenRelation("EMP", true);
    Open();
    CAT.clear();
    CAT.CNSCAT = Globals().CurrentCalendarId;
    const bool found = ACCESS_CAT.TryFetch(CAT.CATLLAVE0) == gadu::Benign;
    if (!found && ReportFailedRead(ACCESS_CAT, "No se registro ninguna novedad.")) {
      CAT.clear();
      return Level::Fatal;  // the period chosen stays chosen
    }
    if (!found || !CAT.ESTADO.blank()) {
      CAT.clear();
      GLO.ANO = "";
      GLO.MES = "";
      Globals().CurrentCalendarId = 0;
      rt::Message(found ? "Calendario de autoliquidacion Periodo cerrado " : "Calendario de autoliquidacion no encontrado  ",
                  "Error", rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK, 2);
      return Level::Fatal;
    }
    const std::string kind = rt::clip(rt::upper(Globals().NoveltyType.str()));
    if (kind == ss::kNoveltyTransfer)
      NOVEDAD = "Traslado";
    else if (kind == ss::kNoveltyWithdrawal)
      NOVEDAD = "Retiro  ";
    GLO.FECHA = CAT.F_INI;
    return FinishInit(answer);
  }

  int TakeAccepted() override {
    int answer = Frame::TakeAccepted();
    const int c = ACCEPTED();
    if (!c) return answer;
    if (c == Control("?Button3")) {
      Update();
      GLO.FECHA = static_cast<std::int64_t>(O_CALENDAR(static_cast<std::int32_t>(GLO.FECHA.n())));
      if (Window) Window->display();
    } else if (c == Control("?Button1")) {
      return ApplyTransferOrWithdrawal();
    }
    return answer;
  }

  int Kill() override {
    if (!recorded_) {
      Globals().NoveltyType.clear();
      events::DropTransfer();
    }
    return Frame::Kill();
  }

  std::string NOVEDAD;  // LOC:NOVEDAD

 private:
  int ApplyTransferOrWithdrawal() {
    Update();
    // Without a date there is no day count: nothing is written.
    if (GLO.FECHA.n() <= 0) {
      rt::Message("Diligencie campos de la pantalla", "", rt::Icon::Information, rt::BUTTON_OK, rt::BUTTON_OK);
      Select(Control("?GLO:FECHA"));
      return Level::Notify;
    }
    if (DateBeforePeriodRefused(*this, Control("?GLO:FECHA"))) return Level::Notify;
    // Nor one the period's rules count below zero (a February period that
    // does not start on the 1st): refused here, not when the form saves.
    if (events::WithdrawalDays(static_cast<std::int32_t>(GLO.FECHA.n()), static_cast<std::int32_t>(CAT.F_INI.n())) <
        0) {
      rt::Message("Fecha fuera del periodo de autoliquidacion", "", rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK);
      Select(Control("?GLO:FECHA"));
      return Level::Notify;
    }
    NVS.clear();
    const std::string kind = rt::clip(Globals().NoveltyType.str());
    if (kind != ss::kNoveltyTransfer && kind != ss::kNoveltyWithdrawal) {
      SetResponse(RequestCancelled);
      return Level::Benign;
    }
    // The period may have gone since the dialog opened.
    if (!events::CalendarRowStored()) {
      if (ReportFailedRead(ACCESS_CAT, "No se registro ninguna novedad.")) return Level::Notify;
      rt::Message("No se pudo registrar la novedad. Calendario de autoliquidacion no encontrado", "Error",
                  rt::Icon::Exclamation, rt::BUTTON_OK, rt::BUTTON_OK);
      return Level::Notify;
    }
    if (kind == ss::kNoveltyTransfer) {
      // Written with the new affiliation, or not at all.
      events::HoldTransfer();
      recorded_ = true;
      ESE.clear();
      SetResponse(RequestCompleted);
      return Level::Benign;
    }
    gadu::Record before(ESE.def());
    before = ESE;
    std::string why;
    try {
      gadu::Transaction tx;
      ESE.ESTADO = ss::kAffiliationWithdrawn;
      bool ok = ACCESS_ESE.TryUpdate() == gadu::Benign;
      if (!ok) why = ACCESS_ESE.errorText();
      if (ok && !events::WriteTransferNovelty()) {
        ok = false;
        why = events::LastRefusal();
      }
      if (ok) {
        tx.commit();
        recorded_ = true;
      }
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (!recorded_) {
      // Nothing was written: the affiliation stays as it was.
      static_cast<gadu::Record&>(ESE) = before;
      rt::Message("No se pudo registrar la novedad. " + why, "Error", rt::Icon::Exclamation, rt::BUTTON_OK,
                  rt::BUTTON_OK);
      return Level::Notify;
    }
    SetResponse(RequestCompleted);
    return Level::Benign;
  }

  rt::Locals locals_;
  bool recorded_ = false;
};

}  // namespace

void FECHA() {
  DateDialog wm;
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::FECHA;
TEVRA_EXPORT("TEVR:FECHA@F", FECHA, 3, "Fecha");
