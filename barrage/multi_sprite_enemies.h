#pragma once
// Enemies drawn with several sprite renderers (a body and its parts), and the
// one hand-written enemy: an orb whose ring spins and whose middle glow shows
// after a while.

#include <cstdint>

#include "barrage/enemy_object_cs.h"
#include "barrage/lasers.h"
#include "engine/fields.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"

namespace qv {

class EnemyObject_CS_MultiSprites : public MultiSpriteOps<EnemyObject_CS> {
 public:
  static void Describe(eng::FieldList<EnemyObject_CS_MultiSprites>& f);

 protected:
  // The enemy's own set-up first, then the parts in drawing order.
  void OnPreInitialize() override {
    EnemyCommonBase::OnPreInitialize();
    Sprites().SortByOrder();
  }
};

class CustomEnemy_FireYingYangYu : public EnemyObject_CS_MultiSprites {
 public:
  static constexpr float kTurnPerStep = 25.0f;
  eng::Ref<eng::Transform> rotateRoot;
  eng::Ref<eng::SpriteRenderer> midSpriteRenderer;
  std::int32_t showMidSpriteAtFrame = 60;
  static void Describe(eng::FieldList<CustomEnemy_FireYingYangYu>& f);

 protected:
  void OnSpawn() override;
  void OnDespawn() override;
  void OnUpdate() override;

 private:
  void SetMidShown(bool shown);
};

}  // namespace qv
