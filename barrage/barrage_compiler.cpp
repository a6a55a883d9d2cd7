/*
 * Compiles a barrage profile, whose numbers are text, into a template with parsed numbers and
 * direct pointers between emitters. CompileEx asks the cache first; otherwise CompileProfile
 * builds the emitters with their bullets and events, then links the binds, lists the roots and
 * looks for bind cycles. A field that cannot be read throws BarrageCompileError with its path,
 * such as emitters[2].bullet.hp, and CompileEx turns that into one log line and a null result, so
 * a profile compiles whole or not at all. Owner, bind and root pointers are raw and stay valid as
 * long as the template does.
 */
#include "barrage/barrage_compiler.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/log.h"

namespace qv {
namespace {

// An empty path adds no dot, so top-level members read "emitters" and nested ones
// "emitters[2].bullet".
std::string Join(const std::string& path, const char* member) { return path.empty() ? member : path + "." + member; }
std::string At(const std::string& path, const char* member, std::size_t i) {
  return fmt::format("{0}[{1}]", Join(path, member), i);
}

// The quotes let a message tell empty text, shown as "", from a missing value.
std::string Show(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "absent"; }

// The path is joined in the throw alone, so a number that parses costs no string building for
// messages.
RTFloatNumber Float(const std::string& text, const std::string& path, const char* member) {
  if (auto n = RTFloatNumber::Parse(text)) return *n;
  throw BarrageCompileError(Join(path, member), "\"" + text + "\" is not a float number");
}
RTFloatNumber Float(const std::optional<std::string>& text, const std::string& path, const char* member) {
  // Missing text is refused here; empty text goes on to Parse like any other.
  if (!text) throw BarrageCompileError(Join(path, member), "a float number is required");
  return Float(*text, path, member);
}
// Absent or empty text gives a fixed fallback; anything else must parse.
RTFloatNumber FloatOr(const std::optional<std::string>& text, float fallback, const std::string& path,
                      const char* member) {
  if (!text || text->empty()) return RTFloatNumber(fallback);
  return Float(*text, path, member);
}
RTIntNumber Int(const std::string& text, const std::string& path, const char* member) {
  if (auto n = RTIntNumber::Parse(text)) return *n;
  throw BarrageCompileError(Join(path, member), "\"" + text + "\" is not an integer number");
}
RTDirNumber Dir(const std::optional<std::string>& text, const std::string& path, const char* member) {
  if (text)
    if (auto n = RTDirNumber::Parse(*text)) return *n;
  throw BarrageCompileError(Join(path, member), Show(text) + " is not a direction number");
}
// isX is handed to Parse because the text is read for one axis; the caller must pass the axis the
// field belongs to.
RTPosNumber Pos(const std::optional<std::string>& text, bool isX, const std::string& path, const char* member) {
  if (text)
    if (auto n = RTPosNumber::Parse(*text, isX)) return *n;
  throw BarrageCompileError(Join(path, member), Show(text) + " is not a position number");
}

// Three outcomes: missing or empty text gives nullopt, text of blanks alone gives a present but
// empty string, and anything else loses the blanks at both ends, so " a b " becomes "a b".
std::optional<std::string> TrimmedOrAbsent(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  const std::string& s = *text;
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Empty pieces vanish, so "1,,2," gives "1" and "2". Pieces of blanks are kept, and because later
// pieces move up, a piece's index is not its place in the text.
std::vector<std::string> SplitDroppingEmpty(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The last piece sets end to size() and start to size() + 1, which ends the loop; start equal to
  // size() is still a valid argument for find.
  while (start <= s.size()) {
    std::size_t end = s.find(sep, start);
    if (end == std::string::npos) end = s.size();
    if (end > start) out.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Null means that the text sets no list, which "_" asks for; a part of bare commas gives an empty
// list instead.
template <class Enum>
std::shared_ptr<const std::vector<Enum>> ParseIntList(const std::string& part, const std::string& path) {
  if (part == "_") return nullptr;
  auto list = std::make_shared<std::vector<Enum>>();
  for (const std::string& piece : SplitDroppingEmpty(part, ',')) {
    auto b = piece.find_first_not_of(" \t");
    auto e = piece.find_last_not_of(" \t");
    // The view points into piece, which lives until the end of this round of the loop.
    std::string_view digits =
        b == std::string::npos ? std::string_view{} : std::string_view(piece).substr(b, e - b + 1);
    std::int32_t v = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // from_chars stops at the first character it cannot use, so the end pointer is checked too:
    // "12x" is refused, as is a number too large for 32 bits. A blank piece has no digits and is
    // refused as well, so "1, ,2" fails while "1,,2" passes.
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
      throw BarrageCompileError(Join(path, "randomBulletStr"), "\"" + piece + "\" is not an integer");
    list->push_back(static_cast<Enum>(v));
  }
  return list;
}

// Copies the fields that the result type uses and leaves the rest at the template's defaults.
// Types that return early do not parse targetValue unless they need it, so leftover text there
// cannot refuse the profile.
EmitterEventResultTemplate CompileEmitterResult(const EmitterEventResultData& r, const std::string& path) {
  EmitterEventResultTemplate t;
  t.type = r.type;
  switch (r.type) {
    case EmitterResultType::BulletStyle:
      t.targetBulletStyle = r.targetBulletStyle;
      t.targetBulletColorStyle = r.targetBulletColorStyle;
      BarrageCompiler::ParseRandomBulletStr(r.randomBulletStr, t.randomStyles, t.randomColors, path);
      t.targetObjectTemplate = r.targetObjectTemplate;
      return t;
    case EmitterResultType::PlaySound:
      t.soundNameDefine = r.soundNameDefine;
      t.customSoundName = r.customSoundName;
      return t;
    // The value is optional here: missing or empty text counts as 0.
    case EmitterResultType::ExtraShoot: t.floatValue = FloatOr(r.targetValue, 0.0f, path, "targetValue"); return t;
    case EmitterResultType::DestroySelf:
    case EmitterResultType::ClearGroupChanges: return t;
    default: break;
  }
  t.actionType = r.actionType;
  // The type decides how targetValue is read: as a direction, as a position or as a plain number.
  // The same text may be valid for one and refused for another, and here a missing value is an
  // error.
  if (BarrageDataUtil::IsDirectionResult(r.type))
    t.dirValue = Dir(r.targetValue, path, "targetValue");
  else if (BarrageDataUtil::IsPositionResult(r.type))
    t.posValue = Pos(r.targetValue, r.type == EmitterResultType::EmitX || r.type == EmitterResultType::SelfX, path,
                     "targetValue");
  else
    t.floatValue = Float(r.targetValue, path, "targetValue");
  // Unlike targetValue, this may be left out and then counts as 0.
  t.extraValue = FloatOr(r.extraValue, 0.0f, path, "extraValue");
  t.isExplicitValue = r.isExplicitValue;
  t.updateEmitProperty = r.updateEmitProperty;
  t.changeMode = r.changeMode;
  t.changeTime = r.changeTime;
  t.calculateMode = r.calculateMode;
  t.multiShootPropertyChangeType = r.multiShootPropertyChangeType;
  t.variableID = r.variableID;
  return t;
}

// Follows the same plan as CompileEmitterResult, with the bullet's own types and fields.
BulletEventResultTemplate CompileBulletResult(const BulletEventResultData& r, const std::string& path) {
  BulletEventResultTemplate t;
  t.type = r.type;
  switch (r.type) {
    case BulletResultType::Style:
      t.targetBulletStyle = r.targetBulletStyle;
      t.targetBulletColorStyle = r.targetBulletColorStyle;
      BarrageCompiler::ParseRandomBulletStr(r.randomBulletStr, t.randomStyles, t.randomColors, path);
      return t;
    case BulletResultType::ClearGroupChanges: return t;
    // A bullet's DestroySelf takes a value, 1 when left out, whereas the emitter's result of that
    // name takes none.
    case BulletResultType::DestroySelf: t.floatValue = FloatOr(r.targetValue, 1.0f, path, "targetValue"); return t;
    case BulletResultType::ReleaseMoveBind: t.floatValue = FloatOr(r.targetValue, 0.0f, path, "targetValue"); return t;
    default: break;
  }
  t.actionType = r.actionType;
  if (BarrageDataUtil::IsBulletDirectionResult(r.type))
    t.dirValue = Dir(r.targetValue, path, "targetValue");
  else if (BarrageDataUtil::IsBulletPositionResult(r.type))
    t.posValue = Pos(r.targetValue, r.type == BulletResultType::X, path, "targetValue");
  else
    t.floatValue = Float(r.targetValue, path, "targetValue");
  t.changeMode = r.changeMode;
  t.changeTime = r.changeTime;
  t.calculateMode = r.calculateMode;
  t.wrapDir = r.wrapDir;
  t.variableID = r.variableID;
  return t;
}

// Shared by emitters and bullets; compileResult is the part that differs. Groups and events keep
// their order and positions. Disabled ones are compiled too, so a bad number in a disabled event
// still refuses the profile.
template <class GroupT, class GroupD, class CompileResult>
std::vector<GroupT> CompileGroups(const std::vector<GroupD>& groups, const std::string& path,
                                  CompileResult compileResult) {
  std::vector<GroupT> out;
  out.reserve(groups.size());
  for (std::size_t gi = 0; gi < groups.size(); ++gi) {
    const GroupD& g = groups[gi];
    std::string gpath = At(path, "eventGroups", gi);
    GroupT gt;
    gt.enable = g.enable;
    gt.description = g.description;
    gt.loopInterval = g.loopInterval;
    gt.loopIntervalIncreasement = g.loopIntervalIncreasement;
    for (std::size_t ei = 0; ei < g.eventDatas.size(); ++ei) {
      const auto& e = g.eventDatas[ei];
      std::string epath = At(gpath, "eventDatas", ei);
      // The reference stays good because nothing else is added to events before this round ends.
      auto& et = gt.events.emplace_back();
      et.enable = e.enable;
      et.conditions = e.conditions;
      // The result is dereferenced just below, so an event without one has to be refused first.
      if (!e.result) throw BarrageCompileError(Join(epath, "result"), "the event has no result");
      et.result = compileResult(*e.result, Join(epath, "result"));
    }
    out.push_back(std::move(gt));
  }
  return out;
}

// Emitter indices on a bind cycle (a profile may bind an emitter to itself,
// directly or through others). A depth-first walk with its own stack: a bind
// chain may be as long as the profile.
std::vector<int> FindBindCycles(const BarrageTemplate& t) {
  const std::size_t n = t.emitters.size();
  std::vector<char> state(n, 0);  // 0 new, 1 on the walk, 2 done
  std::vector<char> cyclic(n, 0);
  // nextBind is where to go on when the walk comes back to this emitter after following one of its
  // binds.
  struct Step {
    int emitter;
    std::size_t nextBind;
  };
  std::vector<Step> walk;
  for (std::size_t root = 0; root < n; ++root) {
    // Already reached from an earlier root; an emitter goes on the walk once, even when several
    // others bind it.
    if (state[root]) continue;
    state[root] = 1;
    walk.push_back({static_cast<int>(root), 0});
    while (!walk.empty()) {
      Step& top = walk.back();
      const auto& binds = t.emitters[static_cast<std::size_t>(top.emitter)]->binds;
      // Without binds, or with the last one followed, the emitter is finished and the walk returns
      // to the one below it on the stack.
      if (!binds || top.nextBind >= binds->size()) {
        state[static_cast<std::size_t>(top.emitter)] = 2;
        walk.pop_back();
        continue;
      }
      // nextBind moves on before the child is pushed, so the walk later resumes with the following
      // bind instead of repeating this one. The child's index must be its position in emitters, as
      // CompileProfile sets it.
      const int c = (*binds)[top.nextBind++].child->index;
      // The child is still on the walk, so the stretch from the top of the stack back to it is a
      // cycle. With binds 0 to 1, 1 to 2 and 2 to 1, this marks 2 and 1 and leaves 0 out; an
      // emitter bound to itself marks just itself.
      if (state[static_cast<std::size_t>(c)] == 1) {
        for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
          cyclic[static_cast<std::size_t>(it->emitter)] = 1;
          if (it->emitter == c) break;
        }
      } else if (state[static_cast<std::size_t>(c)] == 0) {
        state[static_cast<std::size_t>(c)] = 1;
        walk.push_back({c, 0});  // top is not used past here
      }
    }
  }
  std::vector<int> out;
  for (std::size_t i = 0; i < n; ++i)
    if (cyclic[i]) out.push_back(static_cast<int>(i));
  return out;
}

}  // namespace

// The text is a style list, a semicolon and a colour list: "1,2;0" gives styles 1 and 2 and colour
// 0, while "_;3" leaves the styles null and gives colour 3. Both lists are reset first, so nothing
// from an earlier call survives.
void BarrageCompiler::ParseRandomBulletStr(const std::optional<std::string>& text, StyleList& styles, ColorList& colors,
                                           const std::string& path) {
  styles.reset();
  colors.reset();
  auto trimmed = TrimmedOrAbsent(text);
  if (!trimmed || trimmed->empty()) return;
  auto parts = SplitDroppingEmpty(*trimmed, ';');
  // Without two non-empty parts both lists stay null and no error is raised. ";3" is such a case,
  // since its empty first part is dropped; "_" has to hold the place of a list that is not wanted.
  if (parts.size() < 2) return;
  styles = ParseIntList<BulletStyle>(parts[0], path);
  colors = ParseIntList<ColorStyle>(parts[1], path);
}

std::vector<EmitterEventGroupTemplate> BarrageCompiler::CompileEmitterEventGroups(
    const std::vector<EmitterEventGroupData>& groups, const std::string& path) {
  return CompileGroups<EmitterEventGroupTemplate>(groups, path, CompileEmitterResult);
}

std::vector<BulletEventGroupTemplate> BarrageCompiler::CompileBulletEventGroups(
    const std::vector<BulletEventGroupData>& groups, const std::string& path) {
  return CompileGroups<BulletEventGroupTemplate>(groups, path, CompileBulletResult);
}

std::vector<DropItemTemplate> BarrageCompiler::CompileDropItems(const std::vector<DropItemData>& items,
                                                                const std::string& path) {
  std::vector<DropItemTemplate> out;
  for (std::size_t i = 0; i < items.size(); ++i)
    out.push_back(DropItemTemplate{items[i].type, Int(items[i].count, At(path, "dropItems", i), "count")});
  return out;
}

std::vector<EnemyDeadEventTemplate> BarrageCompiler::CompileDeadEvents(const std::vector<EnemyDeadEventData>& events) {
  // Dead events hold no text to parse and are copied as they are, which is why no path is needed
  // for messages.
  return events;
}

// The first field that cannot be read ends the compile, so a profile with several bad fields
// reports one at a time, in the order of the lines here.
BulletTemplate BarrageCompiler::CompileBullet(const BulletData& d, const std::string& path) {
  BulletTemplate t;
  t.objectType = d.objectType;
  t.objectTemplate = d.objectTemplate;
  t.sortingLayerType = d.sortingLayerType;
  t.bulletType = d.bulletType;
  t.laserType = d.laserType;
  t.hp = Int(d.hp, path, "hp");
  t.lifeTime = Int(d.lifeTime, path, "lifeTime");
  t.style = d.style;
  t.colorStyle = d.colorStyle;
  ParseRandomBulletStr(d.randomBulletStr, t.randomStyles, t.randomColors, path);
  t.colorR = Int(d.colorR, path, "colorR");
  t.colorG = Int(d.colorG, path, "colorG");
  t.colorB = Int(d.colorB, path, "colorB");
  t.colorAlpha = Float(d.colorAlpha, path, "colorAlpha");
  t.sizeScaleW = Float(d.sizeScaleW, path, "sizeScaleW");
  t.sizeScaleH = Float(d.sizeScaleH, path, "sizeScaleH");
  // Parsed whatever the two flags after it say, so the text has to be valid even where the
  // direction follows the movement.
  t.forwardDir = Dir(d.forwardDir, path, "forwardDir");
  t.forwardDirSameToMoveDir = d.forwardDirSameToMoveDir;
  t.forwardDirAlwaysUseSetting = d.forwardDirAlwaysUseSetting;
  t.moveSpeed = Float(d.moveSpeed, path, "moveSpeed");
  t.maxMoveSpeed = Float(d.maxMoveSpeed, path, "maxMoveSpeed");
  t.acceleration = Float(d.acceleration, path, "acceleration");
  t.accDir = Dir(d.accDir, path, "accDir");
  t.horizontalScale = Float(d.horizontalScale, path, "horizontalScale");
  t.verticalScale = Float(d.verticalScale, path, "verticalScale");
  t.useSpawnEffect = d.useSpawnEffect;
  t.spawnEffectUseAddtive = d.spawnEffectUseAddtive;
  t.followSrcObjOnSpawningEffect = d.followSrcObjOnSpawningEffect;
  t.useDestroyEffect = d.useDestroyEffect;
  t.useAddtiveEffect = d.useAddtiveEffect;
  t.useTrailEfffect = d.useTrailEfffect;
  t.useForceField = d.useForceField;
  t.destroyOnHit = d.destroyOnHit;
  t.destroyOnOutside = d.destroyOnOutside;
  t.ignoreHit = d.ignoreHit;
  t.ignoreErase = d.ignoreErase;
  t.unableGetDamageBeforeShoot = d.unableGetDamageBeforeShoot;
  t.destroyOnOutsideProtectTime = Int(d.destroyOnOutsideProtectTime, path, "destroyOnOutsideProtectTime");
  t.screenSizeOffsetW = d.screenSizeOffsetW;
  t.screenSizeOffsetH = d.screenSizeOffsetH;
  t.spawnEffectTemplate = d.spawnEffectTemplate;
  // The laser numbers are parsed without regard to bulletType, so an ordinary bullet needs
  // readable text in them as well.
  t.laserAimTime = Int(d.laserAimTime, path, "laserAimTime");
  t.laserStartSizeScaleW = Float(d.laserStartSizeScaleW, path, "laserStartSizeScaleW");
  t.laserStartColorAlpha = Float(d.laserStartColorAlpha, path, "laserStartColorAlpha");
  t.laserShowShootPoint = d.laserShowShootPoint;
  t.laserShootPointScale = Float(d.laserShootPointScale, path, "laserShootPointScale");
  t.laserShowHead = d.laserShowHead;
  t.laserHeadScale = Float(d.laserHeadScale, path, "laserHeadScale");
  // The nested lists extend the bullet's path, which gives messages such as
  // emitters[0].bullet.dropItems[1].count.
  t.dropItems = CompileDropItems(d.dropItems, path);
  t.deadEvents = CompileDeadEvents(d.deadEvents);
  t.eventGroups = CompileBulletEventGroups(d.eventGroups, path);
  return t;
}

// Works in two passes: the emitters are all built before a bind is looked at, because a bind may
// point to an emitter that comes later in the profile.
std::shared_ptr<BarrageTemplate> BarrageCompiler::CompileProfile(const BarrageProfile& profile) {
  auto bt = std::make_shared<BarrageTemplate>();
  for (std::size_t i = 0; i < profile.emitters.size(); ++i) {
    const EmitterData& e = profile.emitters[i];
    std::string path = At("", "emitters", i);
    // Each emitter has its own allocation, so its address holds while the vector grows; binds and
    // roots keep raw pointers to it.
    auto t = std::make_unique<EmitterTemplate>();
    // A plain back pointer: a shared one would make the template own itself and never be freed.
    t->owner = bt.get();
    t->index = static_cast<std::int32_t>(i);
    t->name = e.name;
    t->enable = e.enable;
    t->posX = e.posX;
    t->posY = e.posY;
    t->start = e.start;
    t->duration = e.duration;
    // The negative test comes first, since a negative index cast to size_t would become a huge
    // number.
    if (e.layerIndex < 0 || static_cast<std::size_t>(e.layerIndex) >= profile.layers.size())
      throw BarrageCompileError(Join(path, "layerIndex"), fmt::format("{0} names no layer (the profile has {1})",
                                                                      e.layerIndex, profile.layers.size()));
    // The layer's values are copied into the emitter, so the template does not refer back to the
    // profile's layers.
    t->layerDuration = profile.layers[static_cast<std::size_t>(e.layerIndex)].duration;
    t->layerLoopCount = profile.layers[static_cast<std::size_t>(e.layerIndex)].loopCount;
    t->moveSpeed = Float(e.moveSpeed, path, "moveSpeed");
    t->speedDir = Dir(e.speedDir, path, "speedDir");
    t->acceleration = Float(e.acceleration, path, "acceleration");
    t->accDir = Dir(e.accDir, path, "accDir");
    t->emitForwardDir = Dir(e.emitForwardDir, path, "emitForwardDir");
    t->emitPosX = Pos(e.emitPosX, true, path, "emitPosX");
    t->emitPosY = Pos(e.emitPosY, false, path, "emitPosY");
    t->emitRadius = Float(e.emitRadius, path, "emitRadius");
    t->emitRadiusDir = Dir(e.emitRadiusDir, path, "emitRadiusDir");
    t->emitDirCount = Int(e.emitDirCount, path, "emitDirCount");
    t->emitInterval = Int(e.emitInterval, path, "emitInterval");
    t->emitDegree = Dir(e.emitDegree, path, "emitDegree");
    t->emitRange = Float(e.emitRange, path, "emitRange");
    t->shootOnDead = e.shootOnDead;
    t->playShootSound = e.playShootSound;
    t->shootSoundNameDefine = e.shootSoundNameDefine;
    // Empty text counts as no custom sound, while text of blanks alone stays present as an empty
    // name.
    t->customShootSoundName = TrimmedOrAbsent(e.customShootSoundName);
    t->eventGroups = CompileEmitterEventGroups(e.eventGroups, path);
    t->bullet = CompileBullet(e.bullet, Join(path, "bullet"));
    bt->emitters.push_back(std::move(t));
  }

  std::vector<bool> isChild(bt->emitters.size(), false);
  for (std::size_t i = 0; i < profile.emitterBinds.size(); ++i) {
    const EmitterBindData& b = profile.emitterBinds[i];
    std::string path = At("", "emitterBinds", i);
    // Checks both ends of a bind before they are used as positions in emitters.
    auto valid = [&](int idx) { return idx >= 0 && static_cast<std::size_t>(idx) < bt->emitters.size(); };
    if (!valid(b.srcIndex))
      throw BarrageCompileError(Join(path, "srcIndex"), fmt::format("{0} names no emitter", b.srcIndex));
    if (!valid(b.subIndex))
      throw BarrageCompileError(Join(path, "subIndex"), fmt::format("{0} names no emitter", b.subIndex));
    EmitterTemplate& parent = *bt->emitters[static_cast<std::size_t>(b.srcIndex)];
    // An emitter that binds nothing keeps binds unset, which FindBindCycles tests for before
    // reading the list.
    if (!parent.binds) parent.binds.emplace();
    parent.binds->push_back(
        EmitterBindLink{bt->emitters[static_cast<std::size_t>(b.subIndex)].get(),
                        EmitterBindFlags{b.isRelativeBind, b.isDeepBind, b.isMoveBind, b.shouldRelativeBindKeep}});
    isChild[static_cast<std::size_t>(b.subIndex)] = true;
  }
  // A root is an emitter that no bind names as its child; one bound only to itself is therefore
  // not a root.
  for (std::size_t i = 0; i < bt->emitters.size(); ++i)
    if (!isChild[i]) bt->rootEmitters.push_back(bt->emitters[i].get());
  // Comes last because it walks the finished links.
  bt->cyclicEmitters = FindBindCycles(*bt);
  return bt;
}

BarrageCompiler::TemplatePtr BarrageCompiler::Compile(const std::shared_ptr<const BarrageProfile>& profile) {
  return CompileEx(profile, true);
}

// Null for a null or refused profile. A refusal is not cached, so the next call compiles and logs
// again. With useCache false the cache is neither read nor written, and an older entry stays in
// it.
BarrageCompiler::TemplatePtr BarrageCompiler::CompileEx(const std::shared_ptr<const BarrageProfile>& profile,
                                                        bool useCache) {
  if (!profile) return nullptr;
  // The address keeps two profiles of the same name apart.
  std::string key = fmt::format("{0}_{1}", profile->assetName, reinterpret_cast<std::uintptr_t>(profile.get()));
  if (useCache) {
    auto it = compiledCache_.find(key);
    if (it != compiledCache_.end()) {
      // The entry counts only if its source is still this very profile. Contents are not compared,
      // so a profile changed in place gets its old template back until ClearCache or a call
      // without the cache.
      if (it->second.source.lock() == profile) return it->second.compiled;
      compiledCache_.erase(it);  // a freed profile's address, reused by a new one
    }
  }
  std::shared_ptr<BarrageTemplate> t;
  try {
    t = CompileProfile(*profile);
  } catch (const BarrageCompileError& e) {
    eng::Log::Error("BarrageCompiler: CompileEx(): profile {0} refused: {1}", profile->assetName, e.what());
    return nullptr;
  }
  // A cycle is a warning and not a refusal: the template is still cached and returned, with the
  // indices left in cyclicEmitters.
  if (!t->cyclicEmitters.empty())
    eng::Log::Warn("BarrageCompiler: CompileEx(): profile {0} binds emitters in a cycle: {1}; their spawns are capped",
                   profile->assetName, fmt::join(t->cyclicEmitters, ", "));
  if (useCache) compiledCache_[key] = Entry{profile, t};
  return t;
}

void BarrageCompiler::ClearCache() { compiledCache_.clear(); }

}  // namespace qv
