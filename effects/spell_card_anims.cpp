/*
 * Shows and hides spell card objects through their active flag and moves a part of the boss effect
 * along a curve. SpellCardStartAnim times its hiding from Play on, while BossSpawnEffectMover
 * counts fixed updates and starts over at every enable.
 */
#include "effects/spell_card_anims.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/game_object.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "stg/stg_math.h"

namespace qv {

void SpellCardBgAnim::Show() { GetGameObject()->SetActive(true); }

void SpellCardStartAnim::Describe(eng::FieldList<SpellCardStartAnim>& f) {
  f.Add("autoHide", &SpellCardStartAnim::autoHide).Add("autoHideTime", &SpellCardStartAnim::autoHideTime);
}

void SpellCardStartAnim::Play() {
  elapsed_ = 0.0f;
  hideTime_ = autoHideTime;
  // Activation comes before the length is read, because enabling the animator can reset its
  // playback and so change the current state.
  GetGameObject()->SetActive(true);
  if (auto* anim = GetComponent<eng::Animator>()) {
    const float byAnim = anim->GetCurrentStateLength(0) + 0.1f;
    // An autoHideTime of 1.0 with a state of 1.5 seconds hides after 1.6.
    if (byAnim > hideTime_) hideTime_ = byAnim;
  }
}

void SpellCardStartAnim::Hide() { GetGameObject()->SetActive(false); }

void SpellCardStartAnim::Step(float dt) {
  if (!autoHide || hideTime_ <= 0.0f) return;
  elapsed_ += dt;
  if (elapsed_ >= hideTime_) {
    elapsed_ = 0.0f;
    Hide();
  }
}

void SpellCardStartAnim::Update() { Step(eng::Time::DeltaTime()); }

void BossSpawnEffectMover::Describe(eng::FieldList<BossSpawnEffectMover>& f) {
  f.Add("moveSpeed", &BossSpawnEffectMover::moveSpeed)
      .Add("speedDir", &BossSpawnEffectMover::speedDir)
      .Add("speedDirIncreaseSpeed", &BossSpawnEffectMover::speedDirIncreaseSpeed)
      .Add("speedDirIncreaseStartFrame", &BossSpawnEffectMover::speedDirIncreaseStartFrame)
      .Add("endFrame", &BossSpawnEffectMover::endFrame);
}

// Taken once, so every later enable returns to the authored place and not to where the last run
// stopped.
void BossSpawnEffectMover::Awake() { origin_ = GetTransform()->GetLocalPosition(); }

void BossSpawnEffectMover::OnEnable() {
  GetTransform()->SetLocalPosition(origin_);
  addedAngle_ = 0.0f;
  counter_ = 0;
}

void BossSpawnEffectMover::Step() {
  ++counter_;
  // The count rises first, so an endFrame of 160 gives 159 moves.
  if (counter_ >= endFrame) return;
  const eng::Vec2 d = StgMath::AngleToDirection(speedDir + addedAngle_) * moveSpeed;
  GetTransform()->SetLocalPosition(GetTransform()->GetLocalPosition() + eng::Vec3(d.x, d.y, 0.0f));
  // Turning after the move means a new angle first shows one step later.
  if (counter_ > speedDirIncreaseStartFrame) addedAngle_ = std::fmod(addedAngle_ + speedDirIncreaseSpeed, 360.0f);
}

void RegisterSpellCardAnimTypes() {
  ENG_REGISTER_COMPONENT(SpellCardBgAnim);
  ENG_REGISTER_COMPONENT(SpellCardStartAnim);
  ENG_REGISTER_COMPONENT(BossSpawnEffectMover);
}

}  // namespace qv
