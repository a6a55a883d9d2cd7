#pragma once
// Walks over long object lists outgrow the caches, and after churn their
// objects are not in memory order: at each slot, ask for what the work a few
// slots ahead reads, the objects first, then what they point at.

#include <cstddef>

namespace qv {

inline constexpr std::size_t kPrefetchFar = 8;
inline constexpr std::size_t kPrefetchNear = 3;

inline void PrefetchLines(const void* p, std::size_t bytes) {
  const char* c = static_cast<const char*>(p);
  for (std::size_t k = 0; k < bytes; k += 64) __builtin_prefetch(c + k);
}

}  // namespace qv
