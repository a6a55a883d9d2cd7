/*
 * Checks the UTF-8 encoder in both directions: well-formed text must pass through unchanged with
 * no preamble, and ill-formed bytes must become U+FFFD in exactly the expected number.
 */
#include "core/encoding_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
const std::string kFffd = "\xEF\xBF\xBD";

TEST(EncodingUtil, EncodesWithoutByteOrderMark) {
  const auto enc = qv::EncodingUtil::GetUtf8NoBom();
  EXPECT_EQ(enc.GetBytes("\xC3\xA9"), (Bytes{0xC3, 0xA9}));  // U+00E9
  EXPECT_EQ(enc.GetBytes(""), Bytes{});
  EXPECT_TRUE(enc.GetPreamble().empty());
  // One-, three- and four-byte sequences go through the round trip here.
  const std::string text = "Velda \xE9\xAD\x94 \xF0\x9F\x8E\xAE";
  const Bytes bytes = enc.GetBytes(text);
  EXPECT_EQ(enc.GetString(bytes), text);
}

TEST(EncodingUtil, IllFormedBytesDecodeToReplacement) {
  const auto enc = qv::EncodingUtil::GetUtf8NoBom();
  // A truncated sequence that was legal so far gives one replacement: E2 82 before 41 becomes
  // U+FFFD and A. Where the second byte is already illegal, as 80 after E0 or A0 after ED, the
  // bytes are replaced one by one: E0 80 AF gives three.
  const struct {
    const char* name;
    Bytes in;
    std::string out;
  } cases[] = {
      {"lone continuation", {0x41, 0x80, 0x42}, "A" + kFffd + "B"},
      {"overlong two-byte", {0xC0, 0xAF}, kFffd + kFffd},
      {"overlong three-byte", {0xE0, 0x80, 0xAF}, kFffd + kFffd + kFffd},
      {"surrogate", {0xED, 0xA0, 0x80}, kFffd + kFffd + kFffd},
      {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, kFffd + kFffd + kFffd + kFffd},
      {"invalid lead", {0xFF, 0x41}, kFffd + "A"},
      {"truncated at end", {0x41, 0xE2, 0x82}, "A" + kFffd},
      {"truncated before ascii", {0xE2, 0x82, 0x41}, kFffd + "A"},
      {"truncated four-byte", {0xF0, 0x9F, 0x8E}, kFffd},
      {"valid around bad", {0xC3, 0xA9, 0xC3, 0xC3, 0xA9}, "\xC3\xA9" + kFffd + "\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(enc.GetString(c.in), c.out) << c.name;
  // Encoding cleans text the same way, so written files are always valid UTF-8.
  EXPECT_EQ(enc.GetBytes(std::string("A\x80", 2)), (Bytes{0x41, 0xEF, 0xBF, 0xBD}));
}

}  // namespace
