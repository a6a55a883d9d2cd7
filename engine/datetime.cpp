/*
 * Turns clock readings and counts of epoch seconds into calendar fields and back, and prints those
 * fields through a pattern. Now and UtcNow split one clock reading with NowParts, let the C
 * library break the seconds down and copy the result through FromTm. The epoch conversions and
 * DayOfWeek bypass the C library and use pure day arithmetic, so no time zone enters into them.
 * Format walks its pattern one run of equal letters at a time, taking names from constant tables,
 * the only data the functions share.
 */
#include "engine/datetime.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace eng {
namespace {

// Days from 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's
// civil-date algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before, so 2024-02-29 is handled as part of 2023.
  y -= m <= 2;
  // Rounds down for negative years as well: year -1 gives (-1 - 399) / 400 = -1, where plain
  // division would give 0 and make yoe negative.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // (153 * mp + 2) / 5 is the number of days before month mp counted from March: April is 1 and
  // gives 155 / 5 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the days in 400 years, and 719468 moves day 0 from 0000-03-01 to 1970-01-01. For
  // 1970-01-01 itself, era 4 gives 584388 and doe is 135080, which add up to 719468, so the result
  // is 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same 400-year eras and years that start in March.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. On the last day of an era, 146096 - 100 + 4 -
  // 1 = 145999 gives year 399; without the corrections it would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // Month 0 is March, so 10 and 11 become January and February, and the next line adds back the
  // year they were moved out of.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(y + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

DateTime FromTm(const std::tm& tm, int ms, int offset) {
  DateTime dt;
  dt.year = tm.tm_year + 1900;
  dt.month = tm.tm_mon + 1;
  dt.day = tm.tm_mday;
  dt.hour = tm.tm_hour;
  dt.minute = tm.tm_min;
  dt.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second shows as :59
  dt.millisecond = ms;
  dt.utcOffsetSeconds = offset;
  return dt;
}

void NowParts(std::time_t& secs, int& ms) {
  auto now = std::chrono::system_clock::now();
  auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // Division truncates toward zero, so a time before 1970 leaves a negative rest: -1 ms becomes
  // second -1 with 999 ms.
  std::int64_t s = sinceEpoch / 1000, rest = sinceEpoch % 1000;
  if (rest < 0) {
    rest += 1000;
    --s;
  }
  secs = static_cast<std::time_t>(s);
  ms = static_cast<int>(rest);
}

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
// Starts at Sunday to match DayOfWeek. Short names are the first three letters of these entries.
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Index into the month table, safe for fields set by hand out of range.
int MonthIndex(int month) { return ((month - 1) % 12 + 12) % 12; }

// The width is a minimum, never a cut: 7 at width 2 gives "07", 123 stays "123".
void AppendPadded(std::string& out, long long value, int width) { out += fmt::format("{:0{}d}", value, width); }

}  // namespace

DateTime DateTime::Now() {
  std::time_t secs;
  int ms;
  NowParts(secs, ms);
  std::tm tm{};
  localtime_r(&secs, &tm);
  return FromTm(tm, ms, static_cast<int>(tm.tm_gmtoff));
}

DateTime DateTime::UtcNow() {
  std::time_t secs;
  int ms;
  NowParts(secs, ms);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  return FromTm(tm, ms, 0);
}

// The offset in force at this moment, daylight saving included; it need not hold for another date.
int DateTime::LocalUtcOffsetSeconds() {
  std::time_t secs = std::time(nullptr);
  std::tm tm{};
  localtime_r(&secs, &tm);
  return static_cast<int>(tm.tm_gmtoff);
}

std::int64_t DateTime::ToEpochSeconds() const {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600LL +
         minute * 60LL + second;
}

// Milliseconds and the UTC offset stay 0. A count of -1 becomes day -1 with 86399 seconds left,
// which is 1969-12-31 23:59:59.
DateTime DateTime::FromEpochSeconds(std::int64_t seconds) {
  std::int64_t days = seconds / 86400, rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  DateTime dt;
  CivilFromDays(days, dt.year, dt.month, dt.day);
  dt.hour = static_cast<int>(rest / 3600);
  dt.minute = static_cast<int>(rest / 60 % 60);
  dt.second = static_cast<int>(rest % 60);
  return dt;
}

int DateTime::DayOfWeek() const {
  std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A month outside 1 to 12 gives 0, checked before the table is indexed.
int DateTime::DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Each case sets n to the pattern characters it used up, at least 1, so the loop always moves on.
std::string DateTime::Format(std::string_view pattern) const {
  std::string out;
  std::size_t i = 0;
  auto runOf = [&](char c) {
    std::size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == c) ++n;
    return static_cast<int>(n);
  };
  while (i < pattern.size()) {
    char c = pattern[i];
    int n = 1;
    switch (c) {
      case 'y':
        n = runOf(c);
        if (n <= 2)
          AppendPadded(out, year % 100, n);
        else
          AppendPadded(out, year, n);
        break;
      case 'M':
        n = runOf(c);
        if (n >= 4)
          out += kMonthNames[MonthIndex(month)];
        else if (n == 3)
          out.append(kMonthNames[MonthIndex(month)], 3);
        else
          AppendPadded(out, month, n);
        break;
      case 'd':
        n = runOf(c);
        if (n >= 4)
          out += kDayNames[DayOfWeek()];
        else if (n == 3)
          out.append(kDayNames[DayOfWeek()], 3);
        else
          AppendPadded(out, day, n);
        break;
      case 'H':
        n = runOf(c);
        // Longer runs print like two letters, yet the whole run is consumed.
        AppendPadded(out, hour, n > 2 ? 2 : n);
        break;
      case 'h': {
        n = runOf(c);
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        int h12 = hour % 12 == 0 ? 12 : hour % 12;
        AppendPadded(out, h12, n > 2 ? 2 : n);
        break;
      }
      case 'm':
        n = runOf(c);
        AppendPadded(out, minute, n > 2 ? 2 : n);
        break;
      case 's':
        n = runOf(c);
        AppendPadded(out, second, n > 2 ? 2 : n);
        break;
      case 'f':
      case 'F': {
        n = runOf(c);
        // Seven digits are laid out and then cut, not rounded: 45 ms is "0450000", so "ff" prints
        // "04". With F, 120 ms under "FFF" prints "12", and 0 ms prints nothing, though a dot
        // before it in the pattern remains.
        std::string digits = fmt::format("{:03d}0000", millisecond);
        digits.resize(static_cast<std::size_t>(n > 7 ? 7 : n));
        if (c == 'F')
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
        out += digits;
        break;
      }
      case 't':
        n = runOf(c);
        out += hour < 12 ? (n >= 2 ? "AM" : "A") : (n >= 2 ? "PM" : "P");
        break;
      case 'z': {
        n = runOf(c);
        int off = utcOffsetSeconds;
        // The sign is taken before the split into hours and minutes, as -1800 seconds has hour 0
        // and would otherwise lose its minus.
        char sign = off < 0 ? '-' : '+';
        off = std::abs(off);
        int oh = off / 3600, om = off / 60 % 60;
        out += sign;
        if (n == 1)
          out += std::to_string(oh);
        else if (n == 2)
          AppendPadded(out, oh, 2);
        else
          out += fmt::format("{:02d}:{:02d}", oh, om);
        break;
      }
      case '\'':
      case '"': {
        std::size_t end = pattern.find(c, i + 1);
        // An unclosed quote runs to the end of the pattern. The count n includes the closing quote
        // only if there is one: 'at' uses 4 characters and prints 2.
        if (end == std::string_view::npos) end = pattern.size();
        out.append(pattern.substr(i + 1, end - i - 1));
        n = static_cast<int>(end - i + (end < pattern.size() ? 1 : 0));
        break;
      }
      case '\\':
        // A backslash at the very end prints nothing.
        if (i + 1 < pattern.size()) {
          out += pattern[i + 1];
          n = 2;
        }
        break;
      case '%':
        // Marks a lone letter as custom ("%d"); every pattern here is
        // custom already, so the marker itself prints nothing.
        break;
      default: out += c; break;
    }
    i += static_cast<std::size_t>(n);
  }
  return out;
}

}  // namespace eng
