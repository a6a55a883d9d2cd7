// Whole runs recorded from scripted input and played back: every counted
// frame's gameplay-visible state must come out the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "engine/input.h"
#include "presentation/hud.h"
#include "presentation/ui_mgr.h"
#include "stage_test_support.h"
#include "stg/game_context_published.h"
#include "stg/logic_task.h"
#include "stg/player_status.h"

namespace qv {
namespace {

eng::Vec2 HalfScale(eng::Vec2 s) { return s * 0.5f; }

// What gameplay reads: the replayed keys during playback, else the latched ones.
struct PlayKeys {
  const KeyStateInfo* keys[11];
  eng::Vec2 move;

  static PlayKeys Now() {
    if (GameContext::isReplay)
      return {{&ReplayInput::keyLeft, &ReplayInput::keyRight, &ReplayInput::keyUp, &ReplayInput::keyDown,
               &ReplayInput::keyZ, &ReplayInput::keyX, &ReplayInput::keyC, &ReplayInput::keyShift,
               &ReplayInput::keyCtrl, &ReplayInput::keyEsc, &ReplayInput::virtualKeyShoot},
              GameContext::moveControl == MoveControlType::Keyboard ? eng::Vec2{0, 0} : ReplayInput::moveVector};
    eng::Vec2 move{0, 0};
    if (GameContext::moveControl == MoveControlType::Touchpad) move = GameInput::touchMoveVector;
    if (GameContext::moveControl == MoveControlType::Joystick) move = GameInput::stickVector;
    return {{&GameInput::keyLeft, &GameInput::keyRight, &GameInput::keyUp, &GameInput::keyDown, &GameInput::keyZ,
             &GameInput::keyX, &GameInput::keyC, &GameInput::keyShift, &GameInput::keyCtrl, &GameInput::keyEsc,
             &GameInput::virtualKeyShoot},
            move};
  }
};

class Hasher {
 public:
  template <typename T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 1099511628211ull;
  }
  std::uint64_t Get() const { return h_; }

 private:
  std::uint64_t h_ = 1469598103934665603ull;
};

// Plays the part of the gameplay that reads input: it moves a point by the
// direction keys and the move vector, and draws from the seeded generator as
// much as the keys ask for, so a changed key shows in the draws after it.
class GameplayProbe : public StageLogicTask {
 public:
  std::vector<std::uint64_t>* hashes = nullptr;
  std::optional<KeyStateInfo> firstFrameZ;
  eng::Vec2 position{0.0f, -160.0f};

 protected:
  void OnUpdate() override {
    const std::int32_t frame = GameContext::stageDirector->GetFrame();
    const PlayKeys in = PlayKeys::Now();
    if (!firstFrameZ) firstFrameZ = *in.keys[4];
    const float speed = in.keys[7]->hasKey ? 2.0f : 4.5f;
    const std::int32_t h = GameContext::isReplay ? ReplayInput::GetHorizontal() : GameInput::GetHorizontal();
    const std::int32_t v = GameContext::isReplay ? ReplayInput::GetVertical() : GameInput::GetVertical();
    position += eng::Vec2(static_cast<float>(h), static_cast<float>(v)) * speed + in.move;

    Hasher hash;
    hash.Add(frame);
    for (const KeyStateInfo* key : in.keys) {
      hash.Add(key->hasKey);
      hash.Add(key->isDown);
      hash.Add(key->isUp);
    }
    hash.Add(in.move.x);
    hash.Add(in.move.y);
    hash.Add(position.x);
    hash.Add(position.y);
    hash.Add(StgRandom::Range(-1.0f, 1.0f));
    if (in.keys[4]->hasKey || in.keys[10]->hasKey) hash.Add(StgRandom::RangeInclusive(0, 1000));
    if (in.keys[5]->isDown) {
      for (int i = 0; i < 3; ++i) hash.Add(StgRandom::Range(0.0f, 360.0f));
    }
    hashes->push_back(hash.Get());
  }
};

enum class Source { TouchPad, Keyboard };

// Scripted hands on the controls: each rendered frame a few keys change, and
// under the touch pad a finger slides about. The script has its own
// generator, so it differs between runs only by its seed.
class ScriptedHands : public eng::Behaviour {
 public:
  Source source = Source::TouchPad;
  std::optional<SubtractiveRandom> rng;
  eng::ScriptedInput* keyboard = nullptr;
  bool held[11] = {};
  int holdZFrames = 0;

  // Z is still down from confirming in the menu, and stays down for the
  // first zFrames rendered frames.
  void Begin(Source s, std::int32_t seed, eng::ScriptedInput* kb, int zFrames) {
    source = s;
    rng.emplace(seed);
    keyboard = kb;
    holdZFrames = zFrames;
    held[4] = true;
    Apply();
  }

 protected:
  void Update() override {
    if (!rng) return;
    for (bool& h : held) {
      if (rng->NextBounded(0, 40) == 0) h = !h;
    }
    if (holdZFrames > 0) {
      --holdZFrames;
      held[4] = true;
    }
    Apply();
    if (source == Source::TouchPad) {
      const bool fingerDown = rng->NextBounded(0, 4) != 0;
      const float dx = fingerDown ? static_cast<float>(rng->NextBounded(-6, 7)) : 0.0f;
      const float dy = fingerDown ? static_cast<float>(rng->NextBounded(-6, 7)) : 0.0f;
      VirtualButtonState::SetMoveVector({dx, dy});
    }
  }

 private:
  void Apply() {
    static constexpr eng::KeyCode kKeys[] = {
        eng::KeyCode::LeftArrow,   eng::KeyCode::RightArrow, eng::KeyCode::UpArrow, eng::KeyCode::DownArrow,
        eng::KeyCode::Z,           eng::KeyCode::X,          eng::KeyCode::C,       eng::KeyCode::LeftShift,
        eng::KeyCode::LeftControl, eng::KeyCode::Escape};
    if (source == Source::Keyboard) {
      for (int i = 0; i < 10; ++i) held[i] ? keyboard->PressKey(kKeys[i]) : keyboard->ReleaseKey(kKeys[i]);
      return;
    }
    VirtualButtonState::keyLeft = held[0];
    VirtualButtonState::keyRight = held[1];
    VirtualButtonState::keyUp = held[2];
    VirtualButtonState::keyDown = held[3];
    VirtualButtonState::keyZ = held[4];
    VirtualButtonState::keyX = held[5];
    VirtualButtonState::keyShift = held[7];
    VirtualButtonState::keyCtrl = held[8];
    VirtualButtonState::keyEsc = held[9];
    VirtualButtonState::virtualKeyShoot = held[10];
  }
};

constexpr std::int32_t kStageFrames = 1500;

struct RunResult {
  std::vector<std::uint64_t> hashes;
  std::vector<KeyStateInfo> firstFrameZ;  // per stage
  bool endMenuOpened = false;
};

class ReplayRun {
 public:
  explicit ReplayRun(Source source) : source_(source) {
    InputSettings::inputSource =
        source == Source::Keyboard ? InputSourceType::Keyboard : InputSourceType::VirtualButton;
    GameContext::moveControl = source == Source::Keyboard ? MoveControlType::Keyboard : MoveControlType::Touchpad;
    GameInput::screenToFieldDelta = &HalfScale;
    UIMgr::ResetTypeForTesting();
    hud_ = eng::GameObject::Create("Panel_PlayUI")->AddComponent<Panel_PlayUI>();
    // Never shown, so the hands' random Escape presses do not pause the run.
    hud_->GetGameObject()->SetActive(false);
    UIMgr::GetInstance()->RegisterPanel(hud_);
    hands_ = eng::GameObject::Create("hands")->AddComponent<ScriptedHands>();
  }
  ~ReplayRun() { UIMgr::ResetTypeForTesting(); }

  // Title, run start, loading, two stages with a hand-over between them.
  // Playback runs the same stage lengths and stops where the replay ends.
  RunResult Play(std::int32_t handsSeed, int titleFrames, int loadFrames, double frameTime) {
    RunResult result;
    rig.engine.SetFrameTime(frameTime);
    const int framesPerStep = static_cast<int>(1.0 / 60.0 / frameTime + 0.5);
    hands_->Begin(source_, handsSeed, &keyboard_, titleFrames + loadFrames + 10 * framesPerStep);
    rig.engine.Frames(titleFrames);
    onRunStart();
    rig.engine.Frames(loadFrames);
    const std::int32_t seeds[] = {424242, -977};
    for (int s = 0; s < 2; ++s) {
      rig.StartStage(s + 1, seeds[s]);
      auto probe = LogicTask::Create<GameplayProbe>();
      probe->hashes = &result.hashes;
      probe->Start();
      rig.engine.FramesUntil([&] { return rig.stage->GetFrame() >= kStageFrames || GameContext::isPaused; }, 10000);
      result.firstFrameZ.push_back(probe->firstFrameZ.value_or(KeyStateInfo{}));
      probe->Stop();
      if (s == 0) {
        rig.EndStage();
        rig.engine.Frames(loadFrames);
      } else if (GameContext::isReplay) {
        // The last recorded input of the last stage opens the end menu in
        // the step that played it: the replay never runs a step it has no
        // input for.
        EXPECT_TRUE(hud_->IsPauseMenuOpen()) << "end menu not open in the step of the last input";
        rig.engine.Frames(3);
        result.endMenuOpened = hud_->IsPauseMenuOpen() && GameContext::isPaused;
        EXPECT_EQ(rig.stage->GetFrame(), kStageFrames);
      }
    }
    return result;
  }

  StageRig rig;
  std::function<void()> onRunStart;

 private:
  Source source_;
  eng::ScriptedInput keyboard_;
  Panel_PlayUI* hud_ = nullptr;
  ScriptedHands* hands_ = nullptr;
};

// Index of the first differing frame, or -1.
long FirstMismatch(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

class ReplayPlaybackTest : public ::testing::TestWithParam<Source> {};

TEST_P(ReplayPlaybackTest, PlaybackReproducesEveryFrameAndOneChangedBitPartsThere) {
  const Source source = GetParam();
  ReplayInfo saved;
  RunResult recorded;
  {
    ReplayRun run(source);
    run.onRunStart = [] {
      PlayerStatus::ResetForNewRun();
      ReplayManager::GetInstance().StartRecording();
    };
    ReplayManager::GetInstance().SetReplayWriter([&](std::int32_t slot, const ReplayInfo& info) {
      EXPECT_EQ(slot, 3);
      saved = info;
      return true;
    });
    recorded = run.Play(/*handsSeed=*/99, /*titleFrames=*/40, /*loadFrames=*/25, 1.0 / 60.0);
    ASSERT_TRUE(ReplayManager::GetInstance().SaveReplay(3, "tester"));
  }
  ASSERT_EQ(recorded.hashes.size(), 2u * kStageFrames);
  ASSERT_EQ(saved.stageDatas.size(), 2u);
  EXPECT_EQ(saved.lastStageID, 2);
  EXPECT_EQ(saved.playerName, "tester");
  EXPECT_EQ(saved.inputSourceType, source == Source::TouchPad ? MoveControlType::Touchpad : MoveControlType::Keyboard);
  for (const StageReplayData& stage : saved.stageDatas) {
    EXPECT_EQ(stage.inputs.size(), static_cast<std::size_t>(kStageFrames));
    if (source == Source::TouchPad) {
      ASSERT_TRUE(stage.joystickInputs.has_value());
      EXPECT_EQ(stage.joystickInputs->size(), stage.inputs.size());
    } else {
      EXPECT_FALSE(stage.joystickInputs.has_value());
    }
  }
  EXPECT_EQ(saved.stageDatas[0].randomSeed, 424242);
  EXPECT_EQ(saved.stageDatas[1].randomSeed, -977);
  EXPECT_EQ(saved.stageDatas[0].startPlayData.planePos, StgConstants::DefaultPlayerPosition);
  // Z held since the menu reads as a fresh press on the first frame.
  EXPECT_EQ(recorded.firstFrameZ.at(0), (KeyStateInfo{true, true, false}));

  auto playBack = [&](const ReplayInfo& info) {
    ReplayRun run(source);
    run.onRunStart = [&] {
      ReplayManager::GetInstance().StartPlayback(info.stageDatas);
      GameContext::moveControl = info.inputSourceType;
    };
    // Other hands on the controls, another frame rate, other load times:
    // none of it may reach gameplay.
    return run.Play(/*handsSeed=*/12345, /*titleFrames=*/7, /*loadFrames=*/11, 1.0 / 120.0);
  };

  RunResult replayed = playBack(saved);
  EXPECT_EQ(FirstMismatch(recorded.hashes, replayed.hashes), -1);
  EXPECT_EQ(replayed.hashes.size(), recorded.hashes.size());
  EXPECT_TRUE(replayed.endMenuOpened);

  ReplayInfo changed = saved;
  const std::size_t frameIndex = 700;
  changed.stageDatas[0].inputs[frameIndex] ^= static_cast<std::int32_t>(ReplayKey::KeyX);
  RunResult diverged = playBack(changed);
  EXPECT_EQ(FirstMismatch(recorded.hashes, diverged.hashes), static_cast<long>(frameIndex));
  // The bomb edge changed the draws, so the frames after it differ too.
  int laterMismatches = 0;
  for (std::size_t i = frameIndex + 2; i < kStageFrames; ++i)
    laterMismatches += recorded.hashes[i] != diverged.hashes[i];
  EXPECT_GT(laterMismatches, (kStageFrames - static_cast<int>(frameIndex)) / 2);
  // The next stage is seeded afresh from its record and plays as recorded.
  EXPECT_TRUE(std::equal(recorded.hashes.begin() + kStageFrames, recorded.hashes.end(),
                         diverged.hashes.begin() + kStageFrames, diverged.hashes.end()));
}

INSTANTIATE_TEST_SUITE_P(Sources, ReplayPlaybackTest, ::testing::Values(Source::TouchPad, Source::Keyboard),
                         [](const auto& info) { return info.param == Source::TouchPad ? "TouchPad" : "Keyboard"; });

}  // namespace
}  // namespace qv
