#pragma once
// The sound manager of the first scene and the queue of sound effects of the
// current stage step. Callers test for the manager: without one nothing is
// queued. Playing the queue at the end of the step joins the manager with the
// sound table.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "barrage/barrage_types.h"
#include "engine/behaviour.h"
#include "engine/object.h"

namespace qv {

class SoundMgr : public eng::Behaviour {
 public:
  // The published manager, or null until one is created.
  static SoundMgr* Instance() { return instance_.Get(); }

  // Each name at most once per step, in the order first queued.
  void QueueSE(std::string_view name);
  void ClearQueuedSE() { queued_.clear(); }
  const std::vector<std::string>& QueuedSE() const { return queued_; }

  // Last in every stage step: music re-alignment to the stage clock, then the
  // sound effects queued during the step, each once. The music channels and
  // the players join this with the music and the sound table.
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
  std::vector<std::string> queued_;
  std::vector<std::string> lastPlayed_;
  std::int32_t lastStageFrame_ = 0;
  bool bgmPaused_ = false;
};

class SoundEffects {
 public:
  // The shot sound of an emitter's sound kind: Charge and BulletShoot have
  // their own; the emitter itself handles Default and Custom (null here).
  static const char* GetEmitterSoundName(SoundNameDefine kind);
  // Empty names are ignored; nothing happens without a sound manager.
  static void QueueSE(std::string_view name);
};

}  // namespace qv
