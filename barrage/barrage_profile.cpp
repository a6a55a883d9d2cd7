/*
 * Binds the JSON keys of a barrage profile to struct members, sorts event result types into
 * groups, and loads profile assets. On load, CheckSize first counts the lists in the raw document,
 * then the field reader fills the structs from the keys given in the Describe functions, and a
 * trial compile rejects a profile whose contents cannot be turned into a template. The asset name
 * is set last, on a profile that passed all three steps. The BarrageDataUtil predicates hold no
 * state and answer from the enum value or bind they are given.
 */
#include "barrage/barrage_profile.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include "barrage/barrage_compiler.h"
#include "engine/resources.h"

namespace qv {

// The string is the key looked up in the document and the member pointer is where its value goes,
// so a member can be renamed freely while a changed string no longer matches existing profiles.
// The same holds for the other Describe functions below.
void BarrageLayerData::Describe(eng::FieldList<BarrageLayerData>& f) {
  f.Add("enable", &BarrageLayerData::enable)
      .Add("duration", &BarrageLayerData::duration)
      .Add("loopCount", &BarrageLayerData::loopCount);
}

// subIndex is a zero-based position in the profile's emitters list, as BindChildMatch compares it,
// so reordering the emitters changes which one a bind refers to.
void EmitterBindData::Describe(eng::FieldList<EmitterBindData>& f) {
  f.Add("srcIndex", &EmitterBindData::srcIndex)
      .Add("subIndex", &EmitterBindData::subIndex)
      .Add("isRelativeBind", &EmitterBindData::isRelativeBind)
      .Add("isDeepBind", &EmitterBindData::isDeepBind)
      .Add("isMoveBind", &EmitterBindData::isMoveBind)
      .Add("shouldRelativeBindKeep", &EmitterBindData::shouldRelativeBindKeep);
}

// compareValue and compareValueF are both bound whatever the condition type is; the choice between
// them is not made while reading.
void EmitterEventConditionData::Describe(eng::FieldList<EmitterEventConditionData>& f) {
  f.Add("type", &EmitterEventConditionData::type)
      .Add("compareType", &EmitterEventConditionData::compareType)
      .Add("compareValue", &EmitterEventConditionData::compareValue)
      .Add("compareValueF", &EmitterEventConditionData::compareValueF)
      .Add("logicType", &EmitterEventConditionData::logicType)
      .Add("variableID", &EmitterEventConditionData::variableID);
}

void BulletEventConditionData::Describe(eng::FieldList<BulletEventConditionData>& f) {
  f.Add("type", &BulletEventConditionData::type)
      .Add("compareType", &BulletEventConditionData::compareType)
      .Add("compareValue", &BulletEventConditionData::compareValue)
      .Add("compareValueF", &BulletEventConditionData::compareValueF)
      .Add("logicType", &BulletEventConditionData::logicType)
      .Add("variableID", &BulletEventConditionData::variableID);
}

// One flat list serves every result type, so a result carries the sound, style and variable keys
// even when its type has no use for them.
void EmitterEventResultData::Describe(eng::FieldList<EmitterEventResultData>& f) {
  f.Add("type", &EmitterEventResultData::type)
      .Add("actionType", &EmitterEventResultData::actionType)
      .Add("targetValue", &EmitterEventResultData::targetValue)
      .Add("isExplicitValue", &EmitterEventResultData::isExplicitValue)
      .Add("updateEmitProperty", &EmitterEventResultData::updateEmitProperty)
      .Add("extraValue", &EmitterEventResultData::extraValue)
      .Add("changeMode", &EmitterEventResultData::changeMode)
      .Add("changeTime", &EmitterEventResultData::changeTime)
      .Add("calculateMode", &EmitterEventResultData::calculateMode)
      .Add("multiShootPropertyChangeType", &EmitterEventResultData::multiShootPropertyChangeType)
      .Add("targetBulletStyle", &EmitterEventResultData::targetBulletStyle)
      .Add("targetBulletColorStyle", &EmitterEventResultData::targetBulletColorStyle)
      .Add("randomBulletStr", &EmitterEventResultData::randomBulletStr)
      .Add("targetObjectTemplate", &EmitterEventResultData::targetObjectTemplate)
      .Add("soundNameDefine", &EmitterEventResultData::soundNameDefine)
      .Add("customSoundName", &EmitterEventResultData::customSoundName)
      .Add("variableID", &EmitterEventResultData::variableID);
}

// Differs from the emitter's result list: wrapDir exists just here, while the explicit value,
// extra value, object template and sound keys exist just there.
void BulletEventResultData::Describe(eng::FieldList<BulletEventResultData>& f) {
  f.Add("type", &BulletEventResultData::type)
      .Add("actionType", &BulletEventResultData::actionType)
      .Add("targetValue", &BulletEventResultData::targetValue)
      .Add("changeMode", &BulletEventResultData::changeMode)
      .Add("changeTime", &BulletEventResultData::changeTime)
      .Add("calculateMode", &BulletEventResultData::calculateMode)
      .Add("wrapDir", &BulletEventResultData::wrapDir)
      .Add("targetBulletStyle", &BulletEventResultData::targetBulletStyle)
      .Add("targetBulletColorStyle", &BulletEventResultData::targetBulletColorStyle)
      .Add("randomBulletStr", &BulletEventResultData::randomBulletStr)
      .Add("variableID", &BulletEventResultData::variableID);
}

void EmitterEventData::Describe(eng::FieldList<EmitterEventData>& f) {
  f.Add("enable", &EmitterEventData::enable)
      .Add("conditions", &EmitterEventData::conditions)
      .Add("result", &EmitterEventData::result);
}

void BulletEventData::Describe(eng::FieldList<BulletEventData>& f) {
  f.Add("enable", &BulletEventData::enable)
      .Add("conditions", &BulletEventData::conditions)
      .Add("result", &BulletEventData::result);
}

// The keys eventGroups, eventDatas and conditions are also spelled out in SizeCheck::Groups.
// Change them in both places: a key that SizeCheck does not find counts as no list, and its limit
// would silently stop applying.
void EmitterEventGroupData::Describe(eng::FieldList<EmitterEventGroupData>& f) {
  f.Add("enable", &EmitterEventGroupData::enable)
      .Add("description", &EmitterEventGroupData::description)
      .Add("loopInterval", &EmitterEventGroupData::loopInterval)
      .Add("loopIntervalIncreasement", &EmitterEventGroupData::loopIntervalIncreasement)
      .Add("eventDatas", &EmitterEventGroupData::eventDatas);
}

void BulletEventGroupData::Describe(eng::FieldList<BulletEventGroupData>& f) {
  f.Add("enable", &BulletEventGroupData::enable)
      .Add("description", &BulletEventGroupData::description)
      .Add("loopInterval", &BulletEventGroupData::loopInterval)
      .Add("loopIntervalIncreasement", &BulletEventGroupData::loopIntervalIncreasement)
      .Add("eventDatas", &BulletEventGroupData::eventDatas);
}

void DropItemData::Describe(eng::FieldList<DropItemData>& f) {
  f.Add("type", &DropItemData::type).Add("count", &DropItemData::count);
}

// The settings of the different dead event types sit side by side in one record, told apart by key
// prefix, with type as the selector.
void EnemyDeadEventData::Describe(eng::FieldList<EnemyDeadEventData>& f) {
  f.Add("type", &EnemyDeadEventData::type)
      .Add("DestroyBullet_StartRadius", &EnemyDeadEventData::DestroyBullet_StartRadius)
      .Add("DestroyBullet_RadiusSpeed", &EnemyDeadEventData::DestroyBullet_RadiusSpeed)
      .Add("DestroyBullet_LifeTime", &EnemyDeadEventData::DestroyBullet_LifeTime)
      .Add("DestroyBullet_DropScore", &EnemyDeadEventData::DestroyBullet_DropScore)
      .Add("DestroySelfBullet_RootObjOffset", &EnemyDeadEventData::DestroySelfBullet_RootObjOffset)
      .Add("DestroySelfBullet_DropScore", &EnemyDeadEventData::DestroySelfBullet_DropScore)
      .Add("DestroySubEnemy_RootObjOffset", &EnemyDeadEventData::DestroySubEnemy_RootObjOffset)
      .Add("DestroySubEnemy_DropItem", &EnemyDeadEventData::DestroySubEnemy_DropItem)
      .Add("forceDestroy", &EnemyDeadEventData::forceDestroy);
}

// CheckSize looks up dropItems, deadEvents and eventGroups by these same strings, so they must
// stay in step with it.
void BulletData::Describe(eng::FieldList<BulletData>& f) {
  f.Add("objectType", &BulletData::objectType)
      .Add("objectTemplate", &BulletData::objectTemplate)
      .Add("sortingLayerType", &BulletData::sortingLayerType)
      .Add("bulletType", &BulletData::bulletType)
      .Add("laserType", &BulletData::laserType)
      .Add("lifeTime", &BulletData::lifeTime)
      .Add("style", &BulletData::style)
      .Add("colorStyle", &BulletData::colorStyle)
      .Add("randomBulletStr", &BulletData::randomBulletStr)
      .Add("hp", &BulletData::hp)
      .Add("colorR", &BulletData::colorR)
      .Add("colorG", &BulletData::colorG)
      .Add("colorB", &BulletData::colorB)
      .Add("colorAlpha", &BulletData::colorAlpha)
      .Add("sizeScaleW", &BulletData::sizeScaleW)
      .Add("sizeScaleH", &BulletData::sizeScaleH)
      .Add("forwardDir", &BulletData::forwardDir)
      .Add("forwardDirSameToMoveDir", &BulletData::forwardDirSameToMoveDir)
      .Add("forwardDirAlwaysUseSetting", &BulletData::forwardDirAlwaysUseSetting)
      .Add("moveSpeed", &BulletData::moveSpeed)
      .Add("maxMoveSpeed", &BulletData::maxMoveSpeed)
      .Add("acceleration", &BulletData::acceleration)
      .Add("accDir", &BulletData::accDir)
      .Add("horizontalScale", &BulletData::horizontalScale)
      .Add("verticalScale", &BulletData::verticalScale)
      .Add("useSpawnEffect", &BulletData::useSpawnEffect)
      .Add("spawnEffectUseAddtive", &BulletData::spawnEffectUseAddtive)
      .Add("followSrcObjOnSpawningEffect", &BulletData::followSrcObjOnSpawningEffect)
      .Add("useDestroyEffect", &BulletData::useDestroyEffect)
      .Add("useAddtiveEffect", &BulletData::useAddtiveEffect)
      .Add("useTrailEfffect", &BulletData::useTrailEfffect)
      .Add("useForceField", &BulletData::useForceField)
      .Add("destroyOnHit", &BulletData::destroyOnHit)
      .Add("destroyOnOutside", &BulletData::destroyOnOutside)
      .Add("ignoreHit", &BulletData::ignoreHit)
      .Add("ignoreErase", &BulletData::ignoreErase)
      .Add("unableGetDamageBeforeShoot", &BulletData::unableGetDamageBeforeShoot)
      .Add("destroyOnOutsideProtectTime", &BulletData::destroyOnOutsideProtectTime)
      .Add("screenSizeOffsetW", &BulletData::screenSizeOffsetW)
      .Add("screenSizeOffsetH", &BulletData::screenSizeOffsetH)
      .Add("spawnEffectTemplate", &BulletData::spawnEffectTemplate)
      .Add("laserStartSizeScaleW", &BulletData::laserStartSizeScaleW)
      .Add("laserStartColorAlpha", &BulletData::laserStartColorAlpha)
      .Add("laserAimTime", &BulletData::laserAimTime)
      .Add("laserShowShootPoint", &BulletData::laserShowShootPoint)
      .Add("laserShootPointScale", &BulletData::laserShootPointScale)
      .Add("laserShowHead", &BulletData::laserShowHead)
      .Add("laserHeadScale", &BulletData::laserHeadScale)
      .Add("dropItems", &BulletData::dropItems)
      .Add("deadEvents", &BulletData::deadEvents)
      .Add("eventGroups", &BulletData::eventGroups);
}

// The bullet is a nested object with event groups of its own, separate from the emitter's
// eventGroups; both sets count towards one event total in CheckSize.
void EmitterData::Describe(eng::FieldList<EmitterData>& f) {
  f.Add("name", &EmitterData::name)
      .Add("enable", &EmitterData::enable)
      .Add("posX", &EmitterData::posX)
      .Add("posY", &EmitterData::posY)
      .Add("layerIndex", &EmitterData::layerIndex)
      .Add("start", &EmitterData::start)
      .Add("duration", &EmitterData::duration)
      .Add("moveSpeed", &EmitterData::moveSpeed)
      .Add("speedDir", &EmitterData::speedDir)
      .Add("acceleration", &EmitterData::acceleration)
      .Add("accDir", &EmitterData::accDir)
      .Add("emitForwardDir", &EmitterData::emitForwardDir)
      .Add("emitPosX", &EmitterData::emitPosX)
      .Add("emitPosY", &EmitterData::emitPosY)
      .Add("emitRadius", &EmitterData::emitRadius)
      .Add("emitRadiusDir", &EmitterData::emitRadiusDir)
      .Add("emitDirCount", &EmitterData::emitDirCount)
      .Add("emitInterval", &EmitterData::emitInterval)
      .Add("emitDegree", &EmitterData::emitDegree)
      .Add("emitRange", &EmitterData::emitRange)
      .Add("shootOnDead", &EmitterData::shootOnDead)
      .Add("playShootSound", &EmitterData::playShootSound)
      .Add("shootSoundNameDefine", &EmitterData::shootSoundNameDefine)
      .Add("customShootSoundName", &EmitterData::customShootSoundName)
      .Add("eventGroups", &EmitterData::eventGroups)
      .Add("bullet", &EmitterData::bullet);
}

// The order of emitters matters, because binds refer to them by index and not by name.
void BarrageProfile::Describe(eng::FieldList<BarrageProfile>& f) {
  f.Add("description", &BarrageProfile::description)
      .Add("emitters", &BarrageProfile::emitters)
      .Add("emitterBinds", &BarrageProfile::emitterBinds)
      .Add("layers", &BarrageProfile::layers);
}

// Like the other switch predicates here, it answers false for a type that is not listed, so a new
// enum value must be added to each group it belongs to; the default label keeps the compiler from
// pointing out the omission.
bool BarrageDataUtil::IsDirectionResult(EmitterResultType t) {
  using enum EmitterResultType;
  switch (t) {
    case RadiusDir:
    case Angle:
    case SpeedDir:
    case AccelerationDir:
    case BulletAccelerationDir:
    case BulletForwardDir:
    case AngleAndRadiusDir:
    case EmitForwardDir: return true;
    default: return false;
  }
}
// These four types are also emit shape results, so code that tests both groups must expect both to
// answer true.
bool BarrageDataUtil::IsPositionResult(EmitterResultType t) {
  using enum EmitterResultType;
  switch (t) {
    case EmitX:
    case EmitY:
    case SelfX:
    case SelfY: return true;
    default: return false;
  }
}
// Covers every type of IsDirectionResult and IsPositionResult plus Radius, Count, Interval and
// Range. A type added to either of those groups does not arrive here by itself.
bool BarrageDataUtil::IsEmitShapeResult(EmitterResultType t) {
  using enum EmitterResultType;
  switch (t) {
    case EmitX:
    case EmitY:
    case Radius:
    case RadiusDir:
    case Count:
    case Interval:
    case Angle:
    case Range:
    case SpeedDir:
    case AccelerationDir:
    case BulletAccelerationDir:
    case BulletForwardDir:
    case SelfX:
    case SelfY:
    case AngleAndRadiusDir:
    case EmitForwardDir: return true;
    default: return false;
  }
}
// Shares no type with the shape or action groups.
bool BarrageDataUtil::IsBulletFlagResult(EmitterResultType t) {
  using enum EmitterResultType;
  switch (t) {
    case BulletSpawnEffect:
    case BulletDestroyEffect:
    case BulletAdditive:
    case BulletTrail:
    case BulletDestroyOnOutside:
    case BulletIgnoreHit:
    case BulletIgnoreErase: return true;
    default: return false;
  }
}
bool BarrageDataUtil::IsActionResult(EmitterResultType t) {
  using enum EmitterResultType;
  return t == ExtraShoot || t == DestroySelf || t == ClearGroupChanges;
}
bool BarrageDataUtil::IsBulletDirectionResult(BulletResultType t) {
  using enum BulletResultType;
  return t == SpeedDir || t == AccelerationDir || t == ForwardDir;
}
// Narrower than IsBulletDirectionResult: ForwardDir is a direction but gives false here.
bool BarrageDataUtil::IsBulletWrapResult(BulletResultType t) {
  return t == BulletResultType::SpeedDir || t == BulletResultType::AccelerationDir;
}
bool BarrageDataUtil::IsBulletPositionResult(BulletResultType t) {
  return t == BulletResultType::X || t == BulletResultType::Y;
}
// Mirrors the emitter's flag group for events of the bullet itself, with EraseDropsPoint as the
// one extra type.
bool BarrageDataUtil::IsBulletFlagResultOfBullet(BulletResultType t) {
  using enum BulletResultType;
  switch (t) {
    case SpawnEffect:
    case DestroyEffect:
    case Additive:
    case Trail:
    case DestroyOnOutside:
    case IgnoreHit:
    case IgnoreErase:
    case EraseDropsPoint: return true;
    default: return false;
  }
}
bool BarrageDataUtil::IsBulletActionResult(BulletResultType t) {
  using enum BulletResultType;
  return t == ClearGroupChanges || t == DestroySelf || t == ReleaseMoveBind;
}
// No emitter condition type selects the float value, so the parameter is left unnamed and the
// answer is the same for all of them.
bool BarrageDataUtil::UsesFloatCompareValue(EmitterConditionType) { return false; }
bool BarrageDataUtil::BulletUsesFloatCompareValue(BulletConditionType t) { return t == BulletConditionType::Speed; }

// Looks at the child side of the bind alone; srcIndex plays no part. A bind with subIndex 2
// matches the third emitter, and a negative subIndex matches none.
bool BarrageDataUtil::BindChildMatch(const EmitterBindData& bind, int emitterIndex) {
  return bind.subIndex == emitterIndex;
}

// Gives the smallest start among enabled emitters that are not the child of a bind, and 0 when the
// profile is null, has no emitters or has none that qualify. With starts 30, 10 and 50 and a bind
// whose subIndex is 1, the 10 is passed over and the result is 30. Layers are not taken into
// account.
int BarrageDataUtil::GetFirstStartFrame(const BarrageProfile* profile) {
  if (!profile || profile->emitters.empty()) return 0;
  // INT_MAX stands for "none found yet", so the first qualifying start replaces it.
  int best = INT_MAX;
  for (std::size_t i = 0; i < profile->emitters.size(); ++i) {
    const EmitterData& e = profile->emitters[i];
    if (!e.enable) continue;
    bool isChild = std::any_of(profile->emitterBinds.begin(), profile->emitterBinds.end(),
                               [&](const EmitterBindData& b) { return BindChildMatch(b, static_cast<int>(i)); });
    // A child is left out even if the emitter it is bound to is disabled, since the bind test does
    // not look at the source.
    if (!isChild) best = std::min(best, e.start);
  }
  return best == INT_MAX ? 0 : best;
}

namespace {

// Counts the lists of the document against their limits; a member that is
// no list is left for the field reader to report.
class SizeCheck {
 public:
  // The list at owner.member (null when there is none), checked against limit.
  const eng::Json* List(const eng::Json& owner, const char* member, std::size_t limit, const std::string& path) {
    // Accepts a value of any JSON type as owner, which lets callers pass list entries and nested
    // members without testing them first.
    if (!owner.is_object()) return nullptr;
    auto it = owner.find(member);
    if (it == owner.end() || !it->is_array()) return nullptr;
    // The limit itself is allowed: with a limit of 4, four entries pass and five throw. An empty
    // path means a member of the document root, which is reported without a leading dot.
    if (it->size() > limit)
      throw eng::FieldError("", path.empty() ? member : path + "." + member,
                            fmt::format("{0} entries, more than the {1} a profile may hold", it->size(), limit));
    // Points into the caller's document, so it is valid as long as that document lives unchanged.
    return &*it;
  }
  // Works for an emitter and for a bullet, since both keep their groups under the same keys. Paths
  // grow on the way down, for example to "emitters[2].bullet.eventGroups[0]".
  void Groups(const eng::Json& owner, const std::string& path) {
    const eng::Json* groups = List(owner, "eventGroups", BarrageProfile::kMaxListLength, path);
    if (!groups) return;
    for (std::size_t g = 0; g < groups->size(); ++g) {
      std::string gpath = fmt::format("{0}.eventGroups[{1}]", path, g);
      const eng::Json* events = List((*groups)[g], "eventDatas", BarrageProfile::kMaxListLength, gpath);
      if (!events) continue;
      // Added before the test, so the error names the list that pushed the total over the limit,
      // which need not be the longest one.
      events_ += events->size();
      if (events_ > BarrageProfile::kMaxEvents)
        throw eng::FieldError("", gpath + ".eventDatas",
                              fmt::format("more than the {0} events a profile may hold", BarrageProfile::kMaxEvents));
      // Conditions are limited per event and do not count towards the event total.
      for (std::size_t e = 0; e < events->size(); ++e)
        List((*events)[e], "conditions", BarrageProfile::kMaxListLength, fmt::format("{0}.eventDatas[{1}]", gpath, e));
    }
  }

 private:
  // Running total over the whole document, not per group; it relies on one SizeCheck being used
  // for all emitters and bullets.
  std::size_t events_ = 0;
};

}  // namespace

// Throws at the first list that is too long. Missing members and members of the wrong type pass,
// so returning normally says nothing about whether the document is well formed.
void BarrageProfile::CheckSize(const eng::Json& doc) {
  SizeCheck check;
  check.List(doc, "emitterBinds", kMaxBinds, "");
  check.List(doc, "layers", kMaxLayers, "");
  const eng::Json* emitters = check.List(doc, "emitters", kMaxEmitters, "");
  if (!emitters) return;
  for (std::size_t i = 0; i < emitters->size(); ++i) {
    const eng::Json& e = (*emitters)[i];
    std::string path = fmt::format("emitters[{0}]", i);
    // Can run before the object test below because List makes that test itself.
    check.Groups(e, path);
    if (!e.is_object()) continue;
    auto b = e.find("bullet");
    if (b == e.end()) continue;
    std::string bpath = path + ".bullet";
    // The bullet may be any JSON value at this point; List returns null if it is not an object.
    check.List(*b, "dropItems", kMaxListLength, bpath);
    check.List(*b, "deadEvents", kMaxListLength, bpath);
    // Adds to the same total as the emitter's own groups: 3 events there and 4 here count as 7.
    check.Groups(*b, bpath);
  }
}

void BarrageProfile::RegisterResourceType() {
  eng::Resources::RegisterLoader<BarrageProfile>(
      "BarrageProfile", {".json"},
      [](const eng::ResourceSource& src, std::string& error) -> std::shared_ptr<BarrageProfile> {
        auto profile = std::make_shared<BarrageProfile>();
        try {
          // Must come before ReadFields, so that an oversized document is refused before its lists
          // are turned into structs.
          CheckSize(*src.json);
          // Every text of a profile is required: null keeps no default.
          eng::ReadOptions options;
          options.nullKeepsValue = false;
          eng::ReadFields(*src.json, *profile, options);
          // Run for its exceptions; the template is dropped. A profile that cannot be compiled
          // thus fails at load with its field path, rather than at first use. This static step
          // does not touch a compiler's cache, and it runs while assetName is still unset.
          BarrageCompiler::CompileProfile(*profile);
        } catch (const std::exception& e) {
          // Hands the message to the caller and releases the partly filled profile, so a null
          // return goes together with a reason in error.
          error = e.what();
          return nullptr;
        }
        // Needed before the profile is handed out, because BarrageCompiler uses the asset name in
        // its cache key.
        profile->assetName = src.Name();
        return profile;
      },
      eng::ResourceLoaderOptions{true});
}

}  // namespace qv
