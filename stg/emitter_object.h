#pragma once
// Emitters: the objects that play a compiled barrage and fire its bullets.

#include "stg/base_object.h"

namespace qv {

class EmitterObject : public BaseObject {
 protected:
  EmitterObject() = default;
};

}  // namespace qv
