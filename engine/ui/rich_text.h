#pragma once
// Rich-text markup for labels: <b>, <i>, <color=#rrggbb> or <color=#rrggbbaa>
// and <size=n>, each closed by its own end tag (</b>, </i>, </color>, </size>)
// and properly nested. A tag without its partner, a wrongly nested end tag or
// a malformed tag shows as plain text, as does all markup when rich text is off.

#include <string_view>
#include <vector>

#include "engine/math_types.h"

namespace eng {

struct StyledChar {
  char32_t code = 0;
  bool bold = false;
  bool italic = false;
  bool hasColor = false;
  Color color;     // valid when hasColor
  float size = 0;  // 0: the label's own size
  int source = 0;  // index of the character in the marked-up text
};

std::vector<StyledChar> ParseRichText(std::u32string_view text, bool richText);

}  // namespace eng
