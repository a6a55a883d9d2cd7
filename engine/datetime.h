#pragma once
// Calendar date and wall-clock time, local or UTC, with custom formatting.
//
// A DateTime is a plain set of fields (no time zone attached); Now() fills it
// from the local clock, UtcNow() from UTC. ToEpochSeconds()/FromEpochSeconds()
// count seconds from 1970-01-01 00:00 of the same wall clock, so a local time
// stored that way reads back as the same local time.
//
// Format patterns use the letters of the common .NET-style custom format:
//   yyyy yy y   year (4 digits, 2 digits, no padding; more y pad further)
//   MMMM MMM MM M   month name, short name, 2 digits, no padding
//   dddd ddd dd d   weekday name, short weekday, day 2 digits, no padding
//   HH H  hh h      hour 0-23 / 1-12, padded or not
//   mm m  ss s      minutes, seconds
//   f..fffffff      fraction of a second (digits beyond milliseconds are 0);
//   F..FFFFFFF      the same without trailing zeros
//   tt t            AM/PM, A/P
//   zzz zz z        UTC offset +hh:mm, +hh, +h (needs utcOffsetSeconds)
//   'text' "text"   literal text;  \c  one literal character;
//   %c              one format letter on its own
// Every other character is copied as it stands ('/' and ':' included).

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

struct DateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  // Offset of this clock from UTC when it was read (Now() sets it; UTC is 0).
  int utcOffsetSeconds = 0;

  static DateTime Now();
  static DateTime UtcNow();
  // The local clock's current offset from UTC, in seconds (east positive).
  static int LocalUtcOffsetSeconds();

  // Whole seconds from 1970-01-01 00:00 to this wall-clock time; the
  // milliseconds are dropped (toward zero, earlier dates give negatives).
  std::int64_t ToEpochSeconds() const;
  static DateTime FromEpochSeconds(std::int64_t seconds);

  int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  std::string Format(std::string_view pattern) const;

  bool operator==(const DateTime&) const = default;
};

}  // namespace eng
