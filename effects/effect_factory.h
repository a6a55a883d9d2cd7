#pragma once
// The store of pooled effects: bullet spawn flashes and vanish bursts by
// colour and style, ghost trails, and the ordinary effects of any template.
// One pool per template, keyed by the template's pool key; instances are made
// under the stage's effect holder and go with the play scene.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include "data/asset_sets.h"
#include "effects/bullet_effects.h"
#include "effects/effect_common.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "stg/barrage_types.h"
#include "stg/scene_pool.h"

namespace qv {

class EffectFactory {
 public:
  static constexpr const char* kSpawnEffectPath = "Prefabs/Effect/eff_bullet_spawn";
  static constexpr const char* kEndEffectPath = "Prefabs/Effect/eff_bullet_end";

  EffectFactory();

  eng::Routine LoadData();

  // An absent template means the default one; none at all gives null.
  BulletSpawnEffect* SpawnBulletSpawnEffect(BulletStyle style, ColorStyle color,
                                            std::shared_ptr<const eng::ObjectTemplate> tpl = nullptr);
  void ReleaseBulletSpawnEffect(BulletSpawnEffect* effect);
  // styled: the style's scale and the colour's tint where the set has them;
  // otherwise scale 1 and white.
  BulletEndEffect* SpawnBulletEndEffect(BulletStyle style, ColorStyle color, bool styled,
                                        std::shared_ptr<const eng::ObjectTemplate> tpl = nullptr);
  void ReleaseBulletEndEffect(BulletEndEffect* effect);
  GhostTrailEffect* SpawnTrailEffect();
  void ReleaseTrailEffect(GhostTrailEffect* effect);

  // pooled: from the template's pool, activated; otherwise a new instance,
  // neither pooled nor activated. Null when the template has no T.
  template <class T>
  T* SpawnEffect(const std::shared_ptr<const eng::ObjectTemplate>& tpl, bool pooled) {
    return dynamic_cast<T*>(SpawnCommon(tpl, pooled));
  }
  EffectCommon* SpawnPooledEffect(const std::shared_ptr<const eng::ObjectTemplate>& tpl) {
    return SpawnCommon(tpl, true);
  }
  void ReleaseEffect(EffectCommon* effect);

  const BulletSpawnAssetInfo* GetSpawnAssetInfo(BulletStyle style, ColorStyle color) const;
  const BulletEndScaleInfo* GetEndScaleInfo(BulletStyle style) const;
  const BulletEndColorInfo* GetEndColorInfo(ColorStyle color) const;
  std::shared_ptr<const eng::ObjectTemplate> GetSpawnEffectTemplate(BulletStyle, ColorStyle) const {
    return m_SpawnEffectTemplate;
  }

  void ClearPools();

  // Index contents, for the loaders of tests and tools.
  void IndexSpawnAssets(const BulletSpawnAssetSet& set);
  void IndexEndAssets(const BulletEndAssetSet& set);
  void SetDefaultTemplates(std::shared_ptr<const eng::ObjectTemplate> spawn,
                           std::shared_ptr<const eng::ObjectTemplate> end) {
    m_SpawnEffectTemplate = std::move(spawn);
    m_EndEffectTemplate = std::move(end);
  }

 private:
  template <class T>
  using Pools = scene_pool::KeyedPools<T>;

  EffectCommon* SpawnCommon(const std::shared_ptr<const eng::ObjectTemplate>& tpl, bool pooled);
  static eng::Transform* Holder();
  template <class T>
  static T* CreateWithComponent(std::shared_ptr<const eng::ObjectTemplate> tpl);
  static EffectCommon* CreateCommonEffect(std::shared_ptr<const eng::ObjectTemplate> tpl);
  static GhostTrailEffect* CreateTrailEffect();

  std::map<ColorStyle, BulletSpawnAssetInfo> m_BulletSpawnAssetDic;
  std::map<BulletStyle, BulletEndScaleInfo> m_BulletEndScaleInfoDic;
  std::map<ColorStyle, BulletEndColorInfo> m_BulletEndColorInfoDic;
  std::shared_ptr<const eng::ObjectTemplate> m_SpawnEffectTemplate;
  std::shared_ptr<const eng::ObjectTemplate> m_EndEffectTemplate;
  Pools<BulletSpawnEffect> m_SpawnEffectPoolDic;
  Pools<BulletEndEffect> m_EndEffectPoolDic;
  ScenePool<GhostTrailEffect> m_TrailEffectPool;
  Pools<EffectCommon> m_CommonEffectPoolDic;
  std::set<const eng::ObjectTemplate*> m_NoInfoLogged;
  static bool EndsByItsInfo(const EffectCommon& effect);
  // Colours whose missing spawn sprite was reported.
  std::uint32_t reportedSpawnColors_ = 0;
};

}  // namespace qv
