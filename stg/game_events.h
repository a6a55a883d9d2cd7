#pragma once
// Events by which the stage flow, the bosses and the spell cards tell the save
// store and the touch controls what happened. Handlers run at once, on the
// main thread, inside the raiser's call, in the order they subscribed.

#include <cstdint>
#include <string>

#include "engine/event.h"

namespace qv {

struct StageStartArgs {
  std::int32_t stageID = 0;
};
struct BossSpawnArgs {};
struct BossDefeatedArgs {};
struct BossSpellStartArgs {
  std::string spellID;  // spell card key
};
struct BossSpellGetBonusArgs {
  std::string spellID;
};
struct PlayEDStartArgs {};

// Subscribe with Add (it returns the id to unsubscribe with Remove) and raise
// with Invoke; raising an event nobody listens to does nothing.
class GameEvents {
 public:
  static inline eng::Event<const StageStartArgs&> StageStart;
  static inline eng::Event<const BossSpawnArgs&> BossSpawn;
  static inline eng::Event<const BossDefeatedArgs&> BossDefeated;
  static inline eng::Event<const BossSpellStartArgs&> BossSpellStart;
  static inline eng::Event<const BossSpellGetBonusArgs&> BossSpellGetBonus;
  static inline eng::Event<const PlayEDStartArgs&> PlayEDStart;
};

}  // namespace qv
