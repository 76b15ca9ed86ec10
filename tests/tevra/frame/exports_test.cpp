// The module exports exactly the procedures the application calls it by.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tevra/frame/exports.h"

namespace {

// Holds the module's export table to a fixed set of symbols and checks which entries are offered
// in menus. The first test walks the table from tevra_module_table entry by entry and collects the
// symbols it meets; the second looks single entries up with FindExport. Symbols are compared as
// exact text, so adding, removing or renaming an exported procedure needs the same change in this
// set.
const std::set<std::string> kExported = {
    "ORIUDATEOBR@Fsbsb",
    "O_VALIDE_SBCT@F",
    "TEVR:ACTEST@FUc",
    "TEVR:BRWACFF@F",
    "TEVR:BRWACTF@F",
    "TEVR:BRWAOB@F",
    "TEVR:BRWCAT@Fsb",
    "TEVR:BRWCCFF@F",
    "TEVR:BRWCDS@F",
    "TEVR:BRWCIU@F",
    "TEVR:BRWCLI@F",
    "TEVR:BRWCPF@F",
    "TEVR:BRWCPRF@F",
    "TEVR:BRWCRGF@F",
    "TEVR:BRWCTR@F",
    "TEVR:BRWCTT@F",
    "TEVR:BRWCTTCOB@F",
    "TEVR:BRWCTTM@F",
    "TEVR:BRWCTTS@F",
    "TEVR:BRWESE@F",
    "TEVR:BRWOBR@F",
    "TEVR:BRWOBRCOB@F",
    "TEVR:BRWOFC@F",
    "TEVR:BRWSBCT@F",
    "TEVR:BRWSMR@F",
    "TEVR:BRWTIO@F",
    "TEVR:BRWTRFM@F",
    "TEVR:FECHA@F",
    "TEVR:FRMACFF@F",
    "TEVR:FRMACN@F",
    "TEVR:FRMACTF@F",
    "TEVR:FRMAGFF@F",
    "TEVR:FRMAGO@F",
    "TEVR:FRMAOB@F",
    "TEVR:FRMCAT@Fsb",
    "TEVR:FRMCCFF@F",
    "TEVR:FRMCDS@F",
    "TEVR:FRMCIU@F",
    "TEVR:FRMCLI@F",
    "TEVR:FRMCOB@F",
    "TEVR:FRMCOBCTT@F",
    "TEVR:FRMCPF@F",
    "TEVR:FRMCPRF@F",
    "TEVR:FRMCRGF@F",
    "TEVR:FRMCTR@F",
    "TEVR:FRMCTT@F",
    "TEVR:FRMCTTM@F",
    "TEVR:FRMDEP@F",
    "TEVR:FRMESEN@F",
    "TEVR:FRMNVSES@F",
    "TEVR:FRMNVSPE@F",
    "TEVR:FRMOBR@F",
    "TEVR:FRMOFC@F",
    "TEVR:FRMPSF@F",
    "TEVR:FRMSBCT@F",
    "TEVR:FRMSBCTCOB@F",
    "TEVR:FRMSMR@F",
    "TEVR:FRMTIO@F",
    "TEVR:FRMTRFM@F",
    "TEVR:FRMVSF@F",
    "TEVR:RETIRO@F",
    "TEVR:SLCESV@F",
    "TEVR:SLCNPS@F",
    "TEVR:SLCNVSES@F",
    "TEVR:SLCNVSGE@F",
    "TEVR:SLCNVSPE@F",
    "TEVR:SLCNVSUL@F",
    "TEVR:SLCSMR@F",
    "TEVR:TAGCTT@F",
    "TEVR:WINNVS@F",
    "TEVRA:FRMESE@F",
};

TEST(ExportTable, HoldsEveryProcedureOnceAndNothingElse) {
  const tevra_module* m = tevra_module_table();
  // Stops the test here, because each check below reads through m.
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->initSymbol, "TEVRA:INIT@F10ERRORCLASS8INICLASS");
  EXPECT_STREQ(m->killSymbol, "TEVRA:KILL@F");
  std::set<std::string> seen;
  for (int i = 0; i < m->count; ++i) {
    const tevra_export& e = m->exports[i];
    // insert reports false for a symbol already collected. The comparison of sets at the end could
    // not notice a duplicate, since a set keeps one copy.
    EXPECT_TRUE(seen.insert(e.symbol).second) << "twice: " << e.symbol;
    EXPECT_TRUE(kExported.count(e.symbol)) << "not an exported symbol of the module: " << e.symbol;
    // Only the work-code change takes arguments and has no plain entry.
    if (std::string(e.symbol) != "ORIUDATEOBR@Fsbsb") {
      EXPECT_NE(e.procedure, nullptr) << e.symbol;
    }
    // Subsystems run from 1 to 5, both ends included.
    EXPECT_GE(e.subsystem, 1) << e.symbol;
    EXPECT_LE(e.subsystem, 5) << e.symbol;
  }
  // The loop catches symbols that are extra; this catches those that are missing from the table.
  EXPECT_EQ(seen, kExported);
}

TEST(ExportTable, RoutinesWithoutAWindowStayOutOfTheMenus) {
  for (const char* routine : {"ORIUDATEOBR@Fsbsb", "O_VALIDE_SBCT@F", "TEVR:ACTEST@FUc"}) {
    const tevra_export* e = tevra::FindExport(routine);
    ASSERT_NE(e, nullptr) << routine;
    EXPECT_EQ(e->menu, 0) << routine;
  }
  // A procedure with a window is checked for contrast, so the zeros above cannot come from a table
  // where no entry is in the menus.
  EXPECT_EQ(tevra::FindExport("TEVR:BRWCIU@F")->menu, 1);
}

}  // namespace
