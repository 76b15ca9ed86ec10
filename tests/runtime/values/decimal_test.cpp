/*
 * Checks exact decimal arithmetic on values held as 64-bit units with a number of decimal places,
 * so 1234.5 is 12345 units with one place. Sums and products stay exact, while rescaling, division
 * and conversion from double round half away from zero. Whatever cannot be held, such as a result
 * past 64 bits or too many places, is refused with a ValueError and never wraps.
 */
#include <gtest/gtest.h>

#include "runtime/values.h"

namespace {

using rt::Decimal;

Decimal D(std::string_view s) { return Decimal::parse(s); }

TEST(Decimals, TenthsAddUpExactly) {
  const Decimal a = D("0.10"), b = D("0.20");
  EXPECT_EQ((a + b).str(), "0.30");
  EXPECT_EQ(a + b, D("0.30"));
  EXPECT_EQ(a + b, D("0.3"));  // values compare, not representations
  Decimal sum;
  // The default Decimal starts at zero without places; the sum takes on the two places of 0.01,
  // hence "10.00" and not "10".
  for (int i = 0; i < 1000; ++i) sum = sum + D("0.01");
  EXPECT_EQ(sum.str(), "10.00");
  EXPECT_EQ((D("1.005") - D("0.005")).str(), "1.000");
}

TEST(Decimals, ParseAndShow) {
  struct Case { std::string_view in, str; std::int64_t units; int decimals; };
  // A sign, outer blanks, leading zeros and a missing digit on one side of the point are accepted,
  // and zero loses its minus. The last case is the largest 64-bit number of units.
  const Case cases[] = {
      {"1234.5", "1234.5", 12345, 1},   {"-12.30", "-12.30", -1230, 2},
      {"+0.25", "0.25", 25, 2},         {".5", "0.5", 5, 1},
      {"7.", "7", 7, 0},                {" 42 ", "42", 42, 0},
      {"-0", "0", 0, 0},                {"000123", "123", 123, 0},
      {"0.000001", "0.000001", 1, 6},   {"922337203685477580.7", "922337203685477580.7", 9223372036854775807, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in));
    const Decimal d = D(c.in);
    EXPECT_EQ(d.str(), c.str);
    EXPECT_EQ(d.units(), c.units);
    EXPECT_EQ(d.decimals(), c.decimals);
  }
}

TEST(Decimals, ParseRefusesWhatIsNotANumber) {
  const std::string_view bad[] = {"abc", "", "  ", "-", ".", "1,5", "-0,25", "1.2.3", "1e3", "12a", "--1", "1 000", "0x10"};
  for (auto s : bad) {
    SCOPED_TRACE(std::string(s));
    try {
      D(s);
      ADD_FAILURE() << "accepted";
    } catch (const rt::ValueError& e) {
      // The message quotes the text as typed, blanks included.
      EXPECT_EQ(std::string(e.what()), "Valor numérico no válido: '" + std::string(s) + "'");
    }
  }
  EXPECT_THROW(D("9223372036854775808"), rt::ValueError);  // past 64 bits: refused, not wrapped
  EXPECT_THROW(D("0.0000000000000000001"), rt::ValueError);
}

TEST(Decimals, RoundingIsHalfAwayFromZero) {
  struct Case { std::string_view in; int decimals; std::string_view out; };
  // 9.995 carries into 10.00, and 0.049 goes straight to 0.0, since rounding by way of 0.05 would
  // give 0.1. A result of zero shows no minus.
  const Case cases[] = {
      {"2.345", 2, "2.35"},  {"-2.345", 2, "-2.35"}, {"2.344", 2, "2.34"}, {"-2.344", 2, "-2.34"},
      {"0.5", 0, "1"},       {"-0.5", 0, "-1"},      {"1.5", 0, "2"},      {"2.5", 0, "3"},
      {"0.049", 1, "0.0"},   {"9.995", 2, "10.00"},  {"12", 2, "12.00"},   {"-0.004", 2, "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in) + " @" + std::to_string(c.decimals));
    EXPECT_EQ(D(c.in).rescaled(c.decimals).str(), c.out);
  }
  EXPECT_EQ(D("2.5").toInt(), 3);
  EXPECT_EQ(D("-2.5").toInt(), -3);
  EXPECT_EQ(D("-2.4").toInt(), -2);
}

// The places of the factors add up: 5 units times 25 units is 125 with 1 + 2 places, 0.125. If the
// units would pass 64 bits, zero places are dropped: 10^17 times 10^12 units is 10^29 with 12
// places, kept as 10^18 with one.
TEST(Decimals, MultiplicationIsExactDivisionRounds) {
  EXPECT_EQ((D("0.5") * D("0.25")).str(), "0.125");
  EXPECT_EQ((D("-1.10") * D("3")).str(), "-3.30");
  EXPECT_EQ((D("1234567.89") * D("0.0825")).str(), "101851.850925");
  EXPECT_EQ((D("1234567.89") * D("0.0825")).rescaled(2).str(), "101851.85");
  // Big factors whose exact places are zero still fit.
  EXPECT_EQ((D("100000000000.000000") * D("1000000.000000")).str(), "100000000000000000.0");

  struct Case { std::string_view a, b; int decimals; std::string_view out; };
  // The caller chooses the places of the quotient, and only that last place is rounded: 1/8 is
  // 0.125, so two places give 0.13.
  const Case cases[] = {
      {"10", "3", 2, "3.33"},   {"20", "3", 2, "6.67"},    {"-20", "3", 2, "-6.67"}, {"20", "-3", 0, "-7"},
      {"1", "8", 3, "0.125"},   {"1", "8", 2, "0.13"},     {"-1", "8", 2, "-0.13"},  {"0.30", "0.1", 0, "3"},
      {"1000000", "0.000001", 0, "1000000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    EXPECT_EQ(D(c.a).divided(D(c.b), c.decimals).str(), c.out);
  }
  try {
    D("1").divided(D("0.00"), 2);
    ADD_FAILURE();
  } catch (const rt::ValueError& e) {
    EXPECT_STREQ(e.what(), "División por cero");
  }
}

TEST(Decimals, OverflowIsRefusedNotWrapped) {
  // Nine quintillion fits just below the 64-bit limit of about 9.22 quintillion, so doubling it or
  // adding a single decimal place overflows.
  const Decimal big = D("9000000000000000000");
  EXPECT_THROW(big + big, rt::ValueError);
  EXPECT_THROW(-big - big, rt::ValueError);
  EXPECT_THROW(big * D("2"), rt::ValueError);
  EXPECT_THROW(big.rescaled(1), rt::ValueError);
  EXPECT_THROW(big.divided(D("0.5"), 0), rt::ValueError);
  // One unit is tiny; here it is the 19 places that are refused.
  EXPECT_THROW(Decimal::fromUnits(1, 19), rt::ValueError);
}

TEST(Decimals, FitsDigitsAndDecimals) {
  struct Case { std::string_view v; int digits, decimals; bool fits; };
  // The digits count both sides of the point, so 5 with 2 decimals leaves three whole digits. The
  // value is rounded before it is measured.
  const Case cases[] = {
      {"999.99", 5, 2, true},  {"1000.00", 5, 2, false}, {"-999.99", 5, 2, true},
      {"999.995", 5, 2, false},  // rounds to 1000.00
      {"999.994", 5, 2, true},   {"0.5", 2, 2, true},     {"12345", 5, 0, true},
      {"123456", 5, 0, false},   {"1", 2, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.v));
    EXPECT_EQ(D(c.v).fits(c.digits, c.decimals), c.fits);
  }
  // The zero before the point does not count as a digit.
  EXPECT_EQ(D("0.75").wholeDigits(), 0);
  EXPECT_EQ(D("-120.5").wholeDigits(), 3);
}

TEST(Decimals, DoublesAndComparisons) {
  EXPECT_EQ(Decimal::fromDouble(2.675, 2).str(), "2.68");  // the double's own text, not 2.67499...
  EXPECT_EQ(Decimal::fromDouble(-0.125, 2).str(), "-0.13");
  EXPECT_EQ(Decimal::fromDouble(-2.5, 0).str(), "-3");
  EXPECT_EQ(Decimal::fromDouble(1234.5, 3).str(), "1234.500");
  EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2, 2).str(), "0.30");
  EXPECT_EQ(Decimal::fromDouble(1e-30, 4).str(), "0.0000");
  EXPECT_THROW(Decimal::fromDouble(1e300, 2), rt::ValueError);
  EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN(), 2), rt::ValueError);
  EXPECT_DOUBLE_EQ(D("-12.30").toDouble(), -12.3);

  EXPECT_LT(D("-0.01"), D("0"));
  // The units alone would mislead here, 109 against 11; both sides have to be brought to the same
  // number of places first.
  EXPECT_LT(D("1.09"), D("1.1"));
  EXPECT_GT(D("1.10"), D("1.09"));
  EXPECT_NE(D("1.001"), D("1.00"));
  EXPECT_EQ(compare(D("5"), D("5.000")), 0);
  EXPECT_EQ(Decimal(7).str(), "7");
  EXPECT_EQ((-D("3.50")).str(), "-3.50");
}

}  // namespace
