// The self-assessment period a window works in: the year and month in
// GLO:ANO and GLO:MES, its calendar row in CAT and the calendar id in force.
// The affiliations browse and the withdrawal confirmation keep the period
// in force while the user picks another, so that a period list that is
// cancelled, or a period the date dialog refused, gives back the one in
// force.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/windowmanager.h"
#include "gadu/record.h"

namespace tevra {

class PeriodInForce {
 public:
  void Keep();
  // Gives back what Keep kept (nothing of the calendar row before it).
  void Restore() const;

 private:
  std::string year_, month_;
  std::int32_t calendarId_ = 0;
  std::unique_ptr<gadu::Record> calendar_;
};

// A typed year (GLO:ANO) whose period is missing or closed runs the period
// list through `window`'s update dispatch (`calendarList`), and takes the
// year of the period chosen. Answers false when the list was cancelled, or
// when the period could not be read (said with the driver's text, and no
// list offered).
bool TakeTypedYear(WINDOWMANAGER& window, int calendarList);

// A date in GLO:FECHA before the first day of the period in CAT is refused:
// no event starts before its period, so no day count is negative. Says so,
// puts the focus on `dateEntry` and answers true.
bool DateBeforePeriodRefused(WINDOWMANAGER& window, int dateEntry);

}  // namespace tevra
