// Scripts: reading them, line by line, into steps.
#include <cctype>
#include <fstream>
#include <sstream>

#include "display/script.h"
#include "script_text.h"

namespace display {

using detail::trimmed;

namespace {

// ---- reading a line -------------------------------------------------------------

struct Token {
  std::string text;
  // Keeps "12" in quotes apart from the number 12, a quoted word apart from a keyword, and an
  // empty text apart from no token at all.
  bool quoted = false;
};

// A script's words (verbs, keys, answers, expectations) are read in small
// letters, whatever case the script wrote them in.
std::string lower(std::string_view s) {
  std::string out(s);
  // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
  // for bytes above 127.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

class LineReader {
 public:
  // Splits the whole line into tokens at once, so a malformed text fails before the verb is looked
  // at. The other methods then walk the tokens with pos_.
  LineReader(const std::string& name, int line, std::string_view text) : name_(name), line_(line) {
    std::size_t i = 0;
    while (i < text.size()) {
      char c = text[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
        continue;
      }
      // A # starts a comment only where a token could begin: in a#b it belongs to the word, and
      // inside quotes it is plain text.
      if (c == '#') break;
      Token t;
      if (c == '"') {
        t.quoted = true;
        ++i;
        bool closed = false;
        while (i < text.size()) {
          char d = text[i++];
          // A backslash that is the last character of the line has nothing to escape; it is added
          // as text, and the line then fails below because the text is not closed.
          if (d == '\\' && i < text.size()) {
            char e = text[i++];
            if (e == '"' || e == '\\')
              t.text += e;
            else
              fail(std::string("unknown escape \\") + e + " in a text (write \\\" or \\\\)");
          } else if (d == '"') {
            closed = true;
            break;
          } else {
            t.text += d;
          }
        }
        if (!closed) fail("a text is not closed: missing \"");
      } else {
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '"') t.text += text[i++];
      }
      tokens_.push_back(std::move(t));
    }
  }

  bool empty() const { return tokens_.empty(); }
  bool more() const { return pos_ < tokens_.size(); }
  const Token* peek() const { return more() ? &tokens_[pos_] : nullptr; }

  // Puts the script's name and line before the message, as in demo:3: expected a verb. It never
  // returns, which lets callers use the token or leave out a return after it.
  [[noreturn]] void fail(const std::string& what) const {
    throw ScriptError(name_ + ":" + std::to_string(line_) + ": " + what, line_);
  }

  // Takes the next bare token and moves on; a quoted one is refused, so keywords cannot be written
  // in quotes. The case is kept, and callers that need small letters apply lower themselves.
  std::string word(const char* what) {
    if (!more() || tokens_[pos_].quoted) fail(std::string("expected ") + what);
    return tokens_[pos_++].text;
  }
  std::string label() {
    if (!more() || tokens_[pos_].quoted || tokens_[pos_].text.empty() || tokens_[pos_].text[0] != '?')
      fail("expected a control label such as ?OK");
    // The leading ? stays part of the label.
    return tokens_[pos_++].text;
  }
  bool atLabel() const { return more() && !tokens_[pos_].quoted && !tokens_[pos_].text.empty() && tokens_[pos_].text[0] == '?'; }
  std::string text(const char* what = "a text in double quotes") {
    if (!more() || !tokens_[pos_].quoted) fail(std::string("expected ") + what);
    return tokens_[pos_++].text;
  }
  bool atText() const { return more() && tokens_[pos_].quoted; }
  bool atNumber() const {
    if (!more() || tokens_[pos_].quoted || tokens_[pos_].text.empty()) return false;
    for (char c : tokens_[pos_].text)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // At most eight digits pass, so the largest number is 99999999 and std::stoi in number()
    // cannot overflow an int of 32 bits. A sign is not a digit, so -1 is no number.
    return tokens_[pos_].text.size() < 9;
  }
  int number(const char* what = "a number") {
    if (!atNumber()) fail(std::string("expected ") + what);
    return std::stoi(tokens_[pos_++].text);
  }
  // Looks without consuming; a caller that accepts the word must still call word() to step past
  // it.
  bool atWord(const char* w) const { return more() && !tokens_[pos_].quoted && rt::sameText(tokens_[pos_].text, w); }
  void end() const {
    if (more()) fail("unexpected '" + tokens_[pos_].text + "' at the end of the step");
  }

 private:
  std::string name_;
  int line_;
  std::vector<Token> tokens_;
  // Index of the next unread token; it only moves forward, so choices are made by looking ahead
  // with the at... methods.
  std::size_t pos_ = 0;
};

std::string keyName(LineReader& r, const std::string& raw) {
  // Named keys match in any case and are turned into one spelling, so esc and ESCAPE both give
  // Esc, and Ctrl+DE gives History.
  std::string k = lower(raw);
  struct Name {
    const char* in;
    const char* out;
  };
  static const Name names[] = {
      {"alt+f12", "Alt+F12"}, {"history", "History"}, {"ctrl+de", "History"}, {"enter", "Enter"},
      {"esc", "Esc"},         {"escape", "Esc"},      {"tab", "Tab"},          {"up", "Up"},
      {"down", "Down"},       {"pgup", "PgUp"},       {"pageup", "PgUp"},      {"pgdn", "PgDn"},
      {"pagedown", "PgDn"},   {"home", "Home"},       {"end", "End"},
  };
  for (const auto& n : names)
    if (k == n.in) return n.out;
  // Returns raw and not k, so a single character keeps its case: A stays A. The length is taken
  // with rt::u8len, not in bytes.
  if (rt::u8len(raw) == 1) return raw;
  r.fail("unknown key '" + raw + "' (keys: Alt+F12, History, Ctrl+DE, Enter, Esc, Tab, Up, Down, PgUp, PgDn, Home, End, or one character)");
}

Answer answerOf(LineReader& r) {
  std::string a = lower(r.word("an answer: Yes, No, OK, Cancel, Retry, Ignore, Abort, End or Go on"));
  // Go on is two tokens, so the second is looked at before it is consumed. Go alone falls through
  // to the unknown answer failure, while goon as one word is found in the table.
  if (a == "go" && r.atWord("on")) {
    r.word("on");
    return Answer::GoOn;
  }
  struct Name {
    const char* in;
    Answer out;
  };
  static const Name names[] = {{"ok", Answer::OK},         {"yes", Answer::Yes},       {"no", Answer::No},
                               {"cancel", Answer::Cancel}, {"retry", Answer::Retry},   {"ignore", Answer::Ignore},
                               {"abort", Answer::Abort},   {"end", Answer::End},       {"goon", Answer::GoOn}};
  for (const auto& n : names)
    if (a == n.in) return n.out;
  r.fail("unknown answer '" + a + "' (answers: Yes, No, OK, Cancel, Retry, Ignore, Abort, End, Go on)");
}

// Texts of an expected row: several quoted texts, or one with cells
// separated by "|".
void rowCells(LineReader& r, Step& s) {
  if (!r.atText()) r.fail("expected the row's cells in double quotes");
  while (r.atText()) s.texts.push_back(r.text());
  // Only a lone text is split; with two or more texts a "|" stays inside its cell. Empty cells are
  // kept: "a||b" gives a, an empty cell and b, and "a|" ends with an empty cell.
  if (s.texts.size() == 1 && s.texts[0].find('|') != std::string::npos) {
    std::vector<std::string> cells;
    std::string cur;
    for (char c : s.texts[0]) {
      if (c == '|') {
        cells.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    cells.push_back(cur);
    s.texts = cells;
  }
  // The check at the top guarantees at least one text, so front() is valid; text holds the first
  // cell and texts the whole row.
  s.text = s.texts.front();
  s.hasText = true;
}

void setText(Step& s, std::string t) {
  // Copy first, then move: the other way round, text would be taken from a moved-from string.
  s.text = t;
  s.texts = {std::move(t)};
  s.hasText = true;
}

void setNumber(Step& s, int n) {
  s.number = n;
  s.hasNumber = true;
}

Check flagCheck(const std::string& w) {
  // Compares exactly, so w must already be in small letters; None means that w is not a flag.
  if (w == "hidden") return Check::Hidden;
  if (w == "visible") return Check::Visible;
  if (w == "disabled") return Check::Disabled;
  if (w == "enabled") return Check::Enabled;
  if (w == "readonly") return Check::ReadOnly;
  if (w == "focus") return Check::Focus;
  return Check::None;
}

// Whether `w` names a check on a control (read with the control's label).
bool controlCheck(const std::string& w) {
  // Must list the same words as readControlCheck, which has no final else: a word accepted only
  // here would give a step without its check set.
  return flagCheck(w) != Check::None || w == "rows" || w == "row" || w == "selected" || w == "highlighted" ||
         w == "tab";
}

// What follows the label and the word `w` of a check on a control.
void readControlCheck(LineReader& r, Step& s, const std::string& w) {
  // Flags take no argument; the remaining checks read a number, and row reads its cells after it.
  if (Check c = flagCheck(w); c != Check::None) {
    s.check = c;
  } else if (w == "rows") {
    s.check = Check::Rows;
    setNumber(s, r.number("the number of rows"));
  } else if (w == "row") {
    s.check = Check::Row;
    setNumber(s, r.number("a row number"));
    rowCells(r, s);
  } else if (w == "selected" || w == "highlighted") {
    // Both words give the same check, so the step no longer tells which one was written.
    s.check = Check::Highlighted;
    setNumber(s, r.number("a row number"));
  } else if (w == "tab") {
    s.check = Check::Tab;
    setNumber(s, r.number("a tab number"));
  }
}

void readExpect(LineReader& r, Step& s) {
  // The label may come before or after the check word: expect ?L rows 3 and expect rows ?L 3 fill
  // the step alike. A text straight after the label checks the control's value, a form that exists
  // only with the label first.
  if (r.atLabel()) {  // expect ?LABEL ...
    s.label = r.label();
    if (r.atText()) {
      s.check = Check::Value;
      setText(s, r.text());
      return;
    }
    std::string w = lower(r.word("a text in double quotes, or hidden, visible, disabled, enabled, readonly, focus, rows, row, selected or tab"));
    // Words without a control, such as title or status, are refused after a label.
    if (!controlCheck(w)) r.fail("unknown expectation '" + w + "' after the label");
    readControlCheck(r, s, w);
    return;
  }
  std::string w = lower(r.word("what to expect"));
  if (controlCheck(w)) {  // expect WORD ?LABEL ...
    s.label = r.label();
    readControlCheck(r, s, w);
  } else if (w == "title") {
    s.check = Check::Title;
    setText(s, r.text());
  } else if (w == "status") {
    s.check = Check::Status;
    // The zone goes into number and the expected text into text, so both has flags are set.
    setNumber(s, r.number("a status zone (from 1)"));
    setText(s, r.text());
  } else if (w == "message") {
    s.check = Check::Message;
    setText(s, r.text());
  } else if (w == "caption") {
    s.check = Check::Caption;
    setText(s, r.text());
  } else if (w == "nowindow") {
    s.check = Check::NoWindow;
  } else if (w == "response") {
    s.check = Check::Response;
    setNumber(s, r.number("a response"));
  } else if (w == "clipboard") {
    s.check = Check::Clipboard;
    setText(s, r.text());
  } else {
    r.fail("unknown expectation '" + w +
           "' (expect ?LABEL \"text\", title, status, hidden, visible, disabled, enabled, readonly, focus, rows, row, "
           "highlighted, tab, message, caption, nowindow, response, clipboard)");
  }
}

// A text in double quotes, else a number (`what` says which number).
void textOrNumber(LineReader& r, Step& s, const char* what) {
  if (r.atText())
    setText(s, r.text());
  else
    setNumber(s, r.number(what));
}

void readKey(LineReader& r, Step& s) {
  // The label is optional here; without one s.label keeps its default.
  if (r.atLabel()) s.label = r.label();
  if (r.atText())
    s.key = keyName(r, r.text());
  else
    s.key = keyName(r, r.word("a key such as Alt+F12, History, Enter or Esc"));
}

// header ?LIST N [shift|ctrl], or click ?LIST header N [shift|ctrl].
void readHeader(LineReader& r, Step& s, bool click) {
  s.label = r.label();
  if (click) {
    // Both forms end as the same Header step; click merely demands the extra word header between
    // the label and the number.
    if (!r.atWord("header")) r.fail("expected 'header' (click ?LIST header N)");
    r.word("header");
  }
  setNumber(s, r.number("a column number (from 1)"));
  // At most one modifier is taken: in header ?L 2 shift ctrl the second is left over, and readStep
  // refuses it through end().
  if (r.atWord("shift")) {
    r.word("shift");
    s.shift = true;
  } else if (r.atWord("ctrl")) {
    r.word("ctrl");
    s.ctrl = true;
  }
}

// Rows, tabs, columns and status zones count from 1.
bool countsFromOne(const Step& s) {
  // Rows is left out because it is a count, so expect ?L rows 0 is valid; response and request
  // numbers may be 0 as well.
  return s.verb == Verb::Select || s.verb == Verb::Choose || s.verb == Verb::Tab || s.verb == Verb::Header ||
         s.check == Check::Row || s.check == Check::Highlighted || s.check == Check::Tab || s.check == Check::Status;
}

void readVerb(LineReader& r, Step& s, const std::string& verb) {
  if (verb == "call") {
    s.verb = Verb::Call;
    // The symbol is kept in the case it was written in, unlike the verb.
    s.symbol = r.word("an exported symbol such as TEVR:BRWCIU@F");
    // Without request, hasNumber stays unset, which keeps a plain call apart from request 0.
    if (r.atWord("request")) {
      r.word("request");
      setNumber(s, r.number("a request number"));
    }
  } else if (verb == "window") {
    s.verb = Verb::Window;
    setText(s, r.text("the window's title in double quotes"));
  } else if (verb == "type") {
    s.verb = Verb::Type;
    s.label = r.label();
    setText(s, r.text("the text to type in double quotes"));
  } else if (verb == "press") {
    s.verb = Verb::Press;
    // Quotes decide between the two forms: a text fills text, a label fills label, never both.
    if (r.atText())
      setText(s, r.text());
    else
      s.label = r.label();
  } else if (verb == "select" || verb == "choose") {
    s.verb = verb == "select" ? Verb::Select : Verb::Choose;
    s.label = r.label();
    textOrNumber(r, s, "a row number or a text in double quotes");
  } else if (verb == "tab") {
    s.verb = Verb::Tab;
    s.label = r.label();
    textOrNumber(r, s, "a tab number (from 1) or its text");
  } else if (verb == "key") {
    s.verb = Verb::Key;
    readKey(r, s);
  } else if (verb == "focus") {
    s.verb = Verb::Focus;
    s.label = r.label();
  } else if (verb == "listkey") {
    s.verb = Verb::ListKey;
    s.label = r.label();
    setText(s, r.text("the character in double quotes"));
    // Checked once the text is stored; the empty text fails too, as its length is 0.
    if (rt::u8len(s.text) != 1) r.fail("listkey takes one character");
  } else if (verb == "header" || verb == "click") {
    s.verb = Verb::Header;
    readHeader(r, s, verb == "click");
  } else if (verb == "close") {
    s.verb = Verb::Close;
  } else if (verb == "answer") {
    s.verb = Verb::Answer;
    s.answer = answerOf(r);
  } else if (verb == "dump") {
    s.verb = Verb::Dump;
  } else if (verb == "expect") {
    s.verb = Verb::Expect;
    readExpect(r, s);
  } else {
    r.fail("unknown verb '" + verb +
           "' (verbs: call, window, type, press, select, choose, tab, key, focus, listkey, header, click, close, answer, "
           "dump, expect)");
  }
}

Step readStep(LineReader& r, int line, std::string source) {
  Step s;
  s.line = line;
  s.source = std::move(source);
  // The verb is matched in small letters, so Press and PRESS are the same.
  readVerb(r, s, lower(r.word("a verb")));
  // Runs after readVerb, since it needs verb, check and number filled in. The hasNumber test lets
  // select ?L "abc" through, while select ?L 0 fails.
  if (countsFromOne(s) && s.hasNumber && s.number < 1) r.fail("numbers of rows, tabs, columns and zones count from 1");
  // Leftover tokens are an error, so a misplaced argument cannot go unnoticed.
  r.end();
  return s;
}

}  // namespace

std::vector<Step> parseScript(std::string_view text, const std::string& name) {
  std::vector<Step> steps;
  int line = 0;
  std::size_t start = 0;
  // With <=, an empty script or the empty piece after a final newline still gets one pass, which
  // yields no step; the break below ends the loop once the end of the text is reached.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // Blank and comment lines are counted too, so the numbers in failures match the lines of the
    // script.
    ++line;
    std::string_view raw = text.substr(start, end - start);
    LineReader r(name, line, raw);
    // The step keeps its trimmed line as source, including a comment at the end of it.
    if (!r.empty()) steps.push_back(readStep(r, line, trimmed(raw)));
    if (end == text.size()) break;
    start = end + 1;
  }
  return steps;
}

std::vector<Step> loadScript(const std::string& path) {
  // Binary mode leaves line ends untouched; the carriage return of a CRLF file is skipped as a
  // blank by LineReader.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError("cannot read the script " + path, 0);
  std::stringstream ss;
  ss << in.rdbuf();
  // The path serves as the script's name, so it opens each parse failure.
  return parseScript(ss.str(), path);
}

}  // namespace display
