/*
 * Checks line breaking, alignment, rich text and quad placement of LayoutText by exact numbers.
 * These rest on one font at 20 pixels, where a Latin character advances 12, an ideograph 20 and a
 * line takes 24; the fixture confirms the advances before each test. Settings gives the rect and
 * defaults, a test changes what it needs, and Lines turns the layout back into strings to compare.
 * Coordinates grow upwards, so later lines have smaller baselines. The last test calls the break
 * rules directly and needs no font.
 */
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_test_util.h"

namespace {

using eng::LayoutText;
using eng::TextAnchor;
using texttest::Lines;
using texttest::Settings;
using Strings = std::vector<std::string>;

// A fatal failure in SetUp keeps the test body from running, so a missing or different font gives
// one clear message in place of many wrong widths. The first check also returns before a null font
// would be used.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(texttest::MonoFont()) << "font missing: " << texttest::kFontPath;
    ASSERT_FLOAT_EQ(texttest::MonoFont()->GetGlyph(U'a', 20).advance, 12);
    ASSERT_FLOAT_EQ(texttest::MonoFont()->GetGlyph(U'中', 20).advance, 20);
  }
};

TEST_F(TextLayoutTest, NoBreakSpaceHoldsWordsTogetherOrdinarySpaceDoesNot) {
  // Eight Latin characters fit a line.
  auto s = Settings(96);
  // At 12 each, "xx aaa b" would just fill the 96, but the whole word does not fit and moves down
  // from the last ordinary space. With the no-break space the only such place is after "xx", and
  // the glued seven characters go down together.
  EXPECT_EQ(Lines(LayoutText("xx aaa bbb", s)), (Strings{"xx aaa ", "bbb"}));
  EXPECT_EQ(Lines(LayoutText("xx aaa\u00A0bbb", s)), (Strings{"xx ", "aaa\u00A0bbb"}));
  // A run glued by no-break spaces that is longer than a line (a dialog
  // line) is cut where it overflows, never moved whole at its spaces.
  EXPECT_EQ(Lines(LayoutText("aaaa\u00A0bbbb\u00A0cc", Settings(72))), (Strings{"aaaa\u00A0b", "bbb\u00A0cc"}));
  // Six characters fit in 72. "aaaa b" would fill the line, yet with ordinary spaces the word
  // moves down whole and is not cut.
  EXPECT_EQ(Lines(LayoutText("aaaa bbbb cc", Settings(72))), (Strings{"aaaa ", "bbbb ", "cc"}));
}

TEST_F(TextLayoutTest, TrailingSpacesHangAndDoNotCountForAlignment) {
  auto s = Settings(48);  // four characters
  s.alignment = TextAnchor::UpperRight;
  auto layout = LayoutText("abcd   efgh", s);
  ASSERT_EQ(Lines(layout), (Strings{"abcd   ", "efgh"}));
  // The four letters fill the line exactly and the three spaces hang past it. Had they counted,
  // the line would be 84 wide and, aligned right, would start at -36 and not at 0.
  EXPECT_FLOAT_EQ(layout.lines[0].width, 48);
  EXPECT_FLOAT_EQ(layout.chars[0].pen.x, 0);
}

TEST_F(TextLayoutTest, IdeographsBreakAnywhereButClosingMarksStayOnTheLine) {
  struct Case {
    const char* text;
    float width;
    Strings expected;
  };
  // Widths are sums of 12 per Latin letter and 20 per wide character. In 50, two ideographs take
  // 40 and a third would need 60, while "ab中" takes 44. In the bracket case "中「文" takes 60 of 65
  // and the closing mark does not fit; it may not start a line and the opening one may not end
  // one, so the break falls back to just after "中".
  const Case cases[] = {
      {"中文字体测试", 50, {"中文", "字体", "测试"}},
      {"ab中文cd", 50, {"ab中", "文cd"}},
      {"中abc", 40, {"中", "abc"}},
      // "。" may not start a line, so "文" goes down with it.
      {"中文。字", 45, {"中", "文。", "字"}},
      // "「" may not end a line.
      {"中「文」", 65, {"中", "「文」"}},
      {"符卡「幻想」", 200, {"符卡「幻想」"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(LayoutText(c.text, Settings(c.width))), c.expected) << c.text;
}

TEST_F(TextLayoutTest, ExplicitLineBreaks) {
  auto s = Settings(500);
  auto layout = LayoutText("ab\ncd\n\nef", s);
  ASSERT_EQ(Lines(layout), (Strings{"ab", "cd", "", "ef"}));
  // Each line one line height (24 at 20 pixels) below the last, empty ones too.
  for (size_t l = 1; l < layout.lines.size(); ++l)
    EXPECT_FLOAT_EQ(layout.lines[l - 1].baseline - layout.lines[l].baseline, 24) << l;
  // Two quads for each of the three lines with text; neither the breaks nor the empty line draw
  // anything.
  EXPECT_EQ(layout.quads.size(), 6u);

  // Windows line ends give one break, the '\r' drawing nothing.
  auto crlf = LayoutText("ab\r\ncd", s);
  EXPECT_EQ(crlf.lines.size(), 2u);
  EXPECT_EQ(crlf.quads.size(), 4u);

  // Breaks also apply with wrapping off.
  s.horizontalOverflow = eng::HorizontalWrapMode::Overflow;
  EXPECT_EQ(LayoutText("ab\ncd", s).lines.size(), 2u);
  // A break at the very end opens an empty last line.
  EXPECT_EQ(LayoutText("ab\n", s).lines.size(), 2u);
}

TEST_F(TextLayoutTest, HorizontalOverflowKeepsOneLine) {
  auto s = Settings(30);
  s.horizontalOverflow = eng::HorizontalWrapMode::Overflow;
  auto layout = LayoutText("abcdef ghij", s);
  ASSERT_EQ(layout.lines.size(), 1u);
  // Eleven characters at 12, the space inside the line included. The rect is only 30 wide, which
  // limits neither the line nor the preferred width.
  EXPECT_FLOAT_EQ(layout.lines[0].width, 132);
  EXPECT_FLOAT_EQ(layout.preferredWidth, 132);
}

TEST_F(TextLayoutTest, VerticalTruncateDropsLinesThatDoNotFit) {
  // Ascent 19, descent 5, line height 24: two lines need 48.
  auto s = Settings(24, 50);
  auto layout = LayoutText("aabbcc", s);
  // In a width of 24 the text takes three lines, of which a height of 50 shows two. totalLines and
  // preferredHeight (3 x 24 = 72) still describe the whole text, and a character on a dropped line
  // has line -1.
  EXPECT_EQ(layout.totalLines, 3);
  EXPECT_EQ(Lines(layout), (Strings{"aa", "bb"}));
  EXPECT_EQ(layout.quads.size(), 4u);
  EXPECT_EQ(layout.chars[4].line, -1);
  EXPECT_FLOAT_EQ(layout.preferredHeight, 72);

  s.verticalOverflow = eng::VerticalWrapMode::Overflow;
  EXPECT_EQ(LayoutText("aabbcc", s).lines.size(), 3u);

  s.verticalOverflow = eng::VerticalWrapMode::Truncate;
  // Less than one line height, so not even the first line is kept.
  s.rect.height = 20;
  auto none = LayoutText("aabbcc", s);
  EXPECT_TRUE(none.lines.empty());
  EXPECT_TRUE(none.quads.empty());
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRect) {
  // "ab" is 24 wide; one line is 24 high (ascent 19).
  struct Case {
    TextAnchor anchor;
    float x, top;
  };
  // The rect spans 100 to 200 across and 200 to 300 up. Centred, the text starts at 100 + (100 -
  // 24) / 2 = 138, and at the right at 200 - 24 = 176. The top of the line is 300 at the upper
  // edge, 250 + 12 = 262 in the middle and 200 + 24 = 224 at the lower edge.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 100, 300},  {TextAnchor::UpperCenter, 138, 300},  {TextAnchor::UpperRight, 176, 300},
      {TextAnchor::MiddleLeft, 100, 262}, {TextAnchor::MiddleCenter, 138, 262}, {TextAnchor::MiddleRight, 176, 262},
      {TextAnchor::LowerLeft, 100, 224},  {TextAnchor::LowerCenter, 138, 224},  {TextAnchor::LowerRight, 176, 224},
  };
  for (const auto& c : cases) {
    auto s = Settings(100, 100);
    s.rect.x = 100;
    s.rect.y = 200;
    s.alignment = c.anchor;
    auto layout = LayoutText("ab", s);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_FLOAT_EQ(layout.chars[0].pen.x, c.x) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(layout.lines[0].top, c.top) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextLayoutTest, LineSpacingScalesTheDistanceBetweenBaselines) {
  auto s = Settings(500);
  s.lineSpacing = 1.5f;
  auto layout = LayoutText("a\nb", s);
  ASSERT_EQ(layout.lines.size(), 2u);
  // 24 x 1.5 = 36. The extra space goes between the lines and none of it above the first, whose
  // top stays at 1000.
  EXPECT_FLOAT_EQ(layout.lines[0].baseline - layout.lines[1].baseline, 36);
  EXPECT_FLOAT_EQ(layout.lines[0].top, 1000);
}

TEST_F(TextLayoutTest, QuadsSitOnTheBaselineWithTheirGlyphs) {
  auto s = Settings(500);
  s.color = eng::Color(0.2f, 0.4f, 0.6f, 0.8f);
  auto layout = LayoutText("a b", s);
  ASSERT_EQ(layout.quads.size(), 2u);  // the space draws nothing
  const eng::Glyph& g = texttest::MonoFont()->GetGlyph(U'a', 20);
  const auto& q = layout.quads[0];
  float baseline = layout.lines[0].baseline;
  // Vertex 0 is the top left corner and vertex 2 the bottom right. The glyph's left is measured
  // from the pen, here 0, and its top upwards from the baseline.
  EXPECT_FLOAT_EQ(q.v[0].position.x, static_cast<float>(g.left));
  EXPECT_FLOAT_EQ(q.v[0].position.y, baseline + static_cast<float>(g.top));
  EXPECT_FLOAT_EQ(q.v[2].position.x - q.v[0].position.x, static_cast<float>(g.width));
  EXPECT_FLOAT_EQ(q.v[0].position.y - q.v[2].position.y, static_cast<float>(g.height));
  EXPECT_EQ(q.v[0].uv, eng::Vec2(g.u0, g.v0));
  EXPECT_EQ(q.v[2].uv, eng::Vec2(g.u1, g.v1));
  EXPECT_EQ(q.v[1].color, s.color);
  // Quads and characters have separate indices, linked both ways: the space takes character 1 but
  // no quad, so character 2 owns quad 1. A character that draws nothing has quad -1.
  EXPECT_EQ(layout.quads[1].charIndex, 2);
  EXPECT_EQ(layout.chars[2].quad, 1);
  EXPECT_EQ(layout.chars[1].quad, -1);
  EXPECT_FLOAT_EQ(layout.chars[2].pen.x, 24);
}

TEST_F(TextLayoutTest, PartialRevealNeverMovesCharacters) {
  // Wraps over several lines, with markup that must not count as characters.
  const std::string text = "<b>Hello</b>\u00A0world, <color=#ff8000>你好世界</color>\nnext line";
  auto s = Settings(110);
  auto full = LayoutText(text, s);
  const int count = static_cast<int>(full.chars.size());
  // Without tags: 13 characters up to the space after the comma, 4 ideographs, the line break and
  // 9 more. The break and the spaces count towards the reveal although they draw nothing.
  ASSERT_EQ(count, 27);
  ASSERT_GT(full.lines.size(), 2u);
  // Runs from nothing shown to two past the end, where a limit above the length must simply show
  // the whole text.
  for (int n = 0; n <= count + 2; ++n) {
    s.maxVisibleCharacters = n;
    auto part = LayoutText(text, s);
    // Counts the first n characters that draw something. Quads come in character order, so the
    // partial list must match the start of the full one.
    size_t expected = 0;
    for (int i = 0; i < std::min(n, count); ++i)
      if (full.chars[static_cast<size_t>(i)].quad >= 0) ++expected;
    ASSERT_EQ(part.quads.size(), expected) << n;
    for (size_t k = 0; k < part.quads.size(); ++k) {
      const auto& a = part.quads[k];
      const auto& b = full.quads[k];
      EXPECT_EQ(a.charIndex, b.charIndex);
      for (int v = 0; v < 4; ++v)
        EXPECT_EQ(a.v[static_cast<size_t>(v)].position, b.v[static_cast<size_t>(v)].position) << n;
    }
    // Lines list hidden characters too: wrapping is worked out on the whole text, so a word does
    // not jump to another line while it is being revealed.
    EXPECT_EQ(Lines(part), Lines(full));
  }
  s.maxVisibleCharacters = 0;
  EXPECT_TRUE(LayoutText(text, s).quads.empty());
}

TEST_F(TextLayoutTest, RichTextOnAndOff) {
  auto s = Settings(1000);
  const std::string text = "<color=#ff0000>red</color> <b>b</b>";
  auto on = LayoutText(text, s);
  ASSERT_EQ(Lines(on), (Strings{"red b"}));
  EXPECT_EQ(on.quads[0].v[0].color, eng::Color(1, 0, 0, 1));
  // The four quads are r, e, d and b, so this one lies after the closing colour tag and must have
  // the label's colour again.
  EXPECT_EQ(on.quads[3].v[0].color, eng::Color::White());
  // source is the position in the text with its markup: 15 for the colour tag, 3 for "red", 8 for
  // the closing tag, 1 for the space and 3 for <b> make 30.
  EXPECT_EQ(on.chars[4].source, 30);  // the "b" inside <b>
  // Bold is synthesised: a wider advance than the plain glyph.
  EXPECT_GT(on.chars[4].advance, 12);

  s.richText = false;
  auto off = LayoutText(text, s);
  EXPECT_EQ(Lines(off), (Strings{text}));
  EXPECT_EQ(off.quads[0].v[0].color, eng::Color::White());
}

TEST_F(TextLayoutTest, MarkupThatIsNotATagShowsAsText) {
  auto s = Settings(1000);
  struct Case {
    const char* text;
    const char* shown;
  };
  // A tag takes effect only when its value is valid and it has a partner. Otherwise it stays in
  // the text as typed, so unclosed tags, named colours and a size of 0 all show.
  const Case cases[] = {
      {"<b>x", "<b>x"},
      {"x</b>", "x</b>"},
      {"<color=#zz0000>x</color>", "<color=#zz0000>x</color>"},
      {"<color=red>x</color>", "<color=red>x</color>"},
      {"<size=0>x</size>", "<size=0>x</size>"},
      {"<b><i>x</b></i>", "<b>x</b>"},  // the crossed pair: only <i> matches
      {"a < b > c", "a < b > c"},
      {"<i>a</i><i>b</i>", "ab"},
      {"<size=30>a</size>", "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(LayoutText(c.text, s)), (Strings{c.shown})) << c.text;
}

TEST_F(TextLayoutTest, ColourTagAlphaScalesWithTheLabelAlpha) {
  auto s = Settings(1000);
  s.color = eng::Color(1, 1, 1, 0.5f);
  auto layout = LayoutText("<color=#00FF0080>g</color>", s);
  ASSERT_EQ(layout.quads.size(), 1u);
  const auto& c = layout.quads[0].v[0].color;
  EXPECT_FLOAT_EQ(c.g, 1);
  EXPECT_FLOAT_EQ(c.r, 0);
  // The tag replaces the label's red, green and blue, but its alpha of 0x80, or 128 / 255, is
  // multiplied by the label's 0.5, giving about 0.25. Fading a label therefore fades its tagged
  // parts as well.
  EXPECT_NEAR(c.a, 0.5f * 128 / 255, 1e-6);
}

TEST_F(TextLayoutTest, SizeTagMakesItsLineTaller) {
  auto s = Settings(1000);
  auto plain = LayoutText("a\nb", s);
  auto sized = LayoutText("<size=40>a</size>\nb", s);
  ASSERT_EQ(sized.lines.size(), 2u);
  EXPECT_GT(sized.lines[0].top - sized.lines[0].baseline, plain.lines[0].top - plain.lines[0].baseline);
  float bigHeight = sized.quads[0].v[0].position.y - sized.quads[0].v[2].position.y;
  float smallHeight = plain.quads[0].v[0].position.y - plain.quads[0].v[2].position.y;
  // Twice the font size should give about twice the height. 1.6 leaves room for glyph heights
  // being whole pixels.
  EXPECT_GT(bigHeight, smallHeight * 1.6f);
}

TEST_F(TextLayoutTest, PixelsPerUnitKeepsLayoutSizeAndSharpensGlyphs) {
  auto s = Settings(1000);
  auto one = LayoutText("ab", s);
  s.pixelsPerUnit = 2;
  auto two = LayoutText("ab", s);
  ASSERT_EQ(two.quads.size(), 2u);
  // The pen position is in layout units, so doubling the pixels must not move it and cannot change
  // where lines break.
  EXPECT_FLOAT_EQ(two.chars[1].pen.x, one.chars[1].pen.x);
  // Same size on screen within a pixel of the smaller raster, from a glyph of
  // twice the pixels.
  float h1 = one.quads[0].v[0].position.y - one.quads[0].v[2].position.y;
  float h2 = two.quads[0].v[0].position.y - two.quads[0].v[2].position.y;
  EXPECT_NEAR(h1, h2, 1.0f);
  // Size 20 at two pixels per unit takes the glyph rasterised at 40, drawn at half its pixel
  // height.
  EXPECT_EQ(texttest::MonoFont()->GetGlyph(U'a', 40).height, static_cast<int>(h2 * 2));
}

TEST_F(TextLayoutTest, NoFontOrEmptyTextGivesNoQuads) {
  auto s = Settings(100);
  s.font = nullptr;
  auto layout = LayoutText("abc", s);
  EXPECT_TRUE(layout.quads.empty());
  // Characters are still listed without a font, so code that counts them gets the same number.
  EXPECT_EQ(layout.chars.size(), 3u);
  auto empty = LayoutText("", Settings(100));
  EXPECT_TRUE(empty.quads.empty());
  // Empty text still has one line, just as a trailing break opens an empty one.
  EXPECT_EQ(empty.lines.size(), 1u);
}

TEST(TextBreak, Classes) {
  using namespace eng::TextBreak;
  EXPECT_TRUE(IsBreakingSpace(U' '));
  EXPECT_TRUE(IsBreakingSpace(0x3000));
  EXPECT_FALSE(IsBreakingSpace(0x00A0));
  EXPECT_FALSE(IsBreakingSpace(0x202F));
  EXPECT_TRUE(IsIdeographic(U'中'));
  EXPECT_TRUE(IsIdeographic(U'カ'));
  EXPECT_FALSE(IsIdeographic(U'a'));
  // The break falls after a space and not before it, which keeps spaces at the end of the line
  // they follow.
  EXPECT_TRUE(CanBreakBetween(U' ', U'a'));
  EXPECT_FALSE(CanBreakBetween(U'a', U' '));
  EXPECT_FALSE(CanBreakBetween(0x00A0, U'a'));
  // A no-break space also binds an ideograph, which could otherwise be parted from its neighbour.
  EXPECT_FALSE(CanBreakBetween(U'中', 0x00A0));
  EXPECT_TRUE(CanBreakBetween(U'中', U'文'));
  EXPECT_FALSE(CanBreakBetween(U'中', U'。'));
  EXPECT_FALSE(CanBreakBetween(U'「', U'中'));
  EXPECT_FALSE(CanBreakBetween(U'a', U'b'));
}

}  // namespace
