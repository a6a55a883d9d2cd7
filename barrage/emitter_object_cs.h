#pragma once
// The data-driven emitter: plays one compiled emitter record on a timeline of
// layer cycles. Inside its active window it runs its event groups, moves, and
// fires volleys of bullets, lasers, enemies or pooled effects through the
// factories. It shares the compiled barrage it plays and the bullet record it
// hands to what it fires, so neither goes while anything still reads it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "barrage/barrage_template.h"
#include "barrage/object_variables.h"
#include "engine/math_types.h"
#include "engine/template.h"
#include "stg/emitter_object.h"
#include "stg/rt_number.h"

namespace qv {

class ValueChanger;

class EmitterObject_CS : public EmitterObject {
 public:
  EmitterObject_CS();

  std::shared_ptr<const EmitterTemplate> template_;
  std::optional<EmitterRuntimeData> runtimeData;
  std::shared_ptr<BulletRuntimeData> bulletData;
  std::int32_t startOffset = 0;
  eng::Vec2 setupPosition{0.0f, 0.0f};
  bool placeAtSetupPosition = false;
  std::int32_t cycleLength = 0;
  std::int32_t loopCount = 0;
  std::int32_t firstActiveFrame = 1;
  std::int32_t activeDuration = 0;
  float curMoveSpeed = 0.0f, curSpeedDir = 0.0f, curAcceleration = 0.0f, curAccDir = 0.0f;
  float curForwardDir = 0.0f;
  float curEmitPosX = 0.0f, curEmitPosY = 0.0f;
  float curEmitRadius = 0.0f;
  float curEmitRadiusDir = 0.0f;
  std::int32_t curEmitDirCount = 0;
  std::int32_t curEmitInterval = 1;
  float curEmitDegree = 0.0f;
  float curEmitRange = 0.0f;
  bool shootOnDead = false, playShootSound = false;
  SoundNameDefine shootSoundNameDefine = SoundNameDefine::Default;
  std::string customShootSoundName;
  std::vector<ValueChanger*> tweens;
  std::vector<std::int32_t> groupFrameOffsets;
  ObjectVariables variables;
  std::int32_t cycleFrame = 0;
  std::int32_t loopIndex = 0;
  std::int32_t activeFrame = 0;
  std::int32_t pendingExtraVolleys = 0;
  bool stopped = false;
  bool isBound = false;
  bool isRelativeBind = false, isDeepBind = false, isMoveBind = false, shouldRelativeBindKeep = false;
  std::int32_t parentFrame = 0;
  float parentMoveDir = 0.0f;
  float parentFacingAtSpawn = 0.0f;
  float parentFacingDelta = 0.0f;
  bool hasFired = false;
  // Nesting below the root emitter: 0 for a root, one more per bound level.
  std::int32_t bindDepth = 0;

  // tpl keeps its compiled barrage alive (BarrageTemplate::Share).
  void Setup(std::shared_ptr<const EmitterTemplate> tpl, float x, float y, bool place);
  void SetupBound(std::shared_ptr<const EmitterTemplate> tpl, float x, float y, const EmitterBindFlags& flags,
                  std::int32_t parentFrame);
  void SetupCore(std::shared_ptr<const EmitterTemplate> tpl, float x, float y, bool place,
                 const EmitterBindFlags* flags, std::int32_t parentFrame);
  void FireOnParentDeath(bool shotDown);
  // Starts on owner, as its bound children, the enabled records that the bind
  // links of source name, on the timeline of the emitter that fired owner.
  // ownerDepth is how far below its root emitter owner was fired. The nesting
  // and the children started in one step are capped, each cap logged once.
  static void StartBound(BaseObject* owner, const EmitterTemplate& source, std::int32_t ownerDepth, bool playerSide);

  void Recycle() override;
  void SetFrameTime(std::int32_t frame) override;
  std::int32_t GetFrameTime() const override { return cycleFrame; }
  bool IsStageEmitter() const override { return bulletData && stageEmitter; }

  // One volley at the current evaluated properties.
  void Fire();

  // ---- events ----
  bool EvaluateConditions(const std::vector<EmitterEventConditionTemplate>& conditions, std::int32_t frame,
                          std::int32_t groupOffset) const;
  bool EvaluateCondition(const EmitterEventConditionTemplate& c, std::int32_t frame, std::int32_t groupOffset) const;
  void ApplyEventResult(const EmitterEventResultTemplate& r, std::int32_t group);
  // Tags the changer with its group and steps it from this step on.
  void AddTween(ValueChanger* changer, std::int32_t group);
  // Recycles the group's running changes where they stand; the rest keep their order.
  void ClearGroupTweens(std::int32_t group);
  // The position of shot i and its direction of travel.
  float SpreadAngle(std::int32_t i, std::int32_t n) const;

 protected:
  void OnInitialized() override {}
  void OnSpawn() override;
  void OnDespawn() override;
  void OnUpdate() override;
  void OnDestroyed() override;
  // Event groups, once per active step before the volley test.
  virtual void UpdateEvents(std::int32_t frame);

 private:
  void ResetTiming();
  void EvaluateMotion(bool withInterval);
  void EvaluateEmitProperties();
  void RefreshEmitProperties();
  void ResetGroupCounters();
  void CaptureParentDirection();
  void CaptureParentRotation(bool atSpawn);
  void RestartCycle();
  void ClearTweens();
  void StepTweens();
  // What a changed number's setter also refreshes.
  enum class Follow { None, PosX, PosY, Interval, MoveSpeed, SpeedDir, Acceleration, AccDir };
  void FollowChange(Follow what);
  void ChangeFloat(RTFloatNumber& n, const EmitterEventResultTemplate& r, std::int32_t group, Follow follow);
  void ChangeIntByFloat(RTIntNumber& n, const EmitterEventResultTemplate& r, std::int32_t group, Follow follow);
  void ChangeDir(RTDirNumber& n, const EmitterEventResultTemplate& r, std::int32_t group, bool fromCentre,
                 Follow follow);
  void ChangePos(RTPosNumber& n, const EmitterEventResultTemplate& r, std::int32_t group, Follow follow);
  void ChangeWorld(bool x, const EmitterEventResultTemplate& r, std::int32_t group);
  void ChangeDirPair(const EmitterEventResultTemplate& r, std::int32_t group);
  void ChangeBulletSizePair(const EmitterEventResultTemplate& r, std::int32_t group);
  void ChangeBulletStyle(const EmitterEventResultTemplate& r);
  void FireMultiple(const EmitterEventResultTemplate& r);
  void PlayEventSound(const EmitterEventResultTemplate& r);
  bool CanContinue() const;
  void KillGroupStageEmitters();
  void UpdateMotion();
  void SpawnShot(eng::Vec2 position, float direction);
  void SpawnBullet(eng::Vec2 position, float direction);
  void SpawnEnemy(eng::Vec2 position, float direction);
  void SpawnEffect(eng::Vec2 position);
  void QueueShootSound();
  eng::Vec2 Position2D() const;
  RTSubject SubjectOf() const;

  // The record's own object template (custom bullets, enemies, effects).
  std::shared_ptr<const eng::ObjectTemplate> objectTemplate_;
};

}  // namespace qv
