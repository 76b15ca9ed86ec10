// The period and the rights around the affiliations browse: a period lookup
// the user leaves unanswered (or that finds a closed period) keeps the
// period in force, in the browse and in the withdrawal confirmation; the
// date dialog writes nothing without a date; and the browse's own update
// buttons obey the window's rights like its list buttons. On both engines.
#include <gtest/gtest.h>

#include "tevra/script_support.h"
#include "tevra/socialsecurity/affiliations_rows.h"
#include "support/rights_fakes.h"

namespace {

using tevra::test::day;
using tevra::test::runScript;

class AffiliationPeriods : public tevra::test::AffiliationRows {
 protected:
  void expectMarchInForce() {
    EXPECT_EQ(GLO.ANO.clip(), "2007");
    EXPECT_EQ(GLO.MES.clip(), "03");
    EXPECT_EQ(tevra::Globals().CurrentCalendarId, marchId);
    EXPECT_EQ(CAT.CNSCAT.n(), marchId);
    EXPECT_EQ(CAT.MES.clip(), "03");
  }
};

TEST_P(AffiliationPeriods, ALookupNotAnsweredOneKeepsTheBrowsesPeriod) {
  period("2006", "03", day(2006, 3, 1), day(2006, 3, 31), "C");  // closed
  affiliation("EP", "S", 1000000);
  const struct {
    const char* steps;
  } cases[] = {
      // The list, moved to December and closed.
      {"press ?CallLookup\nwindow \"Calendario de Autoliquidación\"\nselect ?BROWSE:1 2\npress ?Close\n"},
      // A year without the period's month: the list opens and is closed.
      {"type ?GLO:ANO \"2031\"\nwindow \"Calendario de Autoliquidación\"\nselect ?BROWSE:1 2\npress ?Close\n"},
      // A year whose period is closed is not taken: the list opens.
      {"type ?GLO:ANO \"2006\"\nwindow \"Calendario de Autoliquidación\"\npress ?Close\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    GLO.ANO = "2007";
    GLO.MES = "03";
    loadEmployee();
    runScript(std::string("call TEVR:BRWESE@F request 0\nwindow \"Empleado por Entidad Administradora\"\n") +
              c.steps +
              "window \"Empleado por Entidad Administradora\"\nexpect ?GLO:ANO \"2007\"\nexpect ?GLO:MES \"03\"\n"
              "expect ?Button8 enabled\npress ?Close\n");
    expectMarchInForce();
  }
}

TEST_P(AffiliationPeriods, ALookupNotAnsweredOneKeepsTheConfirmationsPeriod) {
  affiliation("EP", "S", 1000000);
  loadEmployee();
  SBCT.FCH_RET = day(2007, 3, 20);
  tevra::Globals().NoveltyType = "R";
  runScript(R"(
call TEVR:RETIRO@F request 0
window "Confirmar Retiro de Empleados"
type ?GLO:ANO "2031"
window "Calendario de Autoliquidación"
select ?BROWSE:1 2
press ?Close
window "Confirmar Retiro de Empleados"
expect ?GLO:ANO "2007"
expect ?GLO:MES "03"
press ?CallLookup
window "Calendario de Autoliquidación"
select ?BROWSE:1 2
press ?Close
window "Confirmar Retiro de Empleados"
expect ?GLO:MES "03"
press ?Button1
expect response 1
)");
  EXPECT_EQ(events(), (std::vector<std::string>{"2007|03|EP|RET|2007-03-20|20|1000000"}));
  EXPECT_EQ(CAT.CNSCAT.n(), marchId);
}

TEST_P(AffiliationPeriods, TheDateDialogRefusesABlankDate) {
  for (const char* kind : {"T", "R"}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(ACCESS_ESE.Sql("DELETE FROM ESE"), gadu::Benign);
    affiliation("EP", "S", 1000000);
    loadEmployee();
    tevra::Globals().CurrentCalendarId = marchId;
    tevra::Globals().NoveltyType = kind;
    runScript(R"(
call TEVR:FECHA@F request 0
window "Fecha"
type ?GLO:FECHA ""
answer OK
press ?Button1
expect message "Diligencie campos de la pantalla"
expect caption ""
window "Fecha"
expect ?GLO:FECHA focus
press ?Close
)");
    EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(tevra::Globals().NoveltyType.clip().empty());
  }
}

// Traslado, Retiro de Empresa, Cambiar and Insertar obey the rights as the
// list's Matricular, Cambiar Salario and Borrar do.
TEST_P(AffiliationPeriods, TheBrowsesOwnUpdateButtonsObeyTheRights) {
  affiliation("EP", "S", 1000000);
  transferAllowed("S", "TAE");
  loadEmployee();
  // View only: the buttons are hidden like the list's.
  kajto::Rights viewOnly;
  viewOnly.add = viewOnly.change = viewOnly.erase = false;
  viewOnly.viewOnly = true;
  {
    auto store = tevra::test::rulesStore("tevr:BrwESE", "", viewOnly);
    tevra::test::StoreScope scope(&store);
    runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
expect ?Insert:3 hidden
expect ?Change:3 hidden
expect ?Button7 hidden
expect ?Button8 hidden
expect ?Button11 hidden
expect ?Button12 hidden
expect ?Button9 visible
press ?Close
)");
  }
  // Change only: a transfer (which deletes and adds) and Insertar are
  // hidden; a withdrawal and Cambiar stay.
  kajto::Rights changeOnly;
  changeOnly.add = changeOnly.erase = false;
  {
    auto store = tevra::test::rulesStore("tevr:BrwESE", "", changeOnly);
    tevra::test::StoreScope scope(&store);
    runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
expect ?Button7 hidden
expect ?Button12 hidden
expect ?Button8 visible
expect ?Button11 visible
press ?Close
)");
  }
  // No rights at all: the buttons stay, Cambiar and Insertar open the form
  // in view mode and the transfer and the withdrawal do nothing.
  kajto::Rights none;
  none.add = none.change = none.erase = none.viewOnly = false;
  {
    auto store = tevra::test::rulesStore("tevr:BrwESE", "", none);
    tevra::test::StoreScope scope(&store);
    std::string t = runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
press ?Button7
window "Empleado por Entidad Administradora"
press ?Button8
window "Empleado por Entidad Administradora"
press ?Button11
window "Registro de Empleados en Seguridad Social sin Novedades"
type ?ESE:SAL_REP "5000000"
press ?OK
window "Empleado por Entidad Administradora"
press ?Button12
window "Registro de Empleados en Seguridad Social sin Novedades"
press ?OK
window "Empleado por Entidad Administradora"
press ?Close
)");
    EXPECT_EQ(t.find("open \"Fecha\""), std::string::npos) << t;
  }
  // A browse opened for viewing runs none of them.
  {
    std::string t = runScript(R"(
call TEVR:BRWESE@F request 6
window "Empleado por Entidad Administradora"
press ?Button8
window "Empleado por Entidad Administradora"
press ?Button12
window "Empleado por Entidad Administradora"
press ?Close
)");
    EXPECT_EQ(t.find("open \"Fecha\""), std::string::npos) << t;
    EXPECT_EQ(t.find("sin Novedades"), std::string::npos) << t;
  }
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
  EXPECT_TRUE(events().empty());
}

TEVRA_DB_TEST_SUITE(AffiliationPeriods);

}  // namespace
