/*
 * Computes a mesh's bounds from its vertices, on request only, and checks its triangle indices.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace eng {

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex keeps the origin out of boxes that don't contain it.
  Vec3 mn = vertices[0], mx = vertices[0];
  for (const Vec3& v : vertices) {
    mn = glm::min(mn, v);
    mx = glm::max(mx, v);
  }
  bounds_ = Bounds::FromMinMax(mn, mx);
}

bool Mesh::IsValid() const {
  if (triangles.size() % 3 != 0) return false;
  const std::size_t n = vertices.size();
  return std::all_of(triangles.begin(), triangles.end(), [n](std::uint32_t i) { return i < n; });
}

}  // namespace eng
