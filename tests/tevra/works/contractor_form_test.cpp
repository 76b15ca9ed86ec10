// The contractor form through the scripted display, on both engines: the
// contractor's mirror branch, the code-change warning, the lookups of its
// codes, the calendar buttons and the option groups.
#include <gtest/gtest.h>

#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/script_support.h"
#include "tevra/works/contractor_support.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::contractors;

// Runs the contractor form by script and then looks at two tables: the contractor itself and the
// branch row the form keeps in step with it. The row helpers report whether a record exists and
// leave it in the shared buffer, so the field checks after them read stored values. The same
// buffer is how a test hands the form its record, which is why a contractor is fetched again
// before another change or delete. The later tests cover failures, where contractor and branch
// must both stay unwritten.
class ContractorForm : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The city and the system variable belong together: the branch takes its city code from the
    // system variables and its department, 05, from the city row.
    city("05001", "05", "MEDELLIN");
    systemCity("05001");
    trade("ELEC", "ELECTRICISTA");
    // The code is longer than four characters on purpose; a later test depends on it being cut.
    trade("PLOMERIA", "PLOMERO");
    cause("01", "RENUNCIA");
    withholding("10", "HONORARIOS");
  }
};

TEST_P(ContractorForm, ANewContractorGetsItsMirrorBranch) {
  // Both texts exceed 30 characters, to show which branch columns keep the whole value and which
  // are cut.
  const std::string name = "GOMEZ RESTREPO JUAN CARLOS DE JESUS";  // 35 characters
  const std::string address = "CALLE 10 SUR NUMERO 45 - 67 OFICINA";  // 35 characters
  std::string t = runScript(R"(
call TEVR:FRMCTT@F request 1
window "Registro de Contratistas"
expect status 2 "Insertando Contratistas"
type ?CTT:IDF_CTR "900123"
type ?CTT:APL_NMB ")" + name + R"("
type ?CTT:DRC_CTR ")" + address + R"("
type ?CTT:TLF_CTR "5551234"
type ?CTT:CDG_CDS "01"
expect ?CDS:DSC_CDS "RENUNCIA"
type ?CTT:CDG_RFT "10"
type ?CTT:CDG_OFC "ELEC"
expect ?OFC:DSC_OFC "ELECTRICISTA"
choose ?CTT:REG_IVA "Comun"
choose ?CTT:CLF_CTR "Bueno"
press ?OK
expect response 1
)");
  // A trade that exists is accepted without opening the list of trades.
  EXPECT_EQ(t.find("Oficios"), std::string::npos) << t;
  ASSERT_TRUE(contractorRow("900123"));
  // The option groups show words but store a letter: "Comun" becomes C and "Bueno" becomes B.
  EXPECT_EQ(CTT.REG_IVA.clip(), "C");
  EXPECT_EQ(CTT.CLF_CTR.clip(), "B");
  EXPECT_EQ(CTT.CDG_CDS.clip(), "01");
  EXPECT_EQ(CTT.CDG_RFT.clip(), "10");
  EXPECT_EQ(CTT.CDG_OFC.clip(), "ELEC");
  ASSERT_TRUE(branchRow("900123"));
  EXPECT_EQ(SUC.NIT.clip(), "900123");
  EXPECT_EQ(SUC.CLASE_SUC.clip(), "C");
  EXPECT_EQ(SUC.CODIGO_SUC.clip(), "001");
  EXPECT_EQ(SUC.INDICADOR_SUC.clip(), "G");
  EXPECT_EQ(SUC.NOMBRE_LARGO.clip(), name);
  EXPECT_EQ(SUC.NOMBRE_SUC.clip(), name);
  // The first 30 characters of the name end in the space after "DE", which clip removes, so the
  // expected value is clipped as well. The address is cut inside a word, at "67 OF".
  EXPECT_EQ(SUC.NOMBRE_CORTO.clip(), rt::clip(name.substr(0, 30)));
  EXPECT_EQ(SUC.DIRECCION.clip(), rt::clip(address.substr(0, 30)));
  EXPECT_EQ(SUC.TELEFONO.clip(), "5551234");
  EXPECT_EQ(SUC.CIUDAD.clip(), "05001");
  EXPECT_EQ(SUC.DPTO.clip(), "05");
}

TEST_P(ContractorForm, ChangingAContractorRewritesItsBranchAndWarnsOfANewCode) {
  // The helper stores a contractor without a branch, so the first OK, with nothing edited, has to
  // create one.
  contractor("900123", "GOMEZ JUAN", "ELEC");
  ASSERT_TRUE(contractorRow("900123"));
  runScript(R"(
call TEVR:FRMCTT@F request 2
window "Registro de Contratistas"
press ?OK
expect response 1
)");
  ASSERT_TRUE(branchRow("900123"));
  EXPECT_EQ(SUC.NOMBRE_LARGO.clip(), "GOMEZ JUAN");
  // The branch of the contractor is rewritten, not added again.
  SUC.NOMBRE_LARGO = "OTRO NOMBRE";
  // The stored name is spoiled deliberately; the next save has to put the contractor's name back
  // over it.
  ASSERT_EQ(ACCESS_SUC.TryUpdate(), gadu::Benign);

  ASSERT_TRUE(contractorRow("900123"));
  std::string t = runScript(R"(
call TEVR:FRMCTT@F request 2
window "Registro de Contratistas"
expect status 2 "Cambiando Contratistas"
expect ?OFC:DSC_OFC "ELECTRICISTA"
type ?CTT:APL_NMB "GOMEZ PEREZ JUAN"
type ?CTT:TLF_CTR "4440000"
press ?OK
expect response 1
)");
  // Editing other fields must not raise the warning, which is for a changed code only.
  EXPECT_EQ(t.find("message \"Se intenta"), std::string::npos) << t;
  ASSERT_TRUE(branchRow("900123"));
  EXPECT_EQ(SUC.NOMBRE_LARGO.clip(), "GOMEZ PEREZ JUAN");
  EXPECT_EQ(SUC.TELEFONO.clip(), "4440000");

  ASSERT_TRUE(contractorRow("900123"));
  t = runScript(R"(
call TEVR:FRMCTT@F request 2
window "Registro de Contratistas"
answer OK
type ?CTT:IDF_CTR "900999"
expect message "Se intenta Cambiar Codigo de Contratista"
expect caption ""
window "Registro de Contratistas"
press ?OK
expect response 1
)");
  // The code held before the edit is kept in the globals, where the form can compare it with the
  // one typed.
  EXPECT_EQ(tevra::Globals().SavedContractorId.clip(), "900123");
  // The contractor moves to the new code and leaves none behind, while a branch is found under
  // both: one is written for 900999 and the one for 900123 stays.
  EXPECT_TRUE(contractorRow("900999"));
  EXPECT_FALSE(contractorRow("900123"));
  EXPECT_TRUE(branchRow("900999"));
  EXPECT_TRUE(branchRow("900123"));
}

// Cancelling discards the typed name and leaves no branch. A confirmed delete goes through the
// branch write too, so the branch exists afterwards although the contractor doesn't.
TEST_P(ContractorForm, ACancelledFormWritesNoBranchAndADeleteStillWritesIt) {
  contractor("900123", "GOMEZ JUAN");
  ASSERT_TRUE(contractorRow("900123"));
  runScript(R"(
call TEVR:FRMCTT@F request 2
window "Registro de Contratistas"
type ?CTT:APL_NMB "OTRO"
press ?Cancel
expect response 2
)");
  EXPECT_FALSE(branchRow("900123"));

  ASSERT_TRUE(contractorRow("900123"));
  runScript(R"(
call TEVR:FRMCTT@F request 3
window "Registro de Contratistas"
expect status 2 ""
answer Yes
press ?OK
expect response 1
)");
  EXPECT_FALSE(contractorRow("900123"));
  ASSERT_TRUE(branchRow("900123"));
  EXPECT_EQ(SUC.NOMBRE_LARGO.clip(), "GOMEZ JUAN");
}

TEST_P(ContractorForm, WithoutSystemVariablesTheBranchHasNoCity) {
  // Emptying the table is not enough: the buffer is cleared too, so that the city loaded during
  // set-up can't be picked up from memory.
  ASSERT_EQ(ACCESS_VSF.Sql("DELETE FROM VSF"), gadu::Benign) << ACCESS_VSF.errorText();
  VSF.clear();
  runScript(R"(
call TEVR:FRMCTT@F request 1
type ?CTT:IDF_CTR "900123"
type ?CTT:APL_NMB "GOMEZ JUAN"
press ?OK
expect response 1
)");
  ASSERT_TRUE(branchRow("900123"));
  // Missing system variables do not stop the save; the branch is stored with city and department
  // blank.
  EXPECT_EQ(SUC.CIUDAD.clip(), "");
  EXPECT_EQ(SUC.DPTO.clip(), "");
}

// System variables that cannot be read are not missing ones: the form says
// so with the driver's text and stores neither the contractor nor a branch
// without a city.
TEST_P(ContractorForm, UnreadableSystemVariablesSaveNothing) {
  // Renaming the table makes a read fail, in contrast to the preceding test, where the read works
  // and finds no row.
  ASSERT_EQ(ACCESS_VSF.Sql("ALTER TABLE VSF RENAME TO VSF_APARTE"), gadu::Benign) << ACCESS_VSF.errorText();
  VSF.clear();
  // Two answers are queued, one before the call and one before ?OK, as the script expects messages
  // at both points. The form is still open after the second and has to be cancelled.
  const std::string t = runScript(R"(
answer OK
call TEVR:FRMCTT@F request 1
window "Registro de Contratistas"
type ?CTT:IDF_CTR "900123"
type ?CTT:APL_NMB "GOMEZ JUAN"
answer OK
press ?OK
window "Registro de Contratistas"
press ?Cancel
expect response 2
)");
  // Only the fixed start of the message is compared, because the driver's text after it differs
  // between engines.
  EXPECT_NE(t.find("message \"No se pudo leer la tabla VSF: "), std::string::npos) << t;
  EXPECT_NE(t.find("Sin las variables del sistema no se graba el contratista."), std::string::npos) << t;
  EXPECT_FALSE(contractorRow("900123"));
  EXPECT_FALSE(branchRow("900123"));
}

// An unknown code opens the list; closing it without a choice keeps "XX" and returns the focus to
// the field. Choosing PLOMERIA stores "PLOM" while the description still shows PLOMERO. As "PLOM"
// is itself not a stored code, ?OK opens the list once more, and the script has to choose again
// before the form will save.
TEST_P(ContractorForm, ATradeChosenInTheListIsCutToFourCharacters) {
  std::string t = runScript(R"(
call TEVR:FRMCTT@F request 1
type ?CTT:IDF_CTR "900123"
type ?CTT:APL_NMB "GOMEZ JUAN"
type ?CTT:CDG_OFC "XX"
window "Oficios"
press ?Close
window "Registro de Contratistas"
expect focus ?CTT:CDG_OFC
expect ?CTT:CDG_OFC "XX"
press ?CallLookup:3
window "Oficios"
select ?BROWSE:1 "PLOM"
press ?Select:2
window "Registro de Contratistas"
expect ?CTT:CDG_OFC "PLOM"
expect ?OFC:DSC_OFC "PLOMERO"
type ?CTT:CDG_CDS "99"
window "Causales de Despido"
select ?BROWSE:1 1
press ?Select:2
window "Registro de Contratistas"
expect ?CTT:CDG_CDS "01"
press ?OK
# OK checks every code again: the cut trade is not in the trades table.
window "Oficios"
select ?BROWSE:1 "PLOM"
press ?Select:2
expect response 1
)");
  ASSERT_TRUE(contractorRow("900123"));
  EXPECT_EQ(CTT.CDG_OFC.clip(), "PLOM");
  EXPECT_EQ(CTT.CDG_CDS.clip(), "01");
}

// Two buttons are given different dates so that a mix-up would show, and a third calendar is
// cancelled.
TEST_P(ContractorForm, TheCalendarButtonsReplaceTheirOwnDate) {
  runScript(R"(
call TEVR:FRMCTT@F request 1
type ?CTT:IDF_CTR "900123"
type ?CTT:APL_NMB "GOMEZ JUAN"
press ?Button8
window "Calendario"
type ?FECHA "15/03/2026"
press ?OK
window "Registro de Contratistas"
press ?Button11
window "Calendario"
type ?FECHA "31/12/2025"
press ?OK
window "Registro de Contratistas"
press ?Button7
window "Calendario"
press ?Cancel
window "Registro de Contratistas"
press ?OK
expect response 1
)");
  ASSERT_TRUE(contractorRow("900123"));
  EXPECT_EQ(CTT.FCH_RET.n(), day(2026, 3, 15));
  EXPECT_EQ(CTT.FCH_RETCAJ.n(), day(2025, 12, 31));
  // Dates not chosen stay at zero, so the cancelled calendar wrote nothing.
  EXPECT_EQ(CTT.FCH_ING.n(), 0);
  EXPECT_EQ(CTT.FCH_NCM.n(), 0);
}

TEST_P(ContractorForm, AStoredLetterSelectsItsRadio) {
  contractor("900123", "GOMEZ JUAN");
  // The letters are set directly in the record, bypassing the form, to test the way back from
  // stored letter to selected option.
  CTT.REG_IVA = "G";
  CTT.CLF_CTR = "M";
  ASSERT_EQ(ACCESS_CTT.TryUpdate(), gadu::Benign);
  runScript(R"(
call TEVR:FRMCTT@F request 2
window "Registro de Contratistas"
expect ?CTT:REG_IVA "G"
choose ?CTT:CLF_CTR "Regular"
press ?OK
expect response 1
)");
  ASSERT_TRUE(contractorRow("900123"));
  // The group left alone keeps its letter, and the one chosen anew changes from M to R.
  EXPECT_EQ(CTT.REG_IVA.clip(), "G");
  EXPECT_EQ(CTT.CLF_CTR.clip(), "R");
}

// In view mode ?OK only closes the window: the response is 2, the same as for a cancelled form,
// and the branch write is not reached.
TEST_P(ContractorForm, ViewModeWritesNoBranch) {
  contractor("900123", "GOMEZ JUAN");
  ASSERT_TRUE(contractorRow("900123"));
  runScript(R"(
call TEVR:FRMCTT@F request 6
window "Registro de Contratistas"
expect status 2 "View Record"
press ?OK
expect nowindow
expect response 2
)");
  EXPECT_FALSE(branchRow("900123"));
}

// Both inserts share one script, since the second form recalls what the first one saved. The key
// is tried on a text field and on an option group, and recalls only the field it is pressed in:
// the name is typed anew.
TEST_P(ContractorForm, TheHistoryKeyRecallsTheLastSavedContractor) {
  runScript(R"(
call TEVR:FRMCTT@F request 1
type ?CTT:IDF_CTR "900123"
type ?CTT:APL_NMB "GOMEZ JUAN"
type ?CTT:DRC_CTR "CALLE 10"
choose ?CTT:REG_IVA "Simplificado"
press ?OK
expect response 1
call TEVR:FRMCTT@F request 1
window "Registro de Contratistas"
type ?CTT:IDF_CTR "900124"
key ?CTT:DRC_CTR History
expect ?CTT:DRC_CTR "CALLE 10"
key ?CTT:REG_IVA History
type ?CTT:APL_NMB "PEREZ ANA"
press ?OK
expect response 1
)");
  ASSERT_TRUE(contractorRow("900124"));
  EXPECT_EQ(CTT.DRC_CTR.clip(), "CALLE 10");
  // The recalled option is checked in the stored row, as the script itself has no expectation for
  // it.
  EXPECT_EQ(CTT.REG_IVA.clip(), "S");
  EXPECT_EQ(CTT.APL_NMB.clip(), "PEREZ ANA");
}

TEST_P(ContractorForm, AContractorWhoseBranchCannotBeWrittenIsNotStored) {
  ACCESS_SUC.Open();
  // Without its table the branch can't be written, which forces the failure after the contractor's
  // own data has been accepted.
  ASSERT_EQ(ACCESS_SUC.Sql("DROP TABLE SUC"), gadu::Benign) << ACCESS_SUC.errorText();
  // After the error the form stays open with the typed name intact, so the user can try again or
  // cancel.
  std::string t = runScript(R"(
call TEVR:FRMCTT@F request 1
type ?CTT:IDF_CTR "900123"
type ?CTT:APL_NMB "GOMEZ JUAN"
answer OK
press ?OK
window "Registro de Contratistas"
expect ?CTT:APL_NMB "GOMEZ JUAN"
press ?Cancel
expect response 2
)");
  EXPECT_NE(t.find("No se pudo grabar la sucursal del contratista 900123"), std::string::npos) << t;
  // Contractor and branch are stored together or not at all; a contractor row found here would be
  // one without its branch.
  EXPECT_FALSE(contractorRow("900123"));
}

// Runs the tests above against the database engines; a TEST_P suite needs this instantiation.
TEVRA_DB_TEST_SUITE(ContractorForm);

}  // namespace
