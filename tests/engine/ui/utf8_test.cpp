#include "engine/ui/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, DecodesAndReplacesMalformedInput) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  const Case cases[] = {
      {"abc", U"abc"},
      {"\u00A0\u4E2D\U0001F600", U"\u00A0\u4E2D\U0001F600"},
      {"a\x80z", U"a\uFFFDz"},        // stray continuation byte
      {"\xC0\xAF", U"\uFFFD"},        // overlong '/'
      {"\xED\xA0\x80x", U"\uFFFDx"},  // UTF-16 surrogate
      {"\xE4\xB8", U"\uFFFD"},        // cut off at the end
      {"\xE4"
       "a",
       U"\uFFFDa"},                     // cut off by a plain byte
      {"\xF4\x90\x80\x80", U"\uFFFD"},  // above U+10FFFF
      {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::Utf8::Decode(c.in), c.out) << c.in;
}

TEST(Utf8, RoundTrips) {
  std::u32string text = U"Spell「幻想」\u00A0\U0001F600";
  EXPECT_EQ(eng::Utf8::Decode(eng::Utf8::Encode(text)), text);
  std::string out;
  eng::Utf8::Append(out, 0xD800);
  EXPECT_EQ(out, "\uFFFD");
}

}  // namespace
