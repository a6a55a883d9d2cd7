#pragma once
// No window, no device: the clock moves on by a chosen frame time per frame.

#include "engine/app.h"

namespace eng {

class HeadlessPlatform final : public Platform {
 public:
  bool Init(const AppConfig& config) override;
  void PumpEvents() override { now_ += frameTime_; }
  double Now() const override { return now_; }
  void EndFrame(double) override {}
  bool IsHeadless() const override { return true; }
  int WindowWidth() const override { return width_; }
  int WindowHeight() const override { return height_; }

  void SetFrameTime(double seconds) { frameTime_ = seconds; }
  double FrameTime() const { return frameTime_; }
  void SetScreenSize(int w, int h) {
    width_ = w;
    height_ = h;
  }

 private:
  double now_ = 0.0;
  double frameTime_ = 1.0 / 60.0;
  int width_ = 540;
  int height_ = 960;
};

}  // namespace eng
