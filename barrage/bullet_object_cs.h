#pragma once
// The data-driven bullet: plays one compiled bullet record handed over by the
// emitter that fires it. It waits for its spawn flash, then moves once per
// stage step (speed, acceleration, limit, per-axis factors, following its
// shooter), leaves ghost trails, starts the emitters bound to it when it
// shows, and ends when its life runs out or it leaves the screen.
//
// A bullet whose steps repeat flies (stg/flight.h): code outside its own
// step that writes its record's fields lands it first (Land); the methods
// here do that themselves. Between its events' steps it flies too, with its
// groups' frame offsets, a running change of its speed or direction and its
// acceleration (moveSpeed, speedDirection, moveDirection, facingAngle and the
// changer) kept in the flight: code that reads those from outside settles it
// first (Settle; the getters do). A flight plans on the colour it draws, so
// the colour is written through the bullet (SetColor, SetColorValues, ...),
// which lands it.
//
// Ownership: the bullet shares its record and the compiled barrage its bind
// links point into, so emptying the compiler's cache or despawning the
// emitter never frees what a flying bullet reads.

#include <cstdint>
#include <memory>
#include <vector>

#include "barrage/barrage_template.h"
#include "barrage/bullet_record_state.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "stg/bullet_object.h"

namespace eng {
class Sprite;
}

namespace qv {

class ValueChanger;
class SpriteFrameAnimation;
class STGCollider;
class STGBoundingBox;

class BulletObject_CS : public BulletObject, public BulletRecordState {
 public:
  BulletObject_CS();

  // What a step reads, with the motion caches below, on one cache line.
  std::int32_t spawnDelay = 0;
  bool isShown = false;
  // Steps moved since the bullet showed (a flight counts them meanwhile).
  std::int32_t BulletFrame() const {
    Settle();
    return bulletFrame;
  }

 private:
  // The step just made can be repeated by a flight.
  bool plainStep_ = false;
  // The facing RotateTo last set under a steady parent, and the local
  // rotation that gave; and the unit vector of the last heading asked.
  bool rotatedKept_ = false;

 protected:
  std::int32_t bulletFrame = 0;

 private:
  std::uint32_t headingBits_ = 0x7FC00000u;  // a NaN: nothing kept yet
  eng::Vec2 heading_{1.0f, 0.0f};
  std::uint32_t rotatedBits_ = 0;
  eng::Quat rotatedLocal_{1.0f, 0.0f, 0.0f, 0.0f};

 public:
  BulletType bulletType = BulletType::Normal;
  BulletStyle firedStyle = BulletStyle::Blank;
  ColorStyle firedColorStyle = ColorStyle::Red;
  bool followSrcObjOnSpawningEffect = false;
  float endEffectScale = 1.0f;
  bool colliderOverridden = false, boundingBoxOverridden = false;
  bool styleChanged = false;
  bool hasSavedSprite = false;
  std::shared_ptr<eng::Sprite> savedSprite;
  // Nested bound emitters below the root that fired this bullet.
  std::int32_t bindDepth = 0;

  // Called by the emitter before Spawn. bindSource is the firing emitter's
  // template: its bind links are started on this bullet when it shows.
  void Setup(std::int32_t emitterIndex, std::shared_ptr<BulletRuntimeData> data, BulletType bulletType,
             BulletStyle style, ColorStyle colorStyle, eng::Vec2 position, float speedDirection,
             std::shared_ptr<const EmitterTemplate> bindSource, bool followOwner, std::int32_t emitterFrame);
  virtual void ApplyData(const BulletRuntimeData& d);
  virtual void UpdateMotion();
  virtual void SetScale(float x, float y);
  virtual void SetScaleX(float x);
  virtual void SetScaleY(float y);

  void Recycle() override;
  bool IsCollisionDisabled() const override { return ignoreHit || colorAlpha < 0.02f || !isShown; }
  float GetMoveDirection() const override;
  float GetFacingAngle() const override {
    Settle();
    return facingAngle;
  }
  bool IsDestroyedOnHit() const override { return destroyOnHit; }
  bool IsErasable() const override { return !ignoreErase; }
  void DropEraseItem() override;
  void PlayEraseEffect() override;

  void SpawnEndEffect(const eng::Vec3& position, const eng::Quat& rotation);
  void EndLife(bool despawnNow);
  // Despawns it at its next step, with the vanish when on screen.
  void RequestDestroy() {
    Land();
    destroyRequested = true;
  }
  void AddSpeed(float delta) {
    Land();
    moveSpeed += delta;
  }
  void SetColorValues(std::int32_t r, std::int32_t g, std::int32_t b, float alpha);
  void ApplyColor();
  void SetColorAlpha(float alpha);
  void SetAdditiveEffect(bool additive, bool newOrder);
  void ChangeStyle(BulletStyle newStyle, ColorStyle newColor, const StyleList& randomStyles,
                   const ColorList& randomColors);
  void OverrideCollider(const STGCollider* shape);
  void OverrideBoundingBox(const STGBoundingBox* box);
  // The shooter that carries the firing emitter: the parent's parent.
  BaseObject* GetOwner() const;
  // One fading copy of the bullet where it stands.
  void EmitGhostTrail(bool additive);
  SpriteFrameAnimation* GetFrameAnimation() const;
  const EmitterTemplate* GetBindSource() const { return bindSource_.get(); }

 protected:
  void OnInitialized() override;
  void OnSpawn() override;
  void OnDespawn() override;
  void OnUpdate() override;
  bool PlanFlight(Flight& f) override;
  // Fills the flight's events part; false when what runs cannot fly.
  bool PlanEvents(Flight& f) const;
  bool HoldsResultOf(const BulletEventResultTemplate& r) const;
  void FlightSettled(std::int32_t steps) override;
  // Event groups and running changes, once per visible step before the
  // move; a step with neither skips the call.
  void UpdateEvents(std::int32_t frame);
  void ApplyEventResult(const BulletEventResultTemplate& r, std::int32_t group);

  void ApplyBlend(bool newOrder);
  void StartBoundEmitters();
  void CaptureOwnerOffset(bool withSpawnFacing);
  // Position, move direction and facing of a bullet carried by its shooter;
  // without a shooter the bullet moves on from where it is.
  struct FollowResult {
    eng::Vec3 position;
    float moveDir;
    float facing;
  };
  FollowResult FollowTransform(eng::Vec2 velocity, float speed) const;
  void RotateTo(float facing);
  void TurnTo(float facing);

 private:
  // The unit vector of an angle and the rotation of a facing, kept for the
  // last angle asked: a bullet that keeps its heading pays no trigonometry.
  eng::Vec2 HeadingOf(float angle);
  eng::Quat RotationOf(float facing);

  eng::Ref<SpriteFrameAnimation> frameAnim_;
  std::uint32_t facingBits_ = 0x7FC00000u;
  eng::Quat facingRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace qv
