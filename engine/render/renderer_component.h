#pragma once
// What sprite and mesh renderer components share: the enabled flag, the
// shared material, per-renderer property values, the sorting layer and order,
// and the object layer a camera's culling mask tests. Each one registers
// with the Renderer for as long as it exists and draws while it is enabled
// and its object is active.

#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace eng {

class RendererComponent : public Component, public Renderable {
 public:
  ~RendererComponent() override;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) {
    enabled_ = enabled;
    Changed();
  }

  // Shared materials are assets: many renderers draw with one. The raw
  // pointer form does not own it (its owner keeps it alive, as the game's
  // shared sprite materials do); null means the default sprite material.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  void SetSharedMaterial(Material* material);
  Material* GetSharedMaterial() const { return material_; }
  // This renderer's own copy of its material, made on first call; changes to
  // it touch no other renderer.
  Material* GetMaterialInstance();

  // Copies in and out, so the caller's block stays the caller's.
  void SetPropertyBlock(const MaterialPropertyBlock& block) {
    block_ = block;
    Changed();
  }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  bool HasPropertyBlock() const { return !block_.IsEmpty(); }

  // Unknown names log once and draw on "Default".
  void SetSortingLayerName(std::string_view name);
  std::string GetSortingLayerName() const;
  void SetSortingLayerIndex(int index);
  int GetSortingLayerIndex() const { return layer_; }
  void SetSortingOrder(int order) {
    order_ = order;
    Changed();
  }
  int GetSortingOrder() const { return order_; }

  // Object layer 0..31 for cameras' culling masks (0 by default).
  void SetRenderLayer(int layer);
  int GetRenderLayer() const { return renderLayer_; }
  std::uint32_t RenderLayerBit() const override { return 1u << renderLayer_; }

  // World-space box around what it draws; zero size at its position when
  // there is nothing.
  virtual Bounds GetBounds() const = 0;

 protected:
  RendererComponent();
  bool BaseVisible() const;
  // Something a draw depends on changed: batched sprites restate their record.
  virtual void DrawStateChanged() {}
  void Changed() {
    if (batched_) DrawStateChanged();
  }
  const MaterialPropertyBlock* BlockOrNull() const { return block_.IsEmpty() ? nullptr : &block_; }
  static Bounds WorldBounds(const Mat4& world, Vec3 localMin, Vec3 localMax);

  bool enabled_ = true;
  Material* material_ = nullptr;
  std::shared_ptr<Material> materialOwner_;
  bool instanced_ = false;
  MaterialPropertyBlock block_;
  int layer_ = 0;
  int order_ = 0;
  int renderLayer_ = 0;
  bool batched_ = false;
};

}  // namespace eng
