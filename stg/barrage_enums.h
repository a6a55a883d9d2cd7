#pragma once
// Enumerations of the barrage data's event conditions and results. Values
// are stored in authored assets; never renumber them.

#include <cstdint>

namespace qv {

enum class CompareType : std::int32_t { Equal = 0, Greater = 1, Less = 2 };
enum class LogicType : std::int32_t { And = 0, Or = 1 };
enum class EventActionType : std::int32_t { Set = 0, Increase = 1, Decrease = 2 };
enum class ChangeMode : std::int32_t { Linear = 0, Sine = 1, SineHalf = 2 };
enum class CalculateMode : std::int32_t { Addtive = 0, Explicit = 1 };

}  // namespace qv
