#pragma once
// `quorvane --stage-test PATH [--stage-test-frame N]`: the stage-test tools
// (menus/stage_test_tools.h) in a scene of their own. A loader that loads the
// factories only, a stage clock that latches input itself, a stand-in plane
// and one enemy placed in the scene, the stage runner started at frame N once
// loading ends, the info panel (its labels laid out by the align tool) and the
// audio probe on the stage's music (press A). A development tool.

#include <cstdint>
#include <string>

#include "flow/data_loader.h"
#include "flow/stage_director.h"
#include "menus/stage_test_tools.h"

namespace qv {

// The stage clock of a test scene: it latches the input and ticks itself,
// as the game director does in the game.
class BEStageDirector : public StageDirector, public StageTestClock {
 public:
  void StartTestFrameCount(std::int32_t frame) override { StartFrameCount(frame); }
  void StopTestFrameCount() override {
    StopFrameCount();
    ResetFrame();
  }
  std::int32_t TestFrame() const override { return GetFrame(); }

 protected:
  void FixedUpdate() override;
};

// Loads the factories, the compiler and the sound data when the scene starts;
// no save, replay index, spell card lists or settings.
class BEDataLoader : public DataLoader, public StageTestLoading {
 public:
  bool IsTestLoadFinished() const override { return IsLoaded(); }

 protected:
  void Start() override { LoadAll(true); }
};

// Builds the test scene in the active scene; false (logged) when the data
// does not load.
bool StartStageTest(const std::string& stageDataPath, std::int32_t frame);

}  // namespace qv
