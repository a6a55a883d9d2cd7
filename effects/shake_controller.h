#pragma once
// The stage's screen shake, stepped once per stage step after the objects and
// logic tasks. Each shaking step draws one offset from EffectRandom (never the
// gameplay generator, so replays are the same with shake on or off) and hands
// it to every registered target.

#include <cstdint>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/fields.h"
#include "engine/math_types.h"

namespace qv {

class IShakeTarget {
 public:
  virtual ~IShakeTarget() = default;
  // 1-based slot in the controller's list; 0 when not registered.
  virtual std::int32_t GetSlotIndex() const = 0;
  virtual void SetSlotIndex(std::int32_t slot) = 0;
  virtual bool IsShaking() const = 0;
  virtual void SetShaking(bool shaking) = 0;
  virtual void BeginShake() = 0;
  virtual void ApplyOffset(eng::Vec2 offset) = 0;
  virtual void EndShake() = 0;
};

class ShakeController {
 public:
  static constexpr float kMaxOffset = 3.5f;

  ShakeController() = default;
  ShakeController(const ShakeController&) = delete;
  ShakeController& operator=(const ShakeController&) = delete;

  // The running stage's controller (set by the stage clock), or null.
  static ShakeController* Current() { return current_; }
  static void SetCurrent(ShakeController* c) { current_ = c; }

  // A request during a shake only ever extends it; the ramp stays.
  void RequestShake(std::int32_t steps);
  void RequestShakeRamped(std::int32_t steps, std::int32_t rampSteps);

  void AddTarget(IShakeTarget* target);
  // Leaves an empty slot until the next compaction.
  void RemoveTarget(IShakeTarget* target);

  void Tick();
  std::int64_t StepCount() const { return steps_; }

  bool IsShaking() const { return shaking_; }
  std::int32_t RemainingSteps() const { return remaining_; }
  std::int32_t Ramp() const { return ramp_; }
  std::int32_t LiveCount() const { return liveCount_; }
  std::size_t SlotCount() const { return targets_.size(); }

 private:
  void UpdateShake();
  void CompactTargets();

  static inline ShakeController* current_ = nullptr;

  std::vector<IShakeTarget*> targets_;
  std::int32_t removedCount_ = 0;
  std::int32_t liveCount_ = 0;
  bool shaking_ = false;
  std::int32_t remaining_ = 0;
  std::int32_t ramp_ = 0;
  std::int32_t rampProgress_ = 0;
  std::int64_t steps_ = 0;
};

// What bombs, boss deaths and barrage events call; nothing without a stage.
class ScreenShake {
 public:
  static void Shake(std::int32_t steps);
  static void ShakeRamped(std::int32_t steps, std::int32_t rampSteps);
};

// Moves its own object by the shake offset, from the position it had when
// the shake began.
class ShakeObject : public eng::Behaviour, public IShakeTarget {
 public:
  enum class ShakeSpace : std::int32_t { World = 0, Local = 1 };

  ShakeSpace shakeSpace = ShakeSpace::World;
  float offsetMultiplier = 1.0f;
  bool offsetLimit = false;
  eng::Vec2 offsetLimitDistance{100.0f, 100.0f};

  eng::Event<> onShakeBegan;
  eng::Event<> onOffsetApplied;
  eng::Event<> onShakeEnded;

  void Register();
  void Unregister();
  bool IsRegistered() const { return registered_; }

  std::int32_t GetSlotIndex() const override { return slot_; }
  void SetSlotIndex(std::int32_t slot) override { slot_ = slot; }
  bool IsShaking() const override { return shaking_; }
  void SetShaking(bool shaking) override { shaking_ = shaking; }
  void BeginShake() override;
  void ApplyOffset(eng::Vec2 offset) override;
  void EndShake() override;

  static void Describe(eng::FieldList<ShakeObject>& f);

 protected:
  void Start() override { Register(); }
  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }
  void OnDestroy() override { Unregister(); }

 private:
  void SetPos(const eng::Vec3& p);

  bool registered_ = false;
  eng::Vec3 base_{0.0f};
  std::int32_t slot_ = 0;
  bool shaking_ = false;
};

}  // namespace qv
