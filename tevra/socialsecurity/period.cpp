/*
 * Keeps the working period consistent while the user tries another, and checks a typed year or
 * date against the calendar. All of it works on the shared GLO and CAT buffers. Keep must run
 * before Restore, which otherwise blanks the year and month.
 */
#include "tevra/socialsecurity/period.h"

#include "gadu/tables/globals.h"
#include "gadu/tables/socialsecurity.h"
#include "tevra/frame/module.h"
#include "tevra/frame/procedure.h"

namespace tevra {

void PeriodInForce::Keep() {
  year_ = GLO.ANO.str();
  month_ = GLO.MES.str();
  calendarId_ = Globals().CurrentCalendarId;
  calendar_ = std::make_unique<gadu::Record>(CAT.def());
  *calendar_ = CAT;  // the row's id and version with it
}

void PeriodInForce::Restore() const {
  GLO.ANO = year_;
  GLO.MES = month_;
  Globals().CurrentCalendarId = calendarId_;
  if (calendar_) static_cast<gadu::Record&>(CAT) = *calendar_;
}

bool TakeTypedYear(WINDOWMANAGER& window, int calendarList) {
  CAT.TIPO_PLANILLA = Globals().GIN.TIPO_PLANILLA.str();
  if (GLO.ANO.blank()) return true;
  // CAT.MES is not set here, so the lookup uses the month already in CAT. A row found with a
  // filled ESTADO goes to the list like a missing one.
  CAT.ANO = GLO.ANO;
  if (ACCESS_CAT.TryFetch(CAT.CATLLAVE) == gadu::Benign) {
    if (CAT.ESTADO.blank()) return true;
  } else if (ReportFailedRead(ACCESS_CAT)) {
    return false;  // a period that could not be read is not a missing one: no list
  }
  if (window.Run(calendarList, SelectRecord) != RequestCompleted) return false;
  GLO.ANO = CAT.ANO;
  return true;
}

bool DateBeforePeriodRefused(WINDOWMANAGER& window, int dateEntry) {
  if (GLO.FECHA.n() >= CAT.F_INI.n()) return false;
  rt::Message("Fecha menor a periodo inicial", "", rt::Icon::Question, rt::BUTTON_OK, rt::BUTTON_OK);
  window.Select(dateEntry);
  return true;
}

}  // namespace tevra
