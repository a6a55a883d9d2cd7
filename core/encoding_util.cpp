#include "core/encoding_util.h"

namespace qv {
namespace {

// Copies bytes, replacing ill-formed UTF-8 with U+FFFD (EF BF BD).
std::string SanitizeUtf8(std::span<const std::uint8_t> bytes) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b = bytes[i];
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // Sequence length and the allowed range of the second byte, which rules
    // out overlong forms, surrogates and values above U+10FFFF.
    int len = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    }
    if (len == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    // Take the longest well-formed prefix; if it is not the whole sequence,
    // it becomes one U+FFFD and decoding resumes at the byte that broke it.
    std::size_t j = i + 1;
    int got = 1;
    while (got < len && j < n) {
      const std::uint8_t c = bytes[j];
      const std::uint8_t cl = got == 1 ? lo : 0x80;
      const std::uint8_t ch = got == 1 ? hi : 0xBF;
      if (c < cl || c > ch) break;
      ++j;
      ++got;
    }
    if (got == len)
      out.append(reinterpret_cast<const char*>(bytes.data() + i), static_cast<std::size_t>(len));
    else
      out += kReplacement;
    i = j;
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> Utf8NoBomEncoding::GetBytes(std::string_view text) const {
  std::string clean =
      SanitizeUtf8(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  return std::vector<std::uint8_t>(clean.begin(), clean.end());
}

std::string Utf8NoBomEncoding::GetString(std::span<const std::uint8_t> bytes) const { return SanitizeUtf8(bytes); }

}  // namespace qv
