#pragma once
// Base of the enemy bullets and lasers, and of the shots of player-side
// emitters; the object controller keeps them in its bullet lists.

#include "stg/base_object.h"

namespace qv {

class BulletObject : public BaseObject {
 protected:
  BulletObject() = default;
};

}  // namespace qv
