// The reference catalogs of dismissal causes, trades, withholding classes,
// clients and work types through the scripted display, on both engines:
// first what the five share, driven by one table of catalogs, then the rule
// each one has of its own.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <stdexcept>
#include <string>

#include "gadu/tables/catalogs.h"
#include "support/dbtest.h"
#include "tevra/catalogs/catalogs.h"
#include "tevra/frame/module.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::runScript;

// Runs five catalog lists and their forms through scripts assembled from one table of names, then
// tests the rules that single catalogs add. The shared tests loop over `catalogs`, seed rows with
// samples where they need them, build script text with q, label and formFor, and read results back
// through fetch and field. The record buffers are shared between a test and the procedures it
// calls. A test therefore loads a row before it opens a change, delete or view form directly, and
// fetches again before it judges what was stored.
struct Catalog {
  const char* table;  // "CDS"
  const char* list;   // exported symbols
  const char* form;
  const char* listTitle;
  const char* formTitle;
  const char* insertText;
  const char* changeText;
  bool textInTitle;     // the request text replaces the form's title
  const char* code;     // "CDS:CDG_CDS": field, and with "?" the label
  const char* description;
  const char* codeKey;  // "CDSLLAVE"
  // Sample codes in code order; the fourth is the one inserted through the
  // form. Their rows get the descriptions MEDIO, ZETA and ALFA.
  std::array<const char*, 4> codes;
  // With 1 the tab test expects a lower-case entry to find capitals, and with 0 it expects no
  // match.
  int caseRule;  // of both locators
};

// The initializers are positional, so a new member of Catalog needs a value at the same place in
// each row. The two withholding request texts stop in mid-word at 39 characters; scripts compare
// them with the status bar as they stand, so completing the word here would make the forms' checks
// fail.
const Catalog catalogs[] = {
    {"CDS", "TEVR:BRWCDS@F", "TEVR:FRMCDS@F", "Causales de Despido", "Registro de Causales de Despido",
     "Insertando Causales de Despido", "Cambiando Causales de Despido", false, "CDS:CDG_CDS", "CDS:DSC_CDS",
     "CDSLLAVE", {"AC", "BC", "CC", "DC"}, 1},
    {"OFC", "TEVR:BRWOFC@F", "TEVR:FRMOFC@F", "Oficios", "Registro de Oficios", "Insertando Oficios",
     "Cambiando Oficios", false, "OFC:CDG_OFC", "OFC:DSC_OFC", "OFCLLAVE", {"AOF", "BOF", "COF", "DOF"}, 1},
    {"TRFM", "TEVR:BRWTRFM@F", "TEVR:FRMTRFM@F", "Consulta de Tabla de Retencion en la Fuente",
     "Registro de Tabla de Retencion en la Fuente", "Insertando Tabla de Retencion en la Fue",
     "Cambiando Tabla de Retencion en la Fuen", false, "TRFM:CDG_TRF", "TRFM:DSC_TRF", "TRFMLLAVE",
     {"AR", "BR", "CR", "DR"}, 0},
    {"CLI", "TEVR:BRWCLI@F", "TEVR:FRMCLI@F", "Clientes", "Registro de Clientes", "Insertando Clientes",
     "Cambiando Clientes", false, "CLI:IDF_CLI", "CLI:APL_NMB", "CLILLAVE", {"A800", "B800", "C800", "D800"}, 1},
    {"TIO", "TEVR:BRWTIO@F", "TEVR:FRMTIO@F", "Tipos de Obra", "Registro de Tipos de Obra", "Adding a TIO Record",
     "Changing a TIO Record", true, "TIO:TIP_OBR", "TIO:DSCTIO", "TIOLLAVE", {"A", "B", "C", "D"}, 1},
};

// Chosen so that the description order differs from the code order. Sorted by description the
// sample rows come out as ALFA, MEDIO, ZETA, which are rows 3, 1 and 2 by code, so a tab that did
// not sort again would be noticed.
const char* const descriptions[] = {"MEDIO", "ZETA", "ALFA"};

// Titles and values contain spaces and bars, so they go into a script quoted, as one argument.
std::string q(const std::string& text) { return display::quote(text); }
std::string label(const char* field) { return std::string("?") + field; }

// The cast to unsigned char is needed because std::tolower has undefined behaviour for negative
// values, which a plain char above 127 can be.
std::string lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// The lines that check the form is up for `request`: its title and the
// request text, in the status bar or, for the work types, in the title.
std::string formFor(const Catalog& c, int request) {
  // Request 3 falls through to the empty text, so a delete form is expected to show nothing in its
  // second status zone.
  std::string text = request == 1 ? c.insertText : request == 2 ? c.changeText : request == 6 ? "View Record" : "";
  // The request text takes the place of formTitle here, so no status line is added. For request 3
  // this gives a window with an empty title.
  if (c.textInTitle) return "window " + q(text) + "\n";
  return "window " + q(c.formTitle) + "\nexpect status 2 " + q(text) + "\n";
}

// Gives the live field of the record buffer, so assigning to the result changes the buffer. An
// unknown name throws with that name in the message, so a misspelt entry in `catalogs` is reported
// instead of dereferencing null.
gadu::Field& field(const char* name) {
  gadu::Field* f = gadu::findField(name);
  if (!f) throw std::logic_error(std::string("no field ") + name);
  return *f;
}

// Ties the key, found by its name, to the table's own record buffer, so a fetch through it
// searches for whatever that buffer holds at the time.
gadu::Key codeKey(const Catalog& c) { return gadu::Key(&gadu::access(c.table).record(), c.codeKey); }

// Loads the row of `code` into the table's buffer; false when there is none.
bool fetch(const Catalog& c, const std::string& code) {
  // The code must be in the buffer before the fetch, since the key takes its value from there. The
  // buffer's previous code is lost even when no row is found.
  field(c.code) = code;
  return gadu::access(c.table).TryFetch(codeKey(c)) == gadu::Benign;
}

class Catalogs : public tevra::test::DbTest {
 protected:
  // The three sample rows of every catalog.
  static void samples(const Catalog& c) {
    // One file manager serves all three inserts, and its errorText explains a failed one.
    gadu::FileManager& f = gadu::access(c.table);
    for (int i = 0; i < 3; ++i) {
      // Priming comes before the assignments, so nothing it puts into the buffer can overwrite the
      // code and description set below.
      f.PrimeRecord();
      field(c.code) = c.codes[static_cast<std::size_t>(i)];
      field(c.description) = descriptions[i];
      ASSERT_EQ(f.TryInsert(), gadu::Benign) << f.errorText();
    }
  }
};

TEST_P(Catalogs, InsertChangeAndDeleteFromTheList) {
  // The catalogs use separate tables, so each pass starts with its own three rows although all
  // five run in one test and one database.
  for (const Catalog& c : catalogs) {
    // Adds the table name to any failure below, which would otherwise not tell which of the five
    // catalogs was running.
    SCOPED_TRACE(c.table);
    samples(c);
    // The fourth code sorts after the three samples, so the new row must appear as row 4 and the
    // earlier rows keep their places.
    const std::string code = c.codes[3], codeLabel = label(c.code), descLabel = label(c.description);
    const std::string list = "window " + q(c.listTitle) + "\n";
    // One row goes through its whole life: inserted as row 4, given a new description, then
    // deleted. The first delete is answered No, and the form must still be up with nothing
    // removed; the second is answered Yes. Afterwards the list is back to three rows and ends with
    // the third sample, for instance "CC|ALFA" in the first catalog.
    runScript("call " + std::string(c.list) + " request 0\n" + list +  //
              "expect rows ?BROWSE:1 3\n"
              "press ?Insert:3\n" +
              formFor(c, 1) +                                           //
              "type " + codeLabel + " " + q(code) + "\n" +              //
              "type " + descLabel + " \"NUEVO\"\n"
              "press ?OK\n" +
              list +  //
              "expect rows ?BROWSE:1 4\n"
              "expect row ?BROWSE:1 4 " +
              q(code + "|NUEVO") + "\n" +  //
              "select ?BROWSE:1 4\n"
              "press ?Change:3\n" +
              formFor(c, 2) + "expect " + codeLabel + " " + q(code) + "\n" +  //
              "type " + descLabel + " \"NUEVO CAMBIADO\"\n"
              "press ?OK\n" +
              list + "expect row ?BROWSE:1 4 " + q(code + "|NUEVO CAMBIADO") + "\n" +  //
              "select ?BROWSE:1 4\n"
              "press ?Delete:3\n" +
              formFor(c, 3) +  //
              "answer No\n"
              "press ?OK\n"
              "expect message \"¿Está seguro de que desea borrar este registro?\"\n"
              "expect caption \"Confirmar borrado\"\n" +
              formFor(c, 3) +  //
              "answer Yes\n"
              "press ?OK\n" +
              list +  //
              "expect rows ?BROWSE:1 3\n"
              "expect row ?BROWSE:1 3 " +
              q(std::string(c.codes[2]) + "|ALFA") + "\n" +  //
              "close\n"
              "expect response 2\n");
    // The list could simply have dropped the row from view, so the table itself is asked whether
    // it is gone.
    EXPECT_FALSE(fetch(c, code));
    // A neighbouring sample is read as well, to show that the change and the delete touched the
    // new row alone.
    ASSERT_TRUE(fetch(c, c.codes[1]));
    EXPECT_EQ(field(c.description).clip(), "ZETA");
  }
}

TEST_P(Catalogs, SelectModeLeavesTheChosenRowInTheBuffer) {
  for (const Catalog& c : catalogs) {
    SCOPED_TRACE(c.table);
    samples(c);
    const std::string call = "call " + std::string(c.list), list = "window " + q(c.listTitle) + "\n";
    // Outside select mode the Select button has to be hidden. This run comes first, and the one
    // after it checks the same button under request 4.
    runScript(call + " request 0\n" + list + "expect hidden ?Select:2\nclose\n");
    // Seeding and browsing leave codes in the buffer, so it is blanked to make sure the code found
    // later was put there by Select.
    field(c.code) = "";
    runScript(call + " request 4\n" + list +
              "expect visible ?Select:2\n"
              "select ?BROWSE:1 2\n"
              "press ?Select:2\n"
              "expect response 1\n");
    // Row 2 by code is the second sample. Checking the description too shows that the buffer holds
    // the rest of the row and not just its key.
    EXPECT_EQ(field(c.code).clip(), c.codes[1]);
    EXPECT_EQ(field(c.description).clip(), "ZETA");
    // Choosing the row directly must end the list with 1 just as Select does, without pressing the
    // button.
    runScript(call + " request 4\n" + list +
              "choose ?BROWSE:1 3\n"
              "expect response 1\n");
    EXPECT_EQ(field(c.code).clip(), c.codes[2]);
    // Highlighting a row is not a choice: Close still answers 2.
    runScript(call + " request 4\n" + list +
              "select ?BROWSE:1 3\n"
              "press ?Close\n"
              "expect response 2\n");
  }
}

// Opened with request 6 a list shows its update buttons, but they call
// nothing, and it has no Select.
TEST_P(Catalogs, AListInViewModeOnlyShows) {
  for (const Catalog& c : catalogs) {
    SCOPED_TRACE(c.table);
    samples(c);
    const std::string list = "window " + q(c.listTitle) + "\n";
    std::string t = runScript("call " + std::string(c.list) + " request 6\n" + list +
                              "expect hidden ?Select:2\n"
                              "press ?Insert:3\n" +
                              list + "select ?BROWSE:1 2\npress ?Change:3\n" + list + "press ?Delete:3\n" + list +
                              "expect rows ?BROWSE:1 3\n"
                              "close\n"
                              "expect response 2\n");
    // The transcript has an "open " entry for a window that opens. The first belongs to the list,
    // and a second one would mean that a button had brought up a form in spite of view mode.
    std::size_t first = t.find("open ");
    EXPECT_EQ(t.find("open ", first + 1), std::string::npos) << t;
  }
}

// The window opens on its list. The first tab sorts by code, the second by
// description; lower case finds capitals only where the locators ignore
// case (everywhere but in the withholding classes, where it goes past every
// row to the last one).
TEST_P(Catalogs, TabsChooseTheSortOrderAndLocatorsFollowTheCaseRule) {
  for (const Catalog& c : catalogs) {
    SCOPED_TRACE(c.table);
    samples(c);
    // In the first catalog "bc" finds BC, row 2. In the withholding classes "br" sorts after AR,
    // BR and CR alike, so the last row, 3, is highlighted. The same number serves the description
    // tab, where "medio" meets ALFA, MEDIO, ZETA: row 2 when case is ignored, row 3 when it is
    // not.
    const std::string found = c.caseRule == 1 ? "2" : "3";
    // Held as std::string so that adding a literal such as "|MEDIO" joins text; two plain
    // character pointers cannot be added.
    const std::string codes[] = {c.codes[0], c.codes[1], c.codes[2]};
    runScript("call " + std::string(c.list) + " request 0\nwindow " + q(c.listTitle) + "\n" +  //
              "expect focus ?BROWSE:1\n"
              "expect tab ?CURRENTTAB 1\n"
              "expect row ?BROWSE:1 1 " +
              q(codes[0] + "|MEDIO") + "\n" +                             //
              "expect row ?BROWSE:1 3 " + q(codes[2] + "|ALFA") + "\n" +  //
              "type " + label(c.code) + " " + q(lower(codes[1])) + "\n" +  //
              "expect highlighted ?BROWSE:1 " + found + "\n" +             //
              "tab ?CURRENTTAB 2\n"
              "expect row ?BROWSE:1 1 " +
              q(codes[2] + "|ALFA") + "\n" +                              //
              "expect row ?BROWSE:1 2 " + q(codes[0] + "|MEDIO") + "\n" + //
              "expect row ?BROWSE:1 3 " + q(codes[1] + "|ZETA") + "\n" +  //
              "type " + label(c.description) + " \"medio\"\n" +           //
              "expect highlighted ?BROWSE:1 " + found + "\n" +             //
              "type " + label(c.description) + " \"MEDIO\"\n" +           //
              "expect highlighted ?BROWSE:1 2\n"
              "tab ?CURRENTTAB 1\n"
              "expect row ?BROWSE:1 1 " +
              q(codes[0] + "|MEDIO") + "\n" +  //
              "close\n");
  }
}

// The history key recalls what the last record saved in this thread held;
// before any save in the thread it recalls blanks.
TEST_P(Catalogs, FieldRecallBringsBackTheLastSavedValues) {
  for (const Catalog& c : catalogs) {
    SCOPED_TRACE(c.table);
    const std::string codeLabel = label(c.code), descLabel = label(c.description), code = c.codes[0];
    // Running as another user gives each catalog a start without earlier saves, which the first
    // two History keys confirm by bringing back empty text.
    tevra::test::otherUser([&] {
      // The first call saves a record and the second opens a fresh insert. Its description is
      // checked to be empty before the History key is pressed, so "RECORDADA" must come from the
      // recall and not from text left in the field.
      runScript("call " + std::string(c.form) + " request 1\n" + formFor(c, 1) +  //
                "key " + codeLabel + " History\n" +                              //
                "expect " + codeLabel + " \"\"\n" +                              //
                "key " + descLabel + " History\n" +                              //
                "expect " + descLabel + " \"\"\n" +                              //
                "type " + codeLabel + " " + q(code) + "\n" +                     //
                "type " + descLabel + " \"RECORDADA\"\n"
                "press ?OK\n"
                "expect response 1\n"
                "call " +
                c.form + " request 1\n" + formFor(c, 1) +  //
                "expect " + descLabel + " \"\"\n" +        //
                "key " + descLabel + " History\n" +        //
                "expect " + descLabel + " \"RECORDADA\"\n" +  //
                "key " + codeLabel + " History\n" +        //
                "expect " + codeLabel + " " + q(code) + "\n" +  //
                "press ?Cancel\n"
                "expect response 2\n");
    });
  }
}

TEST_P(Catalogs, ViewModeSavesNothingAndAnswersTwoEvenAfterOk) {
  for (const Catalog& c : catalogs) {
    SCOPED_TRACE(c.table);
    samples(c);
    // The form is called directly, without a list to pick the row, so the row to show has to be in
    // the buffer already.
    ASSERT_TRUE(fetch(c, c.codes[0]));
    runScript("call " + std::string(c.form) + " request 6\n" + formFor(c, 6) +  //
              "type " + label(c.description) + " \"OTRA COSA\"\n" +            //
              "press ?OK\n"
              "expect nowindow\n"
              "expect response 2\n");
    // The typed text may still be in the buffer, so the row is read again before its description
    // is compared.
    ASSERT_TRUE(fetch(c, c.codes[0]));
    EXPECT_EQ(field(c.description).clip(), "MEDIO");
  }
}

// ---- the rules of one catalog each --------------------------------------------------

void trade(const char* code, const char* name, const char* type) {
  // Inserts straight through the file manager, so a type can be stored that the form would have
  // replaced on saving.
  ACCESS_OFC.PrimeRecord();
  OFC.CDG_OFC = code;
  OFC.DSC_OFC = name;
  OFC.TIP_OFC = type;
  ASSERT_EQ(ACCESS_OFC.TryInsert(), gadu::Benign) << ACCESS_OFC.errorText();
}

// Returns "(none)" for a missing row, so that a lookup that failed cannot be mistaken for a trade
// with a blank type.
std::string storedTradeType(const char* code) {
  OFC.CDG_OFC = code;
  if (ACCESS_OFC.TryFetch(OFC.OFCLLAVE) != gadu::Benign) return "(none)";
  return OFC.TIP_OFC.clip();
}

TEST_P(Catalogs, ANewTradeIsAdministrativo) {
  // The three inserts separate the default from the recall. The form starts at "D" each time, even
  // after "AYU" was saved with "A", and that "A" comes back only when the History key is pressed.
  runScript(R"(
call TEVR:BRWOFC@F request 0
window "Oficios"
press ?Insert:3
window "Registro de Oficios"
expect ?OFC:TIP_OFC "D"
type ?OFC:CDG_OFC "ALB"
type ?OFC:DSC_OFC "ALBAÑIL"
press ?OK
window "Oficios"
press ?Insert:3
window "Registro de Oficios"
expect ?OFC:TIP_OFC "D"
type ?OFC:CDG_OFC "AYU"
type ?OFC:DSC_OFC "AYUDANTE"
choose ?OFC:TIP_OFC "Ayudante"
press ?OK
window "Oficios"
expect row ?BROWSE:1 1 "ALB|ALBAÑIL|D"
expect row ?BROWSE:1 2 "AYU|AYUDANTE|A"
press ?Insert:3
window "Registro de Oficios"
expect ?OFC:TIP_OFC "D"
key ?OFC:TIP_OFC History
expect ?OFC:TIP_OFC "A"
press ?Cancel
window "Oficios"
close
)");
  EXPECT_EQ(storedTradeType("ALB"), "D");
  EXPECT_EQ(storedTradeType("AYU"), "A");
}

TEST_P(Catalogs, ATradeStoredAsCShowsAdministrativoAndIsSavedAsD) {
  // "C" is planted in the table directly, and the list must show it unchanged while the form shows
  // "D".
  trade("SEC", "SECRETARIA", "C");
  OFC.CDG_OFC = "SEC";
  ASSERT_EQ(ACCESS_OFC.TryFetch(OFC.OFCLLAVE), gadu::Benign);
  runScript(R"(
call TEVR:FRMOFC@F request 6
window "Registro de Oficios"
expect ?OFC:TIP_OFC "D"
press ?OK
expect response 2
)");
  // Viewing displays "D" but must not write it, so the stored type is still "C" after OK.
  EXPECT_EQ(storedTradeType("SEC"), "C");
  // Nothing is typed in the change form. Pressing OK alone is enough to store the displayed "D" in
  // place of "C".
  runScript(R"(
call TEVR:BRWOFC@F request 0
window "Oficios"
expect row ?BROWSE:1 1 "SEC|SECRETARIA|C"
press ?Change:3
window "Registro de Oficios"
expect status 2 "Cambiando Oficios"
expect ?OFC:TIP_OFC "D"
press ?OK
window "Oficios"
expect row ?BROWSE:1 1 "SEC|SECRETARIA|D"
close
)");
  EXPECT_EQ(storedTradeType("SEC"), "D");
}

TEST_P(Catalogs, ANegativeWithholdingPercentageKeepsItsSignAndTwoDecimals) {
  // The value is followed through every place that formats it: "-2.5" becomes "-2.50" in the
  // field, and the same text must return in the list row, in the change form and from the History
  // key.
  runScript(R"(
call TEVR:BRWTRFM@F request 0
window "Consulta de Tabla de Retencion en la Fuente"
press ?Insert:3
window "Registro de Tabla de Retencion en la Fuente"
expect status 2 "Insertando Tabla de Retencion en la Fue"
type ?TRFM:CDG_TRF "07"
type ?TRFM:DSC_TRF "DEVOLUCION"
type ?TRFM:PRC_RFT "-2.5"
expect ?TRFM:PRC_RFT "-2.50"
press ?OK
window "Consulta de Tabla de Retencion en la Fuente"
expect row ?BROWSE:1 1 "07|DEVOLUCION|-2.50"
press ?Change:3
window "Registro de Tabla de Retencion en la Fuente"
expect status 2 "Cambiando Tabla de Retencion en la Fuen"
expect ?TRFM:PRC_RFT "-2.50"
press ?Cancel
window "Consulta de Tabla de Retencion en la Fuente"
press ?Insert:3
window "Registro de Tabla de Retencion en la Fuente"
key ?TRFM:PRC_RFT History
expect ?TRFM:PRC_RFT "-2.50"
press ?Cancel
window "Consulta de Tabla de Retencion en la Fuente"
close
)");
  TRFM.CDG_TRF = "07";
  ASSERT_EQ(ACCESS_TRFM.TryFetch(TRFM.TRFMLLAVE), gadu::Benign);
  // The stored number is compared as well, because a sign or decimal lost in storage is a
  // different failure from one lost in display.
  EXPECT_DOUBLE_EQ(TRFM.PRC_RFT.real(), -2.5);
}

// The search resumes one character after each hit, so overlapping matches count separately: "aa"
// occurs twice in "aaa".
int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The whole transcript entry of the warning, with caption, icon and buttons, so a box that differs
// in any of these is not counted.
const char* const clientWarning =
    "message \"Se intenta Cambiar Codigo de Cliente\" caption \"Atencion\" icon information buttons OK default OK";

// Stores the client without its form, so that no warning can come from the setup.
void client(const char* id, const char* name) {
  ACCESS_CLI.PrimeRecord();
  CLI.IDF_CLI = id;
  CLI.APL_NMB = name;
  ASSERT_EQ(ACCESS_CLI.TryInsert(), gadu::Benign) << ACCESS_CLI.errorText();
}

// A message box that nobody answers fails the script: each step that could
// warn wrongly is followed by no answer.
TEST_P(Catalogs, ChangingAClientsCodeWarnsOncePerAcceptanceAndSavesTheNewCode) {
  client("800123456", "CONSTRUCTORA ANDINA S.A.");
  // Typing the stored code 800123456 again raises nothing. 800999999 warns once and 800123457
  // warns again, although the code had already been changed by then. The final OK saves without a
  // third warning.
  std::string t = runScript(R"(
call TEVR:BRWCLI@F request 0
window "Clientes"
press ?Change:3
window "Registro de Clientes"
type ?CLI:IDF_CLI "800123456"
type ?CLI:APL_NMB "CONSTRUCTORA ANDINA"
type ?CLI:IDF_CLI "800999999"
answer OK
type ?CLI:IDF_CLI "800123457"
answer OK
window "Registro de Clientes"
expect ?CLI:IDF_CLI "800123457"
press ?OK
window "Clientes"
expect rows ?BROWSE:1 1
expect row ?BROWSE:1 1 "800123457|CONSTRUCTORA ANDINA"
close
)");
  // The first count takes the exact warning and the second any message at all. Both being 2 means
  // that no other box appeared.
  EXPECT_EQ(count(t, clientWarning), 2) << t;
  EXPECT_EQ(count(t, "message "), 2) << t;
  // The old code must be gone and the new one present, which shows that the change renamed the
  // client's row instead of adding a second one.
  CLI.IDF_CLI = "800123456";
  EXPECT_NE(ACCESS_CLI.TryFetch(CLI.CLILLAVE), gadu::Benign);
  CLI.IDF_CLI = "800123457";
  ASSERT_EQ(ACCESS_CLI.TryFetch(CLI.CLILLAVE), gadu::Benign);
  EXPECT_EQ(CLI.APL_NMB.clip(), "CONSTRUCTORA ANDINA");
}

TEST_P(Catalogs, InsertingOrViewingAClientNeverWarns) {
  client("800123456", "CONSTRUCTORA ANDINA S.A.");
  // A new client's code is typed twice with different values, which in a change form would have
  // raised the warning.
  std::string t = runScript(R"(
call TEVR:FRMCLI@F request 1
window "Registro de Clientes"
type ?CLI:IDF_CLI "860000002"
type ?CLI:APL_NMB "INVERSIONES BOGOTA LTDA"
type ?CLI:IDF_CLI "860000003"
press ?OK
expect response 1
)");
  // Loads the stored client for the view form, since the insert above left another record in the
  // buffer.
  CLI.IDF_CLI = "800123456";
  ASSERT_EQ(ACCESS_CLI.TryFetch(CLI.CLILLAVE), gadu::Benign);
  // Appending to the first transcript lets the single count below cover both the insert and the
  // view.
  t += runScript(R"(
call TEVR:FRMCLI@F request 6
window "Registro de Clientes"
expect status 2 "View Record"
type ?CLI:IDF_CLI "800999999"
press ?OK
expect response 2
)");
  EXPECT_EQ(count(t, "message "), 0) << t;
  // The insert must have saved the second code typed, and the viewed client must still be found
  // under its old code.
  CLI.IDF_CLI = "860000003";
  EXPECT_EQ(ACCESS_CLI.TryFetch(CLI.CLILLAVE), gadu::Benign);
  CLI.IDF_CLI = "800123456";
  EXPECT_EQ(ACCESS_CLI.TryFetch(CLI.CLILLAVE), gadu::Benign);
}

TEST_P(Catalogs, TheWorkTypeFormShowsItsRequestInTheTitle) {
  ACCESS_TIO.PrimeRecord();
  TIO.TIP_OBR = "A";
  TIO.DSCTIO = "ADMINISTRACION DELEGADA";
  ASSERT_EQ(ACCESS_TIO.TryInsert(), gadu::Benign) << ACCESS_TIO.errorText();
  struct Case {
    int request;
    const char* title;
  };
  for (Case c : {Case{1, "Adding a TIO Record"}, Case{2, "Changing a TIO Record"}, Case{3, ""},
                 Case{6, "View Record"}}) {
    SCOPED_TRACE(c.request);
    // The form works on this same buffer, so the row is loaded afresh for each request.
    TIO.TIP_OBR = "A";
    ASSERT_EQ(ACCESS_TIO.TryFetch(TIO.TIOLLAVE), gadu::Benign);
    // The status zone stays empty for all four requests, as the text goes to the title alone.
    // Cancel leaves with 2 each time, so even the delete request keeps the row for the next pass.
    runScript("call TEVR:FRMTIO@F request " + std::to_string(c.request) + "\nexpect title " + q(c.title) +
              "\nexpect status 2 \"\"\npress ?Cancel\nexpect response 2\n");
  }
}

// TEST_P only defines the cases; gtest runs them once the suite is instantiated with its
// parameters, so this line has to stay.
TEVRA_DB_TEST_SUITE(Catalogs);

}  // namespace
