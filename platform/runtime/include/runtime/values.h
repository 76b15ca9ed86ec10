// Values of the runtime: fixed-width texts, integers, reals, exact decimals,
// dates as day numbers, times, and the pictures that show and read them.
//
// Everything here is plain C++ with no state; the data module and the
// windows both build on it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace rt {

// A value that could not be read or does not fit: the message is shown to
// the user as it stands (Spanish, like the rest of the application).
class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- texts (UTF-8; capacities count characters, not bytes) ----------------
// A byte that does not start a well-formed UTF-8 sequence counts as one
// character of its own, so nothing is ever cut inside a sequence.
std::size_t u8len(std::string_view s);                       // characters
std::string u8cut(std::string_view s, std::size_t chars);    // first `chars` characters
// Whether a text can be stored: well-formed UTF-8 without a NUL character.
bool storableText(std::string_view s);
// Why storableText refused a text, as the entry tells the person.
extern const char* const kUnstorableText;
// Whether a text holds a control character (TAB, a line break, BEL, ESC
// and the other characters of U+0001..U+001F, DEL and U+0080..U+009F):
// no entry takes one, as none shows it.
bool hasControlCharacter(std::string_view s);
// Why an entry refused such a text.
extern const char* const kControlCharacterText;
std::string clip(std::string_view s);                        // trailing blanks removed
std::string pad(std::string_view s, std::size_t chars);      // blank-padded / cut to `chars`
std::string upper(std::string_view s);  // ASCII and the accented Latin letters (á→Á, ñ→Ñ)
std::string trim(std::string_view s);   // leading and trailing blanks removed
// Whether two texts are the same when letter case is ignored: the letters
// `upper` knows (ASCII and the accented Latin ones) match their capitals,
// "ano" = "ANO" and "año" = "AÑO". Accents are not folded: "año" and "ano"
// are different words, and so are labels, field names and table prefixes
// that differ in one. Bytes that are not UTF-8 match only themselves.
bool sameText(std::string_view a, std::string_view b);
// A caption as a person reads it: "&&" is one "&", a single "&" (the mark
// of the access letter) is not read.
std::string withoutMnemonic(std::string_view s);

// ---- exact decimals --------------------------------------------------------
// A fixed-point number with `decimals` places (0 to 18) held as a scaled
// 64-bit integer (at most 18 significant digits). Rounding is half away
// from zero (2.345 -> 2.35, -2.345 -> -2.35) at every conversion that loses
// places. A result that does not fit throws ValueError
// ("Valor numérico fuera de rango"); nothing wraps around.
class Decimal {
 public:
  static constexpr int kMaxDecimals = 18;

  Decimal() = default;
  Decimal(std::int64_t whole);  // NOLINT: integers convert exactly
  static Decimal fromUnits(std::int64_t units, int decimals);
  // Reads "1234.5", "-12", "+0.25", ".5"; blanks around are ignored. The
  // point is the decimal mark: "-0,25", "1,234.5", "1e3", "" and anything
  // else that is not a plain number are refused with ValueError
  // ("Valor numérico no válido: 'abc'"). The result keeps the places typed.
  static Decimal parse(std::string_view text);
  // The double's shortest exact text, rounded half away from zero to
  // `decimals` places (2.675 -> 2.68). NaN and infinities are refused.
  static Decimal fromDouble(double d, int decimals);

  std::int64_t units() const { return units_; }
  int decimals() const { return decimals_; }
  Decimal rescaled(int decimals) const;  // rounds half away from zero
  // Whole digits (left of the point) of the value; 0 for |value| < 1.
  int wholeDigits() const;
  // Whether the value, rounded to `decimals` places, fits a field of
  // `digits` digits in all (digits - decimals of them whole).
  bool fits(int digits, int decimals) const;
  double toDouble() const;
  std::int64_t toInt() const;  // rounds half away from zero
  std::string str() const;     // "-12.30": all its decimals, point as mark
  bool isZero() const { return units_ == 0; }
  int sign() const { return units_ < 0 ? -1 : (units_ > 0 ? 1 : 0); }

  friend Decimal operator+(const Decimal& a, const Decimal& b);  // exact
  friend Decimal operator-(const Decimal& a, const Decimal& b);  // exact
  // Exact: the places add up (0.5 * 0.25 = 0.125). Only when the exact
  // result would not fit are zero places dropped and, past 18 places, the
  // rest rounded half away from zero.
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  // Rounded half away from zero to `decimals` places; by zero throws
  // ValueError ("División por cero").
  Decimal divided(const Decimal& by, int decimals) const;
  Decimal operator-() const;
  // Compares values, not representations: 0.30 equals 0.3.
  friend int compare(const Decimal& a, const Decimal& b);
  friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
  friend bool operator<(const Decimal& a, const Decimal& b) { return compare(a, b) < 0; }
  friend bool operator!=(const Decimal& a, const Decimal& b) { return compare(a, b) != 0; }
  friend bool operator>(const Decimal& a, const Decimal& b) { return compare(a, b) > 0; }
  friend bool operator<=(const Decimal& a, const Decimal& b) { return compare(a, b) <= 0; }
  friend bool operator>=(const Decimal& a, const Decimal& b) { return compare(a, b) >= 0; }

 private:
  std::int64_t units_ = 0;
  int decimals_ = 0;
};

// ---- dates ----------------------------------------------------------------
// A date is a day number: 1 is 1 January 1801, 0 is "no date". Dates run
// from 1 January 1801 (day 1) to 31 December 9999 (kLastDay), Gregorian.
struct Ymd {
  int year = 0, month = 0, day = 0;
  friend bool operator==(const Ymd&, const Ymd&) = default;
};
constexpr int kFirstYear = 1801;
constexpr int kLastYear = 9999;
constexpr std::int32_t kLastDay = 2994623;             // 31.12.9999
std::int32_t dayNumber(int year, int month, int day);  // throws ValueError on 31.02 and the like
Ymd calendar(std::int32_t day);                        // day 0 gives {0,0,0}; throws out of range
bool validDate(int year, int month, int day);          // within 1801..9999 too
bool leapYear(int year);
int daysInMonth(int year, int month);                  // 0 for a month out of 1..12
int dayOfWeek(std::int32_t day);                       // 0 Sunday .. 6 Saturday
std::string isoDate(std::int32_t day);                 // "2026-12-26", "" for 0
std::int32_t fromIsoDate(std::string_view iso);        // "" gives 0; throws on anything else

// ---- times ----------------------------------------------------------------
// A time is 1 + hundredths of a second since midnight (1 is 00:00:00.00,
// 8640000 is 23:59:59.99); 0 is "no time".
constexpr std::int32_t kLastTime = 8640000;
std::int32_t timeNumber(int hour, int minute, int second = 0, int hundredths = 0);  // throws

// ---- pictures -------------------------------------------------------------
// The notation of the windows (the leading "@" may be left out, as in list
// formats, and the letter's case does not matter):
//   "@s20"    text of up to 20 characters ("@s" alone: any length). Shown
//             and read whole: a picture never cuts a stored value.
//   "@n7.3"   number of at most 7 characters in all, 3 of them decimals;
//   "@n10"    no decimals. The width counts every character shown: the
//             whole digits, the point, the decimals and a minus sign.
//   "@n-7.2"  the same with a sign: negative values may be typed. Without
//             a sign a typed negative value is refused; a stored negative
//             value is still shown with its minus, never hidden.
//             A value too wide for the picture shows as '#' over the whole
//             width and is refused when typed. No grouping marks.
//   "@d6."    date dd.mm.yyyy; the character after the number is the
//   "@d6"     separator: '.' point, '-' hyphen, '_' blank, '`' comma, none
//             a slash (dd/mm/yyyy). Formats: 1 mm/dd/yy, 2 mm/dd/yyyy,
//             5 dd/mm/yy, 6 dd/mm/yyyy, 9 yy/mm/dd, 10 yyyy/mm/dd,
//             17 the short date of the application (as 6).
//   "@t1"     time hh:mm; "@t4" hh:mm:ss (separator as for dates, ':' when
//             none).
//   "@p##-##p" pattern: '#' a digit (0 when missing), '<' a digit (blank
//             when missing), any other character shown as it stands.
class Picture {
 public:
  enum class Kind { Text, Number, Date, Time, Pattern };
  Picture() = default;
  explicit Picture(std::string_view picture);  // throws ValueError on an unknown picture
  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  int width() const { return width_; }       // characters shown (0 for "@s": any)
  int decimals() const { return decimals_; }
  bool sign() const { return sign_; }
  int format() const { return format_; }     // the number after "@d" / "@t"
  char separator() const { return separator_; }

  // Showing a value: texts show whole (a picture never cuts a stored value),
  // numbers right-aligned to the width, dates as "dd.mm.yyyy", 0 as blank.
  std::string showText(std::string_view v) const;
  std::string showNumber(const Decimal& v) const;
  std::string showDate(std::int32_t day) const;
  std::string showTime(std::int32_t time) const;  // 0 as blank
  std::string showPattern(std::int64_t n) const;

  // Reading typed input; throws ValueError with a message for the user on
  // letters in a number, a date that does not exist, a number too wide.
  // Numbers: blank reads 0; more decimals than the picture are rounded half
  // away from zero (1.005 in "@n7.2" reads 1.01). Dates: blank reads 0;
  // "26.12.2026", "26/12/2026", "26-12-2026", "26.12.26" (two-digit years
  // are 20xx) and "26122026" are read in the picture's order of day, month
  // and year.
  Decimal readNumber(std::string_view typed) const;
  std::int32_t readDate(std::string_view typed) const;
  std::int32_t readTime(std::string_view typed) const;  // "hh:mm", "hh:mm:ss"; blank 0
  std::int64_t readPattern(std::string_view typed) const;

  // By kind, on the text form of a stored value (as window variables hold
  // them: texts as they stand, numbers as "12.30", dates and times as their
  // numbers, blank as 0). read() gives that same form back.
  std::string show(std::string_view stored) const;
  std::string read(std::string_view typed) const;
  // A list cell, which only shows: as show(), with a text cut to the
  // picture's width ("@s6" shows the first 6 characters; "@s" all).
  std::string cell(std::string_view stored) const;

 private:
  Kind kind_ = Kind::Text;
  std::string text_;
  int width_ = 0;
  int decimals_ = 0;
  bool sign_ = false;
  int format_ = 0;
  char separator_ = '.';
  std::string pattern_;
};

}  // namespace rt
