#pragma once
// Draws the particles of the ParticleSystem on the same object as sprite
// quads, each stretched to the particle's size in world units, turned by its
// rotation and tinted by its colour. Local-space particles move with the
// object's transform (its scale included); world-space ones stand where
// they were born.
//
// Template fields: "sheet" (sprite sheet resource) and "sprite" (a name in
// it), "sortingLayer" (name), "sortingOrder", "shader" (a shader name; the
// renderers naming the same shader share one material, so they batch).

#include <memory>
#include <string>

#include "engine/fields.h"
#include "engine/render/renderer_component.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"

namespace eng {

class ParticleSystem;

class ParticleSystemRenderer : public RendererComponent {
 public:
  ParticleSystemRenderer() = default;

  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }

  Bounds GetBounds() const override;
  bool IsRenderVisible() const override;
  void Submit(RenderList& list) const override;

  static void Describe(FieldList<ParticleSystemRenderer>& f);

 protected:
  void Awake() override;

 private:
  const ParticleSystem* System() const;

  std::shared_ptr<Sprite> sprite_;
  // Template fields, applied at Awake.
  ResourceRef<SpriteSheet> sheetRef_;
  std::string spriteName_;
  std::string sortingLayerName_;
  std::string shaderName_;
};

}  // namespace eng
