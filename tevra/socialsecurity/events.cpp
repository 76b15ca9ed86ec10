// The event writers of the affiliation procedures: one recipe, the day
// count and the event code of each kind, and the change each makes to the
// affiliation.
#include "tevra/socialsecurity/events.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "gadu/tables/globals.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "runtime/values.h"
#include "tevra/frame/module.h"
#include "tevra/frame/procedure.h"

namespace tevra::events {

namespace {

// Builds and inserts the NVS row that records an affiliation event. Each writer calls startEvent,
// which clears the row and takes the period from GLO and the affiliation from ESE, then works out
// the days and hands start date, days and salary to finishEvent for the insert. The withdrawal and
// salary-change confirmations store the changed ESE row before that. The writers do not load ESE,
// CAT or EMP, so the caller must have them in place, and ReadParameters must have filled PSS with
// the event codes.
constexpr int kMaxDays = 30;

thread_local std::string lastRefusal;

bool refused(const std::string& why) {
  lastRefusal = why;
  return false;
}

// A read of `file` that failed: why nothing was written.
bool unread(const gadu::FileManager& file) {
  return refused(FailedReadText(file));
}

// The transfer the date dialog holds for the affiliation form.
struct HeldTransfer {
  std::unique_ptr<gadu::Record> affiliation;
  std::int64_t date = 0;
};
thread_local HeldTransfer held;

// A missing date (zero or less) gives 0, so FebruaryPeriod answers false for it and the counts use
// plain subtraction.
int dayOf(std::int32_t date) { return date > 0 ? rt::calendar(date).day : 0; }
int monthOf(std::int32_t date) { return date > 0 ? rt::calendar(date).month : 0; }
std::int32_t date(const gadu::Field& f) { return static_cast<std::int32_t>(f.n()); }

// The start of every event: the row of the period and the affiliation
// (StartEventOfAffiliation), the employee's document and the event code.
void startEvent(const gadu::Field& code) {
  StartEventOfAffiliation();
  NVS.DOCUMENTO = ESE.DOCUMENTO;
  NVS.COD_NOVEDAD = code;
}

// The end of every event: the start date, the days and the salary the
// caller worked out; the work centre when the kind carries one, the
// employee snapshot and the fixed salary; then the row added, once the
// calendar row of the period is known to be stored.
bool finishEvent(std::int32_t start, int days, double salary, bool withWorkCentre) {
  NVS.F_INI = static_cast<std::int64_t>(start);
  NVS.DIAS = days;
  NVS.SALARIO = salary;
  NVS.VALOR = salary;
  if (withWorkCentre) NVS.CODIGO_CT = ESE.CODIGO_CT;
  CopyEmployeeSnapshot();
  NVS.SAL_FIJO = ESE.SAL_FIJO;
  NVS.CNSNVS = 0;
  if (!CalendarRowStored())
    return ACCESS_CAT.Failed() ? unread(ACCESS_CAT) : refused("Calendario de autoliquidacion no encontrado");
  // A date the period's rules count below zero (a February period that does
  // not start on the 1st, a period without its last day) is not recorded.
  if (days < 0) return refused("Fecha fuera del periodo de autoliquidacion");
  if (ACCESS_NVS.TryInsert() != gadu::Benign) return refused(ACCESS_NVS.errorText());
  return true;
}

std::string leftPart(const gadu::Field& f, std::size_t n) { return rt::u8cut(f.clip(), n); }

}  // namespace

// ---- day counts -------------------------------------------------------------

bool FebruaryPeriod(std::int32_t periodStart) { return monthOf(periodStart) == 2; }

// February is counted as if it had 30 days: an entry on the 10th gives 31 - 10 = 21, the same as
// 10 to 30 April gives by subtraction.
int EntryDays(std::int32_t effective, std::int32_t periodStart, std::int32_t periodEnd) {
  if (FebruaryPeriod(periodStart)) return 31 - dayOf(effective);
  return periodEnd - effective + 1;
}

// The effective day itself is left out: a period from the 1st and a change on the 16th give 15
// days.
int SalaryChangeDays(std::int32_t effective, std::int32_t periodStart) {
  if (FebruaryPeriod(periodStart)) return dayOf(effective) - dayOf(periodStart);
  return effective - periodStart;
}

int WithdrawalDays(std::int32_t date, std::int32_t periodStart) {
  if (FebruaryPeriod(periodStart)) return dayOf(date) - dayOf(periodStart) + 1;
  return date - periodStart + 1;
}

// From 1 to 31 March WithdrawalDays gives 31, which is cut to 30 here.
int TransferDays(std::int32_t date, std::int32_t periodStart) {
  return std::min(WithdrawalDays(date, periodStart), kMaxDays);
}

// A February period gives 29 for 2024 and 28 for 2023.
int ConfirmedSalaryChangeDays(std::int32_t periodStart) {
  if (!FebruaryPeriod(periodStart)) return kMaxDays;
  return rt::daysInMonth(rt::calendar(periodStart).year, 2);
}

Period NextPeriod(const std::string& year, const std::string& month) {
  // Skips blanks, so " 9" reads as 9, and stops at any other non-digit; an empty text gives 0.
  // Stopping past 100000 keeps the int from overflowing.
  auto number = [](const std::string& s) {
    int n = 0;
    for (char c : s) {
      if (c == ' ') continue;
      if (!std::isdigit(static_cast<unsigned char>(c))) break;
      n = n * 10 + (c - '0');
      if (n > 100000) break;
    }
    return n;
  };
  int m = number(month) + 1;
  int y = number(year);
  // December rolls over: "2024" and "12" become 2025 and "01".
  if (m > 12) {
    m = 1;
    ++y;
  }
  Period p;
  p.year = std::to_string(y);
  const char fill = !month.empty() && month[0] == ' ' ? ' ' : '0';
  p.month = m < 10 ? std::string(1, fill) + std::to_string(m) : std::to_string(m);
  p.firstDay = rt::validDate(y, m, 1) ? rt::dayNumber(y, m, 1) : 0;
  return p;
}

// ---- the recipe -------------------------------------------------------------

void StartEventOfAffiliation() {
  NVS.clear();
  NVS.ANO = GLO.ANO;
  NVS.MES = GLO.MES;
  NVS.EMP_SS = ESE.EMP_SS;
  NVS.SUCURSAL = ESE.SUCURSAL;
  NVS.SERVICIO = ESE.SERVICIO;
  NVS.EMPLEADO = ESE.EMPLEADO;
}

void CopyEmployeeSnapshot() {
  gadu::socialsecurity::copyEmployeeSnapshot(NVS, EMP);
  NVS.USUARIO = GLO.USUARIO;
  NVS.CNSCAT = CAT.CNSCAT;
  NVS.TIPO_PLANILLA = CAT.TIPO_PLANILLA;
}

bool WriteEntryNovelty() {
  startEvent(PSS.NOVED_ING);
  const std::int32_t effective = date(ESE.F_VIGENCIA);
  return finishEvent(effective, EntryDays(effective, date(CAT.F_INI), date(CAT.F_FIN)), ESE.SAL_REP.real(), false);
}

// The row carries the salary from before the change, matching the days counted, which are those
// before the effective date.
bool WriteFormSalaryChangeNovelty() {
  startEvent(PSS.NOVED_VSP);
  const std::int32_t effective = date(ESE.F_VIGENCIA);
  return finishEvent(effective, SalaryChangeDays(effective, date(CAT.F_INI)), GLO.SALARIO.real(), false);
}

bool WriteNextPeriodEntryNovelty() {
  startEvent(PSS.NOVED_ING);
  const Period next = NextPeriod(GLO.ANO.str(), GLO.MES.str());
  // Must follow startEvent, which has just written the current period into these two fields.
  NVS.ANO = next.year;
  NVS.MES = next.month;
  return finishEvent(next.firstDay, kMaxDays, GLO.SALARIO.real(), false);
}

bool WriteTransferNovelty() {
  const std::string kind = rt::clip(Globals().NoveltyType.str());
  if (kind == gadu::socialsecurity::kNoveltyTransfer)
    startEvent(PSS.NOVED_TRA);
  else if (kind == gadu::socialsecurity::kNoveltyWithdrawal)
    startEvent(PSS.NOVED_RET);
  else
    return refused("Novedad sin tipo de traslado o retiro");
  const std::int32_t when = date(GLO.FECHA);
  return finishEvent(when, TransferDays(when, date(CAT.F_INI)), ESE.SAL_REP.real(), true);
}

bool WriteWithdrawalNovelty(WithdrawalEntities& entities) {
  SER.clear();
  SER.SERVICIO = ESE.SERVICIO;
  if (ACCESS_SER.TryFetch(SER.SERLLAVE) != gadu::Benign) {
    // The service says which entity the register keeps.
    if (ACCESS_SER.Failed()) return unread(ACCESS_SER);
    SER.clear();
  }
  if (SER.TIPO == gadu::socialsecurity::kServiceHealth)
    entities.EPS = leftPart(ESE.EMP_SS, 2);
  else if (SER.TIPO == gadu::socialsecurity::kServicePensions)
    entities.AFP = leftPart(ESE.EMP_SS, 2);
  else if (SER.TIPO == gadu::socialsecurity::kServiceRisks)
    entities.ARP = leftPart(ESE.EMP_SS, 2);

  ESE.ESTADO = gadu::socialsecurity::kAffiliationWithdrawn;
  if (ACCESS_ESE.TryUpdate() != gadu::Benign) return refused(ACCESS_ESE.errorText());
  startEvent(PSS.NOVED_RET);
  const std::int32_t when = date(GLO.FECHA);
  return finishEvent(when, WithdrawalDays(when, date(CAT.F_INI)), ESE.SAL_REP.real(), true);
}

bool WriteSalaryChangeNovelty() {
  ESE.F_VIGENCIA = GLO.FECHA;
  ESE.SAL_ANT = ESE.SAL_REP;
  ESE.SAL_REP = SBCT.SLR_MNS;
  if (ACCESS_ESE.TryUpdate() != gadu::Benign) return refused(ACCESS_ESE.errorText());
  GLO.SALARIO = SBCT.SLR_MNS;
  startEvent(PSS.NOVED_VSP);
  return finishEvent(date(ESE.F_VIGENCIA), ConfirmedSalaryChangeDays(date(CAT.F_INI)), ESE.SAL_REP.real(), false);
}

void HoldTransfer() {
  held.affiliation = std::make_unique<gadu::Record>(ESE.def());
  *held.affiliation = ESE;
  held.date = GLO.FECHA.n();
}

bool TransferHeld() { return held.affiliation != nullptr; }

bool TransferHeld(const std::string& employee) {
  if (!held.affiliation) return false;
  const gadu::Field* who = held.affiliation->field("EMPLEADO");
  return who && who->clip() == rt::clip(employee);
}

void DropTransfer() {
  held.affiliation.reset();
  held.date = 0;
}

bool WriteHeldTransfer() {
  if (!held.affiliation) return refused("No hay traslado pendiente");
  gadu::Record caller(ESE.def());
  caller = ESE;
  static_cast<gadu::Record&>(ESE) = *held.affiliation;
  GLO.FECHA = held.date;
  bool ok = ACCESS_ESE.TryDelete() == gadu::Benign;
  if (!ok)
    refused(ACCESS_ESE.errorText());
  else
    ok = WriteTransferNovelty();
  static_cast<gadu::Record&>(ESE) = caller;
  return ok;
}

}  // namespace tevra::events

namespace tevra::events {
bool CalendarRowStored() {
  if (CAT.CNSCAT.n() <= 0) return false;
  gadu::Record kept(CAT.def());
  kept = CAT;
  const bool found = ACCESS_CAT.TryFetch(CAT.CATLLAVE0) == gadu::Benign;
  static_cast<gadu::Record&>(CAT) = kept;
  return found;
}

const std::string& LastRefusal() { return lastRefusal; }

bool ReadParameters() {
  PSS.clear();
  if (ACCESS_PSS.Sql("SELECT * FROM PSS ORDER BY TV_ID") == gadu::Benign && ACCESS_PSS.Next() == gadu::Benign)
    return true;
  ReportFailedRead(ACCESS_PSS);
  PSS.clear();
  return false;
}
}  // namespace tevra::events
