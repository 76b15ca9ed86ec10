// Relations of the works, workers and social-security tables: a parent with
// children cannot be deleted, a changed parent code is carried into its
// children in the same transaction.
#include "gadu/tables/billing.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "records_db.h"

namespace {

using records_test::add;
using records_test::countRows;
using records_test::primed;

// The rows every test starts from. OB-1 is assigned to both contractors, with worker 1017 under
// 71234567 and 1019 under 900456789; OB-2 is assigned to 71234567 alone, with worker 1018. The
// counts expected below, such as two works and three assignments, follow from these rows, so a row
// added here changes them.
class RecordsRelations : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    // The base class goes first, as the helpers below write rows through the database it prepares.
    DbTest::SetUp();
    contractor("71234567");
    contractor("900456789");
    work("OB-1");
    work("OB-2");
    assign("OB-1", "71234567");
    assign("OB-2", "71234567");
    assign("OB-1", "900456789");
    worker("1017", "OB-1", "71234567");
    worker("1018", "OB-2", "71234567");
    worker("1019", "OB-1", "900456789");
  }
  static void contractor(const char* id) {
    // The returned record is not needed: CTT names the same thread buffer that primed() has just
    // reset and that add() inserts. The other helpers work the same way.
    primed("CTT");
    CTT.IDF_CTR = id;
    CTT.APL_NMB = std::string("CONTRATISTA ") + id;
    add("CTT");
  }
  static void work(const char* code) {
    primed("OBR");
    OBR.CDG_OBR = code;
    OBR.DSC_OBR = std::string("OBRA ") + code;
    add("OBR");
  }
  static void assign(const char* work, const char* contractor) {
    primed("COB");
    COB.CDG_OBR = work;
    COB.IDF_CTR = contractor;
    add("COB");
  }
  static void worker(const char* id, const char* work, const char* contractor) {
    primed("SBCT");
    SBCT.IDF_SBC = id;
    SBCT.CDG_OBR = work;
    SBCT.IDF_CTR = contractor;
    add("SBCT");
  }
  // Loads the stored row through its key into the buffer, where the tests then change its code or
  // delete it.
  static void readContractor(const char* id) {
    CTT.clear();
    CTT.IDF_CTR = id;
    ASSERT_EQ(gadu::access("CTT").TryFetch(CTT.CTTLLAVE), gadu::Benign) << id;
  }
  static void readWork(const char* code) {
    OBR.clear();
    OBR.CDG_OBR = code;
    ASSERT_EQ(gadu::access("OBR").TryFetch(OBR.OBRLLAVE), gadu::Benign) << code;
  }
};

// The rows hang in a chain: a worker holds its assignment and an assignment holds its work. The
// test tries the deletes from the top, where they are refused, and then goes up from the worker.
TEST_P(RecordsRelations, DeletingAWorkWithAssignmentsIsRefused) {
  readWork("OB-2");
  gadu::FileManager& obr = gadu::access("OBR");
  EXPECT_NE(obr.TryDelete(), gadu::Benign);
  EXPECT_EQ(obr.errorCode(), gadu::Err::Restricted) << obr.errorText();
  EXPECT_EQ(countRows("OBR"), 2);
  EXPECT_EQ(countRows("COB"), 3);

  // Without its workers and its assignment, the work goes.
  SBCT.clear();
  SBCT.IDF_CTR = "71234567";
  SBCT.CDG_OBR = "OB-2";
  SBCT.IDF_SBC = "1018";
  // This key is not unique, but with contractor, work and person all given it meets just worker
  // 1018.
  ASSERT_EQ(gadu::access("SBCT").TryFetch(SBCT.SBCTLLAVE5), gadu::Benign);
  COB.clear();
  COB.CDG_OBR = "OB-2";
  COB.IDF_CTR = "71234567";
  ASSERT_EQ(gadu::access("COB").TryFetch(COB.COBLLAVE), gadu::Benign);
  EXPECT_EQ(gadu::access("COB").TryDelete(), gadu::Notify);  // the worker still names it
  EXPECT_EQ(gadu::access("COB").errorCode(), gadu::Err::Restricted);
  // The SBCT buffer still holds worker 1018 from the fetch above; deleting it frees the
  // assignment, which the next line can then delete.
  ASSERT_EQ(gadu::access("SBCT").TryDelete(), gadu::Benign);
  ASSERT_EQ(gadu::access("COB").TryDelete(), gadu::Benign);
  readWork("OB-2");
  EXPECT_EQ(obr.TryDelete(), gadu::Benign) << obr.errorText();
  EXPECT_EQ(countRows("OBR"), 1);
}

TEST_P(RecordsRelations, AContractorsNewIdentificationCarriesIntoItsAssignmentsAndWorkers) {
  readContractor("71234567");
  // The row is read under its old code and only the buffer is changed; the update then has to
  // carry the new code into both child tables.
  CTT.IDF_CTR = "71234568";
  ASSERT_EQ(gadu::access("CTT").TryUpdate(), gadu::Benign) << gadu::access("CTT").errorText();
  // The two assignments are those on OB-1 and OB-2, the two workers 1017 and 1018.
  EXPECT_EQ(countRows("COB", "IDF_CTR = '71234568'"), 2);
  EXPECT_EQ(countRows("COB", "IDF_CTR = '71234567'"), 0);
  EXPECT_EQ(countRows("SBCT", "IDF_CTR = '71234568'"), 2);
  EXPECT_EQ(countRows("SBCT", "IDF_CTR = '900456789'"), 1);  // others untouched
}

TEST_P(RecordsRelations, AChangeWhoseCarryFailsLeavesNothingChanged) {
  // An assignment row already holds the new identification on OB-1 (rows
  // of other writers are not checked against their parents), so carrying
  // 71234567 -> 55555 into COB breaks COB's one-per-pair key: the
  // contractor's own change is undone with it.
  assign("OB-1", "55555");
  readContractor("71234567");
  CTT.IDF_CTR = "55555";
  gadu::FileManager& ctt = gadu::access("CTT");
  EXPECT_NE(ctt.TryUpdate(), gadu::Benign);
  EXPECT_EQ(countRows("CTT", "IDF_CTR = '71234567'"), 1);
  EXPECT_EQ(countRows("CTT", "IDF_CTR = '55555'"), 0);
  // Both rows must keep the old code, including the one on OB-2, which clashes with nothing: a
  // carry that stopped halfway would leave 1 here.
  EXPECT_EQ(countRows("COB", "IDF_CTR = '71234567'"), 2);
  EXPECT_EQ(countRows("SBCT", "IDF_CTR = '71234567'"), 2);
}

TEST_P(RecordsRelations, AWorksNewCodeCarriesIntoAssignmentsButNotIntoGroupings) {
  primed("AOB");
  AOB.AGR_OBR = gadu::billing::kWorksGroupingCode;
  AOB.DSC_AOB = gadu::billing::kWorksGroupingName;
  add("AOB");
  primed("AGO");
  AGO.AGR_OBR = gadu::billing::kWorksGroupingCode;
  AGO.CDG_OBR = "OB-1";
  add("AGO");
  readWork("OB-1");
  OBR.CDG_OBR = "OB-100";
  ASSERT_EQ(gadu::access("OBR").TryUpdate(), gadu::Benign) << gadu::access("OBR").errorText();
  // Two rows in each table, as OB-1 has both contractors assigned and one worker under each of
  // them.
  EXPECT_EQ(countRows("COB", "CDG_OBR = 'OB-100'"), 2);
  EXPECT_EQ(countRows("SBCT", "CDG_OBR = 'OB-100'"), 2);
  EXPECT_EQ(countRows("AGO", "CDG_OBR = 'OB-1'"), 1);
  // A grouping with works cannot be deleted.
  AOB.clear();
  AOB.AGR_OBR = gadu::billing::kWorksGroupingCode;
  ASSERT_EQ(gadu::access("AOB").TryFetch(AOB.AOBLLAVE), gadu::Benign);
  // The grouping is held by its AGO row, even though that row still carries the work's former code
  // OB-1.
  EXPECT_EQ(gadu::access("AOB").TryDelete(), gadu::Notify);
  EXPECT_EQ(gadu::access("AOB").errorCode(), gadu::Err::Restricted);
}

TEST_P(RecordsRelations, SocialSecurityParentsKeepTheirChildren) {
  // The same code is written to codeField of the parent and childField of the child, which is what
  // ties the two rows together.
  struct Case {
    const char* parent;
    const char* parentKey;
    const char* codeField;
    const char* code;
    const char* child;
    const char* childField;
  };
  const Case cases[] = {
      {"EMP", "EMPLLAVE", "EMPLEADO", "1017", "ESE", "EMPLEADO"},
      {"SER", "SERLLAVE", "SERVICIO", "01", "NPS", "SERVICIO"},
      {"CCFF", "CCFFLLAVE", "CDG_CCF", "01", "PSF", "CDG_CCF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parent);
    *primed(c.parent).field(c.codeField) = c.code;
    add(c.parent);
    *primed(c.child).field(c.childField) = c.code;
    // The child has its own buffer, so the parent's record stays loaded and can be deleted or
    // updated below without another fetch.
    add(c.child);
    gadu::FileManager& p = gadu::access(c.parent);
    EXPECT_EQ(p.TryDelete(), gadu::Notify);
    EXPECT_EQ(p.errorCode(), gadu::Err::Restricted);
    // A new code is carried into the child.
    *p.record().field(c.codeField) = "99";
    // The refused delete left the parent row in place, so the same record can now be updated. "99"
    // fits the narrowest of the three code fields, SERVICIO, declared as C3.
    ASSERT_EQ(p.TryUpdate(), gadu::Benign) << p.errorText();
    EXPECT_EQ(countRows(c.child, std::string(c.childField) + " = '99'"), 1);
  }
}

TEVRA_DB_TEST_SUITE(RecordsRelations);

}  // namespace
