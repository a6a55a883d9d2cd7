#pragma once
// Compiled barrages: the authored records with every text number parsed and
// the binds resolved into links. Templates are shared and never change after
// compiling; emitters make their own runtime copies that events change.
//
// Ownership: a BarrageTemplate owns every emitter template of its profile.
// Bind links point inside the same BarrageTemplate; whoever plays a template
// holds the BarrageTemplate (or an aliasing shared_ptr made by Share), so a
// link never outlives what it points to.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "barrage/barrage_profile.h"
#include "stg/rt_number.h"

namespace qv {

// Hard caps on what one emitter may do in one step. Authored patterns stay far
// below them; they only stop a bind cycle or a huge count from exhausting
// memory. Emitters clamp to them and log once.
struct BarrageLimits {
  static constexpr int kMaxShotsPerVolley = 2048;  // emitDirCount
  static constexpr int kMaxVolleysPerStep = 64;    // extra and multiple volleys
  static constexpr int kMaxBindDepth = 16;         // nested bound emitters below one root
  static constexpr int kMaxChildEmittersPerStep = 4096;
};

using StyleList = std::shared_ptr<const std::vector<BulletStyle>>;
using ColorList = std::shared_ptr<const std::vector<ColorStyle>>;

// Conditions and death events compile to copies of their records.
using EmitterEventConditionTemplate = EmitterEventConditionData;
using BulletEventConditionTemplate = BulletEventConditionData;

struct EmitterEventResultTemplate {
  EmitterResultType type = EmitterResultType::Null;
  EventActionType actionType = EventActionType::Set;
  RTFloatNumber floatValue;
  RTDirNumber dirValue;
  RTPosNumber posValue;
  bool isExplicitValue = false;
  bool updateEmitProperty = false;
  RTFloatNumber extraValue;
  ChangeMode changeMode = ChangeMode::Linear;
  std::int32_t changeTime = 0;
  CalculateMode calculateMode = CalculateMode::Addtive;
  MultiShootPropertyChangeType multiShootPropertyChangeType = MultiShootPropertyChangeType::BulletSpeed;
  BulletStyle targetBulletStyle = BulletStyle::Blank;
  ColorStyle targetBulletColorStyle = ColorStyle::Red;
  StyleList randomStyles;
  ColorList randomColors;
  TemplatePath targetObjectTemplate;
  SoundNameDefine soundNameDefine = SoundNameDefine::Default;
  std::optional<std::string> customSoundName;
  std::int32_t variableID = 0;
};

struct BulletEventResultTemplate {
  BulletResultType type = BulletResultType::Null;
  EventActionType actionType = EventActionType::Set;
  RTFloatNumber floatValue;
  RTDirNumber dirValue;
  RTPosNumber posValue;
  ChangeMode changeMode = ChangeMode::Linear;
  std::int32_t changeTime = 0;
  CalculateMode calculateMode = CalculateMode::Addtive;
  bool wrapDir = false;
  BulletStyle targetBulletStyle = BulletStyle::Blank;
  ColorStyle targetBulletColorStyle = ColorStyle::Red;
  StyleList randomStyles;
  ColorList randomColors;
  std::int32_t variableID = 0;
};

struct EmitterEventTemplate {
  bool enable = false;
  std::vector<EmitterEventConditionTemplate> conditions;
  EmitterEventResultTemplate result;
};

struct BulletEventTemplate {
  bool enable = false;
  std::vector<BulletEventConditionTemplate> conditions;
  BulletEventResultTemplate result;
};

struct EmitterEventGroupTemplate {
  bool enable = false;
  std::optional<std::string> description;
  std::int32_t loopInterval = 0;
  std::int32_t loopIntervalIncreasement = 0;
  std::vector<EmitterEventTemplate> events;
};

struct BulletEventGroupTemplate {
  bool enable = false;
  std::optional<std::string> description;
  std::int32_t loopInterval = 0;
  std::int32_t loopIntervalIncreasement = 0;
  std::vector<BulletEventTemplate> events;
};

struct DropItemTemplate {
  DropItemType type = DropItemType::ScorePoint;
  RTIntNumber count;
};

using EnemyDeadEventTemplate = EnemyDeadEventData;

// Value semantics: copying a BulletTemplate deep-copies its drops, death
// events and event groups, and shares the random style and colour lists.
struct BulletTemplate {
  BarrageObjectType objectType = BarrageObjectType::Bullet;
  TemplatePath objectTemplate;
  SortingLayerType sortingLayerType = SortingLayerType::Auto;
  BulletType bulletType = BulletType::Normal;
  LaserType laserType = LaserType::Line;
  RTIntNumber hp;
  RTIntNumber lifeTime;
  BulletStyle style = BulletStyle::Blank;
  ColorStyle colorStyle = ColorStyle::Red;
  StyleList randomStyles;
  ColorList randomColors;
  RTIntNumber colorR, colorG, colorB;
  RTFloatNumber colorAlpha;
  RTFloatNumber sizeScaleW, sizeScaleH;
  RTDirNumber forwardDir;
  bool forwardDirSameToMoveDir = false;
  bool forwardDirAlwaysUseSetting = false;
  RTFloatNumber moveSpeed, maxMoveSpeed, acceleration;
  RTDirNumber accDir;
  RTFloatNumber horizontalScale, verticalScale;
  bool useSpawnEffect = false;
  bool spawnEffectUseAddtive = false;
  bool followSrcObjOnSpawningEffect = false;
  bool useDestroyEffect = false;
  bool useAddtiveEffect = false;
  bool useTrailEfffect = false;
  bool useForceField = false;
  bool destroyOnHit = false;
  bool destroyOnOutside = false;
  bool ignoreHit = false;
  bool ignoreErase = false;
  bool unableGetDamageBeforeShoot = false;
  RTIntNumber destroyOnOutsideProtectTime;
  float screenSizeOffsetW = 0.0f;
  float screenSizeOffsetH = 0.0f;
  TemplatePath spawnEffectTemplate;
  RTIntNumber laserAimTime;
  RTFloatNumber laserStartSizeScaleW, laserStartColorAlpha;
  bool laserShowShootPoint = true;
  RTFloatNumber laserShootPointScale;
  bool laserShowHead = true;
  RTFloatNumber laserHeadScale;
  std::vector<DropItemTemplate> dropItems;
  std::vector<EnemyDeadEventTemplate> deadEvents;
  std::vector<BulletEventGroupTemplate> eventGroups;
};

// An emitter's own copy of its bullet template; the objects it fires read it
// (shared, so a bullet may outlive its emitter).
struct BulletRuntimeData : BulletTemplate {
  BulletRuntimeData() = default;
  explicit BulletRuntimeData(const BulletTemplate& t) : BulletTemplate(t) {}
  void CopyFrom(const BulletTemplate& t) { static_cast<BulletTemplate&>(*this) = t; }
};

struct EmitterTemplate;
class BarrageTemplate;

struct EmitterBindFlags {
  bool isRelativeBind = false;
  bool isDeepBind = false;
  bool isMoveBind = false;
  bool shouldRelativeBindKeep = true;
};

struct EmitterBindLink {
  const EmitterTemplate* child = nullptr;  // inside the same BarrageTemplate
  EmitterBindFlags flags;
};

// The numbers and settings an emitter changes while it plays.
struct EmitterRuntimeFields {
  std::int32_t index = 0;
  std::optional<std::string> name;
  float posX = 0.0f;
  float posY = 0.0f;
  std::int32_t layerDuration = 0;
  std::int32_t layerLoopCount = 0;
  std::int32_t start = 0;
  std::int32_t duration = 0;
  RTFloatNumber moveSpeed;
  RTDirNumber speedDir;
  RTFloatNumber acceleration;
  RTDirNumber accDir;
  RTDirNumber emitForwardDir;
  RTPosNumber emitPosX;
  RTPosNumber emitPosY;
  RTFloatNumber emitRadius;
  RTDirNumber emitRadiusDir;
  RTIntNumber emitDirCount;
  RTIntNumber emitInterval;
  RTDirNumber emitDegree;
  RTFloatNumber emitRange;
  bool shootOnDead = false;
  bool playShootSound = false;
  SoundNameDefine shootSoundNameDefine = SoundNameDefine::Default;
  std::optional<std::string> customShootSoundName;
  std::vector<EmitterEventGroupTemplate> eventGroups;
};

struct EmitterTemplate : EmitterRuntimeFields {
  bool enable = false;
  BulletTemplate bullet;
  std::optional<std::vector<EmitterBindLink>> binds;  // absent when nothing is bound to this emitter
  const BarrageTemplate* owner = nullptr;
};

// An emitter's own copy of an emitter template (no enable, bullet or binds).
struct EmitterRuntimeData : EmitterRuntimeFields {
  EmitterRuntimeData() = default;
  explicit EmitterRuntimeData(const EmitterTemplate& t) { CopyFrom(t); }
  void CopyFrom(const EmitterTemplate& t) { static_cast<EmitterRuntimeFields&>(*this) = t; }
};

class BarrageTemplate : public std::enable_shared_from_this<BarrageTemplate> {
 public:
  // The profile's emitters that are no bind's child, in profile order
  // (disabled ones included: starting only enabled ones is the caller's part).
  std::vector<const EmitterTemplate*> rootEmitters;
  // Every emitter of the profile, by profile index.
  std::vector<std::unique_ptr<EmitterTemplate>> emitters;
  // Emitter indices that lie on a bind cycle (logged when compiled).
  std::vector<int> cyclicEmitters;

  // A shared pointer to one of this barrage's emitters that keeps the whole
  // barrage alive.
  std::shared_ptr<const EmitterTemplate> Share(const EmitterTemplate* e) const {
    return std::shared_ptr<const EmitterTemplate>(shared_from_this(), e);
  }
};

}  // namespace qv
