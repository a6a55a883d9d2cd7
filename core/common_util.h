#pragma once
// Small helpers of the framework layer: null-safe setters of one coordinate
// or of an alpha, component and child-list helpers, colour conversions, text
// parsing that ignores the locale, and polygon triangulation.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/math_types.h"
#include "engine/routine.h"

namespace eng {
class Graphic;
class Image;
class RectTransform;
class SpriteRenderer;
}  // namespace eng

namespace qv {

// Four bytes r, g, b, a.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
};

template <typename T>
class IValueProvider {
 public:
  virtual ~IValueProvider() = default;
  virtual T GetValue() = 0;
};

class CommonUtil {
 public:
  // Setters: nothing for an absent target; the other coordinates stay.
  static void SetPosX(eng::Transform* t, float x);
  static void SetPosY(eng::Transform* t, float y);
  static void SetPosZ(eng::Transform* t, float z);
  static void SetLocalPosX(eng::Transform* t, float x);
  static void SetLocalPosY(eng::Transform* t, float y);
  static void SetLocalPosZ(eng::Transform* t, float z);
  static void SetAnchoredPosX(eng::RectTransform* t, float x);
  static void SetAnchoredPosY(eng::RectTransform* t, float y);
  // Sprites may be over-bright through alpha, so no clamp here.
  static void SetSpriteAlpha(eng::SpriteRenderer* r, float alpha);
  // Clamped to [0, 1].
  static void SetAlpha(eng::Graphic* g, float alpha);
  static float GetAlpha(const eng::Graphic* g);

  template <typename T>
  static T* GetOrAddComponent(eng::Component* c) {
    if (!c || !c->GetGameObject()) return nullptr;
    if (T* t = c->GetGameObject()->GetComponent<T>()) return t;
    return c->GetGameObject()->AddComponent<T>();
  }
  template <typename T>
  static void RemoveComponent(eng::Component* c) {
    if (!c || !c->GetGameObject()) return;
    if (T* t = c->GetGameObject()->GetComponent<T>()) eng::DestroyImmediate(t);
  }

  // Direct children passing the filter (all without one); absent for an
  // absent transform.
  static std::optional<std::vector<eng::Transform*>> GetChildren(
      eng::Transform* t, const std::function<bool(eng::Transform*)>& filter = {});
  // Every descendant, depth first, a child before its own children.
  static void CollectDescendants(eng::Transform* t, std::vector<eng::Transform*>& out);
  // Advances the routine to its end now, nested routines first; timed and
  // frame waits are skipped.
  static void RunToEnd(eng::Routine& routine);

  template <typename T>
  static void FilterInto(const std::vector<T>* source, const std::function<bool(const T&)>& predicate,
                         std::vector<T>* result) {
    if (!source || !result) return;
    for (const T& item : *source)
      if (!predicate || predicate(item)) result->push_back(item);
  }
  template <typename T>
  static std::optional<std::vector<T>> CollectValues(const std::vector<IValueProvider<T>*>* items) {
    if (!items) return std::nullopt;
    std::vector<T> values;
    for (IValueProvider<T>* p : *items)
      if (p) values.push_back(p->GetValue());
    return values;
  }
  template <typename T>
  static void CopyArray(std::span<T> target, std::span<const T> source) {
    std::copy_n(source.begin(), std::min(target.size(), source.size()), target.begin());
  }
  // By the sign of f(x, y): positive after, negative before, zero or NaN
  // equal. Stable, so equal items keep their order.
  template <typename T>
  static void SortBy(std::vector<T>& list, const std::function<float(const T&, const T&)>& f = {}) {
    if (!f) {
      std::stable_sort(list.begin(), list.end());
      return;
    }
    std::stable_sort(list.begin(), list.end(), [&](const T& x, const T& y) { return f(x, y) < 0.0f; });
  }

  // The image shows the atlas's sprite (nothing when the atlas has none);
  // whether one was found.
  static bool SetImageSprite(eng::Image* image, const std::string& atlasName, const std::string& spriteName);

  static Color32 ToColor32(const eng::Color& c);
  static eng::Color ToColor(const Color32& c);

  // Decimal text in the invariant form, surrounding blanks allowed; absent
  // text gives 0 (false), malformed text throws std::invalid_argument and a
  // number out of range std::out_of_range.
  static int ParseInt(std::optional<std::string_view> text);
  static float ParseFloat(std::optional<std::string_view> text);
  // "0", "1", or "true"/"false" in any letter case.
  static bool ParseBool(std::optional<std::string_view> text);
  // Without leading and trailing blanks (spaces, tabs, line ends).
  static std::string_view Trim(std::string_view text);
};

class ColorHex {
 public:
  static std::string ToHex8(const eng::Color& c);
  static std::string ToHex6(const eng::Color& c);
  // Digits past the end of the text count as 15, like any non-hex character.
  static eng::Color FromHex8(std::string_view text, std::size_t start = 0);
  static eng::Color FromHex6(std::string_view text, std::size_t start = 0);
  // r in the highest byte, a in the lowest; channels rounded half to even.
  static std::uint32_t ToPacked(const eng::Color& c);
  static eng::Color FromPacked(std::uint32_t packed);
  static std::string PackedToHex8(std::uint32_t packed);
  // The lowest 24 bits, 0xRRGGBB.
  static std::string PackedToHex6(std::uint32_t rgb);
  static int HexDigit(char c);
};

struct HSVColor {
  float H = 0, S = 0, V = 0, colorAddition = 0;

  HSVColor() = default;
  HSVColor(float h, float s, float v);
  HSVColor(float h, float s, float v, float addition);
  explicit HSVColor(const eng::Color& rgb);

  eng::Color ToRGB() const;
  // Hue moves as a plain number, not round the colour circle.
  static HSVColor Lerp(const HSVColor& a, const HSVColor& b, float t);
};

class Triangulator {
 public:
  // Ear clipping of a simple polygon (x and y only): three indices per
  // triangle.
  static std::vector<int> Triangulate(const std::vector<eng::Vec2>& points);
  static void TriangulateInto(const std::vector<eng::Vec2>& points, std::vector<int>& indices);
  static float SignedArea(const std::vector<eng::Vec2>& points);
};

}  // namespace qv
