#pragma once
// The whole game booted headless on a resource folder of its own: the game's
// assets, with short fixture stages in place of the authored stage data. A
// fixture stage's boss arrives on its frame and its fight ends by itself
// some steps later through the post-battle task, so a run clears stages,
// reaches the ending and returns to the title without a boss script. The
// keyboard scheme drives the plane from scripted keys.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "barrage/stage_flow_tasks.h"
#include "data/data_manager.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/testing.h"
#include "flow/boot_scenes.h"
#include "flow/game_controller.h"
#include "flow/game_director.h"
#include "flow/game_manager.h"
#include "flow/game_registration.h"
#include "flow/replay_manager.h"
#include "flow/scene_mgr.h"
#include "flow/stage_director.h"
#include "menus/run_panels.h"
#include "presentation/ed_controller.h"
#include "presentation/ui_mgr.h"
#include "stg/game_context_app.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_run.h"
#include "stg/player_status.h"
#include "stg/replay_data.h"
#include "stg/time_controller.h"
#include "tests/flow/boot_test_support.h"
#include "tests/flow/input_test_support.h"
#include "tests/menus/menu_test_support.h"

namespace qv {

// A boss fight of `fight` steps from the arrival frame, then the boss's
// defeat as the boss scripts hand it on: the post-battle task with no dialog.
class FixtureBossTask : public StageLogicTask {
 public:
  FixtureBossTask(std::int32_t arrival, std::int32_t fight) : arrival(arrival), fight(fight) {}
  std::int32_t arrival;
  std::int32_t fight;

 protected:
  void OnUpdate() override {
    if (GetFrame() > arrival + fight) return;
    if (GetFrame() == arrival) GameContext::bossFightActive = true;
    if (GetFrame() < arrival + fight) return;
    GameContext::bossFightActive = false;
    LogicTask::Create<PostBattleDialogTask>(1, "")->Start();
    Stop();
    Finish();
  }
};

struct FixtureStage {
  std::int32_t stage;
  const char* profiles;    // JSON list of barrage profile paths
  std::int32_t bossFrame;  // 0: no boss, the stage never ends by itself
  const char* bgm;
  const char* bgScene = "";  // the background scene's name
};

class WholeRunRig {
 public:
  static constexpr std::int32_t kBossFight = 120;

  // The stand-in boss's template: under the own stages, a final boss made
  // from it arrives on its frame and falls by itself as a fixture stage's does.
  static constexpr const char* kFixtureBoss = "_Fixtures/boss";

  // `folder` names the run's own data and resource folders below the temp
  // folder; `keepData` keeps a save and replays from an earlier rig there.
  // With `ownStages` the game's own stage data, bosses and dialogs play
  // instead of fixture stages; `ownStageFiles` (a path below the resource
  // root, the file's text) stand in for the game's stage data files
  // ("_StageDatas/...") or add fixtures ("_Fixtures/..."), and are written
  // nowhere else: the other folders link to the game's own assets. An empty
  // text leaves that stage data out.
  WholeRunRig(const std::string& folder, std::initializer_list<FixtureStage> stages, bool keepData = false,
              bool ownStages = false, const std::map<std::string, std::string>& ownStageFiles = {}) {
    // Per process: runs of the same test elsewhere on the machine must not share it.
    base_ = std::filesystem::temp_directory_path() / ("qv_whole_run_" + folder + "_" + std::to_string(getpid()));
    const auto data = base_ / "data";
    const auto assets = base_ / "assets";
    if (!keepData) std::filesystem::remove_all(data);
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(data);
    const bool ownFolder = ownStages && ownStageFiles.empty();
    if (!ownFolder) std::filesystem::create_directories(assets / "_StageDatas");
    std::filesystem::create_directories(assets / "_Fixtures");
    previousRoot_ = eng::Resources::Root();
    for (const auto& entry : std::filesystem::directory_iterator(previousRoot_))
      if (ownFolder || entry.path().filename() != "_StageDatas")
        std::filesystem::create_directory_symlink(std::filesystem::absolute(entry.path()),
                                                  assets / entry.path().filename());
    if (ownStages && !ownFolder) {
      for (const auto& entry : std::filesystem::directory_iterator(previousRoot_ / "_StageDatas"))
        if (!ownStageFiles.contains("_StageDatas/" + entry.path().filename().string()))
          std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                          assets / "_StageDatas" / entry.path().filename());
      for (const auto& [path, text] : ownStageFiles) {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        if (folder != "_StageDatas" && folder != "_Fixtures")
          throw std::invalid_argument(path + " would be written through a link into the game's assets");
        if (text.empty()) continue;  // an empty text leaves the game's file out
        std::ofstream(assets / path) << text;
      }
    }
    std::ofstream(assets / (std::string(kFixtureBoss) + ".json"))
        << R"({"$type": "ObjectTemplate", "root": {"name": "fixture_boss"}})";
    for (const FixtureStage& s : stages) {
      char name[64];
      std::snprintf(name, sizeof name, "StageData%02d_N.json", s.stage);
      const std::string boss = s.bossFrame > 0 ? kFixtureBoss : "";
      std::ofstream(assets / "_StageDatas" / name)
          << R"({"$type": "StageData", "stageProfiles": )" << s.profiles << R"(, "finalBoss": {"template": ")" << boss
          << R"(", "barrageTemplate": ")" << boss << R"(", "startFrame": )" << s.bossFrame << R"(}, "bgmName": ")"
          << s.bgm << R"(", "bgSceneName": ")" << s.bgScene << R"("})";
    }
    eng::Resources::SetRoot(assets);
    eng::Resources::Clear();
    eng::Files::OverrideDataRoot(data.string());
    eng::PlayerPrefs::Reload();

    engine = std::make_unique<eng::EngineTestScope>();
    ResetInputStateForTest();
    InputSettings::inputSource = InputSourceType::Keyboard;
    testing::ResetBootManagers();
    // Bare stage rigs leave the replay manager without its file store.
    ReplayManager::GetInstance().Reset();
    ReplayManager::GetInstance().SetReplayWriter(ReplayManager::FileStoreWriter());
    GameContext::isPracticeMode = false;
    GameContext::gameRank = GameRank::Normal;
    PlayerStatus::character = PlayerCharacter::Velda;
    if (!ownStages)
      GameController::makeBossSpawnTask = [](const StageBossInfo& boss, bool final,
                                             const StageBossLSCInfo*) -> std::shared_ptr<LogicTask> {
        if (!final) return nullptr;
        return LogicTask::Create<FixtureBossTask>(boss.startFrame, kBossFight);
      };
    else if (!ownFolder)
      GameController::makeBossSpawnTask = [](const StageBossInfo& boss, bool final,
                                             const StageBossLSCInfo* lastSpell) -> std::shared_ptr<LogicTask> {
        if (final && boss.templatePath == kFixtureBoss)
          return LogicTask::Create<FixtureBossTask>(boss.startFrame, kBossFight);
        return GameController::MakeBossSpawnTask(boss, final, lastSpell);
      };
    RegisterGameTypes();
    BootScenes::Register();
    BootScenes::StartBoot(BootScenes::BuildPersistentObject());
    booted = engine->FramesUntil([] { return GameContext::bootComplete; }, 60 * 10);
    keys = std::make_unique<eng::ScriptedInput>();
  }

  ~WholeRunRig() {
    keys.reset();
    engine.reset();
    GameController::makeBossSpawnTask = nullptr;
    GameContext::bootComplete = false;
    GameContext::bossFightActive = false;
    GameContext::debugInvincible = false;
    ResetInputStateForTest();
    PlayerStatus::ResetForNewRun();
    eng::Resources::SetRoot(previousRoot_);
    eng::Resources::Clear();
    eng::Files::OverrideDataRoot({});
    eng::PlayerPrefs::Reload();
    std::filesystem::remove_all(base_ / "assets");
    std::error_code kept;  // the data folder stays for a later rig of this process
    std::filesystem::remove(base_, kept);
  }

  void RemoveData() { std::filesystem::remove_all(base_ / "data"); }

  UIMgr& Ui() { return *UIMgr::PeekInstance(); }
  GameManager& Manager() { return *GameManager::PeekInstance(); }
  PlayerSaveStore& Store() { return DataManager::GetInstance()->GetPlayerSaveStore(); }
  GameController* Controller() { return GameController::GetInstance(); }
  bool AtTitle() {
    auto* title = Ui().GetPanel<Qvn_Panel_MainMenu>();
    return title && title->IsShowing() && GameController::GetInstance() == nullptr;
  }
  bool Playing(std::int32_t stage) {
    GameController* c = Controller();
    return c && c->GetStageId() == stage && c->GetState() == GameControllerState::Play;
  }

  // Holds exactly the keys of the ReplayKey bits from the coming frame on.
  void HoldKeys(std::int32_t bits) {
    const std::pair<ReplayKey, eng::KeyCode> map[] = {{ReplayKey::KeyLeft, eng::KeyCode::LeftArrow},
                                                      {ReplayKey::KeyRight, eng::KeyCode::RightArrow},
                                                      {ReplayKey::KeyUp, eng::KeyCode::UpArrow},
                                                      {ReplayKey::KeyDown, eng::KeyCode::DownArrow},
                                                      {ReplayKey::KeyZ, eng::KeyCode::Z},
                                                      {ReplayKey::KeyX, eng::KeyCode::X},
                                                      {ReplayKey::KeyShift, eng::KeyCode::LeftShift},
                                                      {ReplayKey::KeyCtrl, eng::KeyCode::LeftControl}};
    for (const auto& [bit, code] : map) {
      const bool on = (bits & static_cast<std::int32_t>(bit)) != 0;
      const bool was = (held_ & static_cast<std::int32_t>(bit)) != 0;
      if (on && !was) keys->PressKey(code);
      if (!on && was) keys->ReleaseKey(code);
    }
    held_ = bits;
  }

  std::unique_ptr<eng::EngineTestScope> engine;
  std::unique_ptr<eng::ScriptedInput> keys;
  bool booted = false;

 private:
  std::filesystem::path base_;
  std::filesystem::path previousRoot_;
  std::int32_t held_ = 0;
};

// The ending of a run waits for Z after each line is typed: presses Z on
// every line up to the last, which ends it. False when a line did not come
// to wait within `frames`.
inline bool PressZThroughTheEnding(eng::EngineTestScope& engine, eng::ScriptedInput& keys, int frames) {
  for (;;) {
    const bool waiting = engine.FramesUntil(
        [] {
          const EDController* ed = EDController::GetInstance();
          return ed && ed->State() == EDController::EDState::TextFinish;
        },
        frames);
    if (!waiting) return false;
    testing::TapKey(engine, keys, eng::KeyCode::Z);
    const EDController* ed = EDController::GetInstance();
    if (!ed || ed->State() == EDController::EDState::WaitEnd || ed->State() == EDController::EDState::None) return true;
  }
}

}  // namespace qv
