#pragma once
// Small recycled ids for render resources: the batcher packs them into sort
// keys, so they must stay small even when textures come and go all game long.

#include <cstdint>
#include <mutex>
#include <vector>

namespace eng {

class IdPool {
 public:
  // Ids start at 1; 0 means "none" in sort keys.
  std::uint32_t Acquire() {
    std::lock_guard lock(mutex_);
    if (!free_.empty()) {
      std::uint32_t id = free_.back();
      free_.pop_back();
      return id;
    }
    return ++next_;
  }
  void Release(std::uint32_t id) {
    std::lock_guard lock(mutex_);
    free_.push_back(id);
  }

 private:
  std::mutex mutex_;
  std::vector<std::uint32_t> free_;
  std::uint32_t next_ = 0;
};

}  // namespace eng
