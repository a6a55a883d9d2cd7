// Quorvane entry point: `quorvane` opens the window; `quorvane --headless
// --frames N` runs N frames without one and exits; `--screenshot FILE.png`
// saves the last frame drawn before exit (with --frames); `--preview-stage
// PATH` plays a stage data asset's waves with a plane that does not die.

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "flow/stage_preview.h"

int main(int argc, char** argv) {
  eng::AppConfig config;
  long frames = -1;
  std::string screenshot;
  std::string previewStage;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      config.headless = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (std::strcmp(argv[i], "--preview-stage") == 0 && i + 1 < argc) {
      previewStage = argv[++i];
    } else {
      eng::Log::Warn("Unknown argument: {0}", argv[i]);
    }
  }
  if (!eng::Engine::Init(config)) {
    eng::Log::Error("Quorvane: the platform could not start");
    return 1;
  }
  int rc = 0;
  if (!previewStage.empty() && !qv::StartStagePreview(previewStage)) {
    qv::StopStagePreview();
    eng::Engine::Shutdown();
    return 1;
  }
  if (!screenshot.empty() && frames > 0) {
    rc = eng::Engine::Run(frames - 1);
    eng::Renderer::Instance().RequestScreenshot(screenshot);
    eng::Engine::RunFrame();
  } else {
    rc = eng::Engine::Run(frames);
  }
  qv::StopStagePreview();
  eng::Engine::Shutdown();
  return rc;
}
