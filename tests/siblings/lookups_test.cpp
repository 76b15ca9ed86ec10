// The lookup lists and windows of the sibling modules, found by the name
// they are exported under and driven through the scripted display, on both
// engines.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "display/scripted.h"
#include "gadu/tables/globals.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "siblings/siblings.h"
#include "support/dbtest.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/procedure.h"

namespace {

using Row = std::vector<std::pair<const char*, const char*>>;  // field, value

gadu::Field& field(const std::string& name) {
  gadu::Field* f = gadu::findField(name);
  if (!f) throw std::logic_error("no field " + name);
  return *f;
}

void insert(const char* table, const Row& row) {
  gadu::FileManager& f = gadu::access(table);
  f.PrimeRecord();
  for (const auto& [name, value] : row) field(name) = value;
  ASSERT_EQ(f.TryInsert(), gadu::Benign) << table << ": " << f.errorText();
}

// Runs a script whose `call` steps go through tevra::CallExported, as the
// module's procedures call the siblings; answers the transcript.
std::string runScript(const std::string& script) {
  display::ScriptedDisplay d;
  display::DisplayScope scope(d);
  d.load(script, "test");
  try {
    d.runTopLevel([](const std::string& symbol, int request) {
      tevra::SetGlobalRequest(request);
      if (!tevra::CallExported(symbol)) ADD_FAILURE() << symbol << " not found";
      return tevra::GlobalResponse();
    });
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what() << "\n--- transcript ---\n" << d.transcript().text();
  }
  return d.transcript().text();
}

std::string q(const std::string& text) { return display::quote(text); }

struct Lookup {
  const char* symbol;
  const char* title;
  const char* table;
  std::vector<Row> rows;  // inserted out of order; shown in key order
  // The rows' key fields, and the key values of the rows in list order.
  std::vector<const char*> keyFields;
  std::vector<std::vector<const char*>> inOrder;
  const char* shownField;       // a field that is no key: the whole row comes back
  std::vector<const char*> shown;  // its values in list order
  const char* secondTabFirst = nullptr;  // the first cell of the first row on the second tab
};

const Lookup lookups[] = {
    {"PILO:SLCOBR", "Seleccionar Obra", "OBR",
     {{{"OBR:CDG_OBR", "OB2"}, {"OBR:DSC_OBR", "PUENTE NORTE"}, {"OBR:CIU_OBR", "05001"}},
      {{"OBR:CDG_OBR", "OB3"}, {"OBR:DSC_OBR", "ARCO"}, {"OBR:CIU_OBR", "11001"}},
      {{"OBR:CDG_OBR", "OB1"}, {"OBR:DSC_OBR", "EDIFICIO"}, {"OBR:CIU_OBR", "08001"}}},
     {"OBR:CDG_OBR"}, {{"OB1"}, {"OB2"}, {"OB3"}}, "OBR:DSC_OBR", {"EDIFICIO", "PUENTE NORTE", "ARCO"}, "OB3"},
    {"PILO:SLCCTT", "Seleccionar Contratista", "CTT",
     {{{"CTT:IDF_CTR", "C3"}, {"CTT:APL_NMB", "ARIAS ANA"}}, {{"CTT:IDF_CTR", "C1"}, {"CTT:APL_NMB", "PEREZ JUAN"}},
      {{"CTT:IDF_CTR", "C2"}, {"CTT:APL_NMB", "DIAZ PEDRO"}}},
     {"CTT:IDF_CTR"}, {{"C1"}, {"C2"}, {"C3"}}, "CTT:APL_NMB", {"PEREZ JUAN", "DIAZ PEDRO", "ARIAS ANA"}, "C3"},
    {"PILO:SLCCOB", "Seleccionar Obra del Contratista", "COB",
     {{{"COB:CDG_OBR", "OB2"}, {"COB:IDF_CTR", "C1"}, {"COB:CDG_OFC", "OF2"}},
      {{"COB:CDG_OBR", "OB1"}, {"COB:IDF_CTR", "C2"}, {"COB:CDG_OFC", "OF1"}},
      {{"COB:CDG_OBR", "OB3"}, {"COB:IDF_CTR", "C1"}, {"COB:CDG_OFC", "OF3"}}},
     {"COB:CDG_OBR", "COB:IDF_CTR"}, {{"OB1", "C2"}, {"OB2", "C1"}, {"OB3", "C1"}}, "COB:CDG_OFC",
     {"OF1", "OF2", "OF3"}},
    {"PILO:SLCSBCT", "Seleccionar Trabajador", "SBCT",
     {{{"SBCT:IDF_SBC", "300"}, {"SBCT:APL_NMB", "ARIAS LUIS"}}, {{"SBCT:IDF_SBC", "100"}, {"SBCT:APL_NMB", "GOMEZ ANA"}},
      {{"SBCT:IDF_SBC", "200"}, {"SBCT:APL_NMB", "MESA EVA"}}},
     {"SBCT:IDF_SBC"}, {{"100"}, {"200"}, {"300"}}, "SBCT:APL_NMB", {"GOMEZ ANA", "MESA EVA", "ARIAS LUIS"}, "300"},
    {"LIRB:BRWCTB", "Tipos de Contrato", "CTB",
     {{{"CTB:TP_CONTR", "FIJ"}, {"CTB:DESCRIPCION", "TERMINO FIJO"}},
      {{"CTB:TP_CONTR", "IND"}, {"CTB:DESCRIPCION", "INDEFINIDO"}}, {{"CTB:TP_CONTR", "OBR"}, {"CTB:DESCRIPCION", "OBRA"}}},
     {"CTB:TP_CONTR"}, {{"FIJ"}, {"IND"}, {"OBR"}}, "CTB:DESCRIPCION", {"TERMINO FIJO", "INDEFINIDO", "OBRA"}},
    {"NOM:BRWNOM", "Nominas", "NOM",
     {{{"NOM:TIPO_NOMINA", "02"}, {"NOM:NOMINA", "01"}, {"NOM:DESCRIPCION", "QUINCENAL"}},
      {{"NOM:TIPO_NOMINA", "01"}, {"NOM:NOMINA", "02"}, {"NOM:DESCRIPCION", "SEMANAL B"}},
      {{"NOM:TIPO_NOMINA", "01"}, {"NOM:NOMINA", "01"}, {"NOM:DESCRIPCION", "SEMANAL A"}}},
     {"NOM:TIPO_NOMINA", "NOM:NOMINA"}, {{"01", "01"}, {"01", "02"}, {"02", "01"}}, "NOM:DESCRIPCION",
     {"SEMANAL A", "SEMANAL B", "QUINCENAL"}},
    {"FENTA:BRWBCO", "Bancos", "BCO",
     {{{"BCO:BANCO", "07"}, {"BCO:DESCRIPCION", "BANCO SUR"}}, {{"BCO:BANCO", "01"}, {"BCO:DESCRIPCION", "BANCO NORTE"}},
      {{"BCO:BANCO", "05"}, {"BCO:DESCRIPCION", "BANCO CENTRO"}}},
     {"BCO:BANCO"}, {{"01"}, {"05"}, {"07"}}, "BCO:DESCRIPCION", {"BANCO NORTE", "BANCO CENTRO", "BANCO SUR"}},
};

void expectRow(const Lookup& l, std::size_t i) {
  for (std::size_t k = 0; k < l.keyFields.size(); ++k)
    EXPECT_EQ(field(l.keyFields[k]).clip(), l.inOrder[i][k]) << l.keyFields[k];
  EXPECT_EQ(field(l.shownField).clip(), l.shown[i]) << l.shownField;
}

class SiblingLookups : public tevra::test::DbTest {};

// Every list is a sibling's, not the module's; in select mode Select and a
// double click hand back the whole row in the table's buffer and answer 1,
// Close answers 2; outside select mode there is no Select. The second tab
// sorts by name.
TEST_P(SiblingLookups, EachListHandsBackTheChosenRowAndClosesWithTwo) {
  for (const Lookup& l : lookups) {
    SCOPED_TRACE(l.symbol);
    EXPECT_EQ(tevra::FindExport(l.symbol), nullptr);
    ASSERT_NE(siblings::FindProcedure(l.symbol), nullptr);
    for (const Row& r : l.rows) insert(l.table, r);
    const std::string call = std::string("call ") + l.symbol, window = "window " + q(l.title) + "\n";

    gadu::access(l.table).record().clear();
    runScript(call + " request 4\n" + window +
              "expect visible ?Select:2\n"
              "expect rows ?BROWSE:1 3\n"
              "select ?BROWSE:1 2\n"
              "press ?Select:2\n"
              "expect response 1\n");
    expectRow(l, 1);

    gadu::access(l.table).record().clear();
    runScript(call + " request 4\n" + window + "choose ?BROWSE:1 3\nexpect response 1\n");
    expectRow(l, 2);

    runScript(call + " request 4\n" + window + "select ?BROWSE:1 1\npress ?Close\nexpect response 2\n");
    std::string byTab;
    if (l.secondTabFirst) byTab = "tab ?CURRENTTAB 2\nexpect row ?BROWSE:1 1 " + q(l.secondTabFirst) + "\n";
    runScript(call + " request 0\n" + window + "expect hidden ?Select:2\n" + byTab + "close\nexpect response 2\n");
  }
}

// A worker's work is chosen among his contractor's assignments only, with
// the work's and the contractor's names; with no contractor given, all.
TEST_P(SiblingLookups, AssignmentsAreTheContractorsOwn) {
  insert("OBR", {{"OBR:CDG_OBR", "OB1"}, {"OBR:DSC_OBR", "EDIFICIO"}});
  insert("OBR", {{"OBR:CDG_OBR", "OB2"}, {"OBR:DSC_OBR", "PUENTE"}});
  insert("CTT", {{"CTT:IDF_CTR", "C1"}, {"CTT:APL_NMB", "PEREZ JUAN"}});
  insert("CTT", {{"CTT:IDF_CTR", "C2"}, {"CTT:APL_NMB", "DIAZ PEDRO"}});
  insert("COB", {{"COB:CDG_OBR", "OB1"}, {"COB:IDF_CTR", "C2"}});
  insert("COB", {{"COB:CDG_OBR", "OB2"}, {"COB:IDF_CTR", "C1"}});
  insert("COB", {{"COB:CDG_OBR", "OB9"}, {"COB:IDF_CTR", "C1"}});  // a work that is gone
  COB.clear();
  COB.IDF_CTR = "C1";
  runScript(R"(
call PILO:SLCCOB request 4
window "Seleccionar Obra del Contratista"
expect rows ?BROWSE:1 2
expect row ?BROWSE:1 1 "OB2|PUENTE|C1|PEREZ JUAN"
expect row ?BROWSE:1 2 "OB9||C1|PEREZ JUAN"
select ?BROWSE:1 1
press ?Select:2
expect response 1
)");
  EXPECT_EQ(COB.CDG_OBR.clip(), "OB2");
  EXPECT_EQ(COB.IDF_CTR.clip(), "C1");
  COB.clear();
  runScript(R"(
call PILO:SLCCOB request 4
window "Seleccionar Obra del Contratista"
expect rows ?BROWSE:1 3
expect row ?BROWSE:1 1 "OB1|EDIFICIO|C2|DIAZ PEDRO"
close
expect response 2
)");
}

// The bank comes back with the branch highlighted under it; a bank without
// branches leaves no branch.
TEST_P(SiblingLookups, ABankComesBackWithTheBranchChosenUnderIt) {
  insert("BCO", {{"BCO:BANCO", "01"}, {"BCO:DESCRIPCION", "BANCO NORTE"}});
  insert("BCO", {{"BCO:BANCO", "05"}, {"BCO:DESCRIPCION", "BANCO CENTRO"}});
  insert("BCU", {{"BCU:BANCO", "01"}, {"BCU:SUCURSAL", "100"}, {"BCU:DESCRIPCION", "PLAZA"}});
  insert("BCU", {{"BCU:BANCO", "01"}, {"BCU:SUCURSAL", "200"}, {"BCU:DESCRIPCION", "PUERTO"}});
  insert("BCU", {{"BCU:BANCO", "07"}, {"BCU:SUCURSAL", "300"}, {"BCU:DESCRIPCION", "OTRO BANCO"}});
  BCO.clear();  // a caller with no bank yet: the list opens on the first
  runScript(R"(
call FENTA:BRWBCO request 4
window "Bancos"
expect rows ?LIST 2
expect row ?LIST 2 "200|PUERTO"
select ?LIST 2
press ?Select:2
expect response 1
)");
  EXPECT_EQ(BCO.BANCO.clip(), "01");
  EXPECT_EQ(BCU.BANCO.clip(), "01");
  EXPECT_EQ(BCU.SUCURSAL.clip(), "200");
  runScript(R"(
call FENTA:BRWBCO request 4
window "Bancos"
select ?BROWSE:1 2
expect rows ?LIST 0
press ?Select:2
expect response 1
)");
  EXPECT_EQ(BCO.BANCO.clip(), "05");
  EXPECT_EQ(BCU.SUCURSAL.clip(), "");
}

// The two windows show what the caller left in the buffers, change nothing
// and close with 2.
TEST_P(SiblingLookups, TheWindowsShowTheRowsTheCallerLeft) {
  OBR.clear();
  OBR.CDG_OBR = "OB1";
  OBR.DSC_OBR = "EDIFICIO";
  CTT.clear();
  CTT.IDF_CTR = "C1";
  CTT.APL_NMB = "PEREZ JUAN";
  COB.clear();
  COB.CDG_OBR = "OB1";
  COB.IDF_CTR = "C1";
  SBCT.clear();
  SBCT.IDF_SBC = "100";
  SBCT.APL_NMB = "GOMEZ ANA";
  SBCT.IDF_PAP = "S";
  SBCT.IDF_CNT = "N";
  for (const char* symbol : {"DUNA:WINACT", "PILO:WINCTP"}) ASSERT_NE(siblings::FindProcedure(symbol), nullptr);
  runScript(R"(
call DUNA:WINACT
window "Informe de Personal"
expect ?SBCT:IDF_SBC "100"
expect ?SBCT:APL_NMB "GOMEZ ANA"
expect ?CTT:APL_NMB "PEREZ JUAN"
expect ?OBR:DSC_OBR "EDIFICIO"
press ?Close
expect response 2
call PILO:WINCTP
window "Control de Carpetas"
expect ?COB:CDG_OBR "OB1"
expect ?COB:IDF_CTR "C1"
expect ?SBCT:IDF_PAP "S"
expect ?SBCT:IDF_CNT "N"
close
expect response 2
)");
  EXPECT_EQ(SBCT.APL_NMB.clip(), "GOMEZ ANA");
  EXPECT_EQ(COB.CDG_OBR.clip(), "OB1");
  EXPECT_NE(ACCESS_SBCT.TryFetch(SBCT.SBCTLLAVE), gadu::Benign);  // nothing was written
}

TEVRA_DB_TEST_SUITE(SiblingLookups);

// A later registration answers for the symbol while it lasts; taking it
// out brings back the one before.
TEST(SiblingRegistry, TheLatestRegistrationAnswersUntilItIsTakenOut) {
  static int calls = 0;
  siblings::Procedure standIn = [] {
    ++calls;
    tevra::SetGlobalResponse(1);
  };
  siblings::Procedure list = siblings::FindProcedure("PILO:SLCOBR");
  ASSERT_NE(list, nullptr);
  {
    siblings::ProcedureRegistration r("PILO:SLCOBR", standIn);
    EXPECT_EQ(siblings::FindProcedure("PILO:SLCOBR"), standIn);
    tevra::SetGlobalRequest(4);
    EXPECT_TRUE(tevra::CallExported("PILO:SLCOBR"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tevra::GlobalResponse(), 1);
  }
  EXPECT_EQ(siblings::FindProcedure("PILO:SLCOBR"), list);
  EXPECT_EQ(siblings::FindProcedure("PILO:NOSUCH"), nullptr);
}

}  // namespace
