#pragma once
// A mesh and the renderer that draws it: MeshFilter holds the mesh,
// MeshRenderer on the same object draws it with its material.

#include <memory>

#include "engine/component.h"
#include "engine/render/renderer_component.h"

namespace eng {

class MeshFilter : public Component {
 public:
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }

 private:
  std::shared_ptr<Mesh> mesh_;
};

class MeshRenderer : public RendererComponent {
 public:
  MeshRenderer() = default;

  Bounds GetBounds() const override;
  bool IsRenderVisible() const override;
  void Submit(RenderList& list) const override;

 private:
  const Mesh* FindMesh() const;
};

}  // namespace eng
