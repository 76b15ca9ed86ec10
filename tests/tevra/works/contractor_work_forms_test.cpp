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
  // The newline in the search text ties a hit to the start of a line, so the same words further
  // along a line are not counted. Both warnings, for a changed contractor and for a changed work,
  // begin with "Se intenta" and are counted alike.
  int n = 0;
  for (std::size_t at = transcript.find("\nmessage \"Se intenta"); at != std::string::npos;
       at = transcript.find("\nmessage \"Se intenta", at + 1))
    ++n;
  return n;
}

// Contractor 100 holds the one assignment, and 200 has none, so a test can move the assignment to
// 200 without meeting an existing row.
class ContractorWorkForms : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    trade("ELEC", "ELECTRICISTA");
    // The lookup test finds this trade as "PLOM", the first four characters of the code.
    trade("PLOMERIA", "PLOMERO");
    work("OBRA01", "EDIFICIO CENTRAL");
    contractor("100", "CARDONA LUIS");
    contractor("200", "BETANCUR ANA");
    assignment("OBRA01", "100", day(2026, 6, 30), "ELEC");
  }
  // The assignment in COB and its work in OBR, as the central browse
  // leaves them.
  static void onAssignment(const char* work, const char* contractor) {
    // The forms take their record from these shared buffers, so both must be loaded before a
    // script calls a form with request 2. A failed ASSERT here ends only this helper, not the
    // test.
    OBR.clear();
    OBR.CDG_OBR = work;
    ASSERT_TRUE(found(ACCESS_OBR, OBR.OBRLLAVE));
    COB.clear();
    COB.CDG_OBR = work;
    COB.IDF_CTR = contractor;
    ASSERT_TRUE(found(ACCESS_COB, COB.COBLLAVE));
  }
};

// Each "answer OK" stands before the action that raises the message, because the reply must be
// waiting when the message appears. The lookup is closed without a choice, yet the warning comes
// again, since 200 still differs from the stored 100.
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
  // The contractor is part of the key, so finding OBRA01/200 shows that the save moved the
  // assignment to its new key.
  COB.clear();
  COB.CDG_OBR = "OBRA01";
  COB.IDF_CTR = "200";
  EXPECT_TRUE(found(ACCESS_COB, COB.COBLLAVE));
  // The global keeps the contractor from before the change, 100, and not the one typed.
  EXPECT_EQ(tevra::Globals().SavedContractorId.clip(), "100");
}

// Two cases that must stay silent: typing 100 over the stored 100, and filling in the contractor
// of a new row, where there is no earlier code to compare with.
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
  // The form does not ask for the work, so it has to arrive in the primed buffer. With nothing
  // primed, request 1 is refused with "Falta la Obra", as the refusal test further down shows.
  COB.CDG_OBR = "OBRA01";
  MarkPrimedForInsert(&COB);
  // Contractor 999 is not stored, so typing it opens the contractor list, and the row selected
  // there replaces it with 200.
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
  // An insert has no former contractor, so the global must be blank and not still hold the 100 of
  // the change before it.
  EXPECT_EQ(tevra::Globals().SavedContractorId.clip(), "");
  COB.clear();
  COB.CDG_OBR = "OBRA01";
  COB.IDF_CTR = "200";
  ASSERT_TRUE(found(ACCESS_COB, COB.COBLLAVE));
  EXPECT_EQ(COB.VLR_CTR.dec(), rt::Decimal(static_cast<std::int64_t>(1500000)));
  // The form shows the word "Excelente", but the field stores its letter.
  EXPECT_EQ(COB.CLF_CTR.clip(), "E");
}

// Closing the trades list without a choice puts the focus back on the speciality field. The lookup
// button then fills in PLOM and its description. The date button is pressed as well, and Cancel
// must discard all of it.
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
  // COB may still hold what was typed in the cancelled form, so the row is fetched again: the
  // stored speciality must still be ELEC.
  COB.clear();
  COB.CDG_OBR = "OBRA01";
  COB.IDF_CTR = "100";
  ASSERT_TRUE(found(ACCESS_COB, COB.COBLLAVE));
  EXPECT_EQ(COB.CDG_OFC.clip(), "ELEC");
}

// The mirror of the first form: here the contractor is fixed and comes from CTT, so it is loaded
// next to the assignment. OBRA9 is unknown and opens the list of works; the OK queued there
// answers the warning that follows the choice of OBRA02.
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
  // As with the contractor, the global keeps the code from before the change.
  EXPECT_EQ(tevra::Globals().SavedWorkCode.clip(), "OBRA01");
  COB.clear();
  COB.CDG_OBR = "OBRA02";
  COB.IDF_CTR = "100";
  ASSERT_TRUE(found(ACCESS_COB, COB.COBLLAVE));
  EXPECT_EQ(COB.FCH_FNL.n(), day(2026, 7, 31));
}

// An assignment needs its work and its contractor, in either form: OK with
// either blank or naming no stored row says which, and stores nothing; a
// blank contractor is not carried into the assignment's workers.
TEST_P(ContractorWorkForms, OKWithABlankOrUnknownWorkOrContractorIsRefusedNamingIt) {
  worker("W1", "100", "OBRA01", 0);
  // These two rows go in through the file manager, not through a form, which would refuse them.
  // With the one from SetUp there are now three assignments.
  assignment("OBRA99", "100");  // its work is gone
  assignment("OBRA01", "999");  // its contractor is gone
  struct Case {
    const char* form;
    const char* title;
    const char* work;        // the assignment opened for change ("" a new one, nothing primed)
    const char* contractor;
    const char* typed;       // the entered side typed over ("-" nothing typed)
    const char* message;
  };
  // FRMCOB has the contractor entered and the work fixed; FRMCOBCTT has it the other way round.
  // Each form is tried with both sides blank in turn and with a fixed side that names no stored
  // row.
  const Case cases[] = {
      {"TEVR:FRMCOB@F", "Registro de Obras Contratistas", "", "", "100",
       "Falta la Obra: indique la obra del contrato; no se grabo nada."},
      {"TEVR:FRMCOB@F", "Registro de Obras Contratistas", "OBRA01", "100", "",
       "Falta el Contratista: indique el contratista del contrato; no se grabo nada."},
      {"TEVR:FRMCOB@F", "Registro de Obras Contratistas", "OBRA99", "100", "-",
       "La Obra OBRA99 no existe; no se grabo nada."},
      {"TEVR:FRMCOBCTT@F", "Registro de Contratistas Obras", "OBRA01", "100", "",
       "Falta la Obra: indique la obra del contrato; no se grabo nada."},
      {"TEVR:FRMCOBCTT@F", "Registro de Contratistas Obras", "OBRA01", "999", "-",
       "El Contratista 999 no existe; no se grabo nada."},
      {"TEVR:FRMCOBCTT@F", "Registro de Contratistas Obras", "", "", "OBRA01",
       "Falta el Contratista: indique el contratista del contrato; no se grabo nada."},
  };
  const std::string entered[] = {"?COB:IDF_CTR", "?COB:CDG_OBR"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + c.work + "/" + c.contractor + " typed " + c.typed);
    const bool change = *c.work != 0;
    // All three buffers are emptied for each case, or the work or contractor of the previous case
    // could fill the side that is meant to be missing.
    OBR.clear();
    CTT.clear();
    COB.clear();
    if (change) {
      COB.CDG_OBR = c.work;
      COB.IDF_CTR = c.contractor;
      ASSERT_TRUE(found(ACCESS_COB, COB.COBLLAVE));
      OBR.CDG_OBR = c.work;
      // The result is ignored on purpose: OBRA99 has no row to find, and neither has contractor
      // 999 below. Only the assignment itself must exist.
      found(ACCESS_OBR, OBR.OBRLLAVE);
      CTT.IDF_CTR = c.contractor;
      found(ACCESS_CTT, CTT.CTTLLAVE);
    }
    const std::string label = std::string(c.form) == "TEVR:FRMCOB@F" ? entered[0] : entered[1];
    std::string script = std::string("call ") + c.form + " request " + (change ? "2" : "1") + "\nwindow \"" +
                         c.title + "\"\n";
    // "-" leaves the field alone, while "" types a blank over the code. On a change this raises
    // the code-change warning, so one more OK is queued before the typing; an insert gives no such
    // warning.
    if (std::string(c.typed) != "-")
      script += std::string(change ? "answer OK\n" : "") + "type " + label + " \"" + c.typed + "\"\n";
    script += std::string("answer OK\npress ?OK\nexpect message \"") + c.message + "\"\nexpect caption \"Revise\"\n" +
              "window \"" + c.title + "\"\npress ?Cancel\nexpect response 2\n";
    runScript(script);
    // Three before and three after means no row was added or lost. The count would not notice a
    // row changed in place, so the key and the worker are checked after the loop.
    EXPECT_EQ(ACCESS_COB.Sql("SELECT COUNT(*) FROM COB"), gadu::Benign);
    ASSERT_EQ(ACCESS_COB.Next(), gadu::Benign);
    EXPECT_EQ(ACCESS_COB.resultRow().at(0), "3");
  }
  COB.clear();
  COB.CDG_OBR = "OBRA01";
  COB.IDF_CTR = "100";
  EXPECT_TRUE(found(ACCESS_COB, COB.COBLLAVE)) << "the assignment keeps its contractor";
  // Worker W1 was on OBRA01 under contractor 100; a refused blank contractor must not have reached
  // this row either.
  SBCT.clear();
  SBCT.IDF_SBC = "W1";
  ASSERT_TRUE(found(ACCESS_SBCT, SBCT.SBCTLLAVE));
  EXPECT_EQ(SBCT.IDF_CTR.clip(), "100") << "and so does its worker";
}

TEVRA_DB_TEST_SUITE(ContractorWorkForms);

}  // namespace
