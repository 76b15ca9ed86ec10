// The event writers: day counts of every kind, the next period after a
// transfer, and the rows and affiliation changes they write, on both engines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadu/files.h"
#include "gadu/tables/globals.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "runtime/values.h"
#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/socialsecurity/events.h"

namespace {

using namespace tevra::events;

// Day numbers count single days, so subtracting two of them gives the days between the dates,
// across month ends too.
std::int32_t d(int y, int m, int day) { return rt::dayNumber(y, m, day); }

// The counting function is a column of the table, so one loop can check several functions that
// share the signature of date and period start.
struct DaysCase {
  const char* what;
  int (*count)(std::int32_t, std::int32_t);
  std::int32_t date, periodStart;
  int days;
};

// The expected values separate three rules. A salary change counts the days before the date: 10 -
// 1 = 9. The dialog counts the date as well and stops at 30, so the 31st gives 30. The
// confirmation counts the same way without the cap and gives 31. From 26 March to 5 April the
// dialog counts 6 + 5 = 11.
TEST(EventsDayCounts, EveryKindCountsItsDays) {
  const DaysCase cases[] = {
      {"salary change on the first day", SalaryChangeDays, d(2007, 3, 1), d(2007, 3, 1), 0},
      {"salary change on the 10th", SalaryChangeDays, d(2007, 3, 10), d(2007, 3, 1), 9},
      {"salary change in February", SalaryChangeDays, d(2008, 2, 20), d(2008, 2, 1), 19},
      {"dialog on the first day", TransferDays, d(2007, 3, 1), d(2007, 3, 1), 1},
      {"dialog on the 30th", TransferDays, d(2007, 3, 30), d(2007, 3, 1), 30},
      {"dialog on the 31st", TransferDays, d(2007, 3, 31), d(2007, 3, 1), 30},
      {"dialog on 20 February", TransferDays, d(2007, 2, 20), d(2007, 2, 1), 20},
      {"confirmation on the 31st", WithdrawalDays, d(2007, 3, 31), d(2007, 3, 1), 31},
      {"confirmation on 20 February", WithdrawalDays, d(2007, 2, 20), d(2007, 2, 1), 20},
      // A period starting mid-month (calendar rows need not start on the 1st).
      {"dialog in a period from the 26th", TransferDays, d(2007, 4, 5), d(2007, 3, 26), 11},
  };
  for (const auto& c : cases) EXPECT_EQ(c.count(c.date, c.periodStart), c.days) << c.what;
}

TEST(EventsDayCounts, EntryAndConfirmedSalaryChange) {
  // An entry counts from its date to the end of the period, both included: 31 - 20 + 1 = 12 for 20
  // March.
  EXPECT_EQ(EntryDays(d(2007, 3, 1), d(2007, 3, 1), d(2007, 3, 31)), 31);
  EXPECT_EQ(EntryDays(d(2007, 3, 20), d(2007, 3, 1), d(2007, 3, 31)), 12);
  // February counts as thirty days, whatever its length.
  EXPECT_EQ(EntryDays(d(2007, 2, 15), d(2007, 2, 1), d(2007, 2, 28)), 16);
  // The leap day makes no difference: 30 - 15 + 1 = 16 in both years, where the calendar would
  // give 14 and 15.
  EXPECT_EQ(EntryDays(d(2008, 2, 15), d(2008, 2, 1), d(2008, 2, 29)), 16);
  // Here the results depend on the month alone: its real length, but not more than 30. February
  // therefore keeps its 28 or 29 days, unlike in the entry count above.
  EXPECT_EQ(ConfirmedSalaryChangeDays(d(2007, 3, 1)), 30);
  EXPECT_EQ(ConfirmedSalaryChangeDays(d(2007, 2, 1)), 28);
  EXPECT_EQ(ConfirmedSalaryChangeDays(d(2008, 2, 1)), 29);
}

TEST(EventsNextPeriod, MonthsRollIntoTheNextYear) {
  // Months are text, and their padding matters. "08" and "09" must be read as decimal, since a
  // leading zero can also mean octal, where 8 and 9 are no digits. " 8" keeps its leading blank
  // and becomes " 9", while "2 " becomes "03".
  struct Case {
    const char *year, *month, *nextYear, *nextMonth;
    std::int32_t first;
  } cases[] = {
      {"2007", "12", "2008", "01", d(2008, 1, 1)},
      {"2007", "08", "2007", "09", d(2007, 9, 1)},
      {"2007", "09", "2007", "10", d(2007, 10, 1)},
      {"2007", " 8", "2007", " 9", d(2007, 9, 1)},
      {"2007", "2 ", "2007", "03", d(2007, 3, 1)},
      {"", "", "0", "01", 0},  // no period: no valid first day
  };
  for (const auto& c : cases) {
    Period p = NextPeriod(c.year, c.month);
    EXPECT_EQ(p.year, c.nextYear) << c.year << "/" << c.month;
    EXPECT_EQ(p.month, c.nextMonth) << c.year << "/" << c.month;
    EXPECT_EQ(p.firstDay, c.first) << c.year << "/" << c.month;
  }
}

class EventsWriters : public tevra::test::DbTest {
 protected:
  // The writers take their input from the current records and globals, not from parameters, so
  // this setup is their argument list: event codes in PSS, the period in CAT and GLO, the employee
  // in EMP.
  void SetUp() override {
    DbTest::SetUp();
    PSS.clear();
    PSS.NOVED_ING = "ING";
    PSS.NOVED_RET = "RET";
    PSS.NOVED_TRA = "TAE";
    PSS.NOVED_VSP = "VSP";
    CAT.clear();
    CAT.CNSCAT = 7;
    CAT.ANO = "2007";
    CAT.MES = "03";
    CAT.F_INI = static_cast<std::int64_t>(d(2007, 3, 1));
    CAT.F_FIN = static_cast<std::int64_t>(d(2007, 3, 31));
    CAT.TIPO_PLANILLA = "I";
    ASSERT_EQ(ACCESS_CAT.TryInsert(), gadu::Benign) << ACCESS_CAT.errorText();  // the period is stored as 7
    GLO.ANO = "2007";
    GLO.MES = "03";
    GLO.USUARIO = "ana";
    // The employee is only filled in memory and not inserted; the events copy payroll type, cost
    // centre and group from this record.
    EMP.clear();
    EMP.EMPLEADO = "E1";
    EMP.TIPO_NOMINA = "01";
    EMP.CCOSTO = "CC9";
    EMP.GRUPO = "DP1";
  }
  // The kind of event is a global that no table reset would clear, so it is emptied here to keep
  // one test's kind from steering the next.
  void TearDown() override {
    tevra::Globals().NoveltyType.clear();
    DbTest::TearDown();
  }
  // Leaves the new affiliation as the current ESE record, which the writers then read. With store
  // false it exists only in memory. The function returns void because ASSERT_EQ needs that, and a
  // failed assertion leaves only this helper, not the calling test.
  static void affiliation(const char* entity, const char* service, double salary, bool store = true) {
    ACCESS_ESE.PrimeRecord();
    ESE.EMP_SS = entity;
    ESE.SUCURSAL = "900";
    ESE.SERVICIO = service;
    ESE.EMPLEADO = "E1";
    ESE.DOCUMENTO = "71000";
    ESE.F_VIGENCIA = static_cast<std::int64_t>(d(2007, 1, 10));
    ESE.SAL_REP = salary;
    ESE.CODIGO_CT = "CT1";
    ESE.SAL_FIJO = 1;
    if (store) {
      ASSERT_EQ(ACCESS_ESE.TryInsert(), gadu::Benign) << ACCESS_ESE.errorText();
    }
  }
  // The stored events: "year|month|code|start|days|salary|value|centre".
  static std::vector<std::string> events() {
    // Reading the table overwrites the current NVS record, so a test that checks fields of the
    // event just written must do so before calling this. EXPECT_EQ is used because ASSERT_EQ
    // cannot stand in a function that returns a value.
    std::vector<std::string> out;
    EXPECT_EQ(ACCESS_NVS.Sql("SELECT * FROM NVS ORDER BY CNSNVS"), gadu::Benign) << ACCESS_NVS.errorText();
    while (ACCESS_NVS.Next() == gadu::Benign)
      out.push_back(NVS.ANO.clip() + "|" + NVS.MES.clip() + "|" + NVS.COD_NOVEDAD.clip() + "|" +
                    rt::isoDate(static_cast<std::int32_t>(NVS.F_INI.n())) + "|" + NVS.DIAS.str() + "|" +
                    std::to_string(static_cast<long long>(NVS.SALARIO.real())) + "|" +
                    std::to_string(static_cast<long long>(NVS.VALOR.real())) + "|" + NVS.CODIGO_CT.clip());
    return out;
  }
};

TEST_P(EventsWriters, FormEventsCarryTheAffiliationAndTheSnapshot) {
  affiliation("EP", "S", 1500000, false);
  // Effective on the first day of the period, so the entry counts all 31 days of March.
  ESE.F_VIGENCIA = static_cast<std::int64_t>(d(2007, 3, 1));
  ASSERT_TRUE(WriteEntryNovelty());
  EXPECT_EQ(NVS.EMPLEADO.clip(), "E1");
  EXPECT_EQ(NVS.DOCUMENTO.clip(), "71000");
  EXPECT_EQ(NVS.USUARIO.clip(), "ana");
  EXPECT_EQ(NVS.CNSCAT.n(), 7);
  EXPECT_EQ(NVS.TIPO_PLANILLA.clip(), "I");
  EXPECT_EQ(NVS.TIPO_NOMINA.clip(), "01");
  EXPECT_EQ(NVS.CCOSTO.clip(), "CC9");
  EXPECT_EQ(NVS.GRUPO.clip(), "DP1");
  EXPECT_EQ(NVS.SAL_FIJO.n(), 1);

  // Salary change effective the 10th at the salary the form opened with.
  GLO.SALARIO = 1200000.0;
  // The 10th gives 9 days. The event must carry the 1200000 of GLO.SALARIO and not the 1500000 of
  // the affiliation.
  ESE.F_VIGENCIA = static_cast<std::int64_t>(d(2007, 3, 10));
  ASSERT_TRUE(WriteFormSalaryChangeNovelty());

  // The entry that follows a transfer in December goes to January.
  GLO.ANO = "2007";
  // Only the GLO period moves to December; CAT still holds the March row. The expected 2008/01
  // therefore comes from GLO, and the entry has 30 days although January has 31.
  GLO.MES = "12";
  GLO.SALARIO = 1800000.0;
  ASSERT_TRUE(WriteNextPeriodEntryNovelty());

  // The last column is empty in all three rows although the affiliation has centre CT1; the dialog
  // and confirmation events in the tests below do carry it.
  EXPECT_EQ(events(), (std::vector<std::string>{"2007|03|ING|2007-03-01|31|1500000|1500000|",
                                                 "2007|03|VSP|2007-03-10|9|1200000|1200000|",
                                                 "2008|01|ING|2008-01-01|30|1800000|1800000|"}));
}

TEST_P(EventsWriters, DialogEventsFollowTheKindAndCapAtThirtyDays) {
  affiliation("EP", "S", 1000000);
  // The 31st is the thirty-first day of the period, so the stored count shows the cap at 30.
  GLO.FECHA = static_cast<std::int64_t>(d(2007, 3, 31));
  tevra::Globals().NoveltyType = "R";
  ASSERT_TRUE(WriteTransferNovelty());
  tevra::Globals().NoveltyType = "T";
  GLO.FECHA = static_cast<std::int64_t>(d(2007, 3, 5));
  ASSERT_TRUE(WriteTransferNovelty());
  // Any other kind writes nothing.
  tevra::Globals().NoveltyType = "C";
  // The refusal shows in the return value, and the list below confirms that only the RET and TAE
  // rows exist.
  EXPECT_FALSE(WriteTransferNovelty());
  EXPECT_EQ(events(), (std::vector<std::string>{"2007|03|RET|2007-03-31|30|1000000|1000000|CT1",
                                                 "2007|03|TAE|2007-03-05|5|1000000|1000000|CT1"}));
}

TEST_P(EventsWriters, ConfirmedWithdrawalMarksTheAffiliationAndGathersEntities) {
  // The kind of a service, not its code, decides which entity field a withdrawal fills. Code X has
  // kind C, which belongs to none of the three fields checked below.
  const struct {
    const char *code, *kind;
  } services[] = {{"S", "S"}, {"R", "R"}, {"P", "P"}, {"X", "C"}};
  for (const auto& s : services) {
    ACCESS_SER.PrimeRecord();
    SER.SERVICIO = s.code;
    SER.TIPO = s.kind;
    ASSERT_EQ(ACCESS_SER.TryInsert(), gadu::Benign);
  }
  // One object is passed to every call, so it gathers the entities of all the affiliations
  // withdrawn.
  WithdrawalEntities entities;
  GLO.FECHA = static_cast<std::int64_t>(d(2007, 3, 31));
  const struct {
    const char *entity, *service;
  } affiliations[] = {{"EPS01", "S"}, {"AFP02", "P"}, {"OTR", "X"}};
  for (const auto& a : affiliations) {
    affiliation(a.entity, a.service, 900000);
    ASSERT_TRUE(WriteWithdrawalNovelty(entities));
  }
  // The entity comes back with two characters, "EP" from "EPS01" and "AF" from "AFP02".
  EXPECT_EQ(entities.EPS, "EP");
  EXPECT_EQ(entities.AFP, "AF");
  EXPECT_EQ(entities.ARP, "");  // no affiliation of kind "R"
  auto ev = events();
  ASSERT_EQ(ev.size(), 3u);
  // The confirmation has no cap: the 31st gives 31 days, where the dialog stores 30 for the same
  // date.
  EXPECT_EQ(ev[0], "2007|03|RET|2007-03-31|31|900000|900000|CT1");
  ASSERT_EQ(ACCESS_ESE.Sql("SELECT * FROM ESE"), gadu::Benign);
  // The mark is counted in rows read back from the table, so a change made only to the current
  // record would not pass.
  int withdrawn = 0;
  while (ACCESS_ESE.Next() == gadu::Benign) withdrawn += ESE.ESTADO == "R";
  EXPECT_EQ(withdrawn, 3);
}

TEST_P(EventsWriters, ConfirmedSalaryChangeMovesTheSalaries) {
  affiliation("EP", "S", 1000000);
  SBCT.clear();
  SBCT.SLR_MNS = rt::Decimal::parse("1300000");
  GLO.FECHA = static_cast<std::int64_t>(d(2008, 2, 10));
  // The period moves to February 2008 in memory only; the calendar id stays 7, which still names a
  // stored row.
  CAT.F_INI = static_cast<std::int64_t>(d(2008, 2, 1));
  CAT.F_FIN = static_cast<std::int64_t>(d(2008, 2, 29));
  GLO.ANO = "2008";
  GLO.MES = "02";
  ASSERT_TRUE(WriteSalaryChangeNovelty());
  EXPECT_DOUBLE_EQ(GLO.SALARIO.real(), 1300000.0);
  // The 29 days are the length of February 2008; the date of the 10th sets the start of the event
  // but not its count.
  EXPECT_EQ(events(), (std::vector<std::string>{"2008|02|VSP|2008-02-10|29|1300000|1300000|"}));
  // Clearing the record and fetching it by key makes the checks below read the stored row instead
  // of what the writer left in memory. The old salary of 1000000 must have moved to SAL_ANT before
  // the new one replaced it.
  ESE.clear();
  ESE.EMPLEADO = "E1";
  ESE.SERVICIO = "S";
  ESE.EMP_SS = "EP";
  ESE.SUCURSAL = "900";
  ASSERT_EQ(ACCESS_ESE.TryFetch(ESE.ESELLAVE), gadu::Benign);
  EXPECT_EQ(ESE.F_VIGENCIA.n(), d(2008, 2, 10));
  EXPECT_DOUBLE_EQ(ESE.SAL_ANT.real(), 1000000.0);
  EXPECT_DOUBLE_EQ(ESE.SAL_REP.real(), 1300000.0);
}

// An event names the calendar row of its period: with a calendar id that
// names no row (none, or a row gone) no writer writes anything.
TEST_P(EventsWriters, NoEventNamesACalendarRowThatIsNotThere) {
  affiliation("EP", "S", 1000000);
  GLO.FECHA = static_cast<std::int64_t>(d(2007, 3, 10));
  SBCT.clear();
  SBCT.SLR_MNS = rt::Decimal::parse("1300000");
  // Lambdas without captures convert to plain function pointers, which gives writers with
  // different parameters one common signature.
  struct Writer {
    const char* what;
    const char* kind;
    bool (*write)();
  };
  const Writer writers[] = {
      {"entry", "", [] { return WriteEntryNovelty(); }},
      {"form salary change", "", [] { return WriteFormSalaryChangeNovelty(); }},
      {"next period entry", "T", [] { return WriteNextPeriodEntryNovelty(); }},
      {"transfer", "T", [] { return WriteTransferNovelty(); }},
      {"withdrawal", "R", [] { return WriteTransferNovelty(); }},
      {"confirmed withdrawal", "R", [] {
         WithdrawalEntities e;
         return WriteWithdrawalNovelty(e);
       }},
      {"confirmed salary change", "C", [] { return WriteSalaryChangeNovelty(); }},
  };
  // A writer may change the current affiliation before it refuses, so its fields, row id and row
  // version are kept here and put back before each attempt.
  gadu::Record stored(ESE.def());
  stored = ESE;
  stored.rowId = ESE.rowId;
  stored.rowVersion = ESE.rowVersion;
  // Only row 7 is stored, so 0 stands for no calendar chosen and 8 for a row that does not exist.
  for (std::int64_t id : {std::int64_t{0}, std::int64_t{8}}) {
    for (const Writer& w : writers) {
      SCOPED_TRACE(std::string(w.what) + " with calendar id " + std::to_string(id));
      static_cast<gadu::Record&>(ESE) = stored;  // as read: the writes below are taken back
      ESE.rowId = stored.rowId;
      ESE.rowVersion = stored.rowVersion;
      CAT.CNSCAT = id;
      tevra::Globals().NoveltyType = w.kind;
      gadu::Transaction tx;  // as the callers write: nothing stays of a refusal
      // The return value is what catches a writer that accepts: its event would be undone with the
      // transaction, and the empty table checked after the loops could not reveal it.
      EXPECT_FALSE(w.write());
      EXPECT_EQ(LastRefusal(), "Calendario de autoliquidacion no encontrado");
    }
  }
  EXPECT_TRUE(events().empty());
  // With the valid id back, the same writer succeeds, which ties the refusals above to the
  // calendar id alone.
  CAT.CNSCAT = 7;
  EXPECT_TRUE(WriteEntryNovelty()) << LastRefusal();
  EXPECT_EQ(events().size(), 1u);
}

// No writer records a day count below zero, whatever the calendar row's
// dates: a February period that starts on the 15th, a period without its
// last day.
TEST_P(EventsWriters, NoWriterStoresANegativeDayCount) {
  affiliation("EP", "S", 1000000);
  SBCT.clear();
  SBCT.SLR_MNS = rt::Decimal::parse("1300000");
  struct Case {
    const char* what;
    const char* kind;
    std::int32_t first, last;
    bool (*write)();
  };
  const std::int32_t feb15 = d(2007, 2, 15), mar14 = d(2007, 3, 14), mar1 = d(2007, 3, 1);
  const Case cases[] = {
      {"form salary change", "", feb15, mar14, [] { return WriteFormSalaryChangeNovelty(); }},
      {"transfer", "T", feb15, mar14, [] { return WriteTransferNovelty(); }},
      {"withdrawal", "R", feb15, mar14, [] { return WriteTransferNovelty(); }},
      {"confirmed withdrawal", "R", feb15, mar14, [] {
         WithdrawalEntities e;
         return WriteWithdrawalNovelty(e);
       }},
      {"entry without the period's last day", "", mar1, 0, [] { return WriteEntryNovelty(); }},
  };
  gadu::Record stored(ESE.def());
  stored = ESE;
  stored.rowId = ESE.rowId;
  stored.rowVersion = ESE.rowVersion;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    static_cast<gadu::Record&>(ESE) = stored;
    ESE.rowId = stored.rowId;
    ESE.rowVersion = stored.rowVersion;
    ESE.F_VIGENCIA = static_cast<std::int64_t>(d(2007, 3, 1));
    GLO.FECHA = static_cast<std::int64_t>(d(2007, 3, 1));
    CAT.F_INI = static_cast<std::int64_t>(c.first);
    // In the entry case the last day is 0, so last day - date + 1 falls far below zero and must be
    // refused, not stored.
    CAT.F_FIN = static_cast<std::int64_t>(c.last);
    tevra::Globals().NoveltyType = c.kind;
    // Destroyed at the end of each pass without a commit, so no case leaves changes to the
    // affiliation for the next one.
    gadu::Transaction tx;
    EXPECT_FALSE(c.write());
    EXPECT_EQ(LastRefusal(), "Fecha fuera del periodo de autoliquidacion");
  }
  EXPECT_TRUE(events().empty());
}

TEVRA_DB_TEST_SUITE(EventsWriters);

}  // namespace
