#pragma once
// Base of the pooled visual effects: registered in the stage's effect list
// (ticked last in each step) while spawned.

#include "stg/base_object.h"

namespace qv {

class EffectObject : public BaseObject {
 protected:
  EffectObject() = default;
  // Effects that override these call the base versions.
  void OnSpawn() override;
  void OnDespawn() override;
  void OnDestroyed() override;
};

}  // namespace qv
