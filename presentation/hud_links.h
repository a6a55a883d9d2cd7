#pragma once
// What the HUD and the in-game menus need from the layers above them. The
// menus raise the run's restart, return to the title and continue as events
// that the game flow subscribes to; the saved high score and the focus-loss
// option are read through hooks the boot sets. Main thread only.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/event.h"
#include "stg/game_types.h"

namespace qv {

struct HudLinks {
  // The best saved score of (character, difficulty); unset reads 0.
  static inline std::function<std::int64_t(PlayerCharacter, GameRank)> highScore;
  // Losing focus pauses the game only while this is on.
  static inline std::function<bool()> pauseOnFocusLoss;

  static inline eng::Event<> restartGame;
  static inline eng::Event<> returnToTitle;
  static inline eng::Event<> continueGame;

  static std::int64_t HighScore(PlayerCharacter c, GameRank r) { return highScore ? highScore(c, r) : 0; }
  static bool PauseOnFocusLoss() { return pauseOnFocusLoss ? pauseOnFocusLoss() : true; }
};

// Sounds of the menus, played at once: they play over a paused game, where
// no stage step flushes the queue. Tests listen through the sink.
struct UISound {
  static inline std::function<void(std::string_view)> sink;
  static void Play(std::string_view name);
  // The cursor sound; silent on the touch scheme.
  static void PlaySelect();
};

}  // namespace qv
