// The schema on both engines: every table with its columns in record order,
// every key as an index (unique where declared), duplicates refused by the
// unique keys, stable pages on the keys that are not.
#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "gadu/db.h"
#include "gadu/tables/billing.h"
#include "gadu/tables/socialsecurity.h"
#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "records_db.h"

namespace {

using records_test::add;
using records_test::primed;

// Each name serves both as the file manager's prefix and as the table name in SQL. Only the first
// test walks this list, so a table left out of it gets no column or index check there.
const char* const kTables[] = {"OBR", "CTT", "COB", "CTTM", "SUC", "AOB", "AGO", "MVR", "CTP",
                               "AFC", "SBCT", "SMR", "EMP", "HSL", "TNM", "NOM", "BCO", "BCU",
                               "CTB", "NMN", "BCT", "WQBS", "VSF", "ESE", "ESS", "SER", "ESV",
                               "NVS", "PSS", "CAT", "NPS", "SNV", "CTR", "CCFF", "PSF"};

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which a plain char can hold. PostgreSQL reports unquoted names in lower case,
// so the database's answers pass through here before they are compared.
std::string upper(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// Both helpers ask the database itself instead of the table definition, so a test can set what was
// declared against what was really created.
class RecordsSchema : public tevra::test::DbTest {
 protected:
  // The table's columns as the database reports them, without the hidden
  // row identity and version.
  std::vector<std::string> columns(const std::string& prefix) {
    // The condition is false for every row, so the statement returns its column list and no data.
    // The result of the step is not needed.
    auto st = gadu::db::connection().prepareNew("SELECT * FROM " + prefix + " WHERE 1 = 0");
    st->step();
    std::vector<std::string> out;
    for (int c = 0; c < st->columnCount(); ++c) {
      std::string name = upper(st->columnName(c));
      // rfind with position 0 can match only at the very start, so this is a prefix test. A
      // declared field whose name began with TV_ would be dropped here as well.
      if (name.rfind("TV_", 0) != 0) out.push_back(name);
    }
    return out;
  }
  // The index of a key as created: its definition text ("" when missing).
  std::string indexSql(const std::string& prefix, const std::string& key) {
    // An index is named after its table and key, so key OBRLLAVE of OBR is looked up as
    // OBR_OBRLLAVE.
    const std::string name = prefix + "_" + key;
    // PostgreSQL keeps unquoted identifiers in lower case, hence lower() on that side. SQLite
    // keeps the spelling used at creation, and this comparison respects case.
    auto st = gadu::db::connection().prepareNew(
        postgres() ? "SELECT indexdef FROM pg_indexes WHERE indexname = lower('" + name + "')"
                   : "SELECT sql FROM sqlite_master WHERE type = 'index' AND name = '" + name + "'");
    // Upper case lets the caller search for UNIQUE whichever way the engine spells its definition.
    return st->step() ? upper(std::string(st->getText(0))) : std::string();
  }
};

TEST_P(RecordsSchema, EveryTableHasItsColumnsInRecordOrderAndEveryKeyItsIndex) {
  for (const char* prefix : kTables) {
    SCOPED_TRACE(prefix);
    gadu::FileManager& f = gadu::access(prefix);
    // A failed open ends the whole test, later tables included, because the next line dereferences
    // def(), which is null for a table without a definition.
    ASSERT_EQ(f.Open(), gadu::Benign) << f.errorText();
    const gadu::TableDef& def = *f.def();
    std::vector<std::string> expected;
    for (const gadu::FieldDef& fd : def.fields) expected.push_back(fd.name);
    // Comparing whole vectors checks names, number and order at once. Only the database's names
    // were put in upper case, so the definition has to declare its own that way.
    EXPECT_EQ(columns(prefix), expected);
    for (const gadu::KeyDef& k : def.keys) {
      const std::string sql = indexSql(prefix, k.name);
      ASSERT_FALSE(sql.empty()) << "no index for key " << k.name;
      // Checked in both directions: a unique key over a plain index fails, and so does a plain key
      // over a unique index.
      EXPECT_EQ(sql.find("UNIQUE") != std::string::npos, k.unique) << k.name << ": " << sql;
    }
    f.Close();
  }
}

TEST_P(RecordsSchema, SelectStarFillsTheRecordByPosition) {
  // The first eight worker fields, as the finishing routine's statement
  // reads them, and a whole row by "SELECT *".
  primed("SBCT");
  SBCT.IDF_SBC = "1017123456";
  SBCT.APELLIDO = "LOPEZ";
  SBCT.NOMBRE = "ANA";
  SBCT.APL_NMB = "LOPEZ ANA";
  SBCT.IDF_CTR = "71234567";
  SBCT.FCH_ING = 80000;
  SBCT.CDG_OBR = "OB-1";
  SBCT.CODIGOEMP = "1017123456";
  SBCT.USUARIO = "ana";
  add("SBCT");
  // With the buffer emptied, the values checked below can only come from the row that is read
  // back.
  SBCT.clear();
  gadu::FileManager& f = gadu::access("SBCT");
  // Sql only runs the statement; the record is filled by Next. A column out of place would put one
  // field's value into another, which the checks on separate fields below would show.
  ASSERT_EQ(f.Sql("SELECT * FROM SBCT"), gadu::Benign) << f.errorText();
  ASSERT_EQ(f.Next(), gadu::Benign);
  EXPECT_GT(SBCT.CNSSBCT.n(), 0);
  EXPECT_EQ(SBCT.IDF_SBC.clip(), "1017123456");
  EXPECT_EQ(SBCT.CDG_OBR.clip(), "OB-1");
  EXPECT_EQ(SBCT.CODIGOEMP.clip(), "1017123456");
  EXPECT_EQ(SBCT.USUARIO.clip(), "ana");
  EXPECT_EQ(SBCT.FCH_ING.n(), 80000);
}

// A unique key and two rows that collide on it.
struct UniqueCase {
  const char* prefix;
  const char* key;
  // Field name and value pairs. Values are text for every type of field, since assigning text to a
  // field converts it.
  std::vector<std::pair<const char*, const char*>> first;
  std::vector<std::pair<const char*, const char*>> second;
};

// Primes first, so nothing from an earlier row, its identity included, stays in the shared buffer.
// The names must be fields of that record, because the pointer found is used without a check.
void fill(const char* prefix, const std::vector<std::pair<const char*, const char*>>& values) {
  gadu::Record& r = primed(prefix);
  for (const auto& [field, value] : values) *r.field(field) = value;
}

TEST_P(RecordsSchema, UniqueKeysRefuseADuplicate) {
  const UniqueCase cases[] = {
      {"OBR", "OBRLLAVE", {{"CDG_OBR", "OB-1"}}, {{"CDG_OBR", "ob-1"}}},  // letter case ignored
      {"CTT", "CTTLLAVE", {{"IDF_CTR", "71234567"}}, {{"IDF_CTR", "71234567"}}},
      {"COB", "COBLLAVE", {{"CDG_OBR", "OB-1"}, {"IDF_CTR", "7"}}, {{"CDG_OBR", "OB-1"}, {"IDF_CTR", "7"}}},
      {"SUC", "SUCLLAVE", {{"SUCURSAL", "71234567"}}, {{"SUCURSAL", "71234567"}}},
      {"EMP", "EMPLLAVE", {{"EMPLEADO", "98765432_001"}}, {{"EMPLEADO", "98765432_001"}}},
      {"HSL", "HSLLLAVE", {{"EMPLEADO", "9"}, {"FECHA", "80000"}}, {{"EMPLEADO", "9"}, {"FECHA", "80000"}}},
      {"CAT", "CATLLAVE", {{"ANO", "2026"}, {"MES", "01"}, {"TIPO_PLANILLA", "I"}},
       {{"ANO", "2026"}, {"MES", "01"}, {"TIPO_PLANILLA", "I"}}},
      {"ESV", "ESVLLAVE", {{"EMP_SS", "EPS01"}, {"SUCURSAL", "7"}, {"SERVICIO", "01"}},
       {{"EMP_SS", "EPS01"}, {"SUCURSAL", "7"}, {"SERVICIO", "01"}}},
      {"AGO", "AGOLLAVE", {{"AGR_OBR", "OBDC"}, {"CDG_OBR", "OB-1"}}, {{"AGR_OBR", "obdc"}, {"CDG_OBR", "OB-1"}}},
      {"NPS", "NPSLLAVE", {{"SERVICIO", "01"}, {"COD_NOVEDAD", "ING"}}, {{"SERVICIO", "01"}, {"COD_NOVEDAD", "ING"}}},
      {"CCFF", "CCFFLLAVE", {{"CDG_CCF", "ab"}}, {{"CDG_CCF", "AB"}}},
  };
  // Each table appears in one case only, so its row count at the end depends on that case alone.
  for (const UniqueCase& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + ":" + c.key);
    fill(c.prefix, c.first);
    add(c.prefix);
    // Priming again makes this a new row rather than a change to the first one; it collides by its
    // key values.
    fill(c.prefix, c.second);
    gadu::FileManager& f = gadu::access(c.prefix);
    EXPECT_NE(f.TryInsert(), gadu::Benign);
    EXPECT_EQ(f.errorCode(), gadu::Err::Duplicate) << f.errorText();
    // The refused row must leave nothing behind, so just the first row is counted.
    EXPECT_EQ(records_test::countRows(c.prefix), 1);
  }
}

TEST_P(RecordsSchema, KeysThatAreNotUniqueKeepEveryRowAndPageStably) {
  // Aliases share an identity number; works share a description.
  for (int i = 0; i < 7; ++i) {
    primed("SBCT");
    SBCT.IDF_SBC = "98765432";
    SBCT.IDF_CTR = i % 2 ? "900456789" : "71234567";
    // The codes run 98765432, 98765432_001 and so on to 98765432_006, which tells the seven rows
    // apart although they share one identity number.
    SBCT.CODIGOEMP = i ? ("98765432_00" + std::to_string(i)) : std::string("98765432");
    add("SBCT");
    primed("OBR");
    // The codes go down from OB-10 to OB-4 while the rows are added. As text they would sort
    // OB-10, OB-4, OB-5, so a tie broken by code instead of by order of addition would show.
    OBR.CDG_OBR = "OB-" + std::to_string(10 - i);
    OBR.DSC_OBR = "EDIFICIO";
    add("OBR");
  }
  struct Order {
    const char* table;
    const char* key;
    const char* field;
  };
  for (const Order& o : {Order{"SBCT", "SBCTLLAVE", "CODIGOEMP"}, Order{"OBR", "OBRLLAVE1", "CDG_OBR"}}) {
    SCOPED_TRACE(o.key);
    gadu::View view(o.table);
    view.setOrder(o.key);
    std::vector<std::string> seen;
    std::string from;
    // Seven rows in pages of three come as 3, 3 and 1, and the short page ends the loop. Were the
    // total a multiple of three, an empty page would end it. back() is reached only with a full
    // page.
    for (;;) {
      auto rows = view.page(from, true, 3);
      for (const auto& row : rows) seen.push_back(row.records[0]->field(o.field)->clip());
      if (rows.size() < 3) break;
      // The position has to identify the row and not just its key value. All rows tie on the key,
      // so a value alone would repeat or skip rows at each page boundary.
      from = rows.back().position;
    }
    // Every row once, ties in the order the rows were added.
    std::vector<std::string> expected;
    // The table name is compared as a std::string because comparing two const char* would compare
    // addresses.
    for (int i = 0; i < 7; ++i)
      expected.push_back(o.table == std::string("SBCT")
                             ? (i ? "98765432_00" + std::to_string(i) : std::string("98765432"))
                             : "OB-" + std::to_string(10 - i));
    EXPECT_EQ(seen, expected);
    // And backwards from the end, the same rows in reverse.
    std::vector<std::string> back;
    // An empty position means the start when paging forwards and the end when paging backwards.
    from.clear();
    for (;;) {
      auto rows = view.page(from, false, 3);
      for (const auto& row : rows) back.push_back(row.records[0]->field(o.field)->clip());
      if (rows.size() < 3) break;
      from = rows.back().position;
    }
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, expected);
  }
}

TEST_P(RecordsSchema, IdentitiesAreAssignedWhenAddedWithZero) {
  std::set<std::int64_t> ids;
  for (int i = 0; i < 3; ++i) {
    // Priming sets the consecutive back to zero, which is what asks the database for a new number.
    // Without it the second row would carry the first one's.
    primed("SBCT");
    SBCT.IDF_SBC = "1";
    add("SBCT");
    ASSERT_GT(SBCT.CNSSBCT.n(), 0);
    ids.insert(SBCT.CNSSBCT.n());
  }
  // A set drops repeats, so a size of 3 means that the three numbers differ.
  EXPECT_EQ(ids.size(), 3u);
  primed("NVS");
  NVS.ANO = "2026";
  add("NVS");
  EXPECT_GT(NVS.CNSNVS.n(), 0);
  primed("CAT");
  CAT.ANO = "2026";
  CAT.MES = "02";
  add("CAT");
  // Kept aside because the clear below wipes the buffer, and the fetch needs the number as its key
  // value.
  const std::int64_t cns = CAT.CNSCAT.n();
  EXPECT_GT(cns, 0);
  // The date dialog reads the period back by its consecutive.
  CAT.clear();
  CAT.CNSCAT = cns;
  ASSERT_EQ(gadu::access("CAT").TryFetch(CAT.CATLLAVE0), gadu::Benign);
  EXPECT_EQ(CAT.MES.clip(), "02");
}

TEST_P(RecordsSchema, PrimingGivesTheDefaults) {
  // Priming loads the declared defaults as well as emptying the record, so fields without a
  // default must come out blank or zero.
  primed("OBR");
  EXPECT_EQ(OBR.TIP_OBR.clip(), "A");
  EXPECT_TRUE(OBR.CDG_OBR.blank());
  primed("SBCT");
  EXPECT_EQ(SBCT.IDF_PAP.clip(), "N");
  EXPECT_EQ(SBCT.IDF_CNT.clip(), "N");
  EXPECT_EQ(SBCT.INDCONST.n(), 1);
  EXPECT_EQ(SBCT.TIPO_CTA.clip(), "A");
  EXPECT_EQ(SBCT.PROP_CTA.clip(), "P");
  EXPECT_TRUE(SBCT.CLF_SBC.blank());
  EXPECT_TRUE(SBCT.IND_P_LIQ.blank());  // blank: first settlement yes
  EXPECT_EQ(SBCT.CNSSBCT.n(), 0);
  primed("CAT");
  EXPECT_TRUE(CAT.ESTADO.blank());  // a new period is open
}

// TEST_P bodies do not run by themselves; the suite has to be instantiated with its parameters,
// here the engines.
TEVRA_DB_TEST_SUITE(RecordsSchema);

}  // namespace
