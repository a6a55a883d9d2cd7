/*
 * Moves bullets that fall until they meet a rising line, and hangs a pooled effect on another
 * bullet while it lives. The line's height is one static value: the slow-line bullet resets and
 * raises it, and each treasure bullet compares its own height with it. A stage start resets it
 * too, once InstallSlowLineReset has run.
 */
#include "stages/st06/custom_bullets_st06.h"

#include <cstdint>
#include <utility>

#include "effects/effect_common.h"
#include "effects/effect_factory.h"
#include "engine/anim/particle_system.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "stg/game_context_factories.h"
#include "stg/game_events.h"

namespace qv {

void CustomBullet_Stage06LSC_Treasure::OnSpawn() {
  BulletObject_CS::OnSpawn();
  const std::size_t i = SpriteIndex(colorStyle);
  // An index past the list leaves the sprite as the base spawn left it.
  if (i < sprites.size())
    if (auto s = sprites[i].Get()) SetSprite(std::move(s));
  slowed = false;
  rotateSpeed = startRotateSpeed;
}

void CustomBullet_Stage06LSC_Treasure::UpdateMotion() {
  // Latched: a treasure bullet is slowed once per spawn, however far the line rises afterwards.
  if (!slowed && GetTransform()->GetPosition().y <= CustomBullet_Stage06LSC_SlowLine::SlowLineY) {
    rotateSpeed = 0.0f;
    moveSpeed = 0.1f;
    slowed = true;
  }
  forwardDir += rotateSpeed;
  BulletObject_CS::UpdateMotion();
}

void CustomBullet_Stage06LSC_Coin::Describe(eng::FieldList<CustomBullet_Stage06LSC_Coin>& f) {
  f.Add("sprites", &CustomBullet_Stage06LSC_Coin::sprites)
      .Add("startRotateSpeed", &CustomBullet_Stage06LSC_Coin::startRotateSpeed);
}

std::size_t CustomBullet_Stage06LSC_Coin::SpriteIndex(ColorStyle c) const {
  const auto n = static_cast<std::int32_t>(c);
  return n == 0 ? 2 : n == 7 ? 1 : 0;
}

void CustomBullet_Stage06LSC_Gem::Describe(eng::FieldList<CustomBullet_Stage06LSC_Gem>& f) {
  f.Add("sprites", &CustomBullet_Stage06LSC_Gem::sprites)
      .Add("startRotateSpeed", &CustomBullet_Stage06LSC_Gem::startRotateSpeed);
}

std::size_t CustomBullet_Stage06LSC_Gem::SpriteIndex(ColorStyle c) const {
  const auto n = static_cast<std::int32_t>(c);
  // Colour 0 takes sprite 1 here but sprite 2 for coins, so the two sprite lists can't be swapped.
  return n == 0 ? 1 : n == 5 ? 2 : 0;
}

void CustomBullet_Stage06LSC_SlowLine::OnSpawn() {
  BulletObject_CS::OnSpawn();
  SlowLineY = kStartY;
}

void CustomBullet_Stage06LSC_SlowLine::OnUpdate() {
  BulletObject_CS::OnUpdate();
  // Ten updates raise the line by about 1 unit; two such bullets alive together would raise it
  // twice as fast.
  SlowLineY += 0.1f;
}

// ---- star fall ----

void CustomBullet_StarFallEff::Describe(eng::FieldList<CustomBullet_StarFallEff>& f) {
  // The data name "starFallEffect" fills the template; the member of that name holds the live
  // instance.
  f.Add("starFallEffect", &CustomBullet_StarFallEff::starFallTemplate);
}

void CustomBullet_StarFallEff::OnSpawn() {
  BulletObject_CS::OnSpawn();
  EffectFactory* effects = GameContext::effectFactory;
  auto tpl = starFallTemplate.Get();
  EffectCommon* fx = effects && tpl ? effects->SpawnPooledEffect(tpl) : nullptr;
  if (!fx) return;
  fx->GetTransform()->SetParent(GetTransform(), false);
  fx->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  fx->Spawn();
  starFallEffect = fx;
}

void CustomBullet_StarFallEff::OnDespawn() {
  BulletObject_CS::OnDespawn();
  if (EffectCommon* fx = starFallEffect.Get()) {
    eng::Transform* t = fx->GetTransform();
    // Read while still parented and written back once detached, so the effect stays where the
    // bullet ended.
    const eng::Vec3 p = t->GetPosition();
    t->SetParent(nullptr, false);
    t->SetPosition(p);
    // Its particles end by themselves and the effect's own life recycles it.
    if (auto* ps = fx->GetGameObject()->GetComponentInChildren<eng::ParticleSystem>()) ps->Stop();
  }
  // Forgotten here, so a later despawn can't stop an effect already reused elsewhere.
  starFallEffect = nullptr;
}

void InstallSlowLineReset() {
  // Repeated calls add no second handler.
  static bool installed = false;
  if (installed) return;
  installed = true;
  GameEvents::StageStart.Add([](const StageStartArgs&) {
    CustomBullet_Stage06LSC_SlowLine::SlowLineY = CustomBullet_Stage06LSC_SlowLine::kStartY;
  });
}

}  // namespace qv
