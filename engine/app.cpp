/*
 * Starts and stops the engine and drives the world one frame at a time. The platform,
 * configuration, frame hooks and event listeners live in one process-wide state reached through
 * A(). Init has to succeed before RunFrame, which uses the platform without checking for it. Each
 * frame takes input, advances the clock, runs the fixed steps that are due, then updates,
 * late-updates and renders, with hooks called at set phases in between. Quitting only sets a flag
 * that Run looks at between frames.
 */
#include "engine/app.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/anim/anim_system.h"
#include "engine/audio/audio_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/frame_target.h"
#include "engine/render/renderer.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "engine/thread_pool.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_pass.h"
#include "engine/world.h"

namespace eng {
namespace detail {
void ClearSceneRequests();
}

namespace {

struct Hook {
  int id;
  int order;
  std::function<void()> fn;
};

// Shutdown leaves the hooks and listeners in place. Services install theirs once per process, so
// clearing the lists there would leave a second Init without them.
struct AppState {
  std::unique_ptr<Platform> platform;
  AppConfig config;
  bool initialized = false;
  bool quitRequested = false;
  bool focused = true;
  bool paused = false;
  int targetFrameRate = 60;
  int vsyncCount = 0;
  double lastNow = 0.0;
  std::map<FramePhase, std::vector<Hook>> hooks;
  int nextHookId = 1;
  std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> sdlListeners;
  int nextSdlListener = 1;
};

AppState& A() {
  // Built on first use, so static initialisers elsewhere can already add hooks.
  static AppState state;
  return state;
}

}  // namespace

// ---------------------------------------------------------------- hooks

int FrameHooks::Add(FramePhase phase, std::function<void()> fn, int order) {
  auto& list = A().hooks[phase];
  int id = A().nextHookId++;
  Hook h{id, order, std::move(fn)};
  // Keeps the list sorted by order, with equal orders in the sequence they were added: a new hook
  // of order 0 goes after the existing 0s and before a 10.
  auto it = std::upper_bound(list.begin(), list.end(), order, [](int o, const Hook& x) { return o < x.order; });
  list.insert(it, std::move(h));
  return id;
}

void FrameHooks::Remove(int id) {
  // Ids are unique across phases, so the caller need not name the phase, and an unknown id removes
  // nothing.
  for (auto& [phase, list] : A().hooks) std::erase_if(list, [&](const Hook& h) { return h.id == id; });
}

void FrameHooks::Run(FramePhase phase) {
  auto it = A().hooks.find(phase);
  if (it == A().hooks.end()) return;
  auto list = it->second;  // a hook may add or remove hooks
  // Changes made by a hook count from the next run of this phase: one removed now is still called
  // this time, one added now is not.
  for (auto& h : list) h.fn();
}

// ---------------------------------------------------------------- engine

bool Engine::Init(const AppConfig& config) {
  auto& a = A();
  if (a.initialized) Shutdown();
  a.config = config;
  if (config.headless)
    a.platform = std::make_unique<HeadlessPlatform>();
  else
    a.platform = std::make_unique<SdlPlatform>();
  if (!a.platform->Init(config)) {
    // initialized is still false here, so a later Shutdown does nothing and Init can be tried
    // again.
    a.platform.reset();
    return false;
  }
  detail::TimeData() = detail::TimeState{};
  a.quitRequested = false;
  a.focused = true;
  a.paused = false;
  a.targetFrameRate = 60;
  a.vsyncCount = 0;
  // The first frame measures its delta from here, not from zero.
  a.lastNow = a.platform->Now();
  a.initialized = true;
  // Services that plug into the frame loop (each installs once per process).
  Input::InstallEngineHooks();
  TweenManager::InstallEngineHooks();
  AudioSystem::InstallEngineHooks();
  AnimationSystem::InstallEngineHooks();
  RegisterUIComponentTypes();
  Renderer::InstallEngineHooks();
  ObjectTemplate::Install();
  return true;
}

void Engine::Shutdown() {
  auto& a = A();
  if (!a.initialized) return;
  // Work items post into the main-thread queue and fill the resource cache:
  // they end here, before the world, the cache and (at exit) the statics
  // that hold the queue go. A load still waiting is dropped.
  ThreadPool::Shared().Stop();
  // The quit broadcast needs the objects, so it comes before the world is reset. Hooks of the
  // Shutdown phase run after that but while the platform still exists, so they can release what
  // depends on it.
  World::BroadcastQuit();
  Routines::Clear();
  detail::ClearSceneRequests();
  World::Reset();
  FrameHooks::Run(FramePhase::Shutdown);
  a.platform->Shutdown();
  a.platform.reset();
  a.initialized = false;
}

bool Engine::IsInitialized() { return A().initialized; }
Platform* Engine::GetPlatform() { return A().platform.get(); }
const AppConfig& Engine::Config() { return A().config; }
void Engine::SetHeadlessWaitsForWork(bool wait) { A().config.headlessWaitsForWork = wait; }

void Engine::RunFrame() {
  auto& a = A();
  auto& t = detail::TimeData();

  // Headless frames take no time: without this wait they would outrun the
  // loads, and the frame a load lands on would follow the machine's load.
  if (a.config.headless && a.config.headlessWaitsForWork) ThreadPool::Shared().WaitIdle();

  FrameHooks::Run(FramePhase::Input);
  a.platform->PumpEvents();

  double now = a.platform->Now();
  double frameStart = now;
  // A clock that steps backwards counts as no time passed.
  double raw = std::max(0.0, now - a.lastNow);
  a.lastNow = now;
  // A long stall counts as maximumDeltaTime at most, so unscaledTime can fall behind realtime.
  double dt = std::min(raw, t.maximumDeltaTime);
  ++t.frameCount;
  t.realtime = now;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  t.deltaTime = dt * t.timeScale;

  FrameHooks::Run(FramePhase::EarlyUpdate);
  World::ProcessSceneRequests();
  World::RunStarts();

  // Fixed steps follow scaled time; the small tolerance keeps a frame of
  // exactly one step from missing it through rounding.
  t.fixedAccumulator += t.deltaTime;
  int steps = 0;
  // If the step were 0.02 and the accumulator held 0.05, two steps would run and 0.01 would carry
  // over to the next frame.
  while (t.fixedAccumulator + 1e-9 >= Time::kFixedStep && steps < kMaxFixedStepsPerFrame) {
    t.fixedAccumulator -= Time::kFixedStep;
    // The tolerance can admit a step that is a hair short, which leaves a tiny negative remainder.
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;
    t.inFixedStep = true;
    t.fixedTime += Time::kFixedStep;
    ++t.fixedSteps;
    World::RunStarts();
    World::RunFixedUpdate();
    FrameHooks::Run(FramePhase::FixedUpdate);
    t.inFixedStep = false;
    ++steps;
  }
  // At the cap, a backlog of more than one step is dropped. Otherwise slow frames would pile up
  // steps that make the following frames slower still.
  if (steps == kMaxFixedStepsPerFrame) t.fixedAccumulator = std::min(t.fixedAccumulator, Time::kFixedStep);
  // Moved on only after the fixed steps, which therefore still see the previous frame's
  // scaledTime, while unscaledTime is already the new one.
  t.scaledTime += t.deltaTime;

  World::RunStarts();
  World::RunUpdate();
  Routines::RunPass();
  FrameHooks::Run(FramePhase::Update);
  // Animations and particles advance here, after game code has updated and before late updates,
  // which thus see this frame's poses.
  FrameHooks::Run(FramePhase::PreLateUpdate);
  World::RunLateUpdate();
  FrameHooks::Run(FramePhase::Render);
  FrameHooks::Run(FramePhase::EndOfFrame);
  World::EndOfFrame();
  a.platform->EndFrame(frameStart);
}

int Engine::Run(long maxFrames) {
  // A negative maxFrames runs until quit. A quit requested during a frame lets that frame finish.
  for (long i = 0; (maxFrames < 0 || i < maxFrames) && !A().quitRequested; ++i) RunFrame();
  return 0;
}

int Engine::AddSdlEventListener(std::function<void(const SDL_Event&)> fn) {
  int id = A().nextSdlListener++;
  A().sdlListeners.emplace_back(id, std::move(fn));
  return id;
}

void Engine::RemoveSdlEventListener(int id) {
  std::erase_if(A().sdlListeners, [&](auto& p) { return p.first == id; });
}

void Engine::DispatchSdlEvent(const SDL_Event& e) {
  // A copy, so a listener may add or remove listeners while the event is handed out; a removed one
  // still gets this event.
  auto listeners = A().sdlListeners;
  for (auto& [id, fn] : listeners) fn(e);
}

// ---------------------------------------------------------------- application

void Application::Quit() { A().quitRequested = true; }
bool Application::IsQuitRequested() { return A().quitRequested; }
int Application::TargetFrameRate() { return A().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }
int Application::VSyncCount() { return A().vsyncCount; }

void Application::SetVSyncCount(int count) {
  // Out-of-range counts are pulled in, so 7 is stored as 4.
  A().vsyncCount = std::clamp(count, 0, 4);
  if (A().platform) A().platform->ApplyVSync(A().vsyncCount);
}

namespace {
std::mutex& NameMutex() {
  static std::mutex m;
  return m;
}
std::string& AppName() {
  static std::string name = "Game";
  return name;
}
}  // namespace

std::string Application::Name() {
  // The name has its own lock and is returned by value, so no caller holds a reference to a string
  // that SetName may be replacing on another thread.
  std::lock_guard lock(NameMutex());
  return AppName();
}

void Application::SetName(std::string name) {
  std::lock_guard lock(NameMutex());
  AppName() = std::move(name);
}

std::string Application::Version() {
#ifdef QV_VERSION
  return QV_VERSION;
#else
  return "0.1.0";
#endif
}

int Application::PlatformId() {
#if defined(_WIN32)
  return 2;
#elif defined(__APPLE__)
  return 1;
#elif defined(__ANDROID__)
  return 11;
#else
  return 13;
#endif
}

bool Application::IsFocused() { return A().focused; }
bool Application::IsPaused() { return A().paused; }

void Application::NotifyFocus(bool focused) {
  // Repeated notifications stop here, so the world hears only of changes.
  if (A().focused == focused) return;
  A().focused = focused;
  World::BroadcastFocus(focused);
}

void Application::NotifyPause(bool paused) {
  if (A().paused == paused) return;
  A().paused = paused;
  World::BroadcastPause(paused);
}

// The frame's size: the window's pixels unless the frame is drawn at a size of its own.
int Application::ScreenWidth() {
  Platform* p = A().platform.get();
  // Without a platform, before Init or after Shutdown, the size is 0, so callers that divide by it
  // must check.
  return p ? FrameTarget::FrameSize(p->DrawableWidth(), p->DrawableHeight()).width : 0;
}
int Application::ScreenHeight() {
  Platform* p = A().platform.get();
  return p ? FrameTarget::FrameSize(p->DrawableWidth(), p->DrawableHeight()).height : 0;
}

}  // namespace eng
