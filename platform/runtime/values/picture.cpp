// Pictures: the notation by which windows show values and read what the
// user types (see values.h for the forms understood).
#include <charconv>
#include <cstdio>

#include "runtime/values.h"

namespace rt {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// An empty string is refused, so a missing group such as the middle one in "1..2024" fails like a
// letter would.
bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!digit(c)) return false;
  return true;
}

// There is no overflow check and no test of the characters: callers pass digits whose number they
// have already limited, at most four for a year and two for the other date and time groups.
int toInt(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// The caller chooses what an unlisted character gives; the constructor passes '\0' and then
// refuses the picture when it gets that back.
char separatorOf(char c, char none) {
  switch (c) {
    case '.': return '.';
    case '-': return '-';
    case '_': return ' ';
    case '`': return ',';
    default: return none;
  }
}

enum class Order { DMY, MDY, YMD };
struct DateForm {
  Order order;
  bool longYear;
};
// On an unknown number `out` stays as it was. The constructor refuses such numbers, which is why
// showDate and readDate can ignore the result.
bool dateForm(int format, DateForm& out) {
  switch (format) {
    case 1: out = {Order::MDY, false}; return true;
    case 2: out = {Order::MDY, true}; return true;
    case 5: out = {Order::DMY, false}; return true;
    case 6: case 17: out = {Order::DMY, true}; return true;
    case 9: out = {Order::YMD, false}; return true;
    case 10: out = {Order::YMD, true}; return true;
    default: return false;
  }
}

std::string two(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

// After the letter, `i` is a cursor over what is left in `p`. Each case moves it past what it
// understands, and the test at the end refuses leftovers, so "@n5" passes and "@n5x" does not.
Picture::Picture(std::string_view picture) : text_(picture) {
  std::string_view p = picture;
  if (!p.empty() && p.front() == '@') p.remove_prefix(1);
  auto bad = [&] { throw ValueError("Formato de presentación no válido: " + quoted(picture)); };
  if (p.empty()) bad();
  // Setting this bit turns a capital ASCII letter into its small one, so "@N5" and "@n5" mean the
  // same.
  const char letter = static_cast<char>(p.front() | 0x20);
  p.remove_prefix(1);
  std::size_t i = 0;
  // Reads the digits at the cursor and moves `i` past them. The result -1 reports a missing or
  // unusable number, which each caller turns into an error.
  auto number = [&](int max) {
    const std::size_t start = i;
    while (i < p.size() && digit(p[i])) ++i;
    if (i == start || i - start > 3) return -1;
    const int v = toInt(p.substr(start, i - start));
    return v > max ? -1 : v;
  };
  switch (letter) {
    case 's':
      kind_ = Kind::Text;
      // The length may be left out: "@s" keeps the initial width_, and `cell` cuts a text when
      // width_ is above zero.
      if (!p.empty() && (width_ = number(65535)) < 0) bad();
      break;
    case 'n':
      kind_ = Kind::Number;
      // The minus comes before the width. Without it readNumber refuses negative results.
      if (i < p.size() && p[i] == '-') sign_ = true, ++i;
      if ((width_ = number(40)) <= 0) bad();
      if (i < p.size() && p[i] == '.') {
        ++i;
        if ((decimals_ = number(Decimal::kMaxDecimals)) < 0) bad();
      }
      // The width counts the point and at least one whole digit besides the decimals: "@n4.2" has
      // room for 1.23, while "@n3.2" would have none for the digit before the point.
      if (decimals_ > 0 && width_ < decimals_ + 2) bad();
      break;
    case 'd': {
      kind_ = Kind::Date;
      DateForm f{};
      if ((format_ = number(99)) < 0 || !dateForm(format_, f)) bad();
      separator_ = '/';
      // A character after the number replaces the default separator. An unlisted one becomes '\0'
      // and is refused on the next line.
      if (i < p.size()) separator_ = separatorOf(p[i++], '\0');
      if (separator_ == '\0') bad();
      // Two separators and the digits: 2+1+2+1+4 = 10 with a long year, 8 with a short one.
      width_ = f.longYear ? 10 : 8;
      break;
    }
    case 't':
      kind_ = Kind::Time;
      if ((format_ = number(99)) < 0 || (format_ != 1 && format_ != 4)) bad();
      separator_ = ':';
      if (i < p.size()) separator_ = separatorOf(p[i++], '\0');
      if (separator_ == '\0') bad();
      width_ = format_ == 1 ? 5 : 8;
      break;
    case 'p':
      kind_ = Kind::Pattern;
      if (p.empty() || (p.back() | 0x20) != 'p') bad();
      // The closing letter is dropped and what stands between is kept as written: "@p<<#-##p"
      // leaves "<<#-##".
      pattern_ = std::string(p.substr(0, p.size() - 1));
      // A pattern without a single digit slot could not show any number.
      if (pattern_.find_first_of("#<") == std::string::npos) bad();
      width_ = static_cast<int>(u8len(pattern_));
      // The pattern took all the remaining text, so the cursor goes to the end to satisfy the
      // leftover test below.
      i = p.size();
      break;
    default:
      bad();
  }
  if (i != p.size()) bad();
}

// ---- texts --------------------------------------------------------------------

std::string Picture::showText(std::string_view v) const { return std::string(v); }

// ---- numbers ------------------------------------------------------------------

std::string Picture::showNumber(const Decimal& v) const {
  std::string s;
  try {
    // Other kinds of picture keep the value's own decimals, so their number is written without
    // rounding or filling.
    s = v.rescaled(kind_ == Kind::Number ? decimals_ : v.decimals()).str();
  } catch (const ValueError&) {
    // A value that cannot be brought to the picture's decimals is shown as a full width of '#',
    // the same sign as one that is too wide.
    return std::string(static_cast<std::size_t>(width_), '#');
  }
  if (kind_ != Kind::Number) return s;
  const auto w = static_cast<std::size_t>(width_);
  // Digits are not cut off, since a shortened number would read as another number: 12345 in a
  // width of 4 shows "####".
  if (s.size() > w) return std::string(w, '#');
  // Numbers stand at the right: "1.50" in a width of 6 gets two leading blanks.
  return std::string(w - s.size(), ' ') + s;
}

// The text is checked character by character first, then rounded to the picture's decimals, and
// last tested for sign and width. The order decides which message the user gets.
Decimal Picture::readNumber(std::string_view typed) const {
  const std::string t = trim(typed);
  const int places = kind_ == Kind::Number ? decimals_ : 0;
  if (t.empty()) return Decimal::fromUnits(0, places);
  // Only a sign, digits and one point: anything else is not a number.
  std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  const bool negative = t[0] == '-';
  // The loop below accepts this first point alone. In "1.2.3" the second point is at another
  // position and is refused.
  const std::size_t point = t.find('.', i);
  bool anyDigit = false;
  for (std::size_t k = i; k < t.size(); ++k) {
    if (digit(t[k])) anyDigit = true;
    else if (k != point) throw ValueError("Valor numérico no válido: " + quoted(t));
  }
  // A lone sign or a lone point passes the loop but holds no number.
  if (!anyDigit) throw ValueError("Valor numérico no válido: " + quoted(t));
  if (kind_ != Kind::Number) return Decimal::parse(t);

  // Rounding half away from zero needs only the first place dropped.
  std::string_view kept = t;
  // With two decimals, "1.23456" has its point at 1 and is cut to five characters, "1.234", which
  // then rounds to 1.23.
  if (point != std::string::npos && t.size() - point - 1 > static_cast<std::size_t>(decimals_) + 1)
    kept = std::string_view(t).substr(0, point + 2 + static_cast<std::size_t>(decimals_));
  // Places left for whole digits once the point and decimals are taken: width 8 with 2 decimals
  // leaves 5, so the largest value is 99999.99.
  const int wholeMax = width_ - (decimals_ > 0 ? decimals_ + 1 : 0);
  // Builds the limit quoted in the message. In a minimum the minus sign takes the place of one
  // whole digit: width 8 with 2 decimals gives -9999.99.
  auto limit = [&](bool minimum) {
    const int digits = minimum ? wholeMax - 1 : wholeMax;
    std::string s = digits > 0 ? std::string(static_cast<std::size_t>(digits), '9') : "0";
    if (decimals_ > 0) s += "." + std::string(static_cast<std::size_t>(decimals_), '9');
    return minimum ? "-" + s : s;
  };
  auto tooWide = [&] {
    const bool minimum = negative && sign_;
    throw ValueError("Valor demasiado grande: " + quoted(t) + " (" + (minimum ? "mínimo " : "máximo ") +
                     limit(minimum) + ")");
  };
  Decimal v;
  try {
    v = Decimal::parse(kept).rescaled(decimals_);
  } catch (const ValueError&) {
    tooWide();
  }
  // The sign is tested after rounding, so "-0.001" with two decimals has become zero and is
  // accepted even without a signed picture.
  if (v.sign() < 0 && !sign_) throw ValueError("No se admiten valores negativos: " + quoted(t));
  // The width is tested on the completed text: "1234.5" with two decimals becomes "1234.50", seven
  // characters, and does not fit a width of 6.
  if (v.str().size() > static_cast<std::size_t>(width_)) tooWide();
  return v;
}

// ---- dates --------------------------------------------------------------------

std::string Picture::showDate(std::int32_t day) const {
  // Day 0 stands for no date, and readDate gives 0 for a blank entry, so an empty field stays
  // empty both ways.
  if (day == 0) return "";
  // Pictures of another kind show and read dates as dd.mm.yyyy; a date picture replaces this form.
  DateForm f{Order::DMY, true};
  if (kind_ == Kind::Date) dateForm(format_, f);
  const char sep = kind_ == Kind::Date ? separator_ : '.';
  // This comes before the call of `calendar`, which thus gets days from 1 to kLastDay. The -1 that
  // storedDay gives for an unusable value ends here too.
  if (day < 0 || day > kLastDay) return std::string(f.longYear ? 10 : 8, '#');
  const Ymd c = calendar(day);
  const std::string y = f.longYear ? std::to_string(c.year) : two(c.year % 100);
  const std::string m = two(c.month), d = two(c.day);
  switch (f.order) {
    case Order::MDY: return m + sep + d + sep + y;
    case Order::YMD: return y + sep + m + sep + d;
    default: return d + sep + m + sep + y;
  }
}

std::int32_t Picture::readDate(std::string_view typed) const {
  const std::string t = trim(typed);
  if (t.empty()) return 0;
  DateForm f{Order::DMY, true};
  if (kind_ == Kind::Date) dateForm(format_, f);
  auto refuse = [&] { throw ValueError("Fecha no válida: " + quoted(t)); };

  // Three groups of digits in the picture's order: with separators, or
  // run together as ddmmyyyy / ddmmyy (in that order).
  std::string_view parts[3];
  if (allDigits(t)) {
    if (t.size() != 8 && t.size() != 6) refuse();
    // The length typed, not the picture, decides between a long and a short year: eight digits
    // leave 4 for it, six leave 2.
    const std::size_t yl = t.size() - 4;  // 4 or 2
    const std::string_view s = t;
    // In year-first order "20240315" splits into 2024, 03 and 15.
    if (f.order == Order::YMD) parts[0] = s.substr(0, yl), parts[1] = s.substr(yl, 2), parts[2] = s.substr(yl + 2, 2);
    else parts[0] = s.substr(0, 2), parts[1] = s.substr(2, 2), parts[2] = s.substr(4);
  } else {
    const std::size_t a = t.find_first_of("./-");
    if (a == std::string::npos) refuse();
    const char sep = t[a];
    const std::size_t b = t.find(sep, a + 1);
    // Both separators must be the same character and no third may follow: "1.2-2024" has no second
    // point and is refused.
    if (b == std::string::npos || t.find_first_of("./-", b + 1) != std::string::npos) refuse();
    const std::string_view s = t;
    parts[0] = s.substr(0, a), parts[1] = s.substr(a + 1, b - a - 1), parts[2] = s.substr(b + 1);
    for (auto& part : parts)
      if (!allDigits(part)) refuse();
  }
  std::string_view ys, ms, ds;
  switch (f.order) {
    case Order::MDY: ms = parts[0], ds = parts[1], ys = parts[2]; break;
    case Order::YMD: ys = parts[0], ms = parts[1], ds = parts[2]; break;
    default: ds = parts[0], ms = parts[1], ys = parts[2]; break;
  }
  // The lengths are limited before toInt sees the groups. One-digit days and months pass, a
  // three-digit year does not.
  if (ds.size() > 2 || ms.size() > 2 || (ys.size() != 2 && ys.size() != 4)) refuse();
  int year = toInt(ys);
  // There is no sliding century: 85 becomes 2085, so an earlier year must be typed with four
  // digits.
  if (ys.size() == 2) year += 2000;
  const int month = toInt(ms), day = toInt(ds);
  // The month is tested first so that daysInMonth is asked about a real month only.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) refuse();
  // A date that exists in the calendar but lies outside the supported years, such as 31.12.1800,
  // gets its own message.
  if (!validDate(year, month, day))
    throw ValueError("Fecha fuera de rango: " + quoted(t) + " (desde 01.01.1801 hasta 31.12.9999)");
  return dayNumber(year, month, day);
}

// ---- times --------------------------------------------------------------------

std::string Picture::showTime(std::int32_t time) const {
  const bool seconds = kind_ == Kind::Time && format_ == 4;
  const char sep = kind_ == Kind::Time ? separator_ : ':';
  if (time == 0) return "";
  if (time < 0 || time > kLastTime) return std::string(seconds ? 8 : 5, '#');
  // The stored time is hundredths of a second since midnight plus one, which leaves 0 free for no
  // time. For 12:34:56 it is 4529601; less one, dividing by 360000 gives 12, by 6000 gives 754 and
  // so minute 34, and by 100 gives 45296 and so second 56.
  const int cs = time - 1;
  std::string s = two(cs / 360000) + sep + two(cs / 6000 % 60);
  if (seconds) s += sep + two(cs / 100 % 60);
  return s;
}

std::int32_t Picture::readTime(std::string_view typed) const {
  const std::string t = trim(typed);
  if (t.empty()) return 0;
  auto refuse = [&] { throw ValueError("Hora no válida: " + quoted(t)); };
  int v[3] = {0, 0, 0};
  int n = 0;
  if (allDigits(t)) {  // hhmm or hhmmss
    if (t.size() != 4 && t.size() != 6) refuse();
    // Each pair of digits fills one place; with hhmm the seconds keep their initial 0.
    for (std::size_t k = 0; k < t.size(); k += 2) v[n++] = toInt(std::string_view(t).substr(k, 2));
  } else {
    // The search finds something, because `t` is neither empty nor made of digits alone.
    const char sep = t[t.find_first_not_of("0123456789")];
    if (sep != ':' && sep != '.' && sep != separator_) refuse();
    std::size_t from = 0;
    // The loop also runs when `from` equals the length, so "12:" yields an empty last group and is
    // refused.
    while (from <= t.size()) {
      std::size_t to = t.find(sep, from);
      if (to == std::string::npos) to = t.size();
      const std::string_view part = std::string_view(t).substr(from, to - from);
      // Testing n == 3 first keeps a fourth group from being written past the end of `v`.
      if (n == 3 || part.size() > 2 || !allDigits(part)) refuse();
      v[n++] = toInt(part);
      from = to + 1;
    }
    if (n < 2) refuse();
  }
  if (v[0] > 23 || v[1] > 59 || v[2] > 59) refuse();
  return timeNumber(v[0], v[1], v[2]);
}

// ---- patterns -----------------------------------------------------------------

std::string Picture::showPattern(std::int64_t n) const {
  if (kind_ != Kind::Pattern) return std::to_string(n);
  const std::size_t w = static_cast<std::size_t>(width_);
  if (n < 0) return std::string(w, '#');
  // Zero brings no digits of its own, so its slots are all filled by the rule for unused slots
  // below.
  std::string digits = n == 0 ? "" : std::to_string(n);
  std::string out = pattern_;
  // Digits go in from the right and other characters stay: with "<<#-##", 1234 gives " 12-34" and
  // 7 gives "  0-07".
  for (std::size_t k = out.size(); k-- > 0;) {
    if (out[k] != '#' && out[k] != '<') continue;
    if (!digits.empty()) {
      out[k] = digits.back();
      digits.pop_back();
    } else {
      out[k] = out[k] == '#' ? '0' : ' ';
    }
  }
  // Digits left over mean that the number has more of them than the pattern has slots.
  if (!digits.empty()) return std::string(w, '#');
  return out;
}

std::int64_t Picture::readPattern(std::string_view typed) const {
  const std::string t = trim(typed);
  if (t.empty()) return 0;
  if (kind_ != Kind::Pattern) return readNumber(t).toInt();
  auto refuse = [&] { throw ValueError("Valor no válido: " + quoted(t) + " (formato " + pattern_ + ")"); };
  std::size_t slots = 0;
  for (char c : pattern_) slots += (c == '#' || c == '<');
  std::string digits;
  if (allDigits(t)) {
    digits = t;
  } else {
    // As shown: the pattern's own characters where it has them.
    const std::string shown = std::string(pattern_.size() - std::min(pattern_.size(), t.size()), ' ') + t;
    // The blanks that `trim` took from the left were put back above: "12-34" for "<<#-##" is
    // compared as " 12-34". A text longer than the pattern gets no filling and is refused here.
    if (shown.size() != pattern_.size()) refuse();
    for (std::size_t k = 0; k < shown.size(); ++k) {
      const char p = pattern_[k];
      if (p == '#' || p == '<') {
        if (digit(shown[k])) digits += shown[k];
        else if (shown[k] != ' ') refuse();
      } else if (shown[k] != p) {
        refuse();
      }
    }
  }
  // Leading zeros count as digits here. Eighteen digits fit a 64-bit integer, so the sum below
  // cannot overflow.
  if (digits.size() > slots || digits.size() > 18) refuse();
  std::int64_t v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

// ---- by kind, on stored text ----------------------------------------------------

namespace {
std::int64_t storedInteger(std::string_view stored) {
  const std::string t = trim(stored);
  if (t.empty()) return 0;
  std::int64_t v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be used up: "12a" stops early and a number beyond 64 bits sets an error,
  // and both are refused.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) throw ValueError("Valor numérico no válido: " + quoted(t));
  return v;
}
// The range is tested in 64 bits before narrowing, so a huge stored value becomes -1 and shows as
// '#' instead of wrapping round to some real day or time.
std::int32_t storedDay(std::string_view stored, std::int32_t last) {
  const std::int64_t v = storedInteger(stored);
  return v < 0 || v > last ? -1 : static_cast<std::int32_t>(v);
}
}  // namespace

std::string Picture::show(std::string_view stored) const {
  switch (kind_) {
    case Kind::Number: {
      const std::string t = trim(stored);
      return showNumber(t.empty() ? Decimal::fromUnits(0, decimals_) : Decimal::parse(t));
    }
    case Kind::Date: return showDate(storedDay(stored, kLastDay));
    case Kind::Time: return showTime(storedDay(stored, kLastTime));
    case Kind::Pattern: return showPattern(storedInteger(stored));
    default: return showText(stored);
  }
}

// Differs from `show` for texts with a width: they are cut to that many characters, not bytes, so
// an accented letter is not split.
std::string Picture::cell(std::string_view stored) const {
  if (kind_ == Kind::Text && width_ > 0) return u8cut(showText(stored), static_cast<std::size_t>(width_));
  return show(stored);
}

// The result is in the stored form that `show` takes: dates and times become their numbers written
// as text. Plain text is kept as typed, blanks included.
std::string Picture::read(std::string_view typed) const {
  switch (kind_) {
    case Kind::Number: return readNumber(typed).str();
    case Kind::Date: return std::to_string(readDate(typed));
    case Kind::Time: return std::to_string(readTime(typed));
    case Kind::Pattern: return std::to_string(readPattern(typed));
    default: return std::string(typed);
  }
}

}  // namespace rt
