/*
 * Runs the engine in an SDL2 window: it creates the window and OpenGL context, turns SDL events
 * into application notifications, and paces frames. Init must succeed before PumpEvents and
 * EndFrame are used, since both need a current context. Each frame, PumpEvents drains the events
 * and clears the back buffer, and EndFrame shows it and waits out the frame budget when vsync does
 * not. Shutdown undoes Init and also runs from the destructor.
 */
#include "engine/platform/sdl_platform.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/log.h"

namespace eng {

SdlPlatform::~SdlPlatform() { Shutdown(); }

bool SdlPlatform::Init(const AppConfig& config) {
  // The mouse acts as a finger through our own synthetic touch; SDL's own
  // translation in either direction would double every press.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    Log::Error("SdlPlatform: SDL_Init failed: {0}", SDL_GetError());
    return false;
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  const std::string title = config.title.empty() ? Application::Name() : config.title;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width, config.height,
                             flags);
  if (!window_) {
    Log::Error("SdlPlatform: SDL_CreateWindow failed: {0}", SDL_GetError());
    // Shutdown calls SDL_Quit only when there is a window, so the failure paths here must quit SDL
    // themselves.
    SDL_Quit();
    return false;
  }
  glContext_ = SDL_GL_CreateContext(window_);
  if (!glContext_) {
    Log::Error("SdlPlatform: no OpenGL 3.3 core context: {0}", SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
    return false;
  }
  SDL_GL_MakeCurrent(window_, glContext_);
  Log::Info("SdlPlatform: OpenGL {0} on {1}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  // SDL2 can begin with text input on; stopping it keeps text events away until something asks for
  // them.
  SDL_StopTextInput();
  counterFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
  startCounter_ = SDL_GetPerformanceCounter();
  // Needs the context made above. Frames start out paced by the timer in EndFrame, not by the
  // display.
  ApplyVSync(0);
  for (int i = 0; i < 4; ++i) clear_[i] = config.clearColor[i];
  return true;
}

// Can be called repeatedly, or after a failed Init: each handle is nulled once released, and a
// null one is skipped. The context goes before the window it was made for.
void SdlPlatform::Shutdown() {
  if (glContext_) {
    SDL_GL_DeleteContext(glContext_);
    glContext_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
  }
}

void SdlPlatform::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: Application::Quit(); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: Application::NotifyFocus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: Application::NotifyFocus(false); break;
          case SDL_WINDOWEVENT_MINIMIZED: Application::NotifyPause(true); break;
          case SDL_WINDOWEVENT_RESTORED: Application::NotifyPause(false); break;
          default: break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND: Application::NotifyPause(true); break;
      case SDL_APP_DIDENTERFOREGROUND: Application::NotifyPause(false); break;
      default: break;
    }
    // Every event is passed on, including those already handled above.
    Engine::DispatchSdlEvent(e);
  }
  // Set each frame because a resize changes the drawable size. It is in pixels, which on a
  // high-DPI display can exceed the window size.
  glViewport(0, 0, DrawableWidth(), DrawableHeight());
  glClearColor(clear_[0], clear_[1], clear_[2], clear_[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

double SdlPlatform::Now() const {
  // The counters are subtracted as integers before the conversion, so a large starting count costs
  // no precision.
  return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) / counterFrequency_;
}

void SdlPlatform::EndFrame(double frameStartTime) {
  SDL_GL_SwapWindow(window_);
  if (vsyncActive_) return;
  int fps = Application::TargetFrameRate();
  if (fps <= 0) return;
  double budget = 1.0 / fps;
  // Sleep most of the remaining budget, then spin the last millisecond.
  while (true) {
    double left = frameStartTime + budget - Now();
    if (left <= 0) break;
    // At 60 fps the budget is about 16.7 ms. With 10 ms left this sleeps 9 ms; at 2 ms or less the
    // loop spins, because SDL_Delay may wake late.
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
  }
}

int SdlPlatform::WindowWidth() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return w;
}
int SdlPlatform::WindowHeight() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return h;
}
int SdlPlatform::DrawableWidth() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}
int SdlPlatform::DrawableHeight() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void SdlPlatform::ApplyVSync(int count) {
  if (!glContext_) return;
  // Any positive count asks for a swap interval of 1. If the driver refuses, vsyncActive_ stays
  // false and EndFrame keeps limiting the rate by timer.
  vsyncActive_ = count > 0 && SDL_GL_SetSwapInterval(1) == 0;
  if (count <= 0) SDL_GL_SetSwapInterval(0);
}

}  // namespace eng
