/*
 * Checks when the data manager reads and writes the save, the replay index and the settings, using
 * real files in a temporary folder. Set-up makes a stage rig and then the manager; Boot runs the
 * manager's load as a routine on the rig's frames. The tests then change a store, send a pause, a
 * quit or a failing write, and look at the files and the log to see what was kept.
 */
#include "data/data_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "data/game_settings.h"
#include "data/replay_serializer.h"
#include "data/save_paths.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "tests/data/data_test_support.h"
#include "tests/engine/temp_data_root.h"
#include "tests/flow/stage_test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class DataManagerTest : public TempDataRoot {
 protected:
  void SetUp() override {
    TempDataRoot::SetUp();
    // The old manager is forgotten before the rig is made, and the new one is fetched last, when
    // the rig's engine is there to hold it.
    DataManager::ResetTypeForTesting();
    GameSettings::ResetForTesting();
    // A fixed 1080 x 1920 screen keeps the sizes worked out by the settings independent of the
    // machine.
    GameSettings::SetScreenBackend(
        std::make_shared<FixedScreen>(ScreenState{{1080, 1920}, ScreenMode::Windowed, {{1080, 1920}}}));
    rig = std::make_unique<StageRig>();
    // Fetching the manager already creates the save and replay folders; the first test relies on
    // them before it boots.
    manager = DataManager::GetInstance();
  }
  void TearDown() override {
    // The rig ends first, while the screen backend and the data root it was using are still in
    // place.
    rig.reset();
    GameSettings::SetScreenBackend(nullptr);
    GameSettings::ResetForTesting();
    TempDataRoot::TearDown();
  }
  void Boot() {
    eng::RoutineHandle boot = eng::Routines::Start(manager->LoadAll(), manager);
    // A failed ASSERT leaves this helper but not the test that called it. The high frame bound
    // turns a load that hangs into a failure.
    ASSERT_TRUE(rig->engine.FramesUntil([&] { return !eng::Routines::IsRunning(boot); }, 1'000'000));
  }
  bool SaveOnDisk() { return eng::Files::Exists(SavePaths::GetSaveFilePath()); }

  std::unique_ptr<StageRig> rig;
  // Not owned here. It has to be fetched again once the rig and the manager are replaced, as the
  // last test does.
  DataManager* manager = nullptr;
};

TEST_F(DataManagerTest, BootLoadsTheSaveTheReplayIndexAndTheSettings) {
  ASSERT_TRUE(eng::Files::DirectoryExists(SavePaths::GetSaveDir()));
  ASSERT_TRUE(eng::Files::DirectoryExists(SavePaths::GetReplayDir()));
  ASSERT_TRUE(eng::Files::WriteBytes(SavePaths::GetSaveFilePath(), test::ReadGolden("Player.save")));
  // The slot is taken from the file name, so a file stored as OVQVN_05 must turn up in slot 5.
  ASSERT_TRUE(eng::Files::WriteBytes(SavePaths::GetReplayFilePath("OVQVN_05"), test::ReadGolden("three_stages.rep")));
  eng::PlayerPrefs::SetInt(GameSettings::kKeyBgmVolume, 30);
  eng::PlayerPrefs::SetInt(GameSettings::kKeyRenderSizePercent, 50);
  eng::LogCapture log;
  Boot();
  EXPECT_EQ(*manager->GetPlayerSaveStore().GetData(), test::SampleSave());
  ASSERT_NE(manager->GetReplayFileStore().FindBySlot(5), nullptr);
  EXPECT_TRUE(GameSettings::IsLoaded());
  EXPECT_FLOAT_EQ(GameSettings::bgmVolumeFactor, 0.3f);
  // 50 percent of 1080 x 1920 on the fixed screen.
  EXPECT_EQ(GameSettings::renderTargetSize, (ResolutionInfo{540, 960}));
  EXPECT_TRUE(log.Contains("DataManager: LoadData Finish"));
}

TEST_F(DataManagerTest, PauseQuitAndFailuresDecideWhatIsWritten) {
  Boot();
  PlayerSaveStore& store = manager->GetPlayerSaveStore();
  store.AddPlayCount(PlayerCharacter::Velda, GameRank::Easy);
  // A pause (a minimise too) writes what changed.
  eng::Application::NotifyPause(true);
  EXPECT_TRUE(SaveOnDisk());
  // The successful write clears the mark, so a later pause has nothing to write until another
  // change.
  EXPECT_FALSE(store.IsDirty());
  // A resume writes nothing; the next pause does.
  fs::remove(SavePaths::GetSaveFilePath());
  store.AddPlayCount(PlayerCharacter::Velda, GameRank::Easy);
  eng::Application::NotifyPause(false);
  EXPECT_FALSE(SaveOnDisk());
  EXPECT_TRUE(store.IsDirty());
  eng::Application::NotifyPause(true);
  EXPECT_TRUE(SaveOnDisk());
  eng::Application::NotifyPause(false);

  // Quit, the window's close included, writes what changed.
  store.SetAutoSpell(true);
  eng::World::BroadcastQuit();
  ASSERT_TRUE(SaveOnDisk());
  // A file that cannot be read becomes empty bytes, so the failure shows up at the check of the
  // decoded data.
  auto data = SaveFileCodec::Decode(
      eng::Files::ReadBytes(SavePaths::GetSaveFilePath()).value_or(std::vector<std::uint8_t>{}), nullptr);
  ASSERT_TRUE(data.has_value());
  EXPECT_TRUE(data->autoSpell);
  // Both counts were for the same character and rank, so they add up in one entry.
  EXPECT_EQ(data->playInfos.at(0).playCount, 2);
  EXPECT_TRUE(eng::Files::Exists(eng::PlayerPrefs::FilePath()));
}

TEST_F(DataManagerTest, AFailedReplaySaveKeepsTheRecordingForAnotherTry) {
  Boot();
  ReplayManager& replay = ReplayManager::GetInstance();
  replay.SetReplayWriter(ReplayManager::FileStoreWriter());
  GameContext::moveControl = MoveControlType::Touchpad;
  replay.StartRecording();
  // Stage 1 with random seed 77, which the saved file must give back.
  rig->StartStage(1, 77);
  rig->engine.Frames(30);

  const std::string path = SavePaths::GetReplayFilePath("OVQVN_04");
  eng::LogCapture log;
  {
    // Writes fail as long as this object lives; the block ends it before the second try.
    WritesFail full;
    EXPECT_FALSE(replay.SaveReplay(4, "Ayla"));
  }
  // Still in record mode, so the inputs are kept and the same call can be made again.
  EXPECT_EQ(replay.GetMode(), ReplayMode::Record);
  EXPECT_EQ(manager->GetReplayFileStore().FindBySlot(4), nullptr);
  EXPECT_TRUE(log.Contains("cannot save the replay into slot 4"));
  ASSERT_TRUE(replay.SaveReplay(4, "Ayla"));
  EXPECT_EQ(replay.GetMode(), ReplayMode::None);
  ASSERT_NE(manager->GetReplayFileStore().FindBySlot(4), nullptr);
  auto info = ReplayFileStore::ReadReplayFile(path);
  ASSERT_TRUE(info.has_value());
  ASSERT_EQ(info->stageDatas.size(), 1u);
  // One input is recorded per frame, so the 30 frames above give 30.
  EXPECT_EQ(info->stageDatas[0].inputs.size(), 30u);
  EXPECT_EQ(info->stageDatas[0].randomSeed, 77);
  EXPECT_EQ(info->playerName, "Ayla");
  // Done: a second save has nothing to write.
  EXPECT_FALSE(replay.SaveReplay(4, "Ayla"));
}

TEST_F(DataManagerTest, AFailedFolderCreationIsLoggedAndBootGoesOn) {
  // The rig and its engine have to go before the folder they worked in is replaced.
  rig.reset();
  // The data root is a plain file: no folder can be made below it.
  const std::string root = eng::Files::DataRoot();
  fs::remove_all(root);
  // The stream is a temporary, closed at the end of this statement, so the file is on disk before
  // the manager looks.
  std::ofstream(root) << "x";
  DataManager::ResetTypeForTesting();
  rig = std::make_unique<StageRig>();
  eng::LogCapture log;
  manager = DataManager::GetInstance();
  EXPECT_TRUE(log.Contains("cannot create the folder"));
  Boot();
  // With nothing to read the store still holds usable data in memory.
  EXPECT_NE(manager->GetPlayerSaveStore().GetData(), nullptr);
  EXPECT_TRUE(manager->GetReplayFileStore().GetEntries().empty());
  // A change is needed so that SaveAll has something to write and its failure can be seen.
  manager->GetPlayerSaveStore().SetAutoSpell(true);
  EXPECT_FALSE(manager->SaveAll());
  // Puts a folder back in place of the file, so tear-down finds the data root as it was made.
  fs::remove(root);
  fs::create_directories(root);
}

}  // namespace
}  // namespace qv
