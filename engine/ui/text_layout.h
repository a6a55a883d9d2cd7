#pragma once
// Lays a string out in a rectangle: wrapping, alignment, line spacing,
// overflow, rich text and partial reveal, giving one textured quad per
// visible character. Layout units are the canvas's; y grows upward.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math_types.h"
#include "engine/ui/font.h"

namespace eng {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// Wrap: lines break to stay inside the rect's width. Overflow: only explicit
// line breaks end a line.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate: lines that do not fit the rect's height in full are dropped.
// Overflow: every line shows, running past the rect.
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
  std::shared_ptr<Font> font;
  float fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;  // times the font's line height
  bool richText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  Rect rect;
  // Glyph pixels per layout unit: the canvas scale, so text is rasterised
  // at the size it is shown on screen.
  float pixelsPerUnit = 1;
  // Only the first n characters (markup excluded) get quads; the layout is
  // that of the whole text, so characters never move as n grows. -1: all.
  int maxVisibleCharacters = -1;
};

struct TextVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

// Vertices in the order top-left, top-right, bottom-right, bottom-left;
// draw as triangles (0, 1, 2) and (2, 3, 0) with the atlas page `page`.
struct TextQuad {
  std::array<TextVertex, 4> v;
  int page = 0;
  int charIndex = 0;  // into TextLayout::chars
};

struct TextCharInfo {
  char32_t code = 0;
  Vec2 pen;  // baseline position where the character starts
  float advance = 0;
  int line = -1;   // -1 when truncated away
  int quad = -1;   // its quad in TextLayout::quads, -1 for none
  int source = 0;  // index among the code points of the marked-up text
};

struct TextLineInfo {
  int firstChar = 0;
  int charCount = 0;  // the line break character included
  float baseline = 0;
  float top = 0;    // baseline + ascent
  float width = 0;  // trailing spaces excluded
};

struct TextLayout {
  std::vector<TextQuad> quads;
  std::vector<TextCharInfo> chars;  // every displayed character, markup removed
  std::vector<TextLineInfo> lines;  // the lines shown
  int totalLines = 0;               // before truncation
  float preferredWidth = 0;         // widest line without wrapping
  float preferredHeight = 0;        // height of all lines as wrapped
};

TextLayout LayoutText(std::string_view utf8, const TextSettings& settings);
TextLayout LayoutText(std::u32string_view text, const TextSettings& settings);

// Line-breaking classes, exposed for tests and the input field.
namespace TextBreak {
bool IsBreakingSpace(char32_t c);  // ordinary spaces: a line may end after them
bool IsIdeographic(char32_t c);    // a line may end before or after these
// Whether a line may end between `before` and `after`.
bool CanBreakBetween(char32_t before, char32_t after);
}  // namespace TextBreak

}  // namespace eng
