#include <gtest/gtest.h>

#include "runtime/values.h"

namespace {

TEST(Texts, LengthCountsCharactersNotBytes) {
  struct Case { std::string_view s; std::size_t chars; };
  // The last literal is split because a hex escape takes in every hex digit that follows, and b is
  // one.
  const Case cases[] = {
      {"", 0}, {"abc", 3}, {"Año", 3}, {"ñÑáéíóúü", 8}, {"€", 1}, {"𝄞x", 2},
      {"\xC3", 1},          // a lone lead byte is one character
      {"a\xC3" "b", 3},     // broken sequence: each byte stands alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.s));
    EXPECT_EQ(rt::u8len(c.s), c.chars);
  }
}

TEST(Texts, CutAndPadStayOnCharacterBoundaries) {
  struct Case { std::string_view s; std::size_t n; std::string_view cut, padded; };
  const Case cases[] = {
      {"Peña", 3, "Peñ", "Peñ"},
      {"Peña", 4, "Peña", "Peña"},
      {"Peña", 6, "Peña", "Peña  "},
      {"ñ", 0, "", ""},
      {"€€€", 2, "€€", "€€"},
      {"", 3, "", "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " / " + std::to_string(c.n));
    EXPECT_EQ(rt::u8cut(c.s, c.n), c.cut);
    // pad also cuts, so its result has exactly n characters whatever the input length.
    EXPECT_EQ(rt::pad(c.s, c.n), c.padded);
    EXPECT_EQ(rt::u8len(rt::pad(c.s, c.n)), c.n);
  }
}

TEST(Texts, ClipTrimAndUpper) {
  EXPECT_EQ(rt::clip("  Bogotá   "), "  Bogotá");
  EXPECT_EQ(rt::clip("    "), "");
  EXPECT_EQ(rt::trim("  Bogotá   "), "Bogotá");
  EXPECT_EQ(rt::trim(""), "");

  struct Case { std::string_view in, out; };
  // ÿ and Ÿ have different lead bytes in UTF-8, and ÷ lies just where × would have its lower case,
  // so a fixed offset would get both wrong.
  const Case cases[] = {
      {"año niño", "AÑO NIÑO"},
      {"áéíóúü àèç", "ÁÉÍÓÚÜ ÀÈÇ"},
      {"ABC 123 ÑÁ", "ABC 123 ÑÁ"},
      {"ÿ ł ő ž", "Ÿ Ł Ő Ž"},
      {"÷ ß €", "÷ ß €"},     // no upper case of their own
      {"a\xC3", "A\xC3"},     // broken bytes pass through untouched
  };
  for (const auto& c : cases) EXPECT_EQ(rt::upper(c.in), c.out) << c.in;
}

// Labels, field names and table prefixes are matched ignoring case, never
// accents; the answer agrees with comparing the texts in capitals.
TEST(Texts, ACaptionReadsWithoutItsAccessMark) {
  struct Case {
    const char* caption;
    const char* reads;
  } cases[] = {
      {"&Insertar", "Insertar"}, {"Fin&alizacion", "Finalizacion"}, {"Obras && Contratos", "Obras & Contratos"},
      {"&&&Año", "&Año"},        {"sin marca", "sin marca"},         {"fin&", "fin"},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::withoutMnemonic(c.caption), c.reads) << c.caption;
}

TEST(Texts, SameTextIgnoresCaseNotAccents) {
  struct Case { std::string_view a, b; bool same; };
  const Case cases[] = {
      {"?cat:ano", "?CAT:ANO", true},
      {"año", "AÑO", true},
      {"Ñandú", "ñANDÚ", true},
      {"ÿ ł", "Ÿ Ł", true},
      {"año", "ano", false},        // an accent makes another word
      {"AÑO", "ANO", false},
      {"é", "e", false},
      {"abc", "abcd", false},
      {"", "", true},
      {"a\xC3", "A\xC3", true},     // broken bytes match only themselves
      {"a\xC3", "a\xC4", false},
      {"[", "{", false},           // not letters: no case
      {"@", "`", false},
      {"÷", "×", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::sameText(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(rt::sameText(c.b, c.a), c.same) << c.b << " / " << c.a;
    EXPECT_EQ(rt::sameText(c.a, c.b), rt::upper(c.a) == rt::upper(c.b)) << c.a << " / " << c.b;
  }
}

}  // namespace
