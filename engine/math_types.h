/*
 * Gives the engine short names for glm's float vectors, quaternion and matrix, and adds plain
 * value types for colours and rectangles. Their methods leave the operands unchanged and return
 * new values; all but Color::Lerp are constexpr.
 */
#pragma once
// Small value types shared by every engine service: vectors come from glm,
// colours and rectangles are ours.

#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA, 0..1 per channel.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Plain division by 255, with no clamp and no gamma step: 51 gives 0.2 and 510 gives 2.
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;

  // t is clamped first, so t = 3 counts as 1 and does not overshoot. Halfway from 0.2 to 0.6 is
  // 0.2 + 0.4 * 0.5 = 0.4.
  static Color Lerp(const Color& x, const Color& y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
};

// Axis-aligned rectangle: position is the minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vec2 Size() const { return {width, height}; }
  // The maximum edges are outside: with x = 0 and width = 10, 0 is in and 10 is not. Rectangles
  // that touch never both claim a point, and an empty one contains nothing.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace eng
