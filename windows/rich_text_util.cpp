/*
 * Converts colours to hex text and back, and wraps texts in markup. Writing goes through one
 * packed integer with red in the top byte and alpha in the lowest, from which the eight-digit and
 * six-digit forms are cut. Parsing checks the length first, then reads digit pairs; text that is
 * too short gives a warning and white, or 1 for a single channel.
 */
#include "windows/rich_text_util.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace qv {

namespace {

// x 255, rounded half to even (the default rounding mode), in 0..255; NaN
// reads as 0.
std::uint32_t Channel(float v) {
  const float x = v * 255.0f;
  // Written as a negation so that NaN, which fails every comparison, also ends up here. In range,
  // 0.5 gives 127.5 and rounds to the even 128.
  if (!(x > 0.0f)) return 0;
  if (x >= 255.0f) return 255;
  return static_cast<std::uint32_t>(std::nearbyint(x));
}

std::string ToHexDigits(std::uint32_t v, int digits) {
  std::string out(static_cast<std::size_t>(digits), '0');
  // Fills from the right, four bits per digit, so short values keep leading zeros: 0x1F in six
  // digits is "00001F".
  for (int i = digits - 1; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = HexCodec::DigitChar(v & 0xF);
  return out;
}

bool Fits(std::string_view text, std::size_t index, std::size_t count, const char* op) {
  // Testing index first keeps the unsigned subtraction from wrapping. For 7 characters, index 2
  // and count 6, 5 remain and the check fails.
  if (index <= text.size() && text.size() - index >= count) return true;
  eng::Log::Warn("RichTextUtil : {0}() : '{1}' has no {2} digits at {3}", op, text, count, index);
  return false;
}

float Pair(std::string_view text, std::size_t at) {
  // Reads two characters unchecked, so callers go through Fits first. "80" gives 8 * 16 + 0 = 128,
  // about 0.502.
  return static_cast<float>(HexCodec::DigitValue(text[at]) * 16 + HexCodec::DigitValue(text[at + 1])) / 255.0f;
}

}  // namespace

int HexCodec::DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Bad characters raise no error: a pair of them reads as 255, a full channel.
  return 15;
}

char HexCodec::DigitChar(int n) {
  if (n < 0) n = 0;
  if (n <= 9) return static_cast<char>('0' + n);
  if (n <= 15) return static_cast<char>('A' + n - 10);
  return 'F';
}

std::string HexCodec::ToHex2(std::uint32_t v) { return ToHexDigits(v & 0xFFu, 2); }
std::string HexCodec::ToHex6(std::uint32_t v) { return ToHexDigits(v & 0xFFFFFFu, 6); }
std::string HexCodec::ToHex8(std::uint32_t v) { return ToHexDigits(v, 8); }

std::uint32_t HexCodec::PackRgba(const eng::Color& c) {
  return Channel(c.r) << 24 | Channel(c.g) << 16 | Channel(c.b) << 8 | Channel(c.a);
}

eng::Color HexCodec::UnpackRgba(std::uint32_t v) {
  // Dividing by 255 mirrors PackRgba, so packing the result again gives the same integer.
  return {static_cast<float>((v >> 24) & 0xFF) / 255.0f, static_cast<float>((v >> 16) & 0xFF) / 255.0f,
          static_cast<float>((v >> 8) & 0xFF) / 255.0f, static_cast<float>(v & 0xFF) / 255.0f};
}

std::string RichTextUtil::ApplyStyle(std::string_view text, RichTextStyle style) {
  switch (style) {
    case RichTextStyle::b: return fmt::format("<b>{0}</b>", text);
    case RichTextStyle::i: return fmt::format("<i>{0}</i>", text);
    // Only b and i produce tags; every other style returns the text unchanged.
    default: return std::string(text);
  }
}

std::string RichTextUtil::ApplyColor(std::string_view text, const eng::Color& color) {
  return fmt::format("<color=#{0}>{1}</color>", ColorToHex(color), text);
}

std::string RichTextUtil::ColorToHex(const eng::Color& color) { return HexCodec::ToHex8(HexCodec::PackRgba(color)); }

std::string RichTextUtil::ColorToRgbHex(const eng::Color& color) {
  // The shift drops the alpha byte: 0xFF8000CC becomes 0xFF8000.
  return HexCodec::ToHex6(HexCodec::PackRgba(color) >> 8);
}

std::string RichTextUtil::ApplyBracketColor(std::string_view text, const eng::Color& color) {
  return fmt::format("[c][{0}]{1}[-][/c]", ColorToRgbHex(color), text);
}

std::string RichTextUtil::ApplyStyles(std::string_view text, const std::vector<std::any>* styles) {
  std::string out(text);
  if (!styles) return out;
  for (const std::any& item : *styles) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. Bold
    // followed by opaque red turns "hi" into "<color=#FF0000FF><b>hi</b></color>".
    if (const auto* style = std::any_cast<RichTextStyle>(&item))
      out = ApplyStyle(out, *style);
    else if (const auto* color = std::any_cast<eng::Color>(&item))
      out = ApplyColor(out, *color);
  }
  return out;
}

float RichTextUtil::ParseChannel(std::string_view text, std::size_t index) {
  // Needs three characters because index points at the mark, not at a digit: "#80" at 0 reads
  // "80".
  if (!Fits(text, index, 3, "ParseChannel")) return 1.0f;
  return std::clamp(Pair(text, index + 1), 0.0f, 1.0f);
}

eng::Color RichTextUtil::ParseRgb(std::string_view text, std::size_t index) {
  // Here index is the first digit itself, so a leading mark must be skipped by the caller.
  // "FF8000" gives 1, about 0.502 and 0, with alpha fixed at 1.
  if (!Fits(text, index, 6, "ParseRgb")) return eng::Color::White();
  return {Pair(text, index), Pair(text, index + 2), Pair(text, index + 4), 1.0f};
}

eng::Color RichTextUtil::ParseRgba(std::string_view text, std::size_t index) {
  if (!Fits(text, index, 8, "ParseRgba")) return eng::Color::White();
  return {Pair(text, index), Pair(text, index + 2), Pair(text, index + 4), Pair(text, index + 6)};
}

std::string RichTextUtil::ChannelToHex(float value) { return HexCodec::ToHex2(Channel(value)); }

const std::map<std::string, std::string>& RichTextTags::ColorTags() {
  // Built on the first call and shared by later ones, so the returned reference stays valid. Keys
  // and values both include their brackets.
  static const std::map<std::string, std::string> table{
      {"[color0]", "[ffffff]"}, {"[color1]", "[000000]"}, {"[color2]", "[00ff00]"}, {"[color3]", "[0000ff]"},
      {"[color4]", "[ff00ff]"}, {"[color5]", "[ff8000]"}, {"[color6]", "[ff0000]"}, {"[color7]", "[ff00ff]"},
      {"[color8]", "[ff00ff]"}, {"[color9]", "[ff00ff]"}};
  return table;
}

}  // namespace qv
