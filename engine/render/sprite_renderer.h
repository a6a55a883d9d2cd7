#pragma once
// Draws one sprite at its object's transform.

#include "engine/render/renderer_component.h"
#include "engine/render/sprite.h"

#include <memory>

namespace eng {

class SpriteRenderer : public RendererComponent {
 public:
  SpriteRenderer() = default;

  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetColor(const Color& c) { color_ = c; }
  const Color& GetColor() const { return color_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool GetFlipX() const { return flipX_; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  bool GetFlipY() const { return flipY_; }

  Bounds GetBounds() const override;
  bool IsRenderVisible() const override { return sprite_ && BaseVisible(); }
  void Submit(RenderList& list) const override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
  bool flipX_ = false, flipY_ = false;
};

}  // namespace eng
