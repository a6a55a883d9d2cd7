#pragma once
// The stage-flow jobs that run on the stage clock: clearing bullets in a
// growing circle, spawning a template late, the plane's respawn, the game
// over and the dialog after a boss. They sit below the stage sequence and the
// dialog display, so what those do is handed in through StageFlowHooks,
// installed by the play scene.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math_types.h"
#include "engine/template.h"
#include "stg/game_types.h"
#include "stg/logic_task.h"

namespace qv {

struct StageFlowHooks {
  // The stage sequence: game over and stage clear.
  static inline std::function<void()> gameOver;
  static inline std::function<void()> stageClear;
  // Shows the dialog of a key on the play panel; false when it has none.
  static inline std::function<bool(const std::string& key)> startDialog;
  static void Clear() {
    gameOver = nullptr;
    stageClear = nullptr;
    startDialog = nullptr;
  }
};

// Erases enemy bullets inside a circle whose radius grows by a step each tick;
// a task with frames n clears on ticks 1 to n and ends on tick n + 1.
class BulletClearCircleTask : public StageLogicTask {
 public:
  BulletClearCircleTask(eng::Vec2 centre, float startRadius, float radiusStep, std::int32_t frames, bool dropItem,
                        bool includeAll)
      : centre(centre),
        startRadius(startRadius),
        radiusStep(radiusStep),
        frames(frames),
        dropItem(dropItem),
        includeAll(includeAll) {}

  eng::Vec2 centre;
  float startRadius;
  float radiusStep;
  std::int32_t frames;
  bool dropItem;
  bool includeAll;  // also bullets that cannot normally be erased
  float radius = 0.0f;

  // Starts a clear on the running stage.
  static std::shared_ptr<BulletClearCircleTask> Run(eng::Vec2 centre, float startRadius, float radiusStep,
                                                    std::int32_t frames, bool dropItem, bool includeAll);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Clear();
};

// Instantiates a template on its frame and spawns its object when it has one.
class DelayedTemplateSpawnTask : public StageLogicTask {
 public:
  DelayedTemplateSpawnTask(std::shared_ptr<const eng::ObjectTemplate> tpl, std::int32_t spawnFrame)
      : objectTemplate(std::move(tpl)), spawnFrame(spawnFrame) {}

  std::shared_ptr<const eng::ObjectTemplate> objectTemplate;
  std::int32_t spawnFrame;

 protected:
  void OnUpdate() override;
  void OnStop() override;
  void OnFinish() override;
};

// Fifty steps after the last life is lost, the stage sequence's game over.
class GameOverTask : public StageLogicTask {
 public:
  static constexpr std::int32_t kFrame = 50;

 protected:
  void OnUpdate() override;
};

enum class PlayerRespawnReason : std::int32_t { Miss = 0, ReliveAndContinuePlay = 1 };

// Brings a new plane in from below the field: it glides up to the start
// position and stays invincible for a while. A miss also gives the bombs back.
class PlayerRespawnTask : public StageLogicTask {
 public:
  static constexpr std::int32_t kGlideFrames = 60;
  static constexpr std::int32_t kInvincibleFrames = 240;
  static inline const eng::Vec3 kEntryPosition{0.0f, -255.0f, 0.0f};

  PlayerRespawnTask(PlayerCharacter character, std::int32_t respawnFrame, PlayerRespawnReason reason)
      : character(character), respawnFrame(respawnFrame), reason(reason) {}

  PlayerCharacter character;
  std::int32_t respawnFrame;
  PlayerRespawnReason reason;

 protected:
  void OnUpdate() override;
};

enum class PostBattleDialogState : std::int32_t { None = 0, CheckFinish = 1 };

// After a boss is beaten: the defeat is announced at once, the boss's end
// dialog opens on its frame (bombs are refused from then on), and the stage
// clears once no dialog is on screen.
class PostBattleDialogTask : public StageLogicTask {
 public:
  PostBattleDialogTask(std::int32_t dialogFrame, std::string dialogKey)
      : dialogFrame(dialogFrame), dialogKey(std::move(dialogKey)) {}

  std::int32_t dialogFrame;
  std::string dialogKey;
  PostBattleDialogState state = PostBattleDialogState::None;

 protected:
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace qv
