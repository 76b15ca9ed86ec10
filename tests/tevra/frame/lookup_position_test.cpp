// A list run to select opens on the code the caller put into its table's
// code field, on both engines: through the works form's lookups a flat list
// (clients) and linked lists (a department and its cities), each by an
// entry lookup (a code that does not exist: the next code) and by a lookup
// button (the form's code as it stands); through the worker form's, the
// contractors list, whose works list below it follows the contractor.
#include <gtest/gtest.h>

#include <string>

#include "gadu/tables/catalogs.h"
#include "support/catalog_rows.h"
#include "support/dbtest.h"
#include "tevra/script_support.h"
#include "tevra/workers/worker_form_support.h"

namespace {

using tevra::test::city;
using tevra::test::department;
using tevra::test::runScript;

void client(const char* code, const char* name) {
  ACCESS_CLI.PrimeRecord();
  CLI.IDF_CLI = code;
  CLI.APL_NMB = name;
  ASSERT_EQ(ACCESS_CLI.TryInsert(), gadu::Benign) << ACCESS_CLI.errorText();
}

class LookupPosition : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    department("05", "ANTIOQUIA");
    department("11", "BOGOTA D.C.");
    department("76", "VALLE DEL CAUCA");
    city("05001", "05", "MEDELLIN");
    city("11001", "11", "BOGOTA");
    city("76001", "76", "CALI");
    city("76111", "76", "BUGA");
    client("C100", "ARANGO LUIS");
    client("C200", "BETANCUR ANA");
    client("C300", "CASTRO EVA");
    // What the rows above left in the buffers must not decide where the
    // lists open.
    DEP.DPTO = "05";
    CLI.IDF_CLI = "C100";
  }
};

TEST_P(LookupPosition, AListRunToSelectOpensOnTheCallersCode) {
  struct Case {
    const char* name;
    const char* steps;     // in the works form, until the list opens
    const char* list;      // the list's title
    const char* expected;  // what the list shows on opening
    const char* field;     // the form's field
    const char* chosen;    // copied back by Select
  };
  const Case cases[] = {
      {"entry lookup, flat list", "type ?OBR:IDF_CLI \"C150\"\n", "Clientes", "expect highlighted ?BROWSE:1 2\n",
       "?OBR:IDF_CLI", "C200"},
      {"lookup button, flat list", "type ?OBR:IDF_CLI \"C300\"\npress ?CallLookup\n", "Clientes",
       "expect highlighted ?BROWSE:1 3\n", "?OBR:IDF_CLI", "C300"},
      {"entry lookup, linked lists", "type ?OBR:CIU_OBR \"70000\"\n", "Ciudades",
       "expect highlighted ?BROWSE:1 3\nexpect rows ?LIST 2\nexpect highlighted ?LIST 1\n", "?OBR:CIU_OBR", "76001"},
      {"lookup button, linked lists", "type ?OBR:CIU_OBR \"76111\"\npress ?CallLookup:2\n", "Ciudades",
       "expect highlighted ?BROWSE:1 3\nexpect highlighted ?LIST 2\n", "?OBR:CIU_OBR", "76111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string t = runScript(std::string("call TEVR:FRMOBR@F request 1\nwindow \"Registro de Obras\"\n") + c.steps +
                              "window \"" + c.list + "\"\n" + c.expected + "press ?Select:2\n" +
                              "window \"Registro de Obras\"\nexpect " + c.field + " \"" + c.chosen +
                              "\"\npress ?Cancel\n");
    EXPECT_EQ(t.find("fail "), std::string::npos) << t;
  }
}

// The works list under the contractors is no list to select from: what its
// table's buffer holds does not move the contractors list.
TEST_P(LookupPosition, TheContractorsListOpensOnTheWorkersContractor) {
  using namespace tevra::test::workerforms;
  contractor("800", "ARIAS Y CIA");
  contractor("900", "BETA SA");
  contractor("950", "CIMA LTDA");
  work("OB1", "EDIFICIO CENTRAL");
  work("OB2", "PUENTE");
  assignment("OB2", "950");
  worker({"71000111", "GOMEZ", "ANA", "950", "OB2"});
  // The last assignment read is of another contractor.
  assignment("OB1", "800");
  std::string t = runScript(R"(
call TEVR:FRMSBCT@F request 2
window "Registro de Trabajadores"
expect ?SBCT:IDF_CTR "950"
press ?CallLookup
window "Contratistas"
expect highlighted ?BROWSE:1 3
expect rows ?List 1
expect row ?List 1 "OB2|PUENTE"
select ?BROWSE:1 1
press ?Close
window "Registro de Trabajadores"
expect ?SBCT:IDF_CTR "950"
press ?Cancel
)");
  EXPECT_EQ(t.find("fail "), std::string::npos) << t;
}

TEVRA_DB_TEST_SUITE(LookupPosition);

}  // namespace
