#pragma once
// The store of bullets: still and animated sprites by (style, colour), bullet
// and laser templates by style and type, and one pool per template. Getting a
// bullet takes it from its template's pool (a new instance under the stage's
// bullet holder when the pool is empty), dresses it for its style and colour
// and activates it; the caller sets it up and spawns it.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

#include "data/asset_sets.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "stg/barrage_types.h"
#include "stg/scene_pool.h"

namespace qv {

class BulletObject_CS;
class MyBulletObjectBase;
class STGCollider;
class STGBoundingBox;

class BulletFactory {
 public:
  using TemplatePtr = std::shared_ptr<const eng::ObjectTemplate>;

  BulletFactory();
  ~BulletFactory();

  eng::Routine LoadData();
  void IndexAssets(const BulletAssetCollection& collection);
  void IndexTemplates(const BulletTemplateSet& set);

  // Null when the style has no template; Custom (99999) uses `custom` and
  // keeps that template's own sprite.
  BulletObject_CS* SpawnBullet(BulletStyle style, ColorStyle color, TemplatePtr custom = nullptr);
  void ReleaseBullet(BulletObject_CS* bullet);
  // Lasers are pooled bullets too; their sprites come with the laser classes.
  BulletObject_CS* SpawnLaser(LaserType type, ColorStyle color);
  void ReleaseLaser(BulletObject_CS* laser) { ReleaseBullet(laser); }
  MyBulletObjectBase* SpawnPlayerBullet(TemplatePtr tpl);
  void ReleasePlayerBullet(MyBulletObjectBase* shot);

  // The still sprite of (style, colour) and, when the sets have one, its
  // frame list; style 0 has no sprite. A missing still sprite is logged once
  // per key and drawn as the placeholder square.
  void ApplyBulletSprite(BulletObject_CS* bullet, BulletStyle style, ColorStyle color);
  // The hit shape and screen box of the style's template; nothing without one.
  void ApplyBulletShape(BulletObject_CS* bullet, BulletStyle style);

  const BulletAssetInfo* GetBulletAssetInfo(BulletStyle style, ColorStyle color) const;
  const BulletAssetInfo_Anim* GetBulletAnimInfo(BulletStyle style, ColorStyle color) const;
  const LaserAssetInfo* GetLaserAssetInfo(LaserType type, ColorStyle color) const;
  TemplatePtr GetBulletTemplate(BulletStyle style) const;
  TemplatePtr GetLaserTemplate(LaserType type) const;

  void ClearPools();
  std::size_t PoolCount() const { return m_BulletPoolDic.size(); }

 private:
  using BulletPool = ScenePool<BulletObject_CS, TemplatePtr>;
  using PlayerPool = ScenePool<MyBulletObjectBase, TemplatePtr>;
  struct StyleShape;

  static BulletObject_CS* CreateBullet(TemplatePtr tpl);
  static MyBulletObjectBase* CreatePlayerBullet(TemplatePtr tpl);
  BulletObject_CS* GetFromPool(const TemplatePtr& tpl);
  const StyleShape* ShapeOf(BulletStyle style);

  std::map<BulletStyle, std::map<ColorStyle, BulletAssetInfo>> m_BulletAssetDic;
  std::map<BulletStyle, std::map<ColorStyle, BulletAssetInfo_Anim>> m_BulletAnimAssetDic;
  std::map<BulletStyle, TemplatePtr> m_BulletTemplateDic;
  std::map<LaserType, std::map<ColorStyle, LaserAssetInfo>> m_LaserAssetDic;
  std::map<LaserType, TemplatePtr> m_LaserTemplateDic;
  std::unordered_map<std::int32_t, std::unique_ptr<BulletPool>> m_BulletPoolDic;
  std::unordered_map<std::int32_t, std::unique_ptr<PlayerPool>> m_PlayerBulletPoolDic;
  // Frame lists resolved once per (style, colour).
  std::map<std::pair<BulletStyle, ColorStyle>, std::vector<std::shared_ptr<eng::Sprite>>> animFrames_;
  std::map<BulletStyle, std::unique_ptr<StyleShape>> shapes_;
  std::set<std::pair<BulletStyle, ColorStyle>> reportedMissing_;
  std::set<std::pair<LaserType, ColorStyle>> reportedMissingLaser_;
};

}  // namespace qv
