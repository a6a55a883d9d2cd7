#pragma once
// The boss body and the boss fight sequencer. A spawned boss is published as
// GameContext::currentBoss until it despawns or is destroyed; only the boss
// that is still published clears the fight state, so a boss that leaves while
// the next one already fights takes nothing of the newcomer's with it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "barrage/barrage_profile.h"
#include "barrage/stage_flow_tasks.h"
#include "data/profiles.h"
#include "engine/anim/animator.h"
#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "stg/damage_info.h"
#include "stg/enemy_object.h"
#include "stg/game_types.h"

namespace qv {

class BossBarrageCtrlBase;
class BossCommonBase;
class DropItemCtrl;

enum class BossAnimState : std::int32_t { Idle = 0, Move = 1, Attack = 2 };
enum class BossFightState : std::int32_t { None = 0, Dialog = 1, Prepare = 2, StartBarrage = 3, EndBarrage = 4 };

// What the fight shows and plays beyond the play field: bars, banner, music,
// circles, shake, dialogs. The presentation installs one; without it every
// call is skipped and the fight runs the same.
class BossPresentation {
 public:
  virtual ~BossPresentation() = default;
  // Status bar in double (two attacks) or single mode, life icons to come.
  virtual void ShowLife(bool twoAttacks, std::int32_t lifeIconsLeft) {}
  virtual void SetLife(float ratio1, float ratio2) {}
  virtual void SetTimeVisible(bool visible) {}
  virtual void SetTimeFrames(std::int32_t frames) {}
  virtual void HideStatusBar() {}
  virtual void ShowSpellCard(const std::string& title, const std::string& key) {}
  virtual void SetSpellCardBonus(std::int32_t bonus) {}
  virtual void SetSpellCardFailed(bool failed) {}
  virtual void HideSpellCard() {}
  virtual void ShowMagicCircle(BossCommonBase* boss) {}
  virtual void SetSpellCircle(BossCommonBase* boss, bool shown) {}
  virtual void SetBackFire(BossCommonBase* boss, bool playing) {}
  virtual void PlayBossBGM(const std::string& name) {}
  virtual void StopAllMusic(bool fade) {}
  virtual void Shake(std::int32_t frames) {}
  virtual void ShowSpellCardBonus(std::int64_t bonus) {}
  // Starts the pre-battle dialog of the boss's dialog stage; false when it
  // has none.
  virtual bool StartBeginDialog(BossCommonBase* boss) { return false; }
  // The same for a mid-boss that opens its fight with a dialog.
  virtual bool StartMidBeginDialog(BossCommonBase* boss) { return false; }
  // The stage flow's post-battle dialog task (frame, dialog key).
  virtual void StartPostBattleDialog(std::int32_t frame, const std::string& key) {}

  static inline BossPresentation* installed = nullptr;
};

// Spell card titles come from the spell card catalog, which the data layer
// installs here; an empty title until then.
struct SpellCardTitles {
  static inline std::string (*lookup)(const std::string& key, GameRank rank) = nullptr;
  static std::string Get(const std::string& key, GameRank rank) { return lookup ? lookup(key, rank) : std::string(); }
};

// One life bar: one or two attacks, and what it drops when shot down.
class BossLife : public eng::Behaviour {
 public:
  eng::Ref<BossBarrageCtrlBase> barrage1;
  eng::Ref<BossBarrageCtrlBase> barrage2;
  static void Describe(eng::FieldList<BossLife>& f);
  bool IsDouble() const;
  DropItemCtrl* GetDrops() const;
};

class BossLifeHolder : public eng::Behaviour {
 public:
  std::vector<eng::Ref<BossLife>> lifes;
  GameRank rank = GameRank::Easy;
  // Replaces the authored hit points and time limits by position.
  std::shared_ptr<const BossLifeProfile> lifeProfile;
  // The same, as authored in a template; read when lifeProfile is not set.
  eng::ResourceRef<BossLifeProfile> lifeProfilePath;
  static void Describe(eng::FieldList<BossLifeHolder>& f);
  const BossLifeProfile* GetLifeProfile();
};

class BossObject : public EnemyObject {
 public:
  bool m_DefaultMoveAnimIsLeft = false;
  bool m_DontFlipWhenNotMove = false;
  // Plays the poses; none leaves the sprite as it is.
  eng::Ref<eng::Animator> anim;

  BossAnimState animState = BossAnimState::Idle;
  bool isDead = false;
  float moveSpeed = 0.0f;
  float moveAccel = 0.0f;
  eng::Vec2 velocity{0.0f, 0.0f};
  eng::Vec2 targetPosition{0.0f, 0.0f};
  bool flipped = false;

  void MoveTo(eng::Vec2 point, float speed);
  // Arrives in about n steps; n of 0 or less arrives at once.
  void MoveToInFrames(eng::Vec2 point, std::int32_t n);
  float GetMoveSpeed() const { return moveSpeed; }
  void SetMoveSpeed(float s) { moveSpeed = s; }
  eng::Vec2 GetTargetPosition() const { return targetPosition; }
  void SetTargetPosition(eng::Vec2 p) { targetPosition = p; }
  void Hover(std::int32_t period) { HoverWith(period, 0.5f); }
  void HoverSlow(std::int32_t period) { HoverWith(period, 0.3f); }
  // Rectangles are (xMin, yMin, width, height).
  void RandomMoveInRect(float speed, eng::Vec4 rect);
  void RandomMoveEvery(std::int32_t n, float speed, eng::Vec4 rect);
  void RandomMoveInRectRing(float speed, eng::Vec4 rect, float min, float max);
  void RandomMoveInRingEvery(std::int32_t n, float speed, eng::Vec4 rect, float min, float max);
  virtual void SetAnimState(BossAnimState s);
  void SetFlipX(bool flip) override;
  void MarkDead() { isDead = true; }
  void ClearDead() { isDead = false; }
  // Removes what the enemy side put on the field (stage and player emitters stay).
  void ClearField(bool clearBullets, bool bulletsLeaveItems, bool removeChargeEffects);

  void CheckPlayerBulletHits(ObjList<MyBulletObjectBase>& playerBullets) override;
  virtual void TakeDamage(const DamageInfo& info) {}
  virtual bool IsAlive() const { return IsSpawned(); }
  void SetCollisionDisabled(bool v) { collisionDisabled_ = v; }
  bool IsCollisionDisabled() const override { return collisionDisabled_; }

 protected:
  BossObject() = default;
  void OnSpawn() override;
  void OnDespawn() override;
  void OnDestroyed() override;
  void OnUpdate() override;

 private:
  void HoverWith(std::int32_t period, float speed);
  void UpdateMovement();
  void UpdateMoveAnimation();
  bool collisionDisabled_ = false;
};

// The hand-over to a last-spell form: how to make the form (with its life
// holder) once the spawn task's time comes.
class BossLSC : public LastSpellReceiver {
 public:
  // The form and its life holder, as the stage data names them.
  std::shared_ptr<const eng::ObjectTemplate> formTemplate;
  std::shared_ptr<const eng::ObjectTemplate> lifeTemplate;
  // Or a maker of the form, for fights built in code.
  std::function<BossCommonBase*()> lscTemplate;
  bool HasLastSpellCard() const { return bool(lscTemplate) || (formTemplate && lifeTemplate); }
  void SetupLastSpell(std::shared_ptr<const eng::ObjectTemplate> form,
                      std::shared_ptr<const eng::ObjectTemplate> lifeHolder) override {
    formTemplate = std::move(form);
    lifeTemplate = std::move(lifeHolder);
  }
  // Starts the spawn task: the form appears `frame` + 60 steps from now.
  void SpawnLastSpellCard(std::int32_t frame);
  static void Describe(eng::FieldList<BossLSC>&) {}
};

// Which of the three fight sequences a boss class runs, with its values.
enum class BossSequence : std::int32_t { Main = 0, Mid = 1, LastSpell = 2 };
enum class MidBossEnding : std::int32_t { Vanish = 0, Exit = 1 };

class BossCommonBase : public BossObject {
 public:
  std::string m_BGMName;
  eng::Vec2 m_StartPosition{0.0f, 0.0f};
  // The bursts of the defeat (effect templates); either may be unset.
  eng::ResourceRef<eng::ObjectTemplate> m_EndEffect_Small;
  eng::ResourceRef<eng::ObjectTemplate> m_EndEffect_Big;
  static void Describe(eng::FieldList<BossCommonBase>& f);

  BossSequence sequence = BossSequence::Main;
  MidBossEnding midEnding = MidBossEnding::Vanish;
  eng::Vec2 startDestPosition{0.0f, 112.0f};
  std::int32_t startMoveFrameTime = 100;
  // The post-battle dialog's key; empty for none.
  std::string endDialogKey;
  // The stage whose boss dialogs this boss speaks; 0 for none.
  std::int32_t dialogStageId = 0;
  // A mid-boss that opens its fight with the mid-boss dialog of its dialog
  // stage, starts its back fire then, and moves to each next attack at once.
  bool midEntryDialog = false;
  // The main and last-spell sequences' per-class values (the last main
  // stage's boss changes them): the lead the last spell is spawned with and
  // whether all music fades out first; the step of the defeat's big effect
  // and post-battle task, the task's frame, whether it opens the end dialog,
  // and a half-speed slow motion from the defeat's first step.
  std::int32_t lastSpellLead = 100;
  bool lastSpellInSilence = false;
  std::int32_t defeatEndStep = 120;
  std::int32_t postBattleTaskFrame = 150;
  bool postBattleDialog = true;
  bool defeatInSlowMotion = false;
  static constexpr float kDefeatSlowScale = 0.5f;
  static constexpr float kDefeatSlowSeconds = 5.0f;

  std::vector<BossBarrageCtrlBase*> barrageList;
  std::int32_t barrageIndex = 0;
  std::int32_t stateFrame = 0;
  std::int32_t firstDelay = 120;
  BossFightState fightState = BossFightState::None;
  bool isDamageable = false;
  bool hasLastSpellCard = false;

  void SetLifeHolder(BossLifeHolder* holder) { lifeHolder_ = holder; }
  BossLifeHolder* GetLifeHolder() const { return lifeHolder_.Get(); }
  BossBarrageCtrlBase* CurrentBarrage() const;
  bool IsLastBarrage() const { return barrageIndex >= std::int32_t(barrageList.size()) - 1; }
  bool IsNextBarrageSpellCard() const;
  bool IsInSpellCard() const;
  bool IsAlive() const override;
  void TakeDamage(const DamageInfo& info) override;
  bool IsLastSpellCardUnlocked() const;
  void PlayBossBGM();
  void StartDefeatDrift();
  // The effect and its shake when the template is there; the sound always.
  void PlaySmallEndEffect() { PlayEndEffect(m_EndEffect_Small, 25); }
  void PlayBigEndEffect() { PlayEndEffect(m_EndEffect_Big, 50); }
  void SetDamageable(bool v) { isDamageable = v; }
  // From the attack's end, after the field was cleared.
  void OnBarrageEnded(bool defeated);
  void SetCurrentLife(std::int32_t n);
  void ShowFirstLife() { SetCurrentLife(0); }
  void UpdateHPBar();
  void UpdateTimerDisplay(bool show);
  BossLife* GetCurrentLife() const { return currentLife_.Get(); }
  void Recycle() override { DestroySelf(); }

 protected:
  BossCommonBase() = default;
  void OnPreInitialize() override;
  void OnInitialized() override;
  // Bosses that override these call the base versions.
  void OnSpawn() override;
  void OnDespawn() override;
  void OnDestroyed() override;
  void OnUpdate() override;
  // The last-spell form's first step: its back fire.
  virtual void OnLastSpellEntry();

 private:
  // Starts the attack at barrageIndex: state frame back to 0, fight state StartBarrage.
  void StartCurrentBarrage();
  void UpdateCurrentBarrage();
  void RunMain();
  void RunMid();
  void RunLastSpell();
  void RunAttacks();
  void StartNextBarrage();
  void RunDefeat();
  void Leave();
  void PlayEndEffect(const eng::ResourceRef<eng::ObjectTemplate>& effect, std::int32_t shake);
  void StartMidFight();
  BossLife* FindLifeOfBarrage(std::int32_t n) const;
  bool broken_ = false;
  eng::Ref<BossLifeHolder> lifeHolder_;
  eng::Ref<BossLife> currentLife_;
};

// A last-spell form: the barrage it enters with, played at its start position
// before it appears.
class BossLSCBase : public BossCommonBase {
 public:
  eng::ResourceRef<BarrageProfile> spawnEffBarrage;
  static void Describe(eng::FieldList<BossLSCBase>& f);

 protected:
  BossLSCBase() { sequence = BossSequence::LastSpell; }
};

// The framework's components that templates name.
void RegisterBossTypes();

}  // namespace qv
