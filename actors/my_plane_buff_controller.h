#pragma once
// The plane's star-gauge buffs. A full gauge (GameEvents::StarGaugeFull)
// starts the buff its colour selects on the live plane's controller; the
// running buff counts down its frames.

#include <cstdint>
#include <optional>

#include "engine/behaviour.h"
#include "stg/game_events.h"
#include "stg/item_types.h"

namespace qv {

class MyPlaneBuffController : public eng::Behaviour {
 public:
  static constexpr std::int32_t RedFrames = 600;
  static constexpr std::int32_t GreenFrames = 420;
  static constexpr std::int32_t BlueFrames = 600;

  // The buff of the gauge's colour; a running buff of the same kind goes on
  // unchanged. Counts a border when the stage has a quota.
  void StartBuff();
  // Ends the running buff and empties the gauge.
  void ClearBuff();
  // The running buff's per-step count; every plane life state calls it.
  void UpdateBuff() {}
  // The green shield takes a hit (or a bomb press) in the plane's place.
  void AbsorbHit() {}
  // A running buff ends, paying its bonus when asked.
  void EndBuff(bool payBonus) {}

  std::optional<StarShardColor> RunningBuff() const { return running_; }
  std::int32_t FramesLeft() const { return framesLeft_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Event<const StarGaugeFullArgs&>::HandlerId gaugeHandler_ = 0;
  std::optional<StarShardColor> running_;
  std::int32_t framesLeft_ = 0;
};

}  // namespace qv
