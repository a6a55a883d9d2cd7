#pragma once
// The stage-flow jobs that run on the stage clock: the bosses' arrival and
// the last-spell form's, clearing bullets in a growing circle, spawning a
// template late, the plane's respawn, the game over and the dialog after a
// boss. They sit below the stage sequence and the
// dialog display, so what those do is handed in through StageFlowHooks,
// installed by the play scene.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/template.h"
#include "stg/game_types.h"
#include "stg/logic_task.h"

namespace qv {

class BaseObject;
struct BarrageProfile;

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

// A field of a component on a template's root object, read from the
// template itself (the boss's start position, an effect's frames), so a task
// knows it before anything is instantiated. Null when no root component has it.
const eng::Json* TemplateRootField(const eng::ObjectTemplate& tpl, std::string_view field,
                                   std::string_view componentType = {});

// The component on a stage boss that takes its last-spell form's templates.
// The boss spawn task hands them over before the boss is initialised.
class LastSpellReceiver : public eng::Behaviour {
 public:
  virtual void SetupLastSpell(std::shared_ptr<const eng::ObjectTemplate> form,
                              std::shared_ptr<const eng::ObjectTemplate> lifeHolder) = 0;
};

// Instantiates a boss with its life holder as a child, hands a final boss its
// last-spell templates, then initialises and spawns it. Null when the
// template has no play-field object.
BaseObject* SpawnBossFromTemplates(const eng::ObjectTemplate& boss, const eng::ObjectTemplate* lifeHolder,
                                   std::shared_ptr<const eng::ObjectTemplate> lscForm = nullptr,
                                   std::shared_ptr<const eng::ObjectTemplate> lscLifeHolder = nullptr);

enum class BossSpawnState : std::int32_t { Normal = 0, WaitBossFinish = 1, SpawnAfterBossFighting = 2, Release = 3 };

// Brings a stage's mid-boss or boss in on its start frame. The final boss
// waits for a running fight to end and then comes 60 + lead steps later, its
// spawn effect `lead` steps before it. A task moved past its frame ends
// without a boss.
class BossSpawnTask : public StageLogicTask {
 public:
  BossSpawnTask(std::shared_ptr<const eng::ObjectTemplate> boss, std::shared_ptr<const eng::ObjectTemplate> lifeHolder,
                std::int32_t startFrame, bool isFinal)
      : bossTemplate(std::move(boss)), lifeTemplate(std::move(lifeHolder)), startFrame(startFrame), isFinal(isFinal) {}
  void SetLastSpell(std::shared_ptr<const eng::ObjectTemplate> form,
                    std::shared_ptr<const eng::ObjectTemplate> lifeHolder) {
    lscTemplate = std::move(form);
    lscLifeTemplate = std::move(lifeHolder);
  }

  std::shared_ptr<const eng::ObjectTemplate> bossTemplate;
  std::shared_ptr<const eng::ObjectTemplate> lifeTemplate;
  std::int32_t startFrame;
  bool isFinal;
  std::shared_ptr<const eng::ObjectTemplate> lscTemplate;
  std::shared_ptr<const eng::ObjectTemplate> lscLifeTemplate;
  std::int32_t afterFightDelay = 60;
  eng::Vec2 spawnPosition{0.0f, 0.0f};
  std::int32_t lead = 0;
  BossSpawnState state = BossSpawnState::Normal;
  std::int32_t waitCounter = 0;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void SpawnEffect();
  void SpawnBoss();
};

// A last-spell form's arrival: its entry barrage at its start position on
// frame F, the form itself 60 steps later.
class LastSpellSpawnTask : public StageLogicTask {
 public:
  static constexpr std::int32_t kBossDelay = 60;
  LastSpellSpawnTask(std::shared_ptr<const eng::ObjectTemplate> form,
                     std::shared_ptr<const eng::ObjectTemplate> lifeHolder, std::int32_t effectFrame);

  std::shared_ptr<const eng::ObjectTemplate> formTemplate;
  std::shared_ptr<const eng::ObjectTemplate> lifeTemplate;
  std::int32_t effectFrame;
  std::int32_t bossFrame;
  std::shared_ptr<const BarrageProfile> effectBarrage;
  eng::Vec2 position{0.0f, 0.0f};
  // Makes the form instead of the templates (tests and tools).
  std::function<BaseObject*()> make;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnFinish() override;

 private:
  void PlayEffectBarrage();
};

}  // namespace qv
