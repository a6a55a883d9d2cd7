#pragma once
// What a spell card's start templates carry: its background (shown at the
// card's start) and its start animations (cut-ins that hide themselves on
// scaled time), plus the mover that curls a part of the boss entry effect.
// All of them are cosmetic: nothing in gameplay waits for them.

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math_types.h"

namespace qv {

class SpellCardBgAnim : public eng::Behaviour {
 public:
  void Show();
  static void Describe(eng::FieldList<SpellCardBgAnim>&) {}
};

class SpellCardStartAnim : public eng::Behaviour {
 public:
  bool autoHide = false;
  float autoHideTime = 0.0f;

  // Hides after the longer of autoHideTime and its animator's state + 0.1 s.
  void Play();
  void Hide();
  float GetHideTime() const { return hideTime_; }
  float GetElapsed() const { return elapsed_; }
  void Step(float dt);
  static void Describe(eng::FieldList<SpellCardStartAnim>& f);

 protected:
  void Update() override;

 private:
  float elapsed_ = 0.0f;
  float hideTime_ = 0.0f;
};

class BossSpawnEffectMover : public eng::Behaviour {
 public:
  float moveSpeed = 0.0f;
  float speedDir = 0.0f;
  float speedDirIncreaseSpeed = 0.0f;
  std::int32_t speedDirIncreaseStartFrame = 0;
  std::int32_t endFrame = 160;

  std::int32_t Counter() const { return counter_; }
  void Step();
  static void Describe(eng::FieldList<BossSpawnEffectMover>& f);

 protected:
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override { Step(); }

 private:
  eng::Vec3 origin_{0.0f};
  float addedAngle_ = 0.0f;
  std::int32_t counter_ = 0;
};

void RegisterSpellCardAnimTypes();

}  // namespace qv
