// One rendered frame of a busy moment on OpenGL (SDL's offscreen driver when
// there is no display): a stage's background scene (stage 1's, 2's, 3's,
// stage 4's through each of its two cameras, stage 5's in its flight and
// before its gate, stage 6's over the fortress, in the climb through the
// clouds and at dawn over them, or the Extra stage's) drawn into its texture behind
// 2,000 bullets and 200 effects under the HUD, against the same frame with
// the background off, beside a bare loop that fills a 1080 x 1920 pixel
// buffer on the CPU.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "flow/game_registration.h"
#include "presentation/background_masks.h"
#include "presentation/background_scene.h"
#include "presentation/bg_ctrl_base.h"
#include "presentation/hud.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stages/st04/background_st04.h"
#include "stages/st05/background_st05.h"
#include "stages/st06/background_st06.h"
#include "stg/game_context_published.h"
#include "stg/stg_materials.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// A hidden window with a current context, kept for the process.
bool MakeContext() {
  static bool ok = [] {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* w = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return false;
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) return false;
    SDL_GL_MakeCurrent(w, c);
    return eng::GlBackend::ContextAvailable();
  }();
  return ok;
}

struct BusyFrame {
  // No background when scene is null.
  explicit BusyFrame(const char* scene) {
    eng::AppConfig config;
    config.headless = true;
    eng::Engine::Init(config);
    static_cast<eng::HeadlessPlatform*>(eng::Engine::GetPlatform())->SetScreenSize(kWidth, kHeight);
    eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
    qv::RegisterGameTypes();
    qv::StgMaterials::InstallRenderData();
    eng::GameObject* camGo = eng::GameObject::Create("FieldCamera");
    camGo->GetTransform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<eng::Camera>();
    cam->SetMain(true);
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(224.0f);
    qv::UIRoot ui = qv::BuildUIRoot();
    ui.manager->ShowPanel<qv::Panel_PlayUI>();
    // The HUD fits the field camera first, as in the game, where the play
    // scene's background renderer meets an already fitted camera: its texture
    // is the field's size, not the whole unfitted view's.
    eng::Engine::RunFrame();
    qv::PlaySceneBackground::Build(cam);
    qv::BackgroundMask* mask = qv::BackgroundMask::GetInstance();
    if (mask) mask->HideNow();
    if (scene) eng::SceneManager::LoadScene(scene, eng::LoadSceneMode::Additive);
    eng::Engine::RunFrame();
    if (qv::BgCtrlBase* script = qv::GameContext::backgroundScript.Get()) script->StartBackground(0);
    // 2,000 bullets over the bullet layers and 200 additive effects.
    std::uint32_t h = 12345;
    for (int i = 0; i < 2200; ++i) {
      h = h * 1664525u + 1013904223u;
      eng::GameObject* go = eng::GameObject::Create(i < 2000 ? "bullet" : "effect");
      go->GetTransform()->SetPosition({float((h >> 4) % 384) - 192, float((h >> 12) % 448) - 224, 0});
      auto* r = go->AddComponent<eng::SpriteRenderer>();
      if (i < 2000) {
        r->SetSprite(eng::SpriteRef("Sprites/placeholder_bullets", "bullet_0" + std::to_string(1 + (h >> 20) % 9) +
                                                                       "_" + std::to_string((h >> 24) % 8))
                         .Get());
        r->SetSharedMaterial(qv::StgMaterials::Get(false));
        r->SetSortingLayerName((h >> 28) & 1 ? "bullet_normal" : "bullet_highlight");
      } else {
        r->SetSprite(eng::SpriteRef("Sprites/Effects/effects", "burst_particle").Get());
        r->SetSharedMaterial(qv::StgMaterials::Get(true));
        r->SetSortingLayerName("effect_highlight");
      }
    }
    eng::Engine::RunFrame();
  }
  ~BusyFrame() {
    eng::Renderer::Instance().SetBackend(nullptr);
    eng::Engine::Shutdown();
  }
};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Stage 4's second camera: its script started just before the switch and run
// past the cover's fade-out, the camera lifted to look ahead (its fullest view).
void StageFourLookingAhead() {
  auto* script = dynamic_cast<qv::BgCtrl_St04*>(qv::GameContext::backgroundScript.Get());
  if (!script) return;
  script->StartBackground(script->pos2AtFrame - 1);
  while (script->Counter() <= script->maskFadeOutAtFrame) eng::Engine::RunFrame();
  if (qv::BackgroundMask* mask = qv::BackgroundMask::GetInstance()) mask->HideNow();
  if (eng::Animator* anim = script->camAnim.Get()) anim->Play("LookFront", 0, 1.0f);
}

// Stage 5 before its gate: started just before the camera moves to its
// second holder, so the fog, whose moment has passed, never shows.
void StageFiveAtTheGate() {
  auto* script = dynamic_cast<qv::BgCtrl_St05*>(qv::GameContext::backgroundScript.Get());
  if (!script) return;
  script->StartBackground(script->p2AtFrame - 1);
  for (int i = 0; i < 2; ++i) eng::Engine::RunFrame();
}

// Stage 6 climbing through the clouds: started just before the cut to the
// second camera, run on until the sparkles fill the view.
void StageSixClimbing() {
  auto* script = dynamic_cast<qv::BgCtrl_St06*>(qv::GameContext::backgroundScript.Get());
  if (!script) return;
  script->StartBackground(script->p2AtFrame - 1);
  while (script->Counter() < script->p2PlayEffAtFrame) script->Step();
  for (int i = 0; i < 300; ++i) eng::Engine::RunFrame();
  if (qv::BackgroundMask* mask = qv::BackgroundMask::GetInstance()) mask->HideNow();
}

// Stage 6 at dawn: on from the cut past the clouds' going (the steps between
// run without drawing).
void StageSixAtDawn() {
  auto* script = dynamic_cast<qv::BgCtrl_St06*>(qv::GameContext::backgroundScript.Get());
  if (!script) return;
  script->StartBackground(script->p2AtFrame - 1);
  while (script->Counter() < script->p3AtFrame) script->Step();
  for (int i = 0; i < 2; ++i) eng::Engine::RunFrame();
  if (qv::BackgroundMask* mask = qv::BackgroundMask::GetInstance()) mask->HideNow();
}

// view, when given, moves the scene on to the view to measure; tag names its shot.
void RunFrames(benchmark::State& state, const char* scene, void (*view)() = nullptr, const char* tag = nullptr) {
  if (!MakeContext()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  BusyFrame frame(scene);
  if (view) view();
  // QV_BENCH_SHOT=FILE.png saves the frame with stage 1's background, two
  // seconds in, for comparing pictures between builds (headless frames are
  // deterministic); the other stages' go beside it as FILE_St02.png and so on.
  if (const char* shot = std::getenv("QV_BENCH_SHOT"); shot && *shot && scene) {
    std::string file = shot;
    if (const std::string name = tag ? tag : std::string(scene).substr(3); name != "St01")
      file = file.substr(0, file.rfind('.')) + "_" + name + file.substr(file.rfind('.'));
    for (int i = 0; i < 120; ++i) eng::Engine::RunFrame();
    eng::Renderer::Instance().RequestScreenshot(file);
    eng::Engine::RunFrame();
  }
  // The software renderer draws on threads of its own; their time counts too,
  // and it holds up better than the wall clock on a busy machine.
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    eng::Engine::RunFrame();
    glFinish();  // the frame's drawing is done, not only queued
  }
  const double frames = std::max(double(state.iterations()), 1.0);
  state.counters["process_cpu_ms"] = (ProcessCpuSeconds() - cpu0) * 1000.0 / frames;
  state.counters["draw_calls"] = double(eng::Renderer::Instance().LastFrameDrawCalls());
}

// Two seconds a row in real runs; the smoke run with the tests only shows
// that each row draws.
const double kMinSeconds = std::getenv("QV_BENCH_SMOKE") ? 0.001 : 2.0;

void BM_BusyFrameWithBackground(benchmark::State& state) { RunFrames(state, "BG_St01"); }
void BM_BusyFrameWithStageTwoBackground(benchmark::State& state) { RunFrames(state, "BG_St02"); }
void BM_BusyFrameWithStageThreeBackground(benchmark::State& state) { RunFrames(state, "BG_St03"); }
void BM_BusyFrameWithStageFourBackground(benchmark::State& state) { RunFrames(state, "BG_St04"); }
void BM_BusyFrameWithStageFourShrineBackground(benchmark::State& state) {
  RunFrames(state, "BG_St04", StageFourLookingAhead, "St04_ahead");
}
void BM_BusyFrameWithStageFiveBackground(benchmark::State& state) { RunFrames(state, "BG_St05"); }
void BM_BusyFrameWithStageFiveBackgroundAtTheGate(benchmark::State& state) {
  RunFrames(state, "BG_St05", StageFiveAtTheGate, "St05_gate");
}
void BM_BusyFrameWithStageSixBackground(benchmark::State& state) { RunFrames(state, "BG_St06"); }
void BM_BusyFrameWithStageSixBackgroundInTheClouds(benchmark::State& state) {
  RunFrames(state, "BG_St06", StageSixClimbing, "St06_clouds");
}
void BM_BusyFrameWithStageSixBackgroundAtDawn(benchmark::State& state) {
  RunFrames(state, "BG_St06", StageSixAtDawn, "St06_dawn");
}
void BM_BusyFrameWithExtraStageBackground(benchmark::State& state) { RunFrames(state, "BG_StEx"); }
void BM_BusyFrameWithoutBackground(benchmark::State& state) { RunFrames(state, nullptr); }
BENCHMARK(BM_BusyFrameWithBackground)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->UseRealTime();
BENCHMARK(BM_BusyFrameWithStageTwoBackground)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->UseRealTime();
BENCHMARK(BM_BusyFrameWithStageThreeBackground)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->UseRealTime();
BENCHMARK(BM_BusyFrameWithStageFourBackground)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->UseRealTime();
BENCHMARK(BM_BusyFrameWithStageFourShrineBackground)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kMinSeconds)
    ->UseRealTime();
BENCHMARK(BM_BusyFrameWithStageFiveBackground)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->UseRealTime();
BENCHMARK(BM_BusyFrameWithStageFiveBackgroundAtTheGate)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kMinSeconds)
    ->UseRealTime();
BENCHMARK(BM_BusyFrameWithStageSixBackground)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->UseRealTime();
BENCHMARK(BM_BusyFrameWithStageSixBackgroundInTheClouds)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kMinSeconds)
    ->UseRealTime();
BENCHMARK(BM_BusyFrameWithStageSixBackgroundAtDawn)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->UseRealTime();
BENCHMARK(BM_BusyFrameWithExtraStageBackground)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->UseRealTime();
BENCHMARK(BM_BusyFrameWithoutBackground)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->UseRealTime();

// The reference: filling one screen of RGBA pixels with a gradient.
void BM_ReferenceLoop(benchmark::State& state) {
  std::vector<std::uint32_t> px(std::size_t(kWidth) * kHeight);
  std::uint32_t k = 0;
  for (auto _ : state) {
    ++k;
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = std::uint32_t(i) * 2654435761u + k;
    benchmark::DoNotOptimize(px.data());
  }
}
BENCHMARK(BM_ReferenceLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
