// Records, fields, the registry and the globals (no database).
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "gadu/tables/catalogs.h"
#include "gadu/tables/globals.h"

TEST(Field, TooLongTextIsRefusedAndSetCutCuts) {
  DEP.clear();
  DEP.DPTO = "05";
  EXPECT_THROW(DEP.DPTO = "051", rt::ValueError);  // CSTRING(3) holds two characters
  EXPECT_EQ(DEP.DPTO.str(), "05");                  // untouched by the refused value
  DEP.DPTO = "ñú";                                   // characters, not bytes
  EXPECT_EQ(DEP.DPTO.str(), "ñú");
  DEP.DPTO = "7  ";                                  // trailing blanks do not count
  EXPECT_EQ(DEP.DPTO.clip(), "7");
  DEP.DPTO.setCut("ÁÉÍ");
  EXPECT_EQ(DEP.DPTO.str(), "ÁÉ");
}

TEST(Field, StringsArePaddedAndNumbersConvert) {
  GLO.ANO = "26";
  EXPECT_EQ(GLO.ANO.str(), "26  ");
  EXPECT_TRUE(GLO.ANO == "26");
  GLO.SALARIO = "1500000.50";
  EXPECT_DOUBLE_EQ(GLO.SALARIO.real(), 1500000.5);
  EXPECT_THROW(GLO.SALARIO = "mil", rt::ValueError);
  KAJ.A_ADI = 1;
  EXPECT_TRUE(KAJ.A_ADI == 1);
  EXPECT_THROW(KAJ.A_ADI = 256, rt::ValueError);  // a BYTE holds 0..255
  GLO.FECHA = "2026-02-28";
  EXPECT_EQ(GLO.FECHA.n(), rt::dayNumber(2026, 2, 28));
}

// A whole record's assignment carries the stored row's identity and
// version with the values, whether either record is shared between threads
// or not (the values pass another way then): a row kept aside and put back
// is written as the row it was read as.
TEST(Record, AssignmentCopiesTheRowIdentityAndVersion) {
  struct Case {
    bool fromShared, toShared;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::string(c.fromShared ? "shared" : "own") + " to " + (c.toShared ? "shared" : "own"));
    gadu::Record from(DEP.def()), to(DEP.def());
    if (c.fromShared) from.makeShared();
    if (c.toShared) to.makeShared();
    *from.field("DPTO") = "05";
    from.rowId = 41;
    from.rowVersion = 3;
    to.rowId = 7;
    to.rowVersion = 9;
    to = from;
    EXPECT_EQ(to.field("DPTO")->clip(), "05");
    EXPECT_EQ(to.rowId, 41);
    EXPECT_EQ(to.rowVersion, 3);
  }
  gadu::Record kept(DEP.def());
  kept.rowId = 12;
  kept.rowVersion = 2;
  DEP.clear();
  static_cast<gadu::Record&>(DEP) = kept;  // into the table's own buffer
  EXPECT_EQ(DEP.rowId, 12);
  EXPECT_EQ(DEP.rowVersion, 2);
}

TEST(Registry, FindsFieldsGroupsAndVariablesByName) {
  DEP.DPTO = "11";
  ASSERT_NE(gadu::findField("DEP:DPTO"), nullptr);
  EXPECT_EQ(gadu::findField("dep:dpto")->clip(), "11");
  EXPECT_EQ(gadu::findField("GLO:ANO"), &GLO.ANO);
  EXPECT_EQ(gadu::findField("KAJ:A_VERONLY"), &KAJ.A_VERONLY);
  EXPECT_EQ(gadu::findField("GLOBALREQUEST"), &GLOBALREQUEST);
  EXPECT_EQ(gadu::findField("DEP:NADA"), nullptr);
  EXPECT_EQ(gadu::findField("NADA:DPTO"), nullptr);
}

TEST(Registry, TheTablesInTheirOrderEachWithAFileManager) {
  std::vector<std::string> names = gadu::tableNames();
  ASSERT_GE(names.size(), 393u);
  EXPECT_EQ(names.front(), "EXLS");
  EXPECT_EQ(names[392], "EBB");
  EXPECT_EQ(std::set<std::string>(names.begin(), names.begin() + 393).size(), 393u);
  for (std::size_t i = 0; i < 393; ++i) EXPECT_EQ(gadu::access(names[i]).prefix(), names[i]);
  // a table without definition holds its error sink and refuses the rest
  gadu::FileManager& exls = gadu::access("EXLS");
  EXPECT_EQ(exls.def(), nullptr);
  EXPECT_EQ(exls.TryInsert(), gadu::Notify);
  EXPECT_EQ(exls.errorCode(), gadu::Err::NotOpen);
  EXPECT_EQ(&ACCESS_DEP, &gadu::access("dep"));
  EXPECT_THROW(gadu::access("NOEXISTE"), std::invalid_argument);
}

TEST(Globals, SharedByAllThreadsWhileRequestsArePerThread) {
  GLOBALREQUEST = 4;
  GLO.USUARIO = "ANA";
  std::thread t([] {
    EXPECT_TRUE(GLOBALREQUEST == 0);  // each thread has its own
    GLOBALREQUEST = 1;
    EXPECT_TRUE(GLO.USUARIO == "ANA");  // one for the process
    GLO.USUARIO = "LUIS";
  });
  t.join();
  EXPECT_TRUE(GLOBALREQUEST == 4);
  EXPECT_TRUE(GLO.USUARIO == "LUIS");
}

TEST(Globals, ConcurrentWritersNeverLeaveAMixedValue) {
  const std::string a(60, 'a'), b(60, 'b');
  std::vector<std::thread> ts;
  for (int k = 0; k < 4; ++k)
    ts.emplace_back([&, k] {
      for (int i = 0; i < 2000; ++i) {
        KAJ.CNFOPCION = (k + i) % 2 ? a : b;
        std::string seen = KAJ.CNFOPCION.str();
        EXPECT_TRUE(seen == a || seen == b);
      }
    });
  for (auto& t : ts) t.join();
}

TEST(Fold, CapitalsOfAsciiAndLatinLetters) {
  EXPECT_EQ(gadu::fold("añejo Ñandú ümlaut çà ÿ ÷ 1a"), "AÑEJO ÑANDÚ ÜMLAUT ÇÀ ÿ ÷ 1A");
}
