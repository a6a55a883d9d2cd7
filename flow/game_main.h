#pragma once
// The game's one entry point into the engine: main.cpp calls Install once,
// before the engine starts, to hand it the game's name, sorting layers and
// shaders.

#include "engine/app.h"

namespace qv {

class GameMain {
 public:
  static constexpr const char* AppName = "Quorvane";

  // Also names the window unless the config already has a title.
  static void Install(eng::AppConfig& config);
};

}  // namespace qv
