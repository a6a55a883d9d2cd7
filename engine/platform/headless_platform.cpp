/*
 * Starts the clock at zero, with frame time and size from the config.
 */
#include "engine/platform/headless_platform.h"

namespace eng {

bool HeadlessPlatform::Init(const AppConfig& config) {
  frameTime_ = config.headlessFrameTime;
  width_ = config.width;
  height_ = config.height;
  now_ = 0.0;
  return true;
}

}  // namespace eng
