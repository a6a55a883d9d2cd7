#pragma once
// Enemy bullets and lasers, and the shots of player-side emitters. The
// motion, hit and graze behaviour and the registration hooks grow here.

#include "stg/base_object.h"

namespace qv {

class BulletObject : public BaseObject {
 protected:
  BulletObject() = default;
};

}  // namespace qv
