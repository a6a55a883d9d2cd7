// A replay started from the title's browser whose file the index listed but
// that no longer reads, damaged or deleted since the scan: the start fails
// with one log line, the title comes back and works as before.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/save_paths.h"
#include "engine/files.h"
#include "engine/log.h"
#include "replay_browser_steps.h"
#include "tests/data/data_test_support.h"
#include "whole_run_support.h"

namespace qv {
namespace {

TEST(ReplayBrowserStart, AListedReplayThatNoLongerReadsReturnsToTheTitleWithOneLogLine) {
  struct Case {
    const char* what;
    bool deleted;
    const char* line;
  };
  const Case cases[] = {{"damaged", false, "read replay header error!"}, {"deleted", true, "it is gone"}};
  WholeRunRig rig("unreadable_replay", {});
  ASSERT_TRUE(rig.booted);
  auto& engine = *rig.engine;
  ReplayFileStore& index = DataManager::GetInstance()->GetReplayFileStore();
  const std::string path = SavePaths::GetReplayFilePath(ReplayFileStore::GetSlotFileName(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(index.SaveReplay(1, test::SampleReplay()));
    ASSERT_TRUE(testing::OpenReplayDetail(engine, 1));
    if (c.deleted)
      ASSERT_TRUE(std::filesystem::remove(path));
    else
      ASSERT_TRUE(eng::Files::WriteBytes(path, std::vector<std::uint8_t>(64, 0xE9)));
    eng::LogCapture log(eng::LogLevel::Warning);
    ASSERT_TRUE(testing::ChooseReplayStage(engine, 1));
    ASSERT_TRUE(engine.FramesUntil([&] { return rig.AtTitle(); }, 60 * 10));
    engine.Frames(10);
    EXPECT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_FALSE(GameContext::isReplay);
    EXPECT_FALSE(GameContext::IsRecordingReplay());
    // The title as after boot, nothing of the browser left over it; then its
    // browser opens again on the entry the index still lists.
    Qvn_Panel_MainMenu* title = rig.Ui().GetPanel<Qvn_Panel_MainMenu>();
    EXPECT_FALSE(title->replayMenuCtrl->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(title->topBlackMask->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(engine.FramesUntil([&] { return title->AcceptsInput(); }, 60 * 5));
    ASSERT_TRUE(testing::OpenReplayDetail(engine, 1));
    EXPECT_EQ(title->replayMenuCtrl->replayDetailPanel->ShownFileName(), ReplayFileStore::GetSlotFileName(1));
    rig.Ui().HidePanel<Qvn_Panel_MainMenu>();
    rig.Manager().ShowMainMenu();
  }
  rig.RemoveData();
}

}  // namespace
}  // namespace qv
