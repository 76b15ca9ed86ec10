// File managers on both engines: key order, reading, writing, relations,
// row versions, transactions and schema upgrades.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gadu/tables/catalogs.h"
#include "helpers.h"
#include "host/demo/demo.h"
#include "support/dbtest.h"

// A table of the tests: a consecutive number the database assigns, a date
// key component and an exact decimal.
#define TST_FIELDS(F) F(NUMERO, LONG, 0, 0) F(NOMBRE, CSTRING, 21, 0) F(FECHA, DATE, 0, 0) F(VALOR, DECIMAL, 15, 2)
#define TST_KEYS(K) K(TSTLLAVE) K(TSTLLAVE1)
GADU_RECORD(TST, TST_FIELDS, TST_KEYS)
namespace {
void tstTweak(gadu::TableDef& d) { d.fields[0].identity = true; }
}  // namespace
GADU_TABLE_EX(TST, TST_FIELDS,
              (gadu::KeyDef{"TSTLLAVE", {"NUMERO"}, true, false, true},
               gadu::KeyDef{"TSTLLAVE1", {"FECHA", "NOMBRE"}, false, false, false}),
              tstTweak)

// Amounts with places as large as a decimal column of 16 digits holds,
// keyed by amount.
#define TDC_FIELDS(F) F(CODIGO, CSTRING, 5, 0) F(VALOR, DECIMAL, 16, 2)
#define TDC_KEYS(K) K(TDCLLAVE)
GADU_RECORD(TDC, TDC_FIELDS, TDC_KEYS)
GADU_TABLE(TDC, TDC_FIELDS, (gadu::KeyDef{"TDCLLAVE", {"VALOR"}, false, false, false}))

using gadu::Benign;
using gadu::Err;
using gadu::Notify;
using gadu_test::readAll;
using gadu_test::Sink;

namespace {

class FileManagerTest : public tevra::test::DbTest {
 protected:
  void addCause(const std::string& code, const std::string& text) {
    ACCESS_CDS.PrimeRecord();
    CDS.CDG_CDS = code;
    CDS.DSC_CDS = text;
    ASSERT_EQ(ACCESS_CDS.TryInsert(), Benign) << ACCESS_CDS.errorText();
  }
  void addClass(const std::string& code, const std::string& text) {
    ACCESS_TRFM.PrimeRecord();
    TRFM.CDG_TRF = code;
    TRFM.DSC_TRF = text;
    ASSERT_EQ(ACCESS_TRFM.TryInsert(), Benign) << ACCESS_TRFM.errorText();
  }
  void addDep(const std::string& code, const std::string& name) {
    ACCESS_DEP.PrimeRecord();
    DEP.DPTO = code;
    DEP.NOMBRE = name;
    ASSERT_EQ(ACCESS_DEP.TryInsert(), Benign) << ACCESS_DEP.errorText();
  }
  void addCity(const std::string& code, const std::string& dep, const std::string& name) {
    ACCESS_CIU.PrimeRecord();
    CIU.CIUDAD = code;
    CIU.DPTO = dep;
    CIU.NOMBRE = name;
    ASSERT_EQ(ACCESS_CIU.TryInsert(), Benign) << ACCESS_CIU.errorText();
  }
  bool fetchDep(const std::string& code) {
    DEP.DPTO = code;
    return ACCESS_DEP.TryFetch(DEP.DEPLLAVE) == Benign;
  }
};

TEST_P(FileManagerTest, KeysOrderByCodePointIgnoringCaseOnlyWhereTheKeySaysSo) {
  const char* texts[] = {"banana", "Ábaco", "abaco", "BANANA  ", "zeta", "Ñandú", "nube", "Zeta"};
  int n = 0;
  for (const char* t : texts) {
    addCause("C" + std::to_string(n), t);
    addClass(std::to_string(n), t);
    ++n;
  }
  // nocase key: case ignored, ties by the row's identity, accents after Z
  EXPECT_EQ(readAll(ACCESS_CDS, CDS.CDSLLAVE1, "DSC_CDS"),
            (std::vector<std::string>{"abaco", "banana", "BANANA", "nube", "zeta", "Zeta", "Ábaco", "Ñandú"}));
  // case-sensitive key: capitals first
  EXPECT_EQ(readAll(ACCESS_TRFM, TRFM.TRFMLLAVE1, "DSC_TRF"),
            (std::vector<std::string>{"BANANA", "Zeta", "abaco", "banana", "nube", "zeta", "Ábaco", "Ñandú"}));
  // stored without trailing blanks
  auto st = gadu::db::connection().prepareNew("SELECT COUNT(*) FROM CDS WHERE DSC_CDS = 'BANANA'");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getInt(0), 1);
}

TEST_P(FileManagerTest, SetPositionsAtTheFirstRowAtOrAfterTheValue) {
  int n = 0;
  for (const char* t : {"banana", "Ábaco", "abaco", "BANANA", "zeta", "nube"}) addCause("X" + std::to_string(n++), t);
  struct Case {
    const char* from;
    bool forward;
    std::vector<std::string> expected;
  } cases[] = {
      {"BAN", true, {"banana", "BANANA", "nube"}},
      {"ban", true, {"banana", "BANANA", "nube"}},  // case ignored on this key
      {"banana   ", true, {"banana", "BANANA", "nube"}},  // trailing blanks ignored
      {"o", false, {"nube", "BANANA", "banana"}},  // backwards from the last row <= "O"
      {"Á", true, {"Ábaco"}},
      {"zz", true, {"Ábaco"}},
  };
  for (const Case& c : cases) {
    CDS.DSC_CDS = c.from;
    ACCESS_CDS.Set(CDS.CDSLLAVE1);
    std::vector<std::string> got;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      if ((c.forward ? ACCESS_CDS.Next() : ACCESS_CDS.Previous()) != Benign) break;
      got.push_back(CDS.DSC_CDS.clip());
    }
    EXPECT_EQ(got, c.expected) << "from " << c.from;
  }
  // Next then Previous: the row before the current one; the end leaves the buffer alone
  CDS.DSC_CDS = "nube";
  ACCESS_CDS.Set(CDS.CDSLLAVE1);
  ASSERT_EQ(ACCESS_CDS.Next(), Benign);    // nube
  ASSERT_EQ(ACCESS_CDS.Next(), Benign);    // zeta
  ASSERT_EQ(ACCESS_CDS.Next(), Benign);    // Ábaco
  EXPECT_EQ(ACCESS_CDS.Next(), Notify);    // end
  EXPECT_EQ(CDS.DSC_CDS.clip(), "Ábaco");
  ASSERT_EQ(ACCESS_CDS.Previous(), Benign);
  EXPECT_EQ(CDS.DSC_CDS.clip(), "Ábaco");  // from past the end: the last row
  ASSERT_EQ(ACCESS_CDS.Previous(), Benign);
  EXPECT_EQ(CDS.DSC_CDS.clip(), "zeta");
}

TEST_P(FileManagerTest, FetchFindsByKeyAndNotFoundLeavesTheBuffer) {
  addCause("RV", "RENUNCIA");
  CDS.CDG_CDS = "rv";  // nocase key
  ASSERT_EQ(ACCESS_CDS.Fetch(CDS.CDSLLAVE), Benign);
  EXPECT_EQ(CDS.CDG_CDS.clip(), "RV");
  EXPECT_EQ(CDS.DSC_CDS.clip(), "RENUNCIA");
  Sink sink;
  ACCESS_CDS.SetErrors(&sink);
  CDS.CDG_CDS = "ZZ";
  CDS.DSC_CDS = "MI TEXTO";
  EXPECT_EQ(ACCESS_CDS.TryFetch(CDS.CDSLLAVE), Notify);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(ACCESS_CDS.Fetch(CDS.CDSLLAVE), Notify);
  EXPECT_EQ(ACCESS_CDS.errorCode(), Err::NotFound);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(CDS.CDG_CDS.clip(), "ZZ");
  EXPECT_EQ(CDS.DSC_CDS.clip(), "MI TEXTO");
}

// A read that answers other than Benign found no row (AtEnd) or failed
// (Failed, with the driver's text): a loop that reads with Next() tells
// which after it ends.
TEST_P(FileManagerTest, AReadThatFailsIsToldFromTheEnd) {
  addCause("RV", "RENUNCIA");
  gadu::FileManager& cds = ACCESS_CDS;
  struct Case {
    const char* what;
    std::function<int()> read;
    bool atEnd, failed;
  };
  const Case cases[] = {
      {"a row found", [&] { CDS.CDG_CDS = "RV"; return cds.TryFetch(CDS.CDSLLAVE); }, false, false},
      {"no row with the key", [&] { CDS.CDG_CDS = "ZZ"; return cds.TryFetch(CDS.CDSLLAVE); }, true, false},
      {"the rows ran out",
       [&] {
         cds.Set(CDS.CDSLLAVE, false);
         cds.Next();
         return cds.Next();
       },
       true, false},
      {"a statement without rows", [&] { cds.Sql("SELECT * FROM CDS WHERE CDG_CDS = 'ZZ'"); return cds.Next(); }, true,
       false},
      {"a statement read to its end",
       [&] {
         cds.Sql("SELECT * FROM CDS");
         cds.Next();
         return cds.Next();
       },
       true, false},
      {"no reading order", [&] { cds.Set(gadu::Key(&CDS, "NOSUCHKEY")); return cds.Next(); }, false, true},
      {"the table is gone, by key",
       [&] {
         EXPECT_EQ(cds.Sql("ALTER TABLE CDS RENAME TO CDS_APARTE"), Benign) << cds.errorText();
         CDS.DSC_CDS = "RENUNCIA";
         return cds.TryFetch(CDS.CDSLLAVE1);
       },
       false, true},
      {"the table is gone, reading on", [&] { cds.Set(CDS.CDSLLAVE1, false); return cds.Next(); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int answer = c.read();
    EXPECT_EQ(answer == Benign, !c.atEnd && !c.failed);
    EXPECT_EQ(cds.AtEnd(), c.atEnd) << cds.errorText();
    EXPECT_EQ(cds.Failed(), c.failed) << cds.errorText();
    if (c.failed) {
      EXPECT_FALSE(cds.errorText().empty());
    }
  }
  EXPECT_EQ(cds.Sql("ALTER TABLE CDS_APARTE RENAME TO CDS"), Benign) << cds.errorText();
}

TEST_P(FileManagerTest, DuplicateCodesAreRefused) {
  addCause("RV", "RENUNCIA");
  Sink sink;
  ACCESS_CDS.SetErrors(&sink);
  ACCESS_CDS.PrimeRecord();
  CDS.CDG_CDS = "rv";  // the same code ignoring case
  EXPECT_EQ(ACCESS_CDS.Insert(), Notify);
  EXPECT_EQ(ACCESS_CDS.errorCode(), Err::Duplicate);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_NE(sink.messages[0].find("CDS"), std::string::npos);
  EXPECT_EQ(gadu_test::count("CDS"), 1);
}

TEST_P(FileManagerTest, QuotesAndBackslashesAreStoredWhole) {
  const std::string name = R"(O'Brien \ Cía "La 'Nueva'" \\n)";
  ACCESS_CLI.PrimeRecord();
  CLI.IDF_CLI = "1'\\";
  CLI.APL_NMB = name;
  ASSERT_EQ(ACCESS_CLI.TryInsert(), Benign) << ACCESS_CLI.errorText();
  CLI.clear();
  CLI.IDF_CLI = "1'\\";
  ASSERT_EQ(ACCESS_CLI.TryFetch(CLI.CLILLAVE), Benign);
  EXPECT_EQ(CLI.APL_NMB.clip(), name);
  // and through SQL text with the connection's literal
  std::string sql = "SELECT * FROM CLI WHERE APL_NMB = " + gadu::db::connection().literal(name);
  CLI.clear();
  ASSERT_EQ(ACCESS_CLI.Sql(sql), Benign) << ACCESS_CLI.errorText();
  ASSERT_EQ(ACCESS_CLI.Next(), Benign);
  EXPECT_EQ(CLI.APL_NMB.clip(), name);
  EXPECT_EQ(CLI.IDF_CLI.clip(), "1'\\");
  EXPECT_NE(CLI.rowId, 0);
  EXPECT_EQ(ACCESS_CLI.Next(), Notify);
}

TEST_P(FileManagerTest, SqlFillsTheRecordByPositionAndReportsRefusals) {
  addDep("05", "ANTIOQUIA");
  addDep("11", "BOGOTA");
  ASSERT_EQ(ACCESS_DEP.Sql("UPDATE DEP SET PAIS = 'COLOMBIA'"), Benign) << ACCESS_DEP.errorText();
  ASSERT_EQ(ACCESS_DEP.Sql("SELECT NOMBRE, DPTO FROM DEP ORDER BY DPTO DESC"), Benign);
  ASSERT_EQ(ACCESS_DEP.Next(), Benign);
  EXPECT_EQ(DEP.DPTO.clip(), "BO");  // the first column went to the first field, cut to its capacity
  EXPECT_EQ(ACCESS_DEP.resultRow(), (std::vector<std::string>{"BOGOTA", "11"}));
  ASSERT_EQ(ACCESS_DEP.Next(), Benign);
  EXPECT_EQ(ACCESS_DEP.resultRow()[1], "05");
  EXPECT_EQ(ACCESS_DEP.Next(), Notify);
  ASSERT_TRUE(fetchDep("05"));
  EXPECT_EQ(DEP.PAIS.clip(), "COLOMBIA");
  Sink sink;
  ACCESS_DEP.SetErrors(&sink);
  EXPECT_EQ(ACCESS_DEP.Sql("SELECT * FROM NO_HAY_TAL"), gadu::Fatal);
  EXPECT_EQ(ACCESS_DEP.errorCode(), Err::Sql);
  EXPECT_NE(gadu::fold(ACCESS_DEP.errorText()).find("NO_HAY_TAL"), std::string::npos) << ACCESS_DEP.errorText();
  EXPECT_TRUE(sink.messages.empty());  // the caller decides what to show
}

TEST_P(FileManagerTest, DeletingADepartmentWithCitiesIsRefused) {
  addDep("05", "ANTIOQUIA");
  addDep("11", "BOGOTA");
  addCity("05001", "05", "MEDELLIN");
  Sink sink;
  ACCESS_DEP.SetErrors(&sink);
  ASSERT_TRUE(fetchDep("05"));
  EXPECT_EQ(ACCESS_DEP.Delete(), Notify);
  EXPECT_EQ(ACCESS_DEP.errorCode(), Err::Restricted);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_NE(sink.messages[0].find("CIU"), std::string::npos);
  EXPECT_EQ(gadu_test::count("DEP"), 2);
  EXPECT_EQ(gadu_test::count("CIU"), 1);
  ASSERT_TRUE(fetchDep("11"));
  EXPECT_EQ(ACCESS_DEP.Delete(), Benign);
  EXPECT_FALSE(fetchDep("11"));
}

TEST_P(FileManagerTest, AChangedDepartmentCodeIsCarriedIntoItsCities) {
  addDep("05", "ANTIOQUIA");
  addDep("11", "BOGOTA");
  addCity("05001", "05", "MEDELLIN");
  addCity("05088", "05", "BELLO");
  addCity("11001", "11", "BOGOTA");
  CIU.CIUDAD = "05088";
  ASSERT_EQ(ACCESS_CIU.TryFetch(CIU.CIULLAVE), Benign);  // a buffer read before the change
  ASSERT_TRUE(fetchDep("05"));
  DEP.DPTO = "50";
  ASSERT_EQ(ACCESS_DEP.Update(), Benign) << ACCESS_DEP.errorText();
  std::vector<std::string> cities;
  CIU.DPTO = "50";
  CIU.CIUDAD = "";
  ACCESS_CIU.Set(CIU.CIULLAVE1);
  while (ACCESS_CIU.Next() == Benign && CIU.DPTO == "50") cities.push_back(CIU.CIUDAD.clip());
  EXPECT_EQ(cities, (std::vector<std::string>{"05001", "05088"}));
  CIU.CIUDAD = "11001";
  ASSERT_EQ(ACCESS_CIU.TryFetch(CIU.CIULLAVE), Benign);
  EXPECT_EQ(CIU.DPTO.clip(), "11");
  // the cascade changed the cities' versions: a buffer read before it is stale
  CIU.CIUDAD = "05088";
  ASSERT_EQ(ACCESS_CIU.TryFetch(CIU.CIULLAVE), Benign);
  std::int64_t fresh = CIU.rowVersion;
  CIU.rowVersion = fresh - 1;
  CIU.NOMBRE = "BELLO VIEJO";
  EXPECT_EQ(ACCESS_CIU.TryUpdate(), Notify);
  EXPECT_EQ(ACCESS_CIU.errorCode(), Err::Conflict);
}

TEST_P(FileManagerTest, AChangeRefusedWhenAnotherUserChangedTheRow) {
  addDep("05", "ANTIOQUIA");
  ASSERT_TRUE(fetchDep("05"));
  tevra::test::otherUser([] {
    DEP.DPTO = "05";
    ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), Benign);
    DEP.NOMBRE = "ANTIOQUIA (OTRO)";
    ASSERT_EQ(ACCESS_DEP.TryUpdate(), Benign) << ACCESS_DEP.errorText();
  });
  Sink sink;
  ACCESS_DEP.SetErrors(&sink);
  DEP.NOMBRE = "MIO";
  EXPECT_EQ(ACCESS_DEP.Update(), Notify);
  EXPECT_EQ(ACCESS_DEP.errorCode(), Err::Conflict);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_NE(sink.messages[0].find("Otro usuario"), std::string::npos);
  EXPECT_EQ(DEP.NOMBRE.clip(), "MIO");  // the user's input stays in the buffer
  EXPECT_EQ(ACCESS_DEP.Delete(), Notify);  // nor can a stale row be deleted
  ASSERT_TRUE(fetchDep("05"));
  EXPECT_EQ(DEP.NOMBRE.clip(), "ANTIOQUIA (OTRO)");
  // read again, the change goes through
  DEP.NOMBRE = "MIO";
  EXPECT_EQ(ACCESS_DEP.Update(), Benign);
  // a row another user deleted
  tevra::test::otherUser([] {
    DEP.DPTO = "05";
    ASSERT_EQ(ACCESS_DEP.TryFetch(DEP.DEPLLAVE), Benign);
    ASSERT_EQ(ACCESS_DEP.TryDelete(), Benign);
  });
  DEP.NOMBRE = "OTRA VEZ";
  EXPECT_EQ(ACCESS_DEP.TryUpdate(), Notify);
  EXPECT_EQ(ACCESS_DEP.errorCode(), Err::Conflict);
  EXPECT_EQ(gadu_test::count("DEP"), 0);
}

// A change or a delete that cannot go through says why in the user's
// words: a record never read, or a row changed since it was read (found on
// a parent table, DEP, by reading the stored row first; on one without
// children, TST, by the write itself), and nothing is written.
TEST_P(FileManagerTest, ARefusedChangeOrDeleteSaysWhy) {
  addDep("05", "ANTIOQUIA");
  ACCESS_TST.PrimeRecord();
  TST.NOMBRE = "UNO";
  ASSERT_EQ(ACCESS_TST.TryInsert(), Benign) << ACCESS_TST.errorText();
  const std::int64_t tst = TST.NUMERO.n();
  const std::string otherUser = "Otro usuario cambió o borró este registro de la tabla ";
  struct Case {
    const char* table;
    bool remove, read;
    Err code;
    std::string text;
  };
  const Case cases[] = {
      {"DEP", false, false, Err::NotFound, "El registro de la tabla DEP no se leyó antes de cambiarlo"},
      {"DEP", true, false, Err::NotFound, "El registro de la tabla DEP no se leyó antes de borrarlo"},
      {"DEP", false, true, Err::Conflict,
       otherUser + "DEP después de que usted lo leyó; sus cambios no se guardaron. Vuelva a leerlo."},
      {"DEP", true, true, Err::Conflict, otherUser + "DEP después de que usted lo leyó; no se borró. Vuelva a leerlo."},
      {"TST", false, false, Err::NotFound, "El registro de la tabla TST no se leyó antes de cambiarlo"},
      {"TST", true, false, Err::NotFound, "El registro de la tabla TST no se leyó antes de borrarlo"},
      {"TST", false, true, Err::Conflict,
       otherUser + "TST después de que usted lo leyó; sus cambios no se guardaron. Vuelva a leerlo."},
      {"TST", true, true, Err::Conflict, otherUser + "TST después de que usted lo leyó; no se borró. Vuelva a leerlo."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + (c.remove ? " delete" : " update") + (c.read ? " stale" : " unread"));
    const bool dep = std::string(c.table) == "DEP";
    gadu::FileManager& f = gadu::access(c.table);
    gadu::Record& r = f.record();
    if (dep)
      ASSERT_TRUE(fetchDep("05"));
    else {
      TST.NUMERO = tst;
      ASSERT_EQ(ACCESS_TST.TryFetch(TST.TSTLLAVE), Benign);
    }
    if (c.read)
      r.rowVersion += 1;  // as if another user had changed it since
    else
      r.rowId = 0;
    *r.field("NOMBRE") = "CAMBIADO";
    Sink sink;
    f.SetErrors(&sink);
    EXPECT_EQ(c.remove ? f.Delete() : f.Update(), Notify);
    f.SetErrors(nullptr);
    EXPECT_EQ(f.errorCode(), c.code);
    EXPECT_EQ(f.errorText(), c.text);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], c.text);
    EXPECT_EQ(gadu_test::count(c.table), 1);
  }
  ASSERT_TRUE(fetchDep("05"));
  EXPECT_EQ(DEP.NOMBRE.clip(), "ANTIOQUIA");
  TST.NUMERO = tst;
  ASSERT_EQ(ACCESS_TST.TryFetch(TST.TSTLLAVE), Benign);
  EXPECT_EQ(TST.NOMBRE.clip(), "UNO");
}

TEST_P(FileManagerTest, AMultiRowWriteFailingHalfwayWritesNothing) {
  addDep("99", "EXISTENTE");
  EXPECT_THROW(
      {
        gadu::Transaction tx;
        addDep("01", "UNO");
        addDep("02", "DOS");
        ACCESS_DEP.PrimeRecord();
        DEP.DPTO = "99";
        if (ACCESS_DEP.TryInsert() != Benign) throw std::runtime_error(ACCESS_DEP.errorText());
        tx.commit();
      },
      std::runtime_error);
  EXPECT_EQ(gadu_test::count("DEP"), 1);
  // a refused row inside a transaction spoils nothing else of it (both engines alike)
  {
    gadu::Transaction tx;
    addDep("01", "UNO");
    ACCESS_DEP.PrimeRecord();
    DEP.DPTO = "99";
    EXPECT_EQ(ACCESS_DEP.TryInsert(), Notify);
    addDep("02", "DOS");
    tx.commit();
  }
  EXPECT_EQ(gadu_test::count("DEP"), 3);
  // an inner transaction left without commit undoes the outer one
  EXPECT_THROW(
      {
        gadu::Transaction outer;
        addDep("03", "TRES");
        { gadu::Transaction inner; }
        outer.commit();
      },
      gadu::db::DbError);
  EXPECT_FALSE(fetchDep("03"));
}

// A transaction and a savepoint end on the connection they began on: once
// that connection is closed (its work gone with it), their end leaves the
// thread's new connection and its transaction alone.
TEST_P(FileManagerTest, ATransactionEndsOnTheConnectionItBeganOn) {
  auto old = std::make_unique<gadu::Transaction>();
  auto part = std::make_unique<gadu::Savepoint>(gadu::db::connection());
  addDep("01", "UNO");
  gadu::resetThread();
  {
    gadu::Transaction mine;
    addDep("02", "DOS");
    part.reset();
    old.reset();
    mine.commit();
  }
  EXPECT_FALSE(fetchDep("01"));
  EXPECT_TRUE(fetchDep("02"));
  // A savepoint undoes its own part only.
  {
    gadu::Transaction outer;
    addDep("03", "TRES");
    {
      gadu::Savepoint inner(gadu::db::connection());
      addDep("04", "CUATRO");
    }
    outer.commit();
  }
  EXPECT_TRUE(fetchDep("03"));
  EXPECT_FALSE(fetchDep("04"));
}

TEST_P(FileManagerTest, NonUniqueKeysPageStablyAcrossEqualValues) {
  for (int i = 0; i < 45; ++i) addCause("C" + std::to_string(i), i % 2 ? "IGUAL" : "igual");
  addCause("A", "ANTES");
  addCause("Z", "ZZ DESPUES");
  std::vector<std::int64_t> ids;
  CDS.DSC_CDS = "IGUAL";
  ACCESS_CDS.Set(CDS.CDSLLAVE1);
  while (ACCESS_CDS.Next() == Benign && gadu::fold(CDS.DSC_CDS.clip()) == "IGUAL") ids.push_back(CDS.rowId);
  ASSERT_EQ(ids.size(), 45u);
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1], ids[i]);
  // and back again, in the reverse order, past page boundaries
  std::vector<std::int64_t> back;
  ACCESS_CDS.Set(CDS.CDSLLAVE1, false);
  while (ACCESS_CDS.Previous() == Benign)
    if (gadu::fold(CDS.DSC_CDS.clip()) == "IGUAL") back.push_back(CDS.rowId);
  EXPECT_EQ(std::vector<std::int64_t>(back.rbegin(), back.rend()), ids);
}

TEST_P(FileManagerTest, IdentitiesDatesAndDecimalsKeepTheirValues) {
  ACCESS_TST.PrimeRecord();
  TST.NOMBRE = "SIN FECHA";
  TST.VALOR = rt::Decimal::parse("1234567890123.45");
  ASSERT_EQ(ACCESS_TST.TryInsert(), Benign) << ACCESS_TST.errorText();
  EXPECT_EQ(TST.NUMERO.n(), 1);  // assigned by the database
  ACCESS_TST.PrimeRecord();
  TST.NOMBRE = "CON FECHA";
  TST.FECHA = rt::dayNumber(2024, 2, 29);
  TST.VALOR = rt::Decimal::parse("-0.10");
  ASSERT_EQ(ACCESS_TST.TryInsert(), Benign);
  EXPECT_EQ(TST.NUMERO.n(), 2);
  ACCESS_TST.PrimeRecord();
  TST.NUMERO = 7;  // given: kept
  TST.NOMBRE = "SIETE";
  ASSERT_EQ(ACCESS_TST.TryInsert(), Benign);
  EXPECT_EQ(TST.NUMERO.n(), 7);
  TST.NUMERO = 1;
  ASSERT_EQ(ACCESS_TST.TryFetch(TST.TSTLLAVE), Benign);
  EXPECT_EQ(TST.FECHA.n(), 0);
  EXPECT_EQ(TST.VALOR.dec().str(), "1234567890123.45");
  // a date key: "no date" first
  EXPECT_EQ(readAll(ACCESS_TST, TST.TSTLLAVE1, "NOMBRE"), (std::vector<std::string>{"SIETE", "SIN FECHA", "CON FECHA"}));
  TST.FECHA = rt::dayNumber(2024, 1, 1);
  TST.NOMBRE = "";
  ACCESS_TST.Set(TST.TSTLLAVE1);
  ASSERT_EQ(ACCESS_TST.Next(), Benign);
  EXPECT_EQ(TST.FECHA.n(), rt::dayNumber(2024, 2, 29));
  EXPECT_EQ(TST.VALOR.dec().str(), "-0.10");
  auto st = gadu::db::connection().prepareNew("SELECT COUNT(*) FROM TST WHERE FECHA IS NULL");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getInt(0), 2);  // no date is NULL
}

// A decimal with places is stored exactly, finds its row by equality and
// orders by value (not as text) among its neighbours.
TEST_P(FileManagerTest, ALargeDecimalWithPlacesRoundTripsExactlyAndOrdersByValue) {
  const struct {
    const char* code;
    const char* value;
  } rows[] = {{"A", "12345678901234.56"}, {"B", "12345678901234.55"}, {"C", "12345678901234.57"},
              {"D", "-0.01"},             {"E", "9.90"},              {"F", "10.00"},
              {"G", "-12345678901234.56"}};
  for (const auto& r : rows) {
    ACCESS_TDC.PrimeRecord();
    TDC.CODIGO = r.code;
    TDC.VALOR = rt::Decimal::parse(r.value);
    ASSERT_EQ(ACCESS_TDC.TryInsert(), Benign) << ACCESS_TDC.errorText();
  }
  for (const auto& r : rows) {
    SCOPED_TRACE(r.value);
    TDC.clear();
    TDC.VALOR = rt::Decimal::parse(r.value);
    ASSERT_EQ(ACCESS_TDC.TryFetch(TDC.TDCLLAVE), Benign) << ACCESS_TDC.errorText();
    EXPECT_EQ(TDC.CODIGO.clip(), r.code);
    EXPECT_EQ(TDC.VALOR.dec().str(), r.value);
  }
  EXPECT_EQ(readAll(ACCESS_TDC, TDC.TDCLLAVE, "CODIGO"),
            (std::vector<std::string>{"G", "D", "E", "F", "B", "A", "C"}));
  // The same literal in the application's SQL finds the row too.
  auto st = gadu::db::connection().prepareNew("SELECT CODIGO FROM TDC WHERE VALOR = 12345678901234.56");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->getText(0), "A");
  EXPECT_FALSE(st->step());
  if (!postgres()) {
    // SQLite keeps numbers in the NUMERIC column, never text.
    auto kinds = gadu::db::connection().prepareNew("SELECT COUNT(*) FROM TDC WHERE typeof(VALOR) = 'text'");
    ASSERT_TRUE(kinds->step());
    EXPECT_EQ(kinds->getInt(0), 0);
  }
}

// An older definition of a table, with one field less.
TEST_P(FileManagerTest, ASchemaGainsTheFieldsADefinitionAdds) {
  gadu::db::Connection& c = gadu::db::connection();
  const char* old = postgres()
                        ? "CREATE TABLE TIO (TIP_OBR VARCHAR(1) COLLATE \"C\" NOT NULL DEFAULT '', DSCTIO VARCHAR(40) "
                          "COLLATE \"C\" NOT NULL DEFAULT '', TV_ID BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY "
                          "KEY, TV_VERSION INTEGER NOT NULL DEFAULT 1)"
                        : "CREATE TABLE TIO (TIP_OBR VARCHAR(1) NOT NULL DEFAULT '', DSCTIO VARCHAR(40) NOT NULL "
                          "DEFAULT '', TV_ID INTEGER PRIMARY KEY AUTOINCREMENT, TV_VERSION INTEGER NOT NULL DEFAULT 1)";
  c.exec(old);
  c.exec("INSERT INTO TIO (TIP_OBR, DSCTIO) VALUES ('A', 'ANTIGUA')");
  ASSERT_EQ(ACCESS_TIO.Open(), Benign);
  TIO.TIP_OBR = "a";
  ASSERT_EQ(ACCESS_TIO.TryFetch(TIO.TIOLLAVE), Benign) << ACCESS_TIO.errorText();
  EXPECT_EQ(TIO.DSCTIO.clip(), "ANTIGUA");
  EXPECT_TRUE(TIO.COD_CONTABLE.blank());
  TIO.COD_CONTABLE = "4155";
  ASSERT_EQ(ACCESS_TIO.TryUpdate(), Benign) << ACCESS_TIO.errorText();
  // SELECT * of the upgraded table still fills the record field by field
  TIO.clear();
  ASSERT_EQ(ACCESS_TIO.Sql("SELECT * FROM TIO"), Benign);
  ASSERT_EQ(ACCESS_TIO.Next(), Benign);
  EXPECT_EQ(TIO.TIP_OBR.clip(), "A");
  EXPECT_EQ(TIO.DSCTIO.clip(), "ANTIGUA");
  EXPECT_EQ(TIO.COD_CONTABLE.clip(), "4155");
  EXPECT_EQ(TIO.rowVersion, 2);
}

TEST_P(FileManagerTest, TheDemoCatalogsFill) {
  host::demo::fillCatalogs();
  EXPECT_EQ(gadu_test::count("CIU"), 4);
  EXPECT_THROW(host::demo::fillCatalogs(), std::runtime_error);  // duplicates: nothing more written
  EXPECT_EQ(gadu_test::count("CIU"), 4);
}

}  // namespace

TEVRA_DB_TEST_SUITE(FileManagerTest);
