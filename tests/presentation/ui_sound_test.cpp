#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/hud_links.h"
#include "stg/sound_effects.h"

namespace qv {
namespace {

struct RecordingQueue : SoundEffectQueue {
  std::vector<std::string> queued, played;
  void QueueSE(std::string_view name) override { queued.emplace_back(name); }
  void PlaySEImmediate(std::string_view name) override { played.emplace_back(name); }
};

// A menu opened over a paused game has no stage step to flush a queue, so
// its sounds must play at once.
TEST(UISoundTest, MenuSoundsPlayAtOnceNotOnTheStageQueue) {
  RecordingQueue queue;
  SoundEffects::Install(&queue);
  UISound::sink = nullptr;
  UISound::Play("se_pause");
  SoundEffects::Uninstall(&queue);
  EXPECT_EQ(queue.played, std::vector<std::string>{"se_pause"});
  EXPECT_TRUE(queue.queued.empty());
}

}  // namespace
}  // namespace qv
