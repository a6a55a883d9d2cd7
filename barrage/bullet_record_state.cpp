/*
 * Copies a record's numbers into the live values, derives heading and colour from them, and drops
 * the shared pointers and running changes when one use ends. ReadRecord comes before SetUpHeading,
 * which works from the speed and facing flags just read; speedDirection is not among the values
 * read here. CaptureOwner stores the offset and facings against which TurnWithOwner measures each
 * later turn.
 */
#include "barrage/bullet_record_state.h"

#include <algorithm>
#include <cmath>

#include "stg/base_object.h"
#include "stg/value_changer.h"

namespace qv {

void BulletRecordState::StopTweens() {
  for (ValueChanger* t : tweens)
    if (t) t->Recycle();
  // Emptied at once, so that no later step reaches a recycled changer.
  tweens.clear();
}

void BulletRecordState::ReadRecord(const BulletRuntimeData& d, const RTSubject& self) {
  lifeTime = d.lifeTime.GetValue();
  colorR = d.colorR.GetValue();
  colorG = d.colorG.GetValue();
  colorB = d.colorB.GetValue();
  colorAlpha = d.colorAlpha.GetValue();
  sizeScaleW = d.sizeScaleW.GetValue();
  sizeScaleH = d.sizeScaleH.GetValue();
  forwardDir = d.forwardDir.GetValue(self);
  forwardDirSameToMoveDir = d.forwardDirSameToMoveDir;
  forwardDirAlwaysUseSetting = d.forwardDirAlwaysUseSetting;
  moveSpeed = d.moveSpeed.GetValue();
  maxMoveSpeed = d.maxMoveSpeed.GetValue();
  acceleration = d.acceleration.GetValue();
  accDir = d.accDir.GetValue(self);
  horizontalScale = d.horizontalScale.GetValue();
  verticalScale = d.verticalScale.GetValue();
  useSpawnEffect = d.useSpawnEffect;
  spawnEffectUseAddtive = d.spawnEffectUseAddtive;
  useDestroyEffect = d.useDestroyEffect;
  useAddtiveEffect = d.useAddtiveEffect;
  useTrailEfffect = d.useTrailEfffect;
  useForceField = d.useForceField;
  destroyOnHit = d.destroyOnHit;
  destroyOnOutside = d.destroyOnOutside;
  ignoreHit = d.ignoreHit;
  ignoreErase = d.ignoreErase;
  dropScoreOnErase = true;
  destroyOnOutsideProtectTime = d.destroyOnOutsideProtectTime.GetValue();
  screenSizeOffsetW = d.screenSizeOffsetW;
  screenSizeOffsetH = d.screenSizeOffsetH;
  // One zeroed offset per group; WalkEventGroups stops at the shorter of this list and the
  // record's groups.
  groupFrameOffsets.assign(d.eventGroups.size(), 0);
}

float BulletRecordState::SetUpHeading() {
  // A backward speed flips the direction by 180 without wrapping: speedDirection 270 at speed -2
  // gives 450.
  moveDirection = RecordMoveDirection();
  facingAngle = forwardDirSameToMoveDir ? moveDirection : forwardDir;
  return facingAngle;
}

eng::Color BulletRecordState::RecordColor() const {
  // Only the returned colour is clamped: a colorR of 300 draws as 1.0 while the field keeps 300.
  auto channel = [](std::int32_t v) { return static_cast<float>(std::clamp(v, 0, 255)) / 255.0f; };
  return {channel(colorR), channel(colorG), channel(colorB), std::clamp(colorAlpha, 0.0f, 1.0f)};
}

void BulletRecordState::ReleaseRecord() {
  emitterIndex = -1;
  data.reset();
  bindSource_.reset();
  StopTweens();
  groupFrameOffsets.clear();
  variables.Clear();
  emitterFrame = 0;
}

BulletRecordState::FollowStep BulletRecordState::TurnWithOwner(float ownerNow, eng::Vec2 v, float speed) const {
  // The offset turns since the last capture, the directions since spawn. With facings of 0 at
  // spawn, 30 at the capture and 40 now, the offset turns by 10 and the directions by 40.
  const float r = ownerNow - ownerFacing;
  const float t = ownerNow - ownerFacingAtSpawn;
  if (r == 0.0f && t == 0.0f) return {ownerOffset, speedDirection, forwardDir, v};
  const float len =
      std::sqrt(ownerOffset.x * ownerOffset.x + ownerOffset.y * ownerOffset.y + ownerOffset.z * ownerOffset.z);
  const eng::Vec2 turned =
      StgMath::AngleToDirection(StgMath::DirectionToAngle({ownerOffset.x, ownerOffset.y}) + r) * len;
  const float m = speedDirection + t;
  return {{turned.x, turned.y, 0.0f}, m, forwardDir + t, StgMath::AngleToDirection(m) * speed};
}

void BulletRecordState::CaptureOwner(const BaseObject* owner, const eng::Vec3& position, bool atSpawn) {
  if (!owner) return;
  ownerOffset = position - owner->GetTransform()->GetPosition();
  ownerFacing = owner->GetFacingAngle();
  // Later captures leave the spawn facing alone, because speedDirection and forwardDir stay
  // relative to it.
  if (atSpawn) ownerFacingAtSpawn = ownerFacing;
}

}  // namespace qv
