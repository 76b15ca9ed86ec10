// The entity-branch-service selection: only the combinations of the
// worker's contractor, in the order of the tab, chosen back into ESV.
#include <gtest/gtest.h>

#include "tevra/script_support.h"
#include "tevra/socialsecurity/affiliations_rows.h"

namespace {

using tevra::test::runScript;

// Drives the scripted selection window with a contractor in SBCT.IDF_CTR and checks which
// combinations it lists, how the three tabs order them, and that the picked row ends up in ESV.
// The rows come from the shared fixture, so a test adds only what it needs before the script runs.
class BranchServicesSelection : public tevra::test::AffiliationRows {};

TEST_P(BranchServicesSelection, ListsTheContractorsCombinationsInTheOrderOfTheTab) {
  // AA has no name in the listing, so its row shows "" there instead of dropping out.
  combination("AA", "900", "S");
  SBCT.IDF_CTR = "900";
  runScript(R"(
call TEVR:SLCESV@F request 4
window "Administradoras Sucursales Servicios"
expect ?BROWSE:1 rows 4
expect ?BROWSE:1 row 1 "AA" "" "900" "CONTRATISTA UNO" "900" "S" "SALUD" "4.000"
expect ?BROWSE:1 row 2 "AF" "PENSIONES SA"
tab ?CURRENTTAB 2
expect ?BROWSE:1 rows 4
expect ?BROWSE:1 row 1 "AF" "PENSIONES SA" "900" "CONTRATISTA UNO" "900" "P"
expect ?BROWSE:1 row 2 "AR"
type ?ESV:SERVICIO "R"
expect ?BROWSE:1 selected 2
tab ?CURRENTTAB 3
expect ?BROWSE:1 rows 4
expect ?BROWSE:1 row 1 "AA"
select ?BROWSE:1 "EP"
press ?Select:2
expect response 1
)");
  // Two rows can share service S, so the entity code is what tells EP from AA here.
  EXPECT_EQ(ESV.EMP_SS.clip(), "EP");
  EXPECT_EQ(ESV.SUCURSAL.clip(), "900");
  EXPECT_EQ(ESV.SERVICIO.clip(), "S");
}

TEST_P(BranchServicesSelection, AContractorWithoutCombinationsListsNothing) {
  SBCT.IDF_CTR = "O'BRIEN";  // quoted as a literal, never spliced
  runScript(R"(
call TEVR:SLCESV@F request 4
window "Administradoras Sucursales Servicios"
expect ?BROWSE:1 rows 0
press ?Close
expect response 2
)");
}

TEVRA_DB_TEST_SUITE(BranchServicesSelection);

}  // namespace
