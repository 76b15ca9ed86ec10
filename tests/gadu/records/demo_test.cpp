// The demo rows: added whole on both engines, and consistent with each other.
#include "gadu/tables/billing.h"
#include "gadu/tables/catalogs.h"
#include "host/demo/demo.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "records_db.h"

namespace {

using records_test::countRows;

class RecordsDemo : public tevra::test::DbTest {};

TEST_P(RecordsDemo, RowsAreConsistent) {
  ASSERT_NO_THROW(host::demo::fillCatalogs());
  ASSERT_NO_THROW(host::demo::fillWorks());
  EXPECT_EQ(countRows("OBR"), 2);
  EXPECT_EQ(countRows("CTT"), 2);
  EXPECT_EQ(countRows("SUC"), 2);
  EXPECT_EQ(countRows("COB"), 3);
  EXPECT_EQ(countRows("SBCT"), 4);
  EXPECT_EQ(countRows("PSS"), 1);
  EXPECT_EQ(countRows("VSF"), 1);
  // Every assignment names a work and a contractor; every worker an
  // assignment and a payroll employee; every contractor has its mirror row;
  // every work is in the grouping; every affiliation names an employee.
  EXPECT_EQ(countRows("COB", "CDG_OBR NOT IN (SELECT CDG_OBR FROM OBR)"), 0);
  EXPECT_EQ(countRows("COB", "IDF_CTR NOT IN (SELECT IDF_CTR FROM CTT)"), 0);
  EXPECT_EQ(countRows("SBCT", "NOT EXISTS (SELECT 1 FROM COB WHERE COB.IDF_CTR = SBCT.IDF_CTR AND "
                              "COB.CDG_OBR = SBCT.CDG_OBR)"),
            0);
  EXPECT_EQ(countRows("SBCT", "CODIGOEMP NOT IN (SELECT EMPLEADO FROM EMP)"), 0);
  EXPECT_EQ(countRows("CTT", "IDF_CTR NOT IN (SELECT SUCURSAL FROM SUC)"), 0);
  EXPECT_EQ(countRows("OBR", "CDG_OBR NOT IN (SELECT CDG_OBR FROM AGO WHERE AGR_OBR = 'OBDC')"), 0);
  EXPECT_EQ(countRows("ESE", "EMPLEADO NOT IN (SELECT EMPLEADO FROM EMP)"), 0);
  EXPECT_EQ(countRows("ESE", "SUCURSAL NOT IN (SELECT SUCURSAL FROM SUC)"), 0);
  EXPECT_EQ(countRows("NVS", "CNSCAT NOT IN (SELECT CNSCAT FROM CAT)"), 0);
  EXPECT_GT(countRows("NVS"), 0);
  // The codes the catalogs' demo holds: clients, cities, work types, trades;
  // the mirror rows carry the department of the system-variables city.
  EXPECT_EQ(countRows("OBR", "IDF_CLI NOT IN (SELECT IDF_CLI FROM CLI)"), 0);
  EXPECT_EQ(countRows("OBR", "CIU_OBR NOT IN (SELECT CIUDAD FROM CIU)"), 0);
  EXPECT_EQ(countRows("OBR", "TIP_OBR NOT IN (SELECT TIP_OBR FROM TIO)"), 0);
  EXPECT_EQ(countRows("CTT", "CDG_OFC NOT IN (SELECT CDG_OFC FROM OFC)"), 0);
  EXPECT_EQ(countRows("SBCT", "CDG_OFC NOT IN (SELECT CDG_OFC FROM OFC)"), 0);
  EXPECT_EQ(countRows("SUC", "DPTO = '05' AND CIUDAD = '05001'"), 2);
  EXPECT_EQ(countRows("SMR"), 1);
  // The alias points at the first registration of the person.
  EXPECT_EQ(countRows("SBCT", "CODIGOEMP = '98765432_001' AND CNSSBCT_OR = "
                              "(SELECT MIN(CNSSBCT) FROM SBCT WHERE IDF_SBC = '98765432')"),
            1);
}

TEST_P(RecordsDemo, ARefusedRowLeavesNothingWritten) {
  ASSERT_NO_THROW(host::demo::fillWorks());
  EXPECT_THROW(host::demo::fillWorks(), std::runtime_error);  // the codes exist already
  EXPECT_EQ(countRows("OBR"), 2);
  EXPECT_EQ(countRows("VSF"), 1);
  EXPECT_EQ(countRows("PSS"), 1);
}

TEVRA_DB_TEST_SUITE(RecordsDemo);

}  // namespace
