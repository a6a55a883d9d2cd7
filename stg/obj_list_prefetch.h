#pragma once
// Walks over long object lists outgrow the caches, and after churn their
// objects are not in memory order: at each slot, ask for what the work a few
// slots ahead reads, the objects first, then what they point at.

#include <cstddef>

namespace qv {

inline constexpr std::size_t kPrefetchFar = 10;
inline constexpr std::size_t kPrefetchNear = 5;
inline constexpr std::size_t kPrefetchNearest = 2;

// Objects keep what a step reads at their head: the base's fields and then
// the derived classes' (a data-driven bullet's own are on its ninth line,
// after the record's cold half). A component's are on its second and third
// lines: its scene object and transform pointers, the transform's
// placement and listener, the hit shape's circle and pose; the first line
// holds only the object header (name, handle), which a step never reads. A
// line asked for and never read costs as much memory traffic as one that is.
inline constexpr std::size_t kStepObjectBytes = 384;
inline constexpr std::size_t kStepObjectTailFrom = 512, kStepObjectTailBytes = 576;
inline constexpr std::size_t kStepComponentFrom = 64, kStepComponentBytes = 192;

inline void PrefetchLines(const void* p, std::size_t bytes, std::size_t from = 0) {
  const char* c = static_cast<const char*>(p);
  for (std::size_t k = from; k < bytes; k += 64) __builtin_prefetch(c + k);
}

inline void PrefetchStepObject(const void* object) {
  PrefetchLines(object, kStepObjectBytes);
  PrefetchLines(object, kStepObjectTailBytes, kStepObjectTailFrom);
}

inline void PrefetchStepFields(const void* component) {
  PrefetchLines(component, kStepComponentBytes, kStepComponentFrom);
}

// Placing a hit shape reads, of its object, the component's pointers and
// the base's hit fields: the second and third lines.
inline void PrefetchHitFields(const void* object) { PrefetchLines(object, 192, 64); }

}  // namespace qv
