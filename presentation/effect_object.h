#pragma once
// Base of the pooled visual effects.

#include "barrage/base_object.h"

namespace qv {

class EffectObject : public BaseObject {
 protected:
  EffectObject() = default;
};

}  // namespace qv
