#pragma once
// Tools for trying stage and barrage data in a scene of their own, outside
// the boot and the game flow: a runner that plays a stage's data from any
// frame, a controller that brings the plane and enemies placed in the scene
// to life, a panel of live counts, a layout helper for child objects and an
// audio sample probe. Nothing in the game's own scenes uses them; a test
// scene holds them and calls their public operations (`quorvane
// --stage-test PATH` builds one).
//
// The scene's stage clock and data loader live in the play flow; the tools
// reach them through the two small interfaces below.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace eng {
class Text;
}

namespace qv {

struct StageData;

// The stage clock of a test scene: the runner starts and stops its count.
class StageTestClock {
 public:
  virtual ~StageTestClock() = default;
  virtual void StartTestFrameCount(std::int32_t frame) = 0;
  // Stops counting and puts the frame back to 0.
  virtual void StopTestFrameCount() = 0;
  virtual std::int32_t TestFrame() const = 0;
};

// The data loader of a test scene: the factories only.
class StageTestLoading {
 public:
  virtual ~StageTestLoading() = default;
  virtual bool IsTestLoadFinished() const = 0;
};

// Data only: the speeds a scene's stand-in plane is tuned with.
class BEPlayer : public eng::Behaviour {
 public:
  float moveSpeed = 4.5f;
  float moveSpeedSlow = 2.0f;
};

// Once the scene's loader is done, initialises and spawns the plane and the
// enemies placed in the scene.
class BEGameController : public eng::Behaviour {
 protected:
  void Start() override;

 private:
  eng::Routine WaitThenSpawn();
};

class BEStageTest : public eng::Behaviour {
 public:
  std::shared_ptr<const StageData> stageData;

  // Loads the stage's music and background, then starts it at `frame`.
  // Nothing without stage data, nor while loading or started.
  void StartTest(std::int32_t frame);
  // Clears the field, the tasks, the background and the music.
  void StopTest();
  // Initialises and spawns every enemy placed in the scene.
  static void SpawnPlacedEnemies();

  bool IsLoading() const { return loading_; }
  bool IsStarted() const { return started_; }
  // How many stage emitters the last start made.
  int StartedEmitters() const { return startedEmitters_; }

 private:
  eng::Routine LoadStageAssets(std::function<void()> done);
  void StartStageAt(std::int32_t frame);
  void RestartAtFrame();
  bool loading_ = false;
  bool started_ = false;
  std::int32_t frame_ = 0;
  int startedEmitters_ = 0;
};

// Live counts of the running stage, every rendered frame.
class BEPanel_Info : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> lb_frameCount, lb_mousePos, lb_emitterCount, lb_bulletCount, lb_effectCount, lb_itemCount;

  static std::string GetMousePosText() { return {}; }

 protected:
  void Update() override;
};

// Spreads the children evenly over `size` along one local axis.
class ObjectAlignTool : public eng::Behaviour {
 public:
  enum class Axis : std::int32_t { X = 0, Y = 1 };
  float size = 0.0f;

  void Align(Axis axis);
};

// The first time A goes down, logs ten interleaved samples at two fixed
// sample frames of the clip.
class AudioTest : public eng::Behaviour {
 public:
  static constexpr std::int64_t kFirstProbeFrame = 3294270;
  static constexpr std::int64_t kSecondProbeFrame = 754110;
  static constexpr int kProbeValues = 10;

  std::shared_ptr<const eng::AudioClip> clip;
  std::int32_t m_startSample = 0;

  // Ten values from the interleaved position of `frame`, each followed by
  // ","; moved back to fit when the clip is shorter, fewer only when the
  // whole clip holds fewer.
  static std::string ProbeLine(const std::vector<float>& data, std::int64_t frame, int channels);
  // The whole clip, interleaved, in -1..1; empty when it cannot be read.
  static std::vector<float> ReadAll(const std::shared_ptr<const eng::AudioClip>& clip);
  bool IsDone() const { return done_; }

 protected:
  void Update() override;

 private:
  std::vector<float> samples_;
  int sampleCount_ = 0;
  int channelCount_ = 0;
  bool done_ = false;
};

// Switches of the barrage editor that nothing reads; each reports a change.
struct BEToggleSet {
  bool showGrid = false, showEmitterIcons = false, showBindLines = false, pauseOnSelect = false;
  std::function<void(bool)> onShowGrid, onShowEmitterIcons, onShowBindLines, onPauseOnSelect;
};

// Parts of the barrage editor with nothing in them.
class BarragesEditorController : public eng::Behaviour {};
class BEEmitterBindIcon : public eng::Behaviour {};
class BEEmitterIcon : public eng::Behaviour {};
class BEEmitterMenu : public eng::Behaviour {};
class BEGridController : public eng::Behaviour {};
class BEPanel_EmitterMenu : public eng::Behaviour {};

}  // namespace qv
