// Quorvane entry point: `quorvane` opens the window; `quorvane --headless
// --frames N` runs N frames without one and exits.

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/app.h"
#include "engine/log.h"

int main(int argc, char** argv) {
  eng::AppConfig config;
  long frames = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      config.headless = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else {
      eng::Log::Warn("Unknown argument: {0}", argv[i]);
    }
  }
  if (!eng::Engine::Init(config)) {
    eng::Log::Error("Quorvane: the platform could not start");
    return 1;
  }
  int rc = eng::Engine::Run(frames);
  eng::Engine::Shutdown();
  return rc;
}
