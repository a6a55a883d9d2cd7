#pragma once
// Base of the pooled visual effects: registered in the stage's effect list
// (ticked last in each step) while spawned. Effects are cosmetic; their
// randomness comes from EffectRandom only.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "stg/base_object.h"

namespace qv {

// Optional on an effect template: the effect's life in stage frames, read by
// the kinds whose life is gameplay timing (the bullet spawn flash).
class EffectObjectInfoComponent : public eng::Component {
 public:
  std::int32_t frameDuration = 0;
  static void Describe(eng::FieldList<EffectObjectInfoComponent>& f) {
    f.Add("frameDuration", &EffectObjectInfoComponent::frameDuration);
  }
};

class EffectObject : public BaseObject {
 public:
  // Authored; "charge" marks the charge-up effects a boss's field clear removes.
  std::string effectName;

  EffectObjectInfoComponent* GetInfoComponent() const { return info_.Get(); }

  void Register();
  // Only while a stage clock exists: at a scene unload it may be gone first.
  void Unregister();

  static void Describe(eng::FieldList<EffectObject>& f) { f.Add("effectName", &EffectObject::effectName); }

 protected:
  EffectObject() = default;
  // Effects that override these call the base versions.
  void OnPreInitialize() override;
  void OnSpawn() override;
  void OnDespawn() override;
  void OnDestroyed() override;

 private:
  eng::Ref<EffectObjectInfoComponent> info_;
};

}  // namespace qv
