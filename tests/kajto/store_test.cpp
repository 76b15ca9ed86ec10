// Users, groups, rights and control rules on the database, and the answers
// of O_VERIFI, LEERSPR and LEERSCC.
#include <gtest/gtest.h>

#include <functional>

#include "gadu/tables/globals.h"
#include "kajto/kajto.h"
#include "kajto/tables.h"
#include "runtime/values.h"
#include "support/dbtest.h"

namespace {

using kajto::Rights;

// Each test starts with a store for the application TEVRA in which ana is the only user and
// administrator. The same store is installed for O_VERIFI, LEERSPR and LEERSCC, so a test changes
// rights through db and reads them back through those calls.
class RightsStore : public tevra::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db = std::make_unique<kajto::Database>("TEVRA");
    ASSERT_TRUE(db->bootstrap("ana"));
    kajto::setStore(db.get());
  }
  void TearDown() override {
    // The installed store is a plain pointer to db, so it is cleared before db is destroyed; the
    // base fixture, set up first, is torn down last.
    kajto::setStore(nullptr);
    db.reset();
    DbTest::TearDown();
  }
  // Everything the store holds, to see that a refused change changed nothing.
  std::string snapshot() {
    // Rights print as five digits in the order run, add, change, erase, viewOnly. Ana alone gives
    // "ana/ADMI*;", and full rights for VENT give "VENT/Tevr:FrmDEP/11110;", so comparing two
    // strings covers users, rights and rules at once.
    std::string s;
    for (const auto& u : db->users()) s += u.user + "/" + u.group + (u.administrator ? "*" : "") + ";";
    for (const auto& r : db->allRights())
      s += r.group + "/" + r.procedureKey + "/" + std::to_string(r.rights.run) + std::to_string(r.rights.add) +
           std::to_string(r.rights.change) + std::to_string(r.rights.erase) + std::to_string(r.rights.viewOnly) + ";";
    for (const auto& r : db->rules()) s += r.group + "/" + r.procedureKey + "/" + r.label + "/" + r.rule + ";";
    return s;
  }
  std::unique_ptr<kajto::Database> db;
};

TEST_P(RightsStore, TheCreatorIsTheOnlyFirstAdministrator) {
  // A second bootstrap answers false and adds nobody, which the single user below confirms.
  EXPECT_FALSE(db->bootstrap("luis"));  // the database has its administrator
  ASSERT_EQ(db->users().size(), 1u);
  EXPECT_EQ(db->users()[0].user, "ana");
  EXPECT_EQ(db->users()[0].group, "ADMI");
  EXPECT_TRUE(db->isAdministrator("ana"));
  EXPECT_FALSE(db->isAdministrator("luis"));
}

// The numbers are the expected KAJ bytes after the gate; an unknown user is expected to leave the
// group empty.
struct GateCase {
  const char* name;
  const char* user;
  const char* procedureKey;
  int run, add, change, erase, viewOnly;
  const char* group;
};

// The values in Rights are positional: run, add, change, erase, viewOnly. A stored row also binds
// the administrators' group: ana has everything on Tevr:FrmDEP, where ADMI has no row, but may
// only view Tevr:BrwCIU, where it has one.
TEST_P(RightsStore, GateAnswersAndRightsBytes) {
  db->addUser("ana", "luis", "vent");  // groups are upper-cased
  db->addUser("ana", "rosa", "CONS");
  db->addUser("ana", "pedro", "NADA");
  db->setRights("ana", "VENT", "Tevr:FrmDEP", Rights{true, true, false, true, false});
  db->setRights("ana", "CONS", "Tevr:FrmDEP", Rights{true, false, false, false, true});
  db->setRights("ana", "NADA", "Tevr:FrmDEP", Rights{false, true, true, true, false});
  db->setRights("ana", "ADMI", "Tevr:BrwCIU", Rights{true, false, false, false, true});

  // KAJ keeps its values between cases, so the order helps: pedro's case leaves add, change and
  // erase at 1, and the next one expects zeros. A gate that answered 0 without resetting them
  // would fail there.
  const GateCase cases[] = {
      {"administrator, nothing stored", "ana", "Tevr:FrmDEP", 1, 1, 1, 1, 0, "ADMI"},
      {"administrator, rights stored", "ana", "Tevr:BrwCIU", 1, 0, 0, 0, 1, "ADMI"},
      {"group rights", "luis", "Tevr:FrmDEP", 1, 1, 0, 1, 0, "VENT"},
      {"key in other letter case", "luis", "TEVR:FRMDEP", 1, 1, 0, 1, 0, "VENT"},
      {"view only", "rosa", "Tevr:FrmDEP", 1, 0, 0, 0, 1, "CONS"},
      {"may not run", "pedro", "Tevr:FrmDEP", 0, 1, 1, 1, 0, "NADA"},
      {"nothing stored for the group", "luis", "Tevr:FrmCIU", 0, 0, 0, 0, 0, "VENT"},
      {"unknown user", "intruso", "Tevr:FrmDEP", 0, 0, 0, 0, 0, ""},
      {"user name in other letter case", "LUIS", "Tevr:FrmDEP", 0, 0, 0, 0, 0, ""},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Only zero or non-zero matters in the gate's answer; the bytes below are compared exactly.
    EXPECT_EQ(O_VERIFI(c.procedureKey, "TEVRA", c.user) != 0, c.run != 0);
    EXPECT_EQ(KAJ.A_ADI.n(), c.add);
    EXPECT_EQ(KAJ.A_MOD.n(), c.change);
    EXPECT_EQ(KAJ.A_BOR.n(), c.erase);
    EXPECT_EQ(KAJ.A_VERONLY.n(), c.viewOnly);
    EXPECT_EQ(KAJ.GRUPO.clip(), c.group);
  }
}

TEST_P(RightsStore, RightsBelongToTheirApplication) {
  db->addUser("ana", "luis", "VENT");
  db->setRights("ana", "VENT", "Tevr:FrmDEP", Rights{true, true, true, true, false});
  // This store works on the same database under another application code, so the user and rights
  // stored under TEVRA must not open its gate.
  kajto::Database other("OTRA");
  kajto::setStore(&other);
  EXPECT_EQ(O_VERIFI("Tevr:FrmDEP", "OTRA", "luis"), 0);
  EXPECT_EQ(LEERSPR("Tevr:FrmDEP", "OTRA"), "0");
}

// LEERSPR takes no group and tells whether the procedure has control rules; LEERSCC gives the rule
// for one group and control. LEERSCC takes the label before the procedure key, while
// setControlRule takes the key first. All are strings, so a swap would still compile.
TEST_P(RightsStore, ProcedureRuleFlagAndControlRules) {
  EXPECT_EQ(LEERSPR("Tevr:FrmDEP", "TEVRA"), "0");
  db->setControlRule("ana", "VENT", "Tevr:FrmDEP", "?OK", "1D");
  db->setControlRule("ana", "VENT", "Tevr:FrmDEP", "?DEP:NOMBRE", "2X");
  EXPECT_EQ(LEERSPR("Tevr:FrmDEP", "TEVRA"), "1");
  EXPECT_EQ(LEERSPR("tevr:frmdep", "TEVRA"), "1");
  EXPECT_EQ(LEERSPR("Tevr:FrmCIU", "TEVRA"), "0");

  EXPECT_EQ(LEERSCC("VENT", "?OK", "Tevr:FrmDEP", "TEVRA"), "1D");
  EXPECT_EQ(LEERSCC("VENT", "?ok", "TEVR:FRMDEP", "TEVRA"), "1D");
  EXPECT_EQ(LEERSCC("VENT", "?DEP:NOMBRE", "Tevr:FrmDEP", "TEVRA"), "2X");
  // No rule is answered as two blanks, not as an empty string, for a control or a group without
  // one.
  EXPECT_EQ(LEERSCC("VENT", "?Cancel", "Tevr:FrmDEP", "TEVRA"), "  ");
  EXPECT_EQ(LEERSCC("CONS", "?OK", "Tevr:FrmDEP", "TEVRA"), "  ");

  db->setControlRule("ana", "VENT", "Tevr:FrmDEP", "?OK", "2 ");  // changed in place
  EXPECT_EQ(LEERSCC("VENT", "?OK", "Tevr:FrmDEP", "TEVRA"), "2 ");
  // Storing two blanks deletes the rule. Both rules have to go before LEERSPR answers "0" again.
  db->setControlRule("ana", "VENT", "Tevr:FrmDEP", "?OK", "  ");  // removed
  db->setControlRule("ana", "VENT", "Tevr:FrmDEP", "?DEP:NOMBRE", "  ");
  EXPECT_EQ(LEERSCC("VENT", "?OK", "Tevr:FrmDEP", "TEVRA"), "  ");
  EXPECT_EQ(LEERSPR("Tevr:FrmDEP", "TEVRA"), "0");
}

TEST_P(RightsStore, WithoutAStoreEveryoneRunsEverything) {
  kajto::setStore(nullptr);
  EXPECT_EQ(O_VERIFI("Tevr:FrmDEP", "TEVRA", "quien"), 1);
  EXPECT_EQ(KAJ.A_ADI.n() + KAJ.A_MOD.n() + KAJ.A_BOR.n(), 3);
  EXPECT_EQ(KAJ.A_VERONLY.n(), 0);
  EXPECT_EQ(LEERSPR("Tevr:FrmDEP", "TEVRA"), "0");
}

// A rights table the database cannot read (here: gone) grants nothing and
// drops no rule: the gate closes, every control is hidden, and the
// database's message is there to be shown, once.
TEST_P(RightsStore, RightsThatCannotBeReadAreClosedAndSaySo) {
  db->addUser("ana", "luis", "VENT");
  db->setRights("ana", "VENT", "Tevr:FrmDEP", Rights{true, true, true, true, false});
  db->setControlRule("ana", "VENT", "Tevr:FrmDEP", "?OK", "2X");
  // Ana's cases show that an administrator is shut out too. A missing KDER row gives her full
  // rights, so an unreadable KDER must not be taken for an empty one.
  struct Case {
    const char* table;
    const char* user;
  } cases[] = {{"KUSR", "luis"}, {"KDER", "luis"}, {"KDER", "ana"}, {"KGRP", "ana"}, {"KCTL", "luis"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.user);
    // Drops any fault still waiting, so the empty answer checked below speaks of this case alone.
    kajto::TakeFault();
    // True for KCTL, the table the gate does not need: O_VERIFI still answers 1, and the failure
    // shows only in LEERSPR and LEERSCC.
    const bool gateRead = std::string(c.table) == "KCTL";
    // The read before the table goes answers as stored.
    EXPECT_EQ(O_VERIFI("Tevr:FrmDEP", "TEVRA", c.user), 1);
    EXPECT_EQ(kajto::TakeFault(), "");
    gadu::FileManager& f = gadu::access(c.table);
    f.Open();
    // Renaming makes reads fail but keeps the rows, so the table can be put back as it was for the
    // next case.
    ASSERT_EQ(f.Sql(std::string("ALTER TABLE ") + c.table + " RENAME TO " + c.table + "_GONE"), gadu::Benign)
        << f.errorText();
    f.Close();
    if (gateRead) {
      EXPECT_EQ(O_VERIFI("Tevr:FrmDEP", "TEVRA", c.user), 1);
      EXPECT_EQ(kajto::TakeFault(), "");
      // On a failed read the answer is "1", not the "0" that means no rules. LEERSCC likewise
      // gives "1 " even for ?Cancel, which has no rule and would otherwise get two blanks.
      EXPECT_EQ(LEERSPR("Tevr:FrmDEP", "TEVRA"), "1");
      std::string fault = kajto::TakeFault();
      // Upper-cased before the search because PostgreSQL folds unquoted table names to lower case
      // in its messages.
      EXPECT_NE(rt::upper(fault).find("KCTL"), std::string::npos) << fault;
      EXPECT_EQ(LEERSCC("VENT", "?Cancel", "Tevr:FrmDEP", "TEVRA"), "1 ");
      EXPECT_NE(kajto::TakeFault(), "");
    } else {
      // The same call answered 1 a moment ago, so the bytes it set then must be cleared as well.
      EXPECT_EQ(O_VERIFI("Tevr:FrmDEP", "TEVRA", c.user), 0);
      EXPECT_EQ(KAJ.A_ADI.n() + KAJ.A_MOD.n() + KAJ.A_BOR.n() + KAJ.A_VERONLY.n(), 0);
      std::string fault = kajto::TakeFault();
      EXPECT_NE(rt::upper(fault).find(c.table), std::string::npos) << fault;
      EXPECT_EQ(kajto::TakeFault(), "");  // taken once
    }
    f.Open();
    ASSERT_EQ(f.Sql(std::string("ALTER TABLE ") + c.table + "_GONE RENAME TO " + c.table), gadu::Benign)
        << f.errorText();
    f.Close();
  }
}

// A listing or a change whose read the database refused says so: a list
// is not shown short, and a rule to remove is not said removed while it
// stays.
TEST_P(RightsStore, ListsAndChangesWhoseReadFailsSaySo) {
  db->addUser("ana", "luis", "VENT");
  db->setRights("ana", "VENT", "Tevr:FrmDEP", Rights{true, true, true, true, false});
  db->setControlRule("ana", "VENT", "Tevr:FrmDEP", "?OK", "2X");
  const std::string before = snapshot();
  // The last call removes a rule by storing blanks; it must throw when KCTL cannot be read, not
  // pass as if there were nothing to remove.
  struct Case {
    const char* table;
    std::function<void()> call;
  } cases[] = {
      {"KUSR", [&] { db->users(); }},
      {"KDER", [&] { db->allRights(); }},
      {"KCTL", [&] { db->rules(); }},
      {"KCTL", [&] { db->rules("Tevr:FrmDEP"); }},
      {"KCTL", [&] { db->setControlRule("ana", "VENT", "Tevr:FrmDEP", "?OK", "  "); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    gadu::FileManager& f = gadu::access(c.table);
    f.Open();
    ASSERT_EQ(f.Sql(std::string("ALTER TABLE ") + c.table + " RENAME TO " + c.table + "_GONE"), gadu::Benign)
        << f.errorText();
    f.Close();
    // Any exception type will do. The check is not fatal, so the table is renamed back even when
    // nothing is thrown.
    EXPECT_ANY_THROW(c.call());
    f.Open();
    ASSERT_EQ(f.Sql(std::string("ALTER TABLE ") + c.table + "_GONE RENAME TO " + c.table), gadu::Benign)
        << f.errorText();
    f.Close();
  }
  // Compared once all tables are back: the rule "2X" on ?OK must still be there.
  EXPECT_EQ(snapshot(), before);
}

TEST_P(RightsStore, OnlyAnAdministratorChangesAnything) {
  db->addUser("ana", "luis", "VENT");
  db->setRights("ana", "VENT", "Tevr:FrmDEP", Rights{true, true, true, true, false});
  // luis may run everything of his group, but administers nothing.
  std::string before = snapshot();
  // The first argument is the acting user. Luis can neither raise himself to ADMI nor add others,
  // and nadie, who is not stored at all, is refused alike.
  EXPECT_THROW(db->addUser("luis", "luis", "ADMI"), kajto::Refused);
  EXPECT_THROW(db->addUser("luis", "otro", "VENT"), kajto::Refused);
  EXPECT_THROW(db->setRights("luis", "VENT", "Tevr:FrmCIU", Rights{}), kajto::Refused);
  EXPECT_THROW(db->setControlRule("luis", "VENT", "Tevr:FrmDEP", "?OK", "1 "), kajto::Refused);
  EXPECT_THROW(db->addUser("nadie", "x", "VENT"), kajto::Refused);
  EXPECT_EQ(snapshot(), before);
}

TEST_P(RightsStore, BadValuesAreRefusedAndNothingIsWritten) {
  std::string before = snapshot();
  EXPECT_THROW(db->addUser("ana", "luis", "VENTAS"), kajto::Refused);  // five characters
  EXPECT_THROW(db->addUser("ana", "luis", "V T"), kajto::Refused);
  EXPECT_THROW(db->addUser("ana", std::string(31, 'u'), "VENT"), kajto::Refused);
  EXPECT_THROW(db->setRights("ana", "VENT", std::string(26, 'k'), Rights{}), kajto::Refused);
  // A rule is exactly two characters, so "1" is too short and "1DX" too long; a one-letter rule is
  // written with its blank, as "1 ".
  EXPECT_THROW(db->setControlRule("ana", "VENT", "Tevr:FrmDEP", "?OK", "1"), kajto::Refused);
  EXPECT_THROW(db->setControlRule("ana", "VENT", "Tevr:FrmDEP", "?OK", "1DX"), kajto::Refused);
  // A control character would print as a line of its own in the lists.
  for (const std::string& bad : {std::string("luis\nana  ADMI"), std::string("lu\tis"), std::string("lu\x1bis"),
                                 std::string("lu\x7fis"), std::string("lu\xc2\x85is")}) {
    // The last name holds U+0085, a control character that takes two bytes in UTF-8, so a test for
    // single bytes below 0x20 would let it through, as it would 0x7f.
    SCOPED_TRACE(bad);
    try {
      db->addUser("ana", bad, "VENT");
      ADD_FAILURE() << "accepted";
    } catch (const kajto::Refused& e) {
      // The message must give the reason without a line break, which it would have if it repeated
      // the first name as given.
      EXPECT_NE(std::string(e.what()).find("carácter de control"), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(db->addUser("ana", "luis", "V\aT"), kajto::Refused);
  EXPECT_THROW(db->setRights("ana", "VENT", "Tevr:Frm\nDEP", Rights{}), kajto::Refused);
  EXPECT_THROW(db->setControlRule("ana", "VENT", "Tevr:FrmDEP", "?OK\r", "1D"), kajto::Refused);
  // "1\t" has the right length of two, so only the check for control characters can refuse it.
  EXPECT_THROW(db->setControlRule("ana", "VENT", "Tevr:FrmDEP", "?OK", "1\t"), kajto::Refused);
  // Several rules go in together or not at all.
  EXPECT_THROW(db->setControlRules("ana", {{"VENT", "Tevr:FrmDEP", "?OK", "1D"},
                                           {"VENT", "Tevr:FrmDEP", std::string(42, 'c'), "1D"}}),
               kajto::Refused);
  // The first rule of the pair is valid by itself, so a batch that wrote as it went would leave
  // "?OK/1D" in the snapshot.
  EXPECT_EQ(snapshot(), before);
}

TEST_P(RightsStore, TheLastAdministratorStaysOne) {
  // Adding a user who exists moves them to the given group. Ana is the only administrator here, so
  // moving herself to VENT would leave none.
  EXPECT_THROW(db->addUser("ana", "ana", "VENT"), kajto::Refused);
  EXPECT_TRUE(db->isAdministrator("ana"));
  db->addUser("ana", "luis", "ADMI");
  // Now luis acts, and the same move is allowed because he remains in ADMI.
  db->addUser("luis", "ana", "VENT");  // another administrator remains
  EXPECT_FALSE(db->isAdministrator("ana"));
  EXPECT_TRUE(db->isAdministrator("luis"));
}

TEST_P(RightsStore, AnotherThreadSeesTheSameRights) {
  db->addUser("ana", "luis", "VENT");
  db->setRights("ana", "VENT", "Tevr:FrmDEP", Rights{true, false, true, false, false});
  // Starts at -1, so a call that never ran cannot pass for an answer of 0 or 1.
  int run = -1;
  tevra::test::otherUser([&] { run = O_VERIFI("Tevr:FrmDEP", "TEVRA", "luis"); });
  EXPECT_EQ(run, 1);
}

TEVRA_DB_TEST_SUITE(RightsStore);

}  // namespace
