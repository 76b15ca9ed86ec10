// The affiliations browse: its period, the buttons it enables, the delete
// it refuses, and the transfer and withdrawal sequences through the date
// dialog and the affiliation form.
#include <gtest/gtest.h>

#include <algorithm>

#include "tevra/script_support.h"
#include "support/rights_fakes.h"
#include "tevra/socialsecurity/affiliations_rows.h"
#include "tevra/socialsecurity/events.h"
#include "tevra/socialsecurity/lost_reads.h"

namespace {

using tevra::test::day;
using tevra::test::runScript;

// Adds nothing to AffiliationRows. Its own class name is what TEST_P and the TEVRA_DB_TEST_SUITE
// line further down register the tests under, so the three have to change together.
class AffiliationsBrowse : public tevra::test::AffiliationRows {};

// ZZ is stored second but expected as row 1: row numbers in these scripts follow the order of the
// list, not the order of insertion. An affiliation whose entity or branch has no match must still
// be listed, with empty names.
TEST_P(AffiliationsBrowse, ListsTheEmployeesAffiliationsWithTheirNames) {
  affiliation("EP", "S", 1000000);
  affiliation("ZZ", "P", 1000000, "999");  // entity and branch unknown: blank names
  loadEmployee();
  runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
expect ?EMP:APELLIDO "PEREZ"
expect ?GLO:MES "03"
expect ?BROWSE:1 rows 2
expect ?BROWSE:1 row 1 "ZZ" "" "999" "" "P" "PENSION"
expect ?BROWSE:1 row 2 "EP" "SALUD TOTAL" "900" "CONTRATISTA UNO" "S" "SALUD"
expect ?Button7 enabled
expect ?Insert:3 enabled
press ?Close
)");
}

// Only the month is changed, yet both halves of the period are blanked. The buttons that stay
// enabled, Delete among them, are those that can do their work with no period in force.
TEST_P(AffiliationsBrowse, AClosedPeriodIsDroppedAndTheEventButtonsDisabled) {
  affiliation("EP", "S", 1000000);
  loadEmployee();
  GLO.MES = "02";
  runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
expect ?GLO:ANO ""
expect ?GLO:MES ""
expect ?Insert:3 disabled
expect ?Change:3 disabled
expect ?Button7 disabled
expect ?Button8 disabled
expect ?Delete:3 enabled
expect ?Button11 enabled
expect ?Button12 enabled
expect ?Button9 enabled
press ?Close
)");
  // Zero stands for "no period in force"; while March is in force the same global holds marchId.
  EXPECT_EQ(tevra::Globals().CurrentCalendarId, 0);
}

// The period is in force here, so Insertar and enrolment stay enabled; what is missing is a row
// for the other buttons to act on. The test above is the opposite case, with a row but no period.
TEST_P(AffiliationsBrowse, WithoutAnAffiliationOnlyEnrolmentAndTheQueriesStay) {
  loadEmployee();
  runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
expect ?BROWSE:1 rows 0
expect ?Insert:3 enabled
expect ?Button12 enabled
expect ?Button9 enabled
expect ?Button7 disabled
expect ?Button8 disabled
expect ?Button11 disabled
expect ?Change:3 disabled
expect ?Delete:3 disabled
press ?Close
)");
}

// One blank code among the four is enough to refuse; here it is the third, which the next test
// fills with TAE. The OK is queued before the call because the message comes while the browse is
// opening, before there is a window to press anything in.
TEST_P(AffiliationsBrowse, MissingEventCodesKeepTheBrowseClosed) {
  parameters("ING", "RET", "", "VSP");
  loadEmployee();
  std::string t = runScript(R"(
answer OK
call TEVR:BRWESE@F request 0
expect message "Diligencie Parámetros de Seguridad Social"
expect nowindow
)");
  EXPECT_EQ(t.find("open \"Empleado"), std::string::npos) << t;
}

// Parameters that cannot be read are not taken for parameters left blank.
TEST_P(AffiliationsBrowse, ParametersThatCannotBeReadAreSaidSoAndKeepTheBrowseClosed) {
  parameters("ING", "RET", "TAE", "VSP");
  loadEmployee();
  // The parameters are stored and the employee loaded before the reads are lost, so the failure
  // falls on the browse and not on the setup. The other lost-read tests pass a window title to
  // run(); no window opens here, so the test loses the reads and gives them back by hand around
  // the script.
  tevra::test::LostReads lost("PSS");
  lost.lose();
  std::string t = runScript(R"(
answer OK
answer OK
call TEVR:BRWESE@F request 0
expect nowindow
)");
  lost.giveBack();
  lost.expectReported(t);
  EXPECT_EQ(t.find("open \"Empleado"), std::string::npos) << t;
}

// The event matches the affiliation in employee, entity, branch and service, and the period in
// force in year and month. The period in the message is the year and month joined, 2007 and 03
// giving 200703. The same event in month 02 does not stop the delete, as
// AnAffiliationWithEventsOnlyInOtherPeriodsIsDeleted shows.
TEST_P(AffiliationsBrowse, DeletingIsRefusedWhileTheAffiliationHasEventsInThePeriod) {
  affiliation("EP", "S", 1000000);
  // The record is primed before its fields are set, so that priming cannot undo a value already
  // assigned.
  ACCESS_NVS.PrimeRecord();
  NVS.ANO = "2007";
  NVS.MES = "03";
  NVS.EMP_SS = "EP";
  NVS.SUCURSAL = "900";
  NVS.SERVICIO = "S";
  NVS.EMPLEADO = "E1";
  NVS.COD_NOVEDAD = "ING";
  ASSERT_EQ(ACCESS_NVS.TryInsert(), gadu::Benign);
  loadEmployee();
  runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
answer OK
press ?Delete:3
expect message "Trabajador con Novedades en el Periodo 200703"
expect caption "Debe borrar Novedades"
window "Empleado por Entidad Administradora"
expect ?BROWSE:1 rows 1
press ?Close
)");
  // Each string reads entity/branch/service/mark/salary. The mark is empty for an affiliation in
  // force and becomes R on withdrawal, hence the double slash here.
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
}

// Events that cannot be read are not "no events": the Delete says why and
// deletes nothing.
TEST_P(AffiliationsBrowse, DeletingIsRefusedWhenTheEventsCannotBeRead) {
  affiliation("EP", "S", 1000000);
  loadEmployee();
  tevra::test::LostReads lost("NVS");
  const std::string t = lost.run("Empleado por Entidad Administradora", R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
answer OK
press ?Delete:3
window "Empleado por Entidad Administradora"
expect ?BROWSE:1 rows 1
press ?Close
)");
  // The script names no message text, so both things the user must be told are looked for in the
  // transcript: that the read failed, and that the affiliation was not deleted.
  lost.expectReported(t);
  EXPECT_NE(t.find("No se borró la afiliación."), std::string::npos) << t;
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
}

// The date dialog proposes the first day of the period, 01.03.2007. Accepting 20.03.2007 opens the
// form with the new affiliation effective on the first day of the next month, 01.04.2007. Typing
// AF opens the list of combinations, and the row selected there fills entity, branch and service
// together, so the service may move from S to P.
TEST_P(AffiliationsBrowse, TransferRecordsTheTransferAndTheNextPeriodsEntry) {
  affiliation("EP", "S", 1000000);
  transferAllowed("S", "TAE");
  combination("EP", "900", "P");
  loadEmployee();
  runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
press ?Button7
window "Fecha"
expect ?LOC:NOVEDAD "Traslado"
expect ?GLO:FECHA "01.03.2007"
type ?GLO:FECHA "20.03.2007"
press ?Button1
window "Registro de Empleados en Seguridad Social"
expect ?ESE:F_VIGENCIA "01.04.2007"
expect ?ESE:EMPLEADO "E1"
type ?ESE:EMP_SS "AF"
window "Administradoras Sucursales Servicios"
expect ?BROWSE:1 rows 4
expect ?BROWSE:1 row 1 "AF" "PENSIONES SA" "900" "CONTRATISTA UNO" "900" "P" "PENSION"
select ?BROWSE:1 1
press ?Select:2
window "Registro de Empleados en Seguridad Social"
expect ?ESE:EMP_SS "AF"
expect ?ESE:SUCURSAL "900"
expect ?ESE:SERVICIO "P"
press ?OK
window "Empleado por Entidad Administradora"
expect ?BROWSE:1 rows 1
expect ?BROWSE:1 row 1 "AF"
press ?Close
)");
  // The new row takes the place of the old one and carries its salary over; a transfer that left
  // both would show two strings here.
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"AF/900/P//1000000"}));
  // Each string reads year|month|entity|code|date|days|salary. The old entity gets the transfer in
  // March with 20 days, 1 to 20 March; the new one gets its entry in April with 30 days, as it
  // starts on the 1st.
  EXPECT_EQ(events(), (std::vector<std::string>{"2007|03|EP|TAE|2007-03-20|20|1000000",
                                                 "2007|04|AF|ING|2007-04-01|30|1000000"}));
  // A finished transfer clears the kind, while a withdrawal leaves its R behind;
  // WithdrawalMarksTheAffiliationAndKeepsTheKind checks that other half.
  EXPECT_TRUE(tevra::Globals().NoveltyType.clip().empty());
}

TEST_P(AffiliationsBrowse, TransferCancelledInTheDateDialogChangesNothing) {
  affiliation("EP", "S", 1000000);
  transferAllowed("S", "TAE");
  loadEmployee();
  std::string t = runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
press ?Button7
window "Fecha"
press ?Close
window "Empleado por Entidad Administradora"
press ?Close
)");
  // The form comes after an accepted date, so closing the dialog must end the sequence before the
  // form opens. The title is cut short so that the search finds the form with or without "sin
  // Novedades".
  EXPECT_EQ(t.find("Registro de Empleados"), std::string::npos) << t;
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
  EXPECT_TRUE(events().empty());
}

// A transfer is written with the new affiliation, or not at all:
// Cancelar in the new affiliation's form keeps the old one and writes no
// event.
TEST_P(AffiliationsBrowse, TransferCancelledInTheNewAffiliationsFormChangesNothing) {
  affiliation("EP", "S", 1000000);
  transferAllowed("S", "TAE");
  loadEmployee();
  runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
press ?Button7
window "Fecha"
type ?GLO:FECHA "20.03.2007"
press ?Button1
window "Registro de Empleados en Seguridad Social"
press ?Cancel
window "Empleado por Entidad Administradora"
expect ?BROWSE:1 rows 1
expect ?BROWSE:1 row 1 "EP"
press ?Close
)");
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(tevra::Globals().NoveltyType.clip().empty());
  // Accepting the date left the transfer held, waiting for the form to be saved. Cancelling has to
  // release it as well as write nothing, or it would still be pending when the next form is saved.
  EXPECT_FALSE(tevra::events::TransferHeld());
}

// A transfer the date dialog held outside a transfer sequence (the dialog
// called on its own) is never written by a later save that is not that
// sequence's: enrolling in the browse keeps the old affiliation and
// records no transfer.
TEST_P(AffiliationsBrowse, AHeldTransferIsNotWrittenByALaterEnrolment) {
  affiliation("EP", "S", 1000000);
  combination("EP", "900", "P");
  loadEmployee();
  // The dialog is called without the browse, so the test prepares its surroundings itself: the
  // event parameters, the affiliation row in the ESE buffer, the calendar id and the kind, T for a
  // transfer.
  ASSERT_TRUE(tevra::events::ReadParameters());
  // The fetch takes its key from the record buffer. Clearing it first keeps values of an earlier
  // row out of the key.
  ESE.clear();
  ESE.EMPLEADO = "E1";
  ESE.SERVICIO = "S";
  ESE.EMP_SS = "EP";
  ESE.SUCURSAL = "900";
  ASSERT_EQ(ACCESS_ESE.TryFetch(ESE.ESELLAVE), gadu::Benign);
  tevra::Globals().CurrentCalendarId = marchId;
  tevra::Globals().NoveltyType = "T";
  runScript(R"(
call TEVR:FECHA@F request 0
window "Fecha"
type ?GLO:FECHA "20.03.2007"
press ?Button1
expect nowindow
)");
  // Without this check the test could pass for the wrong reason: if the dialog had held nothing,
  // there would be nothing for the enrolment to write by mistake.
  ASSERT_TRUE(tevra::events::TransferHeld());
  runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
press ?Insert:3
window "Registro de Empleados en Seguridad Social"
type ?ESE:EMP_SS "AF"
window "Administradoras Sucursales Servicios"
select ?BROWSE:1 1
press ?Select:2
window "Registro de Empleados en Seguridad Social"
press ?OK
window "Empleado por Entidad Administradora"
expect ?BROWSE:1 rows 2
press ?Close
)");
  EXPECT_FALSE(tevra::events::TransferHeld());
  const std::vector<std::string> stored = affiliations();
  EXPECT_NE(std::find(stored.begin(), stored.end(), "EP/900/S//1000000"), stored.end());
  // The enrolment may record events of its own, so the list is not expected to be empty; what must
  // not appear is the transfer code.
  for (const std::string& e : events()) EXPECT_EQ(e.find("|TAE|"), std::string::npos) << e;
}

// With no period in force the disabled "Cambiar Salario" stays so for a
// double click or Enter on a row; the form's own period check refuses
// without a calendar row.
TEST_P(AffiliationsBrowse, WithoutAPeriodNoWayInOpensTheFormWithEvents) {
  affiliation("EP", "S", 1000000);
  loadEmployee();
  GLO.ANO = "";
  GLO.MES = "";
  // Both ways into a row are tried, choosing it and pressing Enter on it, since either could open
  // the form without going through the disabled button.
  const std::string t = runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
expect ?Change:3 disabled
choose ?BROWSE:1 1
key ?BROWSE:1 Enter
window "Empleado por Entidad Administradora"
press ?Close
)");
  EXPECT_EQ(t.find("open \"Registro de Empleados"), std::string::npos) << t;
  // The second half goes round the browse and calls the form directly. The empty CAT buffer gives
  // it no calendar row, while ESE holds a real affiliation, so the refusal can come only from the
  // period. The form stays open after the message and has to be cancelled, which gives response 2.
  CAT.clear();
  ESE.clear();
  ESE.EMPLEADO = "E1";
  ESE.SERVICIO = "S";
  ESE.EMP_SS = "EP";
  ESE.SUCURSAL = "900";
  ASSERT_EQ(ACCESS_ESE.TryFetch(ESE.ESELLAVE), gadu::Benign);
  runScript(R"(
call TEVRA:FRMESE@F request 2
window "Registro de Empleados en Seguridad Social"
answer OK
press ?OK
expect message "Seleccione primero el periodo de autoliquidacion"
window "Registro de Empleados en Seguridad Social"
press ?Cancel
expect response 2
)");
  EXPECT_TRUE(events().empty());
}

// After the date dialog dropped the period (its calendar row went), a
// cancelled period lookup keeps the period blank: the event buttons stay
// disabled and no event names the calendar row that is gone.
TEST_P(AffiliationsBrowse, ACancelledLookupKeepsThePeriodTheDateDialogDropped) {
  affiliation("EP", "S", 1000000);
  loadEmployee();
  // Deleting March in the calendar list does not disable Button8 in the browse. Pressing it is
  // what finds the calendar row gone and blanks the period. The second lookup is then closed
  // without a choice: bringing back the period from before that press would put a deleted row in
  // force again.
  runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
press ?CallLookup
window "Calendario de Autoliquidación"
select ?BROWSE:1 1
expect ?BROWSE:1 row 1 "2007" "03"
press ?Delete:3
window "Registro de Calendario de Autoliquidación"
answer Yes
press ?OK
window "Calendario de Autoliquidación"
press ?Close
window "Empleado por Entidad Administradora"
answer OK
press ?Button8
expect message "Calendario de autoliquidacion no encontrado  "
window "Empleado por Entidad Administradora"
expect ?GLO:MES ""
expect ?Insert:3 disabled
press ?CallLookup
window "Calendario de Autoliquidación"
press ?Close
window "Empleado por Entidad Administradora"
expect ?GLO:ANO ""
expect ?GLO:MES ""
expect ?Insert:3 disabled
expect ?Button7 disabled
expect ?Button8 disabled
expect ?Change:3 disabled
press ?Close
)");
  EXPECT_EQ(tevra::Globals().CurrentCalendarId, 0);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
}

// No transferAllowed call is made, so service S has no transfer code. The refusal comes before the
// date dialog: after the message the script is back in the browse.
TEST_P(AffiliationsBrowse, TransferNeedsTheEventCodeForTheService) {
  affiliation("EP", "S", 1000000);
  loadEmployee();
  runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
answer OK
press ?Button7
expect message "Novedad no definida para servicio"
window "Empleado por Entidad Administradora"
press ?Close
)");
  EXPECT_TRUE(events().empty());
}

// The transfer's event code that cannot be read is not a missing one: the
// failure is told and no transfer begins.
TEST_P(AffiliationsBrowse, TransferSaysSoWhenTheEventCodeCannotBeRead) {
  affiliation("EP", "S", 1000000);
  // The code is stored, so the "Novedad no definida para servicio" message would be false here; it
  // must not appear when the read is what failed.
  transferAllowed("S", "TAE");
  loadEmployee();
  tevra::test::LostReads lost("NPS");
  const std::string t = lost.run("Empleado por Entidad Administradora", R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
answer OK
press ?Button7
window "Empleado por Entidad Administradora"
press ?Close
)");
  lost.expectReported(t);
  EXPECT_EQ(t.find("Novedad no definida para servicio"), std::string::npos) << t;
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
}

// Unlike a transfer, a withdrawal opens no form after the date and keeps the row, which gets the
// mark R in the list and in the table. Leaving on 31 March counts 30 days, not 31: a full month is
// 30.
TEST_P(AffiliationsBrowse, WithdrawalMarksTheAffiliationAndKeepsTheKind) {
  affiliation("EP", "S", 1000000);
  loadEmployee();
  runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
press ?Button8
window "Fecha"
expect ?LOC:NOVEDAD "Retiro"
type ?GLO:FECHA "31.03.2007"
press ?Button1
window "Empleado por Entidad Administradora"
expect ?BROWSE:1 row 1 "EP" "SALUD TOTAL" "900" "CONTRATISTA UNO" "S" "SALUD" "R"
press ?Close
)");
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S/R/1000000"}));
  EXPECT_EQ(events(), (std::vector<std::string>{"2007|03|EP|RET|2007-03-31|30|1000000"}));
  EXPECT_EQ(tevra::Globals().NoveltyType.clip(), "R");
}

// TEST_P cases do not run until their suite is instantiated, so each fixture in this file needs a
// line like this one.
TEVRA_DB_TEST_SUITE(AffiliationsBrowse);

}  // namespace

namespace {

using tevra::test::runScript;

class AffiliationsBrowseUpdates : public tevra::test::AffiliationRows {};

TEST_P(AffiliationsBrowseUpdates, AnAffiliationWithEventsOnlyInOtherPeriodsIsDeleted) {
  affiliation("EP", "S", 1000000);
  ACCESS_NVS.PrimeRecord();
  NVS.ANO = "2007";
  NVS.MES = "02";
  NVS.EMP_SS = "EP";
  NVS.SUCURSAL = "900";
  NVS.SERVICIO = "S";
  NVS.EMPLEADO = "E1";
  NVS.COD_NOVEDAD = "ING";
  ASSERT_EQ(ACCESS_NVS.TryInsert(), gadu::Benign);
  loadEmployee();
  // No refusal is expected: the form opens for the delete, and the Yes queued before OK answers
  // its confirmation.
  runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
press ?Delete:3
window "Registro de Empleados en Seguridad Social"
answer Yes
press ?OK
window "Empleado por Entidad Administradora"
expect ?BROWSE:1 rows 0
press ?Close
)");
  EXPECT_TRUE(affiliations().empty());
  EXPECT_EQ(events().size(), 1u);  // the other period's event stays
}

// Change:3 opens the form that records an event, Button11 the one "sin Novedades" that does not.
// The new salary applies from 10 March, so the event counts the 9 days before it, 1 to 9 March,
// and carries the old salary of 1000000 and not the 1100000 typed.
TEST_P(AffiliationsBrowseUpdates, ChangesWithAndWithoutEvents) {
  affiliation("EP", "S", 1000000);
  loadEmployee();
  runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
press ?Change:3
window "Registro de Empleados en Seguridad Social"
type ?ESE:F_VIGENCIA "10.03.2007"
type ?ESE:SAL_REP "1100000"
press ?OK
window "Empleado por Entidad Administradora"
expect ?BROWSE:1 row 1 "EP" "SALUD TOTAL" "900" "CONTRATISTA UNO" "S" "SALUD" "" "10.03.2007" "1100000.00" "1000000.00"
press ?Button11
window "Registro de Empleados en Seguridad Social sin Novedades"
expect ?ESE:EMP_SS enabled
type ?ESE:SAL_REP "1150000"
press ?OK
window "Empleado por Entidad Administradora"
expect ?BROWSE:1 row 1 "EP" "SALUD TOTAL" "900" "CONTRATISTA UNO" "S" "SALUD" "" "10.03.2007" "1150000.00"
press ?Close
)");
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1150000"}));
  // Only the change with events wrote one, effective on the date given.
  EXPECT_EQ(events(), (std::vector<std::string>{"2007|03|EP|VSP|2007-03-10|9|1000000"}));
}

TEVRA_DB_TEST_SUITE(AffiliationsBrowseUpdates);

}  // namespace

namespace {

using tevra::test::runScript;

class AffiliationsBrowsePeriod : public tevra::test::AffiliationRows {};

// The browse starts with no period, and December is picked instead of March so that the result
// cannot be confused with the period the other tests start from.
TEST_P(AffiliationsBrowsePeriod, ChoosingAPeriodEnablesTheEventButtons) {
  affiliation("EP", "S", 1000000);
  loadEmployee();
  GLO.ANO = "";
  GLO.MES = "";
  runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
expect ?Button7 disabled
press ?CallLookup
window "Calendario de Autoliquidación"
expect ?BROWSE:1 rows 2
select ?BROWSE:1 2
expect ?BROWSE:1 row 2 "2007" "12"
press ?Select:2
window "Empleado por Entidad Administradora"
expect ?GLO:ANO "2007"
expect ?GLO:MES "12"
expect ?Button7 enabled
expect ?Insert:3 enabled
press ?Close
)");
  // The id of December is read back from the calendar by its key, to compare with the one the
  // browse put in force. The buffer is cleared first because the script has been using it.
  CAT.clear();
  CAT.ANO = "2007";
  CAT.MES = "12";
  CAT.TIPO_PLANILLA = "I";
  ASSERT_EQ(ACCESS_CAT.TryFetch(CAT.CATLLAVE), gadu::Benign);
  EXPECT_EQ(tevra::Globals().CurrentCalendarId, CAT.CNSCAT.n());
  EXPECT_EQ(GLO.MES.clip(), "12");
}

// The browse's own buttons act on the browse's rights, whatever the
// calendar list chosen from it could do: a calendar the user may only view
// leaves Cambiar and Insertar working, and a browse the user may only view
// keeps them away after a calendar with every right.
TEST_P(AffiliationsBrowsePeriod, ItsButtonsKeepTheBrowsesRightsAfterTheCalendarList) {
  affiliation("EP", "S", 1000000);
  // The values are positional, so they depend on the order of the members of Rights.
  const kajto::Rights viewOnly{true, false, false, false, true};
  struct Case {
    const char* name;
    const char* limitedKey;
    bool browseMayChange;
  } cases[] = {{"calendar view only", "Tevr:BrwCAT", true}, {"browse view only", "tevr:BrwESE", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = tevra::test::rulesStore(c.limitedKey, "", viewOnly);
    // The scope is given the address of the store, so it is declared after it and destroyed before
    // it. Both end with the pass, and the next case starts without these limits.
    tevra::test::StoreScope scope(&store);
    loadEmployee();
    // With the period blank, the 03 expected after the selection can only have come from the
    // calendar list. Choosing a period must work even where the calendar is view only.
    GLO.ANO = "";
    GLO.MES = "";
    std::string script = R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
press ?CallLookup
window "Calendario de Autoliquidación"
select ?BROWSE:1 1
press ?Select:2
window "Empleado por Entidad Administradora"
expect ?GLO:MES "03"
)";
    // Both forms are cancelled: reaching them is the proof that the buttons work, and the rows
    // stay as they were for the next pass and the check after the loop.
    if (c.browseMayChange)
      script += R"(press ?Button11
window "Registro de Empleados en Seguridad Social sin Novedades"
press ?Cancel
window "Empleado por Entidad Administradora"
press ?Button12
window "Registro de Empleados en Seguridad Social sin Novedades"
press ?Cancel
window "Empleado por Entidad Administradora"
)";
    else
      script += "expect ?Button11 hidden\nexpect ?Button12 hidden\nexpect ?Button7 hidden\nexpect ?Button8 hidden\n";
    script += "press ?Close\n";
    runScript(script);
  }
  EXPECT_EQ(affiliations(), (std::vector<std::string>{"EP/900/S//1000000"}));
}

// Year 2007 with the month already in force, 03, matches a calendar row, so the month is kept and
// the script goes on in the browse without a calendar window.
TEST_P(AffiliationsBrowsePeriod, AYearOfAKnownPeriodIsTakenWithoutTheList) {
  loadEmployee();
  runScript(R"(
call TEVR:BRWESE@F request 0
window "Empleado por Entidad Administradora"
type ?GLO:ANO "2007"
expect ?GLO:MES "03"
press ?Close
)");
  EXPECT_EQ(tevra::Globals().CurrentCalendarId, marchId);
}

// A typed year whose period cannot be read is not a missing period: in the
// browse and in the withdrawal confirmation the failure is told, no period
// list opens and the period in force stays.
TEST_P(AffiliationsBrowsePeriod, AYearWhosePeriodCannotBeReadOpensNoList) {
  struct Case {
    const char* call;
    const char* title;
    const char* close;
  };
  // The same steps run against both windows, which differ in the procedure called, the title and
  // the button that leaves them.
  for (const Case& c : {Case{"TEVR:BRWESE@F", "Empleado por Entidad Administradora", "?Close"},
                        Case{"TEVR:RETIRO@F", "Confirmar Retiro de Empleados", "?Cancel"}}) {
    SCOPED_TRACE(c.call);
    loadEmployee();
    // The withdrawal date and the kind R prepare the confirmation window. They are set for both
    // cases so that one loop body serves, and the period is set again so that each pass starts
    // from March.
    SBCT.CODIGOEMP = "E1";
    SBCT.FCH_RET = day(2007, 3, 10);
    tevra::Globals().NoveltyType = "R";
    GLO.ANO = "2007";
    GLO.MES = "03";
    tevra::test::LostReads lost("CAT");
    // The year typed is 2008 and the field must go back to 2007 with the focus on it, leaving the
    // user where the entry failed. Title and closing button are spliced in because they vary by
    // case.
    const std::string t = lost.run(c.title, std::string("call ") + c.call + " request 0\nwindow \"" + c.title +
                                                R"("
answer OK
type ?GLO:ANO "2008"
window ")" + c.title + R"("
expect focus ?GLO:ANO
expect ?GLO:ANO "2007"
expect ?GLO:MES "03"
press )" + c.close + "\n");
    lost.expectReported(t);
    EXPECT_EQ(t.find("Calendario de Autoliquidación"), std::string::npos) << "no list is offered: " << t;
    EXPECT_EQ(tevra::Globals().CurrentCalendarId, marchId);
  }
}

TEVRA_DB_TEST_SUITE(AffiliationsBrowsePeriod);

}  // namespace
