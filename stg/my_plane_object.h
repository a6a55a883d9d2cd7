#pragma once
// Base of the player plane. At most one lives at a time; while spawned it is
// registered in the stage's plane list and published as GameContext::player,
// and it publishes its world and screen position every step. It owns
// movement, focus visuals, invincibility, the collision check, the hit and
// the death-bomb window, death and the respawn glide; shooting, bombing and
// the buffs come with the character planes above it, through the hooks below.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/event.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "stg/base_object.h"
#include "stg/game_types.h"
#include "stg/obj_list.h"
#include "stg/plane_input_reader.h"
#include "stg/stg_collider.h"

namespace eng {
class Animator;
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace qv {

class StageRegistry;
class BulletObject;
class EnemyObject;
class ItemObject;

class MyPlaneBuffController;

enum class PlaneLifeState : std::int32_t { Alive = 0, PreDead = 1, Dead = 2 };
enum class MoveAnimState : std::int32_t { Idle = 0, MoveLeft = 1, MoveRight = 2 };

// What the replay side tells the plane about hits. Installed by the replay
// manager; with nothing installed there is no playback gate and nothing is
// recorded.
struct PlaneHitRecord {
  // During playback of a stage whose record has a hit-frame list: whether the
  // current stage frame is in it. Nullopt otherwise: no list (absent, not
  // empty) or no playback, and then contacts count as they happen.
  static inline std::function<std::optional<bool>()> recordedHitThisFrame;
  // Whenever the plane is hit (the recorder keeps the frame while recording).
  static inline std::function<void()> recordHit;
};

// The move animation's state change: which state to play and from what
// normalised time, given the request, the current state and its time t.
struct MoveAnimChoice {
  const char* state;
  float from;
};
MoveAnimChoice ChooseMoveAnim(MoveAnimState request, std::string_view current, float t, bool smooth);
// Plays the chosen state on the animator (if any) and shows it at once.
void PlayMoveAnim(eng::Animator* animator, MoveAnimState request, bool smooth);

struct PlaneDeathArgs {
  PlayerCharacter character = PlayerCharacter::Velda;
  eng::Vec3 position{0.0f, 0.0f, 0.0f};
  // No life was left (and no debug invincibility): the run is over.
  bool gameOver = false;
};

class MyPlaneObject : public BaseObject_MultiAlpha {
 public:
  static constexpr std::int32_t kDeathBombFrames = 19;
  static constexpr float kSweepMinMoveSqr = 26.01f;  // 5.1 units
  static constexpr float kSweepLead = 5.0f;

  // After a death, inside the dying plane's own step: the stage flow starts
  // the respawn or the game over; the death effects subscribe too.
  static inline eng::Event<const PlaneDeathArgs&> PlaneDied;

  // ---- template fields ----
  eng::Ref<eng::SpriteRenderer> spRenderer;
  eng::Ref<eng::Animator> anim;
  eng::Ref<eng::SpriteRenderer> spHitPoint;
  eng::Ref<eng::GameObject> slowEffectObj;
  bool useSmoothReverseMoveAnim = false;

  // ---- run-time state ----
  MoveAnimState moveAnimState = MoveAnimState::Idle;
  PlaneLifeState lifeState = PlaneLifeState::Alive;
  float focusedSpeed = 2.0f;
  float normalSpeed = 4.5f;
  eng::Vec3 prevPosition{0.0f, 0.0f, 0.0f};
  bool isInvincible = false;
  std::int32_t invincibleFrames = 0;
  bool blinkWhenInvincible = true;
  bool blinkDimmed = false;
  std::int32_t preDeadFrames = 0;
  PlaneInputReader inputReader;
  // Power level at the last refresh, 1 to 4.
  std::int32_t powerLevel = 1;
  // The star-gauge buff controller among the plane's child components.
  eng::Ref<MyPlaneBuffController> buffController;
  bool isGliding = false;
  float glideSpeed = 0.0f;
  float glideDecel = 0.0f;
  eng::Vec2 glideTarget{0.0f, 0.0f};

  static void Describe(eng::FieldList<MyPlaneObject>& f);

  virtual PlayerCharacter GetCharacter() const = 0;
  // Once per stage step in the collision pass, for the first registered
  // plane only. May despawn and recycle objects (blanking their slots) but
  // never adds to or removes from the lists it is given.
  virtual void CheckCollisions(ObjList<BulletObject>& enemyBullets, ObjList<EnemyObject>& enemies,
                               ObjList<ItemObject>& items);
  virtual void OnHit();
  virtual void SetMoveAnimState(MoveAnimState state);
  virtual void OnStageClear();
  virtual void OnStageStart();

  bool IsAlive() const { return lifeState == PlaneLifeState::Alive; }
  // No dialog runs and the plane is alive.
  bool CanAct() const;
  void StartGlideTo(eng::Vec2 target, std::int32_t frames);
  // Overwrites a running count.
  void SetInvincible(std::int32_t frames, bool blink);
  bool IsInvincible() const { return isInvincible; }
  void ClearInvincibility();
  // Sets the position and prevPosition alike, so no sweep follows.
  void SetPositionImmediate(const eng::Vec3& position);
  // Takes the power level from the player status; a rise queues its sound.
  void RefreshPowerLevel();
  // The oriented box swept from `from` to `to`, its first `lead` units left out.
  static OBB BuildSweptBox(eng::Vec2 from, eng::Vec2 to, float radius, float lead = kSweepLead);
  // Field clamp by the on-screen box's scaled size, or the bare point clamp.
  eng::Vec3 ClampToField(eng::Vec3 p) const;
  // The respawn's entry: moves to target over the frames with input off.
  void StartGlide(eng::Vec2 target, std::int32_t frames) { StartGlideTo(target, frames); }

 protected:
  // The plane takes no number from the stage's count: one carried from the
  // stage before and one made for a replay that starts at this stage must
  // leave the same numbers to everything spawned after them.
  std::int32_t NextSpawnSerial() override { return 0; }
  MyPlaneObject() = default;
  // Planes that override these call the base versions.
  void OnInitialized() override;
  void OnSpawn() override;
  void OnDespawn() override;
  void OnDestroyed() override;
  void OnUpdate() override;
  eng::SpriteRenderer* FindSpriteRenderer() override;
  STGCollider* FindCollider() override;
  // Rebuilds what depends on the power level (the option planes).
  virtual void OnPowerLevelChanged() {}
  // Grazes in the collision check, after the bullet test found no hit.
  virtual void CheckGraze(ObjList<BulletObject>& enemyBullets) {}

  // ---- buff hooks: the character planes bind them to their buff controller ----
  virtual void UpdateBuffStep() {}
  virtual bool IsGreenBuffRunning() const { return false; }
  virtual void AbsorbBuffHit() {}
  virtual void ClearBuffWithoutBonus() {}
  virtual void EndBuffWithBonus() {}

  // Power loss, bullet clear and the death effects happen through PlaneDied.
  void Die();
  virtual void AfterDeath(const eng::Vec3& position);
  void MoveTo(const eng::Vec3& p);
  void UpdateMove();
  void UpdateGlide();
  void UpdateFocusVisuals();
  void UpdateInvincibility();
  // The displacement and the raw input of this step.
  std::pair<eng::Vec2, eng::Vec2> ComputeMoveDelta() const;

 private:
  // Circle overlap, or the swept box when one is given.
  bool Touches(const BaseObject* other, const std::optional<OBB>& sweep) const;
};

}  // namespace qv
