// Reading scripts: every verb, both word orders of expectations, and bad
// lines refused with their line number.
#include <gtest/gtest.h>

#include "display/script.h"

namespace {

using display::Answer;
using display::Check;
using display::Step;
using display::Verb;

// Parses text that must hold exactly one step. A wrong count is recorded as a test failure with
// the line as its message, but the helper still returns, with an empty Step if nothing was parsed.
// So steps[0] is not read out of range and the caller's loop goes on to its next case.
Step one(const std::string& line) {
  auto steps = display::parseScript(line);
  EXPECT_EQ(steps.size(), 1u) << line;
  return steps.empty() ? Step{} : steps[0];
}

TEST(ScriptParse, EveryVerb) {
  // The parts of a step that these lines can set. A part the line does not mention is expected at
  // its default, so a row also proves that no value lands in the wrong field: "select ?BROWSE:1 2"
  // must give number 2 and no text, while the quoted "05" must give text and number 0.
  struct Case {
    const char* line;
    Verb verb;
    const char* label;
    const char* text;
    int number;
  };
  // C++ takes off one layer of backslashes before the parser sees a line. In the NOMBRE row the
  // script holds \"nuevo\" and \\, which must come out as plain quotes and a single backslash.
  // Note also that "click ... header 2" and "header ..." are two spellings of the same verb, and
  // that "press" takes either a label or the button's text.
  const Case cases[] = {
      {"call TEVR:BRWCIU@F request 4", Verb::Call, "", "", 4},
      {"call TEVR:FRMDEP@F", Verb::Call, "", "", 0},
      {"window \"Registro de Departamentos\"", Verb::Window, "", "Registro de Departamentos", 0},
      {"type ?DEP:DPTO \"05\"", Verb::Type, "?DEP:DPTO", "05", 0},
      {"type ?DEP:NOMBRE \"Año \\\"nuevo\\\" \\\\ fin\"", Verb::Type, "?DEP:NOMBRE", "Año \"nuevo\" \\ fin", 0},
      {"press ?OK", Verb::Press, "?OK", "", 0},
      {"press \"&Insertar\"", Verb::Press, "", "&Insertar", 0},
      {"select ?BROWSE:1 2", Verb::Select, "?BROWSE:1", "", 2},
      {"select ?BROWSE:1 \"05\"", Verb::Select, "?BROWSE:1", "05", 0},
      {"choose ?LIST 3", Verb::Choose, "?LIST", "", 3},
      {"choose ?CURRENTTAB \"Por Descripcion\"", Verb::Choose, "?CURRENTTAB", "Por Descripcion", 0},
      {"tab ?CURRENTTAB 2", Verb::Tab, "?CURRENTTAB", "", 2},
      {"focus ?DEP:PAIS", Verb::Focus, "?DEP:PAIS", "", 0},
      {"listkey ?BROWSE:1 \"ñ\"", Verb::ListKey, "?BROWSE:1", "ñ", 0},
      {"header ?BROWSE:1 3", Verb::Header, "?BROWSE:1", "", 3},
      {"click ?BROWSE:1 header 2 shift", Verb::Header, "?BROWSE:1", "", 2},
      {"close", Verb::Close, "", "", 0},
      {"dump", Verb::Dump, "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Step s = one(c.line);
    EXPECT_EQ(s.verb, c.verb);
    EXPECT_EQ(s.label, c.label);
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.number, c.number);
    EXPECT_EQ(s.source, c.line);
  }
  // The symbol and the shift flag have no column in the table, so they are checked apart, with one
  // line that must leave shift unset.
  EXPECT_EQ(one("call TEVR:BRWCIU@F request 4").symbol, "TEVR:BRWCIU@F");
  EXPECT_TRUE(one("click ?BROWSE:1 header 2 shift").shift);
  EXPECT_FALSE(one("header ?BROWSE:1 3").shift);
}

TEST(ScriptParse, KeysAndAnswers) {
  struct KeyCase {
    const char* line;
    const char* key;
    const char* label;
  };
  // The key is stored in one fixed spelling whatever the script wrote: "alt+f12" becomes
  // "Alt+F12", and "Ctrl+DE" becomes "History", a second name for the same key. A control label
  // may stand before the key, so the parser has to tell a leading label from the key itself.
  const KeyCase keys[] = {{"key Alt+F12", "Alt+F12", ""},   {"key alt+f12", "Alt+F12", ""},
                          {"key History", "History", ""},   {"key ?CDS:CDG_CDS Ctrl+DE", "History", "?CDS:CDG_CDS"},
                          {"key Enter", "Enter", ""},       {"key Esc", "Esc", ""},
                          {"key ?BROWSE:1 PgDn", "PgDn", "?BROWSE:1"}, {"key ?LIST a", "a", "?LIST"},
                          {"key \"ñ\"", "ñ", ""}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.line);
    Step s = one(k.line);
    EXPECT_EQ(s.verb, Verb::Key);
    EXPECT_EQ(s.key, k.key);
    EXPECT_EQ(s.label, k.label);
  }
  struct AnswerCase {
    const char* line;
    Answer answer;
  };
  // Case does not matter, and "Go on" is an answer of two words, so the parser cannot stop after
  // the first one.
  const AnswerCase answers[] = {{"answer Yes", Answer::Yes},       {"answer no", Answer::No},
                                {"answer OK", Answer::OK},         {"answer Ok", Answer::OK},
                                {"answer Cancel", Answer::Cancel}, {"answer Retry", Answer::Retry},
                                {"answer Ignore", Answer::Ignore}, {"answer Abort", Answer::Abort},
                                {"answer End", Answer::End},       {"answer Go on", Answer::GoOn}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.line);
    Step s = one(a.line);
    EXPECT_EQ(s.verb, Verb::Answer);
    EXPECT_EQ(s.answer, a.answer);
  }
}

TEST(ScriptParse, ExpectationsInBothWordOrders) {
  struct Case {
    const char* line;
    Check check;
    const char* label;
    int number;
    std::vector<std::string> texts;
  };
  // The bar has two readings. A row's "05|Antioquia" is split into two cells, the same result as
  // two quoted texts, while a message keeps its bars and stays one text. "selected" and
  // "highlighted" name the same check.
  const Case cases[] = {
      {"expect ?DEP:DPTO \"05\"", Check::Value, "?DEP:DPTO", 0, {"05"}},
      {"expect title \"Ciudades\"", Check::Title, "", 0, {"Ciudades"}},
      {"expect status 2 \"Insertando Departamentos\"", Check::Status, "", 2, {"Insertando Departamentos"}},
      {"expect hidden ?Select:2", Check::Hidden, "?Select:2", 0, {}},
      {"expect ?Select:2 hidden", Check::Hidden, "?Select:2", 0, {}},
      {"expect visible ?OK", Check::Visible, "?OK", 0, {}},
      {"expect ?OK visible", Check::Visible, "?OK", 0, {}},
      {"expect disabled ?OK", Check::Disabled, "?OK", 0, {}},
      {"expect ?OK enabled", Check::Enabled, "?OK", 0, {}},
      {"expect readonly ?CIU:DPTO", Check::ReadOnly, "?CIU:DPTO", 0, {}},
      {"expect ?DEP:DPTO focus", Check::Focus, "?DEP:DPTO", 0, {}},
      {"expect rows ?BROWSE:1 3", Check::Rows, "?BROWSE:1", 3, {}},
      {"expect ?BROWSE:1 rows 0", Check::Rows, "?BROWSE:1", 0, {}},
      {"expect row ?BROWSE:1 2 \"05|Antioquia\"", Check::Row, "?BROWSE:1", 2, {"05", "Antioquia"}},
      {"expect ?BROWSE:1 row 2 \"05\" \"Antioquia\"", Check::Row, "?BROWSE:1", 2, {"05", "Antioquia"}},
      {"expect highlighted ?LIST 1", Check::Highlighted, "?LIST", 1, {}},
      {"expect ?LIST selected 1", Check::Highlighted, "?LIST", 1, {}},
      {"expect tab ?CURRENTTAB 2", Check::Tab, "?CURRENTTAB", 2, {}},
      {"expect message \"Define Seguridad en TEVRA| para el Procedimiento :| ? Tevr:FrmDEP\"", Check::Message, "", 0,
       {"Define Seguridad en TEVRA| para el Procedimiento :| ? Tevr:FrmDEP"}},
      {"expect caption \"Revise\"", Check::Caption, "", 0, {"Revise"}},
      {"expect nowindow", Check::NoWindow, "", 0, {}},
      {"expect response 2", Check::Response, "", 2, {}},
      {"expect clipboard \"SELECT 1\"", Check::Clipboard, "", 0, {"SELECT 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Step s = one(c.line);
    EXPECT_EQ(s.verb, Verb::Expect);
    EXPECT_EQ(s.check, c.check);
    EXPECT_EQ(s.label, c.label);
    EXPECT_EQ(s.number, c.number);
    // Compares the whole list, so a surplus or missing text fails as well as a wrong one.
    EXPECT_EQ(s.texts, c.texts);
  }
}

TEST(ScriptParse, CommentsAndBlankLinesKeepLineNumbers) {
  // Counted by line breaks this is: 1 a comment, 2 blank, 3 the press, 4 a lone tab, 5 the close.
  // Lines without a step are dropped from the result but still counted.
  auto steps = display::parseScript("# a form\n\n  press ?OK   # the default button\n\t\nclose\n");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].line, 3);
  // The source loses its leading blanks but keeps the trailing comment.
  EXPECT_EQ(steps[0].source, "press ?OK   # the default button");
  EXPECT_EQ(steps[1].line, 5);
  // A "#" inside a text is text.
  EXPECT_EQ(one("type ?X \"a # b\"").text, "a # b");
}

TEST(ScriptParse, BadLinesNameTheirLineAndWhatIsWrong) {
  struct Case {
    const char* line;
    const char* says;
  };
  // Each second text is a fragment of the message, not all of it. An unknown answer is quoted in
  // lower case ('maybe' for "Maybe"), while an unknown key keeps its case ('F13').
  const Case cases[] = {
      {"pres ?OK", "unknown verb 'pres'"},
      {"type ?X", "expected the text to type"},
      {"type DEP:DPTO \"05\"", "expected a control label"},
      {"type ?X \"unclosed", "not closed"},
      {"type ?X \"a\\n\"", "unknown escape"},
      {"select ?LIST", "expected a row number"},
      {"select ?LIST 0", "count from 1"},
      {"key F13", "unknown key 'F13'"},
      {"answer Maybe", "unknown answer 'maybe'"},
      {"expect ?X blue", "unknown expectation 'blue'"},
      {"expect sideways", "unknown expectation 'sideways'"},
      {"close now", "unexpected 'now'"},
      {"click ?LIST 2", "expected 'header'"},
      {"listkey ?LIST \"ab\"", "one character"},
      {"call", "expected an exported symbol"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      display::parseScript(std::string("# first\nwindow \"T\"\n") + c.line + "\n", "t.script");
      ADD_FAILURE() << "accepted";
    } catch (const display::ScriptError& e) {
      EXPECT_EQ(e.line, 3);
      std::string what = e.what();
      // Searching backwards from position 0 can match only at the very start, so this tests for a
      // prefix.
      EXPECT_EQ(what.rfind("t.script:3: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

TEST(ScriptParse, AMissingFileIsAScriptError) {
  // A file that cannot be read is reported with the same exception type as a bad line, so one
  // handler covers both.
  EXPECT_THROW(display::loadScript("/nonexistent/dir/x.script"), display::ScriptError);
}

}  // namespace
