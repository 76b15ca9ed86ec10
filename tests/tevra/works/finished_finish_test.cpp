// Finishing a contract into the register, by SQL (central browse) and by
// key (contractors-per-work browse): the same rules either way.
#include <gtest/gtest.h>

#include "finished_support.h"
#include "support/dbtest.h"
#include "tevra/frame/exports.h"
#include "tevra/script_support.h"
#include "tevra/works/works.h"

namespace {

using namespace tevra::test::finished;
using tevra::test::runScript;

// Stores works, contractors and workers, runs the two finishing routines on them from display
// scripts and counts what reached the register CTTM. Neither routine is passed the contract: both
// take it from the COB record, so a test loads the assignment just before each call. The statement
// and the worker count are namespace variables so that the wrappers can pass them on and a test
// can read them after the script.
std::string sqlText;
std::int32_t count = 0;
void finishBySql() { tevra::FinishContractBySql(sqlText, count); }
void finishByKey() { tevra::FinishContractByKey(count); }
const tevra::ExportProcedure bySql("TEST:FINISH_SQL", "TEST_FINISH_SQL", 0, "", &finishBySql);
const tevra::ExportProcedure byKey("TEST:FINISH_KEY", "TEST_FINISH_KEY", 0, "", &finishByKey);

class FinishContract : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    work("OB1", "EDIFICIO CENTRAL");
    work("OB2", "PUENTE NORTE");
    contractor("C1", "PEREZ JUAN");
  }
  // Finishes OB1/C1 by both routes, one after the other on a clean
  // register: `message` is the message expected ("" none).
  void finishBoth(const std::string& message, int expectedRows) {
    for (const char* symbol : {"TEST:FINISH_SQL", "TEST:FINISH_KEY"}) {
      SCOPED_TRACE(symbol);
      loadAssignment("OB1", "C1");
      // The answer is queued before the call because the box opens while the call is running; the
      // checks on its text follow.
      std::string script = message.empty() ? "" : "answer OK\n";
      script += std::string("call ") + symbol + " request 0\n";
      if (!message.empty()) script += "expect message \"" + message + "\"\nexpect caption \"Revise\"\n";
      std::string transcript = runScript(script);
      EXPECT_EQ(finishedCount(), expectedRows) << transcript;
      // Empties the register. Left in place, the row recorded by the first route would make the
      // second refuse with "Obra Ya Finalizada".
      CTTM.clear();
      ACCESS_CTTM.Set(CTTM.CTTMLLAVE, false);
      while (ACCESS_CTTM.Next() == gadu::Benign) ASSERT_EQ(ACCESS_CTTM.TryDelete(), gadu::Benign);
    }
  }
};

TEST_P(FinishContract, AContractWithoutWorkersIsRecordedWithEveryField) {
  assignment("OB1", "C1", day(2024, 6, 30), 1500000);
  loadAssignment("OB1", "C1");
  COB.CLF_CTR = "E";
  ASSERT_EQ(ACCESS_COB.TryUpdate(), gadu::Benign);
  runScript("call TEST:FINISH_SQL request 0\n");
  ASSERT_EQ(finishedCount(), 1);
  CTTM.CDG_OBR = "OB1";
  CTTM.IDF_CTR = "C1";
  CTTM.FCH_FNL = day(2024, 6, 30);
  ASSERT_EQ(ACCESS_CTTM.TryFetch(CTTM.CTTMLLAVE), gadu::Benign);
  EXPECT_EQ(CTTM.VLR_CTR.dec(), rt::Decimal(1500000));
  // The start is the one assignment() derives, 30 days before the end: 30 June gives 31 May 2024.
  EXPECT_EQ(CTTM.FCH_INI.n(), day(2024, 6, 30) - 30);
  EXPECT_EQ(CTTM.CDG_OFC.clip(), "ELEC");
  EXPECT_EQ(CTTM.CLF_CTR.clip(), "E");
  EXPECT_EQ(count, 0);
}

TEST_P(FinishContract, AnActiveWorkerOnTheWorkStopsIt) {
  assignment("OB1", "C1", day(2024, 6, 30));
  // W1 has a withdrawal date and W2 has none, so a single active worker stops the contract and the
  // count is 1, not 2.
  worker(1, "W1", "GOMEZ ANA", "C1", "OB1", day(2024, 5, 1));
  worker(2, "W2", "RUIZ LUIS", "C1", "OB1");
  finishBoth("Obra con Trabajadores", 0);
  EXPECT_EQ(count, 1);
}

TEST_P(FinishContract, WithdrawnWorkersAndWorkersOfOtherWorksDoNotCount) {
  assignment("OB1", "C1", day(2024, 6, 30));
  assignment("OB2", "C1", day(2024, 6, 30));
  contractor("C2", "DIAZ PEDRO");
  assignment("OB1", "C2", day(2024, 6, 30));
  // Each worker fails one condition only: W1 has left, W2 is on OB2, W3 works for C2. Without any
  // one of these conditions the contract would be refused.
  worker(1, "W1", "GOMEZ ANA", "C1", "OB1", day(2024, 5, 1));
  worker(2, "W2", "RUIZ LUIS", "C1", "OB2");  // same contractor, other work
  worker(3, "W3", "SOTO EVA", "C2", "OB1");   // same work, other contractor
  finishBoth("", 1);
}

TEST_P(FinishContract, TheSameContractTwiceIsRefusedTheSecondTime) {
  assignment("OB1", "C1", day(2024, 6, 30));
  loadAssignment("OB1", "C1");
  runScript("call TEST:FINISH_SQL request 0\n");
  ASSERT_EQ(finishedCount(), 1);
  // finishBoth would empty the register between routes; this loop keeps the row from the first
  // call and tries both routes against it.
  for (const char* symbol : {"TEST:FINISH_SQL", "TEST:FINISH_KEY"}) {
    loadAssignment("OB1", "C1");
    runScript(std::string("answer OK\ncall ") + symbol +
              " request 0\nexpect message \"Obra Ya Finalizada\"\nexpect caption \"Revise\"\n");
    EXPECT_EQ(finishedCount(), 1) << symbol;
  }
  // Another end date is another contract.
  loadAssignment("OB1", "C1");
  COB.FCH_FNL = day(2024, 12, 31);
  ASSERT_EQ(ACCESS_COB.TryUpdate(), gadu::Benign);
  runScript("call TEST:FINISH_KEY request 0\n");
  EXPECT_EQ(finishedCount(), 2);
}

TEST_P(FinishContract, TheWorkersStatementQuotesTheCodes) {
  assignment("OB1", "C1", 0);
  loadAssignment("OB1", "C1");
  // Set in the record and not stored: FinishWorkersSql builds its text from COB as it stands. The
  // quote is doubled, O'NEIL to 'O''NEIL', and the blank inside OB 1 is kept.
  COB.IDF_CTR = "O'NEIL";
  COB.CDG_OBR = "OB 1";
  const std::string head =
      " SELECT SBCT.CNSSBCT,SBCT.IDF_SBC,SBCT.APELLIDO,SBCT.NOMBRE,SBCT.APL_NMB,SBCT.IDF_CTR,SBCT.FCH_ING,"
      "SBCT.FCH_RET  FROM SBCT  WHERE  SBCT.IDF_CTR = ";
  EXPECT_EQ(head.size(), 146u);
  // The statement has no condition on the withdrawal date; it selects FCH_RET, and withdrawn
  // workers are left out once the rows are read.
  EXPECT_EQ(tevra::FinishWorkersSql(), head + "'O''NEIL' AND  SBCT.CDG_OBR = 'OB 1'");
  // A contractor whose code needs quoting is looked at like any other.
  contractor("O'NEIL", "ONEIL");
  assignment("OB1", "O'NEIL", day(2024, 6, 30));
  worker(1, "W1", "GOMEZ ANA", "O'NEIL", "OB1");
  loadAssignment("OB1", "O'NEIL");
  runScript("answer OK\ncall TEST:FINISH_SQL request 0\nexpect message \"Obra con Trabajadores\"\n");
  EXPECT_EQ(rt::clip(sqlText), head + "'O''NEIL' AND  SBCT.CDG_OBR = 'OB1'");
  EXPECT_EQ(finishedCount(), 0);
}

// Workers that cannot be read might be active: by either route the
// contract is not recorded, and the driver's text is shown.
TEST_P(FinishContract, WorkersThatCannotBeReadFinishNothing) {
  assignment("OB1", "C1", day(2024, 6, 30));
  // The only worker has left, so with a readable table this contract would be finished; the
  // refusal comes from the failed read alone.
  worker(1, "W1", "GOMEZ ANA", "C1", "OB1", day(2024, 5, 1));
  ASSERT_EQ(ACCESS_SBCT.Sql("ALTER TABLE SBCT RENAME TO SBCT_APARTE"), gadu::Benign) << ACCESS_SBCT.errorText();
  struct Case {
    const char* symbol;
    const char* answer;  // the stop routine's box, or the message box
    const char* shown;   // what the box says first
  };
  // By SQL the stop routine's box opens and is answered "Go on"; by key it is a message box. The
  // leading line break makes each text match only at the start of a transcript line.
  for (Case c : {Case{"TEST:FINISH_SQL", "answer Go on\n", "\nstop \""},
                 Case{"TEST:FINISH_KEY", "answer OK\n", "\nmessage \"No se pudo leer la tabla SBCT: "}}) {
    SCOPED_TRACE(c.symbol);
    loadAssignment("OB1", "C1");
    const std::string t = runScript(std::string(c.answer) + "call " + c.symbol + " request 0\n");
    EXPECT_NE(t.find(c.shown), std::string::npos) << t;
    if (std::string(c.symbol) == "TEST:FINISH_KEY") {
      EXPECT_NE(t.find("No se finalizo la obra."), std::string::npos) << t;
    }
    EXPECT_EQ(finishedCount(), 0);
  }
}

// A register that cannot be read might hold the contract already: by
// either route nothing is recorded, and the driver's text is shown.
TEST_P(FinishContract, ARegisterThatCannotBeReadFinishesNothing) {
  assignment("OB1", "C1", day(2024, 6, 30));
  ASSERT_EQ(ACCESS_CTTM.Sql("ALTER TABLE CTTM RENAME TO CTTM_APARTE"), gadu::Benign) << ACCESS_CTTM.errorText();
  for (const char* symbol : {"TEST:FINISH_SQL", "TEST:FINISH_KEY"}) {
    SCOPED_TRACE(symbol);
    loadAssignment("OB1", "C1");
    const std::string t = runScript(std::string("answer OK\ncall ") + symbol + " request 0\n");
    EXPECT_NE(t.find("\nmessage \"No se pudo leer la tabla CTTM: "), std::string::npos) << t;
    EXPECT_NE(t.find("No se finalizo la obra."), std::string::npos) << t;
  }
  // finishedCount stops at the first Next that fails and would answer 0 for a missing table too,
  // so the name is put back before counting.
  ASSERT_EQ(ACCESS_CTTM.Sql("ALTER TABLE CTTM_APARTE RENAME TO CTTM"), gadu::Benign) << ACCESS_CTTM.errorText();
  EXPECT_EQ(finishedCount(), 0);
}

TEVRA_DB_TEST_SUITE(FinishContract);

}  // namespace
