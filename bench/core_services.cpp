// Framework services on their hot paths, each beside a bare loop doing the
// same work without the service: message dispatch against calling the
// handlers straight, pooled lists against a new vector each time, and a pool
// spawn and return against making and destroying the object.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "core/collection_pools.h"
#include "core/message_center.h"
#include "core/object_pools.h"
#include "engine/resources.h"
#include "engine/testing.h"

namespace {

// Times three framework services, with a bare counterpart beside each: sending a message to eight
// listeners, filling a list of 64 ints, and getting and giving back one object. The two halves of
// a pair do matching work per iteration, so the gap between their results is the cost or gain of
// the service. Counter is the target in the first pair, and Scene supplies the template behind the
// last.
struct Counter {
  long hits = 0;
  void On(qv::Message&) { ++hits; }
};

void BM_MessageSend8Listeners(benchmark::State& state) {
  auto& center = qv::MessageCenter::GetInstance();
  // The center outlives this function, so listeners are cleared before the run to start from none,
  // and again after it because the handlers point into the local targets.
  center.ClearListeners();
  std::vector<Counter> targets(8);
  for (int i = 0; i < 8; ++i) center.AddListener("bench", qv::MessageHandler(&targets[i], &Counter::On), i);
  qv::Message m("bench");
  for (auto _ : state) center.Send(m);
  benchmark::DoNotOptimize(targets[0].hits);
  center.ClearListeners();
}
BENCHMARK(BM_MessageSend8Listeners);

void BM_Reference_Call8Functions(benchmark::State& state) {
  std::vector<Counter> targets(8);
  std::vector<std::function<void(qv::Message&)>> fns;
  // Captures the element by reference, which holds because targets gets its full size up front and
  // does not grow.
  for (auto& t : targets) fns.push_back([&t](qv::Message& m) { t.On(m); });
  qv::Message m("bench");
  for (auto _ : state)
    for (auto& f : fns) f(m);
  benchmark::DoNotOptimize(targets[0].hits);
}
BENCHMARK(BM_Reference_Call8Functions);

void BM_ListPoolFill64(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<int>* l = qv::ListPool<int>::Get();
    for (int i = 0; i < 64; ++i) l->push_back(i);
    benchmark::DoNotOptimize(l->data());
    qv::ListPool<int>::Release(l);
  }
}
BENCHMARK(BM_ListPoolFill64);

void BM_Reference_NewVectorFill64(benchmark::State& state) {
  for (auto _ : state) {
    // Starts without capacity, so growth is part of the cost: where capacity doubles, 64 pushes
    // allocate at 1, 2, 4 and so on up to 64, seven times.
    std::vector<int> l;
    for (int i = 0; i < 64; ++i) l.push_back(i);
    benchmark::DoNotOptimize(l.data());
  }
}
BENCHMARK(BM_Reference_NewVectorFill64);

// A small template in a scratch resource folder.
struct Scene {
  eng::EngineTestScope engine;
  std::filesystem::path root = std::filesystem::temp_directory_path() / "qv_bench_pools";
  std::shared_ptr<const eng::ObjectTemplate> tpl;
  Scene() {
    eng::ObjectTemplate::Install();
    std::filesystem::create_directories(root / "Prefabs");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Load reads it.
    std::ofstream(root / "Prefabs/thing.json")
        << R"({"$type":"ObjectTemplate","root":{"name":"Thing","children":[{"name":"a"},{"name":"b"}]}})";
    eng::Resources::SetRoot(root);
    tpl = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/thing");
  }
  // The engine scope is the first member, so it is destroyed last, after this body and after tpl.
  ~Scene() {
    eng::Resources::Clear();
    eng::Resources::SetRoot({});
    std::filesystem::remove_all(root);
  }
};

void BM_ScenePoolSpawnDespawn(benchmark::State& state) {
  Scene s;
  auto* holder = eng::GameObject::Create("holder")->GetTransform();
  qv::SceneObjectPool pool(s.tpl, 1, holder, 0);
  pool.Alloc(1);
  for (auto _ : state) {
    eng::GameObject* go = pool.Spawn();
    benchmark::DoNotOptimize(go);
    pool.Despawn(go);
  }
}
BENCHMARK(BM_ScenePoolSpawnDespawn);

void BM_Reference_InstantiateDestroy(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    eng::GameObject* go = s.tpl->Instantiate();
    benchmark::DoNotOptimize(go);
    eng::DestroyImmediate(go);
  }
}
BENCHMARK(BM_Reference_InstantiateDestroy);

}  // namespace

BENCHMARK_MAIN();
