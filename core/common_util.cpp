/*
 * Works on values and on objects the caller passes in, and keeps no state of its own between
 * calls. The number parsers share ParseNumber, which trims first and throws on text it can't use
 * whole, whereas the hex colour readers never fail and put 15 in place of a bad digit. Colours
 * become bytes in two ways: ToColor32 rounds down and ColorHex::ToPacked rounds to nearest, so the
 * two can differ by one. The triangulator takes the direction of the outline from SignedArea, then
 * cuts ears off a shrinking list of vertex indices.
 */
#include "core/common_util.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "core/resource_manager.h"
#include "core/routine_controller.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace qv {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

void CommonUtil::SetPosX(eng::Transform* t, float x) {
  if (!t) return;
  // The transform is read and written as a whole vector, so each setter reads first to carry the
  // other coordinates over.
  Vec3 p = t->GetPosition();
  p.x = x;
  t->SetPosition(p);
}
void CommonUtil::SetPosY(eng::Transform* t, float y) {
  if (!t) return;
  Vec3 p = t->GetPosition();
  p.y = y;
  t->SetPosition(p);
}
void CommonUtil::SetPosZ(eng::Transform* t, float z) {
  if (!t) return;
  Vec3 p = t->GetPosition();
  p.z = z;
  t->SetPosition(p);
}
void CommonUtil::SetLocalPosX(eng::Transform* t, float x) {
  if (!t) return;
  Vec3 p = t->GetLocalPosition();
  p.x = x;
  t->SetLocalPosition(p);
}
void CommonUtil::SetLocalPosY(eng::Transform* t, float y) {
  if (!t) return;
  Vec3 p = t->GetLocalPosition();
  p.y = y;
  t->SetLocalPosition(p);
}
void CommonUtil::SetLocalPosZ(eng::Transform* t, float z) {
  if (!t) return;
  Vec3 p = t->GetLocalPosition();
  p.z = z;
  t->SetLocalPosition(p);
}
void CommonUtil::SetAnchoredPosX(eng::RectTransform* t, float x) {
  if (!t) return;
  Vec2 p = t->GetAnchoredPosition();
  p.x = x;
  t->SetAnchoredPosition(p);
}
void CommonUtil::SetAnchoredPosY(eng::RectTransform* t, float y) {
  if (!t) return;
  Vec2 p = t->GetAnchoredPosition();
  p.y = y;
  t->SetAnchoredPosition(p);
}

void CommonUtil::SetSpriteAlpha(eng::SpriteRenderer* r, float alpha) {
  if (r) r->SetColor(r->GetColor().WithAlpha(alpha));
}
void CommonUtil::SetAlpha(eng::Graphic* g, float alpha) {
  if (g) g->SetColor(g->GetColor().WithAlpha(std::clamp(alpha, 0.0f, 1.0f)));
}
// A null graphic reads as 0, which a caller can't tell from a fully transparent one.
float CommonUtil::GetAlpha(const eng::Graphic* g) { return g ? g->GetColor().a : 0.0f; }

std::optional<std::vector<eng::Transform*>> CommonUtil::GetChildren(
    eng::Transform* t, const std::function<bool(eng::Transform*)>& filter) {
  // Absent means there was no transform; an empty list means no child passed.
  if (!t) return std::nullopt;
  std::vector<eng::Transform*> out;
  for (int i = 0; i < t->GetChildCount(); ++i) {
    eng::Transform* c = t->GetChild(i);
    if (!filter || filter(c)) out.push_back(c);
  }
  return out;
}

void CommonUtil::CollectDescendants(eng::Transform* t, std::vector<eng::Transform*>& out) {
  if (!t) return;
  for (int i = 0; i < t->GetChildCount(); ++i) {
    eng::Transform* c = t->GetChild(i);
    // Appends without clearing, so one list can gather several trees. The starting transform
    // itself is not added.
    out.push_back(c);
    CollectDescendants(c, out);
  }
}

void CommonUtil::RunToEnd(eng::Routine& routine) {
  if (routine.Valid()) DrainRoutine(routine);
}

bool CommonUtil::SetImageSprite(eng::Image* image, const std::string& atlasName, const std::string& spriteName) {
  if (!image) return false;
  // The lookup takes the sprite name first, the reverse of this method's own parameter order.
  auto sprite = SpriteAtlasCache::GetSprite(spriteName, atlasName);
  // Must be read before the move below, after which the local can't tell whether a sprite was
  // found. A null sprite is still assigned, so a failed lookup replaces the old picture.
  const bool found = sprite != nullptr;
  image->SetSprite(std::move(sprite));
  return found;
}

Color32 CommonUtil::ToColor32(const Color& c) {
  // Rounds down, so 0.5 gives 127.5 and then 127. The clamp comes before the cast because
  // converting a float outside the byte's range is undefined.
  const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::floor(v * 255.0f), 0.0f, 255.0f)); };
  return Color32{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}
Color CommonUtil::ToColor(const Color32& c) { return Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

namespace {

// Reads the whole trimmed text as one T. The second argument names the calling parser in the
// error, and the message quotes the text as it was before trimming.
template <typename T>
T ParseNumber(std::string_view text, const char* what) {
  std::string_view s = CommonUtil::Trim(text);
  // from_chars takes no leading '+'; the usual conversions do.
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  T value{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Tested before the trailing-text check, so an int from "99999999999x" is reported as out of
  // range, not as malformed.
  if (ec == std::errc::result_out_of_range)
    throw std::out_of_range(fmt::format("{0}: \"{1}\" is out of range", what, text));
  // from_chars stops at the first character it can't use and still succeeds, so "12px" would give
  // 12 without the test on the end pointer.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty())
    throw std::invalid_argument(fmt::format("{0}: \"{1}\" is not a number", what, text));
  return value;
}

}  // namespace

// The result is a view into the caller's text and lives no longer than that text. Text of blanks
// alone gives an empty view.
std::string_view CommonUtil::Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

int CommonUtil::ParseInt(std::optional<std::string_view> text) {
  // Only absent text gives 0; text that is present but empty or blank throws.
  return text ? ParseNumber<int>(*text, "CommonUtil.ParseInt") : 0;
}

float CommonUtil::ParseFloat(std::optional<std::string_view> text) {
  return text ? ParseNumber<float>(*text, "CommonUtil.ParseFloat") : 0.0f;
}

bool CommonUtil::ParseBool(std::optional<std::string_view> text) {
  if (!text) return false;
  // The digits are matched against the text as given; only the words below are matched after
  // trimming.
  if (*text == "0") return false;
  if (*text == "1") return true;
  const std::string_view s = CommonUtil::Trim(*text);
  // Only the input is lowered, so the word passed in must already be lower case. The cast to
  // unsigned char is needed because std::tolower is undefined for negative values other than EOF.
  const auto equalsNoCase = [&](std::string_view word) {
    if (s.size() != word.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
    return true;
  };
  if (equalsNoCase("true")) return true;
  if (equalsNoCase("false")) return false;
  throw std::invalid_argument(fmt::format("CommonUtil.ParseBool: \"{0}\" is not a boolean", *text));
}

// ---- ColorHex ----

std::uint32_t ColorHex::ToPacked(const Color& c) {
  // nearbyint rounds half to even under the default rounding mode.
  const auto byte = [](float v) {
    // The clamp keeps each channel within eight bits, so an over-bright one can't spill into its
    // neighbour when shifted. Here 0.5 gives 127.5 and then 128.
    return static_cast<std::uint32_t>(std::clamp(std::nearbyint(v * 255.0f), 0.0f, 255.0f));
  };
  // Opaque red (1, 0, 0, 1) packs to 0xFF0000FF.
  return (byte(c.r) << 24) | (byte(c.g) << 16) | (byte(c.b) << 8) | byte(c.a);
}

Color ColorHex::FromPacked(std::uint32_t p) {
  return Color(((p >> 24) & 0xFF) / 255.0f, ((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f,
               (p & 0xFF) / 255.0f);
}

std::string ColorHex::PackedToHex8(std::uint32_t packed) { return fmt::format("{0:08X}", packed); }
// The width of 6 is only a minimum, so without the mask a value with higher bits set would print
// more digits.
std::string ColorHex::PackedToHex6(std::uint32_t rgb) { return fmt::format("{0:06X}", rgb & 0xFFFFFFu); }
std::string ColorHex::ToHex8(const Color& c) { return PackedToHex8(ToPacked(c)); }
// The shift drops alpha and moves red, green and blue into the low 24 bits that PackedToHex6
// prints.
std::string ColorHex::ToHex6(const Color& c) { return PackedToHex6(ToPacked(c) >> 8); }

int ColorHex::HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 15;
}

namespace {
// The byte whose two digits start at i; a digit past the text counts as 15.
float HexByte(std::string_view text, std::size_t i) {
  // The text "8" read at 0 gives 8 * 16 + 15 = 143, since its second digit is missing.
  const auto digit = [&](std::size_t k) { return k < text.size() ? ColorHex::HexDigit(text[k]) : 15; };
  return static_cast<float>(digit(i) * 16 + digit(i + 1)) / 255.0f;
}
}  // namespace

Color ColorHex::FromHex8(std::string_view text, std::size_t start) {
  // Six digits are enough for an opaque colour: the missing alpha pair reads as FF, which is 1.
  return Color(HexByte(text, start), HexByte(text, start + 2), HexByte(text, start + 4), HexByte(text, start + 6));
}

Color ColorHex::FromHex6(std::string_view text, std::size_t start) {
  return Color(HexByte(text, start), HexByte(text, start + 2), HexByte(text, start + 4), 1.0f);
}

// ---- HSVColor ----

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

HSVColor::HSVColor(float h, float s, float v) : H(Clamp01(h)), S(Clamp01(s)), V(Clamp01(v)), colorAddition(0) {}
HSVColor::HSVColor(float h, float s, float v, float addition)
    : H(Clamp01(h)), S(Clamp01(s)), V(Clamp01(v)), colorAddition(Clamp01(addition)) {}

// Unlike the constructors above, this one doesn't clamp V, so an over-bright colour keeps its
// brightness through ToRGB.
HSVColor::HSVColor(const Color& c) {
  const float mx = std::max({c.r, c.g, c.b});
  const float mn = std::min({c.r, c.g, c.b});
  const float d = mx - mn;
  float h = 0.0f;
  // Greys have no hue and would divide by zero here, so they keep hue 0. For (1, 0, 0.5) red is
  // largest, giving -0.5 + 6 = 5.5, and the division by 6 makes that about 0.917.
  if (d > 0.0f) {
    if (mx == c.r)
      h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
    else if (mx == c.g)
      h = (c.b - c.r) / d + 2.0f;
    else
      h = (c.r - c.g) / d + 4.0f;
    h /= 6.0f;
  }
  H = Clamp01(h);
  // Black has no largest channel to divide by, so its saturation is 0.
  S = mx > 0.0f ? d / mx : 0.0f;
  V = mx;
}

Color HSVColor::ToRGB() const {
  if (S <= 0.0f) return Color(V, V, V, 1.0f);
  // Hue 1 is the same red as hue 0. Without the wrap it would reach the default case with f at 0
  // and come out magenta.
  const float h6 = (H >= 1.0f ? 0.0f : H) * 6.0f;
  const int sector = static_cast<int>(std::floor(h6));
  const float f = h6 - static_cast<float>(sector);
  // f is the position within the sector: p is the lowest channel, q falls and t rises as f grows.
  // Hue 0.5 with S and V at 1 gives sector 3, f = 0, and so (0, 1, 1).
  const float p = V * (1.0f - S), q = V * (1.0f - S * f), t = V * (1.0f - S * (1.0f - f));
  switch (sector) {
    case 0: return Color(V, t, p, 1.0f);
    case 1: return Color(q, V, p, 1.0f);
    case 2: return Color(p, V, t, 1.0f);
    case 3: return Color(p, q, V, 1.0f);
    case 4: return Color(t, p, V, 1.0f);
    default: return Color(V, p, q, 1.0f);
  }
}

HSVColor HSVColor::Lerp(const HSVColor& a, const HSVColor& b, float t) {
  t = Clamp01(t);
  // The constructor clamps, so a V above 1 in either input can still give at most 1 here.
  return HSVColor(a.H + (b.H - a.H) * t, a.S + (b.S - a.S) * t, a.V + (b.V - a.V) * t,
                  a.colorAddition + (b.colorAddition - a.colorAddition) * t);
}

// ---- Triangulator ----

float Triangulator::SignedArea(const std::vector<Vec2>& pts) {
  const std::size_t n = pts.size();
  float area = 0.0f;
  // Sums the cross products of neighbouring points, starting with the edge from last to first.
  // With y up, counter-clockwise is positive: the square (0,0), (1,0), (1,1), (0,1) sums to 2 and
  // gives 1. For no points n - 1 wraps round, but the loop never runs.
  for (std::size_t p = n - 1, q = 0; q < n; p = q++) area += pts[p].x * pts[q].y - pts[q].x * pts[p].y;
  return n == 0 ? 0.0f : area * 0.5f;
}

namespace {

// On an edge counts as inside.
bool InsideTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
  // Each cross product is non-negative when p lies on or left of that edge, so the test holds only
  // for counter-clockwise a, b, c.
  const float c1 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
  const float c2 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  const float c3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
  return c1 >= 0.0f && c2 >= 0.0f && c3 >= 0.0f;
}

// u, v and w are positions in V, and V holds indices into pts; only the first nv entries count as
// the remaining outline.
bool IsEar(const std::vector<Vec2>& pts, const std::vector<int>& V, int u, int v, int w, int nv) {
  const Vec2 A = pts[V[u]], B = pts[V[v]], C = pts[V[w]];
  // The expression is twice the signed area. Comparing with the smallest positive float rejects
  // both reflex corners and flat ones with zero area.
  if ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) < std::numeric_limits<float>::denorm_min()) return false;
  for (int p = 0; p < nv; ++p) {
    // The triangle's own corners lie on its edges and would count as inside, so no corner could
    // ever be an ear.
    if (p == u || p == v || p == w) continue;
    if (InsideTriangle(A, B, C, pts[V[p]])) return false;
  }
  return true;
}

}  // namespace

void Triangulator::TriangulateInto(const std::vector<Vec2>& pts, std::vector<int>& indices) {
  indices.clear();
  const int n = static_cast<int>(pts.size());
  if (n < 3) return;
  std::vector<int> V(n);
  // V lists the vertices counter-clockwise whichever way the input runs, as IsEar requires.
  if (SignedArea(pts) > 0.0f)
    for (int i = 0; i < n; ++i) V[i] = i;
  else
    for (int i = 0; i < n; ++i) V[i] = n - 1 - i;
  int nv = n;
  int attempts = 2 * nv;
  for (int v = nv - 1; nv > 2;) {
    // Allows about two rounds of the remaining vertices without a cut, then gives up, so a
    // self-crossing outline can't loop for ever. The triangles found so far stay in the list.
    if (attempts-- <= 0) return;
    int u = v;
    if (u >= nv) u = 0;
    v = u + 1;
    if (v >= nv) v = 0;
    int w = v + 1;
    if (w >= nv) w = 0;
    if (IsEar(pts, V, u, v, w, nv)) {
      indices.push_back(V[u]);
      indices.push_back(V[v]);
      indices.push_back(V[w]);
      // Removing the tip leaves v at the vertex after it, so the next try starts further along the
      // outline. For a counter-clockwise square the ears are (3, 0, 1) and then (1, 2, 3).
      V.erase(V.begin() + v);
      --nv;
      attempts = 2 * nv;
    }
  }
  // Reversing the whole list also reverses each triple, so the triangles end up clockwise: the
  // square's become 3, 2, 1 and 1, 0, 3.
  std::reverse(indices.begin(), indices.end());
}

std::vector<int> Triangulator::Triangulate(const std::vector<Vec2>& pts) {
  std::vector<int> indices;
  TriangulateInto(pts, indices);
  return indices;
}

}  // namespace qv
