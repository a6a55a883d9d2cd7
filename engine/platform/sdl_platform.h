/*
 * Declares the windowed platform, which owns its SDL window and GL context from a successful Init
 * until Shutdown.
 */
#pragma once
// A real window with an OpenGL 3.3 core context, over SDL2.

#include "engine/app.h"

// Declared here so that users of this header need not include SDL.
struct SDL_Window;

namespace eng {

class SdlPlatform final : public Platform {
 public:
  ~SdlPlatform() override;
  bool Init(const AppConfig& config) override;
  void Shutdown() override;
  void PumpEvents() override;
  double Now() const override;
  void EndFrame(double frameStartTime) override;
  bool IsHeadless() const override { return false; }
  int WindowWidth() const override;
  int WindowHeight() const override;
  int DrawableWidth() const override;
  int DrawableHeight() const override;
  void ApplyVSync(int count) override;
  bool HasGlContext() const override { return glContext_ != nullptr; }
  void* NativeWindow() const override { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* glContext_ = nullptr;
  unsigned long long startCounter_ = 0;
  // Init replaces this; until then 1.0 keeps Now from dividing by zero.
  double counterFrequency_ = 1.0;
  bool vsyncActive_ = false;
  float clear_[4] = {0, 0, 0, 1};
};

}  // namespace eng
