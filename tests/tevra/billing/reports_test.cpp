// Columnar report definitions: the list and the form with its concept-
// grouping lookup, through the scripted display on both engines.
#include <gtest/gtest.h>

#include "gadu/tables/billing.h"
#include "kajto/kajto.h"
#include "support/dbtest.h"
#include "support/rights_fakes.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::runScript;

// Covers the columnar report definitions by running the list and form scripts and then reading the
// CRGF table. The fixture's helpers store groupings and columns directly, build the opening steps
// of an insert, and read back the grouping of a stored column. A typical test adds groupings,
// joins insertColumn's steps to its own ending, runs the script and compares storedGrouping. The
// helpers work through the global ACFF and CRGF buffers, so each sets the fields it depends on.
class ReportDefinitions : public tevra::test::DbTest {
 protected:
  static void grouping(const char* code, const char* description) {
    ACCESS_ACFF.PrimeRecord();
    ACFF.AGR_CPF = code;
    ACFF.DSC_ACF = description;
    // A failed assertion leaves only this helper; the test that called it goes on, so the
    // database's error text is printed here.
    ASSERT_EQ(ACCESS_ACFF.TryInsert(), gadu::Benign) << ACCESS_ACFF.errorText();
  }
  // Stores a column without going through the form, so the form's checks and its grouping lookup
  // play no part.
  static void column(const char* report, const char* code, const char* line1, const char* grouping) {
    ACCESS_CRGF.PrimeRecord();
    CRGF.TIPO = report;
    CRGF.RENGLON = code;
    CRGF.COLUMNA_1 = line1;
    CRGF.AGRUPA_NG = grouping;
    ASSERT_EQ(ACCESS_CRGF.TryInsert(), gadu::Benign) << ACCESS_CRGF.errorText();
  }
  // The grouping of a stored column; "?" when there is no such column.
  static std::string storedGrouping(const char* report, const char* code) {
    // A column stored without a grouping gives an empty text, which callers can tell apart from
    // "?". The fetch overwrites the CRGF buffer.
    CRGF.TIPO = report;
    CRGF.RENGLON = code;
    if (ACCESS_CRGF.TryFetch(CRGF.CRGFLLAVE) != gadu::Benign) return "?";
    return CRGF.AGRUPA_NG.clip();
  }
  // Stops with the form open and filled in but not confirmed, so the caller adds the press of OK
  // and what follows. The grouping steps are joined as they are and have to end with a line break,
  // or the caller's next step would run into them.
  static std::string insertColumn(const char* report, const char* code, const std::string& groupingSteps) {
    return std::string("call TEVR:BRWCRGF@F request 0\nwindow \"Definicion de Informes Columnarios\"\n"
                       "press ?Insert:3\nwindow \"Registro de Informes Columnarios\"\n"
                       "expect status 2 \"Insertando Renglones de Informes\"\n"
                       "type ?CRGF:TIPO \"") +
           report + "\"\ntype ?CRGF:RENGLON \"" + code +
           "\"\ntype ?CRGF:COLUMNA_1 \"HORAS\"\ntype ?CRGF:COLUMNA_2 \"EXTRA\"\n" + groupingSteps;
  }
};

TEST_P(ReportDefinitions, AKnownOrBlankGroupingIsStoredAsTypedWithoutTheList) {
  grouping("HEXT", "HORAS EXTRA");
  // After "HEXT" the script goes straight to OK; if the grouping list opened, the steps that
  // follow would meet the wrong window. The second column never touches the grouping entry, which
  // covers the blank case.
  runScript(insertColumn("FACTURA", "A", "type ?CRGF:AGRUPA_NG \"HEXT\"\n") +
            "press ?OK\nwindow \"Definicion de Informes Columnarios\"\n"
            "expect row ?BROWSE:1 1 \"FACTURA|A|HORAS|EXTRA|HEXT\"\n" +
            "press ?Insert:3\nwindow \"Registro de Informes Columnarios\"\n"
            "type ?CRGF:TIPO \"FACTURA\"\ntype ?CRGF:RENGLON \"B\"\npress ?OK\n"
            "window \"Definicion de Informes Columnarios\"\nexpect rows ?BROWSE:1 2\nclose\n");
  EXPECT_EQ(storedGrouping("FACTURA", "A"), "HEXT");
  EXPECT_EQ(storedGrouping("FACTURA", "B"), "");
}

TEST_P(ReportDefinitions, AnUnknownGroupingIsPickedFromTheGroupingList) {
  grouping("DESC", "DESCUENTOS");
  grouping("HEXT", "HORAS EXTRA");
  // The list is closed the first time to show that the focus returns to the entry, and a different
  // unknown code then opens it again. DESC sorts before HEXT, so row 2 is HEXT.
  runScript(insertColumn("FACTURA", "A",
                         "type ?CRGF:AGRUPA_NG \"ZZZZ\"\n"
                         "window \"Agrupacion de Conceptos \"\n"
                         "expect visible ?Select:2\n"
                         "press ?Close\n"
                         "window \"Registro de Informes Columnarios\"\n"
                         "expect focus ?CRGF:AGRUPA_NG\n"
                         "type ?CRGF:AGRUPA_NG \"ZZZY\"\n"
                         "window \"Agrupacion de Conceptos \"\n"
                         "select ?BROWSE:1 2\n"
                         "press ?Select:2\n"
                         "window \"Registro de Informes Columnarios\"\n"
                         "expect ?CRGF:AGRUPA_NG \"HEXT\"\n") +
            "press ?OK\nwindow \"Definicion de Informes Columnarios\"\nclose\n");
  EXPECT_EQ(storedGrouping("FACTURA", "A"), "HEXT");
}

TEST_P(ReportDefinitions, TheLookupButtonOpensTheGroupingListEvenForABlankGrouping) {
  grouping("DESC", "DESCUENTOS");
  grouping("HEXT", "HORAS EXTRA");
  // The grouping is never typed: the button alone opens the list. Closing it leaves the entry
  // blank, and the second visit takes row 1, DESC.
  runScript(insertColumn("FACTURA", "A",
                         "press ?CallLookup\n"
                         "window \"Agrupacion de Conceptos \"\n"
                         "press ?Close\n"
                         "window \"Registro de Informes Columnarios\"\n"
                         "expect ?CRGF:AGRUPA_NG \"\"\n"
                         "press ?CallLookup\n"
                         "window \"Agrupacion de Conceptos \"\n"
                         "select ?BROWSE:1 1\n"
                         "press ?Select:2\n"
                         "window \"Registro de Informes Columnarios\"\n"
                         "expect ?CRGF:AGRUPA_NG \"DESC\"\n") +
            "press ?OK\nwindow \"Definicion de Informes Columnarios\"\nclose\n");
  EXPECT_EQ(storedGrouping("FACTURA", "A"), "DESC");
}

TEST_P(ReportDefinitions, ReportAndColumnAreRequired) {
  struct Case {
    const char* name;
    const char* report;
    const char* code;
    const char* message;
    const char* focus;
  } cases[] = {
      {"no report", "", "A", "Debe indicar un valor en Tipo de Definicion", "?CRGF:TIPO"},
      {"no column", "FACTURA", "", "Debe indicar un valor en Renglon", "?CRGF:RENGLON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = "call TEVR:FRMCRGF@F request 1\nwindow \"Registro de Informes Columnarios\"\n";
    // An empty text starts with its terminator, so the step is left out and the required entry
    // stays untouched.
    if (*c.report) script += std::string("type ?CRGF:TIPO \"") + c.report + "\"\n";
    if (*c.code) script += std::string("type ?CRGF:RENGLON \"") + c.code + "\"\n";
    // The answer to the message is queued ahead of the OK that brings it up. Cancel then ends the
    // form with response 2, so the next case starts with no window open.
    script += std::string("answer OK\npress ?OK\nexpect message \"") + c.message + "\"\nexpect focus " + c.focus +
              "\npress ?Cancel\nexpect response 2\n";
    runScript(script);
    // The key is looked up with its blank part as given, so a column saved with that blank would
    // be found here.
    EXPECT_EQ(storedGrouping(c.report, c.code), "?") << "a column was saved";
  }
}

TEST_P(ReportDefinitions, TheLocatorFindsTheFirstColumnOfAReportIgnoringCase) {
  column("BALANCE", "A", "UNO", "");
  column("FACTURA", "B", "DOS", "");
  // Added after column B on purpose: the list has to show A first, so its order comes from the key
  // and not from the order of adding.
  column("FACTURA", "A", "TRES", "");
  column("NOMINA", "A", "CUATRO", "");
  // The rows are BALANCE A, FACTURA A, FACTURA B and NOMINA A. Typing "factura" goes to row 2, the
  // first of that report; no report starts with "g", so the locator goes on to the next one,
  // NOMINA in row 4.
  runScript(R"(
call TEVR:BRWCRGF@F request 0
window "Definicion de Informes Columnarios"
expect rows ?BROWSE:1 4
expect row ?BROWSE:1 2 "FACTURA|A|TRES"
type ?CRGF:TIPO "factura"
expect highlighted ?BROWSE:1 2
type ?CRGF:TIPO "g"
expect highlighted ?BROWSE:1 4
close
)");
}

// The delete button sits after the tab, apart from insert and change; the
// delete right governs it all the same.
TEST_P(ReportDefinitions, TheDeleteRightGovernsTheDeleteButtonAfterTheTab) {
  column("FACTURA", "A", "UNO", "");
  {
    tevra::test::FakeStore store({true, true, true, false, false});  // everything but delete
    tevra::test::StoreScope scope(&store);
    runScript(R"(
call TEVR:BRWCRGF@F request 0
window "Definicion de Informes Columnarios"
expect hidden ?Delete:3
expect visible ?Insert:3
expect visible ?Change:3
close
)");
  }
  // The restricted store went out of scope with the block above, so the same column can now be
  // deleted. The Yes is queued before OK, which asks for confirmation in the delete form.
  runScript(R"(
call TEVR:BRWCRGF@F request 0
window "Definicion de Informes Columnarios"
expect visible ?Delete:3
press ?Delete:3
window "Registro de Informes Columnarios"
answer Yes
press ?OK
window "Definicion de Informes Columnarios"
expect rows ?BROWSE:1 0
close
)");
}

TEVRA_DB_TEST_SUITE(ReportDefinitions);

}  // namespace
