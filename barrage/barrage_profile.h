#pragma once
// The authored barrage: emitters on timeline layers, binds between emitters,
// and per emitter the record of what it fires with that object's drops,
// death events and event groups. Numbers that may be random, aimed or
// relative are kept as text and parsed by the compiler.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "stg/barrage_types.h"
#include "stg/stg_math.h"

namespace qv {

// A reference to an object template, by resource path ("Prefabs/...").
using TemplatePath = std::string;

struct BarrageLayerData {
  bool enable = true;
  std::int32_t duration = 200;
  std::int32_t loopCount = 1;
  static void Describe(eng::FieldList<BarrageLayerData>& f);
};

struct EmitterBindData {
  std::int32_t srcIndex = 0;
  std::int32_t subIndex = 0;
  bool isRelativeBind = false;
  bool isDeepBind = false;
  bool isMoveBind = false;
  bool shouldRelativeBindKeep = true;
  static void Describe(eng::FieldList<EmitterBindData>& f);
};

struct EmitterEventConditionData {
  EmitterConditionType type = EmitterConditionType::Null;
  CompareType compareType = CompareType::Equal;
  std::int32_t compareValue = 0;
  float compareValueF = 0.0f;
  LogicType logicType = LogicType::And;
  std::int32_t variableID = 0;
  static void Describe(eng::FieldList<EmitterEventConditionData>& f);
};

struct BulletEventConditionData {
  BulletConditionType type = BulletConditionType::Null;
  CompareType compareType = CompareType::Equal;
  std::int32_t compareValue = 0;
  float compareValueF = 0.0f;
  LogicType logicType = LogicType::And;
  std::int32_t variableID = 0;
  static void Describe(eng::FieldList<BulletEventConditionData>& f);
};

struct EmitterEventResultData {
  EmitterResultType type = EmitterResultType::Null;
  EventActionType actionType = EventActionType::Set;
  std::optional<std::string> targetValue;
  bool isExplicitValue = false;
  bool updateEmitProperty = false;
  std::optional<std::string> extraValue;
  ChangeMode changeMode = ChangeMode::Linear;
  std::int32_t changeTime = 0;
  CalculateMode calculateMode = CalculateMode::Addtive;
  MultiShootPropertyChangeType multiShootPropertyChangeType = MultiShootPropertyChangeType::BulletSpeed;
  BulletStyle targetBulletStyle = BulletStyle::Blank;
  ColorStyle targetBulletColorStyle = ColorStyle::Red;
  std::optional<std::string> randomBulletStr;
  TemplatePath targetObjectTemplate;
  SoundNameDefine soundNameDefine = SoundNameDefine::Default;
  std::optional<std::string> customSoundName;
  std::int32_t variableID = 0;
  static void Describe(eng::FieldList<EmitterEventResultData>& f);
};

struct BulletEventResultData {
  BulletResultType type = BulletResultType::Null;
  EventActionType actionType = EventActionType::Set;
  std::optional<std::string> targetValue;
  ChangeMode changeMode = ChangeMode::Linear;
  std::int32_t changeTime = 0;
  CalculateMode calculateMode = CalculateMode::Addtive;
  bool wrapDir = false;
  BulletStyle targetBulletStyle = BulletStyle::Blank;
  ColorStyle targetBulletColorStyle = ColorStyle::Red;
  std::optional<std::string> randomBulletStr;
  std::int32_t variableID = 0;
  static void Describe(eng::FieldList<BulletEventResultData>& f);
};

struct EmitterEventData {
  bool enable = false;
  std::vector<EmitterEventConditionData> conditions;
  std::optional<EmitterEventResultData> result;
  static void Describe(eng::FieldList<EmitterEventData>& f);
};

struct BulletEventData {
  bool enable = false;
  std::vector<BulletEventConditionData> conditions;
  std::optional<BulletEventResultData> result;
  static void Describe(eng::FieldList<BulletEventData>& f);
};

struct EmitterEventGroupData {
  bool enable = false;
  std::optional<std::string> description;
  std::int32_t loopInterval = 1;
  std::int32_t loopIntervalIncreasement = 0;
  std::vector<EmitterEventData> eventDatas;
  static void Describe(eng::FieldList<EmitterEventGroupData>& f);
};

struct BulletEventGroupData {
  bool enable = false;
  std::optional<std::string> description;
  std::int32_t loopInterval = 1;
  std::int32_t loopIntervalIncreasement = 0;
  std::vector<BulletEventData> eventDatas;
  static void Describe(eng::FieldList<BulletEventGroupData>& f);
};

struct DropItemData {
  DropItemType type = DropItemType::ScorePoint;
  std::string count = "1";
  static void Describe(eng::FieldList<DropItemData>& f);
};

struct EnemyDeadEventData {
  EnemyDeadEventType type = EnemyDeadEventType::DestroyBullet;
  float DestroyBullet_StartRadius = 2.0f;
  float DestroyBullet_RadiusSpeed = 0.0f;
  std::int32_t DestroyBullet_LifeTime = 5;
  bool DestroyBullet_DropScore = true;
  std::int32_t DestroySelfBullet_RootObjOffset = 0;
  bool DestroySelfBullet_DropScore = true;
  std::int32_t DestroySubEnemy_RootObjOffset = 0;
  bool DestroySubEnemy_DropItem = false;
  bool forceDestroy = false;
  static void Describe(eng::FieldList<EnemyDeadEventData>& f);
};

struct BulletData {
  BarrageObjectType objectType = BarrageObjectType::Bullet;
  TemplatePath objectTemplate;
  SortingLayerType sortingLayerType = SortingLayerType::Auto;
  BulletType bulletType = BulletType::Normal;
  LaserType laserType = LaserType::Line;
  std::string lifeTime = "200";
  BulletStyle style = BulletStyle::Scale;
  ColorStyle colorStyle = ColorStyle::Red;
  std::optional<std::string> randomBulletStr;
  std::string hp = "50";
  std::string colorR = "255";
  std::string colorG = "255";
  std::string colorB = "255";
  std::string colorAlpha = "1";
  std::string sizeScaleW = "1";
  std::string sizeScaleH = "1";
  std::string forwardDir = "0";
  bool forwardDirSameToMoveDir = true;
  bool forwardDirAlwaysUseSetting = false;
  std::string moveSpeed = "5";
  std::string maxMoveSpeed = "9999";
  std::string acceleration = "0";
  std::string accDir = "0";
  std::string horizontalScale = "1";
  std::string verticalScale = "1";
  bool useSpawnEffect = true;
  bool spawnEffectUseAddtive = false;
  bool followSrcObjOnSpawningEffect = false;
  bool useDestroyEffect = true;
  bool useAddtiveEffect = false;
  bool useTrailEfffect = false;
  bool useForceField = false;
  bool destroyOnHit = true;
  bool destroyOnOutside = true;
  bool ignoreHit = false;
  bool ignoreErase = false;
  bool unableGetDamageBeforeShoot = false;
  std::string destroyOnOutsideProtectTime = "0";
  float screenSizeOffsetW = 0.0f;
  float screenSizeOffsetH = 0.0f;
  TemplatePath spawnEffectTemplate;
  std::string laserStartSizeScaleW = "0.5";
  std::string laserStartColorAlpha = "0.5";
  std::string laserAimTime = "60";
  bool laserShowShootPoint = true;
  std::string laserShootPointScale = "1";
  bool laserShowHead = true;
  std::string laserHeadScale = "1";
  std::vector<DropItemData> dropItems;
  std::vector<EnemyDeadEventData> deadEvents;
  std::vector<BulletEventGroupData> eventGroups;
  static void Describe(eng::FieldList<BulletData>& f);
};

struct EmitterData {
  std::optional<std::string> name;
  bool enable = true;
  float posX = 0.0f;
  float posY = 0.0f;
  std::int32_t layerIndex = 0;
  std::int32_t start = 1;
  std::int32_t duration = 200;
  std::string moveSpeed = "0";
  std::string speedDir = "0";
  std::string acceleration = "0";
  std::string accDir = "0";
  std::string emitForwardDir = "0";
  std::string emitPosX = "self";
  std::string emitPosY = "self";
  std::string emitRadius = "0";
  std::string emitRadiusDir = "0";
  std::string emitDirCount = "1";
  std::string emitInterval = "5";
  std::string emitDegree = "0";
  std::string emitRange = "360";
  bool shootOnDead = false;
  bool playShootSound = false;
  SoundNameDefine shootSoundNameDefine = SoundNameDefine::Default;
  std::optional<std::string> customShootSoundName;
  std::vector<EmitterEventGroupData> eventGroups;
  BulletData bullet;
  static void Describe(eng::FieldList<EmitterData>& f);
};

// A barrage profile data asset ("Barrages/..."). Loaded profiles carry the
// asset name they were loaded under; the compiler keys its cache by it.
struct BarrageProfile {
  std::optional<std::string> description;
  std::vector<EmitterData> emitters;
  std::vector<EmitterBindData> emitterBinds;
  std::vector<BarrageLayerData> layers{BarrageLayerData{}};
  static void Describe(eng::FieldList<BarrageProfile>& f);

  std::string assetName;  // not part of the data

  // Makes "Barrages/..." JSON files load as profiles. A profile is checked
  // as it loads: one that would not compile fails to load, with the field
  // path in the log line.
  static void RegisterResourceType();

  // The most a loaded profile may hold. Authored profiles stay far below;
  // a file past them is broken or hostile and is refused before it is read.
  static constexpr std::size_t kMaxEmitters = 1024;
  static constexpr std::size_t kMaxBinds = 4096;
  static constexpr std::size_t kMaxLayers = 256;
  static constexpr std::size_t kMaxListLength = 256;  // groups, events, conditions, drops, dead events
  static constexpr std::size_t kMaxEvents = 65536;    // every event of the profile together
  // Throws eng::FieldError naming the first list past its limit.
  static void CheckSize(const eng::Json& doc);
};

// Predicates over the event enumerations and one query on a profile; they
// serve the authoring tools.
struct BarrageDataUtil {
  static bool IsDirectionResult(EmitterResultType t);
  static bool IsPositionResult(EmitterResultType t);
  static bool IsEmitShapeResult(EmitterResultType t);
  static bool IsBulletFlagResult(EmitterResultType t);
  static bool IsActionResult(EmitterResultType t);
  static bool IsBulletDirectionResult(BulletResultType t);
  static bool IsBulletWrapResult(BulletResultType t);
  static bool IsBulletPositionResult(BulletResultType t);
  static bool IsBulletFlagResultOfBullet(BulletResultType t);
  static bool IsBulletActionResult(BulletResultType t);
  static bool UsesFloatCompareValue(EmitterConditionType t);
  static bool BulletUsesFloatCompareValue(BulletConditionType t);
  // True when a bind names this emitter index as its child.
  static bool BindChildMatch(const EmitterBindData& bind, int emitterIndex);
  // The smallest start among enabled emitters that are no bind's child; 0 when none.
  static int GetFirstStartFrame(const BarrageProfile* profile);
};

// Combines the outcomes of an event's conditions left to right by And and
// Or, without precedence and without stopping early. An empty list, or one
// whose first condition is Null, is false; later Null conditions are skipped.
// `isNull(c)` and `evaluate(c)` see each condition.
template <class Condition, class IsNull, class Evaluate>
bool EvaluateConditions(const std::vector<Condition>& conditions, IsNull isNull, Evaluate evaluate) {
  if (conditions.empty() || isNull(conditions.front())) return false;
  bool r = evaluate(conditions.front());
  for (std::size_t i = 1; i < conditions.size(); ++i) {
    const Condition& c = conditions[i];
    if (isNull(c)) continue;
    bool outcome = evaluate(c);
    if (c.logicType == LogicType::And)
      r = r && outcome;
    else if (c.logicType == LogicType::Or)
      r = r || outcome;
  }
  return r;
}

// The frame offset of an event group grows by `increment` every `interval`
// owner frames (at frames interval + 1, 2 * interval + 1, ...). It stops at
// the integer limit: authored increments may be anything.
inline int AdvanceGroupFrameOffset(int offset, int ownerFrame, int interval, int increment) {
  if (interval > 0 && increment > 0 && ownerFrame > 1 && (ownerFrame - 1) % interval == 0)
    return StgMath::AddInt(offset, increment);
  return offset;
}

// The frame a current-frame condition of the group holds at.
inline int GroupFrameCompareValue(int compareValue, int offset) { return StgMath::AddInt(compareValue, offset); }

}  // namespace qv
