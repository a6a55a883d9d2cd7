// Cost of particle simulation and of turning particles into sprite quads.
// A boss fight shows a few hundred particles; the upper bound here is far
// above that.
#include <benchmark/benchmark.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/game_object.h"
#include "engine/render/render_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing.h"

namespace {

// Measures stepping particles, turning them into sprite vertices, and stepping animators, all
// reported as items per second. MakeSystem fills a system with a fixed number of particles for the
// first two: one benchmark steps them without drawing, the other draws them without stepping. The
// animator benchmark builds its own objects, and all three open an engine scope before creating
// any.
eng::ParticleSystem* MakeSystem(int particles) {
  auto* go = eng::GameObject::Create("fx");
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  auto& s = ps->Settings();
  s.rateOverTime = 0;
  // The limit equals the burst emitted below and the rate above is zero, so the count stays at the
  // requested number.
  s.maxParticles = particles;
  s.startLifetime = 1e6f;  // nothing dies while measured
  s.startSpeed = eng::ParticleRange(10, 100);
  s.startSize = eng::ParticleRange(2, 8);
  s.gravity = {0, -20, 0};
  // Age hardly moves in a run: 600 steps of 1/60 add up to 10 out of a lifetime of 1000000, so
  // size and alpha stay near their starting values.
  s.sizeOverLifetime = eng::AnimationCurve::Linear(0, 1, 1, 0);
  s.colorOverLifetime = eng::Gradient({{0, eng::Color(1, 1, 1, 1)}, {1, eng::Color(1, 1, 1, 0)}});
  ps->Emit(particles);
  return ps;
}

void BM_ParticleSimulate(benchmark::State& state) {
  eng::EngineTestScope engine;
  const int n = static_cast<int>(state.range(0));
  eng::ParticleSystem* ps = MakeSystem(n);
  for (auto _ : state) ps->Simulate(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ParticleSimulate)->Arg(1000)->Arg(10000);

void BM_ParticleSubmit(benchmark::State& state) {
  eng::EngineTestScope engine;
  const int n = static_cast<int>(state.range(0));
  eng::ParticleSystem* ps = MakeSystem(n);
  auto tex = std::make_shared<eng::Texture>("fx", 8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
  auto* r = ps->GetGameObject()->AddComponent<eng::ParticleSystemRenderer>();
  r->SetSprite(std::make_shared<eng::Sprite>("dot", tex, eng::Rect{0, 0, 8, 8}));
  eng::RenderList list;
  for (auto _ : state) {
    // Empties the list kept from the pass before; otherwise the second pass would build 2n
    // particles and the third 3n.
    list.Clear();
    r->Submit(list);
    list.Build();
    benchmark::DoNotOptimize(list.Vertices().data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ParticleSubmit)->Arg(1000)->Arg(10000);

// Many enemies each with an animator in a looping sprite state.
void BM_AnimatorUpdate(benchmark::State& state) {
  eng::EngineTestScope engine;
  const int n = static_cast<int>(state.range(0));
  auto tex = std::make_shared<eng::Texture>("fx", 8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
  auto clip = std::make_shared<eng::SpriteAnimationClip>();
  for (int i = 0; i < 4; ++i) clip->frames.push_back(std::make_shared<eng::Sprite>("f", tex, eng::Rect{0, 0, 8, 8}));
  auto controller = std::make_shared<eng::AnimatorController>();
  eng::AnimatorLayer layer;
  eng::AnimatorState st;
  st.name = "normal";
  st.clip = clip;
  // Read once the frames are in the clip. The push_back calls below copy, so the state must be
  // finished before it joins the layer, and the layer before it joins the controller.
  st.length = clip->Length();
  st.loop = true;
  layer.states.push_back(st);
  controller->layers.push_back(layer);
  for (int i = 0; i < n; ++i) {
    auto* go = eng::GameObject::Create("enemy");
    go->AddComponent<eng::SpriteRenderer>();
    go->AddComponent<eng::Animator>()->SetController(controller);
  }
  // One call advances the whole crowd; the n animators share one controller and so one clip.
  for (auto _ : state) eng::Animator::UpdateAll(1.0f / 60.0f, 1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimatorUpdate)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
