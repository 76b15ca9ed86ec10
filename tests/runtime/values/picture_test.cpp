/*
 * Checks how a picture such as "@n7.2" turns stored values into text and typed text back into
 * values. The tests are tables of cases: each row builds a Picture and compares the specific call,
 * such as showNumber or readNumber, and often the general show or read, which work on plain text.
 * Showing does not fail on a value that does not fit but fills the width with hashes, while
 * reading refuses bad input with a ValueError whose exact message is compared.
 */
#include <gtest/gtest.h>

#include "runtime/values.h"

namespace {

using rt::Decimal;
using rt::Picture;

// The message of the ValueError that `f` throws; "" when it throws none.
template <class F>
std::string refusal(F f) {
  try {
    f();
  } catch (const rt::ValueError& e) {
    return e.what();
  }
  // The expected messages are never empty, so a call that wrongly accepts its input fails the
  // comparison.
  return "";
}

TEST(Pictures, ParseTheNotation) {
  struct Case { std::string_view text; Picture::Kind kind; int width, decimals; bool sign; };
  // The @ may be missing and the letter may be in either case. A minus after n sets the sign flag.
  // Dates, times and patterns get their width from the text they produce: 10 for a four-digit
  // year, 8 for a two-digit one, 7 for ###-###. A bare "@s" has width 0, meaning no limit.
  const Case cases[] = {
      {"@s20", Picture::Kind::Text, 20, 0, false},     {"s4", Picture::Kind::Text, 4, 0, false},
      {"@s", Picture::Kind::Text, 0, 0, false},        {"@S100", Picture::Kind::Text, 100, 0, false},
      {"@n7.3", Picture::Kind::Number, 7, 3, false},   {"@n10", Picture::Kind::Number, 10, 0, false},
      {"@n-15.0", Picture::Kind::Number, 15, 0, true}, {"@n-14", Picture::Kind::Number, 14, 0, true},
      {"@N2", Picture::Kind::Number, 2, 0, false},     {"n-12.0", Picture::Kind::Number, 12, 0, true},
      {"@d6.", Picture::Kind::Date, 10, 0, false},     {"@d6", Picture::Kind::Date, 10, 0, false},
      {"@D17", Picture::Kind::Date, 10, 0, false},     {"@d5", Picture::Kind::Date, 8, 0, false},
      {"@t1", Picture::Kind::Time, 5, 0, false},       {"@t4", Picture::Kind::Time, 8, 0, false},
      {"@p###-###p", Picture::Kind::Pattern, 7, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const Picture p(c.text);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.width(), c.width);
    EXPECT_EQ(p.decimals(), c.decimals);
    EXPECT_EQ(p.sign(), c.sign);
    EXPECT_EQ(p.text(), c.text);
  }
  // Nothing may be left over or missing: "@n7." lacks its decimals and "@d6.." has one separator
  // too many. "@n3.2" leaves 3 - 1 - 2 = 0 places before the point.
  for (auto bad : {"", "@", "@x5", "@n", "@n-", "@n7.", "@n3.2", "@n7.2x", "@s20x", "@sx", "@d", "@d3", "@d6x",
                   "@d6..", "@t2", "@p12p", "@p##", "@n999"}) {
    EXPECT_EQ(refusal([&] { Picture p(bad); }), "Formato de presentación no válido: '" + std::string(bad) + "'");
  }
}

TEST(Pictures, TextsShowAndReadWhole) {
  // The width of 2 is deliberately smaller than the texts, to show that neither show nor read
  // loses data. Cutting is left to cell, tested next.
  const Picture p("@s2");
  EXPECT_EQ(p.showText("ABCDE"), "ABCDE");  // never cut by the picture
  EXPECT_EQ(p.show("Peña Ñ"), "Peña Ñ");
  EXPECT_EQ(p.read("ABCDE"), "ABCDE");
}

// A list cell only shows: a text through its picture's width, on whole
// characters; numbers and dates as everywhere.
TEST(Pictures, ListCellsShowTextsThroughTheirPicture) {
  struct Case {
    const char* picture;
    const char* stored;
    const char* cell;
  };
  // The width counts characters, not bytes: "ÑUÑOA" through @s4 keeps four letters, although each
  // Ñ takes two bytes in UTF-8. Day 0 gives an empty cell.
  const Case cases[] = {
      {"@s6", "OBRA-CENTRAL-2026", "OBRA-C"}, {"@s4", "ÑUÑOA", "ÑUÑO"}, {"@s30", "CORTO", "CORTO"},
      {"@s", "SIN ANCHO ALGUNO", "SIN ANCHO ALGUNO"}, {"@n6.2", "12.5", " 12.50"}, {"@d6.", "0", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(Picture(c.picture).cell(c.stored), c.cell);
  }
}

TEST(Pictures, NumbersShowRightAlignedOrAsHashes) {
  struct Case { std::string_view picture, value, shown; };
  // Halves round away from zero, so -2.345 shows as -2.35. Rounding comes before the width check:
  // 9999.995 becomes 10000.00, eight characters for seven places, and shows as hashes. A negative
  // value is shown even without a sign in the picture if it fits, and -0.004 rounds to 0.00
  // without a minus.
  const Case cases[] = {
      {"@n7.2", "1234.5", "1234.50"},     {"@n7.2", "0", "   0.00"},       {"@n7.2", "2.345", "   2.35"},
      {"@n7.2", "-2.345", "  -2.35"},     {"@n7.2", "12345.67", "#######"}, {"@n7.2", "9999.995", "#######"},
      {"@n-7.2", "-999.99", "-999.99"},   {"@n-7.2", "-1000", "#######"},  {"@n-7.2", "9999.99", "9999.99"},
      {"@n7.3", "0.125", "  0.125"},      {"@n10.4", "1.5", "    1.5000"}, {"@n13.2", "1500000", "   1500000.00"},
      {"@n10", "1234567890", "1234567890"}, {"@n10", "12345678901", "##########"}, {"@n10", "7.5", "         8"},
      {"@n-15.0", "-120000", "        -120000"}, {"@n-14", "12", "            12"}, {"@n-12.0", "-2.5", "          -3"},
      {"@N2", "5", " 5"},                 {"@n2", "100", "##"},            {"@n-10.2", "-0.004", "      0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + std::string(c.value));
    const Picture p(c.picture);
    EXPECT_EQ(p.showNumber(Decimal::parse(c.value)), c.shown);
    EXPECT_EQ(p.show(c.value), c.shown);
  }
  // An empty stored value counts as zero for a number picture.
  EXPECT_EQ(Picture("@n7.2").show(""), "   0.00");
}

TEST(Pictures, NumbersRead) {
  struct Case { std::string_view picture, typed, value; };
  // The result always has the picture's decimals, so "12.5" gives 12.50. Rounding works on the
  // decimal digits and in one step: 1.005 gives 1.01, which a binary double would miss, and
  // 1.00499999 gives 1.00, which rounding digit by digit would turn into 1.01.
  const Case cases[] = {
      {"@n7.2", "", "0.00"},          {"@n7.2", "   ", "0.00"},          {"@n7.2", " 12.5 ", "12.50"},
      {"@n7.2", "1.005", "1.01"},     {"@n-7.2", "-1.005", "-1.01"},     {"@n7.2", "1.00499999", "1.00"},
      {"@n7.2", "9999.99", "9999.99"}, {"@n7.2", "+3", "3.00"},          {"@n7.2", "-0", "0.00"},
      {"@n7.2", ".5", "0.50"},        {"@n-7.2", "-999.99", "-999.99"},  {"@n2", "99", "99"},
      {"@n10", "2.5", "3"},           {"@n-14", "-1234567890123", "-1234567890123"},
      {"@n7.3", "1.2345", "1.235"},   {"@n10.4", "0.00005", "0.0001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " '" + std::string(c.typed) + "'");
    const Picture p(c.picture);
    const Decimal v = p.readNumber(c.typed);
    EXPECT_EQ(v.str(), c.value);
    EXPECT_EQ(v.decimals(), p.decimals());
    EXPECT_EQ(p.read(c.typed), c.value);
  }
}

TEST(Pictures, NumbersRefuseBadInput) {
  struct Case { std::string_view picture, typed, message; };
  // The limit follows from the width: @n7.2 has 7 - 1 - 2 = 4 places before the point, hence
  // 9999.99, and the minus of @n-7.2 takes one more, hence -999.99. The limit applies after
  // rounding, so 9999.995 is refused. The long row of nines exceeds a 64-bit integer and must
  // still be reported as too large. Messages quote the input as typed.
  const Case cases[] = {
      {"@n7.2", "abc", "Valor numérico no válido: 'abc'"},
      {"@n7.2", "12a", "Valor numérico no válido: '12a'"},
      {"@n7.2", "1,5", "Valor numérico no válido: '1,5'"},
      {"@n7.2", "1.2.3", "Valor numérico no válido: '1.2.3'"},
      {"@n7.2", "-", "Valor numérico no válido: '-'"},
      {"@n7.2", "1e3", "Valor numérico no válido: '1e3'"},
      {"@n7.2", "12345", "Valor demasiado grande: '12345' (máximo 9999.99)"},
      {"@n7.2", "9999.995", "Valor demasiado grande: '9999.995' (máximo 9999.99)"},
      {"@n-7.2", "-1000", "Valor demasiado grande: '-1000' (mínimo -999.99)"},
      {"@n2", "100", "Valor demasiado grande: '100' (máximo 99)"},
      {"@n10", "99999999999999999999999", "Valor demasiado grande: '99999999999999999999999' (máximo 9999999999)"},
      {"@n7.2", "-5", "No se admiten valores negativos: '-5'"},
      {"@n13.2", "-0.01", "No se admiten valores negativos: '-0.01'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " '" + std::string(c.typed) + "'");
    const Picture p(c.picture);
    EXPECT_EQ(refusal([&] { p.readNumber(c.typed); }), c.message);
    EXPECT_EQ(refusal([&] { p.read(c.typed); }), c.message);
  }
}

TEST(Pictures, DatesShow) {
  // Dates are day numbers: 1 is 01.01.1801, rt::kLastDay is 31.12.9999 and 0 means no date.
  const std::int32_t day = rt::dayNumber(2026, 12, 26);
  struct Case { std::string_view picture; std::int32_t day; std::string_view shown; };
  // The number selects the order of the parts and the length of the year; the character after it
  // selects the separator, with _ for a blank, ` for a comma and / when there is none. A negative
  // day shows as hashes.
  const Case cases[] = {
      {"@d6.", day, "26.12.2026"}, {"@d6.", 1, "01.01.1801"}, {"@d6.", rt::kLastDay, "31.12.9999"},
      {"@d6.", 0, ""},             {"@d6", day, "26/12/2026"}, {"@d17", day, "26/12/2026"},
      {"@d2", day, "12/26/2026"},  {"@d1", day, "12/26/26"},   {"@d5-", day, "26-12-26"},
      {"@d10-", day, "2026-12-26"}, {"@d9_", day, "26 12 26"}, {"@d6`", day, "26,12,2026"},
      {"@d6.", -5, "##########"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture));
    EXPECT_EQ(Picture(c.picture).showDate(c.day), c.shown);
    EXPECT_EQ(Picture(c.picture).show(std::to_string(c.day)), c.shown);
  }
}

TEST(Pictures, DatesRead) {
  const std::int32_t xmas = rt::dayNumber(2026, 12, 26);
  struct Case { std::string_view picture, typed; std::int32_t day; };
  // Reading is looser than showing: another separator, a two-digit year (26 is 2026) or no
  // separators at all, with eight or six digits. The order of the parts still comes from the
  // picture, so @d2 reads the month first.
  const Case cases[] = {
      {"@d6.", "26.12.2026", xmas}, {"@d6.", "26/12/2026", xmas}, {"@d6.", "26-12-2026", xmas},
      {"@d6.", "26.12.26", xmas},   {"@d6.", "26122026", xmas},   {"@d6.", "261226", xmas},
      {"@d6.", " 1.2.2026 ", rt::dayNumber(2026, 2, 1)},          {"@d6.", "", 0}, {"@d6.", "  ", 0},
      {"@d6.", "29.02.2000", rt::dayNumber(2000, 2, 29)},         {"@d6.", "01.01.1801", 1},
      {"@d6.", "31.12.9999", rt::kLastDay},                       {"@d6", "26/12/2026", xmas},
      {"@d2", "12/26/2026", xmas},  {"@d10-", "2026-12-26", xmas}, {"@d10", "20261226", xmas},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " '" + std::string(c.typed) + "'");
    EXPECT_EQ(Picture(c.picture).readDate(c.typed), c.day);
    EXPECT_EQ(Picture(c.picture).read(c.typed), std::to_string(c.day));
  }
}

TEST(Pictures, DatesRefuseBadInput) {
  const Picture p("@d6.");
  const std::string range = " (desde 01.01.1801 hasta 31.12.9999)";
  struct Case { std::string_view typed; std::string message; };
  // Mixed separators, three-digit years and seven digits without separators are refused. 1900 was
  // no leap year, unlike 2000 in the test above. 31.12.1800 is a real date just before day 1, so
  // it gets the range message.
  const Case cases[] = {
      {"31.02.2026", "Fecha no válida: '31.02.2026'"}, {"29.02.1900", "Fecha no válida: '29.02.1900'"},
      {"29.02.2026", "Fecha no válida: '29.02.2026'"}, {"26.13.2026", "Fecha no válida: '26.13.2026'"},
      {"00.12.2026", "Fecha no válida: '00.12.2026'"}, {"abc", "Fecha no válida: 'abc'"},
      {"26.12", "Fecha no válida: '26.12'"},           {"26.12.2026.1", "Fecha no válida: '26.12.2026.1'"},
      {"26.12/2026", "Fecha no válida: '26.12/2026'"}, {"26.12.202", "Fecha no válida: '26.12.202'"},
      {"2a.12.2026", "Fecha no válida: '2a.12.2026'"}, {"2612202", "Fecha no válida: '2612202'"},
      {"31.12.1800", "Fecha fuera de rango: '31.12.1800'" + range},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed));
    EXPECT_EQ(refusal([&] { p.readDate(c.typed); }), c.message);
  }
}

TEST(Pictures, TimesAndPatterns) {
  const Picture t1("@t1"), t4("@t4");
  const std::int32_t t = rt::timeNumber(8, 5, 9);
  EXPECT_EQ(t1.showTime(t), "08:05");
  EXPECT_EQ(t4.showTime(t), "08:05:09");
  // Zero stands for no time and shows as empty, just as empty input reads as 0.
  EXPECT_EQ(t4.showTime(0), "");
  EXPECT_EQ(t4.readTime("8:05:09"), t);
  EXPECT_EQ(t4.readTime("080509"), t);
  EXPECT_EQ(t1.readTime("08:05"), rt::timeNumber(8, 5));
  EXPECT_EQ(t1.readTime(""), 0);
  // Covers hours and minutes out of range, missing minutes, too many parts, letters and a
  // three-digit hour.
  for (auto bad : {"25:00", "12:60", "12", "1:2:3:4", "ab:cd", "123:00"})
    EXPECT_EQ(refusal([&] { t1.readTime(bad); }), "Hora no válida: '" + std::string(bad) + "'");

  // A # shows its digit even when it is a leading zero, a < shows a leading zero as a blank. So
  // 12345 fills six places as 012-345, and 5 in the second picture becomes "  0-05".
  const Picture p("@p###-###p"), q("@p<<#-##p");
  EXPECT_EQ(p.showPattern(12345), "012-345");
  EXPECT_EQ(q.showPattern(5), "  0-05");
  // Eight digits do not fit six places, so the whole width of seven, separator included, is filled
  // with hashes.
  EXPECT_EQ(p.showPattern(12345678), "#######");
  EXPECT_EQ(p.readPattern("012-345"), 12345);
  // The separator and the leading zeros may be left out when typing; more digits than places are
  // refused below.
  EXPECT_EQ(p.readPattern("12345"), 12345);
  EXPECT_EQ(q.readPattern("  0-05"), 5);
  EXPECT_EQ(refusal([&] { p.readPattern("12a45"); }), "Valor no válido: '12a45' (formato ###-###)");
  EXPECT_EQ(refusal([&] { p.readPattern("12345678"); }), "Valor no válido: '12345678' (formato ###-###)");
}

}  // namespace
