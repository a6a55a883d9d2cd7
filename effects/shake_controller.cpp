/*
 * Counts a shake down in steps and hands one random offset per step to the registered targets.
 * Requests come in through ScreenShake, which passes them to the current controller; Tick then
 * runs the shake before it compacts the target list. A target knows its own 1-based slot, so
 * removal needs no search and leaves a null behind until compaction. ShakeObject is such a target:
 * it stores its position in BeginShake and adds every offset to that, so offsets do not pile up.
 */
#include "effects/shake_controller.h"

#include <algorithm>

#include "engine/transform.h"
#include "stg/stg_random.h"

namespace qv {

void ShakeController::RequestShake(std::int32_t steps) {
  if (shaking_) {
    // With 10 steps left, a request for 30 raises the count to 30 and a request for 5 changes
    // nothing.
    remaining_ = std::max(remaining_, steps);
    return;
  }
  // Zero means full strength from the first step; the ramp of an earlier shake would otherwise
  // still scale this one.
  ramp_ = 0;
  rampProgress_ = 0;
  remaining_ = steps;
  shaking_ = true;
}

void ShakeController::RequestShakeRamped(std::int32_t steps, std::int32_t rampSteps) {
  if (shaking_) {
    remaining_ = std::max(remaining_, steps);
    return;
  }
  remaining_ = steps;
  ramp_ = rampSteps;
  rampProgress_ = 0;
  shaking_ = true;
}

void ShakeController::AddTarget(IShakeTarget* target) {
  if (!target) return;
  targets_.push_back(target);
  target->SetSlotIndex(static_cast<std::int32_t>(targets_.size()));
  ++liveCount_;
}

void ShakeController::RemoveTarget(IShakeTarget* target) {
  if (!target) return;
  const std::int32_t slot = target->GetSlotIndex();
  // The slot must hold this very target. A second removal finds slot 0 and returns here, so both
  // counts change once.
  if (slot <= 0 || static_cast<std::size_t>(slot) > targets_.size() || targets_[slot - 1] != target) return;
  // Erasing here would shift the later targets away from their slots and from the index loop in
  // UpdateShake.
  targets_[slot - 1] = nullptr;
  target->SetSlotIndex(0);
  ++removedCount_;
  --liveCount_;
}

void ShakeController::Tick() {
  ++steps_;
  UpdateShake();
  CompactTargets();
}

void ShakeController::UpdateShake() {
  if (!shaking_) return;
  // Tested before the count goes down: a request for 3 steps gives three offsets, and the fourth
  // step ends the shake.
  if (remaining_ <= 0) {
    shaking_ = false;
    for (IShakeTarget* t : targets_) {
      if (t && t->IsShaking()) {
        t->SetShaking(false);
        t->EndShake();
      }
    }
    return;
  }
  --remaining_;
  float x = EffectRandom::Range(-kMaxOffset, kMaxOffset);
  float y = EffectRandom::Range(-kMaxOffset, kMaxOffset);
  // A ramp of 4 scales the first offsets by 0.25, 0.5, 0.75 and 1; later ones stay at full
  // strength.
  if (ramp_ > 0 && rampProgress_ < ramp_) {
    ++rampProgress_;
    const float k = static_cast<float>(rampProgress_) / static_cast<float>(ramp_);
    x *= k;
    y *= k;
  }
  // Index loop: a target's handlers may register new targets.
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    IShakeTarget* t = targets_[i];
    if (!t) continue;
    if (!t->IsShaking()) {
      t->SetShaking(true);
      t->BeginShake();
    }
    t->ApplyOffset({x, y});
  }
}

void ShakeController::CompactTargets() {
  if (removedCount_ <= 0) return;
  std::erase(targets_, nullptr);
  removedCount_ = 0;
  // Erasing moved the targets behind each gap: in [A, null, C], C goes from slot 3 to slot 2.
  for (std::size_t i = 0; i < targets_.size(); ++i) targets_[i]->SetSlotIndex(static_cast<std::int32_t>(i + 1));
}

void ScreenShake::Shake(std::int32_t steps) {
  if (ShakeController* c = ShakeController::Current()) c->RequestShake(steps);
}

void ScreenShake::ShakeRamped(std::int32_t steps, std::int32_t rampSteps) {
  if (ShakeController* c = ShakeController::Current()) c->RequestShakeRamped(steps, rampSteps);
}

// ---- ShakeObject ----

void ShakeObject::Describe(eng::FieldList<ShakeObject>& f) {
  f.Add("shakeSpace", &ShakeObject::shakeSpace)
      .Add("offsetMultiplier", &ShakeObject::offsetMultiplier)
      .Add("offsetLimit", &ShakeObject::offsetLimit)
      .Add("offsetLimitDistance", &ShakeObject::offsetLimitDistance);
}

void ShakeObject::Register() {
  if (registered_) return;
  if (ShakeController* c = ShakeController::Current()) {
    c->AddTarget(this);
    // Set only when a controller took the target, so Start can try again after an OnEnable that
    // found none.
    registered_ = true;
  }
}

void ShakeObject::Unregister() {
  if (ShakeController* c = ShakeController::Current()) c->RemoveTarget(this);
  registered_ = false;
}

void ShakeObject::SetPos(const eng::Vec3& p) {
  if (shakeSpace == ShakeSpace::Local)
    GetTransform()->SetLocalPosition(p);
  else
    GetTransform()->SetPosition(p);
}

void ShakeObject::BeginShake() {
  base_ = shakeSpace == ShakeSpace::Local ? GetTransform()->GetLocalPosition() : GetTransform()->GetPosition();
  onShakeBegan.Invoke();
}

void ShakeObject::ApplyOffset(eng::Vec2 offset) {
  float x = offset.x * offsetMultiplier;
  float y = offset.y * offsetMultiplier;
  if (offsetLimit) {
    // std::clamp needs a low bound no higher than the high one, so the limit distances must not be
    // negative.
    x = std::clamp(x, -offsetLimitDistance.x, offsetLimitDistance.x);
    y = std::clamp(y, -offsetLimitDistance.y, offsetLimitDistance.y);
  }
  SetPos(base_ + eng::Vec3{x, y, 0.0f});
  onOffsetApplied.Invoke();
}

void ShakeObject::EndShake() {
  SetPos(base_);
  onShakeEnded.Invoke();
}

}  // namespace qv
