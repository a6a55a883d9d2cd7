/*
 * Checks the stage test tools by building small scenes in an EngineTestScope, stepping frames and
 * reading back the state that results. The alignment and probe-line tests feed in values that
 * encode their own index or axis, so a wrong offset shows up as a wrong number. The key, spawning
 * and stage-run tests work over time instead: they step frames before and after one trigger and
 * check that its effect comes once, or not at all. Each test opens its engine scope before it
 * creates objects, and AlignChildren relies on its caller having done so.
 */
#include "menus/stage_test_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "barrage/stage_data.h"
#include "engine/audio/audio_clip.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "stg/enemy_object.h"
#include "stg/stage_registry.h"

namespace qv {
namespace {

// ---- alignment ----

std::vector<eng::Vec3> AlignChildren(int n, ObjectAlignTool::Axis axis, float size) {
  // Each call makes a new parent, so children of an earlier call in the same engine scope do not
  // count towards the spacing.
  auto* tool = eng::GameObject::Create("Column")->AddComponent<ObjectAlignTool>();
  tool->size = size;
  for (int i = 0; i < n; ++i) {
    eng::GameObject* child = eng::GameObject::Create("c" + std::to_string(i));
    child->GetTransform()->SetParent(tool->GetTransform(), false);
    // Three different start values, none of them an expected result, show which coordinates Align
    // wrote and which it left alone.
    child->GetTransform()->SetLocalPosition({7.0f, 8.0f, 9.0f});
  }
  tool->Align(axis);
  std::vector<eng::Vec3> out;
  for (int i = 0; i < n; ++i) out.push_back(tool->GetTransform()->GetChild(i)->GetLocalPosition());
  return out;
}

TEST(ObjectAlignTool, SpreadsChildrenOverTheSizeOnOneAxisAndLeavesTheOthers) {
  eng::EngineTestScope engine;
  using A = ObjectAlignTool::Axis;
  struct Case {
    int n;
    A axis;
    // The children run from -size/2 to size/2 in steps of size/(n-1). With size 100 and five
    // children the step is 100/4 = 25, giving -50, -25, 0, 25, 50. One child would make the
    // divisor zero, so it has a row of its own.
    std::vector<float> expected;  // the aligned coordinate of each child
  } cases[] = {
      {0, A::X, {}},
      {1, A::X, {0.0f}},  // no spacing to work with: centred, not divided by zero
      {2, A::X, {-50.0f, 50.0f}},
      {3, A::Y, {-50.0f, 0.0f, 50.0f}},
      {5, A::Y, {-50.0f, -25.0f, 0.0f, 25.0f, 50.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const std::vector<eng::Vec3> p = AlignChildren(c.n, c.axis, 100.0f);
    ASSERT_EQ(p.size(), c.expected.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
      EXPECT_TRUE(std::isfinite(p[i].x) && std::isfinite(p[i].y));
      EXPECT_FLOAT_EQ(c.axis == A::X ? p[i].x : p[i].y, c.expected[i]);
      // The axis that was not aligned must keep its start value: y stays 8 after an X alignment, x
      // stays 7 after a Y alignment.
      EXPECT_FLOAT_EQ(c.axis == A::X ? p[i].y : p[i].x, c.axis == A::X ? 8.0f : 7.0f);
      EXPECT_FLOAT_EQ(p[i].z, 9.0f);
    }
  }
  // Any other axis value moves nothing.
  const std::vector<eng::Vec3> p = AlignChildren(3, static_cast<A>(2), 100.0f);
  for (const eng::Vec3& v : p) EXPECT_EQ(v, (eng::Vec3{7.0f, 8.0f, 9.0f}));
}

// ---- audio probe ----

TEST(AudioTest, ProbeLineReadsTenInterleavedValuesAndStaysInsideTheClip) {
  std::vector<float> data(40);
  // Each value is its index divided by 100, so a printed 0.06 can be read back as index 6.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>(i) / 100.0f;
  auto values = [](const std::string& line) {
    std::vector<float> out;
    std::size_t from = 0;
    // Only text that ends in a comma is taken as a value. After the last one, from stands just
    // past its comma, which equals the line's length only if nothing trails behind.
    for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
      out.push_back(std::stof(line.substr(from, comma - from)));
    EXPECT_EQ(from, line.size()) << "every value is followed by a comma: " << line;
    return out;
  };
  // Stereo: sample frame 3 starts at value 6.
  std::vector<float> line = values(AudioTest::ProbeLine(data, 3, 2));
  ASSERT_EQ(line.size(), 10u);
  // Frame 3 times 2 channels is index 6, and ten values from there end at index 15.
  EXPECT_FLOAT_EQ(line.front(), 0.06f);
  EXPECT_FLOAT_EQ(line.back(), 0.15f);
  // Past the end (the fixed probe frames on a short clip): the last ten values.
  line = values(AudioTest::ProbeLine(data, AudioTest::kFirstProbeFrame, 2));
  ASSERT_EQ(line.size(), 10u);
  // With 40 values the start is pulled back to 40 - 10 = 30, so the line holds indices 30 to 39.
  EXPECT_FLOAT_EQ(line.front(), 0.30f);
  EXPECT_FLOAT_EQ(line.back(), 0.39f);
  // Fewer values than a line: all of them, once.
  line = values(AudioTest::ProbeLine(std::vector<float>(data.begin(), data.begin() + 4), 754110, 1));
  // Here 4 - 10 would be negative, so the start stops at 0 and the line is just shorter.
  EXPECT_EQ(line, (std::vector<float>{0.0f, 0.01f, 0.02f, 0.03f}));
  EXPECT_EQ(AudioTest::ProbeLine({}, 0, 2), "");
}

TEST(AudioTest, TheFirstPressOfAReadsTheClipAndLogsTwoLinesOnlyOnce) {
  eng::EngineTestScope engine;
  eng::ScriptedInput input;
  std::vector<std::int16_t> pcm(2 * 100);
  // 100 stereo frames make 200 samples. The last is 199 * 100 = 19900, which still fits in 16 bits
  // and occurs nowhere else in the clip.
  for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>(i * 100);
  auto clip = eng::AudioClip::FromPcm("probe", 44100, 2, pcm);
  ASSERT_TRUE(clip);
  EXPECT_EQ(AudioTest::ReadAll(clip).size(), pcm.size());
  // The samples come back as floats divided by 32768, and index 3 holds 300.
  EXPECT_FLOAT_EQ(AudioTest::ReadAll(clip)[3], 300.0f / 32768.0f);

  auto* probe = eng::GameObject::Create("AudioTest")->AddComponent<AudioTest>();
  probe->clip = clip;
  eng::LogCapture log(eng::LogLevel::Info);
  engine.Frames(2);
  EXPECT_FALSE(probe->IsDone());
  // Press and release each get a frame of their own, so the second tap counts as a new press and
  // not as a key still held.
  auto tapA = [&] {
    input.PressKey(eng::KeyCode::A);
    engine.Frame();
    input.ReleaseKey(eng::KeyCode::A);
    engine.Frame();
  };
  tapA();
  EXPECT_TRUE(probe->IsDone());
  // Counts the log lines that contain the clip's last sample, written as std::to_string prints it:
  // 19900 / 32768 gives "0.607300".
  auto lines = [&] {
    int n = 0;
    for (const std::string& l : log.Lines())
      if (l.find(std::to_string(19900.0f / 32768.0f)) != std::string::npos) ++n;
    return n;
  };
  // Both probes lie past the 100-frame clip: each line ends on its last value.
  EXPECT_EQ(lines(), 2);
  tapA();
  EXPECT_EQ(lines(), 2);
}

// ---- stage run and spawning ----

class PlacedEnemy : public EnemyObject {
 public:
  // Counts the OnSpawn calls, so a second spawn is visible, which IsInitialized alone would not
  // show.
  int spawns = 0;

 protected:
  void OnSpawn() override {
    EnemyObject::OnSpawn();
    ++spawns;
  }
};

// Stands in for the scene loader. The test never hands it to the controller, and setting finished
// is all it does to let the spawning go ahead.
class FakeLoader : public eng::Behaviour, public StageTestLoading {
 public:
  bool finished = false;
  bool IsTestLoadFinished() const override { return finished; }
};

TEST(BEGameController, SpawnsThePlacedEnemiesOnlyOnceTheSceneLoaderIsDone) {
  eng::EngineTestScope engine;
  eng::GameObject::Create("Stage")->AddComponent<StageRegistry>();
  auto* loader = eng::GameObject::Create("Loader")->AddComponent<FakeLoader>();
  auto* a = eng::GameObject::Create("a")->AddComponent<PlacedEnemy>();
  auto* b = eng::GameObject::Create("b")->AddComponent<PlacedEnemy>();
  eng::GameObject::Create("Controller")->AddComponent<BEGameController>();
  engine.Frames(5);
  EXPECT_EQ(a->spawns + b->spawns, 0);
  loader->finished = true;
  engine.Frames(2);
  EXPECT_EQ(a->spawns, 1);
  EXPECT_EQ(b->spawns, 1);
  EXPECT_TRUE(a->IsInitialized());
  // The loader still reports finished in these frames, so a controller that spawned on each frame
  // would raise the count.
  engine.Frames(3);
  EXPECT_EQ(a->spawns, 1);
}

TEST(BEStageTest, StartsNothingWithoutDataOrWithoutATestClock) {
  eng::EngineTestScope engine;
  eng::GameObject::Create("Stage")->AddComponent<StageRegistry>();
  auto* test = eng::GameObject::Create("BEStageTest")->AddComponent<BEStageTest>();
  test->StartTest(100);
  EXPECT_FALSE(test->IsLoading());
  engine.Frames(2);
  EXPECT_FALSE(test->IsStarted());

  // A plain stage clock: one clear line, and the runner may be started again later.
  test->stageData = std::make_shared<StageData>();
  eng::LogCapture log(eng::LogLevel::Error);
  test->StartTest(100);
  engine.Frames(3);
  EXPECT_FALSE(test->IsLoading());
  EXPECT_FALSE(test->IsStarted());
  // Three frames pass but one error is logged: the failed start is given up, not tried again on
  // each frame.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("no test director"));
  test->StopTest();  // without a test clock: nothing to stop, no crash
}

}  // namespace
}  // namespace qv
