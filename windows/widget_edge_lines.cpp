/*
 * Extends each side of a widget, as seen on screen, until it meets a screen edge. Compute projects
 * the four corners to pixels, lets NearestEdgeHit choose between two candidate edges per side with
 * LineIntersect, and converts the hit back to world space. GetOffsetPoint then gives the end point
 * for a line of the stored width.
 */
#include "windows/widget_edge_lines.h"

#include <cmath>
#include <limits>

#include "engine/render/camera.h"

namespace qv {

// Slopes are compared exactly, so nearly parallel lines still cross, far away. For (0,0)-(2,2) and
// (0,4)-(4,0) the slopes are 1 and -1, so x = 4 / 2 = 2 and y = 2.
std::optional<eng::Vec2> LineIntersect::Intersect(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d) {
  const bool firstVertical = a.x == b.x;
  const bool secondVertical = c.x == d.x;
  const float k1 = firstVertical ? 0.0f : (b.y - a.y) / (b.x - a.x);
  const float k2 = secondVertical ? 0.0f : (d.y - c.y) / (d.x - c.x);
  if (!firstVertical && !secondVertical) {
    if (k1 == k2) return std::nullopt;
    const float x = (c.y + a.x * k1 - c.x * k2 - a.y) / (k1 - k2);
    return eng::Vec2(x, a.y + k1 * x - a.x * k1);
  }
  if (!firstVertical) return eng::Vec2(c.x, a.y - (a.x - c.x) * k1);
  if (!secondVertical) return eng::Vec2(a.x, c.y - (c.x - a.x) * k2);
  return std::nullopt;
}

std::optional<eng::Vec2> WidgetEdgeLines::NearestEdgeHit(eng::Vec2 a, eng::Vec2 b, eng::Vec2 e1, eng::Vec2 e2,
                                                         eng::Vec2 e3, eng::Vec2 e4, eng::Vec2 r) {
  const std::optional<eng::Vec2> hit1 = LineIntersect::Intersect(a, b, e1, e2);
  const std::optional<eng::Vec2> hit2 = LineIntersect::Intersect(a, b, e3, e4);
  if (!hit1 && !hit2) return std::nullopt;
  // Squared distance is enough for comparing, and infinity lets a single hit win.
  auto dist = [&](const std::optional<eng::Vec2>& h) {
    if (!h) return std::numeric_limits<float>::infinity();
    const eng::Vec2 d = *h - r;
    return d.x * d.x + d.y * d.y;
  };
  return dist(hit1) < dist(hit2) ? hit1 : hit2;
}

// Rounding absorbs small errors of the crossing, so 1079.7 counts as 1080. x is tested first,
// which makes a screen corner left or right.
int WidgetEdgeLines::EdgeTypeOfPoint(eng::Vec2 screen, eng::Vec2 screenSize) {
  const float x = std::nearbyint(screen.x);
  const float y = std::nearbyint(screen.y);
  if (x == 0.0f) return 3;
  if (x == screenSize.x) return 4;
  if (y == 0.0f) return 2;
  if (y == screenSize.y) return 1;
  return 0;
}

std::optional<std::array<LineInfo, 4>> WidgetEdgeLines::Compute(const eng::Camera* camera, eng::Vec3 p1, eng::Vec3 p2,
                                                                eng::Vec3 p3, eng::Vec3 p4, float width) {
  if (!camera) return std::nullopt;
  const std::array<eng::Vec3, 4> world{p1, p2, p3, p4};
  std::array<eng::Vec2, 4> s;
  for (int i = 0; i < 4; ++i) s[i] = eng::Vec2(camera->WorldToScreenPoint(world[i]));
  const float w = static_cast<float>(camera->PixelWidth());
  const float h = static_cast<float>(camera->PixelHeight());
  const eng::Vec2 topL(0, h), topR(w, h), botL(0, 0), botR(w, 0);
  // Each side: its two points (from, to), two edges and the reference corner.
  struct Side {
    int from, to;
    eng::Vec2 e1, e2, e3, e4;
    int ref;
  };
  const std::array<Side, 4> sides{{
      {1, 0, topL, topR, topL, botL, 1},  // left side: top and left edges
      {2, 1, topL, topR, topR, botR, 2},  // top side: top and right edges
      {3, 2, topR, botR, botL, botR, 3},  // right side: right and bottom edges
      {0, 3, botL, botR, topL, botL, 0},  // bottom side: bottom and left edges
  }};
  std::array<LineInfo, 4> out;
  // Side i starts at corner i and runs on past corner ref. A left side at x = 300 on a 1080 x 1920
  // screen is parallel to the left edge and hits the top at (300, 1920).
  for (int i = 0; i < 4; ++i) {
    const Side& side = sides[i];
    const std::optional<eng::Vec2> hit =
        NearestEdgeHit(s[side.from], s[side.to], side.e1, side.e2, side.e3, side.e4, s[side.ref]);
    // Without a hit the point is (0, 0), which gets edge type 3, so test isValid before using the
    // edge fields.
    const eng::Vec2 point = hit.value_or(eng::Vec2(0.0f));
    LineInfo& info = out[i];
    info.isValid = hit.has_value();
    info.point1_widget_world = world[i];
    info.point2_edge_world = camera->ScreenToWorldPoint({point.x, point.y, 0.0f});
    info.width = width;
    info.edgeType = EdgeTypeOfPoint(point, {w, h});
  }
  return out;
}

eng::Vec3 LineInfo::GetOffsetPoint() const {
  const eng::Vec3 d3 = point2_edge_world - point1_widget_world;
  // For d3 = (3, 4, 0), width 6 and the right edge, the offset is 3 * 4/3 = 4 and the end moves by
  // (2.4, 3.2, 0).
  float offset = 0.0f;
  if (edgeType == 3 || edgeType == 4)
    offset = d3.x == 0.0f ? 0.0f : width / 2.0f * std::fabs(d3.y / d3.x);
  else if (edgeType == 1 || edgeType == 2)
    offset = d3.y == 0.0f ? 0.0f : width / 2.0f * std::fabs(d3.x / d3.y);
  const float len = std::sqrt(d3.x * d3.x + d3.y * d3.y + d3.z * d3.z);
  const eng::Vec3 dir = len <= 0.00001f ? eng::Vec3(0.0f) : d3 / len;
  return point2_edge_world + dir * offset;
}

}  // namespace qv
