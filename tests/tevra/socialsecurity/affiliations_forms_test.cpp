// The affiliation forms: the defaults of a new affiliation, the events
// FRMESE records with it, the effective-date check, the work centre that
// follows the service, and FRMESEN, which records nothing.
#include <gtest/gtest.h>

#include "tevra/script_support.h"
#include "tevra/socialsecurity/affiliations_rows.h"
#include "tevra/socialsecurity/lost_reads.h"

namespace {

using tevra::test::day;
using tevra::test::runScript;

// Runs both affiliation forms through scripted windows, then compares the stored affiliations and
// events with expected text. A test adds rows with the inherited helpers, calls leaveContext to
// fill the global EMP, CAT and ESE buffers, and hands a script to runScript, or to LostReads::run
// when the reads of a table must fail. The forms take their record from those buffers, so
// leaveContext comes after the row helpers, which write to the same ones. In the scripts response
// 1 follows a save and response 2 a cancel.
class AffiliationForms : public tevra::test::AffiliationRows {
 protected:
  // The buffers the affiliations browse leaves: employee, period, and the
  // highlighted affiliation (none: a blank one).
  void leaveContext(const char* entity = nullptr, const char* service = nullptr) {
    loadEmployee();
    CAT.clear();
    CAT.ANO = "2007";
    CAT.MES = "03";
    CAT.TIPO_PLANILLA = "I";
    ASSERT_EQ(ACCESS_CAT.TryFetch(CAT.CATLLAVE), gadu::Benign);
    // Cleared first because affiliation() and affiliations() leave a row in ESE; with no entity
    // given, the form must start from a blank record.
    ESE.clear();
    if (entity) {
      ESE.EMPLEADO = "E1";
      ESE.SERVICIO = service;
      ESE.EMP_SS = entity;
      ESE.SUCURSAL = "900";
      ASSERT_EQ(ACCESS_ESE.TryFetch(ESE.ESELLAVE), gadu::Benign);
    }
  }
};

TEST_P(AffiliationForms, AnEntryDefaultsToThePeriodStartOrTheEntryDate) {
  // An entry on 15 January precedes the open period, so the form shows the period's first day and
  // the event covers 31 days. An entry on 10 March falls inside it: 10 to 31 March, both included,
  // gives 22 days.
  const struct {
    std::int64_t entered;
    const char* shown;
    const char* event;
  } cases[] = {{day(2007, 1, 15), "01.03.2007", "2007|03|EP|ING|2007-03-01|31|1000000"},
               {day(2007, 3, 10), "10.03.2007", "2007|03|EP|ING|2007-03-10|22|1000000"}};
  for (const auto& c : cases) {
    // Both passes save the same affiliation key, so the rows of the first must go before the
    // second inserts and compares.
    ASSERT_EQ(ACCESS_NVS.Sql("DELETE FROM NVS"), gadu::Benign);
    ASSERT_EQ(ACCESS_ESE.Sql("DELETE FROM ESE"), gadu::Benign);
    loadEmployee();
    EMP.FCH_ING2 = c.entered;
    ASSERT_EQ(ACCESS_EMP.TryUpdate(), gadu::Benign);
    leaveContext();
    // The first raw string ends just after an opening quote and the second starts with the closing
    // one, so the expected date lands between quotes. The salary is not typed; it matches
    // SBCT.SLR_MNS from SetUp.
    runScript(std::string(R"(
call TEVRA:FRMESE@F request 1
window "Registro de Empleados en Seguridad Social"
expect ?ESE:EMPLEADO "E1"
expect ?ESE:F_VIGENCIA ")") + c.shown + R"("
expect ?ESE:SAL_REP "1000000.00"
press ?CallLookup
window "Administradoras Sucursales Servicios"
select ?BROWSE:1 "EP"
press ?Select:2
window "Registro de Empleados en Seguridad Social"
expect ?ESE:SERVICIO "S"
press ?OK
expect response 1
)");
    EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"})) << c.shown;
    EXPECT_EQ(events(), (std::vector<std::string>{c.event})) << c.shown;
  }
  ESE.clear();
  ESE.EMPLEADO = "E1";
  ESE.SERVICIO = "S";
  ESE.EMP_SS = "EP";
  ESE.SUCURSAL = "900";
  ASSERT_EQ(ACCESS_ESE.TryFetch(ESE.ESELLAVE), gadu::Benign);
  // affiliations() leaves the document out, so the row is fetched by key. The script never types
  // 71000; it equals the employee's DOCUMENTO.
  EXPECT_EQ(ESE.DOCUMENTO.clip(), "71000");
}

TEST_P(AffiliationForms, ASalaryChangeRecordsTheOldSalaryUpToTheNewDate) {
  affiliation("EP", "S", 1000000);
  // affiliation() leaves its row in ESE, so the state can be set and updated in place. The row
  // expected after the save has a blank state again.
  ESE.ESTADO = "R";
  ASSERT_EQ(ACCESS_ESE.TryUpdate(), gadu::Benign);
  leaveContext("EP", "S");
  runScript(R"(
call TEVRA:FRMESE@F request 2
window "Registro de Empleados en Seguridad Social"
expect ?ESE:EMP_SS disabled
expect ?CallLookup disabled
type ?ESE:F_VIGENCIA "10.03.2007"
type ?ESE:SAL_REP "1200000"
expect ?ESE:SAL_ANT "1000000.00"
press ?OK
expect response 1
)");
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1200000"}));
  // The event carries the old salary and the new effective date; its 9 days are 1 to 9 March, the
  // part of the period before the change.
  EXPECT_EQ(events(), (std::vector<std::string>{"2007|03|EP|VSP|2007-03-10|9|1000000"}));
}

TEST_P(AffiliationForms, AnEffectiveDateBeforeThePeriodIsRefusedWhenAccepted) {
  affiliation("EP", "S", 1000000);
  leaveContext("EP", "S");
  // 28 February is one day before the period starts. The answer is queued ahead of the typing
  // because the message opens while the date is being accepted, before any button is pressed.
  runScript(R"(
call TEVRA:FRMESE@F request 2
window "Registro de Empleados en Seguridad Social"
answer OK
type ?ESE:F_VIGENCIA "28.02.2007"
expect message "Fecha menor a periodo inicial"
expect ?ESE:F_VIGENCIA focus
press ?Cancel
expect response 2
)");
  EXPECT_TRUE(events().empty());
}

// An affiliation needs its entity and service: OK refuses a blank one in
// either form (the plain one included) and stores nothing.
TEST_P(AffiliationForms, OkRefusesAnAffiliationWithoutItsEntity) {
  const struct {
    const char* symbol;
    const char* title;
  } forms[] = {{"TEVR:FRMESEN@F", "Registro de Empleados en Seguridad Social sin Novedades"},
               {"TEVRA:FRMESE@F", "Registro de Empleados en Seguridad Social"}};
  for (const auto& f : forms) {
    SCOPED_TRACE(f.symbol);
    leaveContext();
    runScript(std::string("call ") + f.symbol + " request 1\nwindow \"" + f.title + R"("
expect ?ESE:EMP_SS ""
answer OK
press ?OK
expect message "Entidad Administradora no Indicada Revise"
expect ?ESE:EMP_SS focus
press ?Cancel
expect response 2
)");
    EXPECT_TRUE(affiliations().empty());
    EXPECT_TRUE(events().empty());
  }
}

// An entity whose combinations cannot be read is not an unknown entity: in
// both forms the failure is told, no list opens, the entity keeps the
// focus and nothing is stored.
TEST_P(AffiliationForms, AnEntityThatCannotBeLookedUpOpensNoList) {
  const struct {
    const char* symbol;
    const char* title;
  } forms[] = {{"TEVR:FRMESEN@F", "Registro de Empleados en Seguridad Social sin Novedades"},
               {"TEVRA:FRMESE@F", "Registro de Empleados en Seguridad Social"}};
  for (const auto& f : forms) {
    SCOPED_TRACE(f.symbol);
    leaveContext();
    // SetUp stores a combination for AF (branch 900, service P), so a working lookup would find it
    // and the refusal has to come from the failed read. The object lives for one pass, so each
    // form gets its own.
    tevra::test::LostReads lost("ESV");
    const std::string t = lost.run(f.title, std::string("call ") + f.symbol + " request 1\nwindow \"" + f.title + R"("
answer OK
type ?ESE:EMP_SS "AF"
window ")" + f.title + R"("
expect focus ?ESE:EMP_SS
press ?Cancel
expect response 2
)");
    lost.expectReported(t);
    // The script cannot prove by itself that a window stayed shut, so the text returned by run()
    // is searched for the list's title.
    EXPECT_EQ(t.find("Administradoras Sucursales Servicios"), std::string::npos) << "no list is offered: " << t;
    EXPECT_TRUE(affiliations().empty());
    EXPECT_TRUE(events().empty());
  }
}

TEST_P(AffiliationForms, TheWorkCentreFollowsTheService) {
  ACCESS_CTR.PrimeRecord();
  CTR.CODIGO_CT = "900";
  CTR.DESCRIPCION = "CENTRO";
  ASSERT_EQ(ACCESS_CTR.TryInsert(), gadu::Benign);
  affiliation("EP", "S", 1000000);
  leaveContext("EP", "S");
  // SetUp gives a work centre to service R alone, so the field appears on AR and hides again on
  // EP. 1 January lies before the period start, a date FRMESE would refuse; FRMESEN stores it.
  runScript(R"(
call TEVR:FRMESEN@F request 2
window "Registro de Empleados en Seguridad Social sin Novedades"
expect ?ESE:CODIGO_CT hidden
press ?CallLookup
window "Administradoras Sucursales Servicios"
select ?BROWSE:1 "AR"
press ?Select:2
window "Registro de Empleados en Seguridad Social sin Novedades"
expect ?ESE:SERVICIO "R"
expect ?ESE:CODIGO_CT visible
expect ?ESE:CODIGO_CT "900"
press ?CallLookup
window "Administradoras Sucursales Servicios"
select ?BROWSE:1 "EP"
press ?Select:2
window "Registro de Empleados en Seguridad Social sin Novedades"
expect ?ESE:CODIGO_CT hidden
type ?ESE:F_VIGENCIA "01.01.2007"
press ?OK
expect response 1
)");
  // The entity was changed without an event; the value of the work centre stays.
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
  EXPECT_TRUE(events().empty());
  // Fetches the row again so that the checks read what was stored and not what the form left in
  // ESE.
  leaveContext("EP", "S");
  EXPECT_EQ(ESE.CODIGO_CT.clip(), "900");
  EXPECT_EQ(ESE.F_VIGENCIA.n(), day(2007, 1, 1));
}

// A service that cannot be read may need a work centre: OK says so and
// stores nothing, rather than saving as if the service needed none.
TEST_P(AffiliationForms, OkStoresNothingWhenTheServiceCannotBeRead) {
  affiliation("AR", "R", 1000000);
  leaveContext("AR", "R");
  // Created after the row is stored and the context read, so the failure meets the form and not
  // the setup. The form shows the work centre although it cannot tell whether R needs one.
  tevra::test::LostReads lost("SER");
  const std::string t = lost.run("Registro de Empleados en Seguridad Social sin Novedades", R"(
call TEVR:FRMESEN@F request 2
window "Registro de Empleados en Seguridad Social sin Novedades"
expect ?ESE:CODIGO_CT visible
type ?ESE:SAL_REP "2000000"
answer OK
press ?OK
window "Registro de Empleados en Seguridad Social sin Novedades"
expect focus ?ESE:EMP_SS
press ?Cancel
expect response 2
)");
  lost.expectReported(t);
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"AR/900/R//1000000"}));
}

TEST_P(AffiliationForms, ACancelledSelectionKeepsTheCombination) {
  SBCT.IDF_CTR = "777";  // a contractor without combinations: the list is empty
  affiliation("EP", "S", 1000000);
  leaveContext("EP", "S");
  // Closing the list brings back no choice, and entity, branch and service must all survive that
  // rather than be blanked.
  runScript(R"(
call TEVR:FRMESEN@F request 2
window "Registro de Empleados en Seguridad Social sin Novedades"
press ?CallLookup
window "Administradoras Sucursales Servicios"
expect ?BROWSE:1 rows 0
press ?Close
window "Registro de Empleados en Seguridad Social sin Novedades"
expect ?ESE:EMP_SS "EP"
expect ?ESE:SUCURSAL "900"
expect ?ESE:SERVICIO "S"
press ?Cancel
)");
}

TEVRA_DB_TEST_SUITE(AffiliationForms);

}  // namespace

namespace {

using tevra::test::runScript;

class AffiliationFormsView : public tevra::test::AffiliationRows {};

TEST_P(AffiliationFormsView, TheFormsShowNoRequestText) {
  affiliation("EP", "S", 1000000);
  loadEmployee();
  const struct {
    const char *symbol, *title;
    int request;
  } cases[] = {{"TEVRA:FRMESE@F", "Registro de Empleados en Seguridad Social", 1},
               {"TEVRA:FRMESE@F", "Registro de Empleados en Seguridad Social", 6},
               {"TEVR:FRMESEN@F", "Registro de Empleados en Seguridad Social sin Novedades", 2}};
  for (const auto& c : cases) {
    runScript(std::string("call ") + c.symbol + " request " + std::to_string(c.request) + "\nwindow \"" + c.title +
              "\"\nexpect status 2 \"\"\npress ?Cancel\n");
  }
  EXPECT_TRUE(events().empty());
}

TEVRA_DB_TEST_SUITE(AffiliationFormsView);

}  // namespace

namespace {

using tevra::test::runScript;

class AffiliationFormsWorkCentre : public tevra::test::AffiliationRows {};

// A service with a work centre requires one that exists: OK offers the
// work-centre list; cancelling it keeps the form open with nothing stored,
// a choice completes the save.
TEST_P(AffiliationFormsWorkCentre, ARequiredWorkCentreIsLookedUpOnOk) {
  // C7 is the one work centre stored, so the 900 that the form proposes for service R does not
  // exist and OK has to open the list.
  ACCESS_CTR.PrimeRecord();
  CTR.CODIGO_CT = "C7";
  CTR.DESCRIPCION = "OBRA NORTE";
  ASSERT_EQ(ACCESS_CTR.TryInsert(), gadu::Benign);
  loadEmployee();
  CAT.clear();
  CAT.CNSCAT = marchId;
  ASSERT_EQ(ACCESS_CAT.TryFetch(CAT.CATLLAVE0), gadu::Benign);
  ESE.clear();
  // After C7 is chosen no further OK is pressed: the save that the list held up goes on by itself
  // and the form closes with response 1.
  runScript(R"(
call TEVRA:FRMESE@F request 1
window "Registro de Empleados en Seguridad Social"
press ?CallLookup
window "Administradoras Sucursales Servicios"
select ?BROWSE:1 "AR"
press ?Select:2
window "Registro de Empleados en Seguridad Social"
expect ?ESE:CODIGO_CT visible
expect ?ESE:CODIGO_CT "900"
press ?OK
window "Centros de Trabajo"
press ?Close
window "Registro de Empleados en Seguridad Social"
expect ?ESE:CODIGO_CT focus
press ?OK
window "Centros de Trabajo"
select ?BROWSE:1 "C7"
press ?Select:2
expect response 1
)");
  // One affiliation and one event after two presses of OK show that the cancelled attempt stored
  // nothing.
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"AR/900/R//1000000"}));
  EXPECT_EQ(events(), (std::vector<std::string>{"2007|03|AR|ING|2007-03-01|31|1000000"}));
  ESE.clear();
  ESE.EMPLEADO = "E1";
  ESE.SERVICIO = "R";
  ESE.EMP_SS = "AR";
  ESE.SUCURSAL = "900";
  ASSERT_EQ(ACCESS_ESE.TryFetch(ESE.ESELLAVE), gadu::Benign);
  EXPECT_EQ(ESE.CODIGO_CT.clip(), "C7");
}

TEVRA_DB_TEST_SUITE(AffiliationFormsWorkCentre);

}  // namespace
