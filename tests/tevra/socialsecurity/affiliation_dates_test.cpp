// The affiliation form with events keeps every event's day count sound:
// the effective date lies in the period (typed, picked with the calendar
// button, or left untouched, on insert and on change, and again on OK);
// the work centre the user has is never replaced by the branch; the focus
// never starts on a control the user cannot edit; and a control a rights
// rule took away stays so whatever the form's own rules do.
#include <gtest/gtest.h>

#include "tevra/script_support.h"
#include "tevra/socialsecurity/affiliations_rows.h"
#include "support/rights_fakes.h"

namespace {

using tevra::test::day;
using tevra::test::runScript;

class AffiliationDates : public tevra::test::AffiliationRows {
 protected:
  // The buffers the affiliations browse leaves: the employee, the March
  // period and the highlighted affiliation (blank for an insert).
  void leaveContext(bool withAffiliation) {
    loadEmployee();
    CAT.clear();
    CAT.CNSCAT = marchId;
    ASSERT_EQ(ACCESS_CAT.TryFetch(CAT.CATLLAVE0), gadu::Benign);
    ESE.clear();
    if (withAffiliation) {
      ESE.EMPLEADO = "E1";
      ESE.SERVICIO = "S";
      ESE.EMP_SS = "EP";
      ESE.SUCURSAL = "900";
      ASSERT_EQ(ACCESS_ESE.TryFetch(ESE.ESELLAVE), gadu::Benign);
    }
  }
  static void workCentre(const char* code) {
    ACCESS_CTR.PrimeRecord();
    CTR.CODIGO_CT = code;
    CTR.DESCRIPCION = "CENTRO";
    ASSERT_EQ(ACCESS_CTR.TryInsert(), gadu::Benign);
  }
  static std::string storedWorkCentre(const char* entity, const char* branch, const char* service) {
    ESE.clear();
    ESE.EMPLEADO = "E1";
    ESE.SERVICIO = service;
    ESE.EMP_SS = entity;
    ESE.SUCURSAL = branch;
    EXPECT_EQ(ACCESS_ESE.TryFetch(ESE.ESELLAVE), gadu::Benign);
    return ESE.CODIGO_CT.clip();
  }
};

// The period is March 2007 (1 to 31 March); the stored affiliation took
// effect on 15 January at 1,000,000.
TEST_P(AffiliationDates, TheEffectiveDateMustLieInThePeriod) {
  enum How { Typed, Calendar, Untouched };
  const struct Case {
    int request;
    How how;
    const char* date;    // typed (dd.mm.yyyy) or picked (dd/mm/yyyy)
    const char* refusal;  // "" accepted
    const char* event;    // the event written when accepted
  } cases[] = {
      {1, Typed, "28.02.2007", "Fecha menor a periodo inicial", ""},
      {1, Typed, "10.03.2007", "", "2007|03|EP|ING|2007-03-10|22|1000000"},
      {1, Typed, "31.03.2007", "", "2007|03|EP|ING|2007-03-31|1|1000000"},
      {1, Typed, "01.04.2007", "Fecha mayor a periodo final", ""},
      {1, Typed, "", "Fecha menor a periodo inicial", ""},
      {1, Calendar, "27/02/2007", "Fecha menor a periodo inicial", ""},
      {1, Calendar, "20/03/2007", "", "2007|03|EP|ING|2007-03-20|12|1000000"},
      {2, Untouched, "", "Fecha menor a periodo inicial", ""},
      {2, Typed, "28.02.2007", "Fecha menor a periodo inicial", ""},
      {2, Typed, "10.03.2007", "", "2007|03|EP|VSP|2007-03-10|9|1000000"},
      {2, Typed, "31.03.2007", "", "2007|03|EP|VSP|2007-03-31|30|1000000"},
      {2, Typed, "02.04.2007", "Fecha mayor a periodo final", ""},
      {2, Typed, "", "Fecha menor a periodo inicial", ""},
      {2, Calendar, "27/02/2007", "Fecha menor a periodo inicial", ""},
      {2, Calendar, "20/03/2007", "", "2007|03|EP|VSP|2007-03-20|19|1000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.request) + " " + c.date);
    ASSERT_EQ(ACCESS_NVS.Sql("DELETE FROM NVS"), gadu::Benign);
    ASSERT_EQ(ACCESS_ESE.Sql("DELETE FROM ESE"), gadu::Benign);
    if (c.request == 2) affiliation("EP", "S", 1000000);
    leaveContext(c.request == 2);
    const bool refused = *c.refusal != 0;
    std::string s = "call TEVRA:FRMESE@F request " + std::to_string(c.request) +
                    "\nwindow \"Registro de Empleados en Seguridad Social\"\n";
    if (c.request == 1)
      s += "press ?CallLookup\nwindow \"Administradoras Sucursales Servicios\"\nselect ?BROWSE:1 \"EP\"\n"
           "press ?Select:2\nwindow \"Registro de Empleados en Seguridad Social\"\n";
    if (c.how != Untouched) {
      if (refused) s += "answer OK\n";
      if (c.how == Typed)
        s += "type ?ESE:F_VIGENCIA \"" + std::string(c.date) + "\"\n";
      else
        s += "press ?Button5\nwindow \"Calendario\"\ntype ?FECHA \"" + std::string(c.date) +
             "\"\npress ?OK\nwindow \"Registro de Empleados en Seguridad Social\"\n";
      if (refused) s += "expect message \"" + std::string(c.refusal) + "\"\nexpect ?ESE:F_VIGENCIA focus\n";
    }
    if (refused) {
      // OK checks the date again: nothing is stored.
      s += "answer OK\npress ?OK\nexpect message \"" + std::string(c.refusal) +
           "\"\nwindow \"Registro de Empleados en Seguridad Social\"\nexpect ?ESE:F_VIGENCIA focus\n"
           "press ?Cancel\nexpect response 2\n";
    } else {
      s += "press ?OK\nexpect response 1\n";
    }
    runScript(s);
    if (refused) {
      EXPECT_TRUE(events().empty());
      EXPECT_EQ(affiliations(), c.request == 2 ? std::vector<std::string>{"EP/900/S//1000000"}
                                               : std::vector<std::string>{});
    } else {
      EXPECT_EQ(events(), (std::vector<std::string>{c.event}));
      EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
    }
  }
}

// The salary-change event is written with the affiliation and only when
// it is stored: a change another user made first stores neither, and the
// form keeps what the user typed; saved then, exactly one event is written.
TEST_P(AffiliationDates, TheEventIsWrittenOnceWithTheStoredAffiliation) {
  affiliation("EP", "S", 1000000);
  leaveContext(true);
  gadu::Record stale(ESE.def());
  stale = ESE;
  stale.rowId = ESE.rowId;
  stale.rowVersion = ESE.rowVersion;
  ASSERT_EQ(ACCESS_ESE.TryUpdate(), gadu::Benign);  // the other user's change
  static_cast<gadu::Record&>(ESE) = stale;
  ESE.rowId = stale.rowId;
  ESE.rowVersion = stale.rowVersion;
  runScript(R"(
call TEVRA:FRMESE@F request 2
window "Registro de Empleados en Seguridad Social"
type ?ESE:F_VIGENCIA "10.03.2007"
type ?ESE:SAL_REP "1200000"
answer OK
press ?OK
window "Registro de Empleados en Seguridad Social"
expect ?ESE:SAL_REP "1200000.00"
press ?Cancel
expect response 2
)");
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
  leaveContext(true);
  runScript(R"(
call TEVRA:FRMESE@F request 2
window "Registro de Empleados en Seguridad Social"
type ?ESE:F_VIGENCIA "10.03.2007"
type ?ESE:SAL_REP "1200000"
press ?OK
expect response 1
)");
  EXPECT_EQ(events(), (std::vector<std::string>{"2007|03|EP|VSP|2007-03-10|9|1000000"}));
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1200000"}));
}

// A service with a work centre: the branch fills a blank work centre only.
TEST_P(AffiliationDates, AWorkCentreTheUserHasIsNeverReplacedByTheBranch) {
  workCentre("C7");
  combination("EP", "900", "R");
  // Insert: the branch fills the blank work centre, the user types another,
  // and OK keeps it.
  leaveContext(false);
  runScript(R"(
call TEVRA:FRMESE@F request 1
window "Registro de Empleados en Seguridad Social"
press ?CallLookup
window "Administradoras Sucursales Servicios"
select ?BROWSE:1 "AR"
press ?Select:2
window "Registro de Empleados en Seguridad Social"
expect ?ESE:CODIGO_CT "900"
type ?ESE:CODIGO_CT "C7"
press ?OK
expect response 1
)");
  EXPECT_EQ(storedWorkCentre("AR", "900", "R"), "C7");
  // Another entity for the stored affiliation (the form without events
  // lets it change) keeps its work centre, on screen and when stored.
  ESE.clear();
  ESE.EMPLEADO = "E1";
  ESE.SERVICIO = "R";
  ESE.EMP_SS = "AR";
  ESE.SUCURSAL = "900";
  ASSERT_EQ(ACCESS_ESE.TryFetch(ESE.ESELLAVE), gadu::Benign);
  runScript(R"(
call TEVR:FRMESEN@F request 2
window "Registro de Empleados en Seguridad Social sin Novedades"
expect ?ESE:CODIGO_CT "C7"
press ?CallLookup
window "Administradoras Sucursales Servicios"
select ?BROWSE:1 3
press ?Select:2
window "Registro de Empleados en Seguridad Social sin Novedades"
expect ?ESE:EMP_SS "EP"
expect ?ESE:SERVICIO "R"
expect ?ESE:CODIGO_CT "C7"
press ?OK
expect response 1
)");
  EXPECT_EQ(storedWorkCentre("EP", "900", "R"), "C7");
}

// Opened for a change, the form starts on a control the user can edit.
TEST_P(AffiliationDates, AChangeStartsOnAnEditableControl) {
  affiliation("EP", "S", 1000000);
  leaveContext(true);
  runScript(R"(
call TEVRA:FRMESE@F request 2
window "Registro de Empleados en Seguridad Social"
expect ?ESE:EMP_SS disabled
expect ?ESE:F_VIGENCIA focus
press ?Cancel
)");
}

// Control rules disable the salary and the entity and hide the work
// centre; the forms' own enabling (on opening) and showing (by the
// service's flag) leave them so.
TEST_P(AffiliationDates, ControlRulesHoldOverTheFormsOwnEnabling) {
  auto store = tevra::test::labelRulesStore(
      "Tevr:FrmESEn", {{"?ESE:SAL_REP", "1D"}, {"?ESE:EMP_SS", "1D"}, {"?ESE:CODIGO_CT", "1 "}});
  tevra::test::StoreScope scope(&store);
  affiliation("AR", "R", 1000000);
  ESE.clear();
  ESE.EMPLEADO = "E1";
  ESE.SERVICIO = "R";
  ESE.EMP_SS = "AR";
  ESE.SUCURSAL = "900";
  loadEmployee();
  ASSERT_EQ(ACCESS_ESE.TryFetch(ESE.ESELLAVE), gadu::Benign);
  runScript(R"(
call TEVR:FRMESEN@F request 2
window "Registro de Empleados en Seguridad Social sin Novedades"
expect ?ESE:SAL_REP disabled
expect ?ESE:EMP_SS disabled
expect ?ESE:CODIGO_CT hidden
expect ?CallLookup:2 visible
press ?CallLookup
window "Administradoras Sucursales Servicios"
select ?BROWSE:1 "AR"
press ?Select:2
window "Registro de Empleados en Seguridad Social sin Novedades"
expect ?ESE:CODIGO_CT hidden
expect ?ESE:SAL_REP disabled
press ?Cancel
)");
}

TEVRA_DB_TEST_SUITE(AffiliationDates);

}  // namespace
