/*
 * Makes the actor component types known by name in one call, some directly and the rest through
 * the register functions of the item, bomb and boss files. A component type that a template has to
 * name needs a line here or in one of those functions.
 */
#include "actors/actors_registration.h"

#include "actors/boss_common_base.h"
#include "actors/item_drop.h"
#include "actors/items.h"
#include "actors/my_bullet_object.h"
#include "actors/my_plane_buff_controller.h"
#include "actors/my_plane_common_base.h"
#include "actors/my_spell_ctrl.h"
#include "actors/my_sub_plane.h"
#include "engine/template.h"

namespace qv {

void RegisterActorsTypes() {
  RegisterItemTypes();
  ENG_REGISTER_COMPONENT(DropItemCtrl);
  ENG_REGISTER_COMPONENT(MyPlane_Velda);
  ENG_REGISTER_COMPONENT(MyPlane_Taskel);
  ENG_REGISTER_COMPONENT(MyPlane_Pirell);
  ENG_REGISTER_COMPONENT(MyPlane_Wenla);
  ENG_REGISTER_COMPONENT(MyPlaneBuffController);
  RegisterBombTypes();
  ENG_REGISTER_COMPONENT(MyBulletObject);
  ENG_REGISTER_COMPONENT(MyAutoTraceBullet);
  ENG_REGISTER_COMPONENT(MyMotionBindBullet);
  ENG_REGISTER_COMPONENT(MyLaserBullet);
  ENG_REGISTER_COMPONENT(MySubPlaneHolder);
  ENG_REGISTER_COMPONENT(MySubPlanePosInfo);
  ENG_REGISTER_COMPONENT(MySubPlane_Velda);
  ENG_REGISTER_COMPONENT(MySubPlane_Taskel);
  ENG_REGISTER_COMPONENT(MySubPlane_Pirell);
  ENG_REGISTER_COMPONENT(MySubPlane_Wenla);
  ENG_REGISTER_COMPONENT(MySubPlane_Velda_Slow);
  ENG_REGISTER_COMPONENT(MySubPlane_Velda_Brontel);
  // Adds BossLife, BossLifeHolder and BossLSC; attack classes such as BossSpellCard are not
  // registered by this call.
  RegisterBossTypes();
}

}  // namespace qv
