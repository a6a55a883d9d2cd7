#pragma once
// Projects a widget's four sides out to the screen edges (pointer lines from
// a highlighted widget to the border).

#include <array>
#include <optional>

#include "engine/math_types.h"

namespace eng {
class Camera;
}

namespace qv {

class LineIntersect {
 public:
  // The crossing of the infinite lines through a, b and through c, d; none
  // for parallel lines and for two vertical ones.
  static std::optional<eng::Vec2> Intersect(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d);
};

struct LineInfo {
  bool isValid = false;
  eng::Vec3 point1_widget_world{0.0f};
  eng::Vec3 point2_edge_world{0.0f};
  float width = 0.0f;
  int edgeType = 0;  // 0 none, 1 top, 2 bottom, 3 left, 4 right

  // The edge point pushed outward so a line this wide reaches past the
  // edge at its slant.
  eng::Vec3 GetOffsetPoint() const;
};

class WidgetEdgeLines {
 public:
  // Corners bottom-left, top-left, top-right, bottom-right in world space;
  // none without a camera.
  static std::optional<std::array<LineInfo, 4>> Compute(const eng::Camera* camera, eng::Vec3 p1, eng::Vec3 p2,
                                                        eng::Vec3 p3, eng::Vec3 p4, float width);
  // The crossing of line A-B with edge 1 or edge 2 nearer to R (edge 2 on a
  // tie); none when it meets neither.
  static std::optional<eng::Vec2> NearestEdgeHit(eng::Vec2 a, eng::Vec2 b, eng::Vec2 e1, eng::Vec2 e2, eng::Vec2 e3,
                                                 eng::Vec2 e4, eng::Vec2 r);
  static int EdgeTypeOfPoint(eng::Vec2 screen, eng::Vec2 screenSize);
};

}  // namespace qv
