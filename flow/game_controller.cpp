/*
 * Runs a stage from its start to its stop and keeps the shared context in step with it.
 * OnStageStart compiles the stage's barrages, resets clock, ids and random seed, and then starts
 * emitters, boss tasks, title, music and background before announcing the stage. While it plays,
 * the hooks and the plane's death event installed in Awake lead back into this class. StopStage
 * halts clock, director and sound. The controller held in instance_ is the one whose state and
 * stage id are mirrored into GameContext.
 */
#include "flow/game_controller.h"

#include <random>

#include "barrage/barrage_compiler.h"
#include "barrage/emitter_factory.h"
#include "barrage/emitter_object_cs.h"
#include "barrage/stage_flow_tasks.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "flow/replay_manager.h"
#include "flow/stage_director.h"
#include "presentation/background_masks.h"
#include "presentation/background_scene.h"
#include "presentation/bg_ctrl_base.h"
#include "presentation/sound_mgr.h"
#include "stages/stage_table.h"
#include "stg/base_object.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_published.h"
#include "stg/game_context_stage.h"
#include "stg/game_events.h"
#include "stg/game_input.h"
#include "stg/my_plane_object.h"
#include "stg/player_status.h"
#include "stg/sorting_order_counter.h"
#include "stg/stg_random.h"
#include "stg/time_controller.h"

namespace qv {

namespace {

// Seeds come from outside the gameplay generator, one per stage start.
std::int32_t FreshSeed() {
  // The engine is seeded once per process and then advances with each call. Both ends of the range
  // can come up. Drawing from StgRandom instead would make the new seed depend on the gameplay
  // before it.
  static std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<std::int32_t> dist(-9'999'999, 9'999'998);
  return dist(engine);
}

}  // namespace

// Takes over as the current controller and publishes its state and stage id at once, so readers of
// GameContext do not see values from an earlier one. The hooks go through GetInstance, not through
// this, and do nothing when no controller is left.
void GameController::Awake() {
  instance_ = this;
  GameContext::stageState = state_;
  GameContext::controllerStageId = stageId_;
  // The stage-flow tasks and the plane reach the sequence through these.
  StageFlowHooks::gameOver = [] {
    if (GameController* c = GetInstance()) c->OnGameOver();
  };
  StageFlowHooks::stageClear = [] {
    if (GameController* c = GetInstance()) c->OnStageClear();
  };
  // This handler captures this, so the returned handle is kept for OnDestroy to remove it.
  planeDiedHandler_ = MyPlaneObject::PlaneDied.Add([this](const PlaneDeathArgs& death) { OnPlaneDied(death); });
}

void GameController::Start() {
  // The play-area marker is a layout aid, never seen.
  if (ScreenAreaMark* mark = ScreenAreaMark::GetInstance()) mark->Hide();
  if (BackgroundMask* mask = BackgroundMask::GetInstance()) mask->ShowFull();
}

void GameController::OnDestroy() {
  MyPlaneObject::PlaneDied.Remove(planeDiedHandler_);
  // The shared state is cleared only by the current controller. If a newer one has already taken
  // over in its Awake, destroying the older one leaves the newer one's hooks and state alone.
  if (instance_.Get() != this) return;
  instance_.Reset();
  GameContext::stageState = GameControllerState::None;
  StageFlowHooks::gameOver = nullptr;
  StageFlowHooks::stageClear = nullptr;
  GameContext::controllerStageId.reset();
}

// Runs on each plane death: the last one starts the game over task, others a respawn task for the
// same character after kMissRespawnFrame. Without a logic task registry there is nothing to run
// them, so the death is ignored here.
void GameController::OnPlaneDied(const PlaneDeathArgs& death) {
  if (!StageRegistry::LogicTasks()) return;
  if (death.gameOver)
    LogicTask::Create<GameOverTask>()->Start();
  else
    LogicTask::Create<PlayerRespawnTask>(death.character, kMissRespawnFrame, PlayerRespawnReason::Miss)->Start();
}

// The id is always stored, but published only by the current controller. SetState follows the same
// rule.
void GameController::SetStageId(std::int32_t stageId) {
  stageId_ = stageId;
  if (instance_.Get() == this) GameContext::controllerStageId = stageId;
}

void GameController::SetState(GameControllerState state) {
  state_ = state;
  if (instance_.Get() == this) GameContext::stageState = state;
}

// Returns null both when the table has no entry for this rank and stage and when the asset does
// not load.
std::shared_ptr<StageData> GameController::LoadStageData(GameRank rank, std::int32_t stageId) {
  const auto path = StageTable::DataPath(rank, stageId);
  if (!path) return nullptr;
  return eng::Resources::Load<StageData>(*path);
}

int GameController::StartStageEmitters(const StageData& data, std::int32_t startFrame) {
  BarrageCompiler* compiler = GameContext::barrageCompiler;
  if (!compiler) return 0;
  return StartStageEmitters(data, data.CompileProfiles(*compiler), startFrame);
}

// Starts each enabled root emitter of the compiled profiles and returns how many were started.
// Disabled roots and failed acquisitions are skipped without counting, so 0 can also mean that
// every root is disabled.
int GameController::StartStageEmitters(const StageData& data, const std::vector<StageData::CompiledProfile>& compiled,
                                       std::int32_t startFrame) {
  EmitterFactory* factory = GameContext::emitterFactory;
  if (!factory) return 0;
  int started = 0;
  for (const StageData::CompiledProfile& p : compiled) {
    for (const EmitterTemplate* root : p.barrage->rootEmitters) {
      if (!root->enable) continue;
      EmitterObject_CS* emitter = factory->AcquireStageEmitter();
      if (!emitter) continue;
      emitter->SetGroupId(p.groupId);
      emitter->startOffset = data.stageEmitterStartOffset;
      // Group, offset and setup are in place before Spawn. The clock is moved afterwards, and only
      // for a start partway into the stage.
      emitter->Setup(p.barrage->Share(root), root->posX, root->posY, true);
      emitter->Spawn();
      if (startFrame > 0) emitter->SetFrameTime(startFrame);
      ++started;
    }
  }
  return started;
}

// Does nothing outside replay mode, or when the plane or the recorded stage data is missing.
void GameController::MovePlayerToSnapshotPosition() {
  ReplayManager& replay = ReplayManager::GetInstance();
  if (replay.GetMode() != ReplayMode::Replay) return;
  MyPlaneObject* plane = GameContext::player.Get();
  const StageReplayData* played = replay.GetPlaybackStageData();
  if (!plane || !played) return;
  plane->GetTransform()->SetPosition(played->startPlayData.planePos);
}

// Starts the loaded stage at startFrame, where 0 is its beginning. The order matters: the field is
// cleared and the counters reset before anything new spawns, the seed and player position are set
// before emitters read them, and the Play state comes only after everything has started.
void GameController::OnStageStart(bool runStart, std::int32_t startFrame) {
  // Everything compiles before anything starts, so no stage is left half-started.
  std::vector<StageData::CompiledProfile> compiled;
  if (stageData_ && GameContext::barrageCompiler) compiled = stageData_->CompileProfiles(*GameContext::barrageCompiler);
  // A later stage starts on a clear field: shots still flying from the stage
  // before (frozen through the load) would give it a start its replay, which
  // may begin at this stage, cannot have.
  if (!runStart)
    if (StageDirector* director = GameContext::stageDirector.Get()) {
      ObjController& field = director->objController;
      field.ReleaseAllPlayerBullets();
      field.ReleaseAllBullets();
      field.ReleaseAllEmitters();
      field.ReleaseAllEnemies();
      field.ReleaseAllItems();
      field.ReleaseAllEffects();
    }
  // Both counters restart after the old objects are released and before the new ones spawn, so
  // numbering in a stage does not depend on what came before it.
  SortingOrderCounter::ResetAll();
  ObjectIdGenerator::Reset();
  PlayerStatus::SetBorderMaxForStage(stageId_, !runStart);
  if (StageDirector* director = GameContext::stageDirector.Get()) director->StartFrameCount(startFrame);
  ReplayManager& replay = ReplayManager::GetInstance();
  // Called before the playback data is read below, so the replay manager has moved to this stage
  // by then.
  replay.OnStageBegin();
  std::int32_t seed = 0;
  // Recorded data supplies both seed and plane position. Without it, even in replay mode, the seed
  // is the one fixed for tests or a fresh one.
  const StageReplayData* played = replay.GetMode() == ReplayMode::Replay ? replay.GetPlaybackStageData() : nullptr;
  if (played) {
    MovePlayerToSnapshotPosition();
    seed = played->randomSeed;
  } else {
    seed = recordingSeedForTests ? *recordingSeedForTests : FreshSeed();
  }
  StgRandom::SetSeed(seed);
  // Aimed numbers of the stage emitters read the player's position: where the
  // plane stands now, or where the run's plane will appear, never a position
  // left over from an earlier run.
  MyPlaneObject* plane = GameContext::player.Get();
  // Read after the move to the recorded position, so a replay aims its first shots at the same
  // spot as the recorded run.
  GameContext::playerPosition = plane ? plane->GetTransform()->GetPosition() : StgConstants::DefaultPlayerPosition;
  if (plane) plane->OnStageStart();
  PlayerStatus::spellcardEnabled = true;
  if (stageData_) {
    StartStageEmitters(*stageData_, compiled, startFrame);
    StartBossTasks(*stageData_, startFrame);
    if (!stageData_->stageTitle.templatePath.empty()) {
      if (auto tpl = eng::Resources::Load<eng::ObjectTemplate>(stageData_->stageTitle.templatePath)) {
        auto task = LogicTask::Create<DelayedTemplateSpawnTask>(tpl, stageData_->stageTitle.startFrame);
        task->Start();
        // A start partway in moves the task's clock as well: with startFrame 600, the title task
        // continues from frame 600 instead of counting up from 0.
        if (startFrame > 0) task->SetFrame(startFrame);
      }
    }
    if (SoundMgr* sound = SoundMgr::GetInstance(); sound && !stageData_->bgmName.empty()) {
      // Frames become seconds at 60 per second, so startFrame 90 begins the music 1.5 seconds in.
      // Frame sync is enabled after the track has been started on that channel.
      sound->PlayBGM(BGMChannel::Stage, stageData_->bgmName, false, static_cast<float>(startFrame) / 60.0f);
      sound->EnableFrameSync(BGMChannel::Stage);
    }
  }
  if (BackgroundMask* mask = BackgroundMask::GetInstance()) mask->FadeOut(kStageStartMaskFadeSeconds);
  if (BgCtrlBase* background = GameContext::backgroundScript.Get()) background->StartBackground(startFrame);
  SetState(GameControllerState::Play);
  GameInput::inputEnabled = true;
  // Sent last, so listeners find the Play state set, input enabled and the stage's emitters and
  // tasks already started.
  GameEvents::StageStart.Invoke({stageId_});
}

// Builds the default boss task, or returns null if the body or the life template is missing. The
// last spell is attached only to the final boss and only when its info is set.
std::shared_ptr<LogicTask> GameController::MakeBossSpawnTask(const StageBossInfo& boss, bool final,
                                                             const StageBossLSCInfo* lastSpell) {
  auto load = [](const TemplatePath& path) -> std::shared_ptr<const eng::ObjectTemplate> {
    return path.empty() ? nullptr : eng::Resources::Load<eng::ObjectTemplate>(path);
  };
  auto body = load(boss.templatePath);
  auto lifes = load(boss.barrageTemplate);
  if (!body || !lifes) return nullptr;  // the loader logged the path
  auto task = LogicTask::Create<BossSpawnTask>(body, lifes, boss.startFrame, final);
  if (final && lastSpell && lastSpell->IsSet())
    task->SetLastSpell(load(lastSpell->templatePath), load(lastSpell->barrageTemplate));
  return task;
}

// Uses makeBossSpawnTask when one is set and the default maker otherwise. A boss that is not set,
// or whose maker returns null, is skipped and not counted, so the result is 0, 1 or 2.
int GameController::StartBossTasks(const StageData& data, std::int32_t startFrame) {
  const BossSpawnTaskMaker& make = makeBossSpawnTask ? makeBossSpawnTask : BossSpawnTaskMaker(MakeBossSpawnTask);
  int started = 0;
  auto start = [&](const StageBossInfo& boss, bool final, const StageBossLSCInfo* lastSpell) {
    if (!boss.IsSet()) return;
    std::shared_ptr<LogicTask> task = make(boss, final, lastSpell);
    if (!task) return;
    task->Start();
    if (startFrame > 0) task->SetFrame(startFrame);
    ++started;
  };
  // The mid boss never gets a last spell; the final boss is handed the stage's entry even when
  // unset, and the maker checks it.
  start(data.midBoss, false, nullptr);
  start(data.finalBoss, true, &data.lscBoss);
  return started;
}

// Time effects are reset first, then clock, director and sound are stopped, each only if it
// exists. The state becomes None at the end, and stops_ counts the calls.
void GameController::StopStage() {
  ++stops_;
  if (TimeController* time = TimeController::PeekInstance()) time->ResetAll();
  if (StageDirector* director = GameContext::stageDirector.Get()) {
    director->StopFrameCount();
    director->Stop();
  }
  if (SoundMgr* sound = SoundMgr::GetInstance()) {
    sound->StopAllBGM(false);
    sound->ClearQueuedSE();
  }
  SetState(GameControllerState::None);
}

}  // namespace qv
