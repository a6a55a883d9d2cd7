// The run start and the stage load: the character's plane, the stage data,
// its background scene, music and dialogs, then the stage start.

#include <memory>

#include "actors/boss_common_base.h"
#include "barrage/my_plane_factory.h"
#include "data/profiles.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "flow/game_controller.h"
#include "flow/stage_resource_mgr.h"
#include "presentation/background_scene.h"
#include "presentation/hud.h"
#include "presentation/sound_mgr.h"
#include "presentation/ui_mgr.h"
#include "stages/stage_table.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_run.h"
#include "stg/my_plane_object.h"
#include "stg/player_status.h"

namespace qv {

namespace {

// The stand-in when a test installed one, else the play scene's manager.
bool StandIn() { return static_cast<bool>(StageBackgroundLink::exists); }

bool BackgroundManagerExists() {
  return StandIn() ? StageBackgroundLink::exists() : BackgroundManager::GetInstance() != nullptr;
}

bool BackgroundIdle() {
  if (StandIn()) return !StageBackgroundLink::isIdle || StageBackgroundLink::isIdle();
  BackgroundManager* manager = BackgroundManager::GetInstance();
  return !manager || manager->IsIdle();
}

// False when nothing could take the request.
bool RequestBackground(const std::string& loadScene, std::function<void()> done) {
  if (StandIn()) {
    if (!loadScene.empty() && StageBackgroundLink::load)
      StageBackgroundLink::load(loadScene, std::move(done));
    else if (loadScene.empty() && StageBackgroundLink::unload)
      StageBackgroundLink::unload(std::move(done));
    else
      return false;
    return true;
  }
  BackgroundManager* manager = BackgroundManager::GetInstance();
  if (!manager) return false;
  if (loadScene.empty())
    manager->UnloadBackgroundScene(std::move(done));
  else
    manager->LoadBackgroundScene(loadScene, std::move(done));
  return true;
}

// The music of the boss a template carries, read from an inactive copy so
// nothing of it wakes; empty when it carries no boss.
std::string BossMusicOf(const TemplatePath& path) {
  auto tpl = eng::Resources::Load<eng::ObjectTemplate>(path);
  if (!tpl) return {};
  eng::GameObject* holder = eng::GameObject::Create("BossMusicProbe");
  // Must come before Instantiate: the copy is created under this holder and is inactive only
  // because its parent already is.
  holder->SetActive(false);
  eng::GameObject* copy = tpl->Instantiate(holder->GetTransform());
  std::string name;
  if (auto* boss = copy ? copy->GetComponent<BossCommonBase>() : nullptr) name = boss->m_BGMName;
  // Takes the copy down with the holder at once. The name was copied into a string of its own
  // before this.
  eng::DestroyImmediate(holder);
  return name;
}

}  // namespace

// Prepares the plane's assets, runs the whole stage load, and creates the plane only when the
// stage has really started.
eng::Routine GameController::RunStartRoutine(std::int32_t stageId, std::int32_t startFrame) {
  SetStageId(stageId);
  eng::Ref<GameController> self = this;
  // Read once, so the plane created after the waits is the one that was loaded before them.
  const PlayerCharacter character = PlayerStatus::character;
  // Compared after the wait: if it was 4 here and is 5 then, the stage was stopped meanwhile and
  // this run must not go on.
  const std::uint32_t stops = stops_;
  if (MyPlaneFactory* planes = GameContext::myPlaneFactory) co_await planes->LoadPlane(character);
  if (!self.Get() || stops_ != stops) co_return;
  co_await LoadStageRoutine(true, startFrame);
  // LoadStageRoutine does not report how it ended, so the state tells: anything but Play means it
  // was stopped or found no stage data, and no plane is wanted.
  if (!self.Get() || state_ != GameControllerState::Play) co_return;
  MyPlaneFactory* planes = GameContext::myPlaneFactory;
  MyPlaneObject* plane = planes ? planes->CreatePlane(character, StgConstants::DefaultPlayerPosition) : nullptr;
  if (!plane) {
    eng::Log::Error("GameController: no plane for character {0}; the run has no player", static_cast<int>(character));
    co_return;
  }
  plane->Spawn();
  // Comes after Spawn, so a recorded start position replaces the default one the plane was created
  // at.
  MovePlayerToSnapshotPosition();
}

eng::Routine GameController::LoadStageRoutine(bool runStart, std::int32_t startFrame) {
  SetState(GameControllerState::LoadingStage);
  eng::Ref<GameController> self = this;
  // A stage stop (restart, return to the title) during any wait ends the
  // load: the scene it would start on is about to go.
  const std::uint32_t stops = stops_;
  // The Ref is tested first because the other two tests read members of the controller, which may
  // no longer exist after a wait.
  auto stopped = [&] { return !self.Get() || stops_ != stops || state_ == GameControllerState::None; };
  std::shared_ptr<StageData> data;
  if (const auto path = StageTable::DataPath(GameContext::gameRank, stageId_)) {
    auto request = eng::Resources::LoadAsync<StageData>(*path);
    co_await request;
    data = request->Get();
  }
  // Tested before the missing-data case, so a stopped load does not open the menu over the scene
  // that replaces it.
  if (stopped()) co_return;
  if (!data) {
    // The end of the content, not an error.
    SetState(GameControllerState::LoadingStage_NoMoreStage);
    UIMgr* ui = UIMgr::PeekInstance();
    if (Panel_PlayUI* hud = ui ? ui->GetPanel<Panel_PlayUI>() : nullptr) hud->OpenToBeContinueMenu();
    co_return;
  }
  SetStageData(data);
  // The check is needed because WaitBackgroundRoutine takes an empty name as a request to unload.
  if (!data->bgSceneName.empty()) {
    co_await WaitBackgroundRoutine(data->bgSceneName);
    if (stopped()) co_return;
  }
  if (SoundMgr* sound = SoundMgr::GetInstance()) {
    co_await sound->PreloadBGM(BGMChannel::Stage, data->bgmName);
    if (stopped()) co_return;
    // The boss track is named in the boss template, not in the stage data, so it has to be read
    // from there before it can be preloaded.
    if (data->finalBoss.IsSet())
      if (std::string bossMusic = BossMusicOf(data->finalBoss.templatePath); !bossMusic.empty())
        if ((sound = SoundMgr::GetInstance())) {
          co_await sound->PreloadBGM(BGMChannel::Boss, bossMusic);
          if (stopped()) co_return;
        }
  }
  if (StageResourceMgr* cache = StageResourceMgr::GetInstance()) {
    co_await cache->Preload(DialogProfileLocator::StagePreloadPaths(stageId_, GameContext::GetCurrentPlaneType()));
    if (stopped()) co_return;
  }
  SetState(GameControllerState::LoadStageFinish);
  OnStageStart(runStart, startFrame);
}

// Waits until the manager is idle, sends the request, then waits for its callback. The name is
// taken by value because the routine outlives the caller's argument, which may be a temporary.
eng::Routine GameController::WaitBackgroundRoutine(std::string loadScene) {
  const bool loading = !loadScene.empty();
  auto missing = [&] {
    if (BackgroundManagerExists()) return false;
    if (loading)
      eng::Log::Warn("GameController: no background manager; the background scene \"{0}\" is not loaded", loadScene);
    else
      eng::Log::Warn("GameController: no background manager; no background scene to unload");
    return true;
  };
  if (missing()) co_return;
  while (!BackgroundIdle()) {
    co_await eng::NextFrame{};
    if (missing()) co_return;
  }
  // Shared with the callback, which may still arrive after this routine has given up and returned.
  auto done = std::make_shared<bool>(false);
  // A refused request never calls back, so waiting on the flag would not end.
  if (!RequestBackground(loadScene, [done] { *done = true; })) co_return;
  // A manager that goes away meanwhile never calls back.
  while (!*done) {
    co_await eng::NextFrame{};
    // The flag is tested first: a request that has finished gives no warning even if the manager
    // is gone by now.
    if (!*done && missing()) co_return;
  }
}

}  // namespace qv
