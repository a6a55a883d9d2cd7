#pragma once
// The frame loop, the platform behind it, and application-level state.
//
// One rendered frame, in order (docs/architecture.md has the same list):
//   1. Input hooks, then the platform's event pump (keys, touches, quit, focus)
//   2. Clocks advance (the frame delta is capped at Time::MaximumDeltaTime)
//   3. EarlyUpdate hooks; scene loads and unloads requested last frame
//   4. Start of every behaviour enabled since the last pass
//   5. Fixed steps: as many 1/60 s steps as scaled time allows (at most
//      kMaxFixedStepsPerFrame); each runs Starts, FixedUpdate, FixedUpdate hooks
//   6. Update of every behaviour, in creation order
//   7. Routine pass (frame waits, timed waits, async operations)
//   8. Update hooks (tweens, audio, UI events ...)
//   9. PreLateUpdate hooks (animators, particles), then LateUpdate
//  10. Render hooks, EndOfFrame hooks
//  11. Deferred destroys, then present and frame pacing

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

union SDL_Event;

namespace eng {

enum class FramePhase { Input, EarlyUpdate, FixedUpdate, Update, PreLateUpdate, Render, EndOfFrame, Shutdown };

// Where engine services plug their per-frame work into the loop. Hooks of one
// phase run by ascending order, then by registration. Hooks survive engine
// shutdown; a service clears its own state in its Shutdown hook.
class FrameHooks {
 public:
  static int Add(FramePhase phase, std::function<void()> fn, int order = 0);
  static void Remove(int id);
  static void Run(FramePhase phase);
};

struct AppConfig {
  // Empty: the application's name.
  std::string title;
  int width = 540;  // portrait
  int height = 960;
  bool resizable = true;
  bool headless = false;
  double headlessFrameTime = 1.0 / 60.0;
  // Headless only: each frame first waits until the shared thread pool has
  // nothing queued or running, so a load asked for in one frame is ready by
  // the next however busy the machine is, and N frames always mean the same
  // run. Off in tests that hold workers on purpose.
  bool headlessWaitsForWork = false;
  // The window is cleared to this before anything draws.
  float clearColor[4] = {0.05f, 0.04f, 0.12f, 1.0f};
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual bool Init(const AppConfig& config) = 0;
  virtual void Shutdown() {}
  // Advances the frame: reads pending events (headless: moves its clock on).
  virtual void PumpEvents() = 0;
  // Seconds since Init, monotonic.
  virtual double Now() const = 0;
  // Presents the frame and waits out the frame budget.
  virtual void EndFrame(double frameStartTime) = 0;
  virtual bool IsHeadless() const = 0;
  virtual int WindowWidth() const = 0;
  virtual int WindowHeight() const = 0;
  // Size of the framebuffer in pixels (differs from the window on high DPI).
  virtual int DrawableWidth() const { return WindowWidth(); }
  virtual int DrawableHeight() const { return WindowHeight(); }
  virtual void ApplyVSync(int count) {}
  virtual bool HasGlContext() const { return false; }
  virtual void* NativeWindow() const { return nullptr; }
};

class Engine {
 public:
  static constexpr int kMaxFixedStepsPerFrame = 16;

  // Starts the platform (headless or a window) and an empty scene "Untitled".
  static bool Init(const AppConfig& config);
  // Delivers OnApplicationQuit, destroys every object and scene, stops routines.
  static void Shutdown();
  static bool IsInitialized();
  static void RunFrame();
  // Runs frames until Application::Quit (or maxFrames when >= 0). Returns 0.
  static int Run(long maxFrames = -1);
  static Platform* GetPlatform();
  static const AppConfig& Config();
  // Switches AppConfig::headlessWaitsForWork of the running engine.
  static void SetHeadlessWaitsForWork(bool wait);

  // SDL events reach these listeners from the event pump (input, UI text).
  static int AddSdlEventListener(std::function<void(const SDL_Event&)> fn);
  static void RemoveSdlEventListener(int id);
  static void DispatchSdlEvent(const SDL_Event& e);
};

class Application {
 public:
  static void Quit();
  static bool IsQuitRequested();

  // Frames per second the loop aims at when vsync is off; -1: as fast as possible.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static int VSyncCount();
  static void SetVSyncCount(int count);

  static std::string Version();
  // The application's name: the default window title and the name of its
  // data folder. The game sets it at start-up, before Init; "Game" until then.
  static std::string Name();
  static void SetName(std::string name);
  // Numeric platform id in the usual engine table (0..11 for the platforms
  // that table knows; desktop Linux is 13).
  static int PlatformId();

  static bool IsFocused();
  static bool IsPaused();
  // Delivered to every active behaviour (the platform and tests call these).
  static void NotifyFocus(bool focused);
  static void NotifyPause(bool paused);

  static int ScreenWidth();
  static int ScreenHeight();
};

}  // namespace eng
