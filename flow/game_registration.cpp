#include "flow/game_registration.h"

#include "actors/boss_common_base.h"
#include "actors/item_drop.h"
#include "actors/items.h"
#include "actors/my_bullet_object.h"
#include "actors/my_plane_buff_controller.h"
#include "actors/my_plane_common_base.h"
#include "actors/my_spell_ctrl.h"
#include "actors/my_sub_plane.h"
#include "barrage/barrage_profile.h"
#include "barrage/bullet_object_cs.h"
#include "barrage/custom_bullets.h"
#include "barrage/enemy_object_cs.h"
#include "barrage/lasers.h"
#include "barrage/multi_sprite_enemies.h"
#include "barrage/stage_data.h"
#include "core/core_components.h"
#include "data/asset_sets.h"
#include "data/profiles.h"
#include "data/spell_card_catalog.h"
#include "effects/anim_components.h"
#include "effects/bullet_effects.h"
#include "effects/effect_common.h"
#include "effects/effect_kinds.h"
#include "effects/spell_card_anims.h"
#include "effects/sprite_frame_animation.h"
#include "engine/template.h"
#include "presentation/background_scene.h"
#include "presentation/magic_circle.h"
#include "presentation/sound_mgr.h"
#include "stages/st01/oyla.h"
#include "stg/effect_object.h"
#include "stg/stg_collider.h"

namespace qv {

void RegisterGameTypes() {
  eng::ObjectTemplate::Install();
  RegisterCoreComponentTypes();
  RegisterSoundTypes();
  BarrageProfile::RegisterResourceType();
  StageData::RegisterResourceType();
  RegisterAssetSetTypes();
  RegisterProfileTypes();

  using eng::ComponentTypes;
  ComponentTypes::Register<STGCollider>("STGCollider");
  ComponentTypes::Register<STGBoundingBox>("STGBoundingBox");
  ComponentTypes::Register<BulletObject_CS>("BulletObject_CS");
  ComponentTypes::Register<BulletObject_CS_MultiSprites>("BulletObject_CS_MultiSprites");
  ComponentTypes::Register<EnemyObject_CS_MultiSprites>("EnemyObject_CS_MultiSprites");
  ComponentTypes::Register<CustomEnemy_FireYingYangYu>("CustomEnemy_FireYingYangYu");
  ComponentTypes::Register<BendLaser>("BendLaser");
  ComponentTypes::Register<LineLaser>("LineLaser");
  ComponentTypes::Register<SegmentLaser>("SegmentLaser");
  ComponentTypes::Register<CustomBullet_EdgeBounce>("CustomBullet_EdgeBounce");
  ComponentTypes::Register<CustomBullet_Stage06LSC_Coin>("CustomBullet_Stage06LSC_Coin");
  ComponentTypes::Register<CustomBullet_Stage06LSC_Gem>("CustomBullet_Stage06LSC_Gem");
  ComponentTypes::Register<CustomBullet_Stage06LSC_SlowLine>("CustomBullet_Stage06LSC_SlowLine");
  ComponentTypes::Register<CustomBullet_StarFallEff>("CustomBullet_StarFallEff");
  ComponentTypes::Register<CustomBullet_Stage04_3Spell_1_FF1>("CustomBullet_Stage04_3Spell_1_FF1");
  ComponentTypes::Register<CustomBullet_Stage04_3Spell_1_FF2>("CustomBullet_Stage04_3Spell_1_FF2");
  ComponentTypes::Register<CustomBullet_Stage04_3Spell_1_FF3>("CustomBullet_Stage04_3Spell_1_FF3");
  ComponentTypes::Register<CustomBullet_Stage04_3Spell_2_FF>("CustomBullet_Stage04_3Spell_2_FF");
  ComponentTypes::Register<CustomBullet_StageEx_4Spell_3_FF>("CustomBullet_StageEx_4Spell_3_FF");
  ComponentTypes::Register<CustomBullet_StageEx_5Spell_1_FF1>("CustomBullet_StageEx_5Spell_1_FF1");
  ComponentTypes::Register<CustomBullet_StageEx_5Spell_1_FF2>("CustomBullet_StageEx_5Spell_1_FF2");
  InstallCustomBulletHooks();
  ComponentTypes::Register<EffectObjectInfoComponent>("EffectObjectInfoComponent");
  ComponentTypes::Register<SpriteFrameAnimation>("SpriteFrameAnimation");
  ComponentTypes::Register<BulletSpawnEffect>("BulletSpawnEffect");
  ComponentTypes::Register<BulletEndEffect>("BulletEndEffect");
  ComponentTypes::Register<GhostTrailEffect>("GhostTrailEffect");
  ComponentTypes::Register<EffectCommon>("EffectCommon");
  ComponentTypes::Register<EnemyObject_CS>("EnemyObject_CS");
  ComponentTypes::Register<EnemyAnimationComponent>("EnemyAnimationComponent");
  ComponentTypes::Register<EDE_DestroyBullet>("EDE_DestroyBullet");
  RegisterItemTypes();
  ComponentTypes::Register<DropItemCtrl>("DropItemCtrl");
  RegisterEffectKindTypes();
  ComponentTypes::Register<MyPlane_Velda>("MyPlane_Velda");
  ComponentTypes::Register<MyPlane_Taskel>("MyPlane_Taskel");
  ComponentTypes::Register<MyPlane_Pirell>("MyPlane_Pirell");
  ComponentTypes::Register<MyPlane_Wenla>("MyPlane_Wenla");
  ComponentTypes::Register<MyPlaneBuffController>("MyPlaneBuffController");
  RegisterBombTypes();
  ComponentTypes::Register<MyBulletObject>("MyBulletObject");
  ComponentTypes::Register<MyAutoTraceBullet>("MyAutoTraceBullet");
  ComponentTypes::Register<MyMotionBindBullet>("MyMotionBindBullet");
  ComponentTypes::Register<MyLaserBullet>("MyLaserBullet");
  ComponentTypes::Register<MySubPlaneHolder>("MySubPlaneHolder");
  ComponentTypes::Register<MySubPlanePosInfo>("MySubPlanePosInfo");
  ComponentTypes::Register<MySubPlane_Velda>("MySubPlane_Velda");
  ComponentTypes::Register<MySubPlane_Taskel>("MySubPlane_Taskel");
  ComponentTypes::Register<MySubPlane_Pirell>("MySubPlane_Pirell");
  ComponentTypes::Register<MySubPlane_Wenla>("MySubPlane_Wenla");
  ComponentTypes::Register<MySubPlane_Velda_Slow>("MySubPlane_Velda_Slow");
  ComponentTypes::Register<MySubPlane_Velda_Brontel>("MySubPlane_Velda_Brontel");
  RegisterBossTypes();
  // Card titles come from the catalog wherever a boss asks for one.
  SpellCardTitles::lookup = [](const std::string& key, GameRank rank) {
    return SpellCardCatalog::GetSpellCardTitle(key, rank);
  };
  RegisterStage01Types();
  RegisterAnimComponentTypes();
  RegisterSpellCardAnimTypes();
  RegisterMagicCircleTypes();
  RegisterBackgroundTypes();
}

}  // namespace qv
