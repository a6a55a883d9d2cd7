#pragma once
// Records and plays back runs. Only the mode is here so far; recording and
// playback join it with the replay recorder.

#include "core/singleton.h"
#include "flow/game_types.h"

namespace qv {

class ReplayManager : public Singleton<ReplayManager> {
 public:
  ReplayMode GetMode() const { return mode_; }

 private:
  ReplayMode mode_ = ReplayMode::None;
};

}  // namespace qv
