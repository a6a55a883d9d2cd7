#pragma once
// Dynamic meshes: the caller fills vertices, triangles, uvs and (optionally)
// colours each frame; the batcher copies them into its vertex stream.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math_types.h"

namespace eng {

// Axis-aligned box by centre and half size.
struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};

  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  static Bounds FromMinMax(Vec3 mn, Vec3 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
  bool operator==(const Bounds&) const = default;
};

class Mesh {
 public:
  explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Positions in the mesh's own space (the renderer's world matrix places it).
  std::vector<Vec3> vertices;
  // Three indices per triangle into vertices.
  std::vector<std::uint32_t> triangles;
  // One per vertex, or empty (then 0, 0).
  std::vector<Vec2> uv;
  // One per vertex, or empty (then white).
  std::vector<Color> colors;

  void Clear() {
    vertices.clear();
    triangles.clear();
    uv.clear();
    colors.clear();
    bounds_ = {};
  }
  // Zero bounds at the origin when there are no vertices.
  void RecalculateBounds();
  const Bounds& GetBounds() const { return bounds_; }
  // A mesh is drawn only when its triangles index real vertices.
  bool IsValid() const;

 private:
  std::string name_;
  Bounds bounds_;
};

}  // namespace eng
