/*
 * Checks the calendar arithmetic behind dates kept as day numbers and times kept as numbers
 * counted from midnight. A table of fixed dates pins the day numbers in absolute terms, and a walk
 * over the whole range then proves that no day is skipped or repeated between them. Zero stands
 * for "no date" in both directions, while negative numbers and days past the last one are refused
 * with a ValueError.
 */
#include <gtest/gtest.h>

#include "runtime/values.h"

namespace {

TEST(Dates, DayNumbersAndCalendarAgree) {
  // Day numbers checked against an independent calendar count.
  struct Case { int y, m, d; std::int32_t day; int weekday; std::string_view iso; };
  const Case cases[] = {
      {1801, 1, 1, 1, 4, "1801-01-01"},         // Thursday
      {1801, 12, 31, 365, 4, "1801-12-31"},
      {1900, 2, 28, 36218, 3, "1900-02-28"},
      {1900, 3, 1, 36219, 4, "1900-03-01"},     // 1900 has no 29 February
      {2000, 2, 29, 72743, 2, "2000-02-29"},    // 2000 has one
      {2000, 3, 1, 72744, 3, "2000-03-01"},
      {2024, 2, 29, 81509, 4, "2024-02-29"},
      {2026, 12, 26, 82540, 6, "2026-12-26"},   // Saturday
      {9999, 12, 31, rt::kLastDay, 5, "9999-12-31"},
  };
  // Day numbers start at 1 on a Thursday, so the weekday equals (day + 3) mod 7: day 1 gives 4 and
  // day 82540 gives 6.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.iso));
    EXPECT_EQ(rt::dayNumber(c.y, c.m, c.d), c.day);
    EXPECT_EQ(rt::calendar(c.day), (rt::Ymd{c.y, c.m, c.d}));
    EXPECT_EQ(rt::dayOfWeek(c.day), c.weekday);
    EXPECT_EQ(rt::isoDate(c.day), c.iso);
    EXPECT_EQ(rt::fromIsoDate(c.iso), c.day);
  }
  EXPECT_EQ(rt::calendar(0), rt::Ymd{});
  EXPECT_EQ(rt::isoDate(0), "");
  EXPECT_EQ(rt::fromIsoDate(""), 0);
}

TEST(Dates, EveryDayRoundTripsAndFollowsTheLast) {
  rt::Ymd prev = rt::calendar(1);
  // Each day must be the successor of the one before, so an error anywhere breaks the chain, even
  // between the fixed dates above.
  for (std::int32_t day = 2; day <= rt::kLastDay; ++day) {
    const rt::Ymd c = rt::calendar(day);
    const bool next = (c.year == prev.year && c.month == prev.month && c.day == prev.day + 1) ||
                      (c.year == prev.year && c.month == prev.month + 1 && c.day == 1 &&
                       prev.day == rt::daysInMonth(prev.year, prev.month)) ||
                      (c.year == prev.year + 1 && c.month == 1 && c.day == 1 && prev.month == 12 && prev.day == 31);
    if (!next || rt::dayNumber(c.year, c.month, c.day) != day) {
      // Leaves the test at the first bad day; otherwise one early slip could report nearly three
      // million failures.
      FAIL() << "day " << day << " is " << c.year << "-" << c.month << "-" << c.day;
    }
    prev = c;
  }
}

TEST(Dates, LeapYearsAndMonthLengths) {
  struct Case { int year; bool leap; };
  const Case cases[] = {{1900, false}, {2000, true}, {2024, true}, {2025, false}, {2100, false}, {2400, true}, {1804, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(rt::leapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(rt::daysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    EXPECT_EQ(rt::validDate(c.year, 2, 29), c.leap) << c.year;
  }
  EXPECT_EQ(rt::daysInMonth(2026, 4), 30);
  // A month that does not exist has length 0 instead of throwing.
  EXPECT_EQ(rt::daysInMonth(2026, 13), 0);
}

TEST(Dates, ImpossibleDatesAreRefused) {
  struct Case { int y, m, d; std::string_view message; };
  const Case cases[] = {
      {2026, 2, 31, "Fecha no válida: 31.02.2026"},
      {1900, 2, 29, "Fecha no válida: 29.02.1900"},
      {2026, 4, 31, "Fecha no válida: 31.04.2026"},
      {2026, 1, 0, "Fecha no válida: 00.01.2026"},
      {2026, 13, 1, "Fecha fuera de rango: 01.13.2026 (desde 01.01.1801 hasta 31.12.9999)"},
      {1800, 12, 31, "Fecha fuera de rango: 31.12.1800 (desde 01.01.1801 hasta 31.12.9999)"},
      {10000, 1, 1, "Fecha fuera de rango: 01.01.10000 (desde 01.01.1801 hasta 31.12.9999)"},
  };
  // A year or month outside its limits gives the range message, a missing day within a real month
  // the other one.
  for (const auto& c : cases) {
    EXPECT_FALSE(rt::validDate(c.y, c.m, c.d));
    try {
      rt::dayNumber(c.y, c.m, c.d);
      ADD_FAILURE() << c.message;
    } catch (const rt::ValueError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  EXPECT_THROW(rt::calendar(-1), rt::ValueError);
  EXPECT_THROW(rt::calendar(rt::kLastDay + 1), rt::ValueError);
  for (auto iso : {"2026-02-31", "26-12-2026", "2026/12/26", "2026-1-5", "x"}) EXPECT_THROW(rt::fromIsoDate(iso), rt::ValueError) << iso;
}

TEST(Times, NumbersFromMidnight) {
  EXPECT_EQ(rt::timeNumber(0, 0), 1);
  EXPECT_EQ(rt::timeNumber(23, 59, 59, 99), rt::kLastTime);
  // One plus hundredths of a second: 8:30 is 510 minutes of 6000, so 3060001. Midnight is 1, which
  // keeps 0 free for "no time".
  EXPECT_EQ(rt::timeNumber(8, 30), 1 + (8 * 60 + 30) * 6000);
  EXPECT_THROW(rt::timeNumber(24, 0), rt::ValueError);
  EXPECT_THROW(rt::timeNumber(12, 60), rt::ValueError);
}

}  // namespace
