#pragma once
// Events by which lower code tells higher code what happened without knowing
// it: the stage flow, the bosses and the spell cards tell the save store and
// the touch controls; the player status tells the HUD and the plane's buffs;
// the time controller tells the music. Handlers run at once, on the main
// thread, inside the raiser's call, in the order they subscribed.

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
struct PauseChangedArgs {
  bool paused = false;
};
// Which counters of the player status a setter changed.
enum class PlayerStatusField : std::int32_t {
  All,          // every counter and the star gauge (a continue)
  Lives,        // lives and life fragments
  Spellcards,   // bombs and bomb fragments
  Border,       // last-spell marks lit
  BorderQuota,  // the stage's last-spell quota; shown only while the HUD shows
  Power,
  MaxPoint,
  Graze,
  StarFill,  // star points
  StarType,  // the star gauge's colour
};
struct PlayerStatusChangedArgs {
  PlayerStatusField field = PlayerStatusField::All;
};
struct StarGaugeFullArgs {};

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
  // The time controller paused or resumed the game.
  static inline eng::Event<const PauseChangedArgs&> PauseChanged;
  static inline eng::Event<const PlayerStatusChangedArgs&> PlayerStatusChanged;
  // Star points reached the top while a plane lives.
  static inline eng::Event<const StarGaugeFullArgs&> StarGaugeFull;
};

}  // namespace qv
