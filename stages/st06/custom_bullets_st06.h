#pragma once
// The bullets of stage 6's last spell, fired through a Custom-style template:
// coins and gems that slow once below the slow line, the line's own bullets
// that raise it every step, and the star-fall carrier that drags a pooled
// sparkle effect along.

#include <cstddef>
#include <vector>

#include "barrage/bullet_object_cs.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/render/sprite_ref.h"
#include "engine/resources.h"
#include "engine/template.h"

namespace qv {

class EffectCommon;

// Coins and gems of the stage-6 last spell: slowed once under the line.
class CustomBullet_Stage06LSC_Treasure : public BulletObject_CS {
 public:
  std::vector<eng::SpriteRef> sprites;
  float startRotateSpeed = 0.0f;
  float rotateSpeed = 0.0f;
  bool slowed = false;

  void UpdateMotion() override;

 protected:
  void OnSpawn() override;
  // Index into `sprites` for the fired colour.
  virtual std::size_t SpriteIndex(ColorStyle color) const = 0;
};

class CustomBullet_Stage06LSC_Coin : public CustomBullet_Stage06LSC_Treasure {
 public:
  static void Describe(eng::FieldList<CustomBullet_Stage06LSC_Coin>& f);

 protected:
  std::size_t SpriteIndex(ColorStyle color) const override;
};

class CustomBullet_Stage06LSC_Gem : public CustomBullet_Stage06LSC_Treasure {
 public:
  static void Describe(eng::FieldList<CustomBullet_Stage06LSC_Gem>& f);

 protected:
  std::size_t SpriteIndex(ColorStyle color) const override;
};

class CustomBullet_Stage06LSC_SlowLine : public BulletObject_CS {
 public:
  static constexpr float kStartY = -224.0f;
  static inline float SlowLineY = kStartY;

 protected:
  void OnSpawn() override;
  void OnUpdate() override;
};

// Drags a pooled particle effect along; vanishes without a vanish effect.
class CustomBullet_StarFallEff : public BulletObject_CS {
 public:
  eng::ResourceRef<eng::ObjectTemplate> starFallTemplate;
  eng::Ref<EffectCommon> starFallEffect;
  static void Describe(eng::FieldList<CustomBullet_StarFallEff>& f);
  void PlayEraseEffect() override {}

 protected:
  void OnSpawn() override;
  void OnDespawn() override;
};

// Puts the slow line back at its start at every stage start, so no line is
// left over from another run. Idempotent.
void InstallSlowLineReset();

}  // namespace qv
