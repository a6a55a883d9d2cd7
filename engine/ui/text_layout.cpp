/*
 * Lays text out in successive passes: markup is parsed into styled characters, each is measured
 * through the font, lines are broken greedily, line heights are summed and cut to the rect, and
 * the kept lines are aligned and turned into quads. The styled characters, the measurements and
 * the output characters share one index, and lines are half-open ranges over it, so no pass may
 * insert or drop a character. Glyph metrics arrive in pixels and are divided by the pixels per
 * unit, while positions stay in layout units until they are rounded to the pixel grid. The break
 * rules in TextBreak depend only on the two characters around a gap.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rich_text.h"
#include "engine/ui/utf8.h"

namespace eng {

namespace TextBreak {

namespace {

bool InRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool IsGlue(char32_t c) {
  // No-break space, figure space, narrow no-break space, word joiner.
  return c == 0x00A0 || c == 0x2007 || c == 0x202F || c == 0x2060 || c == 0xFEFF;
}

// Closing marks and small kana that must not begin a line.
bool NoBreakBefore(char32_t c) {
  static constexpr char32_t kList[] = {
      U'!',  U')',  U',',  U'.',  U':',  U';',  U'?',  U']',  U'}',  U'%',  U'、', U'。', U'，', U'．',
      U'：', U'；', U'！', U'？', U'）', U'」', U'』', U'】', U'〕', U'〉', U'》', U'〗', U'〙', U'〛',
      U'］', U'｝', U'｡',  U'､',  U'･',  U'ｰ',  U'’',  U'”',  U'・', U'ー', U'ゝ', U'ゞ', U'ヽ', U'ヾ',
      U'々', U'…',  U'‥',  U'〜', U'～', U'％', U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ',
      U'ょ', U'ゎ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ',
  };
  return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

// Opening marks that must not end a line.
bool NoBreakAfter(char32_t c) {
  static constexpr char32_t kList[] = {
      U'(',  U'[',  U'{',  U'‘',  U'“',  U'「', U'『', U'【', U'〔',
      U'〈', U'《', U'〖', U'〘', U'〚', U'（', U'［', U'｛', U'｢',
  };
  return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

}  // namespace

bool IsBreakingSpace(char32_t c) {
  // The range is split around 0x2007, the figure space, because that one is glue and must not
  // offer a break. 0x200B has no width but still allows one.
  return c == U' ' || c == U'\t' || c == 0x1680 || InRange(c, 0x2000, 0x2006) || InRange(c, 0x2008, 0x200B) ||
         c == 0x205F || c == 0x3000;
}

bool IsIdeographic(char32_t c) {
  return InRange(c, 0x2E80, 0x2FFF) ||  // radicals
         InRange(c, 0x3000, 0x33FF) ||  // CJK punctuation, kana, bopomofo, enclosed, compatibility
         InRange(c, 0x3400, 0x4DBF) ||  // extension A
         InRange(c, 0x4E00, 0x9FFF) ||  // unified ideographs
         InRange(c, 0xA000, 0xA4CF) ||  // Yi
         InRange(c, 0xAC00, 0xD7AF) ||  // Hangul syllables
         InRange(c, 0xF900, 0xFAFF) ||  // compatibility ideographs
         InRange(c, 0xFE30, 0xFE4F) ||  // compatibility forms
         InRange(c, 0xFF00, 0xFFEF) ||  // full and half width forms
         InRange(c, 0x20000, 0x3FFFF);  // supplementary ideographic planes
}

// The order of the tests matters. A space before the gap wins over the punctuation lists, so a
// closing mark may begin a line after a space. 0x3000 counts as ideographic too, but the space
// tests catch it first. Between 漢 and 字 a break is allowed, between 字 and 。 it is not, and two
// Latin letters fall through to false.
bool CanBreakBetween(char32_t before, char32_t after) {
  if (after == U'\n' || IsBreakingSpace(after)) return false;  // spaces stay with what precedes them
  if (IsBreakingSpace(before)) return true;
  if (IsGlue(before) || IsGlue(after)) return false;
  if (IsIdeographic(before) || IsIdeographic(after)) return !NoBreakBefore(after) && !NoBreakAfter(before);
  return false;
}

}  // namespace TextBreak

namespace {

// Width slack so a line measured to exactly the rect's width still fits.
constexpr float kFitEpsilon = 1e-3f;

// These characters keep their slot in the output but get no glyph and no advance. Tab is left out
// because it is drawn with the space glyph.
bool IsInvisibleControl(char32_t c) {
  return (c < 0x20 && c != U'\t') || c == 0x7F || c == 0x200C || c == 0x200D || c == 0x2060 || c == 0xFEFF;
}

struct Measured {
  const Glyph* glyph = nullptr;
  float advance = 0;
  int pixelSize = 0;
  Color color;
};

// Relies on TextAnchor listing three columns per row: MiddleRight is 5, so 5 % 3 gives column 2
// and 5 / 3 gives row 1.
bool IsHorizontal(TextAnchor a, int column) { return static_cast<int>(a) % 3 == column; }
bool IsVertical(TextAnchor a, int row) { return static_cast<int>(a) / 3 == row; }

// Rounds to the nearest whole pixel, in layout units: 3.3 at 2 pixels per unit becomes 7 pixels,
// which is 3.5.
float Snap(float v, float ppu) { return std::round(v * ppu) / ppu; }

}  // namespace

TextLayout LayoutText(std::string_view utf8, const TextSettings& settings) {
  // Decoding first means that each character's source index counts code points, not bytes.
  return LayoutText(Utf8::Decode(utf8), settings);
}

TextLayout LayoutText(std::u32string_view text, const TextSettings& s) {
  TextLayout out;
  std::vector<StyledChar> styled = ParseRichText(text, s.richText);
  const int n = static_cast<int>(styled.size());
  out.chars.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    out.chars[static_cast<size_t>(i)].code = styled[static_cast<size_t>(i)].code;
    out.chars[static_cast<size_t>(i)].source = styled[static_cast<size_t>(i)].source;
  }
  Font* font = s.font.get();
  // Without a font the characters still carry their code and source, but there are no lines or
  // quads and all sizes stay zero.
  if (!font) return out;

  const float ppu = (std::isfinite(s.pixelsPerUnit) && s.pixelsPerUnit > 0) ? s.pixelsPerUnit : 1.0f;
  // Gives a whole pixel size of at least 1 and at most the font's limit. Size 14 at 1.5 pixels per
  // unit is rasterised at 21, and a size that is not finite falls back to 1.
  auto pixelSizeOf = [&](float size) {
    float px = std::isfinite(size) ? std::round(size * ppu) : 1.0f;
    return static_cast<int>(std::clamp(px, 1.0f, static_cast<float>(Font::kMaxPixelSize)));
  };
  const int basePixels = pixelSizeOf(s.fontSize);

  // Measure every character.
  std::vector<Measured> m(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const StyledChar& sc = styled[static_cast<size_t>(i)];
    Measured& mi = m[static_cast<size_t>(i)];
    mi.pixelSize = sc.size > 0 ? pixelSizeOf(sc.size) : basePixels;
    // A colour tag replaces the base colour, but its alpha is multiplied by the base alpha, so
    // fading the label fades tagged text too: 0.5 on 0.5 shows as 0.25.
    mi.color = sc.hasColor ? Color(sc.color.r, sc.color.g, sc.color.b, sc.color.a * s.color.a) : s.color;
    // Size and colour are set before this skip because a line holding just a line break still
    // takes its height from that character's size.
    if (sc.code == U'\n' || IsInvisibleControl(sc.code)) continue;
    FontStyle style = s.fontStyle;
    if (sc.bold) style = style | FontStyle::Bold;
    if (sc.italic) style = style | FontStyle::Italic;
    char32_t shown = sc.code == U'\t' ? U' ' : sc.code;
    mi.glyph = &font->GetGlyph(shown, mi.pixelSize, style);
    mi.advance = mi.glyph->advance / ppu;
  }
  auto code = [&](int i) { return styled[static_cast<size_t>(i)].code; };

  // Break into lines: [start, end), a line break character belonging to the
  // line it ends.
  struct Range {
    int start, end;
  };
  std::vector<Range> ranges;
  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
  const float maxWidth = s.rect.width;
  {
    int lineStart = 0;
    int lastBreak = -1;  // a line may start here
    float x = 0;
    int i = 0;
    while (i < n) {
      char32_t c = code(i);
      if (c == U'\n') {
        ranges.push_back({lineStart, i + 1});
        lineStart = i + 1;
        lastBreak = -1;
        x = 0;
        ++i;
        continue;
      }
      if (i > lineStart && TextBreak::CanBreakBetween(code(i - 1), c)) lastBreak = i;
      float next = x + m[static_cast<size_t>(i)].advance;
      // Spaces hang past the edge; anything else that overflows starts a new
      // line at the last break chance, or right here when a run is longer
      // than a whole line.
      if (wrap && i > lineStart && next > maxWidth + kFitEpsilon && !TextBreak::IsBreakingSpace(c)) {
        // With advances of 10 and a width of 50, "aaa bbb" overflows at index 5. The last chance
        // is 4, so the line is [0, 4) and scanning resumes at 4, measuring that character again
        // from x = 0. Both choices lie beyond lineStart, so every line takes at least one
        // character and the loop advances even when a single glyph is wider than the rect.
        int breakAt = lastBreak > lineStart ? lastBreak : i;
        ranges.push_back({lineStart, breakAt});
        lineStart = breakAt;
        lastBreak = -1;
        x = 0;
        i = breakAt;
        continue;
      }
      x = next;
      ++i;
    }
    // Added even when nothing is left, so empty text has one line and "a\n" has two. The later
    // code relies on there being at least one range.
    ranges.push_back({lineStart, n});
  }
  out.totalLines = static_cast<int>(ranges.size());

  auto visibleWidth = [&](int start, int end) {
    int last = end - 1;
    while (last >= start && (code(last) == U'\n' || TextBreak::IsBreakingSpace(code(last)))) --last;
    float w = 0;
    for (int i = start; i <= last; ++i) w += m[static_cast<size_t>(i)].advance;
    return w;
  };
  {
    int start = 0;
    // Runs one step past the end so that the last paragraph, which has no line break after it, is
    // measured as well.
    for (int i = 0; i <= n; ++i) {
      if (i == n || code(i) == U'\n') {
        out.preferredWidth = std::max(out.preferredWidth, visibleWidth(start, i));
        start = i + 1;
      }
    }
  }

  // Vertical metrics per line from the largest size on it.
  struct LineMetrics {
    float ascent = 0, descent = 0, advance = 0;
  };
  std::vector<LineMetrics> lm(ranges.size());
  for (size_t l = 0; l < ranges.size(); ++l) {
    // An empty range has no character to take a size from, so it uses the base size.
    int largest = ranges[l].start == ranges[l].end ? basePixels : 0;
    for (int i = ranges[l].start; i < ranges[l].end; ++i)
      largest = std::max(largest, m[static_cast<size_t>(i)].pixelSize);
    FontLineMetrics fm = font->LineMetrics(largest);
    lm[l] = {fm.ascent / ppu, fm.descent / ppu, fm.lineHeight / ppu * s.lineSpacing};
  }
  // The first line adds its ascent, each later one its advance, and the last its descent. With
  // ascent 10, descent 3 and advance 16, three lines take 10 + 32 + 3 = 45.
  auto blockHeight = [&](size_t count) {
    if (count == 0) return 0.0f;
    float h = lm[0].ascent + lm[count - 1].descent;
    for (size_t l = 1; l < count; ++l) h += lm[l].advance;
    return h;
  };
  out.preferredHeight = blockHeight(ranges.size());

  size_t kept = ranges.size();
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    while (kept > 0 && blockHeight(kept) > s.rect.height + kFitEpsilon) --kept;
  }
  // Even the first line is dropped when it is too tall. The preferred sizes and the total line
  // count are already set by now and ignore truncation.
  if (kept == 0) return out;

  const float height = blockHeight(kept);
  float top = s.rect.YMax();
  if (IsVertical(s.alignment, 1))
    top = s.rect.y + s.rect.height * 0.5f + height * 0.5f;
  else if (IsVertical(s.alignment, 2))
    top = s.rect.y + height;

  // Characters past the limit still receive a pen position, advance and line below; they just get
  // no quad.
  const int limit = s.maxVisibleCharacters < 0 ? n : s.maxVisibleCharacters;
  float baseline = top - lm[0].ascent;
  for (size_t l = 0; l < kept; ++l) {
    if (l > 0) baseline -= lm[l].advance;
    // The running baseline itself stays unrounded, so rounding errors do not add up from line to
    // line.
    float snappedBaseline = Snap(baseline, ppu);
    TextLineInfo info;
    info.firstChar = ranges[l].start;
    info.charCount = ranges[l].end - ranges[l].start;
    info.baseline = snappedBaseline;
    info.top = snappedBaseline + lm[l].ascent;
    info.width = visibleWidth(ranges[l].start, ranges[l].end);
    float x = s.rect.x;
    if (IsHorizontal(s.alignment, 1))
      x = s.rect.x + (s.rect.width - info.width) * 0.5f;
    else if (IsHorizontal(s.alignment, 2))
      x = s.rect.XMax() - info.width;
    x = Snap(x, ppu);

    for (int i = ranges[l].start; i < ranges[l].end; ++i) {
      const Measured& mi = m[static_cast<size_t>(i)];
      TextCharInfo& ci = out.chars[static_cast<size_t>(i)];
      ci.pen = {x, snappedBaseline};
      ci.advance = mi.advance;
      ci.line = static_cast<int>(l);
      if (i < limit && mi.glyph && mi.glyph->HasPixels()) {
        const Glyph& g = *mi.glyph;
        // Glyph offsets and sizes are whole pixels, so the pen is rounded in pixels before they
        // are added and the quad's edges land on the pixel grid. x keeps its fraction for the next
        // character.
        float px0 = std::round(x * ppu) + static_cast<float>(g.left);
        float py0 = std::round(snappedBaseline * ppu) + static_cast<float>(g.top);
        float left = px0 / ppu, right = (px0 + static_cast<float>(g.width)) / ppu;
        float upper = py0 / ppu, lower = (py0 - static_cast<float>(g.height)) / ppu;
        TextQuad q;
        q.v[0] = {{left, upper}, {g.u0, g.v0}, mi.color};
        q.v[1] = {{right, upper}, {g.u1, g.v0}, mi.color};
        q.v[2] = {{right, lower}, {g.u1, g.v1}, mi.color};
        q.v[3] = {{left, lower}, {g.u0, g.v1}, mi.color};
        q.page = g.page;
        q.charIndex = i;
        ci.quad = static_cast<int>(out.quads.size());
        out.quads.push_back(q);
      }
      x += mi.advance;
    }
    out.lines.push_back(info);
  }
  return out;
}

}  // namespace eng
