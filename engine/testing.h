#pragma once
// Test support: a headless engine for the life of one scope.
//
//   eng::EngineTestScope engine;      // 60 fps frames, scene "Untitled" active
//   auto* go = eng::GameObject::Create("x");
//   engine.Frames(3);

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/platform/headless_platform.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace eng {

class EngineTestScope {
 public:
  explicit EngineTestScope(double frameTime = 1.0 / 60.0) {
    AppConfig config;
    config.headless = true;
    config.headlessFrameTime = frameTime;
    Engine::Init(config);
  }
  ~EngineTestScope() { Engine::Shutdown(); }
  EngineTestScope(const EngineTestScope&) = delete;
  EngineTestScope& operator=(const EngineTestScope&) = delete;

  HeadlessPlatform& Platform() { return *static_cast<HeadlessPlatform*>(Engine::GetPlatform()); }
  void SetFrameTime(double seconds) { Platform().SetFrameTime(seconds); }
  void Frame() { Engine::RunFrame(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::RunFrame();
  }
  // Runs frames until pred holds or maxFrames pass; returns whether it held.
  template <typename Pred>
  bool FramesUntil(Pred pred, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Engine::RunFrame();
    }
    return pred();
  }
};

}  // namespace eng
