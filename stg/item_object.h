#pragma once
// Base of the pickup items: pooled play-field objects that pop up, fall, and
// once their collection starts (touch, collection line, collect-all buff)
// home on the plane and apply their value within 10 units. Registered in the
// stage's item list while spawned.

#include <cstdint>

#include "engine/math_types.h"
#include "stg/base_object.h"
#include "stg/item_types.h"

namespace qv {

enum class ItemState : std::int32_t { Moveing = 0, Gaining = 1, AlreadyGained = 2 };

class ItemObject : public BaseObject {
 public:
  static constexpr float kCollectionLineY = 96.0f;

  float speed = 0.0f;
  // Degrees; direction a is (cos a, -sin a), so -90 is up.
  float moveDirection = 0.0f;
  float accel = 0.0f;
  float accelDirection = 0.0f;
  // No cap when negative.
  float maxSpeed = -1.0f;
  float facingAngle = -90.0f;
  float spinSpeed = 0.0f;
  bool faceMoveDirection = false;
  // The dropper set the motion up before spawning; spawn keeps it.
  bool motionSet = false;
  bool forceGaining = false;
  ItemState state = ItemState::Moveing;
  // The collection was started by the line or the collect-all buff.
  bool autoCollected = false;

  // Places an item taken from the pool before it is spawned.
  virtual void SetPosition(const eng::Vec3& position);
  // The position through SetPosition, then the rotation.
  void SetPositionAndRotation(const eng::Vec3& position, const eng::Quat& rotation);
  virtual void InitMotion();
  virtual void StartGaining() { state = ItemState::Gaining; }
  // The value when collected normally: sound, value, star points.
  virtual void OnCollected();
  // The value alone.
  virtual void ApplyValue() {}
  // Collects at once without sound or star points (stage clear).
  void ForceCollect();
  void ForceGaining() { forceGaining = true; }

  float GetSpeed() const { return speed; }
  void SetSpeed(float s) { speed = s; }
  float GetMoveDirection() const override { return moveDirection; }
  void SetMoveDirection(float a) { moveDirection = a; }
  void SetAccel(float a, float direction) {
    accel = a;
    accelDirection = direction;
  }
  bool IsGaining() const { return state == ItemState::Gaining; }
  bool IsAlreadyGained() const { return state == ItemState::AlreadyGained; }

  void Recycle() override;

 protected:
  ItemObject() = default;
  // Items that override these call the base versions.
  void OnSpawn() override;
  void OnDespawn() override;
  void OnUpdate() override;
  void OnDestroyed() override;

  // The sprite faces facingAngle; the rest as named.
  void SetMotion(float maxSpd, float facing, float spin, float spd, float direction, float acc, float accDirection);
  virtual void UpdateMotionParams();
  virtual bool CheckAutoCollect();
  void UpdateMotion();
  void HeadForPlayer();
  void UpdateGaining();
  // A plane lives and is Alive.
  static bool PlaneAlive();

 private:
  void LeaveList();
};

// How play-field code takes items from the pools and dresses their pick-up
// without knowing the factories: the higher layers install these. Null (no
// item, destroyed on recycle, no buff, no effect) until then.
struct ItemDrops {
  static inline ItemObject* (*acquire)(DropItemType type) = nullptr;
  static inline void (*release)(ItemObject* item) = nullptr;
  // The collect-all buff runs on the live plane.
  static inline bool (*collectAllRunning)() = nullptr;
  // The vanish flash of an item collected at once.
  static inline void (*forceCollectEffect)(const ItemObject* item) = nullptr;
};

}  // namespace qv
