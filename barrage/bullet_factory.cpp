/*
 * Turns a style or laser type plus a colour into an active pooled object. LoadData fills the asset
 * and template maps that later spawns read; a spawn finds the template, takes an object from the
 * pool, sets its sprites where the colour decides them and then activates it. Bullets and lasers
 * share one pool map while player shots have their own, so an object must go back through the
 * release method that matches its spawn.
 */
#include "barrage/bullet_factory.h"

#include "barrage/bullet_object_cs.h"
#include "barrage/lasers.h"
#include "effects/placeholder_sprite.h"
#include "effects/sprite_frame_animation.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "stg/enum_names.h"
#include "stg/my_bullet_object_base.h"
#include "stg/stage_registry.h"
#include "stg/stg_collider.h"

namespace qv {

// The shapes authored on a style's template, read once from its data.
struct BulletFactory::StyleShape {
  std::unique_ptr<STGCollider> collider;
  std::unique_ptr<STGBoundingBox> box;
};

namespace {

eng::Transform* BulletHolder() {
  StageRegistry* director = StageRegistry::Running();
  return director ? director->bulletHolder.Get() : nullptr;
}

// Looks at the root's own components, not its children, and takes the first of the given type.
// Null fields give a shape with its default values; fields that fail to read are logged and give
// null, the same answer as having no such component.
template <class T>
std::unique_ptr<T> ReadShape(const eng::TemplateNode& root, const char* type) {
  for (const eng::TemplateComponent& c : root.components) {
    if (c.type != type) continue;
    auto shape = std::make_unique<T>();
    std::string error;
    if (!c.fields.is_null() && !eng::TryReadFields(c.fields, *shape, {}, &error)) {
      eng::Log::Error("BulletFactory: {0} of a bullet template: {1}", type, error);
      return nullptr;
    }
    return shape;
  }
  return nullptr;
}

}  // namespace

// Defaulted here because StyleShape is defined in this file, and destroying the unique_ptrs in
// shapes_ needs the complete type.
BulletFactory::BulletFactory() = default;
BulletFactory::~BulletFactory() = default;

// Runs as a coroutine: the two loads go one after the other, and each is indexed once it is done.
// A load that yields nothing is skipped, which leaves its maps empty and their lookups returning
// null.
eng::Routine BulletFactory::LoadData() {
  auto assets = eng::Resources::LoadAsync<BulletAssetCollection>(AssetSetPaths::kBulletAssetCollection);
  co_await assets;
  if (auto c = assets->Get()) IndexAssets(*c);
  auto templates = eng::Resources::LoadAsync<BulletTemplateSet>(AssetSetPaths::kBulletTemplateSet);
  co_await templates;
  if (auto t = templates->Get()) IndexTemplates(*t);
}

namespace {

// Entries of every set of a collection into a two-level map; a repeated pair
// of keys is reported with both member names and the first entry stays.
template <class Sets, class List, class Dic, class Key>
void IndexPairs(const Sets& sets, List list, Dic& dic, Key key, const char* what, const char* keyName) {
  for (const auto& ref : sets) {
    auto set = ref.Get();
    if (!set) continue;
    for (const auto& info : (*set).*list) {
      // emplace does not overwrite, which keeps the first entry. Sets may split one style between
      // them: red in one and blue in another both go in, and only a second red is reported.
      if (!dic[key(info)].emplace(info.colorStyle, info).second)
        eng::Log::Error("BulletFactory: LoadData(): the same key in dic({0})! {1} = {2}, colorStyle = {3}", what,
                        keyName, EnumName(key(info)), EnumName(info.colorStyle));
    }
  }
}

}  // namespace

void BulletFactory::IndexAssets(const BulletAssetCollection& collection) {
  auto style = [](const auto& info) { return info.bulletStyle; };
  IndexPairs(collection.bulletAssetSetList, &BulletAssetSet::bulletAssetList, m_BulletAssetDic, style,
             "BulletAssetInfo", "bulletStyle");
  IndexPairs(collection.bulletAnimAssetSetList, &BulletAssetSet_Anim::bulletAnimAssetList, m_BulletAnimAssetDic, style,
             "BulletAssetSet_Anim", "bulletStyle");
  IndexPairs(
      collection.laserAssetSetList, &BulletLaserAssetSet::laserAssetList, m_LaserAssetDic,
      [](const LaserAssetInfo& info) { return info.laserType; }, "LaserAssetInfo", "laserType");
}

void BulletFactory::IndexTemplates(const BulletTemplateSet& set) {
  for (const BulletTemplateInfo& info : set.bulletTemplateList) {
    if (m_BulletTemplateDic.count(info.bulletStyle)) {
      eng::Log::Error("BulletFactory: LoadData(): the same key in m_BulletPrefabDic! bulletStyle = {0}",
                      EnumName(info.bulletStyle));
      continue;
    }
    // An entry whose template cannot be got takes no key, so a later entry for the same style can
    // still fill it without an error.
    if (auto tpl = info.template_.Get()) m_BulletTemplateDic.emplace(info.bulletStyle, std::move(tpl));
  }
  for (const LaserTemplateInfo& info : set.laserTemplateList) {
    if (m_LaserTemplateDic.count(info.laserType)) {
      eng::Log::Error("BulletFactory: LoadData(): the same key in m_LaserPrefabDic! laserType = {0}",
                      EnumName(info.laserType));
      continue;
    }
    if (auto tpl = info.template_.Get()) m_LaserTemplateDic.emplace(info.laserType, std::move(tpl));
  }
}

namespace {

// Thousands of pooled bullets live at once: their sprites draw from the
// layer batches, which the frame does not walk sprite by sprite.
template <class T>
T* Batched(T* obj) {
  if (!obj) return nullptr;
  std::vector<eng::SpriteRenderer*> renderers;
  obj->GetGameObject()->GetComponentsInChildren(renderers, true);
  for (eng::SpriteRenderer* r : renderers) r->SetBatched(true);
  return obj;
}

}  // namespace

BulletObject_CS* BulletFactory::CreateBullet(TemplatePtr tpl) {
  return Batched(scene_pool::Instantiate<BulletObject_CS>(tpl, BulletHolder(), true, "bullet"));
}

MyBulletObjectBase* BulletFactory::CreatePlayerBullet(TemplatePtr tpl) {
  return Batched(scene_pool::Instantiate<MyBulletObjectBase>(tpl, BulletHolder(), false, "player shot"));
}

BulletObject_CS* BulletFactory::GetFromPool(const TemplatePtr& tpl) {
  return scene_pool::Get(m_BulletPoolDic, tpl, &CreateBullet);
}

// `custom` counts only when the style is Custom, and such a bullet gets no sprite from here. For
// other styles the sprite is set before activation, so a reused object does not become active in
// its previous look.
BulletObject_CS* BulletFactory::SpawnBullet(BulletStyle style, ColorStyle color, TemplatePtr custom) {
  const TemplatePtr tpl = style == BulletStyle::Custom ? std::move(custom) : GetBulletTemplate(style);
  BulletObject_CS* bullet = GetFromPool(tpl);
  if (!bullet) return nullptr;
  if (style != BulletStyle::Custom) ApplyBulletSprite(bullet, style, color);
  bullet->GetGameObject()->SetActive(true);
  return bullet;
}

BulletObject_CS* BulletFactory::SpawnLaser(LaserType type, ColorStyle color) {
  BulletObject_CS* bullet = GetFromPool(GetLaserTemplate(type));
  if (!bullet) return nullptr;
  // An object that is not a LaserObject_CS is still activated and returned, with no sprites set
  // here.
  if (auto* laser = dynamic_cast<LaserObject_CS*>(bullet)) {
    std::shared_ptr<eng::Sprite> body, head, tail, shoot;
    if (const LaserAssetInfo* info = GetLaserAssetInfo(type, color)) {
      body = info->sprite.Get();
      head = info->sprite_head.Get();
      tail = info->sprite_tail.Get();
      shoot = info->sprite_shootPoint.Get();
    }
    // A missing body is replaced by a placeholder; a missing head, tail or shoot point is passed
    // on as null.
    if (!body) {
      // emplace tells whether the pair is new, so a pattern firing hundreds of these logs a single
      // line.
      if (reportedMissingLaser_.emplace(type, color).second)
        eng::Log::Error("BulletFactory: no laser sprite for laserType = {0}, colorStyle = {1}; a placeholder is drawn",
                        EnumName(type), EnumName(color));
      body = PlaceholderSprite();
    }
    laser->SetLaserSprites(std::move(body), std::move(head), std::move(tail), std::move(shoot));
  }
  bullet->GetGameObject()->SetActive(true);
  return bullet;
}

MyBulletObjectBase* BulletFactory::SpawnPlayerBullet(TemplatePtr tpl) {
  MyBulletObjectBase* shot = scene_pool::Get(m_PlayerBulletPoolDic, tpl, &CreatePlayerBullet);
  if (shot) shot->GetGameObject()->SetActive(true);
  return shot;
}

void BulletFactory::ReleaseBullet(BulletObject_CS* bullet) {
  scene_pool::Release(m_BulletPoolDic, bullet, BulletHolder());
}

void BulletFactory::ReleasePlayerBullet(MyBulletObjectBase* shot) {
  scene_pool::Release(m_PlayerBulletPoolDic, shot, BulletHolder());
}

void BulletFactory::ApplyBulletSprite(BulletObject_CS* bullet, BulletStyle style, ColorStyle color) {
  if (!bullet) return;
  std::shared_ptr<eng::Sprite> sprite;
  const BulletAssetInfo_Anim* anim = nullptr;
  // Blank means no sprite on purpose: null is set without an error or a placeholder, and no
  // animation is looked up.
  if (style != BulletStyle::Blank) {
    if (const BulletAssetInfo* info = GetBulletAssetInfo(style, color)) sprite = info->sprite.Get();
    if (!sprite) {
      if (reportedMissing_.emplace(style, color).second)
        eng::Log::Error("BulletFactory: no sprite for bulletStyle = {0}, colorStyle = {1}; a placeholder is drawn",
                        EnumName(style), EnumName(color));
      sprite = PlaceholderSprite();
    }
    anim = GetBulletAnimInfo(style, color);
  }
  bullet->SetSprite(std::move(sprite));
  if (!anim) return;
  SpriteFrameAnimation* flipbook = bullet->GetFrameAnimation();
  if (!flipbook) return;
  auto& frames = animFrames_[{style, color}];
  // Filled on the first use of this style and colour, then reused by later bullets, which are
  // given the list by address. Frames that fail to load are left out: with 3 of 4 loaded, the
  // flipbook gets 3.
  if (frames.empty())
    for (const eng::SpriteRef& ref : anim->sprites)
      if (auto s = ref.Get()) frames.push_back(std::move(s));
  flipbook->SetFrames(&frames, anim->animFPS);
}

// Reads the template's data, not a live object, and keeps the result by style. A style without a
// template is not remembered, so it is looked up again next time.
const BulletFactory::StyleShape* BulletFactory::ShapeOf(BulletStyle style) {
  auto it = shapes_.find(style);
  if (it != shapes_.end()) return it->second.get();
  TemplatePtr tpl = GetBulletTemplate(style);
  if (!tpl) return nullptr;
  auto shape = std::make_unique<StyleShape>();
  shape->collider = ReadShape<STGCollider>(tpl->Root(), "STGCollider");
  shape->box = ReadShape<STGBoundingBox>(tpl->Root(), "STGBoundingBox");
  return shapes_.emplace(style, std::move(shape)).first->second.get();
}

// Leaves the bullet's shapes alone when the style has no template; otherwise both are overridden,
// with null where the template lacks that component.
void BulletFactory::ApplyBulletShape(BulletObject_CS* bullet, BulletStyle style) {
  if (!bullet) return;
  const StyleShape* shape = ShapeOf(style);
  if (!shape) return;
  bullet->OverrideCollider(shape->collider.get());
  bullet->OverrideBoundingBox(shape->box.get());
}

// Uses find at both levels, since operator[] would insert an entry for an unknown style. The
// pointer leads into the map itself and is not the caller's to free.
const BulletAssetInfo* BulletFactory::GetBulletAssetInfo(BulletStyle style, ColorStyle color) const {
  auto s = m_BulletAssetDic.find(style);
  if (s == m_BulletAssetDic.end()) return nullptr;
  auto c = s->second.find(color);
  return c == s->second.end() ? nullptr : &c->second;
}

const BulletAssetInfo_Anim* BulletFactory::GetBulletAnimInfo(BulletStyle style, ColorStyle color) const {
  auto s = m_BulletAnimAssetDic.find(style);
  if (s == m_BulletAnimAssetDic.end()) return nullptr;
  auto c = s->second.find(color);
  return c == s->second.end() ? nullptr : &c->second;
}

const LaserAssetInfo* BulletFactory::GetLaserAssetInfo(LaserType type, ColorStyle color) const {
  auto s = m_LaserAssetDic.find(type);
  if (s == m_LaserAssetDic.end()) return nullptr;
  auto c = s->second.find(color);
  return c == s->second.end() ? nullptr : &c->second;
}

BulletFactory::TemplatePtr BulletFactory::GetBulletTemplate(BulletStyle style) const {
  auto it = m_BulletTemplateDic.find(style);
  return it == m_BulletTemplateDic.end() ? nullptr : it->second;
}

BulletFactory::TemplatePtr BulletFactory::GetLaserTemplate(LaserType type) const {
  auto it = m_LaserTemplateDic.find(type);
  return it == m_LaserTemplateDic.end() ? nullptr : it->second;
}

// Empties the two pool maps only. Indexed assets, templates, animation frames and shapes stay, so
// spawning afterwards needs no second LoadData.
void BulletFactory::ClearPools() {
  m_BulletPoolDic.clear();
  m_PlayerBulletPoolDic.clear();
}

}  // namespace qv
