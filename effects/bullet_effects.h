#pragma once
// The three effects that bullets spawn, each with a pool of its own in the
// effect factory: the spawn flash, the vanish burst and the ghost trail.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/math_types.h"
#include "engine/render/sprite_ref.h"
#include "engine/render/sprite_renderer.h"
#include "stg/effect_object.h"

namespace qv {

// Shown while a bullet waits to appear. Its life is the authored integer
// frameDuration of the template's info component: the bullet's spawn delay.
class BulletSpawnEffect : public EffectObject {
 public:
  eng::Ref<eng::Animator> anim;
  eng::Ref<eng::SpriteRenderer> spRenderer;

  // Life in stage frames; 0 without an info component.
  std::int32_t GetDuration() const { return life_; }
  void Recycle() override;

  static void Describe(eng::FieldList<BulletSpawnEffect>& f);

 protected:
  eng::SpriteRenderer* FindSpriteRenderer() override;
  void OnInitialized() override;
  void OnSpawn() override;
  void OnUpdate() override;
  void OnDespawn() override;

 private:
  std::int32_t life_ = 0;
};

// Where a bullet ends: a few frames shown three steps each, sized and tinted
// for the bullet's style and colour.
class BulletEndEffect : public EffectObject {
 public:
  static constexpr std::int32_t kFramesPerSprite = 3;

  eng::Ref<eng::SpriteRenderer> spRenderer;
  std::vector<eng::SpriteRef> animSprites;

  void SetScaleAndColor(float scale, const eng::Color& color);
  void SetSizeFactors(float a, float b);
  void SetTint(const eng::Color& tint);
  // Sprites x 3 steps, fixed at initialise.
  std::int32_t GetLength() const { return length_; }
  void Recycle() override;

  static void Describe(eng::FieldList<BulletEndEffect>& f);

 protected:
  eng::SpriteRenderer* FindSpriteRenderer() override;
  void OnInitialized() override;
  void OnSpawn() override;
  void OnUpdate() override;
  void OnDespawn() override;

 private:
  void ShowSprite(std::size_t index);

  std::vector<std::shared_ptr<eng::Sprite>> sprites_;
  std::int32_t length_ = 0;
  float baseScale_ = 1.0f;
  float sizeA_ = 1.0f, sizeB_ = 1.0f;
  eng::Color color_ = eng::Color::White();
  eng::Color tint_ = eng::Color::White();
  eng::Color baseColor_ = eng::Color::White();
};

// A fading copy of a bullet left behind it, fast at first.
class GhostTrailEffect : public EffectObject {
 public:
  // The start colour; the fade scales its alpha.
  void SetColor(const eng::Color& color) override;
  void SetTrailLength(std::int32_t frames) { length_ = frames; }
  std::int32_t GetTrailLength() const { return length_; }
  // Alpha of the image shown at index i (0 at spawn).
  static float FadeAlpha(float startAlpha, std::int32_t index, std::int32_t length);
  void Recycle() override;

 protected:
  void OnSpawn() override;
  void OnUpdate() override;

 private:
  void ApplyFade(std::int32_t index);

  std::int32_t length_ = 15;
  eng::Color start_ = eng::Color::White();
};

}  // namespace qv
