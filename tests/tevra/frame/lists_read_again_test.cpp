// When a window called from a list window returns, every list of the
// window is read again, each with one page read: the list whose form saved
// is not read a second time. On both engines.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "display/scripted.h"
#include "gadu/files.h"
#include "support/catalog_rows.h"
#include "support/dbtest.h"
#include "tevra/frame/list.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::city;
using tevra::test::department;
using tevra::test::runScript;

// Counts the rows each list of the cities window reads, from the moment
// the window titled `from` is first drawn (the lists' views are set up by
// then).
class CountFrom : public display::ScriptedDisplay {
 public:
  std::string from;
  std::map<std::string, int> rows;
  void refresh(rt::Window& w) override {
    if (!from.empty() && w.title == from) {
      from.clear();
      for (auto [list, table] : {std::pair<std::size_t, const char*>{0, "DEP"}, {1, "CIU"}}) {
        tevra::ListSpec spec;
        spec.table = table;
        std::string name = table;
        tevra::ThreadView("Tevr:BrwCIU", list, spec).setRecordFilter([this, name](const gadu::ViewRow&) {
          ++rows[name];
          return true;
        });
      }
    }
    ScriptedDisplay::refresh(w);
  }
};

class ListsReadAgain : public tevra::test::DbTest {};

TEST_P(ListsReadAgain, EachListOfTheWindowReadsOnePageWhenAFormReturns) {
  department("05", "ANTIOQUIA");
  department("08", "ATLANTICO");
  city("05001", "05", "MEDELLIN");
  city("05002", "05", "ABEJORRAL");
  city("05004", "05", "ABRIAQUI");
  struct Case {
    const char* what;
    const char* script;   // from the list window to the form's OK
    const char* form;     // the form's title
    int departments, cities;  // rows each list reads after the form opened
  };
  const Case cases[] = {
      {"a department changed", "select ?BROWSE:1 1\npress ?Change:3\n", "Registro de Departamentos", 2, 3},
      {"a city changed", "select ?BROWSE:1 1\nselect ?LIST 2\npress ?Change\n", "Registro de Ciudades", 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CountFrom d;
    d.from = c.form;
    display::DisplayScope scope(d);
    d.load(std::string("call TEVR:BRWCIU@F request 0\nwindow \"Ciudades\"\n") + c.script + "window \"" + c.form +
               "\"\npress ?OK\nwindow \"Ciudades\"\nexpect highlighted ?BROWSE:1 1\nclose\n",
           "test");
    d.runTopLevel(tevra::test::callExport);
    EXPECT_EQ(d.rows["DEP"], c.departments) << d.transcript().text();
    EXPECT_EQ(d.rows["CIU"], c.cities) << d.transcript().text();
  }
}

TEVRA_DB_TEST_SUITE(ListsReadAgain);

}  // namespace
