#pragma once
// Member names of the barrage enumerations, for log lines. A value without a
// member gives its number.

#include <string>

#include "stg/barrage_types.h"
#include "stg/item_types.h"

namespace qv {

std::string EnumName(BulletStyle v);
std::string EnumName(ColorStyle v);
std::string EnumName(LaserType v);
std::string EnumName(DropItemType v);

}  // namespace qv
