// The contractor-on-work forms through the scripted display, on both
// engines: the fixed side shown from the caller's record, the entered side
// looked up, the code-change warning and the speciality lookup.
#include <gtest/gtest.h>

#include "framework/windowmanager.h"
#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/script_support.h"
#include "tevra/works/contractor_support.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::contractors;

// The code-change warnings shown in a transcript.
int warnings(const std::string& transcript) {
  int n = 0;
  for (std::size_t at = transcript.find("\nmessage \"Se intenta"); at != std::string::npos;
       at = transcript.find("\nmessage \"Se intenta", at + 1))
    ++n;
  return n;
}

class ContractorWorkForms : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    trade("ELEC", "ELECTRICISTA");
    trade("PLOMERIA", "PLOMERO");
    work("OBRA01", "EDIFICIO CENTRAL");
    contractor("100", "CARDONA LUIS");
    contractor("200", "BETANCUR ANA");
    assignment("OBRA01", "100", day(2026, 6, 30), "ELEC");
  }
  // The assignment in COB and its work in OBR, as the central browse
  // leaves them.
  static void onAssignment(const char* work, const char* contractor) {
    OBR.clear();
    OBR.CDG_OBR = work;
    ASSERT_TRUE(found(ACCESS_OBR, OBR.OBRLLAVE));
    COB.clear();
    COB.CDG_OBR = work;
    COB.IDF_CTR = contractor;
    ASSERT_TRUE(found(ACCESS_COB, COB.COBLLAVE));
  }
};

TEST_P(ContractorWorkForms, ChangingTheContractorIsWarnedOnEveryAcceptance) {
  onAssignment("OBRA01", "100");
  std::string t = runScript(R"(
call TEVR:FRMCOB@F request 2
window "Registro de Obras Contratistas"
expect status 2 "Cambiando Contratistas Obras"
expect ?OBR:CDG_OBR "OBRA01"
expect ?OBR:DSC_OBR "EDIFICIO CENTRAL"
expect ?OFC:DSC_OFC "ELECTRICISTA"
answer OK
type ?COB:IDF_CTR "200"
expect message "Se intenta Cambiar Codigo de Contratista"
window "Registro de Obras Contratistas"
press ?CallLookup
window "Contratistas"
answer OK
press ?Close
expect message "Se intenta Cambiar Codigo de Contratista"
window "Registro de Obras Contratistas"
expect ?COB:IDF_CTR "200"
press ?OK
expect response 1
)");
  // Two warnings: the entry and the button; none in OK's check pass.
  EXPECT_EQ(warnings(t), 2) << t;
  COB.clear();
  COB.CDG_OBR = "OBRA01";
  COB.IDF_CTR = "200";
  EXPECT_TRUE(found(ACCESS_COB, COB.COBLLAVE));
  EXPECT_EQ(tevra::Globals().SavedContractorId.clip(), "100");
}

TEST_P(ContractorWorkForms, TheSameCodeOrAnInsertIsNotWarned) {
  onAssignment("OBRA01", "100");
  std::string t = runScript(R"(
call TEVR:FRMCOB@F request 2
window "Registro de Obras Contratistas"
type ?COB:IDF_CTR "100"
press ?OK
expect response 1
)");
  EXPECT_EQ(warnings(t), 0) << t;

  // The central browse's range leaves the work in the new row.
  ACCESS_COB.PrimeRecord();
  COB.CDG_OBR = "OBRA01";
  MarkPrimedForInsert(&COB);
  t = runScript(R"(
call TEVR:FRMCOB@F request 1
window "Registro de Obras Contratistas"
expect status 2 "Insertando Contratistas Obras"
type ?COB:IDF_CTR "999"
window "Contratistas"
select ?BROWSE:1 "200"
press ?Select:2
window "Registro de Obras Contratistas"
expect ?COB:IDF_CTR "200"
type ?COB:VLR_CTR "1500000"
choose ?COB:CLF_CTR "Excelente"
press ?OK
expect response 1
)");
  EXPECT_EQ(warnings(t), 0) << t;
  EXPECT_EQ(tevra::Globals().SavedContractorId.clip(), "");
  COB.clear();
  COB.CDG_OBR = "OBRA01";
  COB.IDF_CTR = "200";
  ASSERT_TRUE(found(ACCESS_COB, COB.COBLLAVE));
  EXPECT_EQ(COB.VLR_CTR.dec(), rt::Decimal(static_cast<std::int64_t>(1500000)));
  EXPECT_EQ(COB.CLF_CTR.clip(), "E");
}

TEST_P(ContractorWorkForms, AnUnknownSpecialityOpensTheTradesList) {
  onAssignment("OBRA01", "100");
  runScript(R"(
call TEVR:FRMCOB@F request 2
window "Registro de Obras Contratistas"
type ?COB:CDG_OFC "ZZ"
window "Oficios"
press ?Close
window "Registro de Obras Contratistas"
expect focus ?COB:CDG_OFC
press ?CallLookup:2
window "Oficios"
select ?BROWSE:1 "PLOM"
press ?Select:2
window "Registro de Obras Contratistas"
expect ?COB:CDG_OFC "PLOM"
expect ?OFC:DSC_OFC "PLOMERO"
press ?Button4
window "Calendario"
type ?FECHA "01/02/2026"
press ?OK
window "Registro de Obras Contratistas"
press ?Cancel
expect response 2
)");
  COB.clear();
  COB.CDG_OBR = "OBRA01";
  COB.IDF_CTR = "100";
  ASSERT_TRUE(found(ACCESS_COB, COB.COBLLAVE));
  EXPECT_EQ(COB.CDG_OFC.clip(), "ELEC");
}

TEST_P(ContractorWorkForms, FromTheContractorsSideTheWorkIsEntered) {
  work("OBRA02", "PUENTE");
  onAssignment("OBRA01", "100");
  ASSERT_TRUE(contractorRow("100"));
  runScript(R"(
call TEVR:FRMCOBCTT@F request 2
window "Registro de Contratistas Obras"
expect ?CTT:IDF_CTR "100"
expect ?CTT:APL_NMB "CARDONA LUIS"
expect ?COB:CDG_OBR "OBRA01"
type ?COB:CDG_OBR "OBRA9"
window "Obras"
answer OK
select ?BROWSE:1 "OBRA02"
press ?Select:2
expect message "Se intenta Cambiar Codigo de Obra"
window "Registro de Contratistas Obras"
expect ?COB:CDG_OBR "OBRA02"
press ?Button6
window "Calendario"
type ?FECHA "31/07/2026"
press ?OK
window "Registro de Contratistas Obras"
press ?OK
expect response 1
)");
  EXPECT_EQ(tevra::Globals().SavedWorkCode.clip(), "OBRA01");
  COB.clear();
  COB.CDG_OBR = "OBRA02";
  COB.IDF_CTR = "100";
  ASSERT_TRUE(found(ACCESS_COB, COB.COBLLAVE));
  EXPECT_EQ(COB.FCH_FNL.n(), day(2026, 7, 31));
}

TEVRA_DB_TEST_SUITE(ContractorWorkForms);

}  // namespace
