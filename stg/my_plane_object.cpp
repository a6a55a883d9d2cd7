/*
 * Runs the player plane through one stage step and through its life. OnUpdate moves it by input or
 * glide, counts down invincibility and publishes its position; CheckCollisions then tests the path
 * between prevPosition and the current position. A hit only switches lifeState to PreDead, and
 * later updates count the death-bomb window until Die despawns the plane and raises PlaneDied.
 * Movement has to go through MoveTo or SetPositionImmediate, because the collision sweep relies on
 * prevPosition being kept in step.
 */
#include "stg/my_plane_object.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "stg/bullet_object.h"
#include "stg/enemy_object.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_run.h"
#include "stg/item_object.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"
#include "stg/stage_registry.h"
#include "stg/stg_math.h"

namespace qv {

namespace {
constexpr float kZeroInputLength = 0.00001f;
}

// Begin and end states are treated as mirror images, so a reversal enters the counterpart at 1 -
// t. Releasing left at 0.3 of move_left_begin gives move_left_end from 0.7, which keeps the pose
// continuous. A plane already in move_left_end keeps its t when it turns right through the smooth
// transition state. Without smooth, a change of side starts the new begin state from 0.
MoveAnimChoice ChooseMoveAnim(MoveAnimState request, std::string_view cur, float t, bool smooth) {
  switch (request) {
    case MoveAnimState::MoveRight:
      if (cur == "move_right_end") return {"move_right_begin", 1.0f - t};
      if (!smooth) return {"move_right_begin", 0.0f};
      if (cur == "move_left_begin") return {"move_left_end_to_right_begin", 1.0f - t};
      if (cur == "move_left_stay") return {"move_left_end_to_right_begin", 0.0f};
      if (cur == "move_left_end") return {"move_left_end_to_right_begin", t};
      return {"move_right_begin", 0.0f};
    case MoveAnimState::MoveLeft:
      if (cur == "move_left_end") return {"move_left_begin", 1.0f - t};
      if (!smooth) return {"move_left_begin", 0.0f};
      if (cur == "move_right_begin") return {"move_right_end_to_left_begin", 1.0f - t};
      if (cur == "move_right_stay") return {"move_right_end_to_left_begin", 0.0f};
      if (cur == "move_right_end") return {"move_right_end_to_left_begin", t};
      return {"move_left_begin", 0.0f};
    case MoveAnimState::Idle:
    default:
      if (cur == "move_left_begin") return {"move_left_end", 1.0f - t};
      if (cur == "move_left_stay") return {"move_left_end", 0.0f};
      if (cur == "move_right_begin") return {"move_right_end", 1.0f - t};
      if (cur == "move_right_stay") return {"move_right_end", 0.0f};
      if (!smooth) return {"idle", 0.0f};
      if (cur == "move_right_end_to_left_begin") return {"move_right_end", t};
      if (cur == "move_left_end_to_right_begin") return {"move_left_end", t};
      return {"idle", 0.0f};
  }
}

void MyPlaneObject::Describe(eng::FieldList<MyPlaneObject>& f) {
  f.Add("spRenderer", &MyPlaneObject::spRenderer)
      .Add("anim", &MyPlaneObject::anim)
      .Add("spHitPoint", &MyPlaneObject::spHitPoint)
      .Add("slowEffectObj", &MyPlaneObject::slowEffectObj)
      .Add("useSmoothReverseMoveAnim", &MyPlaneObject::useSmoothReverseMoveAnim);
}

void MyPlaneObject::OnInitialized() { BaseObject_MultiAlpha::OnInitialized(); }

eng::SpriteRenderer* MyPlaneObject::FindSpriteRenderer() {
  if (eng::SpriteRenderer* r = spRenderer.Get()) return r;
  return BaseObject_MultiAlpha::FindSpriteRenderer();
}

STGCollider* MyPlaneObject::FindCollider() {
  // The collider belongs to the marker's parent object. A marker without a parent yields null and
  // does not fall back to the base lookup.
  if (eng::SpriteRenderer* marker = spHitPoint.Get()) {
    eng::Transform* parent = marker->GetGameObject()->GetTransform()->GetParent();
    return parent ? parent->GetGameObject()->GetComponent<STGCollider>() : nullptr;
  }
  return BaseObject_MultiAlpha::FindCollider();
}

void MyPlaneObject::OnSpawn() {
  BaseObject_MultiAlpha::OnSpawn();
  if (ObjController* objects = JoinStage()) objects->AddPlayerPlane(this);
  // Starts the sweep history at the spawn point, so the first collision check does not sweep from
  // wherever the plane was before.
  prevPosition = GetTransform()->GetPosition();
  preDeadFrames = 0;
  lifeState = PlaneLifeState::Alive;
  inputReader.ResetSource();
  powerLevel = PlayerStatus::GetPowerLevel();
  GameContext::player = this;
  GameContext::playerPosition = GetTransform()->GetPosition();
}

void MyPlaneObject::OnUpdate() {
  BaseObject_MultiAlpha::OnUpdate();
  UpdateBuffStep();
  if (lifeState == PlaneLifeState::PreDead) {
    // The old count is compared before it is raised. OnHit sets it to 0, so the first update after
    // a hit compares 0 and the twentieth compares 19 and calls Die.
    if (preDeadFrames++ == kDeathBombFrames) Die();
  } else if (lifeState == PlaneLifeState::Alive) {
    if (isGliding)
      UpdateGlide();
    else
      UpdateMove();
    UpdateFocusVisuals();
    UpdateInvincibility();
  }
  // Also reached in the step the plane dies, after Despawn and Recycle, so this relies on the
  // object still existing until the frame ends.
  GameContext::playerPosition = GetTransform()->GetPosition();
  if (eng::Camera* camera = eng::Camera::GetMain()) {
    const eng::Vec3 screen = camera->WorldToScreenPoint(GameContext::playerPosition);
    GameContext::playerScreenPosition = {screen.x, screen.y};
  }
}

void MyPlaneObject::OnDespawn() {
  BaseObject_MultiAlpha::OnDespawn();
  isInvincible = false;
  invincibleFrames = 0;
  blinkDimmed = false;
  SetAlpha(1.0f);
  if (ObjController* objects = LeaveStage()) objects->RemovePlayerPlane(this);
  // Cleared only while it still points here, so a plane that has published itself in the meantime
  // stays published.
  if (GameContext::player.Get() == this) GameContext::player.Reset();
}

void MyPlaneObject::OnDestroyed() {
  BaseObject_MultiAlpha::OnDestroyed();
  if (ObjController* objects = LeaveStage()) objects->RemovePlayerPlane(this);
  if (GameContext::player.Get() == this) GameContext::player.Reset();
}

bool MyPlaneObject::CanAct() const { return !GameContext::dialogActive && IsAlive(); }

// ---- movement ----

std::pair<eng::Vec2, eng::Vec2> MyPlaneObject::ComputeMoveDelta() const {
  if (GameContext::moveControl == MoveControlType::Touchpad) {
    // Touch displacement is used as it comes: neither the focus speed nor the normalisation below
    // applies to it.
    const eng::Vec2 d = inputReader.GetTouchDelta();
    return {d, d};
  }
  const float speed = inputReader.IsFocusHeld() ? focusedSpeed : normalSpeed;
  const eng::Vec2 raw{inputReader.GetMoveX(), inputReader.GetMoveY()};
  const float len = std::sqrt(raw.x * raw.x + raw.y * raw.y);
  if (len <= kZeroInputLength) return {{0.0f, 0.0f}, raw};
  // Only the direction of the input counts. Input (1, 1) at speed 4.5 gives about (3.18, 3.18),
  // still 4.5 long, and a half-pressed (0.5, 0) also moves the full 4.5. The raw input goes back
  // as well for the animation choice.
  return {raw / len * speed, raw};
}

eng::Vec3 MyPlaneObject::ClampToField(eng::Vec3 p) const {
  if (const STGBoundingBox* box = GetBoundingBox(); box && box->type != BoxType::Empty)
    return StgMath::ClampToPlayfieldWithSize(p, box->GetScaledSize());
  return StgMath::ClampToPlayfield(p);
}

// UpdateMove and UpdateGlide call this even when the plane stands still. That brings prevPosition
// level with the position, so an old move is not swept again in the next step.
void MyPlaneObject::MoveTo(const eng::Vec3& p) {
  prevPosition = GetTransform()->GetPosition();
  GetTransform()->SetPosition(p);
}

void MyPlaneObject::SetPositionImmediate(const eng::Vec3& position) {
  GetTransform()->SetPosition(position);
  prevPosition = position;
}

void MyPlaneObject::UpdateMove() {
  const auto [delta, raw] = ComputeMoveDelta();
  const eng::Vec3 p = GetTransform()->GetPosition();
  MoveTo(ClampToField({p.x + delta.x, p.y + delta.y, p.z}));
  // The animation follows the raw input, not the distance covered, so a plane pushed against the
  // field edge keeps leaning.
  SetMoveAnimState(raw.x < 0.0f   ? MoveAnimState::MoveLeft
                   : raw.x > 0.0f ? MoveAnimState::MoveRight
                                  : MoveAnimState::Idle);
}

// Sets up a uniform slowdown: the speed starts at twice the average and would reach 0 after the
// given frames. For distance 200 over 20 frames the speed is 20 and the deceleration -1. A count
// below 1 is taken as 1, which avoids a division by zero. Input stays off until UpdateGlide
// arrives.
void MyPlaneObject::StartGlideTo(eng::Vec2 target, std::int32_t frames) {
  const eng::Vec3 p = GetTransform()->GetPosition();
  const float d = std::hypot(target.x - p.x, target.y - p.y);
  const float n = static_cast<float>(std::max(frames, 1));
  glideTarget = target;
  glideDecel = -2.0f * d / (n * n);
  glideSpeed = 2.0f * d / n;
  isGliding = true;
  inputReader.Disable();
}

void MyPlaneObject::UpdateGlide() {
  const eng::Vec3 p = GetTransform()->GetPosition();
  const eng::Vec2 to{glideTarget.x - p.x, glideTarget.y - p.y};
  const float c = std::hypot(to.x, to.y);
  // The deceleration is worked out again from the distance left, so rounding does not build up
  // into a missed target. With speed 20 and 200 left it is -1: the plane moves 20 and goes on at
  // 19. There is no field clamp here, so a glide may start or end outside the field.
  if (c > std::fabs(glideSpeed)) {
    const eng::Vec2 dir = to / c;
    glideDecel = glideSpeed * glideSpeed / (-2.0f * c);
    if (glideSpeed < 0.0f) glideSpeed = 0.0f;
    const eng::Vec2 step = dir * glideSpeed;
    MoveTo({p.x + step.x, p.y + step.y, p.z});
    glideSpeed += glideDecel;
    SetMoveAnimState(step.x < 0.0f   ? MoveAnimState::MoveLeft
                     : step.x > 0.0f ? MoveAnimState::MoveRight
                                     : MoveAnimState::Idle);
  } else {
    // Reached once the rest is no longer than one step. A glide to the plane's own position has
    // distance 0 and speed 0, so it ends here on its first update and gives input back.
    MoveTo({glideTarget.x, glideTarget.y, 0.0f});
    glideSpeed = 0.0f;
    glideDecel = 0.0f;
    isGliding = false;
    inputReader.ResetSource();
    SetMoveAnimState(MoveAnimState::Idle);
  }
}

void MyPlaneObject::SetMoveAnimState(MoveAnimState state) {
  // Without this return, a held direction would restart its animation every step.
  if (state == moveAnimState) return;
  moveAnimState = state;
  PlayMoveAnim(anim.Get(), state, useSmoothReverseMoveAnim);
}

void PlayMoveAnim(eng::Animator* animator, MoveAnimState request, bool smooth) {
  if (!animator) return;
  const float t = static_cast<float>(animator->GetCurrentNormalizedTime(0));
  const MoveAnimChoice c = ChooseMoveAnim(request, animator->GetCurrentStateName(0), t, smooth);
  animator->Play(c.state, 0, c.from);
  animator->Update(0.0f);
}

// ---- focus and invincibility ----

void MyPlaneObject::UpdateFocusVisuals() {
  const bool focus = inputReader.IsFocusHeld();
  if (eng::SpriteRenderer* marker = spHitPoint.Get()) marker->GetGameObject()->SetActive(focus);
  if (eng::GameObject* effect = slowEffectObj.Get()) effect->SetActive(focus);
}

void MyPlaneObject::SetInvincible(std::int32_t frames, bool blink) {
  invincibleFrames = frames;
  isInvincible = true;
  blinkWhenInvincible = blink;
}

void MyPlaneObject::ClearInvincibility() {
  invincibleFrames = 0;
  isInvincible = false;
  blinkDimmed = false;
  SetAlpha(1.0f);
}

void MyPlaneObject::UpdateInvincibility() {
  if (!isInvincible) return;
  // The flag is cleared one update after the count reaches 0: SetInvincible(2) counts down in two
  // updates and ends in the third. Only an alive plane gets here, so the count stands still during
  // PreDead.
  if (invincibleFrames <= 0) {
    ClearInvincibility();
    return;
  }
  const std::int32_t before = invincibleFrames--;
  // Blinking needs a count of at least 12. From 11 down the alpha returns to full and stays there,
  // though the plane is still invincible.
  if (blinkWhenInvincible && before > 11) {
    if (GetFrameTime() % 5 == 0) {
      blinkDimmed = !blinkDimmed;
      SetAlpha(blinkDimmed ? 0.5f : 1.0f);
    }
  } else if (blinkDimmed) {
    blinkDimmed = false;
    SetAlpha(1.0f);
  }
}

// ---- collisions, hit and death ----

OBB MyPlaneObject::BuildSweptBox(eng::Vec2 from, eng::Vec2 to, float radius, float lead) {
  // From (0, 0) to (10, 0) with radius 3 and lead 5, the box runs from x = 5 to 10: centre (7.5,
  // 0), half length 2.5, half height 3. The move must be longer than the lead, or the start would
  // pass `to`; CheckCollisions ensures this by sweeping only moves over 5.1. A zero move takes the
  // x axis to avoid dividing by 0.
  const eng::Vec2 d = to - from;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  const eng::Vec2 u = len > 0.0f ? d / len : eng::Vec2{1.0f, 0.0f};
  const eng::Vec2 start = from + u * lead;
  const eng::Vec2 span = to - start;
  OBB box;
  box.center = (start + to) * 0.5f;
  box.axisX = u;
  box.axisY = {-u.y, u.x};
  box.extents_w = std::sqrt(span.x * span.x + span.y * span.y) * 0.5f;
  box.extents_h = radius;
  return box;
}

bool MyPlaneObject::Touches(const BaseObject* other, const std::optional<OBB>& sweep) const {
  if (HitTestObject(other)) return true;
  return sweep && other->HitTestBox(*sweep);
}

void MyPlaneObject::CheckCollisions(ObjList<BulletObject>& enemyBullets, ObjList<EnemyObject>& enemies,
                                    ObjList<ItemObject>& items) {
  if (lifeState != PlaneLifeState::Alive) return;
  std::optional<OBB> sweep;
  const eng::Vec3 pos = GetTransform()->GetPosition();
  if (const STGCollider* c = GetCollider(); c && c->type == ColliderType::Circle) {
    const float dx = pos.x - prevPosition.x, dy = pos.y - prevPosition.y;
    if (dx * dx + dy * dy > kSweepMinMoveSqr)
      sweep = BuildSweptBox({prevPosition.x, prevPosition.y}, {pos.x, pos.y}, c->GetScaledRadius());
  }
  bool hitFrame = false, allow = true;
  // A recorded answer overrides live contacts. False suppresses bullet and enemy hits for this
  // frame, true forces a hit at the end even without contact, and nullopt leaves contacts to
  // decide.
  if (PlaneHitRecord::recordedHitThisFrame) {
    if (const std::optional<bool> recorded = PlaneHitRecord::recordedHitThisFrame()) {
      hitFrame = *recorded;
      allow = hitFrame;
    }
  }
  // This bound must cover whatever Touches can accept. The added circle uses the swept box's half
  // diagonal as its radius, so it encloses the corners too.
  HitBound area = CurrentHitBound();
  if (sweep)
    area = HitBound::Union(
        area, HitBound::Circle(sweep->center.x, sweep->center.y, std::hypot(sweep->extents_w, sweep->extents_h)));
  bool absorbed = false;
  if (!isInvincible) {
    bool hit = false;
    if (allow)
      ForEachNear(enemyBullets, area, [&](BulletObject* b) {
        if (!b->CanHit() || !Touches(b, sweep)) return false;
        b->OnHitPlayer();
        return hit = true;
      });
    // Runs before the enemy test, so a step that ends in an enemy collision may already have
    // grazed bullets.
    if (!hit) CheckGraze(enemyBullets);
    if (!hit) {
      for (EnemyObject* e : enemies) {
        // A boss whose last attack has ended (her defeat drift, the mid-boss's
        // exit) is no longer alive and does not hit.
        if (!e || !e->IsSpawned() || !e->IsAlive() || e->IsCollisionDisabled() || !allow || !Touches(e, sweep))
          continue;
        hit = true;
        break;
      }
    }
    if (hit) {
      // The absorbed hit is only noted here and settled after the item pass, so the plane still
      // collects items in this step.
      if (IsGreenBuffRunning()) {
        absorbed = true;
      } else {
        if (PlaneHitRecord::recordHit) PlaneHitRecord::recordHit();
        // The step of a hit collects no items.
        OnHit();
        return;
      }
    }
  }
  ForEachNear(items, area, [&](ItemObject* item) {
    if (item->state == ItemState::Moveing && Touches(item, sweep)) item->StartGaining();
    return false;
  });
  // Outside the invincibility check, so a recorded hit frame takes effect on an invincible plane
  // as well. An ordinary contact hit has already returned, which keeps OnHit from running twice.
  if (absorbed || hitFrame) {
    if (PlaneHitRecord::recordHit) PlaneHitRecord::recordHit();
    if (IsGreenBuffRunning())
      AbsorbBuffHit();
    else
      OnHit();
  }
}

void MyPlaneObject::OnHit() {
  SoundEffects::QueueSE("se_pldead00");
  lifeState = PlaneLifeState::PreDead;
  preDeadFrames = 0;
  ClearBuffWithoutBonus();
}

void MyPlaneObject::Die() {
  lifeState = PlaneLifeState::Dead;
  ClearBuffWithoutBonus();
  // Read before Despawn, so PlaneDied reports the place of death.
  const eng::Vec3 position = GetTransform()->GetPosition();
  Despawn();
  // The engine destroys the scene object at the end of the frame, so the
  // rest of this step (AfterDeath, the callers up the stack) runs on a live object.
  Recycle();
  AfterDeath(position);
}

void MyPlaneObject::AfterDeath(const eng::Vec3& position) {
  PlaneDeathArgs args{GetCharacter(), position, false};
  // The life is taken before the event, so subscribers see the count after the loss. With
  // lifeCount 1 the run goes on; with 0 and no debug invincibility nothing is taken and gameOver
  // is set.
  if (PlayerStatus::lifeCount > 0 || GameContext::debugInvincible)
    PlayerStatus::LoseLife();
  else
    args.gameOver = true;
  PlaneDied.Invoke(args);
}

// ---- stage hooks ----

void MyPlaneObject::OnStageStart() {
  SetFrameTime(0);
  ClearInvincibility();
}

void MyPlaneObject::OnStageClear() { EndBuffWithBonus(); }

void MyPlaneObject::RefreshPowerLevel() {
  const std::int32_t level = PlayerStatus::GetPowerLevel();
  if (level == powerLevel) return;
  if (level > powerLevel) SoundEffects::QueueSE("se_powerup");
  // Stored before the hook, so an override of OnPowerLevelChanged reads the new level. A drop runs
  // the hook too, but without the sound.
  powerLevel = level;
  OnPowerLevelChanged();
}

}  // namespace qv
