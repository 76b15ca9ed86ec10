// Concept groupings: the groupings list with the concepts of the
// highlighted grouping, the grouping form and the member form with its
// concept lookup, through the scripted display on both engines.
#include <gtest/gtest.h>

#include "gadu/tables/billing.h"
#include "support/dbtest.h"
#include "tevra/script_support.h"

namespace {

using tevra::test::runScript;

// Enters, browses, selects and deletes concept groupings by script, then checks the tables
// directly. The helpers write rows through the same record buffers (CPF, ACFF, AGFF) that the
// checks read, so each helper call overwrites what its buffer held. A member row joins a grouping
// code to a concept code and carries a sign. Tests seed concepts and groupings first, run a
// script, and then look at storedSign or fetch by key.
class ConceptGroupings : public tevra::test::DbTest {
 protected:
  // A failed ASSERT leaves only this helper, not the calling test: the test is marked failed but
  // its body goes on, so later failures may just follow from the first. The same holds for the two
  // helpers below.
  static void addConcept(const char* code, const char* description) {
    ACCESS_CPF.PrimeRecord();
    CPF.CDG_CPF = code;
    CPF.DSC_CPF = description;
    ASSERT_EQ(ACCESS_CPF.TryInsert(), gadu::Benign) << ACCESS_CPF.errorText();
  }
  static void grouping(const char* code, const char* description) {
    ACCESS_ACFF.PrimeRecord();
    ACFF.AGR_CPF = code;
    ACFF.DSC_ACF = description;
    ASSERT_EQ(ACCESS_ACFF.TryInsert(), gadu::Benign) << ACCESS_ACFF.errorText();
  }
  static void member(const char* grouping, const char* code, const char* sign) {
    ACCESS_AGFF.PrimeRecord();
    AGFF.AGR_CPF = grouping;
    AGFF.CDG_CPF = code;
    AGFF.SUM_RST = sign;
    ASSERT_EQ(ACCESS_AGFF.TryInsert(), gadu::Benign) << ACCESS_AGFF.errorText();
  }
  // The stored sign of a member, "" when there is no such member.
  static std::string storedSign(const char* grouping, const char* code) {
    // Both key parts are set before the fetch, because a member is found by grouping and concept
    // together. This overwrites the AGFF record, so read anything a script left there before
    // calling.
    AGFF.AGR_CPF = grouping;
    AGFF.CDG_CPF = code;
    // A member stored with a blank sign would give "" as well, so the result tells absence only
    // where members have "+" or "-".
    if (ACCESS_AGFF.TryFetch(AGFF.AGFFLLAVE) != gadu::Benign) return "";
    return AGFF.SUM_RST.clip();
  }
};

// No grouping exists at the start, so the first member can only go under the one just entered. One
// member keeps the sign the form offers, "+", and the other chooses "-", which covers both ways of
// setting it.
TEST_P(ConceptGroupings, AGroupingAndItsSignedConceptsAreEnteredFromTheList) {
  addConcept("HE01", "HORAS EXTRA DIURNAS");
  addConcept("DS01", "DESCUENTO SEGURO");
  // The expected status texts stop in mid-word because each is cut at 39 characters, as in
  // "Insertando Conceptos Agrupados de Factu". The concepts are listed by code, not by entry: DS01
  // is added second but is row 1, so "select ?LIST 2" reaches HE01 and its "+".
  runScript(R"(
call TEVR:BRWACFF@F request 0
window "Agrupacion de Conceptos "
expect hidden ?Select:2
press ?Insert:3
window "Registro de Agrupacion de Conceptos "
expect status 2 "Insertando agrupacion de conceptos de F"
type ?ACFF:AGR_CPF "HEXT"
type ?ACFF:DSC_ACF "HORAS EXTRA NETAS"
press ?OK
window "Agrupacion de Conceptos "
expect row ?BROWSE:1 1 "HEXT|HORAS EXTRA NETAS"
expect rows ?LIST 0
press ?Insert
window "Registro de Conceptos Agrupados "
expect status 2 "Insertando Conceptos Agrupados de Factu"
expect ?ACFF:AGR_CPF "HEXT"
expect ?ACFF:DSC_ACF "HORAS EXTRA NETAS"
expect ?AGFF:SUM_RST "+"
type ?AGFF:CDG_CPF "HE01"
press ?OK
window "Agrupacion de Conceptos "
press ?Insert
window "Registro de Conceptos Agrupados "
type ?AGFF:CDG_CPF "DS01"
choose ?AGFF:SUM_RST "-"
press ?OK
window "Agrupacion de Conceptos "
expect rows ?LIST 2
expect row ?LIST 1 "DS01|DESCUENTO SEGURO|-"
expect row ?LIST 2 "HE01|HORAS EXTRA DIURNAS|+"
select ?LIST 2
press ?Change
window "Registro de Conceptos Agrupados "
expect status 2 "Cambiando Conceptos Agrupados de Factur"
expect ?AGFF:SUM_RST "+"
press ?Cancel
window "Agrupacion de Conceptos "
select ?BROWSE:1 1
press ?Change:3
window "Registro de Agrupacion de Conceptos "
expect status 2 "Cambiando agrupacion de conceptos de Fa"
press ?Cancel
window "Agrupacion de Conceptos "
close
expect response 2
)");
  EXPECT_EQ(storedSign("HEXT", "HE01"), "+");
  EXPECT_EQ(storedSign("HEXT", "DS01"), "-");
}

// The groupings sort as DESC, HEXT, VACI and have one, two and no concepts, so the row count of
// ?LIST alone tells which grouping it is following.
TEST_P(ConceptGroupings, TheConceptsFollowTheHighlightedGrouping) {
  addConcept("HE01", "HORAS EXTRA DIURNAS");
  addConcept("HE02", "HORAS EXTRA NOCTURNAS");
  addConcept("DS01", "DESCUENTO SEGURO");
  grouping("DESC", "DESCUENTOS");
  grouping("HEXT", "HORAS EXTRA");
  grouping("VACI", "SIN CONCEPTOS");
  member("HEXT", "HE01", "+");
  member("HEXT", "HE02", "+");
  member("DESC", "DS01", "-");
  // The locators ignore case and go to the first row at or after the typed text: "h" finds HE01,
  // and "hf" sorts after HEXT, so it lands on VACI in row 3. The insert made while ?LIST is empty
  // checks that the form takes its grouping from the highlighted row and not from a member.
  runScript(R"(
call TEVR:BRWACFF@F request 0
window "Agrupacion de Conceptos "
expect rows ?BROWSE:1 3
expect rows ?LIST 1
expect row ?LIST 1 "DS01|DESCUENTO SEGURO|-"
select ?BROWSE:1 2
expect rows ?LIST 2
listkey ?LIST "h"
expect highlighted ?LIST 1
select ?BROWSE:1 3
expect rows ?LIST 0
press ?Insert
window "Registro de Conceptos Agrupados "
expect ?ACFF:AGR_CPF "VACI"
expect ?ACFF:DSC_ACF "SIN CONCEPTOS"
type ?AGFF:CDG_CPF "HE02"
press ?OK
window "Agrupacion de Conceptos "
expect rows ?LIST 1
type ?ACFF:AGR_CPF "hf"
expect highlighted ?BROWSE:1 3
close
)");
  // HE02 is already a member of HEXT. It can also join VACI because the key holds both codes.
  EXPECT_EQ(storedSign("VACI", "HE02"), "+");
}

TEST_P(ConceptGroupings, SelectModeHandsBackTheHighlightedGrouping) {
  grouping("DESC", "DESCUENTOS");
  grouping("HEXT", "HORAS EXTRA");
  addConcept("HE01", "HORAS EXTRA DIURNAS");
  member("HEXT", "HE01", "+");
  // A code that no row has, so the check after the script passes only if the selection itself
  // wrote HEXT into the record.
  ACFF.AGR_CPF = "ZZZZ";
  // Request 4 opens the list for selecting and shows ?Select:2, which request 0 hides. A member
  // row is selected last, yet the button must still hand back the grouping above it.
  runScript(R"(
call TEVR:BRWACFF@F request 4
window "Agrupacion de Conceptos "
expect visible ?Select:2
select ?BROWSE:1 2
select ?LIST 1
press ?Select:2
expect response 1
)");
  EXPECT_EQ(ACFF.AGR_CPF.clip(), "HEXT");

  // Leaving by ?Close is no selection, so the answer is 2 and not 1.
  runScript(R"(
call TEVR:BRWACFF@F request 4
window "Agrupacion de Conceptos "
select ?BROWSE:1 1
press ?Close
expect response 2
)");
}

// A concept that is not among the billing concepts, or none at all, opens
// their list to pick one; cancelling it puts the cursor back on the code.
TEST_P(ConceptGroupings, AnUnknownOrBlankConceptOpensTheConceptList) {
  addConcept("DS01", "DESCUENTO SEGURO");
  addConcept("HE01", "HORAS EXTRA DIURNAS");
  grouping("HEXT", "HORAS EXTRA");
  // Three ways lead to the concept list: an unknown code, OK on a blank code, and the lookup
  // button. The concepts sort as DS01, HE01, so row 2 gives HE01 and row 1 gives DS01. The last
  // pick fills the field but is then cancelled, so only HE01 may end up stored.
  runScript(R"(
call TEVR:BRWACFF@F request 0
window "Agrupacion de Conceptos "
press ?Insert
window "Registro de Conceptos Agrupados "
type ?AGFF:CDG_CPF "XX99"
window "Conceptos de Facturacion"
expect visible ?Select:2
press ?Close
window "Registro de Conceptos Agrupados "
expect focus ?AGFF:CDG_CPF
type ?AGFF:CDG_CPF "XX98"
window "Conceptos de Facturacion"
select ?BROWSE:1 2
press ?Select:2
window "Registro de Conceptos Agrupados "
expect ?AGFF:CDG_CPF "HE01"
press ?OK
window "Agrupacion de Conceptos "
expect row ?LIST 1 "HE01|HORAS EXTRA DIURNAS|+"
press ?Insert
window "Registro de Conceptos Agrupados "
press ?OK
window "Conceptos de Facturacion"
press ?Close
window "Registro de Conceptos Agrupados "
expect focus ?AGFF:CDG_CPF
press ?CallLookup
window "Conceptos de Facturacion"
select ?BROWSE:1 1
press ?Select:2
window "Registro de Conceptos Agrupados "
expect ?AGFF:CDG_CPF "DS01"
press ?Cancel
window "Agrupacion de Conceptos "
expect rows ?LIST 1
close
)");
  // HE01 was picked and saved, DS01 was picked and cancelled, and XX99 was refused by the lookup.
  EXPECT_EQ(storedSign("HEXT", "HE01"), "+");
  EXPECT_EQ(storedSign("HEXT", "DS01"), "");
  EXPECT_EQ(storedSign("HEXT", "XX99"), "");
}

TEST_P(ConceptGroupings, TheMemberFormOpensTheGroupingsRelationManager) {
  grouping("HEXT", "HORAS EXTRA");
  ACFF.AGR_CPF = "HEXT";
  ASSERT_EQ(ACCESS_ACFF.TryFetch(ACFF.ACFFLLAVE), gadu::Benign);
  // On a thread of its own, so that no earlier window set the managers up.
  tevra::test::otherUser([] {
    runScript(R"(
call TEVR:FRMAGFF@F request 1
window "Registro de Conceptos Agrupados "
press ?Cancel
expect response 2
)");
    // Both tables must be closed once the form has ended. Otherwise AGFF being open further down
    // would not show that the relation manager opened it.
    EXPECT_FALSE(ACCESS_ACFF.opened());
    EXPECT_FALSE(ACCESS_AGFF.opened());
    // The form opened the groupings' relation manager with its related
    // tables: opened again, it brings the members with it.
    gadu::relate("ACFF").Open();
    EXPECT_TRUE(ACCESS_AGFF.opened());
    // Pairs with the Open above and must close the related table too, leaving nothing open on this
    // thread.
    gadu::relate("ACFF").Close();
    EXPECT_FALSE(ACCESS_AGFF.opened());
  });
}

// An empty code or description means the script leaves that field untouched, which is how each
// case makes its blank.
struct BlankCase {
  const char* name;
  const char* code;
  const char* description;
  const char* message;
  const char* focus;
};

TEST_P(ConceptGroupings, AGroupingNeedsItsCodeAndDescription) {
  const BlankCase cases[] = {
      {"no code", "", "SIN CODIGO", "Debe indicar un valor en Agrupacion", "?ACFF:AGR_CPF"},
      {"no description", "HEXT", "", "Debe indicar un valor en Descripcion", "?ACFF:DSC_ACF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The form is called by itself with request 1, to insert. For "no code" the script types only
    // the description, presses OK, and expects the message about Agrupacion with the focus on
    // ?ACFF:AGR_CPF.
    std::string script = "call TEVR:FRMACFF@F request 1\nwindow \"Registro de Agrupacion de Conceptos \"\n";
    if (*c.code) script += std::string("type ?ACFF:AGR_CPF \"") + c.code + "\"\n";
    if (*c.description) script += std::string("type ?ACFF:DSC_ACF \"") + c.description + "\"\n";
    // The answer stands before the press because the message comes up while OK is being handled.
    script += std::string("answer OK\npress ?OK\nexpect message \"") + c.message + "\"\nexpect focus " + c.focus +
              "\npress ?Cancel\nexpect response 2\n";
    runScript(script);
    // Reads from the start of the key order, where the first Next would return any row there is. A
    // result other than Benign therefore means the table is still empty, which also gives the next
    // case a clean start.
    ACCESS_ACFF.Open();
    ACCESS_ACFF.Set(ACFF.ACFFLLAVE, false);
    EXPECT_NE(ACCESS_ACFF.Next(), gadu::Benign) << "a grouping was saved";
    ACCESS_ACFF.Close();
  }
}

TEST_P(ConceptGroupings, AGroupingWithConceptsIsNotDeleted) {
  addConcept("HE01", "HORAS EXTRA DIURNAS");
  grouping("HEXT", "HORAS EXTRA");
  member("HEXT", "HE01", "+");
  // Answering Yes confirms the deletion, but the related member stops it. The form stays open
  // after the message and has to be left with Cancel, and both lists must then still show their
  // row.
  runScript(R"(
call TEVR:BRWACFF@F request 0
window "Agrupacion de Conceptos "
press ?Delete:3
window "Registro de Agrupacion de Conceptos "
expect status 2 ""
answer Yes
press ?OK
answer OK
expect message "No se puede borrar el registro de la tabla ACFF porque tiene registros relacionados en la tabla AGFF"
window "Registro de Agrupacion de Conceptos "
press ?Cancel
window "Agrupacion de Conceptos "
expect rows ?BROWSE:1 1
expect rows ?LIST 1
close
)");
  // Checked in the tables as well as on screen: neither the grouping nor its member may be gone.
  ACFF.AGR_CPF = "HEXT";
  EXPECT_EQ(ACCESS_ACFF.TryFetch(ACFF.ACFFLLAVE), gadu::Benign);
  EXPECT_EQ(storedSign("HEXT", "HE01"), "+");
}

TEVRA_DB_TEST_SUITE(ConceptGroupings);

}  // namespace
