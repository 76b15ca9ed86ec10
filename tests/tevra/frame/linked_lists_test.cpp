// A list whose rows belong to the row highlighted in another list of its
// window adds nothing while that list has no row: Insert says so, opens no
// form and stores nothing, in every window that has such a list. On both
// engines.
#include <gtest/gtest.h>

#include <string>

#include "gadu/db.h"
#include "gadu/files.h"
#include "support/dbtest.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::runScript;

long long count(const std::string& table) {
  gadu::access(table).Open();
  auto st = gadu::db::connection().prepareNew("SELECT COUNT(*) FROM " + table);
  if (!st->step()) return -1;
  return st->getInt(0);
}

class LinkedLists : public tevra::test::DbTest {};

TEST_P(LinkedLists, InsertUnderAnEmptyParentListSaysSoAndStoresNothing) {
  struct Case {
    const char* symbol;
    const char* title;
    const char* insert;  // the child list's Insert button
    const char* child;   // the child list's table
    const char* says;
  };
  const Case cases[] = {
      {"TEVR:BRWCIU@F", "Ciudades", "?Insert", "CIU",
       "Seleccione primero un Departamento: una ciudad pertenece a uno."},
      {"TEVR:BRWAOB@F", "Agrupaciones de Obras", "?Insert", "AGO",
       "Seleccione primero una Agrupacion de Obras: una obra se agrega a una."},
      {"TEVR:BRWACTF@F", "Agrupaciones de Contratista", "?Insert", "ACN",
       "Seleccione primero una Agrupacion de Contratistas: un contratista se agrega a una."},
      {"TEVR:BRWACFF@F", "Agrupacion de Conceptos ", "?Insert", "AGFF",
       "Seleccione primero una Agrupacion de Conceptos: un concepto se agrega a una."},
      {"TEVR:BRWOBRCOB@F", "Obras Contratistas", "?Insert", "COB",
       "Seleccione primero una Obra: un contratista se le asigna a una."},
      {"TEVR:BRWOBRCOB@F", "Obras Contratistas", "?Insert:2", "SBCT",
       "Seleccione primero un Contratista de la Obra: un trabajador se registra en uno."},
      {"TEVR:BRWCTTCOB@F", "Contratistas Obras", "?Insert", "COB",
       "Seleccione primero un Contratista: una obra se le asigna a uno."},
      {"TEVR:BRWCCFF@F", "Cajas de Compensacion", "?Insert:2", "PSF", "Seleccione primero una Caja de Compensacion"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " " + c.insert);
    runScript(std::string("call ") + c.symbol + " request 0\nwindow \"" + c.title + "\"\nanswer OK\npress " +
              c.insert + "\nexpect message \"" + c.says + "\"\nexpect caption \"Atencion\"\nwindow \"" + c.title +
              "\"\nclose\n");
    EXPECT_EQ(count(c.child), 0);
  }
}

TEVRA_DB_TEST_SUITE(LinkedLists);

}  // namespace
