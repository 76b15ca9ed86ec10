// Scripts: the names of answers, buttons, icons and control kinds as the
// transcript and the failures write them, and texts compared as read.
#include "display/script.h"
#include "runtime/values.h"
#include "script_text.h"

namespace display {

using detail::trimmed;

// None leaves the switch and shares the fallback "none", which is not a word answerOf accepts; the
// other names can be written back in a script, "Go on" as two words.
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

// Returns 0 for End, GoOn and None, which have no button value here, so a caller must take 0 as
// "no button" before using the result.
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

// Expects a single button; a combination or a value not listed comes back as its decimal number.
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
  // Doubling visits one bit at a time, from BUTTON_OK up to BUTTON_HELP, so the names come in the
  // order of the bits, joined by "|". Bits outside that range are dropped silently, and a mask
  // with nothing in the range gives "none".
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
  // Reached by a kind that has no case above.
  return "control";
}

std::string quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Escapes the same two characters that LineReader unescapes: a"b is written as "a\"b" and
    // reads back as a"b.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

bool sameCaption(std::string_view a, std::string_view b) {
  // Trimming comes after the mnemonic is removed, so blanks left at the ends do not count as a
  // difference.
  return trimmed(rt::withoutMnemonic(a)) == trimmed(rt::withoutMnemonic(b));
}

}  // namespace display
