#include "flow/game_registration.h"

#include "actors/my_plane_buff_controller.h"
#include "actors/my_plane_common_base.h"
#include "barrage/barrage_profile.h"
#include "barrage/bullet_object_cs.h"
#include "stg/stg_collider.h"
#include "data/asset_sets.h"
#include "data/profiles.h"
#include "effects/bullet_effects.h"
#include "effects/effect_common.h"
#include "effects/sprite_frame_animation.h"
#include "engine/template.h"
#include "stg/effect_object.h"

#include "core/core_components.h"
#include "presentation/sound_mgr.h"

namespace qv {

void RegisterGameTypes() {
  eng::ObjectTemplate::Install();
  RegisterCoreComponentTypes();
  RegisterSoundTypes();
  BarrageProfile::RegisterResourceType();
  RegisterAssetSetTypes();
  RegisterProfileTypes();

  using eng::ComponentTypes;
  ComponentTypes::Register<STGCollider>("STGCollider");
  ComponentTypes::Register<STGBoundingBox>("STGBoundingBox");
  ComponentTypes::Register<BulletObject_CS>("BulletObject_CS");
  ComponentTypes::Register<EffectObjectInfoComponent>("EffectObjectInfoComponent");
  ComponentTypes::Register<SpriteFrameAnimation>("SpriteFrameAnimation");
  ComponentTypes::Register<BulletSpawnEffect>("BulletSpawnEffect");
  ComponentTypes::Register<BulletEndEffect>("BulletEndEffect");
  ComponentTypes::Register<GhostTrailEffect>("GhostTrailEffect");
  ComponentTypes::Register<EffectCommon>("EffectCommon");
  ComponentTypes::Register<MyPlane_Velda>("MyPlane_Velda");
  ComponentTypes::Register<MyPlane_Taskel>("MyPlane_Taskel");
  ComponentTypes::Register<MyPlane_Pirell>("MyPlane_Pirell");
  ComponentTypes::Register<MyPlane_Wenla>("MyPlane_Wenla");
  ComponentTypes::Register<MyPlaneBuffController>("MyPlaneBuffController");
}

}  // namespace qv
