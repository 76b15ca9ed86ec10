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
  int caseRule;  // of both locators
};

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

const char* const descriptions[] = {"MEDIO", "ZETA", "ALFA"};

std::string q(const std::string& text) { return display::quote(text); }
std::string label(const char* field) { return std::string("?") + field; }

std::string lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// The lines that check the form is up for `request`: its title and the
// request text, in the status bar or, for the work types, in the title.
std::string formFor(const Catalog& c, int request) {
  std::string text = request == 1 ? c.insertText : request == 2 ? c.changeText : request == 6 ? "View Record" : "";
  if (c.textInTitle) return "window " + q(text) + "\n";
  return "window " + q(c.formTitle) + "\nexpect status 2 " + q(text) + "\n";
}

gadu::Field& field(const char* name) {
  gadu::Field* f = gadu::findField(name);
  if (!f) throw std::logic_error(std::string("no field ") + name);
  return *f;
}

gadu::Key codeKey(const Catalog& c) { return gadu::Key(&gadu::access(c.table).record(), c.codeKey); }

// Loads the row of `code` into the table's buffer; false when there is none.
bool fetch(const Catalog& c, const std::string& code) {
  field(c.code) = code;
  return gadu::access(c.table).TryFetch(codeKey(c)) == gadu::Benign;
}

class Catalogs : public tevra::test::DbTest {
 protected:
  // The three sample rows of every catalog.
  static void samples(const Catalog& c) {
    gadu::FileManager& f = gadu::access(c.table);
    for (int i = 0; i < 3; ++i) {
      f.PrimeRecord();
      field(c.code) = c.codes[static_cast<std::size_t>(i)];
      field(c.description) = descriptions[i];
      ASSERT_EQ(f.TryInsert(), gadu::Benign) << f.errorText();
    }
  }
};

TEST_P(Catalogs, InsertChangeAndDeleteFromTheList) {
  for (const Catalog& c : catalogs) {
    SCOPED_TRACE(c.table);
    samples(c);
    const std::string code = c.codes[3], codeLabel = label(c.code), descLabel = label(c.description);
    const std::string list = "window " + q(c.listTitle) + "\n";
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
    EXPECT_FALSE(fetch(c, code));
    ASSERT_TRUE(fetch(c, c.codes[1]));
    EXPECT_EQ(field(c.description).clip(), "ZETA");
  }
}

TEST_P(Catalogs, SelectModeLeavesTheChosenRowInTheBuffer) {
  for (const Catalog& c : catalogs) {
    SCOPED_TRACE(c.table);
    samples(c);
    const std::string call = "call " + std::string(c.list), list = "window " + q(c.listTitle) + "\n";
    runScript(call + " request 0\n" + list + "expect hidden ?Select:2\nclose\n");
    field(c.code) = "";
    runScript(call + " request 4\n" + list +
              "expect visible ?Select:2\n"
              "select ?BROWSE:1 2\n"
              "press ?Select:2\n"
              "expect response 1\n");
    EXPECT_EQ(field(c.code).clip(), c.codes[1]);
    EXPECT_EQ(field(c.description).clip(), "ZETA");
    runScript(call + " request 4\n" + list +
              "select ?BROWSE:1 3\n"
              "press ?Close\n"
              "expect response 2\n");
  }
}

// The first tab sorts by code, the second by description; lower case finds
// capitals only where the locators ignore case (everywhere but in the
// withholding classes, where it goes past every row to the last one).
TEST_P(Catalogs, TabsChooseTheSortOrderAndLocatorsFollowTheCaseRule) {
  for (const Catalog& c : catalogs) {
    SCOPED_TRACE(c.table);
    samples(c);
    const std::string found = c.caseRule == 1 ? "2" : "3";
    const std::string codes[] = {c.codes[0], c.codes[1], c.codes[2]};
    runScript("call " + std::string(c.list) + " request 0\nwindow " + q(c.listTitle) + "\n" +  //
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
    tevra::test::otherUser([&] {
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
    ASSERT_TRUE(fetch(c, c.codes[0]));
    runScript("call " + std::string(c.form) + " request 6\n" + formFor(c, 6) +  //
              "type " + label(c.description) + " \"OTRA COSA\"\n" +            //
              "press ?OK\n"
              "expect nowindow\n"
              "expect response 2\n");
    ASSERT_TRUE(fetch(c, c.codes[0]));
    EXPECT_EQ(field(c.description).clip(), "MEDIO");
  }
}

TEVRA_DB_TEST_SUITE(Catalogs);

}  // namespace
