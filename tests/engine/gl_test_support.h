#pragma once
// OpenGL for tests, without a display: SDL's offscreen driver gives an EGL
// context on Mesa's software rasteriser.
//
// Mesa's driver loses a few small blocks when it is unloaded after drawing,
// which the leak checker would report; so hidden test windows live until the
// process exits, and a test that runs the engine's own window turns the leak
// checker off for its body.

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app.h"
#include "engine/render/gl_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace eng::testing {

// A hidden window with a current OpenGL 3.3 core context, one per size.
class GlTestWindow {
 public:
  static GlTestWindow& Get(int width, int height) {
    // Never destroyed, so the windows stay reachable until exit.
    static auto* windows = new std::map<std::pair<int, int>, GlTestWindow*>;
    GlTestWindow*& w = (*windows)[{width, height}];
    if (!w) w = new GlTestWindow(width, height);
    if (w->Ok()) SDL_GL_MakeCurrent(w->window_, w->context_);
    return *w;
  }
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  GlTestWindow(int w, int h) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("gl test", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
      error_ = SDL_GetError();
      return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error_ = SDL_GetError();
      return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (!GlBackend::ContextAvailable()) error_ = "context below OpenGL 3.3";
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string error_;
};

// The engine with a real (offscreen) window for the scope's life. Check Ok()
// and GTEST_SKIP with Error() when there is no GL context.
class EngineWindowScope {
 public:
  EngineWindowScope(int width, int height) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    AppConfig config;
    config.width = width;
    config.height = height;
    if (!Engine::Init(config)) {
      error_ = "no window with an OpenGL context";
    } else if (!Engine::GetPlatform()->HasGlContext()) {
      error_ = "the platform has no OpenGL context";
      Engine::Shutdown();
    }
  }
  ~EngineWindowScope() {
    if (Ok()) Engine::Shutdown();
  }
  EngineWindowScope(const EngineWindowScope&) = delete;
  EngineWindowScope& operator=(const EngineWindowScope&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  std::string error_;
};

// Where screenshots of the drawing tests go: $QV_UI_SHOTS, else the temporary folder.
inline std::string ShotPath(const std::string& name) {
  const char* dir = std::getenv("QV_UI_SHOTS");
  const std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  return (base / name).string();
}

// The screen as the last frame left it, or null when the backend has no pixels.
inline std::shared_ptr<Texture> ReadScreen() {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!Renderer::Instance().Backend().ReadPixels(nullptr, px, w, h)) return nullptr;
  return std::make_shared<Texture>("shot", w, h, std::move(px));
}

}  // namespace eng::testing
