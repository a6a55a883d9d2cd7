#pragma once
// The order-keeping list of a transform's children. Each child knows its
// slot, so leaving the list anywhere costs no search and no shifting: the
// slot is blanked, blanks at the back are dropped at once, and the others
// are closed up (order kept) when the list is next read by position or once
// they make up half of it. Clearing a holder of 100,000 pooled objects in
// any order therefore stays linear. Main thread only.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/compact_slots.h"
#include "engine/object.h"

namespace eng {

template <class T>
class ObjectList {
 public:
  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // The last member; never a blank.
  T* Back() const { return items_.empty() ? nullptr : items_.back(); }

  // With blanks (null): for walks that need no positions.
  const std::vector<T*>& Slots() const { return items_; }
  // Without blanks, so positions are the members' indices.
  const std::vector<T*>& Dense() const {
    Close();
    return items_;
  }

  bool Contains(const T* item) const {
    const std::int32_t slot = SlotOf(item);
    return slot >= 0 && std::size_t(slot) < items_.size() && items_[std::size_t(slot)] == item;
  }

  void PushBack(T* item) {
    if (items_.size() >= 32 && count_ * 2 < items_.size()) Close();
    SlotOf(item) = static_cast<std::int32_t>(items_.size());
    items_.push_back(item);
    ++count_;
  }

  // False when the item is not in the list.
  bool Remove(T* item) {
    if (!Contains(item)) return false;
    items_[std::size_t(SlotOf(item))] = nullptr;
    SlotOf(item) = -1;
    --count_;
    while (!items_.empty() && !items_.back()) items_.pop_back();
    return true;
  }

  // Index among the members, or -1.
  int IndexOf(const T* item) const {
    if (!Contains(item)) return -1;
    Close();
    return SlotOf(item);
  }

  // Moves a member to the index (clamped), keeping the others' order.
  void Move(T* item, int index) {
    if (!Contains(item)) return;
    Close();
    const auto from = std::size_t(SlotOf(item));
    const auto to = std::size_t(std::clamp(index, 0, static_cast<int>(items_.size()) - 1));
    if (from < to)
      std::rotate(items_.begin() + std::ptrdiff_t(from), items_.begin() + std::ptrdiff_t(from) + 1,
                  items_.begin() + std::ptrdiff_t(to) + 1);
    else if (to < from)
      std::rotate(items_.begin() + std::ptrdiff_t(to), items_.begin() + std::ptrdiff_t(from),
                  items_.begin() + std::ptrdiff_t(from) + 1);
    for (std::size_t i = std::min(from, to); i <= std::max(from, to); ++i)
      SlotOf(items_[i]) = static_cast<std::int32_t>(i);
  }

 private:
  static std::int32_t& SlotOf(T* item) { return static_cast<Object*>(item)->listSlot_; }
  static std::int32_t SlotOf(const T* item) { return static_cast<const Object*>(item)->listSlot_; }

  void Close() const {
    if (count_ == items_.size()) return;
    CompactSlots(items_, [](T* item, std::int32_t slot) { SlotOf(item) = slot; });
  }

  mutable std::vector<T*> items_;
  std::size_t count_ = 0;
};

}  // namespace eng
