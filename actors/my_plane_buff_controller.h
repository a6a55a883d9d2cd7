#pragma once
// The plane's star-gauge buffs. A full gauge (GameEvents::StarGaugeFull)
// starts the buff of the last shard's colour on the live plane's controller.
// A buff that runs its time, or still runs at stage clear, pays its bonus and
// raises the point multiplier; one cut short by a hit or spent as a shield
// pays nothing.

#include <cstdint>

#include "engine/behaviour.h"
#include "stg/game_events.h"
#include "stg/item_types.h"

namespace qv {

class MyPlaneBuffController : public eng::Behaviour {
 public:
  static constexpr std::int32_t RedFrames = 600;
  static constexpr std::int32_t GreenFrames = 420;
  static constexpr std::int32_t BlueFrames = 600;
  static constexpr std::int64_t RedBonus = 5120000;
  static constexpr std::int64_t GreenBonus = 1000000;

  // What the plane does for a spent shield (erase bullets around, a short
  // invincibility); the plane installs it.
  void (*onShieldSpent)(MyPlaneBuffController* self) = nullptr;

  static std::int32_t DurationOf(StarBuffType type);
  // The buff of the gauge's colour unless it runs already; counts a border
  // when the stage has a quota.
  void StartBuff();
  void BeginBuff(StarBuffType type);
  // Once per plane step.
  void UpdateBuff();
  // Stage clear: the bonus when award, then the buff ends.
  void EndBuff(bool award);
  // A hit or a death: ends without bonus and empties the gauge.
  void ClearBuff();
  // The shield takes the hit (or the bomb key): no bonus.
  void AbsorbHit();
  static void AwardBuffBonus(StarBuffType type);

  StarBuffType GetBuffType() const { return buffType_; }
  // elapsed / duration; 0 without a buff.
  float GetBuffProgress() const;
  std::int32_t GetElapsed() const { return elapsed_; }
  std::int32_t GetDuration() const { return duration_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Event<const StarGaugeFullArgs&>::HandlerId gaugeHandler_ = 0;
  StarBuffType buffType_ = StarBuffType::None;
  std::int32_t duration_ = 0;
  std::int32_t elapsed_ = 0;
};

}  // namespace qv
