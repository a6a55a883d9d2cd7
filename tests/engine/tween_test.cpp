#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/testing.h"
#include "engine/time.h"
#include "engine/tween/transform_tweens.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Tween;
using eng::TweenManager;
using eng::Tweens;
using eng::Vec3;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { TweenManager::KillAll(); }
  void TearDown() override { TweenManager::KillAll(); }

  // Frames of `dt` on scaled time (time scale 1) or on real time only.
  static void Run(int frames, float dt, bool paused = false) {
    for (int i = 0; i < frames; ++i) TweenManager::Update(paused ? 0.0f : dt, dt);
  }

  Tween FloatTo(float& v, float end, float duration) {
    return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
  }
};

TEST_F(TweenTest, ReachesTheEndExactlyOnScaledTime) {
  float v = 0.1f;
  int completes = 0, kills = 0, updates = 0;
  Tween t =
      FloatTo(v, 0.3f, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; }).OnUpdate([&] { ++updates; });
  Run(2, 0.25f);
  EXPECT_FLOAT_EQ(v, 0.1f + 0.2f * 0.75f);  // OutQuad, the default, at half time
  EXPECT_TRUE(t.IsPlaying());
  Run(2, 0.25f);
  EXPECT_EQ(v, 0.3f);  // exact, not 0.1 + 0.2 * 1 rounded
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsActive());
  Run(3, 0.25f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsPaused) {
  float real = 0, scaled = 0;
  bool realDone = false;
  FloatTo(real, 1.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&] { realDone = true; });
  FloatTo(scaled, 1.0f, 0.5f).SetEase(Ease::Linear);
  Run(1, 0.25f, /*paused=*/true);
  EXPECT_FLOAT_EQ(real, 0.5f);
  EXPECT_EQ(scaled, 0.0f);
  Run(10, 0.25f, true);
  EXPECT_EQ(real, 1.0f);
  EXPECT_TRUE(realDone);
  EXPECT_EQ(scaled, 0.0f);
  Run(2, 0.25f);
  EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
  float v = 0;
  FloatTo(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Run(1, 0.25f);
  v = 4.0f;  // moved by someone else during the delay
  Run(1, 0.25f);
  EXPECT_EQ(v, 4.0f);
  Run(2, 0.25f);
  EXPECT_FLOAT_EQ(v, 7.0f);
  Run(2, 0.25f);
  EXPECT_EQ(v, 10.0f);
}

TEST_F(TweenTest, ZeroDurationAppliesTheEndOnTheFirstUpdate) {
  float v = 2;
  bool done = false;
  FloatTo(v, 5.0f, 0.0f).OnComplete([&] { done = true; });
  TweenManager::Update(0, 0);
  EXPECT_EQ(v, 5.0f);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, SequenceTimeline) {
  // a: 0..1, b joins a: 0..0.5, interval to 1.5, callback at 1.5, c: 1.5..2.5,
  // d inserted at 0.25..0.75.
  float a = 0, b = 0, c = 0, d = 0;
  std::vector<std::string> log;
  eng::Sequence s = Tweens::NewSequence();
  s.Append(FloatTo(a, 1, 1).SetEase(Ease::Linear))
      .Join(FloatTo(b, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("b"); }))
      .AppendInterval(0.5f)
      .AppendCallback([&] { log.push_back("cb"); })
      .Append(FloatTo(c, 1, 1).SetEase(Ease::Linear))
      .Insert(0.25f, FloatTo(d, 1, 0.5f).SetEase(Ease::Linear))
      .OnComplete([&] { log.push_back("done"); });
  EXPECT_EQ(s.Duration(), 2.5f);
  EXPECT_EQ(TweenManager::ActiveCount(), 1);  // the parts belong to the sequence

  struct Step {
    float a, b, c, d;
  } expect[] = {
      {0.25f, 0.5f, 0, 0}, {0.5f, 1, 0, 0.5f}, {0.75f, 1, 0, 1}, {1, 1, 0, 1},     {1, 1, 0, 1},
      {1, 1, 0, 1},        {1, 1, 0.25f, 1},   {1, 1, 0.5f, 1},  {1, 1, 0.75f, 1}, {1, 1, 1, 1},
  };
  for (int i = 0; i < 10; ++i) {
    Run(1, 0.25f);
    EXPECT_NEAR(a, expect[i].a, 1e-6) << "frame " << i;
    EXPECT_NEAR(b, expect[i].b, 1e-6) << "frame " << i;
    EXPECT_NEAR(c, expect[i].c, 1e-6) << "frame " << i;
    EXPECT_NEAR(d, expect[i].d, 1e-6) << "frame " << i;
    if (i == 4) {
      EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    } else if (i == 5) {
      EXPECT_EQ(log, (std::vector<std::string>{"b", "cb"}));
    }
  }
  EXPECT_EQ(log, (std::vector<std::string>{"b", "cb", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, StaggeredFadesInOneRealTimeSequence) {
  // Nine groups fading 0 -> 1 over 0.5 s, each 0.2 s after the last: all
  // visible at 2.1 s, and it plays while the game is paused.
  float alpha[9] = {};
  eng::Sequence s = Tweens::NewSequence();
  for (int i = 0; i < 9; ++i)
    s.Insert(0.2f * i,
             Tweens::Fade([&alpha, i] { return alpha[i]; }, [&alpha, i](float v) { alpha[i] = v; }, 1.0f, 0.5f)
                 .SetEase(Ease::Linear));
  s.SetUpdate(true);
  EXPECT_FLOAT_EQ(s.Duration(), 2.1f);
  Run(16, 0.1f, true);  // 1.6 s
  EXPECT_EQ(alpha[0], 1.0f);
  EXPECT_NEAR(alpha[7], 0.4f, 1e-4);  // started at 1.4 s
  EXPECT_NEAR(alpha[8], 0.0f, 1e-4);  // starts at 1.6 s
  Run(6, 0.1f, true);
  for (float x : alpha) EXPECT_EQ(x, 1.0f);
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenTest, SequenceEaseShapesTheWholeTimeline) {
  float a = 0, b = 0;
  eng::Sequence s = Tweens::NewSequence();
  s.Append(FloatTo(a, 1, 0.5f).SetEase(Ease::Linear)).Append(FloatTo(b, 1, 0.5f).SetEase(Ease::Linear));
  s.SetEase(Ease::InQuad);
  Run(1, 0.5f);  // eased time 0.25 of 1
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0.0f);
  Run(1, 0.5f);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    float at[8];  // value after each 0.5 s of a 1 s linear 0 -> 10 tween, 4 loops
  } cases[] = {
      {LoopType::Restart, {5, 0, 5, 0, 5, 0, 5, 10}},
      {LoopType::Yoyo, {5, 10, 5, 0, 5, 10, 5, 0}},
      {LoopType::Incremental, {5, 10, 15, 20, 25, 30, 35, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    float v = 0;
    int completes = 0;
    Tween t = FloatTo(v, 10, 1).SetEase(Ease::Linear).SetLoops(4, c.type).OnComplete([&] { ++completes; });
    for (int i = 0; i < 8; ++i) {
      Run(1, 0.5f);
      EXPECT_FLOAT_EQ(v, c.at[i]) << "step " << i;
      EXPECT_EQ(t.IsActive(), i < 7) << "step " << i;
    }
    EXPECT_EQ(t.CompletedLoops(), 4);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, YoyoSequenceRetracesItsSteps) {
  float a = 0, b = 0;
  int callbacks = 0;
  eng::Sequence s = Tweens::NewSequence();
  s.Append(FloatTo(a, 1, 1).SetEase(Ease::Linear))
      .AppendCallback([&] { ++callbacks; })
      .Append(FloatTo(b, 1, 1).SetEase(Ease::Linear))
      .SetLoops(3, LoopType::Yoyo);
  // Two seconds forward, two back, two forward, in steps of 0.5 s.
  float expectA[] = {0.5f, 1, 1, 1, 1, 1, 0.5f, 0, 0.5f, 1, 1, 1};
  float expectB[] = {0, 0, 0.5f, 1, 0.5f, 0, 0, 0, 0, 0, 0.5f, 1};
  for (int i = 0; i < 12; ++i) {
    Run(1, 0.5f);
    EXPECT_FLOAT_EQ(a, expectA[i]) << i;
    EXPECT_FLOAT_EQ(b, expectB[i]) << i;
  }
  EXPECT_EQ(callbacks, 2);  // forward passes only
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, RestartingSequenceReplaysItsCallbacksAndNestedParts) {
  int blinkOn = 0;
  float x = 0;
  eng::Sequence inner = Tweens::NewSequence();
  inner.AppendCallback([&] { ++blinkOn; }).Append(FloatTo(x, 1, 0.5f).SetEase(Ease::Linear));
  eng::Sequence outer = Tweens::NewSequence();
  outer.Append(inner).SetLoops(3);
  Run(1, 0.25f);
  EXPECT_EQ(blinkOn, 1);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Run(2, 0.25f);  // into the second loop
  EXPECT_EQ(blinkOn, 2);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Run(10, 0.25f);
  EXPECT_EQ(blinkOn, 3);
  EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenTest, BlinkingIntegerTween) {
  // 0 -> 1 over 0.1 s, three restarts: 0 up to the middle (a tie rounds to
  // even), then 1.
  int v = 0;
  std::vector<int> seen;
  Tweens::To<int>([&] { return v; }, [&](int x) { v = x; }, 1, 0.1f)
      .SetEase(Ease::Linear)
      .SetLoops(3)
      .SetUpdate(true)
      .OnUpdate([&] { seen.push_back(v); });
  Run(12, 0.025f, true);
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1}));
}

TEST_F(TweenTest, EndlessLoopsUntilCompleted) {
  float v = 0;
  bool done = false;
  Tween t = FloatTo(v, 1, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { done = true; });
  Run(400, 0.25f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(t.CompletedLoops(), 100);
  Run(1, 0.25f);  // loop 100 runs forward
  EXPECT_FLOAT_EQ(v, 0.25f);
  t.Complete();
  EXPECT_EQ(v, 1.0f);
  EXPECT_TRUE(done);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
  int objA = 0, objB = 0;
  float a1 = 0, a2 = 0, b = 0;
  int kills = 0, completes = 0;
  FloatTo(a1, 1, 1).SetTarget(&objA).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
  FloatTo(a2, 1, 1).SetTarget(&objA).OnKill([&] { ++kills; });
  FloatTo(b, 1, 1).SetTarget(&objB).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  Run(1, 0.5f);
  EXPECT_TRUE(TweenManager::IsTweening(&objA));
  EXPECT_EQ(TweenManager::Kill(&objA), 2);
  EXPECT_FALSE(TweenManager::IsTweening(&objA));
  EXPECT_EQ(kills, 2);
  EXPECT_EQ(completes, 0);
  float stopped = a1;
  Run(2, 0.5f);
  EXPECT_EQ(a1, stopped);  // left where it was
  EXPECT_EQ(b, 1.0f);

  float c = 0;
  FloatTo(c, 3, 1).SetTarget(&objB).OnComplete([&] { ++completes; });
  EXPECT_EQ(TweenManager::Complete(&objB), 1);  // never updated yet: still jumps to the end
  EXPECT_EQ(c, 3.0f);
  EXPECT_EQ(completes, 2);
  EXPECT_EQ(TweenManager::Kill(nullptr), 0);
}

TEST_F(TweenTest, LinkedTweenDiesWithoutWriting) {
  bool alive = true;
  float v = 0;
  int writes = 0;
  Tween t = Tweens::To<float>([&] { return v; },
                              [&](float x) {
                                ++writes;
                                v = x;
                              },
                              1.0f, 1.0f)
                .SetLink([&] { return alive; });
  Run(1, 0.25f);
  EXPECT_EQ(writes, 1);
  alive = false;
  Run(1, 0.25f);
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t.IsComplete());
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweens) {
  float a = 0, b = 0;
  Tween second;
  FloatTo(a, 1, 0.5f).OnComplete([&] { second = FloatTo(b, 1, 0.5f).SetEase(Ease::Linear); });
  Tween selfKill;
  int updates = 0;
  float c = 0;
  selfKill = FloatTo(c, 1, 1).OnUpdate([&] {
    if (++updates == 2) selfKill.Kill();
  });
  Run(2, 0.25f);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 0.0f);  // made during the pass: starts with the next one
  EXPECT_FALSE(selfKill.IsActive());
  Run(1, 0.25f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_EQ(updates, 2);
}

TEST_F(TweenTest, UpdateTypesOnlyMoveInTheirOwnPass) {
  float normal = 0, fixed = 0;
  FloatTo(normal, 1, 1).SetEase(Ease::Linear);
  FloatTo(fixed, 1, 1).SetEase(Ease::Linear).SetUpdate(eng::UpdateType::Fixed);
  TweenManager::Update(0.5f, 0.5f, eng::UpdateType::Normal);
  EXPECT_FLOAT_EQ(normal, 0.5f);
  EXPECT_EQ(fixed, 0.0f);
  TweenManager::Update(0.25f, 0.25f, eng::UpdateType::Fixed);
  EXPECT_FLOAT_EQ(fixed, 0.25f);
  EXPECT_FLOAT_EQ(normal, 0.5f);
}

TEST_F(TweenTest, ShakeIsDeterministicBoundedAndReturnsHome) {
  auto record = [](std::uint32_t seed) {
    TweenManager::SetRandomSeed(seed);
    Vec3 p(5, 5, 0);
    std::vector<Vec3> path;
    Tweens::Shake([&] { return p; }, [&](Vec3 v) { p = v; }, 0.15f, Vec3(8, 8, 0), 40, 90, false, true).OnUpdate([&] {
      path.push_back(p);
    });
    for (int i = 0; i < 12; ++i) TweenManager::Update(1.0f / 60, 1.0f / 60);
    return path;
  };
  std::vector<Vec3> a = record(7), b = record(7), c = record(8);
  ASSERT_EQ(a.size(), 9u);  // 0.15 s at 60 fps
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a.back(), Vec3(5, 5, 0));
  bool moved = false;
  for (const Vec3& p : a) {
    EXPECT_LE(std::abs(p.x - 5), 8.0f + 1e-4f);
    EXPECT_LE(std::abs(p.y - 5), 8.0f + 1e-4f);
    EXPECT_EQ(p.z, 0.0f);
    moved = moved || p != Vec3(5, 5, 0);
  }
  EXPECT_TRUE(moved);
}

TEST_F(TweenTest, FadeColorKeepsTheOtherChannelsLive) {
  eng::Color col(1, 0, 0, 1);
  Tweens::FadeColor([&] { return col; }, [&](eng::Color c) { col = c; }, 0.0f, 1.0f).SetEase(Ease::Linear);
  Run(1, 0.5f);
  col.g = 1;  // another tween or the game changes green meanwhile
  Run(1, 0.25f);
  EXPECT_EQ(col.g, 1.0f);
  EXPECT_FLOAT_EQ(col.a, 0.25f);
  Run(1, 0.25f);
  EXPECT_EQ(col, eng::Color(1, 1, 0, 0));
}

TEST_F(TweenTest, MisuseIsRefusedSafely) {
  float v = 0;
  eng::LogCapture cap;
  Tween t = FloatTo(v, 1, 1);
  eng::Sequence s = Tweens::NewSequence();
  s.Append(t);
  eng::Sequence other = Tweens::NewSequence();
  other.Append(t);  // already taken
  t.Kill();         // controlled by its sequence
  EXPECT_TRUE(t.IsActive());
  Run(1, 0.25f);
  s.Append(FloatTo(v, 2, 1));  // started already
  EXPECT_EQ(s.Duration(), 1.0f);
  EXPECT_EQ(cap.Count(eng::LogLevel::Warning), 3);
  s.Kill();
  EXPECT_FALSE(t.IsActive());
  Tween empty;
  empty.Kill();
  empty.SetEase(Ease::InBack).SetDelay(1);
  EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, CompletingASequenceRunsEverythingToTheEnd) {
  float a = 0, b = 0, inner = 0;
  std::vector<std::string> log;
  eng::Sequence nested = Tweens::NewSequence();
  nested.Append(FloatTo(inner, 5, 1)).AppendCallback([&] { log.push_back("nested"); });
  eng::Sequence s = Tweens::NewSequence();
  s.Append(FloatTo(a, 1, 1))
      .AppendCallback([&] { log.push_back("mid"); })
      .Append(FloatTo(b, 2, 1).SetDelay(0.5f).OnComplete([&] { log.push_back("b"); }))
      .Append(nested)
      .SetDelay(1.0f)
      .OnComplete([&] { log.push_back("done"); })
      .OnKill([&] { log.push_back("kill"); });
  EXPECT_EQ(s.Duration(), 3.5f);
  Run(1, 0.5f);  // still in the sequence's own delay
  EXPECT_EQ(a, 0.0f);
  s.Complete();
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(inner, 5.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"mid", "b", "nested", "done", "kill"}));
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenTest, DelayOfATweenInsideASequenceShiftsIt) {
  float v = 0;
  eng::Sequence s = Tweens::NewSequence();
  s.AppendInterval(0.5f).Append(FloatTo(v, 1, 1).SetEase(Ease::Linear).SetDelay(0.5f));
  EXPECT_EQ(s.Duration(), 2.0f);
  Run(4, 0.25f);
  EXPECT_EQ(v, 0.0f);
  Run(2, 0.25f);
  EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  float v = 0;
  Tween t = FloatTo(v, 1, 1).SetEase(Ease::Linear);
  Run(1, 0.25f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  Run(4, 0.25f);
  EXPECT_FLOAT_EQ(v, 0.25f);
  t.Play();
  Run(1, 0.25f);
  EXPECT_FLOAT_EQ(v, 0.5f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
}

TEST_F(TweenTest, SequenceLinkedToATargetDiesWithItAndSparesDeadParts) {
  bool seqAlive = true, partAlive = true;
  float a = 0, b = 0;
  int bWrites = 0;
  eng::Sequence s = Tweens::NewSequence();
  s.Append(FloatTo(a, 1, 1).SetEase(Ease::Linear))
      .Join(Tweens::To<float>([&] { return b; },
                              [&](float x) {
                                ++bWrites;
                                b = x;
                              },
                              1.0f, 1.0f)
                .SetLink([&] { return partAlive; }))
      .SetLink([&] { return seqAlive; });
  Run(1, 0.25f);
  EXPECT_EQ(bWrites, 1);
  partAlive = false;  // one part's object went away: the rest plays on
  Run(1, 0.25f);
  EXPECT_EQ(bWrites, 1);
  EXPECT_FLOAT_EQ(a, 0.5f);
  seqAlive = false;
  Run(1, 0.25f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FALSE(s.IsActive());
}

TEST(Ease, EndsAndShapes) {
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    auto ease = static_cast<Ease>(e);
    EXPECT_EQ(eng::EvaluateEase(ease, 0), 0.0f) << e;
    EXPECT_EQ(eng::EvaluateEase(ease, 1), 1.0f) << e;
  }
  struct Case {
    Ease ease;
    float t, v;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},           {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},          {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutSine, 0.5f, 0.5f},        {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::OutQuart, 0.5f, 0.9375f},      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 1 - 1.0f / 32}, {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::OutBounce, 1 / 2.75f, 1.0f},   {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const auto& c : cases) EXPECT_NEAR(eng::EvaluateEase(c.ease, c.t), c.v, 1e-5) << static_cast<int>(c.ease);
  // Back swings past the ends; Elastic rings around them.
  EXPECT_LT(eng::EvaluateEase(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(eng::EvaluateEase(Ease::OutBack, 0.8f), 1.0f);
  EXPECT_GT(eng::EvaluateEase(Ease::OutBack, 0.8f, 3.0f), eng::EvaluateEase(Ease::OutBack, 0.8f));
  EXPECT_GT(eng::EvaluateEase(Ease::OutElastic, 0.1f), 1.0f);
}

TEST_F(TweenTest, CustomEaseCurve) {
  float v = 0;
  FloatTo(v, 10, 1).SetEase([](float t) { return t * t * t; });
  Run(1, 0.5f);
  EXPECT_FLOAT_EQ(v, 1.25f);
}

// ---- with the engine running ----

TEST(TransformTweens, MoveScaleAndDieWithTheObject) {
  eng::EngineTestScope engine(0.25);
  TweenManager::InstallEngineHooks();
  TweenManager::KillAll();
  auto* go = eng::GameObject::Create("panel");
  eng::Transform* tr = go->GetTransform();
  tr->SetLocalPosition({0, 100, 0});
  eng::DoLocalMoveY(tr, 0.0f, 1.0f).SetEase(Ease::Linear);
  eng::DoScale(tr, 2.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
  engine.Frame();
  EXPECT_FLOAT_EQ(tr->GetLocalPosition().y, 75.0f);
  EXPECT_FLOAT_EQ(tr->GetLocalScale().x, 1.5f);
  eng::Time::SetTimeScale(0);
  tr->SetLocalPosition({30, tr->GetLocalPosition().y, 0});  // x is not the tween's
  engine.Frames(2);
  EXPECT_FLOAT_EQ(tr->GetLocalPosition().y, 75.0f);  // scaled time stands still
  EXPECT_EQ(tr->GetLocalScale(), Vec3(2.0f));        // real time went on
  eng::Time::SetTimeScale(1);
  engine.Frame();
  EXPECT_FLOAT_EQ(tr->GetLocalPosition().y, 50.0f);
  EXPECT_EQ(tr->GetLocalPosition().x, 30.0f);
  EXPECT_TRUE(TweenManager::IsTweening(tr));

  bool killed = false;
  eng::Sequence s = Tweens::NewSequence();
  s.AppendInterval(5).SetLink(go).OnKill([&] { killed = true; });
  EXPECT_EQ(s.Target(), go);

  eng::DestroyImmediate(go);
  engine.Frame();
  EXPECT_FALSE(TweenManager::IsTweening(tr));
  EXPECT_TRUE(killed);
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST(TransformTweens, ShakeLocalPositionPutsItBack) {
  eng::EngineTestScope engine(1.0 / 60);
  TweenManager::InstallEngineHooks();
  auto* go = eng::GameObject::Create("button");
  eng::Transform* tr = go->GetTransform();
  tr->SetLocalPosition({10, 20, 0});
  eng::Tween t = eng::DoShakeLocalPosition(tr, 0.15f, Vec3(6, 6, 0), 40, 90, false, true).SetUpdate(true);
  engine.Frames(3);
  EXPECT_NE(tr->GetLocalPosition(), Vec3(10, 20, 0));
  engine.Frames(10);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(tr->GetLocalPosition(), Vec3(10, 20, 0));
}

}  // namespace
