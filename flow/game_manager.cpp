/*
 * Moves the game between the title, a run and a replay, with routines that keep a loading panel up
 * across the scene changes. Start, replay and restart all meet in BeginRun, which resets the
 * player's status, applies the settings or the recorded ones, and hands over to the play scene's
 * GameController. They share replay_: when set, the run is a playback; when empty, the run is
 * recorded. It survives a restart and is dropped on the way back to the title.
 */
#include "flow/game_manager.h"

#include <algorithm>
#include <memory>

#include "core/game_system.h"
#include "core/main_loop.h"
#include "data/data_manager.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "flow/data_loader.h"
#include "flow/game_controller.h"
#include "flow/play_field.h"
#include "flow/replay_manager.h"
#include "flow/scene_mgr.h"
#include "flow/stage_resource_mgr.h"
#include "menus/panel_virtual_button.h"
#include "menus/run_panels.h"
#include "presentation/hud.h"
#include "presentation/hud_links.h"
#include "presentation/loading_panels.h"
#include "presentation/sound_mgr.h"
#include "presentation/ui_mgr.h"
#include "stg/game_context_app.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_replay.h"
#include "stg/game_context_run.h"
#include "stg/player_status.h"

namespace qv {

namespace {

UIMgr* Panels() { return UIMgr::PeekInstance(); }

PlayerSaveStore* SaveStore() {
  DataManager* data = DataManager::PeekInstance();
  return data ? &data->GetPlayerSaveStore() : nullptr;
}

}  // namespace

void GameManager::OnInit() {
  GameSystem::GetInstance();
  MainLoop::GetInstance();
  if (SDKManager* sdk = SDKManager::GetInstance()) sdk->Init();
  if (UIMgr* ui = Panels()) ui->ShowPanel<Panel_StartupLoading>();
  // The in-game menus ask the run flow through these.
  restartHandler_ = HudLinks::restartGame.Add([this] { RestartGame(); });
  // The ids are kept so that OnDestroy can take the handlers out again.
  titleHandler_ = HudLinks::returnToTitle.Add([this] { ReturnToTitle(); });
  // Looks the controller up at each call, because it exists only in the play scene while this
  // manager outlives it.
  continueHandler_ = HudLinks::continueGame.Add([] {
    if (GameController* controller = GameController::GetInstance()) controller->ContinueGame();
  });
}

// The restart and title handlers hold `this`, so they must be removed before the object goes, or a
// later menu call would reach a destroyed manager.
void GameManager::OnDestroy() {
  HudLinks::restartGame.Remove(restartHandler_);
  HudLinks::returnToTitle.Remove(titleHandler_);
  HudLinks::continueGame.Remove(continueHandler_);
  SceneSingleton<GameManager>::OnDestroy();
}

void GameManager::Start() { StartRoutine(BootRoutine()); }

eng::Routine GameManager::BootRoutine() {
  const double t0 = eng::Time::RealtimeSinceStartup();
  // The loader sits on the same game object. Without it the boot logs an error and still goes on
  // to the menu.
  if (auto* loader = GetGameObject()->GetComponent<DataLoader>()) {
    co_await loader->LoadAndWaitRoutine(false);
  } else {
    eng::Log::Error("GameManager: no DataLoader beside the game manager; nothing was loaded");
  }
  if (SceneMgr* scenes = SceneMgr::GetInstance()) co_await scenes->LoadSceneRoutine("Main", eng::LoadSceneMode::Single);
  co_await eng::NextFrame{};
  const double elapsed = eng::Time::RealtimeSinceStartup() - t0;
  // Fills up the rest of the minimum time: if loading took half a second, the wait is
  // kMinBootSeconds less 0.5. A slower boot does not wait at all.
  if (elapsed < kMinBootSeconds) co_await eng::WaitRealSeconds{static_cast<float>(kMinBootSeconds - elapsed)};
  GameContext::bootComplete = true;
  bootDone_ = true;
  // The menu is up before the startup panel begins to fade, so the fade uncovers it.
  ShowMainMenu();
  if (UIMgr* ui = Panels())
    if (auto* startup = ui->GetPanel<Panel_StartupLoading>()) startup->FadeOutAndDestroy();
}

void GameManager::ShowMainMenu() {
  if (UIMgr* ui = Panels()) ui->ShowPanel<Qvn_Panel_MainMenu>();
}

void GameManager::HideMainMenu() {
  if (UIMgr* ui = Panels()) ui->HidePanel<Qvn_Panel_MainMenu>();
}

void GameManager::ShowVirtualButtons() {
  if (InputSettings::inputSource != InputSourceType::VirtualButton) return;
  if (UIMgr* ui = Panels()) ui->ShowPanel<Panel_VirtualButton>();
}

void GameManager::HideVirtualButtons() {
  if (InputSettings::inputSource != InputSourceType::VirtualButton) return;
  if (UIMgr* ui = Panels()) ui->HidePanel<Panel_VirtualButton>();
}

// Leaves replay_ as it is, so a normal start relies on the return to the title having emptied it.
void GameManager::StartGame() { StartRoutine(StartGameRoutine(std::nullopt)); }
void GameManager::StartReplay(const std::string& fileName) { StartRoutine(StartGameRoutine(fileName)); }
void GameManager::RestartGame() { StartRoutine(RestartRoutine()); }
void GameManager::ReturnToTitle() { StartRoutine(ReturnToTitleRoutine()); }

// Takes the player's own settings. It must run before SetupReplayMode, which overwrites the move
// control and the auto spell with the recorded values.
void GameManager::ApplyInputSettings() {
  if (InputSettings::inputSource == InputSourceType::VirtualButton)
    GameContext::moveControl =
        InputSettings::touchMoveMode == TouchMoveMode::TouchPad ? MoveControlType::Touchpad : MoveControlType::Joystick;
  else
    GameContext::moveControl = MoveControlType::Keyboard;
  PlayerSaveStore* store = SaveStore();
  // Off when there is no save store.
  GameContext::autoPreDeadSpell = store && store->IsAutoSpellEnabled();
}

void GameManager::SetupReplayMode(std::int32_t startStage) {
  ReplayManager& replays = ReplayManager::GetInstance();
  // No replay held means the run is played for real, so recording starts and the settings already
  // applied stay in force.
  if (!replay_) {
    replays.StartRecording();
    return;
  }
  const auto& stages = replay_->stageDatas;
  auto first =
      std::find_if(stages.begin(), stages.end(), [&](const StageReplayData& s) { return s.stageID == startStage; });
  // Playback gets all recorded stages, while only the start stage's snapshot is restored below.
  replays.StartPlayback(stages);
  if (first != stages.end()) PlayerStatus::RestoreSnapshot(&first->startPlayData);
  // Set after the snapshot, so the replay's plane wins over whatever the snapshot restored.
  PlayerStatus::character = replay_->planeType;
  GameContext::moveControl = replay_->inputSourceType;
  GameContext::autoPreDeadSpell = replay_->autoPreDeadSpell;
  // The rank selects the stage data, so it has to be in place before BeginRun calls
  // RunStartRoutine.
  GameContext::gameRank = replay_->gameRank;
  GameContext::isPracticeMode = replay_->isPracticeMode;
  GameContext::practiceMode = replay_->practiceMode;
}

eng::Routine GameManager::LoadReplayRoutine(std::string fileName) {
  // Emptied first, so any failure, including a missing data manager, leaves it empty.
  // StartGameRoutine takes that as the sign to give up.
  replay_.reset();
  DataManager* data = DataManager::PeekInstance();
  if (!data) co_return;
  // Turned true even if the load brings no replay or this manager is gone, so the wait ends with
  // the callback, not with success.
  auto done = std::make_shared<bool>(false);
  eng::Ref<GameManager> self = this;
  data->GetReplayFileStore().LoadReplayAsync(fileName, [self, done](std::optional<ReplayInfo> info) {
    if (GameManager* m = self.Get()) m->replay_ = std::move(info);
    *done = true;
  });
  while (!*done) co_await eng::NextFrame{};
}

eng::Routine GameManager::AbandonReplayStart() {
  // Nothing to play: the play scene goes and the title comes back.
  replay_.reset();
  ReplayManager::GetInstance().Reset();
  if (SceneMgr* scenes = SceneMgr::GetInstance()) co_await scenes->LoadSceneRoutine("Main", eng::LoadSceneMode::Single);
  ShowMainMenu();
  if (UIMgr* ui = Panels()) ui->HidePanel<Panel_Loading>();
}

// The outcome comes back through `ok`, which lives in the calling routine; that routine awaits
// this one, so the reference stays valid. On false the caller must run AbandonReplayStart.
eng::Routine GameManager::BeginRun(bool firstStart, bool& ok) {
  ok = true;
  if (replay_) {
    const auto& stages = replay_->stageDatas;
    // Checked before anything is reset: a replay holding stages 1 to 3 cannot start at stage 4, as
    // there would be no snapshot to begin from.
    const bool recorded = std::any_of(stages.begin(), stages.end(),
                                      [](const StageReplayData& s) { return s.stageID == GameContext::startStage; });
    if (!recorded) {
      eng::Log::Error("GameManager: the replay has no record of stage {0}; back to the title", GameContext::startStage);
      ok = false;
      co_return;
    }
  }
  // The order matters: a clean status first, then the player's settings, then the replay's values
  // over both.
  PlayerStatus::ResetForNewRun();
  ApplyInputSettings();
  SetupReplayMode(GameContext::startStage);
  if (GameController* controller = GameController::GetInstance())
    co_await controller->RunStartRoutine(GameContext::startStage, 0);
  else
    eng::Log::Error("GameManager: the play scene has no GameController");
  if (UIMgr* ui = Panels()) {
    ui->ShowPanel<Panel_PlayUI>();
    ui->HidePanel<Panel_Loading>();
  }
  ShowVirtualButtons();
  // Watching a replay does not count as a play.
  if (!GameContext::isReplay)
    if (PlayerSaveStore* store = SaveStore()) {
      store->AddPlayCount(PlayerStatus::character, GameContext::gameRank);
      // A restart adds to the play count but does not begin the time count again, since only the
      // return to the title ends it.
      if (firstStart) store->BeginPlayTimeCount(PlayerStatus::character, GameContext::gameRank);
    }
}

// A replay file is read before the play scene is loaded, so a bad file is turned away without
// starting a run.
eng::Routine GameManager::StartGameRoutine(std::optional<std::string> replayName) {
  if (UIMgr* ui = Panels()) ui->ShowPanel<Panel_Loading>();
  HideMainMenu();
  co_await eng::NextFrame{};
  if (replayName) {
    co_await LoadReplayRoutine(*replayName);
    // The store has logged why; the title comes back.
    if (!replay_) {
      co_await AbandonReplayStart();
      co_return;
    }
  }
  if (SceneMgr* scenes = SceneMgr::GetInstance()) co_await scenes->LoadSceneRoutine("Game", eng::LoadSceneMode::Single);
  co_await eng::NextFrame{};
  co_await eng::Resources::UnloadUnused();
  bool ok = true;
  co_await BeginRun(true, ok);
  if (!ok) co_await AbandonReplayStart();
}

void GameManager::EmptyPools() {
  // Does nothing when the loader or its factories are missing. The callers run it only after the
  // play scene has been replaced.
  if (auto* loader = GetGameObject()->GetComponent<DataLoader>())
    if (FactorySet* f = loader->Factories()) f->ClearPools();
}

eng::Routine GameManager::RestartRoutine() {
  HideVirtualButtons();
  if (UIMgr* ui = Panels()) {
    ui->ShowPanel<Panel_Loading>();
    ui->HidePanel<Panel_PlayUI>();
  }
  // Stops the stage before the scene goes, so a stage load still waiting sees the stop and ends
  // instead of starting in the new scene.
  if (GameController* controller = GameController::GetInstance()) controller->StopStage();
  SceneMgr* scenes = SceneMgr::GetInstance();
  // The play scene is replaced by an empty one first, so the pools and the replay manager are
  // cleared between the old stage and the new.
  if (scenes) co_await scenes->LoadSceneRoutine("Empty", eng::LoadSceneMode::Single);
  co_await eng::NextFrame{};
  EmptyPools();
  // Only the manager's state is reset; replay_ is kept, so restarting a replay plays it again from
  // its start stage.
  ReplayManager::GetInstance().Reset();
  co_await eng::NextFrame{};
  if (scenes) co_await scenes->LoadSceneRoutine("Game", eng::LoadSceneMode::Single);
  co_await eng::NextFrame{};
  bool ok = true;
  co_await BeginRun(false, ok);
  if (!ok) co_await AbandonReplayStart();
}

eng::Routine GameManager::ReturnToTitleRoutine() {
  HideVirtualButtons();
  if (UIMgr* ui = Panels()) {
    ui->ShowPanel<Panel_Loading>();
    ui->HidePanel<Panel_PlayUI>();
  }
  if (GameController* controller = GameController::GetInstance()) controller->StopStage();
  // Ended before SaveAll below, so the play time of this run is in what is saved.
  if (PlayerSaveStore* store = SaveStore()) store->EndPlayTimeCount();
  if (SceneMgr* scenes = SceneMgr::GetInstance()) co_await scenes->LoadSceneRoutine("Main", eng::LoadSceneMode::Single);
  co_await eng::NextFrame{};
  // From here the run's leftovers are cleared, after the main scene has taken the play scene's
  // place.
  EmptyPools();
  if (GameContext::barrageCompiler) GameContext::barrageCompiler->ClearCache();
  if (SoundMgr* sound = SoundMgr::GetInstance()) sound->ClearBGMClipCache();
  if (StageResourceMgr* cache = StageResourceMgr::GetInstance()) cache->Clear();
  ReplayManager::GetInstance().Reset();
  // Dropped here so that the next StartGame records a new run instead of playing this replay.
  replay_.reset();
  co_await eng::NextFrame{};
  if (DataManager* data = DataManager::PeekInstance()) data->SaveAll();
  co_await eng::Resources::UnloadUnused();
  // Shown before the loading panel is hidden, so the menu is already there when the cover goes.
  ShowMainMenu();
  if (UIMgr* ui = Panels()) ui->HidePanel<Panel_Loading>();
}

}  // namespace qv
