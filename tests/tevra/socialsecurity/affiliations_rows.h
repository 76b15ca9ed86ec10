// Rows the affiliation tests share: the parameters row, an open and a
// closed period, an employee with its worker, entities, services, branches,
// combinations, affiliations; and readers of what was stored.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadu/tables/globals.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "runtime/values.h"
#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/socialsecurity/events.h"

namespace tevra::test {

// Fills the database and the global table buffers with one employee, three periods and the
// reference rows the affiliation tests build on, and reads back what was stored as plain strings.
// SetUp resets the shared globals and inserts the rows; tests add affiliations on top. The helpers
// work through the global buffers such as CAT, ESE and EMP, so a call replaces what its buffer
// held: a test inserts first, then loads the records a window is to find.
inline std::int64_t day(int y, int m, int d) { return rt::dayNumber(y, m, d); }

// March 2007 is the working period, with employee E1 under contractor 900. Helpers that use ASSERT
// return void, as a fatal assertion requires; those with a result use EXPECT.
class AffiliationRows : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // These globals outlive a test, so values left by an earlier one are reset before the rows are
    // written.
    Globals().NoveltyType.clear();
    Globals().CurrentCalendarId = 0;
    GLO.SALARIO = 0.0;
    GLO.USUARIO = "ana";
    parameters("ING", "RET", "TAE", "VSP");
    // The number is kept because the two calls after it overwrite CAT.
    marchId = period("2007", "03", day(2007, 3, 1), day(2007, 3, 31), "");
    period("2007", "02", day(2007, 2, 1), day(2007, 2, 28), "C");  // closed
    period("2007", "12", day(2007, 12, 1), day(2007, 12, 31), "");
    GLO.ANO = "2007";
    GLO.MES = "03";
    ACCESS_EMP.PrimeRecord();
    EMP.EMPLEADO = "E1";
    EMP.APELLIDO = "PEREZ";
    EMP.NOMBRE = "ANA";
    EMP.DOCUMENTO = "71000";
    // Before March, so a new affiliation starts at the period's first day unless a test changes
    // this date.
    EMP.FCH_ING2 = day(2007, 1, 15);
    ASSERT_EQ(ACCESS_EMP.TryInsert(), gadu::Benign) << ACCESS_EMP.errorText();
    // SBCT is filled but not inserted: the worker is handed over in the buffer.
    SBCT.clear();
    SBCT.IDF_CTR = "900";
    SBCT.CODIGOEMP = "E1";
    SBCT.SLR_MNS = rt::Decimal::parse("1000000");
    entity("EP", "SALUD TOTAL");
    entity("AF", "PENSIONES SA");
    entity("AR", "RIESGOS SA");
    service("S", "SALUD", "S", 0);
    service("P", "PENSION", "P", 0);
    // R is the one service with a work centre.
    service("R", "RIESGOS", "R", 1);
    branch("900", "CONTRATISTA UNO");
    branch("901", "CONTRATISTA DOS");
    combination("EP", "900", "S");
    combination("AF", "900", "P");
    combination("AR", "900", "R");
    // EP with S now exists under two branches, so a list that ignored the contractor would show it
    // twice.
    combination("EP", "901", "S");
  }
  void TearDown() override {
    Globals().NoveltyType.clear();
    DbTest::TearDown();
  }

  // Replaces the whole table, so PSS holds one row even when a test calls this again after SetUp
  // with other codes.
  static void parameters(const char* ing, const char* ret, const char* tra, const char* vsp) {
    ASSERT_EQ(ACCESS_PSS.Sql("DELETE FROM PSS"), gadu::Benign);
    ACCESS_PSS.PrimeRecord();
    PSS.NOVED_ING = ing;
    PSS.NOVED_RET = ret;
    PSS.NOVED_TRA = tra;
    PSS.NOVED_VSP = vsp;
    ASSERT_EQ(ACCESS_PSS.TryInsert(), gadu::Benign) << ACCESS_PSS.errorText();
  }
  static std::int32_t period(const char* year, const char* month, std::int64_t first, std::int64_t last,
                             const char* state) {
    ACCESS_CAT.PrimeRecord();
    // The number goes in as 0 and is read from the buffer after the insert, which has assigned it
    // by then.
    CAT.CNSCAT = 0;
    CAT.ANO = year;
    CAT.MES = month;
    CAT.F_INI = first;
    CAT.F_FIN = last;
    CAT.ESTADO = state;
    CAT.TIPO_PLANILLA = "I";
    EXPECT_EQ(ACCESS_CAT.TryInsert(), gadu::Benign) << ACCESS_CAT.errorText();
    return static_cast<std::int32_t>(CAT.CNSCAT.n());
  }
  static void entity(const char* code, const char* name) {
    ACCESS_ESS.PrimeRecord();
    ESS.EMP_SS = code;
    ESS.DESCRIPCION = name;
    ASSERT_EQ(ACCESS_ESS.TryInsert(), gadu::Benign);
  }
  static void service(const char* code, const char* name, const char* kind, int withCentre) {
    ACCESS_SER.PrimeRecord();
    SER.SERVICIO = code;
    SER.DESCRIPCION = name;
    SER.TIPO = kind;
    SER.CON_CT = withCentre;
    ASSERT_EQ(ACCESS_SER.TryInsert(), gadu::Benign);
  }
  static void branch(const char* code, const char* name) {
    ACCESS_SUC.PrimeRecord();
    SUC.SUCURSAL = code;
    SUC.NOMBRE_SUC = name;
    SUC.NIT = code;
    ASSERT_EQ(ACCESS_SUC.TryInsert(), gadu::Benign) << ACCESS_SUC.errorText();
  }
  static void combination(const char* entity, const char* branch, const char* service) {
    ACCESS_ESV.PrimeRecord();
    ESV.EMP_SS = entity;
    ESV.SUCURSAL = branch;
    ESV.SERVICIO = service;
    ESV.APORTE = 4.0;
    ASSERT_EQ(ACCESS_ESV.TryInsert(), gadu::Benign);
  }
  // Writes the row directly, without a form, so no event is recorded with it. The state is not
  // set, and the effective date of 15 January 2007 lies before the March period.
  static void affiliation(const char* entity, const char* service, double salary, const char* branch = "900") {
    ACCESS_ESE.PrimeRecord();
    ESE.EMP_SS = entity;
    ESE.SUCURSAL = branch;
    ESE.SERVICIO = service;
    ESE.EMPLEADO = "E1";
    ESE.DOCUMENTO = "71000";
    ESE.F_VIGENCIA = day(2007, 1, 15);
    ESE.SAL_REP = salary;
    ASSERT_EQ(ACCESS_ESE.TryInsert(), gadu::Benign) << ACCESS_ESE.errorText();
  }
  static void transferAllowed(const char* service, const char* code) {
    ACCESS_NPS.PrimeRecord();
    NPS.SERVICIO = service;
    NPS.COD_NOVEDAD = code;
    ASSERT_EQ(ACCESS_NPS.TryInsert(), gadu::Benign);
  }
  // The employee in EMP, as the callers of the browse leave it.
  static void loadEmployee() {
    EMP.clear();
    EMP.EMPLEADO = "E1";
    ASSERT_EQ(ACCESS_EMP.TryFetch(EMP.EMPLLAVE), gadu::Benign);
  }
  // What the affiliations browse leaves for the windows it opens: the
  // affiliation EP of service S on branch 900 read into ESE, the employee
  // in EMP and the parameters row read.
  static void chosenAffiliation() {
    affiliation("EP", "S", 1000000);
    loadEmployee();
    ASSERT_TRUE(tevra::events::ReadParameters());
    ESE.clear();
    ESE.EMPLEADO = "E1";
    ESE.SERVICIO = "S";
    ESE.EMP_SS = "EP";
    ESE.SUCURSAL = "900";
    ASSERT_EQ(ACCESS_ESE.TryFetch(ESE.ESELLAVE), gadu::Benign);
  }
  // "entity/branch/service/state/salary" of each stored affiliation, in key order.
  static std::vector<std::string> affiliations() {
    // A blank state leaves two slashes together, as in EP/900/S//1000000, and the cast drops any
    // decimals of the salary. Walking the rows overwrites ESE.
    std::vector<std::string> out;
    EXPECT_EQ(ACCESS_ESE.Sql("SELECT * FROM ESE ORDER BY SERVICIO, EMP_SS"), gadu::Benign);
    while (ACCESS_ESE.Next() == gadu::Benign)
      out.push_back(ESE.EMP_SS.clip() + "/" + ESE.SUCURSAL.clip() + "/" + ESE.SERVICIO.clip() + "/" +
                    ESE.ESTADO.clip() + "/" + std::to_string(static_cast<long long>(ESE.SAL_REP.real())));
    return out;
  }
  // "year|month|entity|code|start|days|salary" of each stored event, in order of writing.
  static std::vector<std::string> events() {
    // Walking the rows overwrites NVS. An entry on 1 March reads
    // 2007|03|EP|ING|2007-03-01|31|1000000.
    std::vector<std::string> out;
    EXPECT_EQ(ACCESS_NVS.Sql("SELECT * FROM NVS ORDER BY CNSNVS"), gadu::Benign);
    while (ACCESS_NVS.Next() == gadu::Benign)
      out.push_back(NVS.ANO.clip() + "|" + NVS.MES.clip() + "|" + NVS.EMP_SS.clip() + "|" + NVS.COD_NOVEDAD.clip() +
                    "|" + rt::isoDate(static_cast<std::int32_t>(NVS.F_INI.n())) + "|" + NVS.DIAS.str() + "|" +
                    std::to_string(static_cast<long long>(NVS.SALARIO.real())));
    return out;
  }

  // Number of the March period, for a fetch through CATLLAVE0.
  std::int32_t marchId = 0;
};

}  // namespace tevra::test
