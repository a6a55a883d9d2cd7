/*
 * Runs the engine's component registration macro once for each of the three shared play field
 * types.
 */
#include "stg/stg_registration.h"

#include "engine/template.h"
#include "stg/effect_object.h"
#include "stg/stg_collider.h"

namespace qv {

void RegisterStgTypes() {
  ENG_REGISTER_COMPONENT(STGCollider);
  ENG_REGISTER_COMPONENT(STGBoundingBox);
  ENG_REGISTER_COMPONENT(EffectObjectInfoComponent);
}

}  // namespace qv
