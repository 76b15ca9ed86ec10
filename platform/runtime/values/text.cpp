// UTF-8 texts: lengths and cuts in characters, blanks, upper case.
#include "runtime/values.h"

#include <cstdint>

namespace rt {

namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of the character that starts at s[i]: the length of a well-formed
// sequence, or 1 for a byte that does not start one.
std::size_t charLength(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = 1;
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) n = 3;
  else if (c >= 0xF0 && c <= 0xF4) n = 4;
  // A sequence cut short by the end of the text counts byte by byte. The result is at least 1 and
  // does not pass the end, so the loops that add it to their position finish.
  if (n == 1 || i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if (!continuation(static_cast<unsigned char>(s[i + k]))) return 1;
  return n;
}

// Covers code points up to U+FFFF, enough for what upperOf returns for a two-byte letter. Ñ,
// U+00D1, becomes the bytes C3 91.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Upper case of the Latin letters of U+0000..U+017F; others unchanged.
char32_t upperOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ except ÷
  // Taking 0x20 from U+00FF would give U+00DF, which is ß, hence a case of its own.
  if (c == 0xFF) return 0x178;                                 // ÿ → Ÿ
  // Latin Extended-A: pairs of capital and small letter.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c - 1 : c;
  // In these two stretches the capital is the odd code: ł, U+0142, goes to U+0141. The test of the
  // lowest bit is therefore the reverse of the one above.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
  // U+0138 and U+0149 lie between the stretches and come through unchanged.
  return c;
}

}  // namespace

const char* const kUnstorableText =
    "El texto tiene un carácter nulo o bytes que no son UTF-8 válidos y no se puede guardar; corríjalo.";

const char* const kControlCharacterText =
    "El texto tiene un carácter de control (tabulador, salto de línea u otro) y no se puede guardar; corríjalo.";

bool hasControlCharacter(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The zero byte is left out here; storableText refuses it.
    if ((c >= 0x01 && c < 0x20) || c == 0x7F) return true;
    // The control characters U+0080 to U+009F are written as C2 followed by 80 to 9F. In valid
    // UTF-8 the byte C2 can only start a character, so looking byte by byte finds no false ones.
    if (c == 0xC2 && i + 1 < s.size()) {
      const auto d = static_cast<unsigned char>(s[i + 1]);
      if (d >= 0x80 && d <= 0x9F) return true;
    }
  }
  return false;
}

// Stricter than charLength: it decodes each character and tests the value too. An empty text can
// be stored.
bool storableText(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    if (c == 0) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07u;
    } else {
      return false;  // a continuation byte alone, or an overlong or out-of-range lead
    }
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0u) != 0x80u) return false;
      cp = (cp << 6) | (p[i + k] & 0x3Fu);
    }
    // These are the values the lead byte alone cannot rule out: E0 80 80 is an overlong zero, ED
    // A0 80 the surrogate U+D800, and F4 90 80 80 is U+110000, past the last code point. Two-byte
    // leads start at C2, so they need no such test.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

// A byte that belongs to no complete sequence counts as one character, the same way u8cut steps
// over it.
std::size_t u8len(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += charLength(s, i)) ++n;
  return n;
}

// The cut falls between characters. Asking for more than there are gives the whole text.
std::string u8cut(std::string_view s, std::size_t chars) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < chars && i < s.size(); ++n) i += charLength(s, i);
  return std::string(s.substr(0, i));
}

// Blanks are the one character removed; tabs and line ends stay.
std::string clip(std::string_view s) {
  std::size_t end = s.size();
  while (end > 0 && s[end - 1] == ' ') --end;
  return std::string(s.substr(0, end));
}

std::string trim(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size() && s[begin] == ' ') ++begin;
  return clip(s.substr(begin));
}

// Gives exactly `chars` characters, cutting or filling as needed. The byte length may be larger:
// "ñ" padded to 3 takes 4 bytes.
std::string pad(std::string_view s, std::size_t chars) {
  std::string out = u8cut(s, chars);
  const std::size_t have = u8len(out);
  if (have < chars) out.append(chars - have, ' ');
  return out;
}

std::string upper(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = charLength(s, i);
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (n == 1) {
      // A length of 1 can also be a stray byte of broken UTF-8, which is copied as it is.
      out += (b0 >= 'a' && b0 <= 'z') ? static_cast<char>(b0 - 0x20) : s[i];
    } else if (n == 2) {
      // Joins the 5 low bits of the lead byte and the 6 of the next: C3 B1 gives 3 * 64 + 0x31 =
      // 0xF1, the letter ñ.
      const char32_t cp = (char32_t(b0 & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
      appendUtf8(out, upperOf(cp));
    } else {
      out.append(s.substr(i, n));
    }
    i += n;
  }
  return out;
}

std::string withoutMnemonic(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      // A doubled mark stands for a real one and the second is skipped: "A && B" becomes "A & B".
      // A single mark disappears, at the end of the text too.
      if (i + 1 < s.size() && s[i + 1] == '&') out += s[++i];
      continue;
    }
    out += s[i];
  }
  return out;
}

// Compares without regard to case by the rules of `upper`, but without building new strings.
bool sameText(std::string_view a, std::string_view b) {
  // The capital of every letter `upper` changes takes as many bytes as the
  // letter, so texts of different lengths never match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x < 0x80 && y < 0x80) {
      if (x != y && upperOf(x) != upperOf(y)) return false;
      ++i;
      continue;
    }
    const std::size_t n = charLength(a, i);
    // Characters of different byte length cannot match, and stopping here keeps both texts in step
    // on the single index.
    if (charLength(b, i) != n) return false;
    if (n == 2) {
      const char32_t ca = (char32_t(x & 0x1F) << 6) | (static_cast<unsigned char>(a[i + 1]) & 0x3F);
      const char32_t cb = (char32_t(y & 0x1F) << 6) | (static_cast<unsigned char>(b[i + 1]) & 0x3F);
      if (upperOf(ca) != upperOf(cb)) return false;
    } else if (a.substr(i, n) != b.substr(i, n)) {
      return false;
    }
    i += n;
  }
  return true;
}

}  // namespace rt
