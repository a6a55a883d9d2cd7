/*
 * Plugs a list into the game's sound queue: names are appended in order, repeats kept, so a test
 * can ask how often one occurred.
 */
#pragma once
// Records every sound effect queued while it lives.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "stg/sound_effects.h"

namespace qv {

struct SoundLog : SoundEffectQueue {
  std::vector<std::string> queued;
  SoundLog() { SoundEffects::Install(this); }
  ~SoundLog() { SoundEffects::Uninstall(this); }
  void QueueSE(std::string_view name) override { queued.emplace_back(name); }
  // Immediate sounds are dropped, so Count does not include them.
  void PlaySEImmediate(std::string_view) override {}
  int Count(const std::string& n) const { return int(std::count(queued.begin(), queued.end(), n)); }
};

}  // namespace qv
