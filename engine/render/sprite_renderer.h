#pragma once
// Draws one sprite at its object's transform.

#include <memory>
#include <string>

#include "engine/fields.h"
#include "engine/render/renderer_component.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "engine/transform.h"

namespace eng {

class SpriteBatch;

class SpriteRenderer : public RendererComponent, private Transform::Listener {
 public:
  SpriteRenderer() = default;
  ~SpriteRenderer() override;

  void SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    Changed();
  }
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetColor(const Color& c) {
    color_ = c;
    Changed();
  }
  const Color& GetColor() const { return color_; }
  void SetFlipX(bool flip) {
    flipX_ = flip;
    Changed();
  }
  bool GetFlipX() const { return flipX_; }
  void SetFlipY(bool flip) {
    flipY_ = flip;
    Changed();
  }
  bool GetFlipY() const { return flipY_; }

  // Batched, the renderer draws from its sorting layer's batch while it is
  // active, enabled and has a sprite, and the frame never walks it: for
  // pooled objects, many of which live at once. Draws stay exactly the same.
  void SetBatched(bool batched);
  bool IsBatched() const { return batched_; }
  // Being destroyed: no draw this frame (the renderer asks).
  void HideFromBatchThisFrame();
  // The batch it draws from now (null for none) and its handle there.
  SpriteBatch* Batch() const { return batch_; }
  std::uint32_t BatchMember() const { return batchMember_; }
  // Whether its transform tells it of changes (and no one else).
  bool HearsTransform() const;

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
  friend class SpriteBatch;
  void DrawStateChanged() override { SyncBatch(); }
  void OnTransformChanged(const Transform& changed, bool movedOnly) override;
  // Joins, leaves or restates its batch as its state asks.
  void SyncBatch();

  SpriteBatch* batch_ = nullptr;
  std::uint32_t batchMember_ = 0;
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
  bool flipX_ = false, flipY_ = false;
  ResourceRef<SpriteSheet> sheetRef_;
  std::string spriteName_;
  std::string sortingLayerName_;
  std::string shaderName_;
};

}  // namespace eng
