#pragma once
// Walks over long object lists outgrow the caches, and after churn their
// objects are not in memory order: at each slot, ask for what the work a few
// slots ahead reads, the objects first, then what they point at.

#include <cstddef>

#include "stg/base_object.h"
#include "stg/obj_controller.h"
#include "stg/stg_collider.h"

namespace qv {

inline constexpr std::size_t kPrefetchFar = 8;
inline constexpr std::size_t kPrefetchNear = 3;

inline void PrefetchLines(const void* p, std::size_t bytes) {
  const char* c = static_cast<const char*>(p);
  for (std::size_t k = 0; k < bytes; k += 64) __builtin_prefetch(c + k);
}

// For hit tests: the object (its flags) and its hit shape.
template <typename T>
void PrefetchHitTests(const ObjList<T>& list, std::size_t i) {
  const std::size_t n = list.items.size();
  if (i + kPrefetchFar < n)
    if (const T* far = list.items[i + kPrefetchFar]) PrefetchLines(far, 512);
  if (i + kPrefetchNear < n)
    if (const T* near = list.items[i + kPrefetchNear])
      if (const STGCollider* c = near->GetCollider()) PrefetchLines(c, sizeof(STGCollider));
}

}  // namespace qv
