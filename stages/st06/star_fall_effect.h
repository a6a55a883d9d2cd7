#pragma once
// The sparkles of stage 6's star fall, a pooled particle effect: while bound
// to a bullet it follows it every step; unbound, it goes back to its pool
// once its particles have ended.

#include <functional>
#include <vector>

#include "effects/effect_common.h"
#include "effects/effect_kinds.h"
#include "engine/anim/particle_system.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/template.h"

namespace qv {

class BaseObject;

// Sparkles that follow a star-fall bullet and linger when it goes.
class Stage06StarFallEffect : public EffectCommon {
 public:
  std::vector<eng::Ref<eng::ParticleSystem>> particleSystems;
  // clearLink drops the bullet's own link to this effect.
  void AttachBullet(BaseObject* bullet, std::function<void()> clearLink = {});
  void StopEmitting();
  void DetachAndStop();
  bool IsBound() const { return bullet_.IsBound(); }
  static void Describe(eng::FieldList<Stage06StarFallEffect>& f);

 protected:
  void OnSpawn() override;
  void OnUpdate() override;
  void OnDespawn() override;

 private:
  BoundOwner bullet_;
};

}  // namespace qv
