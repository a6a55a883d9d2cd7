#pragma once
// The list of components a frame pass walks: added when enabled, removed
// when disabled or destroyed, in the order they were added. Removal during
// the pass leaves a hole that is compacted after it; components added
// during the pass wait for the next one.

#include <cstdint>
#include <vector>

#include "engine/compact_slots.h"

namespace eng {

template <class T>
class FrameRegistry {
 public:
  void Add(T* item, std::int32_t& slot) {
    if (slot >= 0) return;
    slot = static_cast<std::int32_t>(items_.size());
    items_.push_back(item);
  }
  void Remove(std::int32_t& slot) {
    if (slot < 0) return;
    items_[static_cast<std::size_t>(slot)] = nullptr;
    holes_ = true;
    slot = -1;
  }
  template <class Fn>
  void ForEach(Fn&& fn) {
    const std::size_t n = items_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (T* item = items_[i]) fn(*item);
    if (!holes_) return;
    CompactSlots(items_, [](T* item, std::int32_t slot) { SlotOf(*item) = slot; });
    holes_ = false;
  }
  std::size_t Size() const { return items_.size(); }

 private:
  static std::int32_t& SlotOf(T& item) { return item.registrySlot_; }
  std::vector<T*> items_;
  bool holes_ = false;
};

}  // namespace eng
