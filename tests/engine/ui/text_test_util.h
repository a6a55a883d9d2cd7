#pragma once
// Shared set-up for the text tests: the game's font in its monospaced face,
// where at 20 pixels every Latin character advances 12 and every ideograph 20.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/utf8.h"

namespace texttest {

inline const std::string kFontPath = std::string(QV_SOURCE_DIR) + "/assets/Fonts/wqy-microhei.ttc";

inline std::shared_ptr<eng::Font> MonoFont() {
  static std::shared_ptr<eng::Font> font = eng::Font::LoadFile(kFontPath, 1);
  return font;
}

inline eng::TextSettings Settings(float width, float height = 1000) {
  eng::TextSettings s;
  s.font = MonoFont();
  s.fontSize = 20;
  s.rect = {0, 0, width, height};
  return s;
}

// The characters of each shown line, as UTF-8, line breaks left out.
inline std::vector<std::string> Lines(const eng::TextLayout& layout) {
  std::vector<std::string> out;
  for (const auto& line : layout.lines) {
    std::string s;
    for (int i = line.firstChar; i < line.firstChar + line.charCount; ++i) {
      char32_t c = layout.chars[static_cast<size_t>(i)].code;
      if (c != U'\n') eng::Utf8::Append(s, c);
    }
    out.push_back(s);
  }
  return out;
}

}  // namespace texttest
