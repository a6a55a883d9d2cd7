/*
 * Hands out effects from pools and takes them back. A spawn call picks the template, gets an
 * instance from that template's pool, dresses it from the tables indexed by colour or style and
 * activates it; the matching release call must go to the same pool map. LoadData fills the default
 * templates and the tables. Until then a bullet spawn without its own template gives null, and a
 * table miss falls back to a placeholder sprite, scale 1 or white.
 */
#include "effects/effect_factory.h"

#include <typeinfo>

#include "effects/effect_kinds.h"
#include "effects/placeholder_sprite.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "stg/enum_names.h"
#include "stg/stage_registry.h"

namespace qv {

EffectFactory::EffectFactory() : m_TrailEffectPool([] { return CreateTrailEffect(); }) {}

eng::Routine EffectFactory::LoadData() {
  // Both default templates are loaded before the first co_await, so they do not wait for the asset
  // sets. A set that comes back null is skipped and its lookups simply miss.
  m_SpawnEffectTemplate = eng::Resources::Load<eng::ObjectTemplate>(kSpawnEffectPath);
  m_EndEffectTemplate = eng::Resources::Load<eng::ObjectTemplate>(kEndEffectPath);
  auto spawnReq = eng::Resources::LoadAsync<BulletSpawnAssetSet>(AssetSetPaths::kBulletSpawnAssetSet);
  co_await spawnReq;
  if (auto set = spawnReq->Get()) IndexSpawnAssets(*set);
  auto endReq = eng::Resources::LoadAsync<BulletEndAssetSet>(AssetSetPaths::kBulletEndAssetSet);
  co_await endReq;
  if (auto set = endReq->Get()) IndexEndAssets(*set);
}

void EffectFactory::IndexSpawnAssets(const BulletSpawnAssetSet& set) {
  for (const BulletSpawnAssetInfo& info : set.assetList) {
    // emplace does not overwrite: with two entries for one colour the first stays and the second
    // is only logged. Indexing the same set twice therefore logs each of its entries.
    if (!m_BulletSpawnAssetDic.emplace(info.colorStyle, info).second)
      eng::Log::Error("EffectFactory: LoadData(): the same key in m_BulletSpawnAssetDic! colorStyle = {0}",
                      EnumName(info.colorStyle));
  }
}

void EffectFactory::IndexEndAssets(const BulletEndAssetSet& set) {
  for (const BulletEndScaleInfo& info : set.scaleInfoList) {
    if (!m_BulletEndScaleInfoDic.emplace(info.bulletStyle, info).second)
      eng::Log::Error("EffectFactory: LoadData(): the same key in m_BulletEndScaleInfoDic! bulletStyle = {0}",
                      EnumName(info.bulletStyle));
  }
  for (const BulletEndColorInfo& info : set.colorInfoList) {
    if (!m_BulletEndColorInfoDic.emplace(info.colorStyle, info).second)
      eng::Log::Error("EffectFactory: LoadData(): the same key in m_BulletEndColorInfoDic! colorStyle = {0}",
                      EnumName(info.colorStyle));
  }
}

// Looked up on each call rather than kept, because the holder belongs to the running stage. Null
// when no stage runs; a trail made then has no parent.
eng::Transform* EffectFactory::Holder() {
  StageRegistry* director = StageRegistry::Running();
  return director ? director->effectHolder.Get() : nullptr;
}

template <class T>
T* EffectFactory::CreateWithComponent(std::shared_ptr<const eng::ObjectTemplate> tpl) {
  return scene_pool::Instantiate<T>(tpl, Holder(), true, "effect");
}

EffectCommon* EffectFactory::CreateCommonEffect(std::shared_ptr<const eng::ObjectTemplate> tpl) {
  return scene_pool::Instantiate<EffectCommon>(tpl, Holder(), false, "pooled effect");
}

GhostTrailEffect* EffectFactory::CreateTrailEffect() {
  eng::GameObject* go = eng::GameObject::Create("effect_trail");
  if (eng::Transform* holder = Holder()) go->GetTransform()->SetParent(holder, false);
  // The renderer is added first so that it is already on the object when Initialize runs.
  go->AddComponent<eng::SpriteRenderer>();
  auto* trail = go->AddComponent<GhostTrailEffect>();
  trail->Initialize();
  return trail;
}

BulletSpawnEffect* EffectFactory::SpawnBulletSpawnEffect(BulletStyle style, ColorStyle color,
                                                         std::shared_ptr<const eng::ObjectTemplate> tpl) {
  if (!tpl) tpl = m_SpawnEffectTemplate;
  if (!tpl) return nullptr;
  BulletSpawnEffect* effect = scene_pool::Get(m_SpawnEffectPoolDic, tpl, &CreateWithComponent<BulletSpawnEffect>);
  if (!effect) return nullptr;
  std::shared_ptr<eng::Sprite> sprite;
  if (const BulletSpawnAssetInfo* info = GetSpawnAssetInfo(style, color)) sprite = info->sprite.Get();
  if (!sprite) {
    // One bit per colour, so a missing sprite is logged once and not for each bullet: colour 3
    // uses bit value 8. The mask keeps the shift below 32, which means colours 32 apart, such as 3
    // and 35, would share a bit.
    const auto bit = 1u << (static_cast<unsigned>(color) & 31u);
    if (!(reportedSpawnColors_ & bit)) {
      reportedSpawnColors_ |= bit;
      eng::Log::Error(
          "EffectFactory: SpawnBulletSpawnEffect(): no spawn sprite for colorStyle = {0}; a placeholder is drawn",
          EnumName(color));
    }
    sprite = PlaceholderSprite();
  }
  // Set on each spawn, since a pooled flash may last have been used for another colour.
  effect->SetSprite(std::move(sprite));
  effect->GetGameObject()->SetActive(true);
  return effect;
}

BulletEndEffect* EffectFactory::SpawnBulletEndEffect(BulletStyle style, ColorStyle color, bool styled,
                                                     std::shared_ptr<const eng::ObjectTemplate> tpl) {
  if (!tpl) tpl = m_EndEffectTemplate;
  if (!tpl) return nullptr;
  float scale = 1.0f;
  eng::Color tint = eng::Color::White();
  // Unstyled bursts still pass scale 1 and white on, which replaces whatever the instance held.
  if (styled) {
    if (const BulletEndScaleInfo* s = GetEndScaleInfo(style)) scale = s->scale;
    if (const BulletEndColorInfo* c = GetEndColorInfo(color)) tint = c->color;
  }
  BulletEndEffect* effect = scene_pool::Get(m_EndEffectPoolDic, tpl, &CreateWithComponent<BulletEndEffect>);
  if (!effect) return nullptr;
  effect->SetScaleAndColor(scale, tint);
  effect->GetGameObject()->SetActive(true);
  return effect;
}

GhostTrailEffect* EffectFactory::SpawnTrailEffect() {
  GhostTrailEffect* trail = m_TrailEffectPool.Get();
  if (trail) trail->GetGameObject()->SetActive(true);
  return trail;
}

// typeid matches the exact dynamic type, so a class derived from either of these two counts as
// timing itself and is let through without an info component. A new kind that relies on
// EffectCommon's frame count has to be added here.
bool EffectFactory::EndsByItsInfo(const EffectCommon& effect) {
  // Kinds that time themselves (tips, titles, trails, particles) need no info component.
  return typeid(effect) == typeid(EffectCommon) || typeid(effect) == typeid(BossSpawnEffect);
}

EffectCommon* EffectFactory::SpawnCommon(const std::shared_ptr<const eng::ObjectTemplate>& tpl, bool pooled) {
  if (!tpl) return nullptr;
  EffectCommon* effect = nullptr;
  if (!pooled) {
    effect = CreateCommonEffect(tpl);
  } else {
    effect = scene_pool::Get(m_CommonEffectPoolDic, tpl, &CreateCommonEffect);
    if (effect) effect->GetGameObject()->SetActive(true);
  }
  if (effect && EndsByItsInfo(*effect) && !effect->GetComponent<EffectObjectInfoComponent>()) {
    // It would never end: skipped, one line per template.
    if (m_NoInfoLogged.insert(tpl.get()).second)
      eng::Log::Error("EffectFactory: effect template \"{0}\" has no EffectObjectInfoComponent; it is not shown",
                      tpl->Source());
    // Destroyed rather than released, so the unusable instance does not return to the pool. This
    // also covers unpooled instances.
    eng::Destroy(effect->GetGameObject());
    return nullptr;
  }
  return effect;
}

void EffectFactory::ReleaseBulletSpawnEffect(BulletSpawnEffect* effect) {
  scene_pool::Release(m_SpawnEffectPoolDic, effect, Holder());
}
void EffectFactory::ReleaseBulletEndEffect(BulletEndEffect* effect) {
  scene_pool::Release(m_EndEffectPoolDic, effect, Holder());
}
void EffectFactory::ReleaseEffect(EffectCommon* effect) {
  scene_pool::Release(m_CommonEffectPoolDic, effect, Holder());
}

void EffectFactory::ReleaseTrailEffect(GhostTrailEffect* effect) {
  // Trails share one pool with no template key. The object is parked only when the pool accepts
  // it.
  if (effect && m_TrailEffectPool.Release(effect)) scene_pool::Park(effect, Holder());
}

// The style is ignored; colour alone picks the sprite. The pointer leads into the map and stays
// valid while further entries are added.
const BulletSpawnAssetInfo* EffectFactory::GetSpawnAssetInfo(BulletStyle, ColorStyle color) const {
  auto it = m_BulletSpawnAssetDic.find(color);
  return it == m_BulletSpawnAssetDic.end() ? nullptr : &it->second;
}

const BulletEndScaleInfo* EffectFactory::GetEndScaleInfo(BulletStyle style) const {
  auto it = m_BulletEndScaleInfoDic.find(style);
  return it == m_BulletEndScaleInfoDic.end() ? nullptr : &it->second;
}

const BulletEndColorInfo* EffectFactory::GetEndColorInfo(ColorStyle color) const {
  auto it = m_BulletEndColorInfoDic.find(color);
  return it == m_BulletEndColorInfoDic.end() ? nullptr : &it->second;
}

// Templates, indexed assets and the records of logged errors stay, so spawning can go on without
// another LoadData and reported errors are not repeated.
void EffectFactory::ClearPools() {
  m_SpawnEffectPoolDic.clear();
  m_EndEffectPoolDic.clear();
  m_CommonEffectPoolDic.clear();
  m_TrailEffectPool.Clear();
}

}  // namespace qv
