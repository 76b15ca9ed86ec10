// The event forms FRMNVSES (the affiliation in ESE) and FRMNVSPE (entity,
// branch and service chosen), through the scripted display, on both engines.
#include <gtest/gtest.h>

#include "kajto/kajto.h"
#include "runtime/values.h"
#include "tevra/script_support.h"
#include "tevra/socialsecurity/event_forms_support_test.h"
#include "support/rights_fakes.h"
#include "tevra/socialsecurity/lost_reads.h"

namespace {

using tevra::test::runScript;
using tevra::test::events::EventsTest;
using tevra::test::events::lookups;

// Gives E1 one affiliation, to SA through 01/SUC1, but makes two combinations available. The
// second, 02/SUC1/PE, exists as a combination while E1 has no affiliation to PE. A test can
// therefore provoke the refusal as it stands, or add the missing affiliation first and see the
// form accept it.
class EventForms : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    service("SA", "SALUD");
    service("PE", "PENSIONES");
    // The codes differ per service on purpose: VSP is valid for PE and not for SA, so the outcome
    // of a code check shows which service the form checked against.
    allowed("SA", "IGE");
    allowed("SA", "LMA");
    allowed("PE", "VSP");
    affiliation("01", "SUC1", "SA", "E1", 1500000);
    combination("01", "SUC1", "SA");
    combination("02", "SUC1", "PE");
  }
  // Walks the events from a cleared buffer and stops at the first one with this code, whoever the
  // employee is. On success the matching row stays in NVS, and the tests read its fields, update
  // it or open a form on it. So nothing that moves the NVS buffer, such as codesOf(), may come
  // between this call and those uses.
  static bool fetchEvent(const char* code) {
    NVS.clear();
    ACCESS_NVS.Set(NVS.NVSLLAVE0, false);
    while (ACCESS_NVS.Next() == gadu::Benign)
      if (NVS.COD_NOVEDAD.clip() == code) return true;
    return false;
  }
};

TEST_P(EventForms, SpecificFormRecordsAnEventOfTheHighlightedAffiliation) {
  // The form takes entity, branch, service and document from the ESE buffer, so the affiliation
  // has to be loaded before the script opens it.
  context("E1", "01", "SUC1", "SA");
  runScript(R"(
call TEVR:FRMNVSES@F request 1
window "Registro de Novedades por Empleado Especificas"
expect status 2 "Insertando Novedades de Seg. Social por"
expect ?GLO:ANO "2007"
expect ?GLO:MES "03"
expect ?EMP:APELLIDO "PEREZ GOMEZ"
expect ?NVS:EMP_SS "01"
expect ?NVS:SUCURSAL "SUC1"
expect ?NVS:SERVICIO "SA"
expect ?NVS:SALARIO "0.00"
type ?NVS:COD_NOVEDAD "IGE"
type ?NVS:F_INI "05/03/2007"
type ?NVS:DIAS "3"
type ?NVS:N_INCEG "123456"
type ?NVS:VALOR "25000"
press ?OK
expect response 1
)");
  EXPECT_EQ(lookups().codeCalls, 0) << "a code the service allows opens no list";
  ASSERT_TRUE(fetchEvent("IGE"));
  EXPECT_EQ(NVS.ANO.clip(), "2007");
  EXPECT_EQ(NVS.MES.clip(), "03");
  EXPECT_EQ(NVS.EMP_SS.clip(), "01");
  EXPECT_EQ(NVS.SUCURSAL.clip(), "SUC1");
  EXPECT_EQ(NVS.SERVICIO.clip(), "SA");
  EXPECT_EQ(NVS.EMPLEADO.clip(), "E1");
  // This is the document stored on the affiliation, which the fixture builds as DOC- plus the
  // employee code. The period form stores the employee's own document instead.
  EXPECT_EQ(NVS.DOCUMENTO.clip(), "DOC-E1");
  // The typed 05/03/2007 is read day first, as 5 March.
  EXPECT_EQ(NVS.F_INI.n(), rt::dayNumber(2007, 3, 5));
  EXPECT_EQ(NVS.DIAS.n(), 3);
  EXPECT_EQ(NVS.N_INCEG.clip(), "123456");
  // The value is the typed amount and is independent of the salary, which stays 0 although the
  // affiliation reports 1500000.
  EXPECT_DOUBLE_EQ(NVS.VALOR.real(), 25000);
  // What a hand-registered event leaves empty.
  EXPECT_DOUBLE_EQ(NVS.SALARIO.real(), 0);
  EXPECT_EQ(NVS.CCOSTO.clip(), "");
  EXPECT_EQ(NVS.USUARIO.clip(), "");
  EXPECT_EQ(NVS.CNSCAT.n(), 0);
  EXPECT_EQ(NVS.TIPO_PLANILLA.clip(), "");
}

// OK in the specific form with the affiliations unreadable: the failure is
// told, not "not affiliated", and no event is stored.
TEST_P(EventForms, SpecificFormSaysSoWhenTheAffiliationCannotBeRead) {
  context("E1", "01", "SUC1", "SA");
  tevra::test::LostReads lost("ESE");
  const std::string t = lost.run("Registro de Novedades por Empleado Especificas", R"(
call TEVR:FRMNVSES@F request 1
window "Registro de Novedades por Empleado Especificas"
type ?NVS:COD_NOVEDAD "IGE"
type ?NVS:F_INI "05/03/2007"
type ?NVS:DIAS "3"
answer OK
press ?OK
window "Registro de Novedades por Empleado Especificas"
press ?Cancel
expect response 2
)");
  lost.expectReported(t);
  EXPECT_EQ(t.find("Empleado no matriculado en servicio"), std::string::npos) << t;
  EXPECT_FALSE(fetchEvent("IGE"));
}

// The code entry against the codes of the event's service: the list opens
// for a code the service does not allow; what it answers decides.
TEST_P(EventForms, ACodeTheServiceDoesNotAllowOpensTheCodeList) {
  // The saved column also steers the script: an empty string ends the case with Cancel, anything
  // else with OK. The "-" of the blank case means that a row is stored but has no code to look up,
  // so it takes the OK path and skips the LMA check. Its row is proved by the final list of codes.
  struct Case {
    const char* typed;
    const char* picked;  // "" cancels the list
    int listCalls;
    const char* saved;   // "" nothing saved (the form is cancelled)
  } cases[] = {
      {"VSP", "LMA", 1, "LMA"},  // allowed for PE, not for SA: the list picks another
      {"ZZZ", "", 1, ""},        // cancelled: the focus is back and the code stays
      {"", "", 0, "-"},          // blank: no check at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    lookups() = {};
    lookups().pickCode = c.picked;
    context("E1", "01", "SUC1", "SA");
    std::string script = std::string(R"(
call TEVR:FRMNVSES@F request 1
window "Registro de Novedades por Empleado Especificas"
type ?NVS:COD_NOVEDAD ")") + c.typed + "\"\n";
    // After a cancelled list the form does not clear the entry: the focus returns to the code
    // field, which still shows ZZZ, and leaving through Cancel answers 2.
    if (std::string(c.saved).empty())
      script += "expect focus ?NVS:COD_NOVEDAD\nexpect ?NVS:COD_NOVEDAD \"" + std::string(c.typed) +
                "\"\npress ?Cancel\nexpect response 2\n";
    else
      script += "press ?OK\nexpect response 1\n";
    runScript(script);
    EXPECT_EQ(lookups().codeCalls, c.listCalls);
    if (c.listCalls) {
      EXPECT_EQ(lookups().codeRequest, 4);
    }
    if (std::string(c.saved) == "LMA") {
      EXPECT_TRUE(fetchEvent("LMA"));
    }
  }
  // One entry per case that pressed OK, in order: LMA from the first, nothing from the cancelled
  // ZZZ, and an empty code from the blank entry.
  EXPECT_EQ(codesOf("E1"), (std::vector<std::string>{"LMA", ""}));
}

TEST_P(EventForms, ChangingAnEventLoadsItsServiceForTheCodeList) {
  // The event belongs to PE through 02, while E1 is affiliated to SA. Changing an event therefore
  // has to work from the event's own service and not from an affiliation.
  event("2007", "03", "02", "SUC1", "PE", "E1", "VSP", 900000);
  // event() has no parameter for the start date, so it is added by updating the row that the
  // insert left in the buffer.
  NVS.F_INI = rt::dayNumber(2007, 3, 1);
  ASSERT_EQ(ACCESS_NVS.TryUpdate(), gadu::Benign);
  ASSERT_TRUE(fetchEvent("VSP"));
  SER.clear();
  SER.SERVICIO = "SA";  // what the browse left: another service
  lookups().pickCode = "VSP";
  runScript(R"(
call TEVR:FRMNVSES@F request 2
window "Registro de Novedades por Empleado Especificas"
expect status 2 "Cambiando Novedades de Seg. Social por"
expect ?NVS:SERVICIO "PE"
press ?CallLookup:2
window "Registro de Novedades por Empleado Especificas"
expect ?NVS:COD_NOVEDAD "VSP"
press ?Button6
window "Calendario"
expect ?FECHA "01/03/2007"
type ?FECHA "20/03/2007"
press ?OK
window "Registro de Novedades por Empleado Especificas"
expect ?NVS:F_INI "20.03.2007"
press ?OK
expect response 1
)");
  // SER held SA when the form was called. Seeing PE here shows that the form loaded the event's
  // service before it opened the list.
  EXPECT_EQ(lookups().codeService, "PE");
  EXPECT_EQ(lookups().codeRequest, 4);
  ASSERT_TRUE(fetchEvent("VSP"));
  // The calendar takes 20/03/2007 and the form displays 20.03.2007. Both stand for the same stored
  // day number.
  EXPECT_EQ(NVS.F_INI.n(), rt::dayNumber(2007, 3, 20));
  EXPECT_DOUBLE_EQ(NVS.SALARIO.real(), 900000) << "a changed event keeps its salary";
}

TEST_P(EventForms, ViewModeOpensNoListAndAnswersCancelled) {
  event("2007", "03", "01", "SUC1", "SA", "E1", "IGE");
  ASSERT_TRUE(fetchEvent("IGE"));
  // Both lists are given a real answer, so a list that opened by mistake would return a choice
  // instead of a harmless cancel.
  lookups().pickCode = "LMA";
  lookups().pickEntity = "01";
  for (const char* symbol : {"TEVR:FRMNVSES@F", "TEVR:FRMNVSPE@F"}) {
    SCOPED_TRACE(symbol);
    runScript(std::string("call ") + symbol + R"( request 6
expect status 2 "View Record"
press ?CallLookup:2
press ?OK
expect response 2
)");
  }
  EXPECT_EQ(lookups().codeCalls, 0);
  EXPECT_EQ(lookups().comboCalls, 0);
  // Neither form added a row, and the code was not replaced by the LMA that the list had ready.
  EXPECT_EQ(codesOf("E1"), (std::vector<std::string>{"IGE"}));
}

TEST_P(EventForms, PeriodFormTakesTheChosenCombinationAndTheAffiliationsSalary) {
  context("E1", "01", "SUC1", "SA");
  affiliation("02", "SUC1", "PE", "E1", 2000000);
  // The call is repeated because affiliation() writes through the ESE buffer and leaves the PE row
  // there.
  context("E1", "01", "SUC1", "SA");  // the highlighted affiliation stays the health one
  // The script types nothing but the entity. Branch and service have to come from this answer, and
  // the salary 2000000 from the PE affiliation added above.
  lookups().pickEntity = "02";
  lookups().pickBranch = "SUC1";
  lookups().pickService = "PE";
  runScript(R"(
call TEVR:FRMNVSPE@F request 1
window "Registro de Novedades por Periodo"
expect status 2 "Insertando Novedades de Seg. Social por"
expect ?NVS:SUCURSAL ""
expect readonly ?NVS:SUCURSAL
type ?NVS:EMP_SS "02"
expect ?NVS:SUCURSAL "SUC1"
expect ?NVS:SERVICIO "PE"
expect ?NVS:SALARIO "2000000.00"
type ?NVS:COD_NOVEDAD "VSP"
press ?OK
expect response 1
)");
  EXPECT_EQ(lookups().comboCalls, 1) << "an entity alone is no combination";
  EXPECT_EQ(lookups().comboRequest, 4);
  EXPECT_EQ(lookups().codeCalls, 0);
  ASSERT_TRUE(fetchEvent("VSP"));
  EXPECT_EQ(NVS.EMP_SS.clip(), "02");
  EXPECT_EQ(NVS.SUCURSAL.clip(), "SUC1");
  EXPECT_EQ(NVS.SERVICIO.clip(), "PE");
  EXPECT_EQ(NVS.EMPLEADO.clip(), "E1");
  EXPECT_EQ(NVS.DOCUMENTO.clip(), "43111222") << "the payroll employee's document";
  EXPECT_DOUBLE_EQ(NVS.SALARIO.real(), 2000000);
  // To find the salary the form had to look up the PE affiliation, yet the caller still finds its
  // own SA row afterwards. The browse that opened the form depends on that buffer.
  EXPECT_EQ(ESE.SERVICIO.clip(), "SA") << "the caller's affiliation is left in ESE";
  EXPECT_EQ(SER.SERVICIO.clip(), "PE");
}

TEST_P(EventForms, PeriodFormRefusesAServiceTheEmployeeIsNotAffiliatedTo) {
  context("E1", "01", "SUC1", "SA");
  // 02/SUC1/PE is a valid combination, but E1 has no affiliation to PE. In the script each "answer
  // OK" stands before the step that raises the message. The check runs twice, once when the entity
  // is entered and again on OK, so the form cannot be saved with the refused service still in it.
  lookups().pickEntity = "02";
  lookups().pickBranch = "SUC1";
  lookups().pickService = "PE";
  runScript(R"(
call TEVR:FRMNVSPE@F request 1
window "Registro de Novedades por Periodo"
answer OK
type ?NVS:EMP_SS "02"
expect message "Empleado no matriculado en servicio"
expect caption ""
expect focus ?NVS:EMP_SS
expect ?NVS:SUCURSAL "SUC1"
expect ?NVS:SERVICIO "PE"
expect ?NVS:SALARIO "0.00"
answer OK
press ?OK
expect message "Empleado no matriculado en servicio"
window "Registro de Novedades por Periodo"
press ?Cancel
expect response 2
)");
  EXPECT_TRUE(codesOf("E1").empty());
  EXPECT_EQ(ESE.SERVICIO.clip(), "SA");
}

// Affiliations that cannot be read are not "not affiliated": the failure
// is told, the entity keeps the focus and no event is stored.
TEST_P(EventForms, PeriodFormSaysSoWhenTheAffiliationsCannotBeRead) {
  combination("03", "SUC9", "SA");
  context("E1", "01", "SUC1", "SA");
  lookups().pickEntity = "03";
  lookups().pickBranch = "SUC9";
  lookups().pickService = "SA";
  tevra::test::LostReads lost("ESE");
  const std::string t = lost.run("Registro de Novedades por Periodo", R"(
call TEVR:FRMNVSPE@F request 1
window "Registro de Novedades por Periodo"
answer OK
type ?NVS:EMP_SS "03"
window "Registro de Novedades por Periodo"
expect focus ?NVS:EMP_SS
press ?Cancel
expect response 2
)");
  lost.expectReported(t);
  EXPECT_EQ(t.find("Empleado no matriculado en servicio"), std::string::npos) << t;
  EXPECT_TRUE(codesOf("E1").empty());
}

TEST_P(EventForms, PeriodFormOnChangeTakesAnotherEntityWithoutTheAffiliationCheck) {
  event("2007", "03", "01", "SUC1", "SA", "E1", "IGE", 1500000);
  ASSERT_TRUE(fetchEvent("IGE"));
  lookups().pickEntity = "02";
  lookups().pickBranch = "SUC1";
  lookups().pickService = "PE";
  runScript(R"(
call TEVR:FRMNVSPE@F request 2
window "Registro de Novedades por Periodo"
expect status 2 "Cambiando Novedades de Seg. Social por"
press ?CallLookup
window "Registro de Novedades por Periodo"
expect ?NVS:EMP_SS "02"
expect ?NVS:SERVICIO "PE"
type ?NVS:COD_NOVEDAD "VSP"
press ?OK
expect response 1
)");
  EXPECT_EQ(lookups().comboCalls, 1);
  // The event's IGE is checked against the service just taken, which does
  // not allow it (the list was cancelled); VSP, typed then, it allows.
  EXPECT_EQ(lookups().codeCalls, 1);
  EXPECT_EQ(lookups().codeService, "PE");
  ASSERT_TRUE(fetchEvent("VSP"));
  EXPECT_EQ(NVS.EMP_SS.clip(), "02");
  EXPECT_EQ(NVS.SERVICIO.clip(), "PE");
  EXPECT_DOUBLE_EQ(NVS.SALARIO.real(), 1500000) << "the salary is not touched on change";
}

// Affiliated to the service through another entity: the service is what
// counts, and the salary is that affiliation's.
TEST_P(EventForms, PeriodFormFindsTheAffiliationToTheServiceThroughAnyEntity) {
  // No affiliation uses 03/SUC9. E1 reaches SA through 01/SUC1, so the 1500000 expected in the
  // form can come only from a search by employee and service that ignores entity and branch.
  combination("03", "SUC9", "SA");
  context("E1", "01", "SUC1", "SA");
  lookups().pickEntity = "03";
  lookups().pickBranch = "SUC9";
  lookups().pickService = "SA";
  lookups().pickCode = "IGE";
  runScript(R"(
call TEVR:FRMNVSPE@F request 1
window "Registro de Novedades por Periodo"
type ?NVS:EMP_SS "03"
expect ?NVS:SUCURSAL "SUC9"
expect ?NVS:SALARIO "1500000.00"
press ?CallLookup:2
expect ?NVS:COD_NOVEDAD "IGE"
press ?OK
expect response 1
)");
  EXPECT_EQ(lookups().codeService, "SA") << "the code list ranges on the service just taken";
  ASSERT_TRUE(fetchEvent("IGE"));
  EXPECT_EQ(NVS.EMP_SS.clip(), "03");
  EXPECT_DOUBLE_EQ(NVS.SALARIO.real(), 1500000);
}

// Everyone may do everything; FRMNVSPE has one control rule: the entity
// list button is hidden.
TEST_P(EventForms, TheRightsLoopCoversTheEntityListButton) {
  auto store = tevra::test::labelRulesStore("Tevr:FrmNVSpe", {{"?CallLookup", "1 "}});
  tevra::test::StoreScope scope(&store);
  context("E1", "01", "SUC1", "SA");
  runScript(R"(
call TEVR:FRMNVSPE@F request 1
window "Registro de Novedades por Periodo"
expect hidden ?CallLookup
expect visible ?CallLookup:2
press ?Cancel
)");
}

// The code list shows the codes of the event's own service, whatever the
// SER buffer held before; a blank service lists none.
TEST_P(EventForms, TheCodeListAlwaysTakesTheEventsService) {
  context("E1", "01", "SUC1", "SA");
  SER.clear();
  SER.SERVICIO = "PE";
  ASSERT_EQ(ACCESS_SER.TryFetch(SER.SERLLAVE), gadu::Benign);
  runScript(R"(
call TEVR:FRMNVSES@F request 1
window "Registro de Novedades por Empleado Especificas"
press ?CallLookup:2
window "Registro de Novedades por Empleado Especificas"
press ?Cancel
)");
  EXPECT_EQ(lookups().codeService, "SA");
  runScript(R"(
call TEVR:FRMNVSPE@F request 1
window "Registro de Novedades por Periodo"
press ?CallLookup:2
window "Registro de Novedades por Periodo"
press ?Cancel
)");
  EXPECT_EQ(lookups().codeCalls, 2);
  EXPECT_EQ(lookups().codeService, "") << "no service chosen yet: no codes";
}

// The affiliation rule holds on OK whichever way the entity was filled: here
// the entity entry is hidden by a rule and the list button is used.
TEST_P(EventForms, PeriodFormChecksTheAffiliationOnOk) {
  auto store = tevra::test::labelRulesStore("Tevr:FrmNVSpe", {{"?NVS:EMP_SS", "1 "}});
  tevra::test::StoreScope scope(&store);
  context("E1", "01", "SUC1", "SA");
  lookups().pickEntity = "02";
  lookups().pickBranch = "SUC1";
  lookups().pickService = "PE";
  runScript(R"(
call TEVR:FRMNVSPE@F request 1
window "Registro de Novedades por Periodo"
expect ?NVS:EMP_SS hidden
answer OK
press ?CallLookup
expect message "Empleado no matriculado en servicio"
window "Registro de Novedades por Periodo"
type ?NVS:COD_NOVEDAD "VSP"
answer OK
press ?OK
expect message "Empleado no matriculado en servicio"
window "Registro de Novedades por Periodo"
press ?Cancel
expect response 2
)");
  EXPECT_TRUE(codesOf("E1").empty());
  EXPECT_EQ(ESE.SERVICIO.clip(), "SA") << "the caller's affiliation is left in ESE";
}

// Without a period no event is registered by hand.
TEST_P(EventForms, NoEventIsAddedWithoutAPeriod) {
  context("E1", "01", "SUC1", "SA");
  for (const char* symbol : {"TEVR:FRMNVSES@F", "TEVR:FRMNVSPE@F"}) {
    SCOPED_TRACE(symbol);
    GLO.ANO = "";
    GLO.MES = "03";
    std::string t = runScript(std::string("answer OK\ncall ") + symbol +
                              " request 1\nexpect message \"Seleccione primero el periodo de autoliquidacion\"\n"
                              "expect nowindow\nexpect response 2\n");
    EXPECT_EQ(t.find("open \"Registro de Novedades"), std::string::npos) << t;
  }
  EXPECT_TRUE(codesOf("E1").empty());
}

TEVRA_DB_TEST_SUITE(EventForms);

}  // namespace
