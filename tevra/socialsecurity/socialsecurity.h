// The procedures of social-security affiliation and events.
#pragma once

#include <string>

#include "tevra/frame/module.h"

namespace tevra {
// Work centres.
void FRMCTR();
void BRWCTR();
// The self-assessment calendar; both take the calendar group IN (callers
// pass Globals().GIN). The exported entries read it from GIN.
void BRWCAT(CalendarGroup IN);
void FRMCAT(CalendarGroup IN);
// The SQL filter the calendar list builds from IN ("A." is its table).
std::string BuildCalendarSqlFilter(const CalendarGroup& IN);
// "Enero" .. "Diciembre"; empty for a month out of 1..12.
std::string CalendarMonthName(int month);
// Event codes allowed for the service in the SER record buffer.
void SLCNPS();
// Compensation funds and their family-subsidy parameters.
void FRMCCFF();
void BRWCCFF();
void FRMPSF();
// Events registered by hand (event_forms.cpp).
void FRMNVSES();
void FRMNVSPE();
// Event queries (event_queries.cpp).
void WINNVS();
void SLCNVSES();
void SLCNVSPE();
void SLCNVSGE();
void SLCNVSUL();
// Employee affiliations: the browse, the forms with and without events, the
// transfer and withdrawal date dialog, the withdrawal and salary-change
// confirmation and the entity-branch-service selection (the event writers
// they share are in events.h).
void BRWESE();
void FRMESE();
void FRMESEN();
void FECHA();
void RETIRO();
void SLCESV();
}  // namespace tevra
