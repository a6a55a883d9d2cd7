#pragma once
// Rich-text markup around texts and colour hex codes.

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math_types.h"

namespace qv {

enum class RichTextStyle { None = 0, b = 1, i = 2, u = 3, s = 4, sub = 5, sup = 6 };

class HexCodec {
 public:
  // Any character that is not a hex digit reads as 15.
  static int DigitValue(char c);
  // Above 15 gives 'F'.
  static char DigitChar(int n);
  static std::string ToHex2(std::uint32_t v);
  static std::string ToHex6(std::uint32_t v);
  static std::string ToHex8(std::uint32_t v);
  // Each channel x 255, rounded half to even: r << 24 | g << 16 | b << 8 | a.
  static std::uint32_t PackRgba(const eng::Color& c);
  static eng::Color UnpackRgba(std::uint32_t v);
};

class RichTextUtil {
 public:
  static std::string ApplyStyle(std::string_view text, RichTextStyle style);
  static std::string ApplyColor(std::string_view text, const eng::Color& color);
  static std::string ColorToHex(const eng::Color& color);
  static std::string ColorToRgbHex(const eng::Color& color);
  static std::string ColorToRgbHexPacked(const eng::Color& color) { return ColorToRgbHex(color); }
  static std::string ApplyBracketColor(std::string_view text, const eng::Color& color);
  // Items are RichTextStyle or eng::Color, applied in order, each wrapping
  // what came before; anything else (and empty slots) is skipped.
  static std::string ApplyStyles(std::string_view text, const std::vector<std::any>* styles);
  // The two digits after the mark at index, / 255, in 0..1.
  static float ParseChannel(std::string_view text, std::size_t index);
  static eng::Color ParseRgb(std::string_view text, std::size_t index);
  static eng::Color ParseRgbAt(std::string_view text, std::size_t index) { return ParseRgb(text, index); }
  static eng::Color ParseRgba(std::string_view text, std::size_t index);
  // value x 255 rounded half to even, clamped to 0..255, as two digits.
  static std::string ChannelToHex(float value);
};

// Tag constants of the bracket markup.
struct RichTextTags {
  static constexpr std::string_view kImg = "[img]";
  static constexpr std::string_view kImgEnd = "[/img]";
  static constexpr std::string_view kSlash = "/";
  static constexpr std::string_view kLess = "<";
  static constexpr std::string_view kGreater = ">";
  static constexpr std::string_view kLeft = "[left]";
  static constexpr std::string_view kCenter = "[center]";
  static constexpr std::string_view kRight = "[right]";
  static constexpr std::string_view kNewLine = "\n";
  static constexpr std::string_view kOl = "[ol]";
  static constexpr std::string_view kOlEnd = "[/ol]";
  static constexpr std::string_view kOpen = "<";
  static constexpr std::string_view kClose = ">";

  // Colour tag to its hex text.
  static const std::map<std::string, std::string>& ColorTags();
  static inline bool colorTagsFlag = false;
};

}  // namespace qv
