// Quorvane entry point: `quorvane` opens the window; `quorvane --headless
// --frames N` runs N frames without one and exits; `--screenshot FILE.png`
// saves the last frame drawn before exit (with --frames); `--debug-overlay`
// adds the frame-rate window and label.

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/core_components.h"
#include "core/visual_debugger.h"
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/renderer.h"

int main(int argc, char** argv) {
  eng::AppConfig config;
  long frames = -1;
  std::string screenshot;
  bool debugOverlay = false;
  int debugPage = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      config.headless = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--debug-overlay") == 0) {
      debugOverlay = true;
    } else if (std::strcmp(argv[i], "--debug-page") == 0 && i + 1 < argc) {
      // Development switch: open the overlay's detail window at page N (0..5).
      debugOverlay = true;
      debugPage = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    } else {
      eng::Log::Warn("Unknown argument: {0}", argv[i]);
    }
  }
  if (!eng::Engine::Init(config)) {
    eng::Log::Error("Quorvane: the platform could not start");
    return 1;
  }
  qv::RegisterCoreComponentTypes();
  if (debugOverlay) {
    qv::VisualDebugger* overlay = qv::VisualDebugger::GetInstance();
    eng::GameObject::Create("FPS")->AddComponent<qv::FPS>();
    if (overlay && debugPage >= 0 && debugPage <= 5) overlay->ShowPage(static_cast<qv::DebugTab>(debugPage));
  }
  int rc = 0;
  if (!screenshot.empty() && frames > 0) {
    rc = eng::Engine::Run(frames - 1);
    eng::Renderer::Instance().RequestScreenshot(screenshot);
    eng::Engine::RunFrame();
  } else {
    rc = eng::Engine::Run(frames);
  }
  eng::Engine::Shutdown();
  return rc;
}
