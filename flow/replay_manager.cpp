/*
 * Records a run's input frame by frame and plays it back. The manager's mode decides the path:
 * when recording, the recorder collects one stage's keys, vectors and hit frames, and the stage's
 * end turns them into a StageReplayData; when replaying, the player feeds such a record back
 * through ReplayInput. A run begins with StartRecording or StartPlayback, and each stage then goes
 * through OnStageBegin, its frames and OnStageEnd. SaveReplay closes a stage still open and writes
 * the whole list.
 */
#include "flow/replay_manager.h"

#include <algorithm>

#include "core/stg_util.h"
#include "data/data_manager.h"
#include "engine/app.h"
#include "engine/log.h"
#include "flow/game_controller.h"
#include "flow/stage_director.h"
#include "presentation/hud.h"
#include "presentation/ui_mgr.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_published.h"
#include "stg/game_context_replay.h"
#include "stg/game_context_run.h"
#include "stg/game_input.h"
#include "stg/logic_task.h"
#include "stg/my_plane_object.h"
#include "stg/player_status.h"
#include "stg/stg_random.h"

namespace qv {

namespace {

// Recording, playback and the finished record all ask this, so they agree on when a vector list
// exists. The switch in RecordFrame must name the same schemes.
bool HasMoveVectors(MoveControlType moveControl) {
  return moveControl == MoveControlType::Joystick || moveControl == MoveControlType::Touchpad;
}

// The replay file store of the data manager; installed in every manager.
bool WriteToReplayFileStore(std::int32_t slot, const ReplayInfo& info) {
  // Without a data manager this reports failure, so SaveReplay keeps the recording.
  DataManager* data = DataManager::GetInstance();
  return data && data->GetReplayFileStore().SaveReplay(slot, info);
}

std::int32_t CurrentStageId() {
  GameController* controller = GameController::GetInstance();
  return controller ? controller->GetStageId() : 0;
}

}  // namespace

// ---- ReplayRecorder ----

ReplayRecorder::ReplayRecorder() {
  keyBits.reserve(kInitialCapacity);
  moveVectors.reserve(kInitialCapacity);
}

// Packs the held keys into one number, one bit per key: left and Z held together give KeyLeft |
// KeyZ. The on-screen shoot key is added only for the schemes with move vectors.
std::int32_t ReplayRecorder::GetKeyBits() {
  std::int32_t bits = 0;
  auto add = [&bits](const KeyStateInfo& key, ReplayKey bit) {
    if (key.hasKey) bits |= static_cast<std::int32_t>(bit);
  };
  add(GameInput::keyLeft, ReplayKey::KeyLeft);
  add(GameInput::keyRight, ReplayKey::KeyRight);
  add(GameInput::keyUp, ReplayKey::KeyUp);
  add(GameInput::keyDown, ReplayKey::KeyDown);
  add(GameInput::keyZ, ReplayKey::KeyZ);
  add(GameInput::keyX, ReplayKey::KeyX);
  add(GameInput::keyC, ReplayKey::KeyC);
  add(GameInput::keyShift, ReplayKey::KeyShift);
  add(GameInput::keyCtrl, ReplayKey::KeyCtrl);
  add(GameInput::keyEsc, ReplayKey::KeyESC);
  if (HasMoveVectors(GameContext::moveControl)) add(GameInput::virtualKeyShoot, ReplayKey::VirtualKeyShoot);
  return bits;
}

void ReplayRecorder::RecordFrame() {
  // Exactly one entry per counted frame, so frame n lies at index n - 1, where FeedFrame looks for
  // it. The vector gets the same index as its keys.
  keyBits.push_back(GetKeyBits());
  switch (GameContext::moveControl) {
    case MoveControlType::Touchpad: moveVectors.push_back(GameInput::touchMoveVector); break;
    case MoveControlType::Joystick: moveVectors.push_back(GameInput::stickVector); break;
    default: break;
  }
}

void ReplayRecorder::Clear() {
  keyBits.clear();
  moveVectors.clear();
  hitFrames.clear();
}

// ---- ReplayPlayer ----

void ReplayPlayer::FeedFrame(std::int32_t frame) {
  const bool vectors = HasMoveVectors(GameContext::moveControl);
  // A stage without a record gets neutral input, so no key from an earlier frame stays down.
  if (!record_) {
    ReplayInput::SetKeyBits(0);
    if (vectors) ReplayInput::SetVector(0.0f, 0.0f);
    return;
  }
  // Stage frames count from 1; frame 0 gives -1 and falls to the neutral branch.
  const std::int64_t index = static_cast<std::int64_t>(frame) - 1;
  const auto& inputs = record_->inputs;
  bool reachedEnd = false;
  if (index < 0 || index >= static_cast<std::int64_t>(inputs.size())) {
    ReplayInput::SetKeyBits(0);
  } else {
    lastFedFrame_ = frame;
    ReplayInput::SetKeyBits(inputs[static_cast<std::size_t>(index)]);
    // With 600 inputs, frame 600 feeds index 599 and marks the end. Frame 601 is out of range, so
    // the end is not reported twice.
    reachedEnd = static_cast<std::size_t>(frame) == inputs.size();
  }
  if (vectors) {
    // The list may be absent or shorter than the key list; a missing entry feeds a zero vector.
    const auto& list = record_->joystickInputs;
    if (list && index >= 0 && index < static_cast<std::int64_t>(list->size())) {
      const SVector2& v = (*list)[static_cast<std::size_t>(index)];
      ReplayInput::SetVector(v.x, v.y);
    } else {
      ReplayInput::SetVector(0.0f, 0.0f);
    }
  }
  // Left until the vector is fed, so the last frame has its complete input.
  if (reachedEnd) ScheduleEndPrompt();
}

void ReplayPlayer::ClearInput() {
  ReplayInput::SetKeyBits(0);
  if (HasMoveVectors(GameContext::moveControl)) ReplayInput::SetVector(0.0f, 0.0f);
}

void ReplayPlayer::ScheduleEndPrompt() {
  if (!isLastStage_ || !endPromptEnabled_) return;
  // Trigger frame 1: the task's first tick comes later in this same stage
  // step, after the play-field objects, so the menu opens once the last
  // recorded frame has played and no step runs without recorded input.
  auto task = LogicTask::Create<DelayedActionTask>(1, &ReplayPlayer::ShowEndMenu);
  task->Start();
}

void ReplayPlayer::ShowEndMenu() {
  // Runs later from a task, when the panel may be gone, so it is looked up here and not kept.
  UIMgr* ui = UIMgr::PeekInstance();
  Panel_PlayUI* hud = ui ? ui->GetPanel<Panel_PlayUI>() : nullptr;
  if (!hud) {
    eng::Log::Warn("ReplayPlayer: ShowEndMenu(): no HUD panel; the replay ends without its menu");
    return;
  }
  hud->OpenPauseMenuWithoutResume();
}

// The record is not owned: it points into the manager's stageRecords_ and must be dropped before
// that list changes. Each new stage also arms the end prompt again.
void ReplayPlayer::SetStage(const StageReplayData* record, bool isLastStage) {
  record_ = record;
  isLastStage_ = isLastStage;
  endPromptEnabled_ = true;
}

void ReplayPlayer::ClearStage() {
  record_ = nullptr;
  lastFedFrame_ = 0;
}

// ---- ReplayManager ----

void ReplayManager::SetMode(ReplayMode mode) {
  // The GameContext flags mirror the mode, so the mode must change only through here. The hooks
  // stay installed in every mode; the functions they call check the mode themselves.
  mode_ = mode;
  GameContext::isReplay = mode == ReplayMode::Replay;
  GameContext::isRecordingReplay = mode == ReplayMode::Record;
  // The plane asks the running manager about hits.
  PlaneHitRecord::recordedHitThisFrame = [] { return GetInstance().RecordedHitThisFrame(); };
  PlaneHitRecord::recordHit = [] { GetInstance().RecordPlayerHit(); };
}

// Empty means the replay has no say and the contact is judged as usual; true or false is the
// recorded answer for this frame. With hits at frames 120 and 431, frame 120 gives true and 121
// gives false.
std::optional<bool> ReplayManager::RecordedHitThisFrame() const {
  if (mode_ != ReplayMode::Replay) return std::nullopt;
  const StageReplayData* record = player_.GetStageRecord();
  const StageDirector* director = GameContext::stageDirector.Get();
  if (!record || !director) return std::nullopt;
  // Every record this game writes carries its list, an empty one included:
  // an empty list lets no hit through; a record without one leaves contacts be.
  if (!record->playerHitFrames) return std::nullopt;
  const auto& frames = *record->playerHitFrames;
  return std::find(frames.begin(), frames.end(), director->GetFrame()) != frames.end();
}

ReplayManager::ReplayManager() : writer_(FileStoreWriter()) {}

ReplayManager::ReplayWriter ReplayManager::FileStoreWriter() { return WriteToReplayFileStore; }

void ReplayManager::StartRecording() {
  // Stages left from an earlier run would otherwise be saved together with this one.
  stageRecords_.clear();
  recorder_.Clear();
  startSnapshot_.reset();
  player_.ClearStage();
  SetMode(ReplayMode::Record);
  GameInput::ReleaseForRunStart();
}

void ReplayManager::StartPlayback(const std::vector<StageReplayData>& stages) {
  // Refused before anything is touched, so the mode and the records stay as they were.
  if (stages.empty()) {
    eng::Log::Warn("ReplayManager: StartPlayback(): the replay holds no stage; nothing to play");
    return;
  }
  // The player may still point into the old list, so it lets go before the assignment replaces the
  // elements.
  player_.ClearStage();
  stageRecords_ = stages;
  SetMode(ReplayMode::Replay);
  ReplayInput::ClearAll();
  GameInput::ReleaseForRunStart();
}

void ReplayManager::Reset() {
  SetMode(ReplayMode::None);
  recorder_.Clear();
  player_.ClearStage();
  stageRecords_.clear();
  startSnapshot_.reset();
}

void ReplayManager::OnStageBegin() {
  const std::int32_t stageId = CurrentStageId();
  if (mode_ == ReplayMode::Replay) {
    auto byId = [](std::int32_t id) { return [id](const StageReplayData& s) { return s.stageID == id; }; };
    auto it = std::find_if(stageRecords_.begin(), stageRecords_.end(), byId(stageId));
    // A stage is the last when the next id has no record: with stages 3, 4 and 5 that is stage 5.
    // With a gap, as in 1 and 3, stage 1 counts as last too.
    const bool last = std::none_of(stageRecords_.begin(), stageRecords_.end(), byId(stageId + 1));
    // The pointer stays valid because the list does not grow during playback. A stage that was not
    // recorded passes null and plays with neutral input.
    player_.SetStage(it != stageRecords_.end() ? &*it : nullptr, last);
  } else if (mode_ == ReplayMode::Record) {
    // Taken before the stage's play changes the status, and kept until FinishStageRecord stores it
    // as the state the stage started from.
    ReplayPlayerDataArchive snapshot = PlayerStatus::CreateSnapshot();
    MyPlaneObject* plane = GameContext::player.Get();
    snapshot.planePos = plane ? plane->GetTransform()->GetPosition() : StgConstants::DefaultPlayerPosition;
    startSnapshot_ = snapshot;
  }
}

void ReplayManager::OnStageFrame(std::int32_t frame) {
  if (mode_ == ReplayMode::Replay)
    player_.FeedFrame(frame);
  else if (mode_ == ReplayMode::Record)
    recorder_.RecordFrame();
}

void ReplayManager::OnIdleFrame() {
  // A replay feeds no keys to the steps the clock does not count, so a key
  // held into a stage's first step goes down there. The live keys must do
  // the same, or a bomb held across a stage start would fall in the replay
  // and not in the run (or the other way round).
  if (mode_ == ReplayMode::Replay)
    player_.ClearInput();
  else
    GameInput::LatchReleased();
}

void ReplayManager::RecordPlayerHit() {
  if (mode_ != ReplayMode::Record) return;
  StageDirector* director = GameContext::stageDirector.Get();
  if (!director) return;  // no stage, no hit to replay
  // Uses the director's frame, the same clock RecordedHitThisFrame compares with.
  recorder_.RecordHit(director->GetFrame());
}

void ReplayManager::OnStageEnd() {
  if (mode_ == ReplayMode::Replay)
    player_.ClearStage();
  else if (mode_ == ReplayMode::Record)
    FinishStageRecord();
}

void ReplayManager::DisableEndPrompt() {
  if (mode_ == ReplayMode::Replay) player_.DisableEndPrompt();
}

void ReplayManager::FinishStageRecord() {
  // Makes a second call harmless: after OnStageEnd the recorder is empty, so SaveReplay adds no
  // duplicate, while a save in mid-stage still stores the part played.
  if (!recorder_.HasFrames()) return;
  StageReplayData record;
  // Stage id, seed and score are read now, not at the stage's start, so this must run before the
  // game moves on to the next stage.
  record.stageID = CurrentStageId();
  record.randomSeed = StgRandom::GetSeed();
  record.score = PlayerStatus::GetScoreWithContinues();
  record.inputs = recorder_.keyBits;
  if (HasMoveVectors(GameContext::moveControl)) {
    std::vector<SVector2> vectors;
    vectors.reserve(recorder_.moveVectors.size());
    for (const eng::Vec2& v : recorder_.moveVectors) vectors.emplace_back(v);
    record.joystickInputs = std::move(vectors);
  }
  record.playerHitFrames = recorder_.hitFrames;
  if (startSnapshot_) record.startPlayData = *startSnapshot_;
  stageRecords_.push_back(std::move(record));
  recorder_.Clear();
  startSnapshot_.reset();
}

// The stage list is copied, not moved, so the recording survives a write that fails.
ReplayInfo ReplayManager::BuildReplayInfo(const std::string& playerName) const {
  ReplayInfo info;
  info.repVersion = std::string(StgConstants::ReplayVersion);
  info.appVersion = eng::Application::Version();
  info.platformType = GameSystem::platformType;
  info.playerName = playerName;
  info.timestamp = StgUtil::GetUnixTimeNow();
  info.planeType = GameContext::GetCurrentPlaneType();
  info.inputSourceType = GameContext::moveControl;
  info.autoPreDeadSpell = GameContext::autoPreDeadSpell;
  info.gameRank = GameContext::gameRank;
  info.isPracticeMode = GameContext::isPracticeMode;
  info.practiceMode = GameContext::practiceMode;
  info.lastStageID = stageRecords_.empty() ? 0 : stageRecords_.back().stageID;
  info.allClear = PlayerStatus::AreAllStagesCleared();
  info.stageDatas = stageRecords_;
  return info;
}

bool ReplayManager::SaveReplay(std::int32_t slot, const std::string& playerName) {
  if (mode_ != ReplayMode::Record) return false;
  FinishStageRecord();
  if (stageRecords_.empty()) {
    eng::Log::Error("ReplayManager: SaveReplay(): no stage was recorded; slot {0} is left as it was", slot);
    return false;
  }
  if (!writer_) {
    eng::Log::Error("ReplayManager: SaveReplay(): no replay store to write slot {0}", slot);
    return false;
  }
  // The recording ends only once it is safely written, so a failed save can
  // be tried again.
  bool written = false;
  try {
    written = writer_(slot, BuildReplayInfo(playerName));
  } catch (const std::exception& e) {
    eng::Log::Error("ReplayManager: SaveReplay(): writing slot {0} failed: {1}", slot, e.what());
  }
  // From here on no frame is recorded, and a second save returns false at the mode check.
  if (written) SetMode(ReplayMode::None);
  return written;
}

}  // namespace qv
