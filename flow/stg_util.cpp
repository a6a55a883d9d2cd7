#include "flow/stg_util.h"

#include <charconv>

#include <fmt/format.h>

namespace qv {

std::int64_t StgUtil::GetUnixTimeNow() { return DateTimeToUnixSeconds(eng::DateTime::Now()); }

std::int64_t StgUtil::DateTimeToUnixSeconds(const eng::DateTime& local) { return local.ToEpochSeconds(); }

eng::DateTime StgUtil::UnixSecondsToDateTime(std::int64_t seconds) { return eng::DateTime::FromEpochSeconds(seconds); }

bool StgUtil::TryParseUnixSeconds(std::string_view text, eng::DateTime* out) {
  std::int64_t seconds = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
  const bool ok = !text.empty() && ec == std::errc() && ptr == end;
  if (out) *out = ok ? UnixSecondsToDateTime(seconds) : eng::DateTime{};
  return ok;
}

std::string StgUtil::FormatSecondsHms(std::int64_t s) {
  const std::int64_t h = s / 3600;
  const std::int64_t m = s / 60 - h * 60;
  const std::int64_t sec = s % 3600 - m * 60;
  return fmt::format("{0:02}:{1:02}:{2:02}", h, m, sec);
}

std::string StgUtil::ToNonBreakingSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ')
      out += "\xC2\xA0";
    else
      out += c;
  }
  return out;
}

bool StgUtil::IsAllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace qv
