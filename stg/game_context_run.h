#pragma once
// GameContext: the settings of the current run. Written by the title menus
// at the run start, or from the replay header in playback; they keep their
// values from one run to the next until set again. Main thread only.

#include <cstdint>

#include "stg/game_types.h"

namespace qv::GameContext {

inline bool isPracticeMode = false;
inline PracticeMode practiceMode = PracticeMode::Stage;
inline GameRank gameRank = GameRank::Easy;
inline std::int32_t startStage = 1;
inline MoveControlType moveControl = MoveControlType::Keyboard;
inline bool autoPreDeadSpell = false;

}  // namespace qv::GameContext
