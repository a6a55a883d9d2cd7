/*
 * Reads, compares and changes integer variables kept in a map, with one reserved value standing
 * for a missing variable.
 */
#include "barrage/object_variables.h"

#include <algorithm>

namespace qv {

std::int32_t ObjectVariables::Get(std::int32_t key) const {
  auto it = variables_.find(key);
  return it == variables_.end() ? MissingValue : it->second;
}

bool ObjectVariables::Compare(std::int32_t key, CompareType op, std::int32_t value) const {
  const std::int32_t v = Get(key);
  if (v == MissingValue) return false;
  switch (op) {
    case CompareType::Equal: return v == value;
    case CompareType::Greater: return v > value;
    case CompareType::Less: return v < value;
  }
  return false;
}

void ObjectVariables::Apply(std::int32_t key, EventActionType op, std::int32_t value) {
  const std::int32_t v = Get(key);
  if (v == MissingValue) {
    Set(key, value);
    return;
  }
  std::int64_t r = 0;
  switch (op) {
    // Set skips the clamp below, so a value equal to MissingValue makes later Compare and Apply
    // calls treat the variable as missing.
    case EventActionType::Set: Set(key, value); return;
    case EventActionType::Increase: r = static_cast<std::int64_t>(v) + value; break;
    case EventActionType::Decrease: r = static_cast<std::int64_t>(v) - value; break;
    default: return;
  }
  // The 64-bit result holds the true sum of two 32-bit values. For example, 2147483640 increased
  // by 100 gives 2147483740 and is stored as 2147483646.
  constexpr std::int64_t lo = -2147483647LL - 1;
  constexpr std::int64_t hi = static_cast<std::int64_t>(MissingValue) - 1;
  Set(key, static_cast<std::int32_t>(std::clamp(r, lo, hi)));
}

}  // namespace qv
