// The contractors' mirror rows in SUC, the withdrawal row's copy by name and
// the events' employee snapshot.
#include <string>

#include "gadu/tables/billing.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "records_db.h"
#include "runtime/values.h"

namespace {

using records_test::add;
using records_test::countRows;
using records_test::primed;

// One contractor and the two shortened texts expected from it; `what` labels the case in a
// failure. The long names need no column of their own, as they must equal `name`.
struct MirrorCase {
  const char* what;
  const char* name;
  const char* address;
  const char* shortName;    // expected SUC:NOMBRE_CORTO
  const char* cutAddress;   // expected SUC:DIRECCION
};

// The limit counts characters, not bytes. "CONSTRUCCIONES EL ROBLE Y ASOCIADOS" has 35 and ends at
// "ASOC", the 30th. The name full of Ñ has 32 characters and loses just its last two, although
// each of those letters takes two bytes in UTF-8; a cut by bytes would end earlier and could split
// a letter.
TEST(RecordsBranch, MirrorRowKeepsWholeNamesAndCutsTheShortFieldsToThirty) {
  const MirrorCase cases[] = {
      {"short", "GOMEZ PEREZ JUAN", "CALLE 10 # 4-5", "GOMEZ PEREZ JUAN", "CALLE 10 # 4-5"},
      {"exactly 30", "ABCDEFGHIJ ABCDEFGHIJ ABCDEFGH", "123456789012345678901234567890",
       "ABCDEFGHIJ ABCDEFGHIJ ABCDEFGH", "123456789012345678901234567890"},
      {"longer than 30", "CONSTRUCCIONES EL ROBLE Y ASOCIADOS", "AVENIDA CALLE 26 # 68-91 BODEGA 4",
       "CONSTRUCCIONES EL ROBLE Y ASOC", "AVENIDA CALLE 26 # 68-91 BODEG"},
      {"letters beyond ASCII cut whole", "ÑUÑEZ MUÑOZ ÁLVARO JOSÉ ÑÑÑÑÑÑÑÑ", "CARRERA ÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑ",
       "ÑUÑEZ MUÑOZ ÁLVARO JOSÉ ÑÑÑÑÑÑ", "CARRERA ÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑ"},
  };
  for (const MirrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    CTT.clear();
    CTT.IDF_CTR = "900456789";
    CTT.APL_NMB = c.name;
    CTT.DRC_CTR = c.address;
    CTT.TLF_CTR = "6013456789";
    // Emptied on every pass, so that a value left by the case before cannot satisfy the checks.
    SUC.clear();
    // City and department come in as arguments here; finding them is the work of
    // saveContractorBranch, tested further down.
    gadu::works::fillBranchFromContractor(SUC, CTT, "05001", "05");
    EXPECT_EQ(SUC.SUCURSAL.clip(), "900456789");
    EXPECT_EQ(SUC.NIT.clip(), "900456789");
    EXPECT_EQ(SUC.CLASE_SUC.clip(), "C");
    EXPECT_EQ(SUC.NOMBRE_LARGO.clip(), c.name);
    EXPECT_EQ(SUC.NOMBRE_SUC.clip(), c.name);
    EXPECT_EQ(SUC.NOMBRE_CORTO.clip(), c.shortName);
    EXPECT_EQ(SUC.DIRECCION.clip(), c.cutAddress);
    // Counts the result in characters: 16 for the short name, and 30 for the names that reach or
    // pass the limit.
    EXPECT_EQ(rt::u8len(SUC.NOMBRE_CORTO.clip()), std::min<std::size_t>(30, rt::u8len(c.name)));
    EXPECT_EQ(SUC.TELEFONO.clip(), "6013456789");
    EXPECT_EQ(SUC.CIUDAD.clip(), "05001");
    EXPECT_EQ(SUC.DPTO.clip(), "05");
    // Neither the contractor's fields set above nor the arguments hold these two values; they are
    // the same for every case.
    EXPECT_EQ(SUC.CODIGO_SUC.clip(), "001");
    EXPECT_EQ(SUC.INDICADOR_SUC.clip(), "G");
  }
}

// Both copies are checked in two directions: fields the two records share must arrive, and fields
// that must not be carried are given telltale values first, so that a wrong copy shows.
TEST(RecordsBranch, CopiesNamesAndSnapshotByName) {
  SBCT.clear();
  SBCT.CNSSBCT = 41;
  SBCT.IDF_SBC = "80111222";
  SBCT.FCH_RET = 82000;
  SBCT.CDG_OBR = "OB-2";
  SBCT.SLR_MNS = rt::Decimal(1500000);
  // Written as 7.50 and compared with 7.5 below: the decimals are equal by value, whatever zeros
  // end the text.
  SBCT.HRS_DIA = rt::Decimal::parse("7.50");
  SBCT.SUBSEMBARGO = 1;
  SBCT.RESERVADO2 = "R2";
  SBCT.RESERVADO3 = "R3";
  SBCT.CODIGOEMP = "80111222";
  SBCT.APELLIDO = "MARTINEZ";  // no SMR field of that name
  SMR.clear();
  // SBCT has no EPS field, so the copy alone could not remove this value; it must be gone because
  // the target is cleared.
  SMR.EPS = "old";
  gadu::workers::copyWorkerByName(SMR, SBCT);
  EXPECT_EQ(SMR.CNSSBCT.n(), 41);
  EXPECT_EQ(SMR.IDF_SBC.clip(), "80111222");
  EXPECT_EQ(SMR.FCH_RET.n(), 82000);
  EXPECT_EQ(SMR.CDG_OBR.clip(), "OB-2");
  EXPECT_EQ(SMR.SLR_MNS.dec(), rt::Decimal(1500000));
  EXPECT_EQ(SMR.HRS_DIA.dec(), rt::Decimal::parse("7.5"));
  EXPECT_EQ(SMR.SUBSEMBARGO.n(), 1);
  EXPECT_EQ(SMR.RESERVADO2.clip(), "R2");
  EXPECT_EQ(SMR.RESERVADO3.clip(), "R3");
  EXPECT_EQ(SMR.CODIGOEMP.clip(), "80111222");
  EXPECT_TRUE(SMR.EPS.blank());  // cleared first; the writer sets the entities
  EXPECT_TRUE(SMR.TIPONOVEDADESE.blank());

  EMP.clear();
  EMP.EMPLEADO = "80111222";
  EMP.TIPO_NOMINA = "01";
  EMP.NOMINA = "02";
  EMP.CCOSTO = "PEP-002";
  EMP.GRUPO = "DP1";
  EMP.SUBGRUPO = "X";
  EMP.ACTIVIDAD = "A1";
  EMP.SUCURSAL = "01";  // the bank branch is no part of the snapshot
  NVS.clear();
  // EMP and NVS both have a SUCURSAL field. The event's value differs from the employee's "01", so
  // an overwrite by the snapshot would be seen in the check below.
  NVS.SUCURSAL = "900456789";
  gadu::socialsecurity::copyEmployeeSnapshot(NVS, EMP);
  EXPECT_EQ(NVS.TIPO_NOMINA.clip(), "01");
  EXPECT_EQ(NVS.NOMINA.clip(), "02");
  EXPECT_EQ(NVS.CCOSTO.clip(), "PEP-002");
  EXPECT_EQ(NVS.GRUPO.clip(), "DP1");
  EXPECT_EQ(NVS.SUBGRUPO.clip(), "X");
  EXPECT_EQ(NVS.ACTIVIDAD.clip(), "A1");
  EXPECT_EQ(NVS.SUCURSAL.clip(), "900456789");
  // Only six of the copied fields are compared above; the length of the list makes a field added
  // or dropped elsewhere in it fail here too.
  EXPECT_EQ(gadu::socialsecurity::employeeSnapshot().size(), 23u);
}

// The name parts lose their trailing blanks and are joined by one space. The payroll text is split
// by position: the first two characters are the type and the rest is the code, so "0102" gives
// "01" and "02", "1" gives "1" and an empty code, and "1A2" leaves "2" as its code.
TEST(RecordsBranch, WorkerNameAndPayrollParts) {
  EXPECT_EQ(gadu::workers::workerFullName("LOPEZ RUIZ   ", "MARIA  "), "LOPEZ RUIZ MARIA");
  EXPECT_EQ(gadu::workers::payrollType("0102"), "01");
  EXPECT_EQ(gadu::workers::payrollCode("0102"), "02");
  EXPECT_EQ(gadu::workers::payrollType("1"), "1");
  EXPECT_EQ(gadu::workers::payrollCode("1"), "");
  EXPECT_EQ(gadu::workers::payrollCode("1A2"), "2");  // parts shift as they stand
}

class RecordsBranchRows : public tevra::test::DbTest {
 protected:
  // The system-variables city and, when given, that city in CIU.
  void city(const char* code, const char* department) {
    // VSF is filled only in the thread's buffer; no row of it is added.
    VSF.clear();
    VSF.CIUDAD = code;
    // With no department the CIU row is left out, which sets up a city code that the lookup cannot
    // find.
    if (!department) return;
    gadu::Record& ciu = primed("CIU");
    *ciu.field("CIUDAD") = code;
    *ciu.field("DPTO") = department;
    add("CIU");
  }
};

// saveContractorBranch takes no arguments: it works from the CTT buffer and the city in VSF, so
// both are filled before each call.
TEST_P(RecordsBranchRows, SavingAContractorAddsThenRewritesItsMirrorRow) {
  city("05001", "05");
  CTT.clear();
  CTT.IDF_CTR = "900456789";
  CTT.APL_NMB = "CONSTRUCCIONES EL ROBLE Y ASOCIADOS";
  CTT.DRC_CTR = "CARRERA 50";
  ASSERT_EQ(gadu::works::saveContractorBranch(), gadu::Benign) << gadu::access("SUC").errorText();
  // The buffer is emptied and given just the key before the fetch, so the values checked
  // afterwards come from the stored row and not from what the save left in memory.
  SUC.clear();
  SUC.SUCURSAL = "900456789";
  gadu::access("SUC").Open();
  ASSERT_EQ(gadu::access("SUC").TryFetch(SUC.SUCLLAVE), gadu::Benign);
  EXPECT_EQ(SUC.NOMBRE_LARGO.clip(), "CONSTRUCCIONES EL ROBLE Y ASOCIADOS");
  EXPECT_EQ(SUC.NOMBRE_CORTO.clip(), "CONSTRUCCIONES EL ROBLE Y ASOC");
  EXPECT_EQ(SUC.DPTO.clip(), "05");
  EXPECT_EQ(SUC.CIUDAD.clip(), "05001");

  // Another user's field of the row survives the rewrite; the new name and
  // a city missing from CIU (blank department) replace the old ones.
  SUC.NOMBRE_LARGO = "X";
  SUC.CODIGO_SUC = "777";
  ASSERT_EQ(gadu::access("SUC").TryUpdate(), gadu::Benign);
  city("99999", nullptr);
  CTT.APL_NMB = "EL ROBLE SAS";
  ASSERT_EQ(gadu::works::saveContractorBranch(), gadu::Benign) << gadu::access("SUC").errorText();
  // Still one row: the second save met the same identification and rewrote the row instead of
  // adding another.
  EXPECT_EQ(countRows("SUC"), 1);
  SUC.clear();
  SUC.SUCURSAL = "900456789";
  ASSERT_EQ(gadu::access("SUC").TryFetch(SUC.SUCLLAVE), gadu::Benign);
  EXPECT_EQ(SUC.NOMBRE_LARGO.clip(), "EL ROBLE SAS");
  EXPECT_EQ(SUC.NOMBRE_SUC.clip(), "EL ROBLE SAS");
  // The "777" stored above is replaced: the save writes its fixed "001" into an existing row as
  // well as into a new one.
  EXPECT_EQ(SUC.CODIGO_SUC.clip(), "001");
  EXPECT_EQ(SUC.CIUDAD.clip(), "99999");
  EXPECT_TRUE(SUC.DPTO.blank());

  // A changed identification gets a row of its own; the old row stays.
  CTT.IDF_CTR = "900456780";
  // The mirror row is looked up by the contractor's present identification, so 900456780 finds
  // none and a row is added beside that of 900456789.
  ASSERT_EQ(gadu::works::saveContractorBranch(), gadu::Benign);
  EXPECT_EQ(countRows("SUC"), 2);
}

TEVRA_DB_TEST_SUITE(RecordsBranchRows);

}  // namespace
