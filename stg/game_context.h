#pragma once
// Process-wide state of the program and of the run in progress. Every field
// changes only through its own writer (noted beside it), so the run settings
// keep their values from one run to the next until the menus set them again.
// Scene-bound objects are held as references that read absent once their
// object is gone; every reader checks for absence. Main thread only.

#include <cstdint>
#include <optional>

#include "engine/math_types.h"
#include "engine/object.h"
#include "stg/game_types.h"

namespace qv {

class StageDirector;
class Panel_VirtualButton;
class SharedEffectTemplates;
class BulletFactory;
class BarrageCompiler;
class EmitterFactory;
class EffectFactory;
class EnemyFactory;
class ItemFactory;
class MyPlaneFactory;
class BgCtrlBase;
class MyPlaneObject;
class BossCommonBase;

class GameContext {
 public:
  // Set once by the boot routine; the title music waits for it.
  static inline bool bootComplete = false;
  // Pause, resume and reset of the time controller.
  static inline bool isPaused = false;
  // The play scene's stage clock; set and cleared by the director itself.
  static inline eng::Ref<StageDirector> stageDirector;
  // The on-screen controls panel while it exists.
  static inline eng::Ref<Panel_VirtualButton> touchControls;

  // Published once by the boot loader; they live for the whole process.
  static inline SharedEffectTemplates* sharedEffectTemplates = nullptr;
  static inline BulletFactory* bulletFactory = nullptr;
  static inline BarrageCompiler* barrageCompiler = nullptr;
  static inline EmitterFactory* emitterFactory = nullptr;
  static inline EffectFactory* effectFactory = nullptr;
  static inline EnemyFactory* enemyFactory = nullptr;
  static inline ItemFactory* itemFactory = nullptr;
  static inline MyPlaneFactory* myPlaneFactory = nullptr;

  // The running stage background script.
  static inline eng::Ref<BgCtrlBase> backgroundScript;
  // The live player plane: absent between a death and the respawn.
  static inline eng::Ref<MyPlaneObject> player;
  // Written by the plane every step; keeps its last value while no plane lives.
  static inline eng::Vec3 playerPosition{0.0f, 0.0f, 0.0f};
  static inline eng::Vec2 playerScreenPosition{0.0f, 0.0f};
  // A player bomb is live.
  static inline bool bombActive = false;

  // Run settings: from the run start, or from the replay header in playback.
  static inline MoveControlType moveControl = MoveControlType::Keyboard;
  static inline bool autoPreDeadSpell = false;

  static inline eng::Ref<BossCommonBase> currentBoss;
  static inline bool bossFightActive = false;
  static inline bool dialogActive = false;
  // Set by the replay manager while a replay plays back.
  static inline bool isReplay = false;
  // Set by the replay manager while it records.
  static inline bool isRecordingReplay = false;
  // The stage sequence's state; None outside the play scene. Written by the
  // stage sequence (GameController).
  static inline GameControllerState stageState = GameControllerState::None;
  // The stage sequence's current stage id while it exists; player shots
  // compare it with the stage they were fired in. Written by GameController.
  static inline std::optional<std::int32_t> controllerStageId;

  // Written by the title menus and the replay header.
  static inline bool isPracticeMode = false;
  static inline PracticeMode practiceMode = PracticeMode::Stage;
  static inline GameRank gameRank = GameRank::Easy;
  static inline std::int32_t startStage = 1;

  // Development switch that nothing sets: misses never end the run and
  // bombing needs no bombs.
  static inline bool debugInvincible = false;

  // The live plane's character, else the one chosen in the menu.
  static PlayerCharacter GetCurrentPlaneType();
  // The replay manager is recording.
  static bool IsRecordingReplay() { return isRecordingReplay; }
};

}  // namespace qv
