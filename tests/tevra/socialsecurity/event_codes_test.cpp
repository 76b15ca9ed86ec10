// Event codes per service: the lookup of the event forms, through the
// scripted display on both engines.
#include <gtest/gtest.h>

#include "gadu/tables/socialsecurity.h"
#include "support/dbtest.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::runScript;

// Checks the lookup of event codes for the service held in SER, including its order, its locator
// and the row it hands back in NPS. SetUp stores services, the event catalogue and the codes
// allowed per service; a test then calls current to load a service before running the script.
// Codes that differ only in letter case are separate rows throughout.
class EventCodesPerService : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    service("S1", "SALUD");
    service("P1", "PENSIONES");
    event("ING", "INGRESO");
    event("RET", "RETIRO");
    event("TAE", "TRASLADO A OTRA EPS");
    event("ret", "RETIRO MINUSCULA");
    // Inserted out of order on purpose of the listing checks: the rows must come back by code, ING
    // before RET before TAE, whatever the order of insertion.
    allowed("S1", "TAE", 12);
    allowed("S1", "ING", 10);
    allowed("S1", "RET", 11);
    allowed("S1", "ret", 14);
    allowed("S1", "VSP", 13);  // no description in the catalogue
    allowed("P1", "ING", 20);
  }
  static void service(const char* code, const char* name) {
    ACCESS_SER.PrimeRecord();
    SER.SERVICIO = code;
    SER.DESCRIPCION = name;
    ASSERT_EQ(ACCESS_SER.TryInsert(), gadu::Benign) << ACCESS_SER.errorText();
  }
  static void event(const char* code, const char* name) {
    ACCESS_SNV.PrimeRecord();
    SNV.COD_NOVEDAD = code;
    SNV.DESCRIPCION = name;
    ASSERT_EQ(ACCESS_SNV.TryInsert(), gadu::Benign) << ACCESS_SNV.errorText();
  }
  // Links a code to a service with its column number. The code need not be in the catalogue, and
  // the numbers differ, so ING shows 10 under S1 and 20 under P1.
  static void allowed(const char* serviceCode, const char* code, int column) {
    ACCESS_NPS.PrimeRecord();
    NPS.SERVICIO = serviceCode;
    NPS.COD_NOVEDAD = code;
    NPS.COLUMNA = column;
    ASSERT_EQ(ACCESS_NPS.TryInsert(), gadu::Benign) << ACCESS_NPS.errorText();
  }
  // Loads the service into SER, which the lookup reads to decide what to list.
  static void current(const char* code) {
    SER.SERVICIO = code;
    ASSERT_EQ(ACCESS_SER.TryFetch(SER.SERLLAVE), gadu::Benign);
  }
};

TEST_P(EventCodesPerService, OnlyTheCodesOfTheServiceInTheBufferAreListed) {
  current("S1");
  // VSP stays in the list with an empty description, and "ret" sorts after VSP because small
  // letters follow the capitals.
  runScript(R"(
call TEVR:SLCNPS@F request 0
window "Consultar Novedades por Servicio"
expect hidden ?Select:2
expect rows ?BROWSE:1 5
expect row ?BROWSE:1 1 "ING|INGRESO|10"
expect row ?BROWSE:1 2 "RET|RETIRO|11"
expect row ?BROWSE:1 3 "TAE|TRASLADO A OTRA EPS|12"
expect row ?BROWSE:1 4 "VSP||13"
expect row ?BROWSE:1 5 "ret|RETIRO MINUSCULA|14"
close
expect response 2
)");
  // The second service shows that the list follows the buffer when it changes between calls.
  current("P1");
  runScript(R"(
call TEVR:SLCNPS@F request 0
window "Consultar Novedades por Servicio"
expect rows ?BROWSE:1 1
expect row ?BROWSE:1 1 "ING|INGRESO|20"
close
)");
}

// Upper and lower case are kept apart: "r" comes after every capital.
TEST_P(EventCodesPerService, TheLocatorKeepsLetterCaseApart) {
  current("S1");
  // "R" stops at RET in row 2. No code starts with "S", so the highlight goes to the next one, TAE
  // in row 3.
  runScript(R"(
call TEVR:SLCNPS@F request 0
window "Consultar Novedades por Servicio"
type ?NPS:COD_NOVEDAD "R"
expect highlighted ?BROWSE:1 2
type ?NPS:COD_NOVEDAD "S"
expect highlighted ?BROWSE:1 3
type ?NPS:COD_NOVEDAD "r"
expect highlighted ?BROWSE:1 5
close
)");
}

TEST_P(EventCodesPerService, SelectModeLeavesTheChosenCodeInTheBuffer) {
  current("S1");
  runScript(R"(
call TEVR:SLCNPS@F request 4
window "Consultar Novedades por Servicio"
expect visible ?Select:2
select ?BROWSE:1 3
press ?Select:2
expect response 1
)");
  // Row 3 in code order is TAE, and its service and column come back with it.
  EXPECT_EQ(NPS.COD_NOVEDAD.clip(), "TAE");
  EXPECT_EQ(NPS.SERVICIO.clip(), "S1");
  EXPECT_EQ(NPS.COLUMNA.n(), 12);
  // Closing without a choice must give response 2 even though the call before it ended with 1.
  runScript(R"(
call TEVR:SLCNPS@F request 4
window "Consultar Novedades por Servicio"
close
expect response 2
)");
}

TEVRA_DB_TEST_SUITE(EventCodesPerService);

}  // namespace
