#pragma once
// Integer variables of a data-driven object, read and changed by its event
// conditions and results. A missing variable reads 2147483647, and a variable
// holding that value counts as missing everywhere.

#include <cstdint>
#include <map>

#include "stg/barrage_enums.h"

namespace qv {

class ObjectVariables {
 public:
  static constexpr std::int32_t MissingValue = 2147483647;

  void Set(std::int32_t key, std::int32_t value) { variables_[key] = value; }
  std::int32_t Get(std::int32_t key) const;
  void Remove(std::int32_t key) { variables_.erase(key); }
  bool Contains(std::int32_t key) const { return variables_.count(key) != 0; }
  void Clear() { variables_.clear(); }

  // False for a missing variable, whatever the operator.
  bool Compare(std::int32_t key, CompareType op, std::int32_t value) const;
  // A missing variable takes the value itself whatever the operation. Sums
  // saturate instead of wrapping, and stop one short of MissingValue so that
  // arithmetic never turns a variable into a missing one.
  void Apply(std::int32_t key, EventActionType op, std::int32_t value);

 private:
  std::map<std::int32_t, std::int32_t> variables_;
};

}  // namespace qv
