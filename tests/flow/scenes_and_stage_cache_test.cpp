/*
 * Tests the stage resource cache on real JSON files in a temporary folder, and the scene manager's
 * remapping of scene names. The fixture writes the files, makes the folder the resource root and
 * registers the game types before it creates the cache; its Preload then runs frames until the
 * callback arrives. The dialog locator is handed no cache and finds the fixture's one by itself.
 * Both remap tests reset the SceneMgr singleton first: one runs outside the fixture and sets a
 * profile of its own, the other runs on the fixture's folder and expects names to stay as they
 * are.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/profiles.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/testing.h"
#include "flow/game_registration.h"
#include "flow/scene_mgr.h"
#include "flow/stage_resource_mgr.h"

namespace qv {
namespace {

// Loads finish on worker threads while headless frames spin: on a busy
// machine that takes far more frames than the usual bound.
constexpr int kLoadFrames = 200000;

// A resource folder of its own with a few dialog files.
class StageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so different tests do not share one. It is removed first
    // in case an aborted run left files in it.
    root_ = std::filesystem::temp_directory_path() /
            ("qv_stage_cache_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    Write("_Dialogs/Dialog_St01_Velda_Oyla_Begin.json",
          R"({"$type": "DialogProfile", "dialogDatas": [{"content": "a"}]})");
    Write("_Dialogs/Dialog_St01_Velda_Oyla_End.json", R"({"$type": "DialogProfile"})");
    Write("Other/remap.json", R"({"$type": "SceneRemapProfile"})");
    eng::Resources::SetRoot(root_);
    // The types have to be known before the first load, which picks the class by the $type in the
    // file.
    RegisterGameTypes();
    mgr_ = eng::GameObject::Create("StageResourceMgr")->AddComponent<StageResourceMgr>();
  }
  // The loaded resources and the root are let go before the files under them are deleted.
  void TearDown() override {
    eng::Resources::Clear();
    eng::Resources::SetRoot({});
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((root_ / rel).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(root_ / rel) << text;
  }
  // Runs a preload to its end.
  void Preload(std::vector<std::string> paths) {
    bool done = false;
    mgr_->PreloadWithCallback(std::move(paths), [&] { done = true; });
    ASSERT_TRUE(engine_.FramesUntil([&] { return done; }, kLoadFrames));
  }

  eng::EngineTestScope engine_;
  std::filesystem::path root_;
  // Belongs to its game object; the fixture does not delete it.
  StageResourceMgr* mgr_ = nullptr;
};

TEST_F(StageCacheTest, PreloadSkipsRepeatsAndMissingPathsAndStillCallsBack) {
  const std::string begin = "_Dialogs/Dialog_St01_Velda_Oyla_Begin";
  // Of the four paths, one is empty, one a repeat and one has no file, which leaves a single
  // entry. Paths carry no .json ending.
  Preload({begin, "", begin, "_Dialogs/Nothing"});
  EXPECT_EQ(mgr_->Count(), 1u);
  EXPECT_TRUE(mgr_->Contains(begin));
  // The missing one is tried again by a later preload.
  Write("_Dialogs/Nothing.json", R"({"$type": "DialogProfile"})");
  Preload({"_Dialogs/Nothing"});
  EXPECT_TRUE(mgr_->Contains("_Dialogs/Nothing"));
}

TEST_F(StageCacheTest, LookupsByTypeAndLoadsThatFindNothingCacheNothing) {
  Preload({"Other/remap"});
  // Asking for the wrong type gives null but leaves the entry in place, as the next lookup shows.
  EXPECT_EQ(mgr_->GetCached<DialogProfile>("Other/remap"), nullptr);
  EXPECT_TRUE(mgr_->GetCached<SceneRemapProfile>("Other/remap"));
  EXPECT_EQ(mgr_->Count(), 1u);
  // A failed load must not store a null entry: the count stays at 1.
  EXPECT_EQ(mgr_->GetOrLoad<DialogProfile>("_Dialogs/Missing"), nullptr);
  EXPECT_EQ(mgr_->Count(), 1u);
  EXPECT_EQ(mgr_->GetOrLoad<DialogProfile>(""), nullptr);
  mgr_->Clear();
  EXPECT_EQ(mgr_->Count(), 0u);
}

TEST_F(StageCacheTest, TheDialogLocatorReadsThroughTheCache) {
  // With true the locator only looks in the cache, so it finds nothing until the call with false
  // has loaded the dialog. After that, true gives the same object.
  EXPECT_EQ(DialogProfileLocator::LoadBossBeginDialog(1, PlayerCharacter::Velda, true), nullptr);
  auto loaded = DialogProfileLocator::LoadBossBeginDialog(1, PlayerCharacter::Velda, false);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->dialogDatas.size(), 1u);
  EXPECT_EQ(DialogProfileLocator::LoadBossBeginDialog(1, PlayerCharacter::Velda, true), loaded);
  // The stage load preloads the boss's two dialogs of stage 1 (no mid-boss).
  mgr_->Clear();
  Preload(DialogProfileLocator::StagePreloadPaths(1, PlayerCharacter::Velda));
  // Missing files are skipped, so a count of 2 shows that both paths match the names written in
  // SetUp.
  EXPECT_EQ(mgr_->Count(), 2u);
}

TEST(SceneMgrRemap, ARemappedNameLoadsTheOtherSceneAndOthersAreUnaffected) {
  eng::EngineTestScope engine;
  RegisterGameTypes();
  SceneMgr::ResetTypeForTesting();
  SceneMgr* mgr = SceneMgr::GetInstance();
  ASSERT_TRUE(mgr);
  EXPECT_EQ(mgr->GetRemappedName("Game"), "Game");  // the shipped profile is empty
  auto profile = std::make_shared<SceneRemapProfile>();
  // Two entries for one name: the first wins.
  profile->remapInfoList = {{"Game", "GameAlt"}, {"Game", "Ignored"}};
  mgr->SetProfile(profile);
  EXPECT_EQ(mgr->GetRemappedName("Game"), "GameAlt");
  // Names are compared with case, so game is not remapped.
  EXPECT_EQ(mgr->GetRemappedName("game"), "game");
  EXPECT_EQ(mgr->GetRemappedName(""), "");

  int built = 0;
  // Only GameAlt gets a builder here, so built can reach 1 only if the request for Game was
  // redirected.
  eng::SceneManager::RegisterBuilder("GameAlt", [&](eng::Scene&) { ++built; });
  bool done = false;
  mgr->LoadSceneAsync("Game", [&] { done = true; });
  ASSERT_TRUE(engine.FramesUntil([&] { return done; }, kLoadFrames));
  EXPECT_EQ(built, 1);
  ASSERT_TRUE(eng::SceneManager::GetActiveScene());
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->GetName(), "GameAlt");
}

}  // namespace
// A game without the remap profile keeps every scene name, and says so once.
TEST_F(StageCacheTest, WithoutARemapProfileNamesStayAndOneLineSaysSo) {
  // Capturing starts before the manager is created, so the line is caught whether creation or the
  // first lookup writes it.
  eng::LogCapture log(eng::LogLevel::Warning);
  SceneMgr::ResetTypeForTesting();
  SceneMgr* mgr = SceneMgr::GetInstance();
  ASSERT_TRUE(mgr);
  EXPECT_EQ(mgr->GetRemappedName("Game"), "Game");
  EXPECT_EQ(mgr->GetRemappedName("Main"), "Main");
  int lines = 0;
  // Each matching line adds 1; two lookups must still give one line in total.
  for (const std::string& l : log.Lines()) lines += l.find("scene names are not remapped") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace qv
