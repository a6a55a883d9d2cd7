#pragma once
// Base component of everything on the play field: bullets, lasers, shots,
// emitters, enemies, bosses, items, pooled effects and the player plane.
//
// One life cycle for all: Initialize once, then any number of Spawn ->
// ticks -> Despawn -> Recycle. Only the object controller ticks objects, once
// per stage step while they are registered; derived classes register in
// OnSpawn and unregister in OnDespawn and OnDestroyed.
//
// Children are what an object fired and may take along when it goes. They
// keep the order they were added in; a removed child leaves an empty slot
// (null) until the set is tidied, so walkers skip nulls.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "stg/factory_pool.h"
#include "stg/flight.h"
#include "stg/stg_collider.h"

namespace qv {
class ObjController;
class StageRegistry;
}  // namespace qv

namespace eng {
class SpriteRenderer;
class Sprite;
}  // namespace eng

namespace qv {

// Spawn serials: unique within a stage, wrapping at 32 bits.
class ObjectIdGenerator {
 public:
  static constexpr std::int32_t kStart = INT32_MIN;
  // The first id after a reset is -2147483647.
  static std::int32_t NextId() {
    counter_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter_) + 1u);
    return counter_;
  }
  static void Reset() { counter_ = kStart; }

 private:
  static inline std::int32_t counter_ = kStart;
};

class BaseObject : public eng::Behaviour, public IPoolable, private eng::Transform::Driver {
  // First: what the controller's step reads of every object.
  bool spawned_ = false;
  bool destroyed_ = false;
  bool flying_ = false;
  // Cold, but here they fill what the pointer below leaves.
  bool inPool_ = false;
  bool initialized_ = false;
  bool clearingChildren_ = false;
  STGCollider* stgCollider_ = nullptr;

 public:
  ~BaseObject() override;

  // Index in the object controller's list; -1 when not registered. Written
  // by the controller only.
  std::int32_t objIndex = -1;

 private:
  // The flight's steps left when the counters were last taken back.
  std::int32_t flightMark_ = 0;

 public:
  // That list's hit bounds, kept current from the hit shape; null when the
  // list keeps none for this object. Written by the controller only.
  std::vector<HitBound>* hitBounds = nullptr;
  // That list's flights, when it lets objects fly. Written by the controller only.
  std::vector<Flight>* flights = nullptr;
  // Key of the factory pool that made the object; -1 outside a pool.
  std::int32_t poolID = -1;
  // The object that fired this one; written directly by the spawner.
  eng::Ref<BaseObject> parent;

  // ---- life cycle ----
  // One-time set-up: caches the hit shape and box, then OnInitialized.
  void Initialize();
  void Spawn();
  // Called by the object controller once per stage step.
  void Tick() {
    if (destroyed_ || !spawned_) return;
    ++frameTime;
    OnUpdate();
  }
  // Unlinks from the parent and lets the children go on by themselves.
  void Despawn();
  // Destroys the scene object once.
  void DestroySelf();
  // Despawns and recycles every child.
  void DespawnChildren();

  bool IsInitialized() const { return initialized_; }
  bool IsSpawned() const { return spawned_; }
  bool IsDestroyed() const { return destroyed_; }
  std::int32_t GetSpawnSerial() const { return spawnSerial_; }

  // ---- pool flag ----
  bool GetInPool() const override { return inPool_; }
  void SetInPool(bool inPool) override { inPool_ = inPool; }

  // ---- shapes and hit tests ----
  STGCollider* GetCollider() const {
    Settle();
    return stgCollider_;
  }
  STGBoundingBox* GetBoundingBox() const { return boundingBox_; }
  virtual void UpdateCollider();
  virtual bool HitTest(const STGCollider* other) const;
  virtual bool HitTestRaw(const STGCollider* other) const;
  virtual bool HitTestCircle(eng::Vec2 point, float radius) const;
  virtual bool HitTestCircleRaw(eng::Vec2 point, float radius) const;
  virtual bool HitTestBox(const OBB& box) const;
  virtual bool IsCollisionDisabled() const { return false; }
  // False for objects whose hit tests do not go by their hit shape: walks
  // then test them wherever they are.
  virtual bool HitTestsUseCollider() const { return true; }
  // Bound of the shape the hit tests read now.
  HitBound CurrentHitBound() const;
  // From the hit shape, after it changed, with its new bound.
  void HitShapeChanged(const STGCollider* shape, const HitBound& bound) {
    if (hitBounds && shape == stgCollider_ && objIndex >= 0) (*hitBounds)[std::size_t(objIndex)] = bound;
  }
  // Both objects' disabled flags count.
  bool HitTestObject(const BaseObject* other) const;
  // With a box: the box against the widened play field; without: the position.
  virtual bool IsInScreenWithMargin(float marginX, float marginY) const;
  bool IsInScreen() const { return IsInScreenWithMargin(0.0f, 0.0f); }

  // ---- recycling ----
  // Back to the factory for pooled classes; the base destroys the object.
  virtual void Recycle() { DestroySelf(); }

  // ---- sprite ----
  // Every drawing operation does nothing without a renderer; the getters
  // then give white, alpha 1, no layer, order 0 and no sprite.
  eng::SpriteRenderer* GetSpriteRenderer() const;
  virtual void SetVisible(bool visible);
  virtual void SetColor(const eng::Color& color);
  virtual eng::Color GetColor() const;
  // Keeps red, green and blue; alpha clamped to 0..1.
  virtual void SetAlpha(float alpha);
  virtual float GetAlpha() const;
  virtual void SetAdditive(bool additive);
  virtual void SetSortingLayer(std::string_view layer);
  virtual std::string GetSortingLayer() const;
  virtual void SetSortingOrder(std::int32_t order);
  virtual std::int32_t GetSortingOrder() const;
  // The renderer's own x scale becomes -1 or +1 (y and z kept).
  virtual void SetFlipX(bool flip);
  std::shared_ptr<eng::Sprite> GetSprite() const;
  void SetSprite(std::shared_ptr<eng::Sprite> sprite);
  // The shared alpha-blend or additive play-field material.
  static void ApplyBlendMaterial(eng::SpriteRenderer* renderer, bool additive);

  // ---- plain flight (see stg/flight.h) ----
  bool IsFlying() const { return flying_; }
  // Takes back what the flight holds (counters, hit shape); it flies on.
  void Settle() const {
    if (flying_) [[unlikely]]
      const_cast<BaseObject*>(this)->SettleFlight();
  }
  // Ends the flight: whatever changes the object other than its own step
  // lands it first.
  void Land() {
    if (flying_) [[unlikely]]
      EndFlight(false);
  }
  // After a tick and the hit shape's refresh: lets the object fly from its
  // list's flight when the step it just made can be repeated there. Called
  // by the object controller only.
  bool TakeOff();

  // ---- frame time and facing ----
  virtual void SetFrameTime(std::int32_t frame) {
    Land();
    frameTime = frame;
  }
  virtual std::int32_t GetFrameTime() const { return FrameTime(); }
  // Steps since the last spawn, whatever GetFrameTime means to the class.
  std::int32_t FrameTime() const {
    Settle();
    return frameTime;
  }
  virtual float GetMoveDirection() const { return 0.0f; }
  // Angle of the transform's up vector, in the play field's degrees.
  virtual float GetFacingAngle() const;

  // ---- parent and children ----
  BaseObject* GetParent() const { return parent.Get(); }
  void SetParent(BaseObject* p) { parent = p; }
  // A child sits in one set at a time: adding it here takes it out of
  // another object's set.
  void AddChild(BaseObject* child);
  // Ignored while the children are being despawned.
  void RemoveChild(BaseObject* child);
  // In the order added; may hold nulls for removed children. Children may
  // be despawned while walking it, but not added.
  const std::vector<BaseObject*>& GetChildren() const { return children_; }
  std::int32_t GetChildCount() const { return childCount_; }

 protected:
  BaseObject() = default;

  // Steps since the last spawn: 0 at spawn, +1 at the start of every tick.
  // Others read it through GetFrameTime (a flight counts it meanwhile).
  std::int32_t frameTime = 0;

  // The step just made, when a flight can repeat it: fills the move, the
  // steps left and the on-screen test (the base fills the rest). False by
  // default.
  virtual bool PlanFlight(Flight&) { return false; }
  // Steps flown since the counters were last taken back: add them to the
  // derived class's own.
  virtual void FlightSettled(std::int32_t) {}

  // The main renderer and the hit shape: the ones on the object itself by default.
  virtual eng::SpriteRenderer* FindSpriteRenderer();
  virtual STGCollider* FindCollider();
  // The serial a spawn takes; cosmetic objects draw from a counter of their
  // own so that gameplay serials never depend on what is shown.
  virtual std::int32_t NextSpawnSerial() { return ObjectIdGenerator::NextId(); }
  virtual void OnPreInitialize() {}
  virtual void OnInitialized() {}
  virtual void OnSpawn() {}
  virtual void OnDespawn() {}
  virtual void OnUpdate() {}
  // Runs when the scene object is destroyed (DestroySelf or its scene going).
  virtual void OnDestroyed() {}

  // Derived classes that override OnDestroy call this version.
  void OnDestroy() override;

  // The running stage's object controller, remembered as the one this object
  // joined (null outside a stage).
  ObjController* JoinStage();
  // The controller this object joined, forgotten from now on; null when it
  // joined none or that stage is gone. An object always leaves the list it
  // joined, whichever stage is published later.
  ObjController* LeaveStage();

 private:
  void SettleFlight();
  void EndFlight(bool driveEnded);
  eng::Vec3 DrivenLocalPosition(const eng::Vec3& held) const override;
  eng::Quat DrivenLocalRotation(const eng::Quat& held) const override;
  void DriveEnded(eng::Transform& t) override;

  eng::Ref<StageRegistry> joinedStage_;
  void UnlinkChild(BaseObject* child);
  void ReleaseChildren();
  void TidyChildren();

  // Packed without holes: the derived classes' step fields start where
  // their lines do.
  std::int32_t spawnSerial_ = 0;
  eng::Ref<eng::SpriteRenderer> spriteRenderer_;
  std::int32_t childSlot_ = -1;  // in childOf_'s set
  STGBoundingBox* boundingBox_ = nullptr;

  std::vector<BaseObject*> children_;
  BaseObject* childOf_ = nullptr;  // the set this object sits in
  std::int32_t childCount_ = 0;
};

// The displayed alpha is the product of two factors; the player plane blinks
// with the first and one bomb fades it with the second.
class BaseObject_MultiAlpha : public BaseObject {
 public:
  float primaryAlpha = 1.0f;
  // Clamped to 0..1.
  void SetSecondaryAlpha(float alpha);
  float GetSecondaryAlpha() const { return secondaryAlpha_; }
  // The colour's alpha becomes the first factor, unclamped.
  void SetColor(const eng::Color& color) override;
  // The first factor, clamped to 0..1.
  void SetAlpha(float alpha) override;
  // Shows the product of the two factors.
  void ApplyAlpha();

 protected:
  BaseObject_MultiAlpha() = default;
  // Takes the sprite's alpha as the first factor.
  void OnInitialized() override;

 private:
  float secondaryAlpha_ = 1.0f;
};

}  // namespace qv
