// Recording the events (novelties) of the self-assessment: the one recipe
// every writer shares, the day count of each kind of event and what each
// does to the affiliation. The writers work on the calling thread's record
// buffers (ESE, CAT, PSS, EMP, SBCT) and the application globals, and leave
// the row they wrote in the NVS buffer.
//
// Each writer answers whether all its writes were made. The callers run it
// inside a gadu::Transaction together with their own writes and commit only
// on success, so an affiliation is never changed without its event nor an
// event left without its change.
#pragma once

#include <cstdint>
#include <string>

namespace tevra::events {

// ---- day counts (dates are day numbers) -------------------------------------
// The period counts as February when the month of its first day is 2.
bool FebruaryPeriod(std::int32_t periodStart);
// Entry effective `effective` in the period [start, end].
int EntryDays(std::int32_t effective, std::int32_t periodStart, std::int32_t periodEnd);
// Salary change effective `effective`: the days at the old salary.
int SalaryChangeDays(std::int32_t effective, std::int32_t periodStart);
// Transfer or withdrawal from the date dialog: start to date inclusive, at most 30.
int TransferDays(std::int32_t date, std::int32_t periodStart);
// Withdrawal from the withdrawal confirmation: start to date inclusive.
int WithdrawalDays(std::int32_t date, std::int32_t periodStart);
// Salary change from the withdrawal confirmation: 30, or the length of
// February of the period's year.
int ConfirmedSalaryChangeDays(std::int32_t periodStart);

// The period after `year`/`month` (GLO:ANO, GLO:MES): its year, its month in
// two characters (zero-filled, or blank-filled when `month` begins with a
// blank) and its first day (0 when the year is not a valid one).
struct Period {
  std::string year, month;
  std::int32_t firstDay = 0;
};
Period NextPeriod(const std::string& year, const std::string& month);

// ---- the recipe -------------------------------------------------------------
// The NVS buffer cleared, then the period in force (GLO:ANO, GLO:MES) and
// the affiliation in ESE: the leading fields of the event key (NVSLLAVE).
void StartEventOfAffiliation();

// The employee snapshot of the event from EMP, the user, and the calendar
// row's id and planilla type.
void CopyEmployeeSnapshot();

// The writers of the affiliation form (the affiliation in ESE as the form
// holds it, not yet stored).
bool WriteEntryNovelty();             // insert
bool WriteFormSalaryChangeNovelty();  // change: at GLO:SALARIO, the salary when the form opened
bool WriteNextPeriodEntryNovelty();   // insert after a transfer: at GLO:SALARIO

// The date dialog's writer: the event of NoveltyType "T" (transfer) or "R"
// (withdrawal); any other kind writes nothing and answers false. The
// affiliation has already been deleted or updated.
bool WriteTransferNovelty();

// A transfer is one unit: the date dialog only holds it (the affiliation in
// ESE and the date in GLO:FECHA, nothing written), and the affiliation form
// that registers the new affiliation writes it in its own transaction:
// the old affiliation deleted and its transfer event, then the new one
// with its entry. Dropped, nothing of it is ever written.
void HoldTransfer();
bool TransferHeld();
// Whether the transfer held is one of this employee's affiliations.
bool TransferHeld(const std::string& employee);
void DropTransfer();
// Deletes the held affiliation and writes its transfer event; ESE is
// given back as the caller had it. Answers whether both were written.
bool WriteHeldTransfer();

// The withdrawal confirmation's writers, once per affiliation of the
// employee: each updates the affiliation in ESE, then adds its event.
// Withdrawal gathers the first two characters of the entity of each health
// ("S"), occupational-risk ("R") and pension ("P") service.
struct WithdrawalEntities {
  std::string EPS, ARP, AFP;
};
bool WriteWithdrawalNovelty(WithdrawalEntities& entities);
bool WriteSalaryChangeNovelty();

}  // namespace tevra::events

namespace tevra::events {
// Whether the CAT buffer is a stored calendar row (its id names one): no
// event is written for a period that is not there. False too when the read
// failed (ACCESS_CAT.Failed()).
bool CalendarRowStored();
// Why the last writer answered false.
const std::string& LastRefusal();
// Reads the parameters row into PSS (the first row of the table); answers
// false, with PSS cleared, when there is none or, said with the driver's
// text, when it could not be read.
bool ReadParameters();
}  // namespace tevra::events
