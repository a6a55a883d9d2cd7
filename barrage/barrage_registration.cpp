/*
 * Ties the barrage code to the engine in one call: the two resource types first, then the
 * component types. Templates refer to components by name, so a new bullet, laser or enemy
 * component that templates should carry needs a line here as well as its class.
 */
#include "barrage/barrage_registration.h"

#include "barrage/barrage_profile.h"
#include "barrage/bullet_object_cs.h"
#include "barrage/custom_bullets.h"
#include "barrage/enemy_object_cs.h"
#include "barrage/lasers.h"
#include "barrage/multi_sprite_enemies.h"
#include "barrage/stage_data.h"
#include "engine/template.h"

namespace qv {

void RegisterBarrageTypes() {
  BarrageProfile::RegisterResourceType();
  StageData::RegisterResourceType();
  ENG_REGISTER_COMPONENT(BulletObject_CS);
  ENG_REGISTER_COMPONENT(BulletObject_CS_MultiSprites);
  ENG_REGISTER_COMPONENT(EnemyObject_CS_MultiSprites);
  ENG_REGISTER_COMPONENT(CustomEnemy_FireYingYangYu);
  ENG_REGISTER_COMPONENT(BendLaser);
  ENG_REGISTER_COMPONENT(LineLaser);
  ENG_REGISTER_COMPONENT(SegmentLaser);
  ENG_REGISTER_COMPONENT(CustomBullet_EdgeBounce);
  InstallCustomBulletHooks();
  ENG_REGISTER_COMPONENT(EnemyObject_CS);
  ENG_REGISTER_COMPONENT(EnemyAnimationComponent);
  ENG_REGISTER_COMPONENT(EDE_DestroyBullet);
}

}  // namespace qv
