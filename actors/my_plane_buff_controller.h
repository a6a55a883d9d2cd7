#pragma once
// The plane's star-gauge buffs. A full gauge starts the buff its colour
// selects; what each buff does while it runs grows here with the buffs.

#include <cstdint>
#include <optional>

#include "stg/item_types.h"
#include "engine/behaviour.h"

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

  std::optional<StarShardColor> RunningBuff() const { return running_; }
  std::int32_t FramesLeft() const { return framesLeft_; }

 private:
  std::optional<StarShardColor> running_;
  std::int32_t framesLeft_ = 0;
};

}  // namespace qv
