// Scripts: reading them, the transcript, window dumps and the part of a run
// that every display shares.
#include "display/script.h"

#include <cctype>
#include <fstream>
#include <ostream>
#include <sstream>

namespace display {

namespace {

// ---- reading a line -------------------------------------------------------------

struct Token {
  std::string text;
  // Keeps "12" apart from 12: a quoted token is only ever taken as a text, never as a verb, a
  // label or a number.
  bool quoted = false;
};

// A script's words (verbs, keys, answers, expectations) are read in small
// letters, whatever case the script wrote them in.
std::string lower(std::string_view s) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes of UTF-8 letters can be.
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Splits one script line into tokens at once and then hands them out from left to right. The
// methods beginning with at only look; word, label, text and number check the kind of the next
// token, take it and move pos_ on, or throw with the script's name and line.
class LineReader {
 public:
  // The line type ?NAME "a \"b\"" # note gives three tokens: type, ?NAME and the quoted text a
  // "b". The name and line are set before the loop, so fail can already use them while the line is
  // being split.
  LineReader(const std::string& name, int line, std::string_view text) : name_(name), line_(line) {
    std::size_t i = 0;
    while (i < text.size()) {
      char c = text[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
        continue;
      }
      // A # starts a comment only where a token could start. In a#b it is part of the word, and
      // between quotes it is part of the text.
      if (c == '#') break;
      Token t;
      if (c == '"') {
        t.quoted = true;
        ++i;
        bool closed = false;
        while (i < text.size()) {
          char d = text[i++];
          // A backslash that is the line's last character has nothing to escape. It is kept as it
          // is, and the text then fails as not closed.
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
      // An empty text "" also makes a token, so a script can expect an empty value. A word ends at
      // a quote as well as at a blank, so abc"x" gives two tokens.
      tokens_.push_back(std::move(t));
    }
  }

  bool empty() const { return tokens_.empty(); }
  bool more() const { return pos_ < tokens_.size(); }
  const Token* peek() const { return more() ? &tokens_[pos_] : nullptr; }

  [[noreturn]] void fail(const std::string& what) const {
    throw ScriptError(name_ + ":" + std::to_string(line_) + ": " + what, line_);
  }

  // The argument is not compared with anything; it only completes the error message. Callers that
  // need a certain word test it with atWord first.
  std::string word(const char* what) {
    if (!more() || tokens_[pos_].quoted) fail(std::string("expected ") + what);
    return tokens_[pos_++].text;
  }
  std::string label() {
    // The question mark stays part of the label that is returned, and labels are later looked up
    // in the window with it.
    if (!more() || tokens_[pos_].quoted || tokens_[pos_].text.empty() || tokens_[pos_].text[0] != '?')
      fail("expected a control label such as ?OK");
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
    // At most eight digits count as a number, so 99999999 is the largest and std::stoi cannot
    // overflow. There is no sign either, so a script cannot write a negative number.
    return tokens_[pos_].text.size() < 9;
  }
  int number(const char* what = "a number") {
    if (!atNumber()) fail(std::string("expected ") + what);
    return std::stoi(tokens_[pos_++].text);
  }
  bool atWord(const char* w) const { return more() && !tokens_[pos_].quoted && rt::sameText(tokens_[pos_].text, w); }
  // Called once a step is read, so that surplus words are an error and not silently ignored.
  void end() const {
    if (more()) fail("unexpected '" + tokens_[pos_].text + "' at the end of the step");
  }

 private:
  std::string name_;
  int line_;
  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
};

// The carriage return is among the blanks because lines are split at the line feed alone, which
// leaves it at the end of lines written with both.
std::string trimmed(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

// Brings the spellings of a key to one name, whatever their case: "escape" and "ESC" both give
// "Esc", and "ctrl+de" gives "History".
std::string keyName(LineReader& r, const std::string& raw) {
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
  // A single character is returned as written and not in small letters, so "a" and "A" stay
  // different keys. The length is counted in characters, so a letter of several bytes passes too.
  if (rt::u8len(raw) == 1) return raw;
  r.fail("unknown key '" + raw + "' (keys: Alt+F12, History, Ctrl+DE, Enter, Esc, Tab, Up, Down, PgUp, PgDn, Home, End, or one character)");
}

Answer answerOf(LineReader& r) {
  std::string a = lower(r.word("an answer: Yes, No, OK, Cancel, Retry, Ignore, Abort, End or Go on"));
  // "Go on" comes as two tokens, so the second has to be taken here or end would complain about
  // it. The spelling "goon" goes through the table below.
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
  // Only a lone text is split: "a|b|" gives the cells a, b and an empty one. With several texts
  // each is one cell, and a | inside them is an ordinary character.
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
  // There is at least one cell here, because the first check demands a text and splitting yields
  // one or more.
  s.text = s.texts.front();
  s.hasText = true;
}

// Expects small letters. None means that the word is no flag, and the caller goes on to its other
// words.
Check flagCheck(const std::string& w) {
  if (w == "hidden") return Check::Hidden;
  if (w == "visible") return Check::Visible;
  if (w == "disabled") return Check::Disabled;
  if (w == "enabled") return Check::Enabled;
  if (w == "readonly") return Check::ReadOnly;
  if (w == "focus") return Check::Focus;
  return Check::None;
}

// The label may stand before or after what is expected: expect ?LIST rows 3 and expect rows ?LIST
// 3 fill the step alike. What is compared at run time is decided by check alone.
void readExpect(LineReader& r, Step& s) {
  // The text is copied into s.text before it is moved into s.texts; the other way round s.text
  // would be taken from a string already moved from.
  auto setText = [&](std::string t) {
    s.text = t;
    s.texts = {std::move(t)};
    s.hasText = true;
  };
  auto setNumber = [&](int n) {
    s.number = n;
    s.hasNumber = true;
  };
  if (r.atLabel()) {  // expect ?LABEL ...
    s.label = r.label();
    if (r.atText()) {
      s.check = Check::Value;
      setText(r.text());
      return;
    }
    std::string w = lower(r.word("a text in double quotes, or hidden, visible, disabled, enabled, readonly, focus, rows, row, selected or tab"));
    if (Check c = flagCheck(w); c != Check::None) {
      s.check = c;
    } else if (w == "rows") {
      s.check = Check::Rows;
      setNumber(r.number("the number of rows"));
    } else if (w == "row") {
      s.check = Check::Row;
      setNumber(r.number("a row number"));
      rowCells(r, s);
    } else if (w == "selected" || w == "highlighted") {
      s.check = Check::Highlighted;
      setNumber(r.number("a row number"));
    } else if (w == "tab") {
      s.check = Check::Tab;
      setNumber(r.number("a tab number"));
    } else {
      r.fail("unknown expectation '" + w + "' after the label");
    }
    return;
  }
  std::string w = lower(r.word("what to expect"));
  if (Check c = flagCheck(w); c != Check::None) {
    s.check = c;
    s.label = r.label();
  } else if (w == "title") {
    s.check = Check::Title;
    setText(r.text());
  } else if (w == "status") {
    s.check = Check::Status;
    setNumber(r.number("a status zone (from 1)"));
    setText(r.text());
  } else if (w == "rows") {
    s.check = Check::Rows;
    s.label = r.label();
    setNumber(r.number("the number of rows"));
  } else if (w == "row") {
    s.check = Check::Row;
    s.label = r.label();
    setNumber(r.number("a row number"));
    rowCells(r, s);
  } else if (w == "highlighted" || w == "selected") {
    s.check = Check::Highlighted;
    s.label = r.label();
    setNumber(r.number("a row number"));
  } else if (w == "tab") {
    s.check = Check::Tab;
    s.label = r.label();
    setNumber(r.number("a tab number"));
  } else if (w == "message") {
    s.check = Check::Message;
    setText(r.text());
  } else if (w == "caption") {
    s.check = Check::Caption;
    setText(r.text());
  } else if (w == "nowindow") {
    s.check = Check::NoWindow;
  } else if (w == "response") {
    s.check = Check::Response;
    setNumber(r.number("a response"));
  } else if (w == "clipboard") {
    s.check = Check::Clipboard;
    setText(r.text());
  } else {
    r.fail("unknown expectation '" + w +
           "' (expect ?LABEL \"text\", title, status, hidden, visible, disabled, enabled, readonly, focus, rows, row, "
           "highlighted, tab, message, caption, nowindow, response, clipboard)");
  }
}

// Reads the verb and then exactly the words that verb takes. Mistakes in form are found here,
// while the script is read and before any step runs; whether a label exists in a window shows only
// when the step is run.
Step readStep(LineReader& r, int line, std::string source) {
  Step s;
  s.line = line;
  s.source = std::move(source);
  std::string verb = lower(r.word("a verb"));
  auto setText = [&](std::string t) {
    s.text = t;
    s.texts = {std::move(t)};
    s.hasText = true;
  };
  auto setNumber = [&](int n) {
    s.number = n;
    s.hasNumber = true;
  };
  if (verb == "call") {
    s.verb = Verb::Call;
    s.symbol = r.word("an exported symbol such as TEVR:BRWCIU@F");
    // The request may be left out, and hasNumber then stays false.
    if (r.atWord("request")) {
      r.word("request");
      setNumber(r.number("a request number"));
    }
  } else if (verb == "window") {
    s.verb = Verb::Window;
    setText(r.text("the window's title in double quotes"));
  } else if (verb == "type") {
    s.verb = Verb::Type;
    s.label = r.label();
    setText(r.text("the text to type in double quotes"));
  } else if (verb == "press") {
    s.verb = Verb::Press;
    // A quoted text names the button by its caption and an unquoted ?LABEL by its label. The label
    // stays empty in the first case, which is how stepControl tells the two apart.
    if (r.atText())
      setText(r.text());
    else
      s.label = r.label();
  } else if (verb == "select" || verb == "choose") {
    s.verb = verb == "select" ? Verb::Select : Verb::Choose;
    s.label = r.label();
    if (r.atText())
      setText(r.text());
    else
      setNumber(r.number("a row number or a text in double quotes"));
  } else if (verb == "tab") {
    s.verb = Verb::Tab;
    s.label = r.label();
    // The quotes decide: tab ?SHEET "2" looks for a tab with the text 2, while tab ?SHEET 2 means
    // the second tab.
    if (r.atText())
      setText(r.text());
    else
      setNumber(r.number("a tab number (from 1) or its text"));
  } else if (verb == "key") {
    s.verb = Verb::Key;
    // The label is optional, so key Enter and key ?NAME Enter are both complete steps. A character
    // that would otherwise be read as a comment or a label, such as "#" or "?", has to be quoted.
    if (r.atLabel()) s.label = r.label();
    if (r.atText())
      s.key = keyName(r, r.text());
    else
      s.key = keyName(r, r.word("a key such as Alt+F12, History, Enter or Esc"));
  } else if (verb == "focus") {
    s.verb = Verb::Focus;
    s.label = r.label();
  } else if (verb == "listkey") {
    s.verb = Verb::ListKey;
    s.label = r.label();
    setText(r.text("the character in double quotes"));
    if (rt::u8len(s.text) != 1) r.fail("listkey takes one character");
  } else if (verb == "header" || verb == "click") {
    // Two spellings of one step: header ?LIST 2 and click ?LIST header 2 give the same result. At
    // most one of shift and ctrl may follow; a second one is left over and fails in end.
    s.verb = Verb::Header;
    s.label = r.label();
    if (verb == "click") {
      if (!r.atWord("header")) r.fail("expected 'header' (click ?LIST header N)");
      r.word("header");
    }
    setNumber(r.number("a column number (from 1)"));
    if (r.atWord("shift")) {
      r.word("shift");
      s.shift = true;
    } else if (r.atWord("ctrl")) {
      r.word("ctrl");
      s.ctrl = true;
    }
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
  // Only positions are held to start at 1. Counts, requests and responses are not, so expect rows
  // ?LIST 0 stays valid. The check of a row or a status zone relies on this when it takes 1 off to
  // get an index.
  if ((s.verb == Verb::Select || s.verb == Verb::Choose || s.verb == Verb::Tab || s.verb == Verb::Header ||
       s.check == Check::Row || s.check == Check::Highlighted || s.check == Check::Tab || s.check == Check::Status) &&
      s.hasNumber && s.number < 1)
    r.fail("numbers of rows, tabs, columns and zones count from 1");
  r.end();
  return s;
}

std::string flags(const rt::Window& w, const rt::Control& c) {
  std::string f;
  // A control that is itself hidden says so; the other wording is for one that is hidden only by
  // something around it.
  if (c.hidden) f += " hidden";
  else if (!w.visible(c.number)) f += " (hidden container)";
  if (c.disabled) f += " disabled";
  if (c.readOnly) f += " readonly";
  if (c.skip) f += " skip";
  if (c.isDefault) f += " default";
  if (w.focus == c.number) f += " focus";
  return f;
}

}  // namespace

// Gives the steps in script order. Blank and comment lines make no step but are counted, so line
// numbers in messages match the script as an editor shows it.
std::vector<Step> parseScript(std::string_view text, const std::string& name) {
  std::vector<Step> steps;
  int line = 0;
  std::size_t start = 0;
  // A last line without a line feed is read like the others. A text that ends in a line feed
  // yields one more, empty line, which adds nothing.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++line;
    std::string_view raw = text.substr(start, end - start);
    LineReader r(name, line, raw);
    if (!r.empty()) steps.push_back(readStep(r, line, trimmed(raw)));
    if (end == text.size()) break;
    start = end + 1;
  }
  return steps;
}

std::vector<Step> loadScript(const std::string& path) {
  // Read as binary so that the bytes reach the parser unchanged; the parser treats a carriage
  // return as a blank.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError("cannot read the script " + path, 0);
  std::stringstream ss;
  ss << in.rdbuf();
  return parseScript(ss.str(), path);
}

// ---- names ---------------------------------------------------------------------------

const char* answerName(Answer a) {
  switch (a) {
    case Answer::OK: return "OK";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    case Answer::Cancel: return "Cancel";
    case Answer::Retry: return "Retry";
    case Answer::Ignore: return "Ignore";
    case Answer::Abort: return "Abort";
    case Answer::End: return "End";
    case Answer::GoOn: return "Go on";
    case Answer::None: break;
  }
  return "none";
}

// Answers that are no message box button, End and Go on among them, give 0. answerMessage takes
// that as the sign that the answer was meant for the stop routine.
int answerButton(Answer a) {
  switch (a) {
    case Answer::OK: return rt::BUTTON_OK;
    case Answer::Yes: return rt::BUTTON_YES;
    case Answer::No: return rt::BUTTON_NO;
    case Answer::Cancel: return rt::BUTTON_CANCEL;
    case Answer::Retry: return rt::BUTTON_RETRY;
    case Answer::Ignore: return rt::BUTTON_IGNORE;
    case Answer::Abort: return rt::BUTTON_ABORT;
    default: return 0;
  }
}

// Meant for a single button. A value that is none of the known ones, such as two buttons combined,
// is written as its number.
std::string buttonName(int b) {
  switch (b) {
    case rt::BUTTON_OK: return "OK";
    case rt::BUTTON_YES: return "Yes";
    case rt::BUTTON_NO: return "No";
    case rt::BUTTON_ABORT: return "Abort";
    case rt::BUTTON_RETRY: return "Retry";
    case rt::BUTTON_IGNORE: return "Ignore";
    case rt::BUTTON_CANCEL: return "Cancel";
    case rt::BUTTON_HELP: return "Help";
    default: return std::to_string(b);
  }
}

std::string buttonNames(int buttons) {
  std::string out;
  // Doubling b visits one bit after the other, so the names come in the order of the bits, joined
  // with |. Bits outside the range from OK to Help are left out.
  for (int b = rt::BUTTON_OK; b <= rt::BUTTON_HELP; b <<= 1)
    if (buttons & b) out += (out.empty() ? "" : "|") + buttonName(b);
  return out.empty() ? "none" : out;
}

const char* iconName(rt::Icon icon) {
  switch (icon) {
    case rt::Icon::Question: return "question";
    case rt::Icon::Exclamation: return "exclamation";
    case rt::Icon::Information: return "information";
    case rt::Icon::Hand: return "hand";
    case rt::Icon::None: break;
  }
  return "none";
}

const char* kindName(rt::Kind k) {
  switch (k) {
    case rt::Kind::Prompt: return "prompt";
    case rt::Kind::Entry: return "entry";
    case rt::Kind::Spin: return "spin";
    case rt::Kind::Check: return "check";
    case rt::Kind::Option: return "option";
    case rt::Kind::Radio: return "radio";
    case rt::Kind::List: return "list";
    case rt::Kind::Button: return "button";
    case rt::Kind::Sheet: return "sheet";
    case rt::Kind::Tab: return "tab";
    case rt::Kind::Group: return "group";
    case rt::Kind::String: return "string";
    case rt::Kind::DropList: return "droplist";
  }
  return "control";
}

// The counterpart of the escapes LineReader knows: a"b becomes "a\"b". A text without line breaks
// can thus be copied from a transcript into a script and reads back the same.
std::string quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Compares captions as they look on screen: a single & only marks the shortcut and is dropped,
// while && stands for one &. So "&OK" matches "OK", and "A && B" matches "A & B". Case still
// counts.
bool sameCaption(std::string_view a, std::string_view b) {
  auto plain = [](std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '&') {
        if (i + 1 < s.size() && s[i + 1] == '&') {
          out += '&';
          ++i;
        }
        continue;
      }
      out += s[i];
    }
    return trimmed(out);
  };
  return plain(a) == plain(b);
}

// ---- dumps and transcripts ------------------------------------------------------------

std::string dumpWindow(const rt::Window& w) {
  std::ostringstream o;
  o << "window " << quote(w.title) << " (" << (w.def().resource.empty() ? std::string("no resource") : w.def().resource)
    << ", level " << w.opened << ")\n";
  o << "  status:";
  for (std::size_t i = 0; i < w.status.size(); ++i) o << (i ? " | " : " ") << quote(w.status[i]);
  o << "\n";
  if (!w.alertedKeys.empty()) {
    o << "  alerted keys:";
    for (int k : w.alertedKeys) o << " " << k;
    o << "\n";
  }
  for (const auto& c : w.controls) {
    int depth = 0;
    // Climbs to the outermost container and counts the steps. Each step indents by two blanks, so
    // a control on a tab of a sheet is written four blanks further in than the sheet.
    for (int p = c.parent; p > 0; p = w.controls[static_cast<std::size_t>(p - 1)].parent) ++depth;
    o << "  " << std::string(static_cast<std::size_t>(depth) * 2, ' ') << c.number << " " << kindName(c.def->kind);
    if (!c.label.empty()) o << " " << c.label;
    rt::Kind k = c.def->kind;
    // A drop list has two texts: the stored value and the one the user sees. Both are written,
    // since check compares the shown one.
    if (k == rt::Kind::DropList) {
      o << " = " << quote(c.value) << " shows " << quote(w.shown(c.number));
    } else if (k == rt::Kind::Entry || k == rt::Kind::Spin || k == rt::Kind::Check || k == rt::Kind::Option ||
               (k == rt::Kind::String && c.variable)) {
      o << " = " << quote(c.value);
      if (!c.text.empty()) o << " text " << quote(c.text);
    } else if (!c.text.empty()) {
      o << " " << quote(c.text);
    }
    if (k == rt::Kind::Sheet) o << " tab " << c.selectedTab;
    // Marks a control whose definition names a use but which has no variable behind it. Lists are
    // left out of this.
    if (!c.def->use.empty() && !c.variable && k != rt::Kind::List) o << " (unbound " << c.def->use << ")";
    o << flags(w, c);
    if (k == rt::Kind::List) {
      o << " rows " << c.rows.size() << " highlighted " << c.highlighted << "\n";
      for (std::size_t i = 0; i < c.rows.size(); ++i) {
        // Rows count from 1 and the highlighted one has a star after its number, so the second row
        // begins with 2*: when it is highlighted.
        o << "  " << std::string(static_cast<std::size_t>(depth) * 2, ' ') << "    " << (i + 1)
          << (static_cast<int>(i + 1) == c.highlighted ? "*" : " ") << ":";
        for (std::size_t j = 0; j < c.rows[i].cells.size(); ++j) o << (j ? " | " : " ") << rt::trim(c.rows[i].cells[j]);
        o << "\n";
      }
    } else {
      o << "\n";
    }
  }
  return o.str();
}

// Each line is flushed as it is written, so the transcript is complete up to the last event even
// if the program ends abruptly. Writing comes before the move, which may empty the line.
void Transcript::add(std::string line) {
  if (out_) *out_ << line << "\n" << std::flush;
  lines_.push_back(std::move(line));
}
void Transcript::opened(const rt::Window& w) { add("open " + quote(w.title)); }
// The response is written only when there is one; 0 leaves it out.
void Transcript::closed(const rt::Window& w) {
  add("close " + quote(w.title) + (w.response ? " response " + std::to_string(w.response) : std::string()));
}
// answered is the button's bit, or 0 when the script had no fitting answer.
void Transcript::message(const rt::MessageBox& box, int answered) {
  add("message " + quote(box.text) + " caption " + quote(box.caption) + " icon " + iconName(box.icon) + " buttons " +
      buttonNames(box.buttons) + " default " + buttonName(box.defaultButton) + " -> " +
      (answered ? buttonName(answered) : std::string("(no answer)")));
}
void Transcript::stop(const std::string& text, bool end) { add("stop " + quote(text) + " -> " + (end ? "End" : "Go on")); }
void Transcript::called(const std::string& symbol, int request) {
  add("call " + symbol + " request " + std::to_string(request));
}
void Transcript::returned(const std::string& symbol, int response) {
  add("return " + symbol + " response " + std::to_string(response));
}
void Transcript::checked(const Step& s) { add("ok " + std::to_string(s.line) + ": " + s.source); }
void Transcript::dump(const rt::Window* w) {
  if (!w) {
    add("dump: no window is open");
    return;
  }
  // The dump is added line by line, so that each entry in lines_ stays a single line. The first
  // gets "dump " and the others five blanks, which keeps the columns aligned.
  std::istringstream in(dumpWindow(*w));
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    add((first ? "dump " : "     ") + line);
    first = false;
  }
}
void Transcript::failed(int line, const std::string& reason) { add("fail " + std::to_string(line) + ": " + reason); }
std::string Transcript::text() const {
  std::string out;
  for (const auto& l : lines_) out += l + "\n";
  return out;
}

// ---- the run -------------------------------------------------------------------------

ScriptRun::ScriptRun(std::vector<Step> steps) : steps_(std::move(steps)) {}

// Growing steps_ may move the steps in memory, so a Step reference obtained from nextAction
// earlier must not be used after this.
void ScriptRun::append(std::vector<Step> more) {
  // Answers queued point into steps_: keep their places valid.
  std::vector<std::size_t> queued;
  // The distance from the start is the step's index. It has to be worked out before the first
  // push_back, while the pointers still point into the present storage.
  for (const Step* a : answers_) queued.push_back(static_cast<std::size_t>(a - steps_.data()));
  for (auto& s : more) steps_.push_back(std::move(s));
  answers_.clear();
  for (std::size_t i : queued) answers_.push_back(&steps_[i]);
}

// Records the first failure in the transcript together with a dump of the window, builds the full
// message and throws it. It does not return, and callers rely on that.
void ScriptRun::fail(const Step* at, const std::string& reason, const rt::Window* w) {
  // The first failure stands. Code between here and the top may swallow the exception, so the
  // run's other entry points test failed_ and throw the same failure again instead of going on.
  if (failed_) failAgain();
  failed_ = true;
  // Without a step of its own the failure is put down to the last step taken. pos_ already points
  // past it: with pos_ at 4 that is steps_[3], the fourth step. Before the first step the line is
  // 0.
  failLine_ = at ? at->line : (pos_ > 0 && pos_ <= steps_.size() ? steps_[pos_ - 1].line : 0);
  std::string where = at ? "line " + std::to_string(at->line) + ": " + at->source + ": " : std::string();
  if (!at && failLine_) where = "after line " + std::to_string(failLine_) + ": ";
  transcript_.failed(failLine_, reason);
  transcript_.dump(w);
  failure_ = "script failed: " + where + reason + "\n" + (w ? dumpWindow(*w) : std::string("no window is open\n"));
  throw ScriptFailure(failure_, failLine_);
}

void ScriptRun::failAgain() const { throw ScriptFailure(failure_, failLine_); }

// A response of 0 is recorded as 2, so expect response 2 passes after such a window. When the
// whole call returns, runTopLevel replaces this with the procedure's own response.
void ScriptRun::windowClosed(const rt::Window& w) {
  transcript_.closed(w);
  // A window closed without an answer was cancelled (or only viewed).
  lastResponse_ = w.response ? w.response : 2;
}

// Handles the steps that need no input from the runtime and answers true for them. False leaves
// the step to the caller. top may be null, in which case only a step that needs a window fails.
bool ScriptRun::nonAction(const Step& s, rt::Window* top) {
  switch (s.verb) {
    case Verb::Window:
      if (!top) fail(&s, "no window is open", nullptr);
      if (trimmed(top->title) != trimmed(s.text))
        fail(&s, "the top window is " + quote(top->title) + ", not " + quote(s.text), top);
      transcript_.checked(s);
      return true;
    case Verb::Expect:
      check(s, top);
      return true;
    case Verb::Answer:
      // An answer is only queued here and used when a box comes up. The queue holds pointers into
      // steps_, not copies.
      answers_.push_back(&s);
      return true;
    case Verb::Dump:
      transcript_.dump(top);
      return true;
    default:
      return false;
  }
}

// Gives the next step that acts on the waiting window, having dealt with checks, dumps and queued
// answers on the way. pos_ moves on before a step is handled, so a failure without a step of its
// own can still name the line.
const Step& ScriptRun::nextAction(rt::Window& w) {
  for (;;) {
    if (failed_) failAgain();
    if (done()) fail(nullptr, "the script ended while window " + quote(w.title) + " waits for input", &w);
    const Step& s = steps_[pos_++];
    if (nonAction(s, &w)) continue;
    // Procedures are started only by runTopLevel, when no window is open.
    if (s.verb == Verb::Call) fail(&s, "call while window " + quote(w.title) + " is open", &w);
    return s;
  }
}

int ScriptRun::answerMessage(const rt::MessageBox& box) {
  if (failed_) failAgain();
  lastMessage_ = box;
  haveMessage_ = true;
  // An answer may be written before the step that brings up the box or right after it. In press
  // ?DELETE followed by answer Yes, the box appears while the press is carried out, before the
  // answer has been read, so it is fetched here. Answers already queued go first.
  if (answers_.empty() && !done() && steps_[pos_].verb == Verb::Answer) answers_.push_back(&steps_[pos_++]);
  if (answers_.empty()) {
    // The box goes into the transcript before fail, which throws and would leave no chance to
    // record it afterwards.
    transcript_.message(box, 0);
    fail(nullptr, "a message box came up with no answer: caption " + quote(box.caption) + ", text " + quote(box.text) +
                      ", buttons " + buttonNames(box.buttons),
         rt::topWindow());
  }
  // Popping removes only the pointer from the queue; the step itself lives in steps_, so it can
  // still be read below.
  const Step* a = answers_.front();
  answers_.pop_front();
  int button = answerButton(a->answer);
  if (!button) {
    transcript_.message(box, 0);
    fail(a, std::string("answer ") + answerName(a->answer) + " is for the stop routine, but a message box came up: " +
                quote(box.text),
         rt::topWindow());
  }
  // An answer has to be one of the buttons the box really offers: Yes to a box with only OK and
  // Cancel fails the run.
  if (!(box.buttons & button)) {
    transcript_.message(box, 0);
    fail(a, std::string("the message box ") + quote(box.text) + " has no " + answerName(a->answer) + " button (it has " +
                buttonNames(box.buttons) + ")",
         rt::topWindow());
  }
  transcript_.message(box, button);
  return button;
}

bool ScriptRun::answerStop(const std::string& text) {
  if (failed_) failAgain();
  // Starts from an empty box, so that the caption of an earlier message does not pass for this
  // one's. The text is kept as the last message, and expect message works for both kinds of box.
  lastMessage_ = rt::MessageBox{};
  lastMessage_.text = text;
  haveMessage_ = true;
  if (answers_.empty() && !done() && steps_[pos_].verb == Verb::Answer) answers_.push_back(&steps_[pos_++]);
  if (answers_.empty()) {
    transcript_.add("stop " + quote(text) + " -> (no answer)");
    fail(nullptr, "the stop routine's box came up with no answer: " + quote(text), rt::topWindow());
  }
  const Step* a = answers_.front();
  answers_.pop_front();
  // The stop routine knows just these two answers. End makes the result true and Go on makes it
  // false.
  if (a->answer != Answer::End && a->answer != Answer::GoOn) {
    transcript_.add("stop " + quote(text) + " -> (no answer)");
    fail(a, std::string("the stop routine's box (") + quote(text) + ") is answered End or Go on, not " +
                answerName(a->answer),
         rt::topWindow());
  }
  bool end = a->answer == Answer::End;
  transcript_.stop(text, end);
  return end;
}

// Finds the control a step speaks of: by label if it has one, otherwise the first button in
// control order with the step's caption. A search without a result ends in fail, which throws, so
// a caller gets a real control in every case.
rt::Control& stepControl(ScriptRun& run, const Step& s, rt::Window& w) {
  if (!s.label.empty()) {
    rt::Control* c = w.control(s.label);
    if (!c) run.fail(&s, "window " + quote(w.title) + " has no control " + s.label, &w);
    return *c;
  }
  for (auto& c : w.controls)
    if (c.def->kind == rt::Kind::Button && sameCaption(c.text, s.text)) return c;
  run.fail(&s, "window " + quote(w.title) + " has no button " + quote(s.text), &w);
}

void ScriptRun::check(const Step& s, const rt::Window* top) {
  if (failed_) failAgain();
  // The window is demanded only by the checks that use it, so those on messages, the response or
  // the clipboard also work when none is open.
  auto need = [&]() -> const rt::Window& {
    if (!top) fail(&s, "no window is open", nullptr);
    return *top;
  };
  auto control = [&]() -> const rt::Control& {
    const rt::Window& w = need();
    // stepControl asks for a window it may change, as steps that act need one. Here the result is
    // held as const, and nothing is written through it.
    return stepControl(*this, s, const_cast<rt::Window&>(w));
  };
  auto list = [&]() -> const rt::Control& {
    const rt::Control& c = control();
    if (c.def->kind != rt::Kind::List) fail(&s, s.label + " is a " + kindName(c.def->kind) + ", not a list", top);
    return c;
  };
  // Values, titles and status texts are compared without the blanks at their ends. Messages,
  // captions and the clipboard must match exactly.
  auto expectText = [&](const std::string& what, const std::string& found, bool trim) {
    bool same = trim ? trimmed(found) == trimmed(s.text) : found == s.text;
    if (!same) fail(&s, what + " is " + quote(found) + ", expected " + quote(s.text), top);
  };
  switch (s.check) {
    case Check::Value: {
      const rt::Control& c = control();
      // Compares the shown text and not the stored value, which differ for a drop list, for
      // example.
      expectText(c.label, need().shown(c.number), true);
      break;
    }
    case Check::Title:
      expectText("the title", need().title, true);
      break;
    case Check::Status: {
      const rt::Window& w = need();
      // A zone the window does not have reads as empty: with two zones, expect status 3 "" passes.
      // readStep has made sure that the number is at least 1.
      std::string found = s.number <= static_cast<int>(w.status.size()) ? w.status[static_cast<std::size_t>(s.number - 1)] : "";
      expectText("status zone " + std::to_string(s.number), found, true);
      break;
    }
    case Check::Hidden:
    case Check::Visible: {
      const rt::Control& c = control();
      bool visible = need().visible(c.number);
      if (visible != (s.check == Check::Visible))
        fail(&s, c.label + " is " + (visible ? "visible" : "hidden"), top);
      break;
    }
    case Check::Disabled:
    case Check::Enabled: {
      const rt::Control& c = control();
      bool enabled = need().enabled(c.number);
      if (enabled != (s.check == Check::Enabled))
        fail(&s, c.label + " is " + (enabled ? "enabled" : "disabled"), top);
      break;
    }
    case Check::ReadOnly: {
      const rt::Control& c = control();
      if (!c.readOnly) fail(&s, c.label + " is not read-only", top);
      break;
    }
    case Check::Focus: {
      const rt::Control& c = control();
      const rt::Window& w = need();
      if (w.focus != c.number) {
        // The focus may be 0 or out of range, so it is tested before it serves as an index.
        std::string at = w.focus > 0 && w.focus <= static_cast<int>(w.controls.size())
                             ? w.controls[static_cast<std::size_t>(w.focus - 1)].label + " (" + std::to_string(w.focus) + ")"
                             : std::string("no control");
        fail(&s, "the focus is on " + at + ", not on " + c.label, top);
      }
      break;
    }
    case Check::Rows: {
      const rt::Control& c = list();
      if (static_cast<int>(c.rows.size()) != s.number)
        fail(&s, c.label + " has " + std::to_string(c.rows.size()) + " rows, expected " + std::to_string(s.number), top);
      break;
    }
    case Check::Row: {
      const rt::Control& c = list();
      if (s.number > static_cast<int>(c.rows.size()))
        fail(&s, c.label + " has only " + std::to_string(c.rows.size()) + " rows", top);
      const auto& cells = c.rows[static_cast<std::size_t>(s.number - 1)].cells;
      std::string found;
      for (std::size_t j = 0; j < cells.size(); ++j) found += (j ? "|" : "") + rt::trim(cells[j]);
      // Only as many cells are compared as the script gives: "A|B" matches a row A, B, C, but
      // "A|B|C" does not match a row A, B. Blanks at the ends of cells do not count.
      bool same = cells.size() >= s.texts.size();
      for (std::size_t j = 0; same && j < s.texts.size(); ++j) same = rt::trim(cells[j]) == rt::trim(s.texts[j]);
      if (!same) {
        std::string want;
        for (std::size_t j = 0; j < s.texts.size(); ++j) want += (j ? "|" : "") + s.texts[j];
        fail(&s, "row " + std::to_string(s.number) + " of " + c.label + " is " + quote(found) + ", expected " + quote(want),
             top);
      }
      break;
    }
    case Check::Highlighted: {
      const rt::Control& c = list();
      if (c.highlighted != s.number)
        fail(&s, "row " + std::to_string(c.highlighted) + " of " + c.label + " is highlighted, expected " +
                     std::to_string(s.number),
             top);
      break;
    }
    case Check::Tab: {
      const rt::Control& c = control();
      if (c.selectedTab != s.number)
        fail(&s, c.label + " shows tab " + std::to_string(c.selectedTab) + ", expected " + std::to_string(s.number), top);
      break;
    }
    case Check::Message:
      // The last message is kept after its box is answered, so several checks in a row can look at
      // it.
      if (!haveMessage_) fail(&s, "no message box came up", top);
      expectText("the last message", lastMessage_.text, false);
      break;
    case Check::Caption:
      if (!haveMessage_) fail(&s, "no message box came up", top);
      expectText("the last message's caption", lastMessage_.caption, false);
      break;
    case Check::NoWindow:
      if (top) fail(&s, "window " + quote(top->title) + " is open", top);
      break;
    case Check::Response:
      // This is the response of whatever ended last, a window or a called procedure.
      if (lastResponse_ != s.number)
        fail(&s, "the last procedure answered " + std::to_string(lastResponse_) + ", expected " + std::to_string(s.number),
             top);
      break;
    case Check::Clipboard:
      expectText("the clipboard", rt::Clipboard(), false);
      break;
    case Check::None:
      fail(&s, "nothing to expect", top);
  }
  // Reached only when the check passed, since each mismatch above throws.
  transcript_.checked(s);
}

// Runs the script from outside any window. While a called procedure runs, its windows can take
// steps through nextAction; they share pos_, so the loop goes on behind the last step they used.
void ScriptRun::runTopLevel(const Caller& caller) {
  if (failed_) failAgain();
  while (!done()) {
    if (failed_) failAgain();
    const Step& s = steps_[pos_++];
    rt::Window* top = rt::topWindow();
    if (nonAction(s, top)) continue;
    // A step such as press or type that turns up here has no window waiting for it, for instance
    // because the window closed earlier than the script expects.
    if (s.verb != Verb::Call) fail(&s, "no window waits for input for this step", top);
    if (top) fail(&s, "call while window " + quote(top->title) + " is open", top);
    if (!caller) fail(&s, "this run cannot call procedures", nullptr);
    transcript_.called(s.symbol, s.number);
    int response = 0;
    try {
      response = caller(s.symbol, s.number);
    } catch (const ScriptFailure&) {
      // Both of these pass through unchanged. Their handlers have to stand before the general one,
      // which would otherwise report a script failure a second time or turn the program's end into
      // a failure.
      throw;
    } catch (const rt::ProgramEnd&) {
      throw;
    } catch (const std::exception& e) {
      // The exception may be what other code made of a script failure already recorded; then the
      // original one is thrown again. Anything else fails the call step with the exception's text.
      if (failed_) failAgain();
      fail(&s, e.what(), rt::topWindow());
    }
    lastResponse_ = response;
    transcript_.returned(s.symbol, response);
  }
  // An answer still queued at the end means that a box the script counted on did not come up, so
  // the run fails at the oldest such answer.
  if (!answers_.empty()) {
    const Step* a = answers_.front();
    fail(a, std::string("answer ") + answerName(a->answer) + " was never used: no message box came up", rt::topWindow());
  }
}

}  // namespace display
