// Exact fixed-point decimals: a 64-bit count of units of 10^-decimals.
// Intermediate results are carried in 128 bits and checked before they are
// narrowed, so nothing wraps around; rounding is half away from zero.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "runtime/values.h"

namespace rt {

namespace {

__extension__ typedef __int128 i128;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

[[noreturn]] void outOfRange() { throw ValueError("Valor numérico fuera de rango"); }

i128 pow10(int n) {
  i128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

void checkDecimals(int decimals) {
  if (decimals < 0 || decimals > Decimal::kMaxDecimals) outOfRange();
}

std::int64_t narrow(i128 v) {
  // The limits are symmetric: the lowest 64-bit value is refused too, so a stored count can be
  // negated without overflow.
  if (v > kMax || v < -kMax) outOfRange();
  return static_cast<std::int64_t>(v);
}

// n / d rounded half away from zero; d > 0.
i128 divRound(i128 n, i128 d) {
  // Works on the magnitude because integer division truncates towards zero. For -25 / 10, 25 gives
  // 2 remainder 5, 5 * 2 reaches 10, and the result is -3.
  const bool neg = n < 0;
  if (neg) n = -n;
  i128 q = n / d;
  const i128 r = n % d;
  if (r * 2 >= d) ++q;
  return neg ? -q : q;
}

// Both values as units of the same (larger) number of places.
struct Aligned {
  i128 a, b;
  int decimals;
};
Aligned align(const Decimal& a, const Decimal& b) {
  // 1.5 and 2.25 become 150 and 225 with 2 decimals, so the units can be added or compared
  // directly.
  const int d = std::max(a.decimals(), b.decimals());
  return {i128(a.units()) * pow10(d - a.decimals()), i128(b.units()) * pow10(d - b.decimals()), d};
}

}  // namespace

Decimal::Decimal(std::int64_t whole) : units_(whole) {
  // fromUnits builds through this constructor as well, so the same refusal covers every count of
  // units it is given.
  if (whole == std::numeric_limits<std::int64_t>::min()) outOfRange();
}

Decimal Decimal::fromUnits(std::int64_t units, int decimals) {
  checkDecimals(decimals);
  Decimal d(units);
  d.decimals_ = decimals;
  return d;
}

Decimal Decimal::parse(std::string_view text) {
  const std::string t = trim(text);
  auto refuse = [&] { throw ValueError("Valor numérico no válido: '" + std::string(text) + "'"); };
  std::size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
  i128 units = 0;
  int digits = 0, places = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') refuse();
    // Setting digits to 1 lets "0" or "000" pass as a number. After the point zeros do count:
    // "0.05" ends as 5 units with 2 places.
    if (units == 0 && c == '0' && !point) {  // leading zeros count for nothing
      digits = 1;
      continue;
    }
    ++digits;
    if (point) ++places;
    if (places > kMaxDecimals) outOfRange();
    units = units * 10 + (c - '0');
    // Tested after each digit, so units stays far below the 128-bit limit however long the text
    // is.
    if (units > kMax) outOfRange();
  }
  // Refuses an empty text, a lone sign and a lone point; "5." and ".5" are accepted.
  if (digits == 0) refuse();
  return fromUnits(static_cast<std::int64_t>(neg ? -units : units), places);
}

Decimal Decimal::fromDouble(double d, int decimals) {
  checkDecimals(decimals);
  if (!std::isfinite(d)) throw ValueError("Valor numérico no válido");
  if (std::fabs(d) >= 1e18) outOfRange();
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
  // Round the shortest exact text itself: half away from zero needs only
  // the first place dropped.
  const auto dot = s.find('.');
  if (dot == std::string_view::npos || s.size() - dot - 1 <= static_cast<std::size_t>(decimals))
    return parse(s).rescaled(decimals);
  // With no decimals the point is dropped too. For 2.675 to 2 places the head is "2.67" and the
  // next digit, 5, lifts it to 2.68, although the binary value lies slightly below 2.675.
  const std::size_t keep = dot + (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
  Decimal head = parse(s.substr(0, keep)).rescaled(decimals);
  // The sign comes from the text because the head may have become zero: -0.005 to 2 places has
  // head 0 and must end as -0.01.
  if (s[dot + 1 + static_cast<std::size_t>(decimals)] >= '5')
    head = head + fromUnits(s.front() == '-' ? -1 : 1, decimals);
  return head;
}

Decimal Decimal::rescaled(int decimals) const {
  checkDecimals(decimals);
  i128 u = units_;
  // Adding places is exact and can only fail on range, which narrow tests; removing places rounds.
  if (decimals >= decimals_) u *= pow10(decimals - decimals_);
  else u = divRound(u, pow10(decimals_ - decimals));
  return fromUnits(narrow(u), decimals);
}

int Decimal::wholeDigits() const {
  // A value below one has no whole digits: 0.75 gives 0.
  i128 whole = i128(units_ < 0 ? -units_ : units_) / pow10(decimals_);
  int n = 0;
  while (whole > 0) {
    whole /= 10;
    ++n;
  }
  return n;
}

bool Decimal::fits(int digits, int decimals) const {
  if (decimals < 0 || decimals > digits) return false;
  try {
    // Rounds before counting, since rounding can add a digit: 99.96 with one decimal becomes 100.0
    // and does not fit 3 digits. A range error on the way also means that it does not fit.
    return rescaled(decimals).wholeDigits() <= digits - decimals;
  } catch (const ValueError&) {
    return false;
  }
}

double Decimal::toDouble() const {
  // Going through the text gives the double nearest to the decimal value, with a single rounding.
  const std::string s = str();
  double d = 0;
  std::from_chars(s.data(), s.data() + s.size(), d);
  return d;
}

// Rounds rather than truncates: 2.5 gives 3 and -2.5 gives -3.
std::int64_t Decimal::toInt() const { return rescaled(0).units(); }

std::string Decimal::str() const {
  const bool neg = units_ < 0;
  std::string digits = std::to_string(neg ? -units_ : units_);
  if (decimals_ > 0) {
    // Zeros are added until one digit stands before the point: 5 units with 2 decimals become
    // "005", then "0.05".
    if (digits.size() <= static_cast<std::size_t>(decimals_))
      digits.insert(0, static_cast<std::size_t>(decimals_) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals_), 1, '.');
  }
  return neg ? "-" + digits : digits;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  const Aligned x = align(a, b);
  return Decimal::fromUnits(narrow(x.a + x.b), x.decimals);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
  const Aligned x = align(a, b);
  return Decimal::fromUnits(narrow(x.a - x.b), x.decimals);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
  // |a|,|b| < 2^63, so the exact product fits in 127 bits.
  i128 u = i128(a.units()) * i128(b.units());
  int d = a.decimals() + b.decimals();
  // Trailing zeros go only while the product has too many places or too many units, as this costs
  // no value. Otherwise the places add up: 1.50 * 2.00 is 3.0000.
  while (d > 0 && (d > Decimal::kMaxDecimals || u > kMax || u < -kMax) && u % 10 == 0) {
    u /= 10;
    --d;
  }
  if (d > Decimal::kMaxDecimals) {
    u = divRound(u, pow10(d - Decimal::kMaxDecimals));
    d = Decimal::kMaxDecimals;
  }
  return Decimal::fromUnits(narrow(u), d);
}

Decimal Decimal::divided(const Decimal& by, int decimals) const {
  checkDecimals(decimals);
  if (by.units_ == 0) throw ValueError("División por cero");
  Aligned x = align(*this, by);  // value = x.a / x.b, each below 2^123
  const bool neg = (x.a < 0) != (x.b < 0);
  if (x.a < 0) x.a = -x.a;
  if (x.b < 0) x.b = -x.b;
  i128 q = x.a / x.b, r = x.a % x.b;
  if (q > kMax) outOfRange();
  for (int i = 0; i < decimals; ++i) {  // long division, one place at a time
    // The remainder is below the divisor, hence below 2^123, and ten times that still fits in 128
    // bits.
    r *= 10;
    q = q * 10 + r / x.b;
    r %= x.b;
    if (q > kMax) outOfRange();
  }
  // The last remainder settles the rounding on magnitudes, and the sign is put back afterwards: -1
  // / 8 to 2 places reaches 12 remainder 4, so 13, and returns -0.13.
  if (r * 2 >= x.b) ++q;
  return fromUnits(narrow(neg ? -q : q), decimals);
}

Decimal Decimal::operator-() const { return fromUnits(-units_, decimals_); }

int compare(const Decimal& a, const Decimal& b) {
  const Aligned x = align(a, b);
  // Alignment makes 1.5 and 1.50 compare equal although their units differ.
  return x.a < x.b ? -1 : (x.a > x.b ? 1 : 0);
}

}  // namespace rt
