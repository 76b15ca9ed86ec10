// What the driver's dialect answers about the database and the session, on
// both engines: the data module, the rights services and the host ask it
// instead of testing the engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gadu/db.h"
#include "gadu/files.h"
#include "gadu/record.h"
#include "support/dbtest.h"

namespace {

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::vector<std::string> upper(std::vector<std::string> names) {
  for (std::string& n : names) n = upper(n);
  return names;
}

class DialectTest : public tevra::test::DbTest {};

TEST_P(DialectTest, ReadsTheCatalogue) {
  gadu::db::Connection& c = gadu::db::connection();
  const gadu::db::Dialect& d = c.dialect();
  EXPECT_TRUE(d.columns(c, "TV_PRUEBA").empty());
  EXPECT_FALSE(d.indexExists(c, "TV_PRUEBA_NOMBRE"));
  c.exec("CREATE TABLE " + d.ident("TV_PRUEBA") + " (" + d.ident("CODIGO") + " INTEGER NOT NULL DEFAULT 0, " +
         d.ident("NOMBRE") + " " + d.textType(10) + ")");
  c.exec("CREATE INDEX " + d.ident("TV_PRUEBA_NOMBRE") + " ON " + d.ident("TV_PRUEBA") + " (" +
         d.foldExpr(d.ident("NOMBRE")) + ")");

  EXPECT_EQ(upper(d.columns(c, "TV_PRUEBA")), (std::vector<std::string>{"CODIGO", "NOMBRE"}));
  EXPECT_TRUE(d.refusesNull(c, "TV_PRUEBA", "CODIGO"));
  EXPECT_FALSE(d.refusesNull(c, "TV_PRUEBA", "NOMBRE"));
  EXPECT_FALSE(d.refusesNull(c, "TV_PRUEBA", "NADA"));
  EXPECT_TRUE(d.indexExists(c, "TV_PRUEBA_NOMBRE"));
  EXPECT_EQ(upper(d.indexesWith(c, "upper(")), (std::vector<std::string>{"TV_PRUEBA_NOMBRE"}));
  EXPECT_TRUE(d.indexesWith(c, "tv_fold(").empty());
  EXPECT_FALSE(d.hasFunction(c, "tv_fold(text)"));
  // PostgreSQL lets the column take NULL in place; SQLite cannot (the
  // schema code makes such a table again).
  EXPECT_EQ(d.allowNull(c, "TV_PRUEBA", "CODIGO"), postgres());
  EXPECT_EQ(d.refusesNull(c, "TV_PRUEBA", "CODIGO"), !postgres());
}

// The folding of orders no index serves gives, text for text, what the
// indexes' folding gives (and the program's own gadu::fold).
TEST_P(DialectTest, TheUnindexedFoldingIsTheKeysFolding) {
  gadu::db::Connection& c = gadu::db::connection();
  const gadu::db::Dialect& d = c.dialect();
  const std::vector<std::string> texts = {
      "", "abc", "ABC", "calle 5 # 3-20", "ábaco", "Ábside", "ñandú", "çà èì òù", "âêîôû", "ü",
      "Öl ÿ ß",                // letters the folding leaves alone
      "año€年",                // three-byte characters after a folded letter
      "Z", "1234", "x\xc3"};  // a cut-off two-byte character at the end
  c.exec("CREATE TABLE " + d.ident("TV_TEXTOS") + " (" + d.ident("N") + " INTEGER, " + d.ident("T") + " " +
         d.textType(40) + ")");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!postgres() || texts[i] != "x\xc3") {
      auto ins = c.prepareNew("INSERT INTO " + d.ident("TV_TEXTOS") + " VALUES (?, ?)");
      ins->bindInt(0, static_cast<std::int64_t>(i));
      ins->bindText(1, texts[i]);
      ins->step();
    }
  }
  std::string col = d.ident("T");
  auto st = c.prepareNew("SELECT " + d.ident("N") + ", " + d.unindexedFoldExpr(col) + ", " + d.foldExpr(col) +
                         " FROM " + d.ident("TV_TEXTOS") + " ORDER BY 1");
  std::size_t seen = 0;
  while (st->step()) {
    const std::string& text = texts[static_cast<std::size_t>(st->getInt(0))];
    EXPECT_EQ(std::string(st->getText(1)), std::string(st->getText(2))) << text;
    EXPECT_EQ(std::string(st->getText(1)), gadu::fold(text)) << text;
    ++seen;
  }
  EXPECT_EQ(seen, texts.size() - (postgres() ? 1 : 0));
}

TEST_P(DialectTest, KnowsTheSessionsUser) {
  gadu::db::Connection& c = gadu::db::connection();
  const gadu::db::Dialect& d = c.dialect();
  EXPECT_EQ(d.userIsSessionRole(), postgres());
  const std::string user = d.sessionUser(c);
  EXPECT_FALSE(user.empty());
  EXPECT_FALSE(d.databaseOwner(c).empty());
  // This process made the SQLite file: its account owns it.
  if (!postgres()) {
    EXPECT_EQ(d.databaseOwner(c), user);
  }
  EXPECT_TRUE(d.missingPrivileges(c, {{"DEP", true}, {"CIU", true}}).empty());
}

// What a session lacks is asked privilege by privilege, table by table:
// holding one privilege of a table is not holding them all. A table that
// is not there lacks nothing; a file has no privileges.
TEST_P(DialectTest, NamesEachPrivilegeTheSessionLacks) {
  for (const char* table : {"DEP", "CIU", "OBR"}) ASSERT_EQ(gadu::access(table).Open(), gadu::Benign) << table;
  using Use = gadu::db::Dialect::TableUse;
  std::unique_ptr<gadu::db::Connection> theirs;
  gadu::db::Connection* c = &gadu::db::connection();
  if (postgres()) {
    c->exec("DO $$BEGIN CREATE ROLE tevra_parcial LOGIN; EXCEPTION WHEN duplicate_object OR unique_violation THEN "
            "NULL; END$$");
    c->exec("GRANT SELECT, INSERT ON dep TO tevra_parcial; GRANT SELECT ON ciu TO tevra_parcial");
    std::string u = uri();
    u.replace(u.find("postgres@"), 9, "tevra_parcial@");
    theirs = gadu::db::open(u);
    c = theirs.get();
  }
  const std::vector<std::string> none;
  const struct {
    Use use;
    std::vector<std::string> lacks;  // on the server
  } cases[] = {
      {{"DEP", true}, {"UPDATE", "DELETE", "UPDATE de la secuencia"}},
      {{"DEP", false}, none},
      {{"CIU", true}, {"INSERT", "UPDATE", "DELETE", "UPDATE de la secuencia"}},
      {{"CIU", false}, none},
      {{"OBR", false}, {"SELECT"}},
      {{"OBR", true}, {"SELECT", "INSERT", "UPDATE", "DELETE", "UPDATE de la secuencia"}},
      {{"NOHAY", true}, none},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.use.table + (k.use.write ? " read and written" : " read"));
    const auto missing = c->dialect().missingPrivileges(*c, {k.use});
    if (!postgres() || k.lacks.empty()) {
      EXPECT_TRUE(missing.empty());
      continue;
    }
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(upper(missing[0].table), k.use.table);
    EXPECT_EQ(missing[0].privileges, k.lacks);
  }
  // All at once: one entry per table that lacks something, in name order.
  const auto all = c->dialect().missingPrivileges(*c, {{"OBR", false}, {"DEP", true}, {"CIU", false}});
  std::vector<std::string> tables;
  for (const auto& m : all) tables.push_back(upper(m.table));
  const std::vector<std::string> expected = postgres() ? std::vector<std::string>{"DEP", "OBR"} : none;
  EXPECT_EQ(tables, expected);
}
// A table only administrators (or only its owner) write keeps no privilege
// given before to anybody else: an earlier layout had every user write
// every table, and a trigger or a truncate of someone else's would undo it.
TEST_P(DialectTest, ATableOfTheAdministratorsKeepsNoOtherWriter) {
  if (!postgres()) GTEST_SKIP() << "a file has no privileges of its own";
  gadu::db::Connection& c = gadu::db::connection();
  const auto [users, admins] = c.dialect().roleNames(c);
  c.exec("DO $$BEGIN CREATE ROLE tevra_antiguo LOGIN; EXCEPTION WHEN duplicate_object OR unique_violation THEN "
         "NULL; END$$");
  using Writers = gadu::db::Dialect::Writers;
  const struct {
    const char* table;
    Writers writers;
    const char* kept;  // what each grantee may do afterwards
  } cases[] = {
      {"tv_derechos", Writers::Administrators,
       "public -; tevra_antiguo -; usuarios SELECT; administradores SELECT INSERT UPDATE DELETE"},
      {"tv_capa", Writers::Owner, "public -; tevra_antiguo -; usuarios SELECT; administradores SELECT"},
      // Others' grants on the users' tables are theirs to keep.
      {"tv_datos", Writers::Users, "public ALL; tevra_antiguo ALL; usuarios ALL; administradores ALL"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.table);
    c.exec(std::string("CREATE TABLE ") + k.table + " (n INTEGER); GRANT ALL ON " + k.table +
           " TO PUBLIC; GRANT ALL ON " + k.table + " TO tevra_antiguo WITH GRANT OPTION");
    c.dialect().grantTable(c, k.table, k.writers);
    std::string kept;
    for (const auto& [who, role] : std::vector<std::pair<std::string, std::string>>{
             {"public", ""}, {"tevra_antiguo", "tevra_antiguo"}, {"usuarios", users}, {"administradores", admins}}) {
      std::string may;
      bool all = true;
      for (const char* p : {"SELECT", "INSERT", "UPDATE", "DELETE", "TRUNCATE", "TRIGGER", "REFERENCES"}) {
        // PUBLIC's own grants: asked of a role that holds nothing else.
        auto st = c.prepareNew(role.empty()
                                   ? "SELECT EXISTS (SELECT 1 FROM pg_class t, aclexplode(t.relacl) a WHERE t.oid = "
                                     "to_regclass(?) AND a.grantee = 0 AND a.privilege_type = ?)"
                                   : "SELECT has_table_privilege(?, ?, ?)");
        if (role.empty()) {
          st->bindText(0, k.table);
          st->bindText(1, p);
        } else {
          st->bindText(0, role);
          st->bindText(1, k.table);
          st->bindText(2, p);
        }
        ASSERT_TRUE(st->step());
        const bool has = st->getText(0) == "t";
        all = all && has;
        if (has && std::string(p).size() <= 6) may += std::string(may.empty() ? "" : " ") + p;
      }
      kept += (kept.empty() ? "" : "; ") + who + " " + (all ? "ALL" : may.empty() ? "-" : may);
    }
    EXPECT_EQ(kept, k.kept);
  }
  // A role that does not own the table cannot take back what others hold:
  // refused, not taken for done.
  c.exec("CREATE TABLE tv_ajena (n INTEGER); GRANT ALL ON tv_ajena TO PUBLIC; GRANT ALL ON tv_ajena TO "
         "tevra_antiguo WITH GRANT OPTION");
  std::string u = uri();
  u.replace(u.find("postgres@"), 9, "tevra_antiguo@");
  auto theirs = gadu::db::open(u);
  try {
    theirs->dialect().grantTable(*theirs, "tv_ajena", Writers::Administrators);
    ADD_FAILURE() << "taken for done";
  } catch (const gadu::db::DbError& e) {
    EXPECT_NE(std::string(e.what()).find("Solo el dueño de la tabla tv_ajena"), std::string::npos) << e.what();
  }
}

TEVRA_DB_TEST_SUITE(DialectTest);

}  // namespace
