// An event that cannot be written takes the change of the affiliation back
// with it: the date dialog, the affiliation form and the withdrawal
// confirmation leave the affiliations as they were and say so.
#include <gtest/gtest.h>

#include "tevra/script_support.h"
#include "tevra/socialsecurity/affiliations_rows.h"
#include "tevra/socialsecurity/events.h"

namespace {

using tevra::test::day;
using tevra::test::runScript;

class EventsAllOrNothing : public tevra::test::AffiliationRows {
 protected:
  void SetUp() override {
    AffiliationRows::SetUp();
    // The events table is gone: every event write fails.
    ASSERT_EQ(ACCESS_NVS.Sql("DROP TABLE NVS"), gadu::Benign) << ACCESS_NVS.errorText();
    ASSERT_NO_FATAL_FAILURE(chosenAffiliation());
    CAT.clear();
    CAT.CNSCAT = marchId;
    ASSERT_EQ(ACCESS_CAT.TryFetch(CAT.CATLLAVE0), gadu::Benign);
  }
};

TEST_P(EventsAllOrNothing, TheDateDialogKeepsTheAffiliation) {
  tevra::Globals().CurrentCalendarId = marchId;
  tevra::Globals().NoveltyType = "R";
  runScript(R"(
call TEVR:FECHA@F request 0
window "Fecha"
answer OK
press ?Button1
expect caption "Error"
window "Fecha"
press ?Close
)");
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
  EXPECT_TRUE(tevra::Globals().NoveltyType.clip().empty());
}

// A transfer is written when the new affiliation is saved: its refusal
// keeps the old affiliation and stores no new one.
TEST_P(EventsAllOrNothing, ATransferKeepsTheOldAffiliation) {
  tevra::Globals().CurrentCalendarId = marchId;
  tevra::Globals().NoveltyType = "T";
  runScript(R"(
call TEVR:FECHA@F request 0
window "Fecha"
press ?Button1
expect nowindow
call TEVRA:FRMESE@F request 1
window "Registro de Empleados en Seguridad Social"
type ?ESE:EMP_SS "AF"
window "Administradoras Sucursales Servicios"
select ?BROWSE:1 1
press ?Select:2
window "Registro de Empleados en Seguridad Social"
answer OK
press ?OK
expect caption "Error"
expect response 2
)");
  tevra::events::DropTransfer();
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
}

TEST_P(EventsAllOrNothing, TheAffiliationFormStoresNothing) {
  runScript(R"(
call TEVRA:FRMESE@F request 2
window "Registro de Empleados en Seguridad Social"
type ?ESE:F_VIGENCIA "10.03.2007"
type ?ESE:SAL_REP "1200000"
answer OK
press ?OK
expect caption "Error"
expect response 2
)");
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
}

TEST_P(EventsAllOrNothing, TheWithdrawalConfirmationChangesNoAffiliation) {
  SBCT.clear();
  SBCT.CODIGOEMP = "E1";
  SBCT.FCH_RET = day(2007, 3, 20);
  tevra::Globals().NoveltyType = "R";
  runScript(R"(
call TEVR:RETIRO@F request 0
window "Confirmar Retiro de Empleados"
answer OK
press ?Button1
expect caption "Error"
window "Confirmar Retiro de Empleados"
press ?Cancel
expect response 2
)");
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
  // The query itself succeeds and the first Next() finds no row, so the failed withdrawal left
  // nothing in SMR either.
  EXPECT_EQ(ACCESS_SMR.Sql("SELECT * FROM SMR"), gadu::Benign);
  EXPECT_NE(ACCESS_SMR.Next(), gadu::Benign);
}

TEVRA_DB_TEST_SUITE(EventsAllOrNothing);

}  // namespace
