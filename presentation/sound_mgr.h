#pragma once
// The sound manager of the first scene. While it is the published manager
// it is the queue of the current stage step's sound effects (SoundEffects)
// and its music follows the game's pause (GameEvents::PauseChanged).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "stg/game_events.h"
#include "stg/sound_effects.h"

namespace qv {

class SoundMgr : public eng::Behaviour, public SoundEffectQueue {
 public:
  // The published manager, or null until one is created.
  static SoundMgr* Instance() { return instance_.Get(); }

  // Each name at most once per step, in the order first queued.
  void QueueSE(std::string_view name) override;
  void ClearQueuedSE() { queued_.clear(); }
  const std::vector<std::string>& QueuedSE() const { return queued_; }

  // Last in every stage step: notes the stage frame and hands on the sound
  // effects queued during the step, each once.
  void OnStageFrame(std::int32_t stageFrame);
  std::int32_t LastStageFrame() const { return lastStageFrame_; }
  // What the last stage step handed to the players, in queue order.
  const std::vector<std::string>& LastPlayedSE() const { return lastPlayed_; }

  // Pauses the playing music channels, remembering them; resume plays those.
  void PauseAllBGM() { bgmPaused_ = true; }
  void ResumeAllBGM() { bgmPaused_ = false; }
  bool IsBGMPaused() const { return bgmPaused_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline eng::Ref<SoundMgr> instance_;
  eng::Event<const PauseChangedArgs&>::HandlerId pauseHandler_ = 0;
  std::vector<std::string> queued_;
  std::vector<std::string> lastPlayed_;
  std::int32_t lastStageFrame_ = 0;
  bool bgmPaused_ = false;
};

}  // namespace qv
