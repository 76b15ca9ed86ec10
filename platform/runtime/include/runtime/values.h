// Values of the runtime: fixed-width texts, integers, reals, exact decimals,
// dates as day numbers, and the pictures that show and read them.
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
std::size_t u8len(std::string_view s);                       // characters
std::string u8cut(std::string_view s, std::size_t chars);    // first `chars` characters
std::string clip(std::string_view s);                        // trailing blanks removed
std::string pad(std::string_view s, std::size_t chars);      // blank-padded / cut to `chars`
std::string upper(std::string_view s);  // ASCII and the accented Latin letters (á→Á, ñ→Ñ)
std::string trim(std::string_view s);   // leading and trailing blanks removed

// ---- exact decimals --------------------------------------------------------
// A fixed-point number with `decimals` places held as a scaled integer.
// Rounding is half away from zero, at every conversion that loses places.
class Decimal {
 public:
  Decimal() = default;
  Decimal(std::int64_t whole);  // NOLINT: integers convert exactly
  static Decimal fromUnits(std::int64_t units, int decimals);
  // Reads "1234.5", "-0,25" is refused (the point is the decimal mark).
  // Throws ValueError on anything that is not a number.
  static Decimal parse(std::string_view text);
  static Decimal fromDouble(double d, int decimals);

  std::int64_t units() const { return units_; }
  int decimals() const { return decimals_; }
  Decimal rescaled(int decimals) const;  // rounds half away from zero
  // Whole digits (left of the point) of the value.
  int wholeDigits() const;
  bool fits(int digits, int decimals) const;  // after rescaling to `decimals`
  double toDouble() const;
  std::int64_t toInt() const;  // rounds half away from zero
  std::string str() const;     // "-12.30": all its decimals, point as mark

  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);  // exact
  Decimal divided(const Decimal& by, int decimals) const;        // rounded
  Decimal operator-() const;
  friend int compare(const Decimal& a, const Decimal& b);
  friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
  friend bool operator<(const Decimal& a, const Decimal& b) { return compare(a, b) < 0; }

 private:
  std::int64_t units_ = 0;
  int decimals_ = 0;
};

// ---- dates ----------------------------------------------------------------
// A date is a day number: 1 is 1 January 1801, 0 is "no date".
struct Ymd {
  int year = 0, month = 0, day = 0;
};
std::int32_t dayNumber(int year, int month, int day);  // throws ValueError on 31.02 and the like
Ymd calendar(std::int32_t day);                        // day 0 gives {0,0,0}
bool validDate(int year, int month, int day);
int dayOfWeek(std::int32_t day);                       // 0 Sunday .. 6 Saturday
std::string isoDate(std::int32_t day);                 // "2026-12-26", "" for 0
std::int32_t fromIsoDate(std::string_view iso);        // "" gives 0

// ---- pictures -------------------------------------------------------------
// The notation of the windows: "@s20", "@n7.3", "@n-15.0", "@n10", "@d6.",
// and the others the windows use ("@d6", "@d17", "@t1", "@p##p" are read as
// the Picture class documents).
class Picture {
 public:
  enum class Kind { Text, Number, Date, Time, Pattern };
  Picture() = default;
  explicit Picture(std::string_view picture);  // throws ValueError on an unknown picture
  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  int width() const { return width_; }       // characters shown
  int decimals() const { return decimals_; }
  bool sign() const { return sign_; }

  // Showing a value: texts show whole (a picture never cuts a stored value),
  // numbers right-aligned to the width, dates as "dd.mm.yyyy", 0 as blank.
  std::string showText(std::string_view v) const;
  std::string showNumber(const Decimal& v) const;
  std::string showDate(std::int32_t day) const;

  // Reading typed input; throws ValueError with a message for the user on
  // letters in a number, a date that does not exist, a number too wide.
  Decimal readNumber(std::string_view typed) const;
  std::int32_t readDate(std::string_view typed) const;

 private:
  Kind kind_ = Kind::Text;
  std::string text_;
  int width_ = 0;
  int decimals_ = 0;
  bool sign_ = false;
  char separator_ = '.';
};

}  // namespace rt
