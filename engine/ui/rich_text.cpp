/*
 * Turns marked-up label text into a list of styled characters. The first pass reads tags with
 * ReadTag and pairs them through a stack of open ones; the second walks the tags again, copies the
 * text between them and keeps a stack of styles. Two passes are needed because a start tag counts
 * only once its end tag is known, and a tag left unpaired must come out as text.
 */
#include "engine/ui/rich_text.h"

#include <cmath>
#include <optional>

namespace eng {

namespace {

enum class TagKind { Bold, Italic, Color, Size };

struct Tag {
  TagKind kind = TagKind::Bold;
  bool closing = false;
  int begin = 0, end = 0;  // [begin, end) in the text, brackets included
  Color color;
  float size = 0;
};

// The longest tag we read; anything longer between '<' and '>' is text.
constexpr int kMaxTagLength = 32;

int HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

std::optional<Color> ParseHexColor(std::u32string_view v) {
  if (v.size() != 7 && v.size() != 9) return std::nullopt;
  if (v[0] != '#') return std::nullopt;
  int bytes[4] = {0, 0, 0, 255};
  // Reads pairs of digits after the '#': "#ff8000" gives 255, 128, 0 and keeps the preset alpha of
  // 255.
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    int hi = HexDigit(v[i + 1]), lo = HexDigit(v[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = hi * 16 + lo;
  }
  return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<float> ParseSize(std::u32string_view v) {
  if (v.empty() || v.size() > 8) return std::nullopt;
  float value = 0;
  float scale = 0;  // 0 until the point is met
  bool digits = false;
  for (char32_t c : v) {
    if (c >= '0' && c <= '9') {
      digits = true;
      // "12.5" builds 12, then adds 5 * 0.1; each further decimal weighs a tenth of the one
      // before.
      if (scale == 0) {
        value = value * 10 + static_cast<float>(c - '0');
      } else {
        value += static_cast<float>(c - '0') * scale;
        scale *= 0.1f;
      }
    } else if (c == '.' && scale == 0) {
      scale = 0.1f;
    } else {
      return std::nullopt;
    }
  }
  // Zero is refused because a size of 0 stands for the label's own size.
  if (!digits || !(value > 0)) return std::nullopt;
  return value;
}

// Case matters, so a capital B does not name the bold tag.
bool NameIs(std::u32string_view name, std::string_view expected) {
  if (name.size() != expected.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] != static_cast<unsigned char>(expected[i])) return false;
  return true;
}

// Reads a tag starting at text[at] == '<'.
std::optional<Tag> ReadTag(std::u32string_view text, int at) {
  // The limit counts both brackets, so the closing '>' can be the 32nd character at the latest.
  int limit = std::min<int>(static_cast<int>(text.size()), at + kMaxTagLength);
  int close = -1;
  for (int i = at + 1; i < limit; ++i) {
    if (text[static_cast<size_t>(i)] == '>') {
      close = i;
      break;
    }
    // A new '<' ends the attempt, and the caller then tries again from there: with two in a row,
    // the first is text and the second may start a tag.
    if (text[static_cast<size_t>(i)] == '<') return std::nullopt;
  }
  if (close < 0) return std::nullopt;
  std::u32string_view body = text.substr(static_cast<size_t>(at + 1), static_cast<size_t>(close - at - 1));
  Tag tag;
  tag.begin = at;
  tag.end = close + 1;
  if (!body.empty() && body[0] == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  size_t eq = body.find('=');
  std::u32string_view name = body.substr(0, eq);
  std::u32string_view value = eq == std::u32string_view::npos ? std::u32string_view() : body.substr(eq + 1);
  bool hasValue = eq != std::u32string_view::npos;
  if (NameIs(name, "b") && !hasValue) {
    tag.kind = TagKind::Bold;
  } else if (NameIs(name, "i") && !hasValue) {
    tag.kind = TagKind::Italic;
  } else if (NameIs(name, "color")) {
    tag.kind = TagKind::Color;
    if (tag.closing) {
      if (hasValue) return std::nullopt;
    } else {
      auto c = ParseHexColor(value);
      if (!c) return std::nullopt;
      tag.color = *c;
    }
  } else if (NameIs(name, "size")) {
    tag.kind = TagKind::Size;
    if (tag.closing) {
      if (hasValue) return std::nullopt;
    } else {
      auto s = ParseSize(value);
      if (!s) return std::nullopt;
      tag.size = *s;
    }
  } else {
    return std::nullopt;
  }
  return tag;
}

struct Style {
  bool bold = false, italic = false, hasColor = false;
  Color color;
  float size = 0;
};

}  // namespace

std::vector<StyledChar> ParseRichText(std::u32string_view text, bool richText) {
  std::vector<StyledChar> out;
  out.reserve(text.size());
  // source keeps the index in the marked-up text: a letter right after a three-character bold tag
  // that opens the text is the first one out but has source 3.
  auto emitPlain = [&](int from, int to, const Style& s) {
    for (int i = from; i < to; ++i)
      out.push_back({text[static_cast<size_t>(i)], s.bold, s.italic, s.hasColor, s.color, s.size, i});
  };
  if (!richText) {
    emitPlain(0, static_cast<int>(text.size()), Style{});
    return out;
  }

  // Pass 1: find tags and pair them; only a properly nested pair counts.
  std::vector<Tag> tags;
  std::vector<bool> matched;
  std::vector<int> open;  // indices into tags
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    if (text[static_cast<size_t>(i)] != '<') continue;
    auto tag = ReadTag(text, i);
    if (!tag) continue;
    int index = static_cast<int>(tags.size());
    tags.push_back(*tag);
    matched.push_back(false);
    // An end tag can close only the innermost open tag, and a mismatch leaves the stack alone. If
    // the text opens bold, opens italic, closes bold and closes italic, the italic pair matches
    // and both bold tags stay text.
    if (!tag->closing) {
      open.push_back(index);
    } else if (!open.empty() && tags[static_cast<size_t>(open.back())].kind == tag->kind) {
      matched[static_cast<size_t>(open.back())] = true;
      matched[static_cast<size_t>(index)] = true;
      open.pop_back();
    }
    // Lands on the '>' so that the loop's increment continues just after the tag.
    i = tag->end - 1;
  }

  // Pass 2: emit characters, applying matched tags through a style stack.
  std::vector<Style> stack{Style{}};
  int pos = 0;
  for (size_t t = 0; t < tags.size(); ++t) {
    const Tag& tag = tags[t];
    // pos stays where it is, so the next copy carries this tag's characters out as text.
    if (!matched[t]) continue;
    emitPlain(pos, tag.begin, stack.back());
    pos = tag.end;
    if (tag.closing) {
      // Matched tags nest properly, so this returns to the style around the pair and the base
      // style is never popped.
      stack.pop_back();
      continue;
    }
    // Starts from the enclosing style, so italic inside bold is both, and an inner size replaces
    // the outer one until its end tag.
    Style s = stack.back();
    switch (tag.kind) {
      case TagKind::Bold: s.bold = true; break;
      case TagKind::Italic: s.italic = true; break;
      case TagKind::Color: s.hasColor = true, s.color = tag.color; break;
      case TagKind::Size: s.size = tag.size; break;
    }
    stack.push_back(s);
  }
  emitPlain(pos, static_cast<int>(text.size()), stack.back());
  return out;
}

}  // namespace eng
