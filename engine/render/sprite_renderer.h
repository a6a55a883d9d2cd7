#pragma once
// Draws one sprite at its object's transform.

#include "engine/fields.h"
#include "engine/render/renderer_component.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"

#include <memory>
#include <string>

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

  // Template fields: "sheet" and "sprite" (a sprite of a sheet), "color",
  // "flipX", "flipY", "sortingLayer", "sortingOrder" and "shader" (one shared
  // material per shader name). Applied when the component wakes.
  static void Describe(FieldList<SpriteRenderer>& f);

 protected:
  void Awake() override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
  bool flipX_ = false, flipY_ = false;
  ResourceRef<SpriteSheet> sheetRef_;
  std::string spriteName_;
  std::string sortingLayerName_;
  std::string shaderName_;
};

}  // namespace eng
