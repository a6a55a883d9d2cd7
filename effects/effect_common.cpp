/*
 * Ends an effect once frameTime reaches its info component's frameDuration, then releases it to
 * the factory.
 */
#include "effects/effect_common.h"

#include "effects/effect_factory.h"
#include "stg/game_context_factories.h"

namespace qv {

void EffectCommon::Release() {
  if (EffectFactory* f = GameContext::effectFactory)
    f->ReleaseEffect(this);
  else
    DestroySelf();
}

void EffectCommon::Recycle() { Release(); }

void EffectCommon::OnUpdate() {
  EffectObject::OnUpdate();
  const EffectObjectInfoComponent* info = GetInfoComponent();
  // A frameDuration of zero or less sets no end here.
  if (info && info->frameDuration > 0 && frameTime >= info->frameDuration) {
    Despawn();
    Recycle();
  }
}

}  // namespace qv
