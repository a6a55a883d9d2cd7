#pragma once
// The game's scenes by name: "Boot" (the first: one persistent object with
// the game's managers, and the UI root), "Main" (the title), "Game" (the
// play field), "Empty" (between two play scenes) and "ED" (the ending,
// loaded over the play scene).

#include <cstdint>

#include "engine/routine.h"
#include "stg/game_types.h"

namespace eng {
class GameObject;
}

namespace qv {

struct UIRoot;

struct BootScenes {
  static constexpr const char* kBoot = "Boot";
  static constexpr const char* kMain = "Main";
  static constexpr const char* kGame = "Game";
  static constexpr const char* kEmpty = "Empty";
  static constexpr const char* kEnding = "ED";

  static void Register();
  // The UI root with the panels the run flow shows (persistent).
  static UIRoot BuildUI();
  // The boot scene's contents without the game manager, for tests that add
  // their own loader before the manager starts.
  static eng::GameObject* BuildPersistentObject();
  // Adds the game manager (which starts the boot) to the persistent object.
  static void StartBoot(eng::GameObject* persistent);
  // Development: once the title shows, start a Normal run of Velda (or the
  // given character) from stage 1 (or `stage`), as the title menu would. With power above
  // 0 the live plane is held at that power; holdShot keeps the virtual shot
  // key down, as the touch controls' shot toggle would.
  static void StartRunAtTitle(PlayerCharacter character = PlayerCharacter::Velda, std::int32_t power = 0,
                              bool holdShot = false, std::int32_t stage = 1);
};

}  // namespace qv
