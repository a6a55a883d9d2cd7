#pragma once
// A flipbook: cycles the sprite of the renderer on its own object through a
// list at a fixed rate, on rendered frames in scaled time (cosmetic only; it
// freezes while the game is paused).

#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_ref.h"
#include "engine/render/sprite_renderer.h"

namespace eng {
class SpriteRenderer;
}

namespace qv {

class SpriteFrameAnimation : public eng::Behaviour {
 public:
  float animFPS = 30.0f;

  // Replaces the list (none leaves it empty) and restarts at index 0. The
  // shown sprite changes one interval later, not now.
  void SetFrames(const std::vector<std::shared_ptr<eng::Sprite>>* sprites, float fps);
  void ShowCurrentFrame();

  const std::vector<std::shared_ptr<eng::Sprite>>& Frames() const { return spriteList_; }
  int CurrentIndex() const { return index_; }

  // Template fields: "animFPS" and "spriteList" (sprites of sheets).
  static void Describe(eng::FieldList<SpriteFrameAnimation>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  static float IntervalFor(float fps);

  std::vector<eng::SpriteRef> authored_;
  std::vector<std::shared_ptr<eng::Sprite>> spriteList_;
  eng::Ref<eng::SpriteRenderer> renderer_;
  int index_ = 0;
  float accumulator_ = 0.0f;
  float interval_ = 1.0f / 30.0f;
};

}  // namespace qv
