// The grammar of the record filters a list puts on the rows it reads, one
// row of a work (OBR) joined to one of its contractors (COB).
#include "framework/record_filter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "gadu/tables/works.h"

namespace {

gadu::ViewRow workRow() {
  gadu::ViewRow row;
  auto work = std::make_unique<gadu::Record>(OBR.def());
  *work->field("CDG_OBR") = "F1";
  *work->field("DSC_OBR") = "Puente O'Higgins";
  *work->field("TIP_OBR") = "";
  auto assignment = std::make_unique<gadu::Record>(COB.def());
  *assignment->field("CDG_OBR") = "F1";
  *assignment->field("VLR_CTR") = 1500;
  row.records.push_back(std::move(work));
  row.records.push_back(std::move(assignment));
  return row;
}

struct Case {
  const char* filter;
  bool kept;
};

TEST(RecordFilter, ReadsEveryFormOfTheGrammar) {
  const Case cases[] = {
      // comparisons of a text field with a literal, blanks clipped
      {"(obr:cdg_obr = 'F1')", true},
      {"(OBR:CDG_OBR = 'F1  ')", true},
      {"obr:cdg_obr <> 'F1'", false},
      {"obr:cdg_obr ~= 'F2'", true},
      {"obr:cdg_obr < 'F2'", true},
      {"obr:cdg_obr > 'F2'", false},
      {"obr:cdg_obr <= 'F1'", true},
      {"obr:cdg_obr >= 'F2'", false},
      {"obr:tip_obr = ''", true},
      // a doubled quote is a quote in the literal
      {"obr:dsc_obr = 'Puente O''Higgins'", true},
      // numbers by value, not by text
      {"cob:vlr_ctr = 1500", true},
      {"cob:vlr_ctr = 1500.00", true},
      {"cob:vlr_ctr > 999", true},
      {"cob:vlr_ctr < -1", false},
      // a field against a field of the joined table
      {"obr:cdg_obr = cob:cdg_obr", true},
      // a term alone: not blank, not zero
      {"obr:cdg_obr", true},
      {"obr:tip_obr", false},
      {"cob:vlr_ctr", true},
      {"0", false},
      // AND before OR, NOT, parentheses; words in any case, or symbols
      {"obr:cdg_obr = 'F2' or obr:cdg_obr = 'F1'", true},
      {"obr:cdg_obr = 'F1' and obr:tip_obr = 'X'", false},
      {"obr:cdg_obr = 'F1' Or obr:cdg_obr = 'F2' AND obr:tip_obr = 'X'", true},
      {"(obr:cdg_obr = 'F1' | obr:cdg_obr = 'F2') & obr:tip_obr = 'X'", false},
      {"NOT obr:cdg_obr = 'F2'", true},
      {"~(obr:cdg_obr = 'F1')", false},
      {"not not obr:cdg_obr", true},
      {"  ( ( obr:cdg_obr='F1' ) )  ", true},
  };
  const gadu::ViewRow row = workRow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(RecordFilter(c.filter).keep(row), c.kept);
  }
}

TEST(RecordFilter, RefusesWhatTheGrammarDoesNotRead) {
  const char* refused[] = {
      "",                          // no term
      "(obr:cdg_obr = 'F1'",       // unclosed parenthesis
      "obr:cdg_obr = 'F1",         // unclosed literal
      "obr:cdg_obr = 'F1' 'F2'",   // text after the condition
      "cdg_obr = 'F1'",            // a field without its table
      "obr: = 'F1'",               // a table without its field
      "obr:no_such_field = 'F1'",  // unknown field
      "nada:cdg_obr = 'F1'",       // unknown table
      "obr:cdg_obr = 'F1' and",    // missing right side
      "orden = 1",                 // a name that is no TABLE:FIELD
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    try {
      RecordFilter f(text);
      ADD_FAILURE() << "read";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Filtro no válido: ") + text);
    }
  }
}

}  // namespace
