// Compensation funds and their family-subsidy parameters: the browse with
// its linked list, the fund form with its city lookup and the parameter
// form; through the scripted display on both engines.
#include <gtest/gtest.h>

#include <string>

#include "gadu/tables/catalogs.h"
#include "gadu/tables/socialsecurity.h"
#include "runtime/values.h"
#include "support/dbtest.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::runScript;

// Drives the fund browse, the fund form and the parameter form with display scripts, then reads
// the tables back to see what was stored. The helpers insert funds, parameter rows and cities
// through the shared record buffers (CCFF, PSF, DEP, CIU), so a test puts its rows in before it
// runs a script. Those same buffers carry data between the test and the windows: a form called on
// its own takes its fund from CCFF, and a chosen fund comes back there. Scripts check what the
// user sees, while fetchFund and rowsOf check what reached the database.
class CompensationFunds : public tevra::test::DbTest {
 protected:
  // RESERVADO gets a nonzero value that no script types, so a form that dropped it on a save would
  // show as a changed number.
  static void fund(const char* code, const char* name, const char* city = "") {
    ACCESS_CCFF.PrimeRecord();
    CCFF.CDG_CCF = code;
    CCFF.DSC_CCF = name;
    CCFF.CIU_UBC = city;
    CCFF.RESERVADO = 7.25;
    ASSERT_EQ(ACCESS_CCFF.TryInsert(), gadu::Benign) << ACCESS_CCFF.errorText();
  }
  // The start date is passed as a day number from rt::dayNumber and the two amounts as text. A
  // fund may have several rows, as long as their dates differ in the tests here.
  static void parameters(const char* code, std::int32_t from, const char* subsidy, const char* salary) {
    ACCESS_PSF.PrimeRecord();
    PSF.CDG_CCF = code;
    PSF.FCH_SBS = static_cast<std::int64_t>(from);
    PSF.SBS_BNF = subsidy;
    PSF.MXM_SLR = salary;
    ASSERT_EQ(ACCESS_PSF.TryInsert(), gadu::Benign) << ACCESS_PSF.errorText();
  }
  // The department insert is left unchecked on purpose of the call: only the city's own insert
  // must succeed, so a department 05 that is already there does not stop the helper.
  static void city(const char* code, const char* name) {
    ACCESS_DEP.PrimeRecord();
    DEP.DPTO = "05";
    DEP.NOMBRE = "ANTIOQUIA";
    ACCESS_DEP.TryInsert();
    ACCESS_CIU.PrimeRecord();
    CIU.CIUDAD = code;
    CIU.DPTO = "05";
    CIU.NOMBRE = name;
    ASSERT_EQ(ACCESS_CIU.TryInsert(), gadu::Benign) << ACCESS_CIU.errorText();
  }
  // Overwrites the CCFF buffer with the stored row, so the field checks that follow it read the
  // table and not what a form left behind.
  static bool fetchFund(const char* code) {
    CCFF.CDG_CCF = code;
    return ACCESS_CCFF.TryFetch(CCFF.CCFFLLAVE) == gadu::Benign;
  }
  // The parameter rows of a fund, as "date:subsidy" in key order.
  static std::vector<std::string> rowsOf(const char* code) {
    // Walks the whole parameter table in key order and keeps the rows of one fund. A row of fund
    // 02 dated 1 February 2026 with subsidy 32500 comes out as "2026-02-01:32500"; a fund without
    // rows gives an empty list.
    std::vector<std::string> out;
    ACCESS_PSF.Open();
    ACCESS_PSF.Set(PSF.PSFLLAVE, false);
    while (ACCESS_PSF.Next() == gadu::Benign)
      if (PSF.CDG_CCF.clip() == code) out.push_back(rt::isoDate(static_cast<std::int32_t>(PSF.FCH_SBS.n())) + ":" +
                                                   PSF.SBS_BNF.str());
    ACCESS_PSF.Close();
    return out;
  }
};

// The rows of fund 02 go in newest first, 2026 and then 2024, yet the list must show 2024 first:
// it follows the key and not the order of insertion. Fund 03 has no rows, so moving to it must
// empty the list instead of leaving the rows of fund 02 on show. Typing 02 in the code field must
// move the highlight as a selection does, and the list with it.
TEST_P(CompensationFunds, TheParametersListFollowsTheHighlightedFund) {
  fund("01", "COMFAMA");
  fund("02", "CAFAM");
  fund("03", "SIN PARAMETROS");
  parameters("01", rt::dayNumber(2025, 1, 1), "25000", "1500000");
  parameters("02", rt::dayNumber(2026, 1, 1), "31000", "1800000");
  parameters("02", rt::dayNumber(2024, 1, 1), "22000", "1300000");
  runScript(R"(
call TEVR:BRWCCFF@F request 0
window "Cajas de Compensacion"
expect hidden ?Select:2
expect rows ?BROWSE:1 3
expect row ?BROWSE:1 1 "01|COMFAMA"
expect rows ?LIST:2 1
expect row ?LIST:2 1 "01.01.2025|25000|1500000"
select ?BROWSE:1 2
expect rows ?LIST:2 2
expect row ?LIST:2 1 "01.01.2024|22000|1300000"
expect row ?LIST:2 2 "01.01.2026|31000|1800000"
select ?BROWSE:1 3
expect rows ?LIST:2 0
type ?CCFF:CDG_CCF "02"
expect highlighted ?BROWSE:1 2
expect rows ?LIST:2 2
close
expect response 2
)");
}

// The new row belongs to the highlighted fund, shown on the form and not
// editable there.
TEST_P(CompensationFunds, AParameterRowIsAddedUnderTheHighlightedFund) {
  // The second fund is the one highlighted, so a row attached by mistake to the first fund would
  // be noticed both in the list and in the table.
  fund("01", "COMFAMA");
  fund("02", "CAFAM");
  runScript(R"(
call TEVR:BRWCCFF@F request 0
window "Cajas de Compensacion"
select ?BROWSE:1 2
press ?Insert:2
window "Registro de Parametros del Subsidio Familiar"
expect status 2 "Insertando Subsidio Familiar"
expect ?PSF:CDG_CCF "02"
expect ?CCFF:DSC_CCF "CAFAM"
type ?PSF:FCH_SBS "01.02.2026"
type ?PSF:SBS_BNF "32500"
type ?PSF:MXM_SLR "1900000"
type ?PSF:DIA_MIN "15.50"
press ?OK
window "Cajas de Compensacion"
expect rows ?LIST:2 1
expect row ?LIST:2 1 "01.02.2026|32500|1900000|15.50"
select ?BROWSE:1 1
expect rows ?LIST:2 0
close
)");
  EXPECT_EQ(rowsOf("02"), std::vector<std::string>{"2026-02-01:32500"});
  EXPECT_TRUE(rowsOf("01").empty());
}

// Without a fund highlighted above (no fund at all) a parameter row has no
// fund to belong to: the form does not open for an insert.
TEST_P(CompensationFunds, AParameterRowNeedsAHighlightedFund) {
  // The answer is given before the button is pressed because the message appears during the press
  // and needs its reply waiting.
  std::string t = runScript(R"(
call TEVR:BRWCCFF@F request 0
window "Cajas de Compensacion"
expect rows ?BROWSE:1 0
answer OK
press ?Insert:2
expect message "Seleccione primero una Caja de Compensacion"
window "Cajas de Compensacion"
close
)");
  EXPECT_EQ(t.find("open \"Registro de Parametros del Subsidio Familiar\""), std::string::npos) << t;
  // Reads the table without a fund filter, so a row saved under a blank fund code would be found
  // too.
  ASSERT_EQ(ACCESS_PSF.Sql("SELECT * FROM PSF"), gadu::Benign);
  EXPECT_NE(ACCESS_PSF.Next(), gadu::Benign);
}

// Each case leaves out or zeroes one required entry and fills the other two, so the focus expected
// after OK points to that entry alone.
TEST_P(CompensationFunds, TheParameterFormRefusesBlankRequiredEntries) {
  struct Case {
    const char* name;
    const char* date;
    const char* subsidy;
    const char* salary;
    const char* focus;
  } cases[] = {
      {"no start date", "", "32500", "1900000", "?PSF:FCH_SBS"},
      {"no subsidy", "01.02.2026", "", "1900000", "?PSF:SBS_BNF"},
      {"zero salary", "01.02.2026", "32500", "0", "?PSF:MXM_SLR"},
  };
  fund("02", "CAFAM");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The form is called directly, without the browse that would highlight a fund, so the fund has
    // to be in CCFF before each call.
    ASSERT_TRUE(fetchFund("02"));
    std::string script = "call TEVR:FRMPSF@F request 1\nwindow \"Registro de Parametros del Subsidio Familiar\"\n";
    // An empty text means the entry is not typed at all. The salary is typed in every case,
    // because there the refused value is an explicit 0.
    if (*c.date) script += std::string("type ?PSF:FCH_SBS \"") + c.date + "\"\n";
    if (*c.subsidy) script += std::string("type ?PSF:SBS_BNF \"") + c.subsidy + "\"\n";
    script += std::string("type ?PSF:MXM_SLR \"") + c.salary + "\"\n";
    script += std::string("answer OK\npress ?OK\nexpect caption \"Revise\"\nexpect focus ") + c.focus +
              "\npress ?Cancel\nexpect response 2\n";
    runScript(script);
    // The form was cancelled after the refusal, so a row found here can only come from the refused
    // OK.
    EXPECT_TRUE(rowsOf("02").empty()) << "a row was saved";
  }
}

// The same date is picked twice. After the first round the form is cancelled and the list must
// still show 1 January; after the second it is accepted and the list must show 15 January. The
// calendar takes 15/01/2026 and the form shows it as 15.01.2026.
TEST_P(CompensationFunds, TheCalendarButtonFillsTheStartDateSavedOnlyWithOk) {
  fund("02", "CAFAM");
  parameters("02", rt::dayNumber(2026, 1, 1), "31000", "1800000");
  runScript(R"(
call TEVR:BRWCCFF@F request 0
window "Cajas de Compensacion"
press ?Change:2
window "Registro de Parametros del Subsidio Familiar"
expect status 2 "Cambiando Subsidio Familiar"
press ?Button4
window "Calendario"
type ?FECHA "15/01/2026"
press ?OK
window "Registro de Parametros del Subsidio Familiar"
expect ?PSF:FCH_SBS "15.01.2026"
press ?Cancel
window "Cajas de Compensacion"
expect row ?LIST:2 1 "01.01.2026"
press ?Change:2
window "Registro de Parametros del Subsidio Familiar"
press ?Button4
window "Calendario"
type ?FECHA "15/01/2026"
press ?OK
window "Registro de Parametros del Subsidio Familiar"
press ?OK
window "Cajas de Compensacion"
expect row ?LIST:2 1 "15.01.2026|31000"
close
)");
  // A single row is expected: changing the date moves the existing row from 1 January to 15
  // January and leaves no copy on the old date.
  EXPECT_EQ(rowsOf("02"), std::vector<std::string>{"2026-01-15:31000"});
}

// An unknown code opens the city list. Closing the list without a choice brings the focus back to
// the city field, and choosing a row replaces 99999 with 05001.
TEST_P(CompensationFunds, TheFundCityIsLookedUpInTheCityList) {
  city("05001", "MEDELLIN");
  runScript(R"(
call TEVR:FRMCCFF@F request 1
window "Registro de Cajas de Compensacion"
expect status 2 "Insertando Cajas de Compensacion"
type ?CCFF:CDG_CCF "07"
type ?CCFF:DSC_CCF "COMFENALCO"
type ?CCFF:CIU_UBC "99999"
window "Ciudades"
close
window "Registro de Cajas de Compensacion"
expect focus ?CCFF:CIU_UBC
type ?CCFF:CIU_UBC "99999"
window "Ciudades"
select ?LIST 1
press ?Select:2
window "Registro de Cajas de Compensacion"
expect ?CCFF:CIU_UBC "05001"
type ?CCFF:NRO_TLF "4441234"
press ?OK
expect response 1
)");
  ASSERT_TRUE(fetchFund("07"));
  EXPECT_EQ(CCFF.CIU_UBC.clip(), "05001");
  EXPECT_EQ(CCFF.NRO_TLF.clip(), "4441234");

  // A blank city is taken as it is; a known one opens no list.
  runScript(R"(
call TEVR:FRMCCFF@F request 1
window "Registro de Cajas de Compensacion"
type ?CCFF:CDG_CCF "08"
type ?CCFF:DSC_CCF "SIN CIUDAD"
press ?OK
expect response 1
call TEVR:FRMCCFF@F request 1
window "Registro de Cajas de Compensacion"
type ?CCFF:CDG_CCF "09"
type ?CCFF:CIU_UBC "05001"
press ?OK
expect response 1
)");
  ASSERT_TRUE(fetchFund("08"));
  EXPECT_EQ(CCFF.CIU_UBC.clip(), "");
  ASSERT_TRUE(fetchFund("09"));
  EXPECT_EQ(CCFF.CIU_UBC.clip(), "05001");
}

// A change writes back the reserved bytes it read.
TEST_P(CompensationFunds, AFundChangedFromTheBrowseKeepsItsReservedValue) {
  fund("01", "COMFAMA", "");
  runScript(R"(
call TEVR:BRWCCFF@F request 0
window "Cajas de Compensacion"
press ?Change
window "Registro de Cajas de Compensacion"
type ?CCFF:DRC_CCF "CALLE 50 # 10-20"
press ?OK
window "Cajas de Compensacion"
expect row ?BROWSE:1 1 "01|COMFAMA|CALLE 50 # 10-20"
close
)");
  ASSERT_TRUE(fetchFund("01"));
  EXPECT_EQ(CCFF.DRC_CCF.clip(), "CALLE 50 # 10-20");
  // 7.25 has an exact binary form, so the comparison does not depend on rounding on the way
  // through the database.
  EXPECT_DOUBLE_EQ(CCFF.RESERVADO.real(), 7.25);
}

// Request 4 opens the browse for choosing: the select button is visible here, while request 0
// hides it. The caller gets response 1 and finds the fund in CCFF.
TEST_P(CompensationFunds, SelectModeLeavesTheChosenFundInTheBuffer) {
  fund("01", "COMFAMA");
  fund("02", "CAFAM");
  runScript(R"(
call TEVR:BRWCCFF@F request 4
window "Cajas de Compensacion"
expect visible ?Select:2
select ?BROWSE:1 2
press ?Select:2
expect response 1
)");
  EXPECT_EQ(CCFF.CDG_CCF.clip(), "02");
  EXPECT_EQ(CCFF.DSC_CCF.clip(), "CAFAM");
}

TEVRA_DB_TEST_SUITE(CompensationFunds);

}  // namespace
