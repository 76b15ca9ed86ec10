// Dates as day numbers (1 = 1 January 1801) and times of day.
#include <cstdio>

#include "runtime/values.h"

namespace rt {

namespace {

// Days from 1 March of year 0 of the proleptic Gregorian calendar, by eras
// of 400 years (146097 days each); exact for every year >= 0.
std::int64_t civilDays(int y, int m, int d) {
  // January and February count as the last months of the year before, so a leap day comes at the
  // very end of a year and shifts no later month.
  y -= m <= 2;
  const int era = y / 400;
  const int yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 gives the days before it. January is month 10:
  // 1532 / 5 = 306, the days from March to December.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return std::int64_t(era) * 146097 + doe;
}

Ymd fromCivilDays(std::int64_t z) {
  const std::int64_t era = z / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  // The corrections take out leap days already passed before dividing by 365. Day 1460 is the 29
  // February that closes year 3: (1460 - 1) / 365 gives 3, where 1460 / 365 would give 4.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  const int y = static_cast<int>(yoe + era * 400) + (m <= 2);
  return {y, m, d};
}

const std::int64_t kEpoch = civilDays(1801, 1, 1) - 1;  // day 0

std::string dmy(int y, int m, int d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, m, y);
  return buf;
}

}  // namespace

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Checked before the table is indexed. The 0 also makes validDate refuse every day of such a
  // month.
  if (month < 1 || month > 12) return 0;
  return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

bool validDate(int year, int month, int day) {
  return year >= kFirstYear && year <= kLastYear && day >= 1 && day <= daysInMonth(year, month);
}

std::int32_t dayNumber(int year, int month, int day) {
  // A good year and month with a bad day, such as 30.02.2024, is reported as invalid; a year or
  // month outside its limits falls through to the range message.
  if (year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && !validDate(year, month, day))
    throw ValueError("Fecha no válida: " + dmy(year, month, day));
  if (!validDate(year, month, day))
    throw ValueError("Fecha fuera de rango: " + dmy(year, month, day) + " (desde 01.01.1801 hasta 31.12.9999)");
  return static_cast<std::int32_t>(civilDays(year, month, day) - kEpoch);
}

Ymd calendar(std::int32_t day) {
  if (day == 0) return {};
  if (day < 0 || day > kLastDay) throw ValueError("Fecha fuera de rango: día " + std::to_string(day));
  return fromCivilDays(kEpoch + day);
}

// Sunday is 0: day 4 gives (4 + 3) % 7 = 0. The sum is made in 64 bits so it cannot overflow, and
// the + 7 brings negative remainders back into 0..6.
int dayOfWeek(std::int32_t day) {
  // Day 1, 1 January 1801, was a Thursday.
  return static_cast<int>((static_cast<std::int64_t>(day) + 3) % 7 + 7) % 7;
}

std::string isoDate(std::int32_t day) {
  if (day == 0) return "";
  const Ymd c = calendar(day);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
  return buf;
}

std::int32_t fromIsoDate(std::string_view iso) {
  if (iso.empty()) return 0;
  auto digits = [&](std::size_t at, std::size_t n, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
      if (iso[i] < '0' || iso[i] > '9') return false;
      out = out * 10 + (iso[i] - '0');
    }
    return true;
  };
  int y = 0, m = 0, d = 0;
  // The length is tested first, so the fixed positions read after it lie inside the text. A month
  // of 13 passes here and is refused by dayNumber.
  if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-' || !digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d))
    throw ValueError("Fecha no válida: '" + std::string(iso) + "'");
  return dayNumber(y, m, d);
}

std::int32_t timeNumber(int hour, int minute, int second, int hundredths) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || hundredths < 0 ||
      hundredths > 99) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
    throw ValueError(std::string("Hora no válida: ") + buf);
  }
  // One more than the hundredths since midnight, which leaves 0 free for "no time": 00:00:00 is 1
  // and 23:59:59.99 is 8640000.
  return 1 + ((hour * 60 + minute) * 60 + second) * 100 + hundredths;
}

}  // namespace rt
