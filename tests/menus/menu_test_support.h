#pragma once
// Captures the menu sounds played at once.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "stg/sound_effects.h"

namespace qv::testing {

struct SoundLog : SoundEffectQueue {
  std::vector<std::string> played;
  void QueueSE(std::string_view) override {}
  void PlaySEImmediate(std::string_view name) override { played.emplace_back(name); }
  int Count(std::string_view n) const { return static_cast<int>(std::count(played.begin(), played.end(), n)); }
};

}  // namespace qv::testing
