// Reading and writing data assets through the field descriptions, and
// instantiating object templates.

#include <benchmark/benchmark.h>

#include <string>

#include "barrage/barrage_profile.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/testing.h"

namespace {

// A busy profile: every emitter fires a bullet with two event groups of
// three events of two conditions each.
qv::BarrageProfile MakeProfile(int emitters) {
  qv::BarrageProfile p;
  // Per emitter this makes 6 events and 12 conditions, so an argument of 100 gives 1200
  // conditions. The content depends only on the count, which keeps the writing and reading results
  // comparable.
  for (int i = 0; i < emitters; ++i) {
    qv::EmitterData e;
    e.name = "emitter " + std::to_string(i);
    e.emitDirCount = "rand(8,16)";
    for (int g = 0; g < 2; ++g) {
      qv::BulletEventGroupData group;
      group.enable = true;
      for (int k = 0; k < 3; ++k) {
        qv::BulletEventData ev;
        ev.enable = true;
        ev.conditions.resize(2);
        // Gives the second condition 0, 30 and 60 for k = 0, 1 and 2; the first condition keeps
        // its default.
        ev.conditions[1].compareValue = 30 * k;
        ev.result = qv::BulletEventResultData{};
        group.eventDatas.push_back(ev);
      }
      e.bullet.eventGroups.push_back(group);
    }
    p.emitters.push_back(e);
  }
  return p;
}

void BM_WriteProfileText(benchmark::State& state) {
  auto p = MakeProfile(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = eng::ToJsonText(p);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteProfileText)->Arg(10)->Arg(100);

// Parses the text and fills the fields in one go; taking away the time of BM_ReadProfileFields for
// the same argument leaves roughly the cost of parsing.
void BM_ReadProfileText(benchmark::State& state) {
  std::string text = eng::ToJsonText(MakeProfile(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    auto p = eng::FromJsonText<qv::BarrageProfile>(text);
    benchmark::DoNotOptimize(p);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadProfileText)->Arg(10)->Arg(100);

// The field pass alone, from an already parsed document.
void BM_ReadProfileFields(benchmark::State& state) {
  eng::Json doc = eng::WriteFields(MakeProfile(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    // A new profile per iteration, so no pass reads into vectors filled by an earlier one; its
    // construction and destruction are timed too.
    qv::BarrageProfile p;
    eng::ReadFields(doc, p);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_ReadProfileFields)->Arg(10)->Arg(100);

class Part : public eng::Behaviour {
 public:
  float speed = 0;
  eng::Ref<eng::Transform> anchor;
  // These names are the keys under "fields" in the template below, so renaming one means changing
  // that JSON with it.
  static void Describe(eng::FieldList<Part>& f) { f.Add("speed", &Part::speed).Add("anchor", &Part::anchor); }
};

// A bullet-sized template: a root and three children, a component on each.
void BM_InstantiateTemplate(benchmark::State& state) {
  eng::Log::SetMinLevel(eng::LogLevel::Error);
  eng::EngineTestScope engine;
  // The benchmark library may call this function several times to settle on an iteration count;
  // the static limits registration to the first call. It comes before FromJson because the
  // document names BenchPart.
  static bool registered = (eng::ComponentTypes::Register<Part>("BenchPart"), true);
  (void)registered;
  eng::Json doc = eng::Json::parse(R"({"root":{"name":"Bullet","id":1,
    "components":[{"type":"BenchPart","fields":{"speed":5,"anchor":{"$ref":1}}}],
    "children":[{"name":"a","components":[{"type":"BenchPart","fields":{"anchor":{"$ref":1}}}]},
                {"name":"b","components":[{"type":"BenchPart"}]},
                {"name":"c","components":[{"type":"BenchPart"}]}]}})");
  auto tpl = eng::ObjectTemplate::FromJson(doc, "Bench/bullet", nullptr);
  for (auto _ : state) {
    eng::GameObject* go = tpl->Instantiate();
    benchmark::DoNotOptimize(go);
    // Destroying inside the loop keeps objects from piling up, so the result covers both making
    // and removing the four objects.
    eng::DestroyImmediate(go);
  }
}
BENCHMARK(BM_InstantiateTemplate);

}  // namespace

BENCHMARK_MAIN();
