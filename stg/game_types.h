#pragma once
// Small enumerations and constants shared by the whole game. Numeric values
// are stored in replays and the save file: never renumber them.

#include <cstdint>
#include <string_view>

#include "engine/math_types.h"

namespace qv {

enum class GameRank : std::int32_t { Easy = 0, Normal = 1, Hard = 2, Lunatic = 3, Extra = 10 };

enum class PlayerCharacter : std::int32_t { Velda = 0, Taskel = 1, Pirell = 2, Wenla = 3 };

// Which practice list a run came from; only the practice menu and the replay
// header care.
enum class PracticeMode : std::int32_t { Stage = 0, Boss = 1 };

// The stage sequence's state.
enum class GameControllerState : std::int32_t {
  None = 0,
  LoadingStage = 1,
  LoadStageFinish = 2,
  LoadingStage_NoMoreStage = 3,
  Play = 4,
  WillLoadNextStage = 5,
  Ending = 6,
};

enum class ReplayMode : std::int32_t { None = 0, Record = 1, Replay = 2 };

enum class MoveControlType : std::int32_t { Keyboard = 0, Joystick = 1, Touchpad = 2 };

enum class InputSourceType : std::int32_t { Keyboard = 0, VirtualButton = 1 };

enum class TouchMoveMode : std::int32_t { TouchPad = 0, JoyStick = 1 };

// The input scheme. Fixed at start-up; nothing in the game changes it.
struct InputSettings {
  static inline InputSourceType inputSource = InputSourceType::VirtualButton;
  static inline TouchMoveMode touchMoveMode = TouchMoveMode::TouchPad;
};

// Stage ids: 1 to 6 are the main stages, 100 the Extra stage.
struct StageIds {
  static constexpr std::int32_t First = 1;
  static constexpr std::int32_t Last = 6;
  static constexpr std::int32_t Extra = 100;
};

struct StgConstants {
  static constexpr std::int32_t FrameRate = 60;
  static constexpr float ItemCollectLineY = 96.0f;
  static constexpr eng::Vec3 DefaultPlayerPosition{0.0f, -160.0f, 0.0f};
  static constexpr std::int64_t MaxScore = 9'999'999'999LL;
  static constexpr std::string_view ReplayVersion = "1";

  // A stage frame count as seconds.
  static constexpr float FramesToSeconds(std::int32_t frames) { return static_cast<float>(frames) / FrameRate; }
};

}  // namespace qv
