#pragma once
// Base of the pickup items.

#include "barrage/base_object.h"

namespace qv {

class ItemObject : public BaseObject {
 protected:
  ItemObject() = default;
};

}  // namespace qv
