// The new-worker check: a repeated registration is refused, a person
// registered elsewhere becomes an alias with its own employee code, and an
// accepted worker takes the assignment and the system-variable defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadu/db.h"
#include "gadu/tables/billing.h"
#include "gadu/tables/works.h"
#include "gadu/tables/workers.h"
#include "runtime/values.h"
#include "support/dbtest.h"
#include "tevra/frame/module.h"
#include "tevra/frame/procedure.h"
#include "tevra/script_support.h"
#include "tevra/workers/workers.h"

namespace {

using tevra::test::runScript;

// Exercises the check a new worker passes before being accepted, called as an export with its data
// in global buffers: SBCT holds the worker, COB the assignment and VSF the system variables. The
// answer is 0 for accepted and 1 for refused. This helper inserts through the same SBCT buffer, so
// entering() has to come after it or the typed values are lost. Afterwards expectAccepted and
// expectUntouched read the buffer back: either the assignment and the defaults have replaced the
// typed values, or those values are still there.
void registered(int number, const char* id, const char* contractor, const char* work, const char* code = nullptr) {
  ACCESS_SBCT.PrimeRecord();
  SBCT.CNSSBCT = number;
  SBCT.IDF_SBC = id;
  SBCT.APL_NMB = "GOMEZ ANA";
  SBCT.IDF_CTR = contractor;
  SBCT.CDG_OBR = work;
  SBCT.CODIGOEMP = code ? code : id;
  ASSERT_EQ(ACCESS_SBCT.TryInsert(), gadu::Benign) << ACCESS_SBCT.errorText();
}

class WorkerCheck : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ACCESS_SBCT.Open();
    // These globals outlive a test, so an id or code left by an earlier one could pass for this
    // one's result.
    tevra::Globals().SavedWorkerId.clear();
    tevra::Globals().NewEmployeeCode.clear();
    VSF.clear();
    // The defaults differ from the 4, 999 and ZZ99 that entering() types, so one that is not
    // applied shows up.
    VSF.JORNADA = rt::Decimal::parse("8.5");
    // The 50 cents are there for the rounding: the worker's salary must come out as 1300001, not
    // 1300000.
    VSF.SAL_MIN = rt::Decimal::parse("1300000.50");
    VSF.TP_CL = "Q1";
    COB.clear();
    COB.IDF_CTR = "C1";
    COB.CDG_OBR = "OB1";
  }
  void TearDown() override {
    ACCESS_SBCT.Close();
    DbTest::TearDown();
  }
  // The worker being entered, with values of its own typed in.
  static void entering(const char* id) {
    // Clearing also blanks CODIGOEMP, and expectUntouched relies on it still being blank after a
    // refusal.
    SBCT.clear();
    SBCT.IDF_SBC = id;
    SBCT.APL_NMB = "GOMEZ ANA";
    SBCT.IDF_CTR = "TYPED";
    SBCT.CDG_OBR = "TYPEDW";
    SBCT.HRS_DIA = rt::Decimal(4);
    SBCT.SLR_MNS = rt::Decimal(999);
    SBCT.TP_CL = "ZZ99";
  }
  // Runs the check from the export table: its answer and the transcript.
  static int check(const std::string& script, std::string* transcript = nullptr) {
    // The answers are put ahead of the call because the check raises its questions while the call
    // runs.
    std::string t = runScript(script + "call O_VALIDE_SBCT@F request 0\n");
    if (transcript) *transcript = t;
    return tevra::GlobalResponse();
  }
  // The id and the code must agree in two places, the SBCT buffer and the globals.
  static void expectAccepted(const char* id, const char* code) {
    EXPECT_EQ(SBCT.CODIGOEMP.clip(), code);
    EXPECT_EQ(SBCT.IDF_SBC.clip(), id);
    EXPECT_EQ(SBCT.IDF_CTR.clip(), "C1");
    EXPECT_EQ(SBCT.CDG_OBR.clip(), "OB1");
    EXPECT_EQ(SBCT.HRS_DIA.dec(), rt::Decimal::parse("8.5"));
    EXPECT_EQ(SBCT.SLR_MNS.dec(), rt::Decimal(1300001));  // no cents in a worker's salary
    EXPECT_EQ(SBCT.TP_CL.clip(), "Q1");
    EXPECT_EQ(tevra::Globals().SavedWorkerId.clip(), id);
    EXPECT_EQ(tevra::Globals().NewEmployeeCode, code);
  }
  static void expectUntouched(const char* id) {
    EXPECT_EQ(SBCT.IDF_SBC.clip(), id);
    EXPECT_EQ(SBCT.IDF_CTR.clip(), "TYPED");
    EXPECT_EQ(SBCT.CDG_OBR.clip(), "TYPEDW");
    EXPECT_EQ(SBCT.SLR_MNS.dec(), rt::Decimal(999));
    EXPECT_EQ(SBCT.TP_CL.clip(), "ZZ99");
    EXPECT_TRUE(SBCT.CODIGOEMP.blank());
  }
};

// Someone else already holds the same contractor and work, which shows that a shared assignment
// alone neither refuses a worker nor raises a question.
TEST_P(WorkerCheck, APersonNeverRegisteredIsAcceptedWithoutAQuestion) {
  registered(1, "OTHER", "C1", "OB1");
  entering("71234567");
  std::string transcript;
  EXPECT_EQ(check("", &transcript), 0);
  EXPECT_EQ(transcript.find("message "), std::string::npos) << transcript;
  expectAccepted("71234567", "71234567");
}

TEST_P(WorkerCheck, TheSamePersonOnTheSameContractorAndWorkIsRefused) {
  registered(1, "71234567", "C1", "OB1");
  entering("71234567");
  // The caption takes its number from this global and not from the worker entered, so it reads OLD
  // although SBCT holds 71234567.
  tevra::Globals().SavedWorkerId = "OLD";
  std::string transcript;
  EXPECT_EQ(check("answer OK\n", &transcript), 1);
  // The message names the assignment the check compared against.
  EXPECT_NE(transcript.find("message \"Trabajador YA existe para el contratista C1 obra OB1\" caption \" "
                            "Atencion OLD GOMEZ ANA\" icon question buttons OK"),
            std::string::npos)
      << transcript;
  expectUntouched("71234567");
}

TEST_P(WorkerCheck, APersonRegisteredElsewhereIsAskedAboutAnAlias) {
  // One person with a number of earlier registrations, the button pressed, and the answer and
  // alias code expected; the code is not used when the answer is 1.
  struct Case {
    int earlier;
    const char* answer;
    int result;
    const char* code;
  };
  for (const Case& c : {Case{1, "Yes", 0, "71234567_001"}, Case{2, "Yes", 0, "71234567_002"},
                        Case{1, "Cancel", 1, ""}}) {
    SCOPED_TRACE(std::to_string(c.earlier) + " " + c.answer);
    // All cases share one database, so rows of the previous case would otherwise hold suffixes the
    // next one expects to be free.
    ASSERT_EQ(ACCESS_SBCT.Sql("DELETE FROM SBCT"), gadu::Benign);
    registered(1, "71234567", "C2", "OB1");  // another contractor
    // Each earlier registration differs from C1 and OB1 in one part only, so neither counts as a
    // repeat. With 71234567 and 71234567_001 taken, the alias becomes 71234567_002.
    if (c.earlier > 1) registered(2, "71234567", "C1", "OB2", "71234567_001");  // another work
    entering("71234567");
    std::string script = std::string("answer ") + c.answer + "\n";
    // Cancelling brings a second message, that no alias was created, and it needs its own OK.
    if (c.result) script += "answer OK\n";
    std::string transcript;
    EXPECT_EQ(check(script, &transcript), c.result);
    EXPECT_NE(transcript.find("message \" Este Trabajador 71234567 ya existe para Otras Obras | Para Otros "
                              "Contratstas, |\" caption \"Sera Creado como Alias | Continua : ? \" icon information "
                              "buttons Yes|Cancel"),
              std::string::npos)
        << transcript;
    if (c.result == 0) {
      expectAccepted("71234567", c.code);
    } else {
      EXPECT_NE(transcript.find("message \"Trabajador YA existe 71234567 GOMEZ ANA\" caption \"NO SE CREO COMO "
                                "ALIAS\" icon question"),
                std::string::npos)
          << transcript;
      expectUntouched("71234567");
    }
  }
}

// The suffix is the lowest free one from 001 up, neither a count of the rows nor the highest plus
// one: X and X_002 give X_001, while X, X_001 and X_003 give X_002. When only X_001 is left the
// result is X_002, so the bare number is not handed out again. Codes are compared without regard
// to case, so x_001 blocks X_001.
TEST_P(WorkerCheck, AnAliasTakesTheFirstSuffixNoRegistrationOfThePersonHolds) {
  struct Case {
    const char* why;
    std::vector<const char*> codes;  // the employee codes of the person's registrations
    const char* code;                // the new alias's
  };
  const Case cases[] = {
      {"one registration", {"X"}, "X_001"},
      {"in order", {"X", "X_001"}, "X_002"},
      {"the first alias deleted", {"X", "X_002"}, "X_001"},
      {"the first registration deleted", {"X_001"}, "X_002"},
      {"a gap in the middle", {"X", "X_001", "X_003"}, "X_002"},
      {"aliases out of order", {"X_002", "X", "X_001"}, "X_003"},
      {"the codes' letters in another case", {"x", "x_001"}, "X_002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_EQ(ACCESS_SBCT.Sql("DELETE FROM SBCT"), gadu::Benign);
    // Gives each registration its own consecutive and work, OB10, OB11 and so on, so none repeats
    // the OB1 being entered.
    int number = 10;
    for (const char* code : c.codes) {
      const std::string work = "OB" + std::to_string(number);
      registered(number++, "X", "C9", work.c_str(), code);
    }
    entering("X");
    EXPECT_EQ(check("answer Yes\n"), 0);
    expectAccepted("X", c.code);
    // No two registrations share a payroll employee.
    for (const char* code : c.codes) EXPECT_STRNE(rt::upper(code).c_str(), c.code);
  }
}

TEST_P(WorkerCheck, TheIdentityNumberIsQuotedAndStoredWithTwelveCharacters) {
  // A quote inside the number cannot end the literal early.
  registered(1, "O'NEIL", "C2", "OB1");
  entering("O'NEIL");
  EXPECT_EQ(check("answer Yes\n"), 0);
  // The suffix proves that the earlier row was found in spite of the quote; a number not found
  // would have been accepted without one.
  expectAccepted("O'NEIL", "O'NEIL_001");
  // A longer number is cut to the twelve characters the form keeps, and so
  // is the employee code made from it.
  entering("1234567890123456");
  EXPECT_EQ(check(""), 0);
  expectAccepted("123456789012", "123456789012");
}

// The worker must be refused whether the query fails at once or after its first row. In the second
// case, taking the rows read so far as the full list would miss 71234567_001 and hand out that
// code again.
TEST_P(WorkerCheck, AStatementTheDatabaseRefusesRefusesTheWorker) {
  registered(1, "71234567", "C2", "OB1");
  registered(2, "71234567", "C3", "OB2", "71234567_001");
  gadu::db::Connection& c = gadu::db::connection();
  // The workers seen through a view whose second registration cannot be
  // read (its identity number overflows): on SQLite the statement fails once
  // its first row has come.
  const std::string failing = postgres() ? "CAST(1 / (CNSSBCT - 2) AS TEXT)"
                                         : "CAST(abs(-9223372036854775806 - CNSSBCT) AS TEXT)";
  struct Case {
    const char* why;
    std::string setUp, tearDown;
  };
  // Statements separated by "; ", run one by one.
  auto run = [&c](const std::string& sql) {
    // Each pass runs the text up to the next separator and steps 2 past it, over the semicolon and
    // the space. With no separator left, the rest is the last statement and the loop ends.
    for (std::size_t from = 0; from < sql.size();) {
      const std::size_t to = sql.find("; ", from);
      c.exec(sql.substr(from, to == std::string::npos ? std::string::npos : to - from));
      from = to == std::string::npos ? sql.size() : to + 2;
    }
  };
  const Case cases[] = {
      {"refused outright", "ALTER TABLE SBCT RENAME TO SBCT_AUSENTE", "ALTER TABLE SBCT_AUSENTE RENAME TO SBCT"},
      {"refused while its rows are read",
       "ALTER TABLE SBCT RENAME TO SBCT_REAL; CREATE VIEW SBCT AS SELECT CNSSBCT, CASE WHEN CNSSBCT = 2 THEN " +
           failing + " ELSE IDF_SBC END AS IDF_SBC, IDF_CTR, CDG_OBR, CODIGOEMP FROM SBCT_REAL",
       "DROP VIEW SBCT; ALTER TABLE SBCT_REAL RENAME TO SBCT"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    entering("71234567");
    run(k.setUp);
    std::string transcript;
    // The check answers 0 or 1, so -1 cannot pass for a refusal if an exception comes before the
    // assignment.
    int answer = -1;
    // The exception is caught here so that the tearDown statements still run and SBCT has its own
    // name back for the next case.
    try {
      answer = check("answer Go on\n", &transcript);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    run(k.tearDown);
    EXPECT_EQ(answer, 1) << transcript;
    EXPECT_NE(transcript.find("stop \""), std::string::npos) << transcript;
    EXPECT_NE(transcript.find(" WQBS "), std::string::npos) << transcript;
    expectUntouched("71234567");
  }
}

TEVRA_DB_TEST_SUITE(WorkerCheck);

}  // namespace
