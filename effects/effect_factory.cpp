#include "effects/effect_factory.h"

#include "stg/enum_names.h"
#include "effects/placeholder_sprite.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "stg/game_context.h"
#include "stg/stage_registry.h"

namespace qv {

EffectFactory::EffectFactory() : m_TrailEffectPool([] { return CreateTrailEffect(); }) {}

eng::Routine EffectFactory::LoadData() {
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

eng::Transform* EffectFactory::Holder() {
  StageRegistry* director = StageRegistry::Running();
  return director ? director->effectHolder.Get() : nullptr;
}

eng::GameObject* EffectFactory::InstantiateUnderHolder(const eng::ObjectTemplate& tpl) {
  return tpl.Instantiate(Holder(), false);
}

template <class T>
T* EffectFactory::CreateWithComponent(std::shared_ptr<const eng::ObjectTemplate> tpl) {
  eng::GameObject* go = InstantiateUnderHolder(*tpl);
  if (!go) return nullptr;
  T* effect = go->GetComponent<T>();
  if (!effect) effect = go->AddComponent<T>();
  effect->Initialize();
  return effect;
}

EffectCommon* EffectFactory::CreateCommonEffect(std::shared_ptr<const eng::ObjectTemplate> tpl) {
  eng::GameObject* go = InstantiateUnderHolder(*tpl);
  if (!go) return nullptr;
  EffectCommon* effect = go->GetComponent<EffectCommon>();
  if (!effect) {
    // Not an effect template: nothing to keep.
    eng::Destroy(go);
    return nullptr;
  }
  effect->Initialize();
  return effect;
}

GhostTrailEffect* EffectFactory::CreateTrailEffect() {
  eng::GameObject* go = eng::GameObject::Create("effect_trail");
  if (eng::Transform* holder = Holder()) go->GetTransform()->SetParent(holder, false);
  go->AddComponent<eng::SpriteRenderer>();
  auto* trail = go->AddComponent<GhostTrailEffect>();
  trail->Initialize();
  return trail;
}

namespace {
template <class P, class Make>
P& PoolFor(std::unordered_map<std::int32_t, std::unique_ptr<P>>& pools, std::int32_t key, Make make) {
  auto& slot = pools[key];
  if (!slot) slot = make();
  return *slot;
}
}  // namespace

BulletSpawnEffect* EffectFactory::SpawnBulletSpawnEffect(BulletStyle style, ColorStyle color,
                                                         std::shared_ptr<const eng::ObjectTemplate> tpl) {
  if (!tpl) tpl = m_SpawnEffectTemplate;
  if (!tpl) return nullptr;
  const std::int32_t key = TemplatePoolKey::Of(*tpl);
  auto& pool = PoolFor(m_SpawnEffectPoolDic, key, [&] {
    return std::make_unique<Pool<BulletSpawnEffect>>(&CreateWithComponent<BulletSpawnEffect>, tpl);
  });
  BulletSpawnEffect* effect = pool.Get();
  if (!effect) return nullptr;
  effect->poolID = key;
  std::shared_ptr<eng::Sprite> sprite;
  if (const BulletSpawnAssetInfo* info = GetSpawnAssetInfo(style, color)) sprite = info->sprite.Get();
  if (!sprite) {
    const auto bit = 1u << (static_cast<unsigned>(color) & 31u);
    if (!(reportedSpawnColors_ & bit)) {
      reportedSpawnColors_ |= bit;
      eng::Log::Error("EffectFactory: SpawnBulletSpawnEffect(): no spawn sprite for colorStyle = {0}; a placeholder is drawn",
                      EnumName(color));
    }
    sprite = PlaceholderSprite();
  }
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
  if (styled) {
    if (const BulletEndScaleInfo* s = GetEndScaleInfo(style)) scale = s->scale;
    if (const BulletEndColorInfo* c = GetEndColorInfo(color)) tint = c->color;
  }
  const std::int32_t key = TemplatePoolKey::Of(*tpl);
  auto& pool = PoolFor(m_EndEffectPoolDic, key, [&] {
    return std::make_unique<Pool<BulletEndEffect>>(&CreateWithComponent<BulletEndEffect>, tpl);
  });
  BulletEndEffect* effect = pool.Get();
  if (!effect) return nullptr;
  effect->poolID = key;
  effect->SetScaleAndColor(scale, tint);
  effect->GetGameObject()->SetActive(true);
  return effect;
}

GhostTrailEffect* EffectFactory::SpawnTrailEffect() {
  GhostTrailEffect* trail = m_TrailEffectPool.Get();
  if (trail) trail->GetGameObject()->SetActive(true);
  return trail;
}

EffectCommon* EffectFactory::SpawnCommon(const std::shared_ptr<const eng::ObjectTemplate>& tpl, bool pooled) {
  if (!tpl) return nullptr;
  if (!pooled) return CreateCommonEffect(tpl);
  const std::int32_t key = TemplatePoolKey::Of(*tpl);
  auto& pool = PoolFor(m_CommonEffectPoolDic, key,
                       [&] { return std::make_unique<Pool<EffectCommon>>(&CreateCommonEffect, tpl); });
  EffectCommon* effect = pool.Get();
  if (!effect) return nullptr;
  effect->poolID = key;
  effect->GetGameObject()->SetActive(true);
  return effect;
}

void EffectFactory::Park(BaseObject* obj) {
  eng::GameObject* go = obj->GetGameObject();
  go->SetActive(false);
  eng::Transform* holder = Holder();
  if (holder && go->GetTransform()->GetParent() != holder) go->GetTransform()->SetParent(holder, false);
}

template <class T>
void EffectFactory::ReleaseTo(std::unordered_map<std::int32_t, std::unique_ptr<Pool<T>>>& pools, T* obj) {
  if (!obj) return;
  auto it = pools.find(obj->poolID);
  if (it == pools.end()) {
    obj->DestroySelf();
    return;
  }
  if (it->second->Release(obj)) Park(obj);
}

void EffectFactory::ReleaseBulletSpawnEffect(BulletSpawnEffect* effect) { ReleaseTo(m_SpawnEffectPoolDic, effect); }
void EffectFactory::ReleaseBulletEndEffect(BulletEndEffect* effect) { ReleaseTo(m_EndEffectPoolDic, effect); }
void EffectFactory::ReleaseEffect(EffectCommon* effect) { ReleaseTo(m_CommonEffectPoolDic, effect); }

void EffectFactory::ReleaseTrailEffect(GhostTrailEffect* effect) {
  if (effect && m_TrailEffectPool.Release(effect)) Park(effect);
}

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

void EffectFactory::ClearPools() {
  m_SpawnEffectPoolDic.clear();
  m_EndEffectPoolDic.clear();
  m_CommonEffectPoolDic.clear();
  m_TrailEffectPool.Clear();
}

}  // namespace qv
