// The register of finished contracts through the scripted display.
#include <gtest/gtest.h>

#include "finished_support.h"
#include "support/dbtest.h"
#include "tevra/frame/exports.h"
#include "tevra/script_support.h"
#include "tevra/works/works.h"

namespace {

using namespace tevra::test::finished;
using tevra::test::runScript;

// Stand-ins for the sibling module's lists: they leave the chosen work or
// contractor in the record buffer.
std::string chosenWork, chosenContractor;
// The browse under test calls this in place of a real list. The test sets chosenWork beforehand;
// the response 1 reports a choice, the same value the select-mode scripts expect.
void pickWork() {
  OBR.CDG_OBR = chosenWork;
  ACCESS_OBR.TryFetch(OBR.OBRLLAVE);
  GLOBALRESPONSE = 1;
}
void pickContractor() {
  CTT.IDF_CTR = chosenContractor;
  ACCESS_CTT.TryFetch(CTT.CTTLLAVE);
  GLOBALRESPONSE = 1;
}
const tevra::ExportProcedure slcobr("PILO:SLCOBR", "PILO_SLCOBR_FINISHED_TEST", 0, "", &pickWork);
const tevra::ExportProcedure slcctt("PILO:SLCCTT", "PILO_SLCCTT_FINISHED_TEST", 0, "", &pickContractor);

// Four finished contracts, stored out of order. OB1 and C1 each occur twice, which gives the
// limited tabs two rows to show. OB9/C9 has neither a work nor a contractor row, so its name
// columns must stay empty.
class FinishedContracts : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    work("OB1", "EDIFICIO CENTRAL");
    work("OB2", "PUENTE NORTE");
    contractor("C1", "PEREZ JUAN");
    contractor("C2", "DIAZ PEDRO");
    finished("OB2", "C1", day(2024, 3, 31));
    finished("OB1", "C2", day(2024, 6, 30));
    finished("OB1", "C1", day(2024, 6, 30));
    finished("OB9", "C9", day(2024, 1, 31));  // neither the work nor the contractor exists
  }
};

// The first tab sorts by work and then contractor, the second by contractor and then work, so
// typing "c2" there reaches row 3, after the two rows of C1.
TEST_P(FinishedContracts, RowsShowTheWorkAndContractorNamesInWorkOrder) {
  OBR.CDG_OBR = "OB2";  // what the buffers hold stays there
  runScript(R"(
call TEVR:BRWCTTM@F request 0
window "Mutiples Retiros de Contratistas"
expect hidden ?Select:2
expect rows ?BROWSE:1 4
expect row ?BROWSE:1 1 "OB1|EDIFICIO CENTRAL|C1|PEREZ JUAN|30.06.2024"
expect row ?BROWSE:1 2 "OB1|EDIFICIO CENTRAL|C2|DIAZ PEDRO|30.06.2024"
expect row ?BROWSE:1 3 "OB2|PUENTE NORTE|C1|PEREZ JUAN|31.03.2024"
expect row ?BROWSE:1 4 "OB9||C9||31.01.2024"
tab ?CURRENTTAB 2
expect row ?BROWSE:1 1 "OB1|EDIFICIO CENTRAL|C1"
expect row ?BROWSE:1 2 "OB2|PUENTE NORTE|C1"
expect row ?BROWSE:1 3 "OB1|EDIFICIO CENTRAL|C2"
type ?CTTM:IDF_CTR "c2"
expect highlighted ?BROWSE:1 3
close
)");
  // Showing the rows means looking up the names of OB1 and OB2 and trying OB9, yet the caller's
  // OBR must come back unchanged.
  EXPECT_EQ(OBR.CDG_OBR.clip(), "OB2");
}

// With no work chosen the third tab is empty. Button7 limits it to OB1 and Button8 limits the
// fourth tab to C1, two rows each. Going back to the third tab shows that each keeps its own
// limit.
TEST_P(FinishedContracts, AChosenWorkOrContractorLimitsItsTab) {
  chosenWork = "OB1";
  chosenContractor = "C1";
  // A work or contractor left over in the buffers could limit the tabs before anything is chosen.
  OBR.clear();
  CTT.clear();
  runScript(R"(
call TEVR:BRWCTTM@F request 0
window "Mutiples Retiros de Contratistas"
tab ?CURRENTTAB 3
expect rows ?BROWSE:1 0
press ?Button7
expect ?OBR:CDG_OBR "OB1"
expect ?OBR:DSC_OBR "EDIFICIO CENTRAL"
expect rows ?BROWSE:1 2
expect row ?BROWSE:1 1 "OB1|EDIFICIO CENTRAL|C1"
expect row ?BROWSE:1 2 "OB1|EDIFICIO CENTRAL|C2"
tab ?CURRENTTAB 4
press ?Button8
expect ?CTT:APL_NMB "PEREZ JUAN"
expect rows ?BROWSE:1 2
expect row ?BROWSE:1 1 "OB1|EDIFICIO CENTRAL|C1"
expect row ?BROWSE:1 2 "OB2|PUENTE NORTE|C1"
tab ?CURRENTTAB 3
expect ?OBR:CDG_OBR "OB1"
expect rows ?BROWSE:1 2
close
)");
}

// The work and the contractor are stored first because the form refuses unknown ones. The trade
// "PINT" is accepted although this fixture adds no trade.
TEST_P(FinishedContracts, TheFormAddsAndChangesARowByHand) {
  work("ZZ1", "BODEGA");
  contractor("X77", "ROJAS LUIS");
  runScript(R"(
call TEVR:BRWCTTM@F request 0
window "Mutiples Retiros de Contratistas"
press ?Insert
window "Registro Multiples Retiros de Contratistas"
expect status 2 "Record Will Be Added"
type ?CTTM:CDG_OBR "ZZ1"
type ?CTTM:IDF_CTR "X77"
type ?CTTM:FCH_FNL "15.08.2024"
type ?CTTM:VLR_CTR "2500000"
type ?CTTM:CDG_OFC "PINT"
choose ?CTTM:CLF_CTR "Regular"
press ?OK
window "Mutiples Retiros de Contratistas"
expect rows ?BROWSE:1 5
select ?BROWSE:1 "ZZ1"
press ?Change
window "Registro Multiples Retiros de Contratistas"
expect status 2 "Record Will Be Changed"
expect ?CTTM:IDF_CTR "X77"
choose ?CTTM:CLF_CTR "Malo"
press ?OK
window "Mutiples Retiros de Contratistas"
close
)");
  CTTM.CDG_OBR = "ZZ1";
  CTTM.IDF_CTR = "X77";
  CTTM.FCH_FNL = day(2024, 8, 15);
  ASSERT_EQ(ACCESS_CTTM.TryFetch(CTTM.CTTMLLAVE), gadu::Benign);
  EXPECT_EQ(CTTM.VLR_CTR.dec(), rt::Decimal(2500000));
  EXPECT_EQ(CTTM.CDG_OFC.clip(), "PINT");
  // "M" for "Malo" shows that the second save replaced the "Regular" of the first.
  EXPECT_EQ(CTTM.CLF_CTR.clip(), "M");
}

// A finished contract names its work and its contractor: OK with either
// blank or unknown says which, puts the cursor there and stores nothing.
TEST_P(FinishedContracts, TheFormRefusesABlankOrUnknownWorkOrContractor) {
  // The focus column names the field where the cursor must stand after the refusal: the work for
  // the first two cases, the contractor for the others.
  struct Case {
    const char* work;
    const char* contractor;
    const char* message;
    const char* focus;
  };
  const Case cases[] = {
      {"", "C1", "Falta la Obra: indique la obra del contrato; no se grabo nada.", "?CTTM:CDG_OBR"},
      {"OB7", "C1", "La Obra OB7 no existe; no se grabo nada.", "?CTTM:CDG_OBR"},
      {"OB1", "", "Falta el Contratista: indique el contratista del contrato; no se grabo nada.", "?CTTM:IDF_CTR"},
      {"OB1", "C7", "El Contratista C7 no existe; no se grabo nada.", "?CTTM:IDF_CTR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.work) + "/" + c.contractor);
    // Only one side is wrong in each case, so the message can have just one cause. The form is
    // left with Cancel, which must answer 2.
    runScript(std::string("call TEVR:FRMCTTM@F request 1\n"
                          "window \"Registro Multiples Retiros de Contratistas\"\n"
                          "type ?CTTM:CDG_OBR \"") +
              c.work + "\"\ntype ?CTTM:IDF_CTR \"" + c.contractor +
              "\"\ntype ?CTTM:FCH_FNL \"15.08.2024\"\n"
              "answer OK\npress ?OK\n"
              "expect message \"" +
              c.message + "\"\nexpect caption \"Revise\"\n" + "window \"Registro Multiples Retiros de Contratistas\"\n" +
              "expect focus " + c.focus + "\npress ?Cancel\nexpect response 2\n");
    // Still the four rows of SetUp, checked after every case so that a stray insert is tied to the
    // case that caused it.
    EXPECT_EQ(finishedCount(), 4);
  }
  // A stored row changed to a blank contractor is refused the same way.
  CTTM.clear();
  // All three key fields are needed to load the row, and request 2 then works on what the buffer
  // holds.
  CTTM.CDG_OBR = "OB2";
  CTTM.IDF_CTR = "C1";
  CTTM.FCH_FNL = day(2024, 3, 31);
  ASSERT_EQ(ACCESS_CTTM.TryFetch(CTTM.CTTMLLAVE), gadu::Benign);
  runScript(R"(
call TEVR:FRMCTTM@F request 2
window "Registro Multiples Retiros de Contratistas"
type ?CTTM:IDF_CTR ""
answer OK
press ?OK
expect message "Falta el Contratista: indique el contratista del contrato; no se grabo nada."
window "Registro Multiples Retiros de Contratistas"
press ?Cancel
)");
  // The buffer may still carry the blank contractor, so the whole key is set again; finding the
  // row shows that the stored one kept C1.
  CTTM.clear();
  CTTM.CDG_OBR = "OB2";
  CTTM.IDF_CTR = "C1";
  CTTM.FCH_FNL = day(2024, 3, 31);
  EXPECT_EQ(ACCESS_CTTM.TryFetch(CTTM.CTTMLLAVE), gadu::Benign);
}

// In work order row 3 is OB2/C1, after the two rows of OB1, and that record must be left in CTTM
// for the caller.
TEST_P(FinishedContracts, SelectModeLeavesTheChosenRow) {
  runScript(R"(
call TEVR:BRWCTTM@F request 4
window "Mutiples Retiros de Contratistas"
expect visible ?Select:2
select ?BROWSE:1 3
press ?Select:2
expect response 1
)");
  EXPECT_EQ(CTTM.CDG_OBR.clip(), "OB2");
  EXPECT_EQ(CTTM.IDF_CTR.clip(), "C1");
}

// TEST_P cases run only once their suite is instantiated with parameters, so a new fixture needs a
// line like this too.
TEVRA_DB_TEST_SUITE(FinishedContracts);

}  // namespace
