/*
 * Checks DateTime's conversion to and from epoch seconds, its reading of the current time, and its
 * custom format patterns. The epoch conversion works on the calendar fields as they stand and
 * leaves utcOffsetSeconds out, so code that wants true UTC seconds from a local time subtracts the
 * offset itself.
 */
#include "engine/datetime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace {

using eng::DateTime;

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  DateTime dt;
  dt.year = y;
  dt.month = mo;
  dt.day = d;
  dt.hour = h;
  dt.minute = mi;
  dt.second = s;
  dt.millisecond = ms;
  return dt;
}

TEST(DateTime, EpochSecondsRoundTripAcrossCalendarEdges) {
  // The edges are a second before the epoch, a leap day in a century year, the first value past a
  // signed 32-bit count, and March of 2100, which has no leap day.
  struct Case {
    DateTime dt;
    std::int64_t seconds;
  } cases[] = {
      {At(1970, 1, 1), 0},
      {At(1969, 12, 31, 23, 59, 59), -1},
      {At(2000, 2, 29, 12, 0, 0), 951825600},
      {At(2038, 1, 19, 3, 14, 8), 2147483648LL},
      {At(2100, 3, 1), 4107542400LL},
      {At(2026, 12, 30, 5, 16, 3), 1798607763LL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.dt.ToEpochSeconds(), c.seconds) << c.dt.Format("yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(DateTime::FromEpochSeconds(c.seconds), c.dt) << c.seconds;
  }
  // Milliseconds are dropped, not rounded.
  EXPECT_EQ(At(1970, 1, 1, 0, 0, 1, 999).ToEpochSeconds(), 1);
}

TEST(DateTime, NowIsLocalWallClockAndItsStampReadsBackTheSame) {
  // time() may read a coarse clock that lags the one Now() reads across a second boundary.
  auto secondsNow = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  std::int64_t before = secondsNow();
  DateTime now = DateTime::Now();
  std::int64_t after = secondsNow();
  // Now() holds local fields, so its count is ahead of UTC by the offset. At UTC+9, 09:00 on 1
  // January 1970 counts 32400, and taking off 32400 gives 0.
  std::int64_t utcSecs = now.ToEpochSeconds() - now.utcOffsetSeconds;
  EXPECT_GE(utcSecs, before);
  EXPECT_LE(utcSecs, after);
  EXPECT_EQ(now.utcOffsetSeconds, DateTime::LocalUtcOffsetSeconds());
  DateTime back = DateTime::FromEpochSeconds(now.ToEpochSeconds());
  EXPECT_EQ(back.Format("yyyy/MM/dd HH:mm:ss"), now.Format("yyyy/MM/dd HH:mm:ss"));
  DateTime utc = DateTime::UtcNow();
  EXPECT_EQ(utc.utcOffsetSeconds, 0);
  // UtcNow() is read later than Now(), so a small gap is allowed.
  EXPECT_NEAR(static_cast<double>(utc.ToEpochSeconds()), static_cast<double>(utcSecs), 2.0);
}

TEST(DateTime, CustomPatterns) {
  DateTime dt = At(2007, 3, 4, 15, 6, 9, 45);
  dt.utcOffsetSeconds = -(3 * 3600 + 30 * 60);
  // With 45 ms the fraction is .045: "ff" cuts it to 04, and "F" prints nothing because the tenths
  // digit is zero. Quoted or backslashed letters come out as they are, and "%d" makes a lone d a
  // day number.
  struct Case {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"yyyy/MM/dd  HH:mm", "2007/03/04  15:06"},
      {"yy/MM/dd    HH:mm", "07/03/04    15:06"},
      {"yy/MM/dd    HH:mm:ss", "07/03/04    15:06:09"},
      {"HH:mm:ss", "15:06:09"},
      {"y M d H m s", "7 3 4 15 6 9"},
      {"h:mm tt", "3:06 PM"},
      {"hh t", "03 P"},
      {"fff FFF ff F", "045 045 04 "},
      {"ddd, dd MMM yyyy", "Sun, 04 Mar 2007"},
      {"dddd MMMM", "Sunday March"},
      {"zzz zz z", "-03:30 -03 -3"},
      {"'yyyy' \"MM\" \\d %d", "yyyy MM d 4"},
      {"[yyyy]", "[2007]"},
      {"yyyyy", "02007"},
  };
  for (const auto& c : cases) EXPECT_EQ(dt.Format(c.pattern), c.text) << c.pattern;
  // Hours 0 and 12 both print as 12 on the twelve-hour clock; AM or PM tells them apart.
  EXPECT_EQ(At(2026, 1, 1, 0).Format("hh tt"), "12 AM");
  EXPECT_EQ(At(2026, 1, 1, 12).Format("h tt"), "12 PM");
  EXPECT_EQ(At(2026, 0, 1).Format("MMM"), "Dec");  // a hand-made bad month reads safely
}

}  // namespace
