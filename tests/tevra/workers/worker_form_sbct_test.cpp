// The worker form through the scripted display, on both engines: the refused
// delete, the defaults from the system variables, the assignment chosen
// through the work lookup, the bank-branch check, the withdrawal register
// and the warnings.
#include <gtest/gtest.h>

#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/frame/procedure.h"
#include "tevra/script_support.h"
#include "tevra/socialsecurity/lost_reads.h"
#include "tevra/workers/worker_form_support.h"

namespace {

using tevra::test::runScript;
using namespace tevra::test::workerforms;

// The assignments list of the sibling module: chooses `chosenWork` of the
// contractor in COB, or cancels when it is empty.
std::string chosenWork;
bool serOpenedInForm = false;
void assignmentsList() {
  serOpenedInForm = ACCESS_SER.opened();
  GLOBALREQUEST = 0;
  if (chosenWork.empty()) {
    GLOBALRESPONSE = 2;
    return;
  }
  COB.CDG_OBR = chosenWork;
  COB.IDF_CTR = "900";
  GLOBALRESPONSE = ACCESS_COB.TryFetch(COB.COBLLAVE) == gadu::Benign ? 1 : 2;
}

class WorkerFormSbct : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    standIn("PILO:SLCCOB", &assignmentsList);
    chosenWork.clear();
    rt::setToday(day(2026, 12, 1));
    GLO.USUARIO = "OPERADOR";
    tevra::Globals().SavedWorkerId.clear();
    ACCESS_SBCT.Open();
    ACCESS_SMR.Open();
    contractorOnWork();
    // Payroll type 09 is not registered: the synchronisation that runs when a
    // completed form closes stops at its first check, with its message.
    payroll("09", "09");
    branch("", "");
  }
  void TearDown() override {
    rt::setToday(0);
    DbTest::TearDown();
  }
  static void variables() {
    ACCESS_VSF.PrimeRecord();
    VSF.JORNADA = rt::Decimal::parse("8.5");
    VSF.SAL_MIN = rt::Decimal::parse("1300000.50");
    VSF.TP_CL = "0909";
    VSF.COD_MOTIVO = "01";
    insert(ACCESS_VSF);
    VSF.clear();
  }
  static bool employeeStored(const char* code) {
    EMP.clear();
    EMP.EMPLEADO = code;
    return ACCESS_EMP.TryFetch(EMP.EMPLLAVE) == gadu::Benign;
  }
};

// A worker is stored and loaded first, so that the refusal comes from the request itself and not
// from an empty record.
TEST_P(WorkerFormSbct, ADeleteRequestIsRefusedBeforeAnyWindowOpens) {
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1"});
  std::string t = runScript(R"(
answer OK
call TEVR:FRMSBCT@F request 3
expect message "No se pueden borrar Trabajadores"
expect caption "Atencion"
expect nowindow
)");
  // Response 1 would tell the calling list that the request was completed.
  EXPECT_NE(GLOBALRESPONSE.n(), 1);
  EXPECT_EQ(t.find("window \"Registro de Trabajadores\""), std::string::npos) << t;
  EXPECT_EQ(workersWithId("71000111").size(), 1u);
}

// Runs the same cancelled insert with and without the variables row and compares what the form
// primed.
TEST_P(WorkerFormSbct, ANewWorkerTakesTheDefaultsOfTheSystemVariables) {
  // The expected values are kept as text and parsed when compared, so the decimals are exact.
  struct Case {
    bool withRow;
    const char* hours;
    const char* salary;
    const char* payroll;
  };
  // The case without a row has to come first, since the row that variables() inserts stays for the
  // rest of the test. With it, 8.5 hours compare equal to 8.50 and the salary 1300000.50 is
  // rounded up to 1300001; without it both are 0 and the payroll is blank.
  for (const Case& c : {Case{false, "0", "0", ""}, Case{true, "8.50", "1300001", "0909"}}) {
    SCOPED_TRACE(c.withRow);
    if (c.withRow) variables();
    runScript(R"(
call TEVR:FRMSBCT@F request 1
window "Registro de Trabajadores"
expect status 2 "Insertando Subcontratistas"
press ?Cancel
expect response 2
)");
    // Cancel saved nothing. The values are read from the SBCT buffer, which still holds what the
    // form primed.
    EXPECT_EQ(SBCT.HRS_DIA.dec(), rt::Decimal::parse(c.hours));
    EXPECT_EQ(SBCT.SLR_MNS.dec(), rt::Decimal::parse(c.salary));
    EXPECT_EQ(SBCT.TP_CL.clip(), c.payroll);
    // From here on the expectations are the same in both cases: these defaults do not depend on
    // the variables row.
    EXPECT_EQ(SBCT.INDCONST.n(), 1);
    EXPECT_EQ(SBCT.TIPO_CTA.clip(), "A");
    EXPECT_EQ(SBCT.PROP_CTA.clip(), "P");
    EXPECT_EQ(SBCT.IDF_PAP.clip(), "N");
    EXPECT_EQ(SBCT.IDF_CNT.clip(), "N");
  }
}

// Follows a complete insert: the lookup fills contractor and work, OK saves the row, and then the
// synchronisation runs.
TEST_P(WorkerFormSbct, ANewWorkerIsRegisteredOnTheChosenAssignmentAndSynchronised) {
  // Gives the new worker payroll "0909", with which the synchronisation stops at the unregistered
  // type and shows its message.
  variables();
  chosenWork = "OB1";
  // The message appears after the row was saved, so the form still ends with response 1. The
  // "answer OK" before the press is the reply waiting for that message.
  runScript(R"(
call TEVR:FRMSBCT@F request 1
window "Registro de Trabajadores"
type ?SBCT:IDF_SBC "71000111"
type ?SBCT:APELLIDO "GOMEZ"
type ?SBCT:NOMBRE "ANA"
press ?CallLookup:5
expect ?SBCT:IDF_CTR "900"
expect ?SBCT:CDG_OBR "OB1"
answer OK
press ?OK
expect message "Tipo de nomina no definida"
expect response 1
)");
  // Proves that the row survives the stopped synchronisation. The employee code was never typed:
  // it equals the identity number, and the full name is surnames, a blank, then names.
  auto rows = workersWithId("71000111");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].contractor, "900");
  EXPECT_EQ(rows[0].work, "OB1");
  EXPECT_EQ(rows[0].employee, "71000111");
  EXPECT_EQ(rows[0].fullName, "GOMEZ ANA");
  EXPECT_EQ(rows[0].modified, day(2026, 12, 1));
  EXPECT_EQ(rows[0].user, "OPERADOR");
  // No withdrawal date was given, so the save must leave the register empty.
  EXPECT_TRUE(withdrawalRows().empty());
}

// The identity number typed first, then the contractor: the check has no
// assignment to look at yet and leaves the contractor as typed; it runs
// when the work is chosen, which registers the worker there (with the alias
// question for a person registered elsewhere).
TEST_P(WorkerFormSbct, AContractorTypedAfterTheIdentityNumberStays) {
  variables();
  worker({"71000222", "PEREZ", "LUIS", "901", "OB9", "71000222"});
  struct Case {
    const char* id;
    const char* beforeId;    // the answer to what the identity number brings up
    const char* beforeWork;  // the answer to what choosing the work brings up
    const char* afterWork;   // what is seen of it
    const char* employee;
  };
  const Case cases[] = {
      {"71000111", "", "", "", "71000111"},
      {"71000222", "answer OK\n", "answer Yes\n", "expect caption \"Sera Creado como Alias | Continua : ? \"\n",
       "71000222_001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    tevra::Globals().SavedWorkerId.clear();
    std::string t = runScript(std::string("call TEVR:FRMSBCT@F request 1\nwindow \"Registro de Trabajadores\"\n") +
                              c.beforeId + "type ?SBCT:IDF_SBC \"" + c.id + "\"\n" +
                              "type ?SBCT:APELLIDO \"GOMEZ\"\n"
                              "type ?SBCT:SLR_MNS \"1500000\"\n"
                              "type ?SBCT:IDF_CTR \"900\"\n"
                              "expect ?SBCT:IDF_CTR \"900\"\n"
                              "expect ?CTT:APL_NMB \"CONSTRUCCIONES SA\"\n" +
                              c.beforeWork + "type ?SBCT:CDG_OBR \"OB1\"\n" +
                              c.afterWork +
                              "expect ?SBCT:IDF_CTR \"900\"\n"
                              "expect ?SBCT:CDG_OBR \"OB1\"\n"
                              "answer OK\n"
                              "press ?OK\n"
                              "expect message \"Tipo de nomina no definida\"\n"
                              "expect response 1\n");
    auto rows = workersWithId(c.id);
    ASSERT_FALSE(rows.empty()) << t;
    const StoredWorker& added = rows.back();  // the registration just saved
    EXPECT_EQ(added.contractor, "900");
    EXPECT_EQ(added.work, "OB1");
    EXPECT_EQ(added.employee, c.employee);
    EXPECT_EQ(added.salary, "1300001");  // the check's default, as on every acceptance
  }
}

// The contractor and work first, then the identity number, then another
// contractor: the assignment left from the first contractor is not the new
// one's, so the check neither registers the worker there nor puts the first
// contractor back. With an assignment of the new contractor on that work
// the worker is registered there; without one the work is chosen again.
TEST_P(WorkerFormSbct, AContractorChangedAfterTheIdentityNumberStays) {
  variables();
  contractor("901", "OBRAS LTDA");
  struct Case {
    bool assigned;      // 901 has an assignment on OB1
    const char* after;  // the steps after the second contractor
    const char* work;   // stored afterwards ("" when nothing is stored)
  };
  const Case cases[] = {
      {true, "expect ?SBCT:CDG_OBR \"OB1\"\npress ?OK\nexpect message \"Tipo de nomina no definida\"\n"
             "expect response 1\n",
       "OB1"},
      {false, "expect ?SBCT:CDG_OBR \"\"\npress ?OK\nexpect message \"Obra no Indicada Revise\"\n"
              "press ?Cancel\nexpect response 2\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assigned ? "assigned" : "not assigned");
    ASSERT_EQ(ACCESS_SBCT.Sql("DELETE FROM SBCT"), gadu::Benign);
    ASSERT_EQ(ACCESS_COB.Sql("DELETE FROM COB WHERE IDF_CTR = '901'"), gadu::Benign);
    if (c.assigned) assignment("OB1", "901");
    tevra::Globals().SavedWorkerId.clear();
    std::string t = runScript(std::string("call TEVR:FRMSBCT@F request 1\nwindow \"Registro de Trabajadores\"\n") +
                              "type ?SBCT:IDF_CTR \"900\"\n"
                              "type ?SBCT:CDG_OBR \"OB1\"\n"
                              "type ?SBCT:IDF_SBC \"71000111\"\n"
                              "type ?SBCT:APELLIDO \"GOMEZ\"\n"
                              "type ?SBCT:IDF_CTR \"901\"\n"
                              "expect ?SBCT:IDF_CTR \"901\"\n"
                              "expect ?CTT:APL_NMB \"OBRAS LTDA\"\n"
                              "answer OK\n" +
                              c.after);
    auto rows = workersWithId("71000111");
    if (!*c.work) {
      EXPECT_TRUE(rows.empty()) << t;
      continue;
    }
    ASSERT_EQ(rows.size(), 1u) << t;
    EXPECT_EQ(rows[0].contractor, "901");
    EXPECT_EQ(rows[0].work, c.work);
    EXPECT_EQ(rows[0].employee, "71000111");
  }
}

// The refused OK keeps the window open with the focus on the contractor, and the form can then be
// left only through Cancel here, with response 2.
TEST_P(WorkerFormSbct, OkWithoutAWorkSavesNothing) {
  runScript(R"(
call TEVR:FRMSBCT@F request 1
window "Registro de Trabajadores"
type ?SBCT:APELLIDO "GOMEZ"
answer OK
press ?OK
expect message "Obra no Indicada Revise"
expect focus ?SBCT:IDF_CTR
press ?Cancel
expect response 2
)");
  // With a cleared buffer the read starts at the beginning of the key, so a first Next that is not
  // Benign means the table holds no worker at all.
  SBCT.clear();
  ACCESS_SBCT.Set(SBCT.SBCTLLAVE0);
  EXPECT_NE(ACCESS_SBCT.Next(), gadu::Benign);
}

// The check looks at bank and branch as a pair, both when the bank is entered and again on OK.
TEST_P(WorkerFormSbct, ABankBranchThatIsNotRegisteredKeepsTheFocusOnTheBank) {
  // The bank itself is registered, so the message can only concern the branch.
  ACCESS_BCO.PrimeRecord();
  BCO.BANCO = "07";
  insert(ACCESS_BCO);
  branch("07", "01");
  // This worker has a blank branch. Bank 07 therefore makes the pair 07 and blank, which is not
  // registered; 07 with 01 is.
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1"});
  // OK with the unregistered pair repeats the message and leaves the window open. The branch is
  // then typed before the bank, because entering the bank is what runs the check, and by then the
  // pair must be complete.
  runScript(R"(
call TEVR:FRMSBCT@F request 2
window "Registro de Trabajadores"
expect status 2 "Cambiando Subcontratistas"
answer OK
type ?SBCT:BANCO "07"
expect message "Sucursal No definida"
expect caption "Revise"
expect focus ?SBCT:BANCO
answer OK
press ?OK
expect message "Sucursal No definida"
window "Registro de Trabajadores"
type ?SBCT:SUCURSAL "01"
type ?SBCT:BANCO "07"
press ?OK
expect response 1
)");
  // Clears and fetches again, so the comparison is with the stored row and not with what the form
  // left in the buffer.
  SBCT.clear();
  SBCT.IDF_SBC = "71000111";
  ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE), gadu::Benign);
  EXPECT_EQ(SBCT.BANCO.clip(), "07");
  EXPECT_EQ(SBCT.SUCURSAL.clip(), "01");
}

// Bank branches that cannot be read are not "not registered": the failure
// is told, the bank keeps the focus and OK stores nothing.
TEST_P(WorkerFormSbct, ABankBranchThatCannotBeReadIsToldAndStoresNothing) {
  ACCESS_BCO.PrimeRecord();
  BCO.BANCO = "07";
  insert(ACCESS_BCO);
  branch("07", "01");
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1"});
  tevra::test::LostReads lost("BCU");
  const std::string t = lost.run("Registro de Trabajadores", R"(
call TEVR:FRMSBCT@F request 2
window "Registro de Trabajadores"
type ?SBCT:SUCURSAL "01"
answer OK
type ?SBCT:BANCO "07"
window "Registro de Trabajadores"
expect focus ?SBCT:BANCO
answer OK
press ?OK
window "Registro de Trabajadores"
press ?Cancel
expect response 2
)");
  lost.expectReported(t);
  EXPECT_EQ(t.find("Sucursal No definida"), std::string::npos) << t;
  SBCT.clear();
  SBCT.IDF_SBC = "71000111";
  ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE), gadu::Benign);
  EXPECT_EQ(SBCT.BANCO.clip(), "");
}

TEST_P(WorkerFormSbct, ARegisterRowIsAddedWhenTheWithdrawalDateIsNewOrChanged) {
  struct Affiliation {
    const char* entity;
    const char* service;
    const char* type;
  };
  for (const Affiliation& a : {Affiliation{"EP1", "S1", "S"}, Affiliation{"AR1", "R1", "R"},
                               Affiliation{"AF1", "P1", "P"}, Affiliation{"OT1", "O1", "X"}}) {
    ACCESS_SER.PrimeRecord();
    SER.SERVICIO = a.service;
    SER.TIPO = a.type;
    insert(ACCESS_SER);
    ACCESS_ESE.PrimeRecord();
    ESE.EMP_SS = a.entity;
    ESE.SERVICIO = a.service;
    ESE.EMPLEADO = "W1";
    insert(ACCESS_ESE);
  }
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1", "W1", day(2026, 11, 30)});
  SBCT.TP_CL = "0909";
  ASSERT_EQ(ACCESS_SBCT.TryUpdate(), gadu::Benign);
  worker({"72000222", "DIAZ", "LUIS", "900", "OB1", "W2"});
  SBCT.TP_CL = "0909";
  ASSERT_EQ(ACCESS_SBCT.TryUpdate(), gadu::Benign);
  const std::int64_t withdrawnWorker = workersWithId("71000111").at(0).consecutive;
  struct Save {
    const char* id;
    const char* steps;
  };
  // A new telephone for the withdrawn worker, then a new withdrawal date,
  // then a worker without one.
  for (const Save& save : {Save{"71000111", "type ?SBCT:TLF_SBC \"3001234\"\n"},
                           Save{"71000111", "type ?SBCT:FCH_RET \"29.11.2026\"\n"},
                           Save{"72000222", "type ?SBCT:TLF_SBC \"3001234\"\n"}}) {
    SBCT.clear();
    SBCT.IDF_SBC = save.id;
    ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE), gadu::Benign);
    runScript(std::string("call TEVR:FRMSBCT@F request 2\nwindow \"Registro de Trabajadores\"\n") + save.steps +
              "answer OK\npress ?OK\nexpect message \"Tipo de nomina no definida\"\nexpect response 1\n");
  }
  auto rows = withdrawalRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].consecutive, withdrawnWorker);
  EXPECT_EQ(rows[0].id, "71000111");
  EXPECT_EQ(rows[0].withdrawn, day(2026, 11, 29));
  EXPECT_EQ(rows[0].health, "EP1");
  EXPECT_EQ(rows[0].risk, "AR1");
  EXPECT_EQ(rows[0].pension, "AF1");
  EXPECT_EQ(rows[0].workName, "EDIFICIO CENTRAL");
}

// A withdrawal whose services or work cannot be read stores nothing: not
// the worker, not a register row with a blank entity or work.
TEST_P(WorkerFormSbct, AWithdrawalWhoseServiceOrWorkCannotBeReadStoresNothing) {
  ACCESS_SER.PrimeRecord();
  SER.SERVICIO = "S1";
  SER.TIPO = "S";
  insert(ACCESS_SER);
  ACCESS_ESE.PrimeRecord();
  ESE.EMP_SS = "EP1";
  ESE.SERVICIO = "S1";
  ESE.EMPLEADO = "W1";
  insert(ACCESS_ESE);
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1", "W1"});
  for (const char* table : {"SER", "OBR"}) {
    SCOPED_TRACE(table);
    SBCT.clear();
    SBCT.IDF_SBC = "71000111";
    ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE), gadu::Benign);
    tevra::test::LostReads lost(table);
    const std::string t = lost.run("Registro de Trabajadores", R"(
call TEVR:FRMSBCT@F request 2
window "Registro de Trabajadores"
type ?SBCT:FCH_RET "29.11.2026"
answer OK
press ?OK
window "Registro de Trabajadores"
press ?Cancel
expect response 2
)");
    EXPECT_NE(t.find("No se pudo leer la tabla " + std::string(table) + ": "), std::string::npos) << t;
    EXPECT_TRUE(withdrawalRows().empty());
    SBCT.clear();
    SBCT.IDF_SBC = "71000111";
    ASSERT_EQ(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE), gadu::Benign);
    EXPECT_EQ(SBCT.FCH_RET.n(), 0);
  }
}

// The worker's assignment that cannot be read when the form opens is said,
// not taken for no assignment.
TEST_P(WorkerFormSbct, AnAssignmentThatCannotBeReadIsSaidWhenTheFormOpens) {
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1"});
  tevra::test::LostReads lost("COB");
  lost.lose();
  const std::string t = runScript(R"(
answer OK
call TEVR:FRMSBCT@F request 2
window "Registro de Trabajadores"
press ?Cancel
expect response 2
)");
  lost.giveBack();
  lost.expectReported(t);
}

// The services of the affiliations are read through a table the form has
// opened, and closed again with it.
TEST_P(WorkerFormSbct, TheFormOpensTheServicesItReads) {
  ASSERT_FALSE(ACCESS_SER.opened());
  chosenWork = "OB1";
  serOpenedInForm = false;
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1"});
  runScript(R"(
call TEVR:FRMSBCT@F request 2
window "Registro de Trabajadores"
press ?CallLookup:5
press ?Cancel
expect response 2
)");
  EXPECT_TRUE(serOpenedInForm);
  EXPECT_FALSE(ACCESS_SER.opened());
}

// Each of the three warnings must leave the typed value in place and the form open; Cancel then
// ends each script.
TEST_P(WorkerFormSbct, ChangedOrRepeatedIdentityNumbersAndRetiredContractorsOnlyWarn) {
  // Withdrawn on 31 January 2026, before the fixed today of 1 December 2026.
  contractor("901", "RETIRADO SA", day(2026, 1, 31));
  worker({"71000111", "GOMEZ", "ANA", "900", "OB1"});
  runScript(R"(
call TEVR:FRMSBCT@F request 2
window "Registro de Trabajadores"
answer OK
type ?SBCT:IDF_SBC "71000999"
expect message "Se intenta Cambiar Codigo de Trabajador"
expect caption "Atencion"
press ?Cancel
expect response 2
)");
  std::string t = runScript(R"(
call TEVR:FRMSBCT@F request 1
window "Registro de Trabajadores"
answer OK
type ?SBCT:IDF_SBC "71000111"
expect message "Trabajador YA existe "
window "Registro de Trabajadores"
expect ?SBCT:IDF_SBC "71000111"
press ?Cancel
expect response 2
)");
  // The cancelled insert must not leave its identity number in the global.
  EXPECT_TRUE(tevra::Globals().SavedWorkerId.clip().empty());
  // Stores another worker and so reloads SBCT, which the cancelled insert above had filled with
  // its own record.
  worker({"73000333", "DIAZ", "LUIS", "900", "OB1"});
  t = runScript(R"(
call TEVR:FRMSBCT@F request 2
window "Registro de Trabajadores"
answer OK
type ?SBCT:IDF_CTR "901"
expect message "Contratista Retirado "
expect caption "Revise "
expect ?SBCT:IDF_CTR "901"
press ?Cancel
expect response 2
)");
}

// The lookup has already filled the record when Cancel is pressed, so this shows that filling the
// buffer writes neither a worker nor an employee.
TEST_P(WorkerFormSbct, CancellingAfterTheLookupsSavesAndSynchronisesNothing) {
  variables();
  chosenWork = "OB1";
  runScript(R"(
call TEVR:FRMSBCT@F request 1
window "Registro de Trabajadores"
type ?SBCT:IDF_SBC "71000111"
press ?CallLookup:5
expect ?SBCT:CDG_OBR "OB1"
press ?Cancel
expect response 2
)");
  EXPECT_TRUE(workersWithId("71000111").empty());
  EXPECT_FALSE(employeeStored("71000111"));
}

// The tests above are parameterised by engine; without this instantiation they would not run.
TEVRA_DB_TEST_SUITE(WorkerFormSbct);

}  // namespace
