/*
 * Carries a pickup item through one life: spawn, free flight, homing on the plane, collection and
 * return to the pool. Each update sets the motion parameters, moves the item and then looks at its
 * state, so a change of state steers it from the next update on. An item's life ends in Despawn
 * followed by Recycle, after which it may be back in the pool or destroyed and must not be
 * touched.
 */
#include "stg/item_object.h"

#include <cmath>

#include "engine/transform.h"
#include "stg/game_context_plane.h"
#include "stg/my_plane_object.h"
#include "stg/sorting_order_counter.h"
#include "stg/sound_effects.h"
#include "stg/stage_registry.h"
#include "stg/stg_math.h"

namespace qv {

// Only while that stage exists: at a scene unload it may be gone first.
void ItemObject::LeaveList() {
  if (ObjController* objects = LeaveStage()) objects->RemoveItem(this);
}

bool ItemObject::PlaneAlive() {
  MyPlaneObject* plane = GameContext::player.Get();
  return plane && plane->IsAlive();
}

void ItemObject::SetPosition(const eng::Vec3& position) { GetTransform()->SetPosition(position); }

void ItemObject::SetPositionAndRotation(const eng::Vec3& position, const eng::Quat& rotation) {
  SetPosition(position);
  GetTransform()->SetRotation(rotation);
}

// Leaves forceGaining alone, so a ForceGaining() made before the spawn still counts.
void ItemObject::OnSpawn() {
  if (ObjController* objects = JoinStage()) objects->AddItem(this);
  state = ItemState::Moveing;
  if (!motionSet) InitMotion();
  motionSet = true;
  SetSortingOrder(SortingOrderCounter::NextOrderFor(this));
  autoCollected = false;
}

void ItemObject::OnDespawn() {
  LeaveList();
  // Otherwise the item's next spawn would skip InitMotion and fly with the old motion.
  motionSet = false;
  forceGaining = false;
}

void ItemObject::OnDestroyed() { LeaveList(); }

void ItemObject::Recycle() {
  if (ItemDrops::release)
    ItemDrops::release(this);
  else
    DestroySelf();
}

void ItemObject::SetMotion(float maxSpd, float facing, float spin, float spd, float direction, float acc,
                           float accDirection) {
  maxSpeed = maxSpd;
  facingAngle = facing;
  spinSpeed = spin;
  speed = spd;
  moveDirection = direction;
  accel = acc;
  accelDirection = accDirection;
  faceMoveDirection = false;
}

// Pops up and falls back.
void ItemObject::InitMotion() { SetMotion(5.0f, -90.0f, 11.5f, 4.0f, -90.0f, 0.1f, 90.0f); }

void ItemObject::OnUpdate() {
  UpdateMotionParams();
  UpdateMotion();
  if (state == ItemState::Gaining) {
    UpdateGaining();
  } else if (state == ItemState::Moveing) {
    // Being off screen is not enough: an item thrown out over the top has to fall back in.
    if (GetTransform()->GetPosition().y < 0.0f && !IsInScreen()) {
      Despawn();
      Recycle();
    } else if (forceGaining || CheckAutoCollect()) {
      // When forceGaining leads here, CheckAutoCollect is not called and autoCollected stays
      // false.
      state = ItemState::Gaining;
    }
  }
}

void ItemObject::UpdateMotionParams() {
  if (state != ItemState::Moveing) {
    HeadForPlayer();
    return;
  }
  // In the default motion a rise of 4.0, braked by 0.1 a step, is used up after 40 steps, so frame
  // 40 is about the top of the arc. There the sprite is set upright and both directions are set
  // again; later frames cap the fall at 1.5.
  if (frameTime < 40) {
    facingAngle += spinSpeed;
  } else if (frameTime == 40) {
    facingAngle = -90.0f;
    moveDirection = -90.0f;
    accelDirection = 90.0f;
  } else {
    maxSpeed = 1.5f;
  }
}

void ItemObject::UpdateMotion() {
  eng::Vec2 v = StgMath::AngleToDirection(moveDirection) * speed;
  if (accel != 0.0f) {
    v = v + StgMath::AngleToDirection(accelDirection) * accel;
    // The speed becomes a length, so a negative speed lasts only while accel is zero. Rising at
    // 4.0 against 0.1 gives 3.9.
    speed = std::sqrt(v.x * v.x + v.y * v.y);
    moveDirection = StgMath::DirectionToAngle(v);
  }
  if (maxSpeed >= 0.0f && (speed > maxSpeed || speed < -maxSpeed)) {
    speed = speed < 0.0f ? -maxSpeed : maxSpeed;
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    // The position moves by v, not by speed, so v is cut to the cap as well.
    if (len > 0.0f) v = v * (maxSpeed / len);
  }
  const float face = faceMoveDirection ? moveDirection + (speed < 0.0f ? 180.0f : 0.0f) : facingAngle;
  eng::Transform* t = GetTransform();
  t->SetEulerAngles(StgMath::AngleToEuler(face));
  t->SetPosition(t->GetPosition() + eng::Vec3{v.x, v.y, 0.0f});
}

// Runs on each homing step and aims both velocity and pull at the plane, so the item turns at once
// and gains 1 a step: 1.5, 2.5, 3.5, up to 10.
void ItemObject::HeadForPlayer() {
  const eng::Vec3 p = GetTransform()->GetPosition();
  const eng::Vec3 target = GameContext::playerPosition;
  moveDirection = accelDirection = StgMath::DirectionToAngle({target.x - p.x, target.y - p.y});
  accel = 1.0f;
  maxSpeed = 10.0f;
  facingAngle = -90.0f;
}

void ItemObject::UpdateGaining() {
  // Without a live plane the item stays in Gaining and goes on homing uncollected.
  if (!PlaneAlive()) return;
  const eng::Vec3 p = GetTransform()->GetPosition();
  const eng::Vec3 target = GameContext::playerPosition;
  const float dx = target.x - p.x, dy = target.y - p.y;
  // The edge is outside: offsets of 6 and 8 give exactly 100 and do not collect yet.
  if (dx * dx + dy * dy >= 100.0f) return;
  OnCollected();
  state = ItemState::AlreadyGained;
  Despawn();
  Recycle();
}

bool ItemObject::CheckAutoCollect() {
  MyPlaneObject* plane = GameContext::player.Get();
  if (!plane || !plane->IsAlive()) return false;
  if (plane->GetTransform()->GetPosition().y > kCollectionLineY ||
      (ItemDrops::collectAllRunning && ItemDrops::collectAllRunning())) {
    autoCollected = true;
    return true;
  }
  return false;
}

// Queues the sound alone; ApplyValue is not called from here, so an override has to add the value
// itself.
void ItemObject::OnCollected() { SoundEffects::QueueSE("se_item00"); }

void ItemObject::ForceCollect() {
  if (!IsSpawned() || state == ItemState::AlreadyGained) return;
  if (ItemDrops::forceCollectEffect) ItemDrops::forceCollectEffect(this);
  ApplyValue();
  state = ItemState::AlreadyGained;
  Despawn();
  Recycle();
}

}  // namespace qv
