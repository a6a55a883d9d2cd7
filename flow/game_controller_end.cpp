// The end of a stage: the clear and its bonus, the move to the next stage,
// the ending after stage 6 with score and replay saving, game over and
// continue.

#include <algorithm>
#include <memory>

#include "actors/item_drop.h"
#include "barrage/stage_flow_tasks.h"
#include "data/data_manager.h"
#include "data/profiles.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "flow/game_controller.h"
#include "flow/game_manager.h"
#include "flow/replay_manager.h"
#include "flow/scene_mgr.h"
#include "flow/stage_director.h"
#include "flow/stage_resource_mgr.h"
#include "menus/run_panels.h"
#include "presentation/background_masks.h"
#include "presentation/background_scene.h"
#include "presentation/ed_controller.h"
#include "presentation/hud.h"
#include "presentation/loading_panels.h"
#include "presentation/panel_play.h"
#include "presentation/sound_mgr.h"
#include "presentation/ui_mgr.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_replay.h"
#include "stg/game_context_run.h"
#include "stg/game_events.h"
#include "stg/game_input.h"
#include "stg/logic_task.h"
#include "stg/my_plane_object.h"
#include "stg/player_status.h"
#include "stg/time_controller.h"

namespace qv {

namespace {

// Null when there is no data manager, so callers test the result before they use it.
PlayerSaveStore* SaveStore() {
  DataManager* data = DataManager::PeekInstance();
  return data ? &data->GetPlayerSaveStore() : nullptr;
}

UIMgr* Panels() { return UIMgr::PeekInstance(); }

// Null when the UI manager or the play panel is missing. The callbacks in this file that open a
// menu later call this again rather than keep the pointer.
Panel_PlayUI* Hud() {
  UIMgr* ui = Panels();
  return ui ? ui->GetPanel<Panel_PlayUI>() : nullptr;
}

void ReturnToTitle() {
  if (GameManager* manager = GameManager::PeekInstance()) manager->ReturnToTitle();
}

}  // namespace

// Stages from First up to but not including Last pay ten million times their id, so id 3 gives
// 30,000,000. Extra pays a flat sum, and an id outside the known stages pays nothing. Only the
// last stage looks at the rank and the player's stock.
std::int64_t GameController::GetStageClearBonus(std::int32_t stageId, GameRank rank) {
  if (stageId >= StageIds::First && stageId < StageIds::Last) return 10'000'000LL * stageId;
  if (stageId == StageIds::Extra) return 70'000'000LL;
  if (stageId != StageIds::Last) return 0;
  std::int64_t base = 26'000'000LL;
  // The rank's numeric value is the multiplier, so each step up in difficulty is worth another
  // 6,000,000, and reordering the enum would change the scores. Extra replaces the base instead of
  // adding to it.
  switch (rank) {
    case GameRank::Easy:
    case GameRank::Normal:
    case GameRank::Hard:
    case GameRank::Lunatic: base += 6'000'000LL * static_cast<std::int64_t>(rank); break;
    case GameRank::Extra: base = 56'000'000LL; break;
  }
  // The stock counts as it stands at the call. With 2 lives, 1 spellcard and 300 green points,
  // 40,000,000 + 5,000,000 + 300,000 = 45,300,000 is added to the base.
  return base + 20'000'000LL * PlayerStatus::lifeCount + 5'000'000LL * PlayerStatus::spellcardCount +
         1'000LL * PlayerStatus::greenPoint;
}

// A practice run or a single continue rules the score out, whatever the store says. Without a
// store the answer is also no, so callers need no check of their own.
bool GameController::CanSaveScore() {
  if (GameContext::isPracticeMode || PlayerStatus::continuePlay > 0) return false;
  PlayerSaveStore* store = SaveStore();
  return store && store->CanEnterScoreRanking();
}

void GameController::OnStageClear() {
  // Recorded before the AreAllStagesCleared test further down, which comes in the same call.
  PlayerStatus::clearedStages.push_back(stageId_);
  // Worked out before the items on the field are collected, so anything that collection adds to
  // the player's stock is not part of the bonus.
  const std::int64_t bonus = GetStageClearBonus(stageId_, GameContext::gameRank);
  PlayerStatus::AddScore(bonus);
  // Stays 0 when there is no HUD or no score note; the minimum delay below then applies.
  int noteFrames = 0;
  if (Panel_PlayUI* hud = Hud())
    if (ScoreNoteCtrl* note = hud->scoreNote.Get()) noteFrames = note->ShowStageClear(bonus, nullptr);
  if (BackgroundMask* mask = BackgroundMask::GetInstance()) mask->FadeIn(kStageClearMaskFadeSeconds);
  if (SoundMgr* sound = SoundMgr::GetInstance()) sound->StopAllBGM(true);
  ItemDropHelper::CollectAllItems();
  if (MyPlaneObject* plane = GameContext::player.Get()) plane->OnStageClear();
  // Playback leaves the save store alone: all-clears and the Extra unlock are written only for a
  // run that is really played.
  if (GameContext::isReplay) {
    if (stageId_ == StageIds::Last || stageId_ == StageIds::Extra) ReplayManager::GetInstance().DisableEndPrompt();
  } else if (PlayerStatus::AreAllStagesCleared()) {
    if (PlayerSaveStore* store = SaveStore()) {
      store->AddAllClear(PlayerStatus::character, GameContext::gameRank, PlayerStatus::continuePlay > 0);
      store->UnlockExtraStage(PlayerStatus::character);
    }
  }
  // The stage waits for the longer of the two: a note of 90 frames still gives 120, one of 200
  // gives 200.
  endStageDelay_ = std::max(kMinEndStageDelay, noteFrames);
  // The controller may be gone when the delay runs out, so the task holds a Ref and does nothing
  // once that is empty.
  eng::Ref<GameController> self = this;
  auto task = LogicTask::Create<DelayedActionTask>(endStageDelay_, [self] {
    if (GameController* c = self.Get()) c->EndStage();
  });
  task->Start();
}

void GameController::EndStage() {
  // Running() may give nothing or a stage of another type; the cast yields null in both cases and
  // the count is left alone.
  if (StageDirector* stage = dynamic_cast<StageDirector*>(StageRegistry::Running())) stage->StopFrameCount();
  ReplayManager::GetInstance().OnStageEnd();
  // A stopped stage has state None. Its frame count and replay record are still closed above, but
  // no next stage may start from it.
  if (state_ == GameControllerState::None) return;
  StartRoutine(NextStageRoutine());
}

// Leaves the cleared stage in one of three ways: Extra stops at a menu, the last stage goes on to
// the ending, and the others load the next id. The old stage's background, data and caches are
// released before either of the latter two.
eng::Routine GameController::NextStageRoutine() {
  SetState(GameControllerState::WillLoadNextStage);
  // Gameplay input is off through the waits below; this routine does not switch it back on itself.
  GameInput::inputEnabled = false;
  if (BackgroundMask* mask = BackgroundMask::GetInstance()) mask->StopAndShowFull();
  // Nothing follows Extra, so the routine ends here with the stage data still loaded and leaves
  // the choice to the menu, which offers no resume.
  if (stageId_ == StageIds::Extra) {
    if (Panel_PlayUI* hud = Hud()) hud->OpenPauseMenuWithoutResume();
    co_return;
  }
  Panel_Play* play = Panel_Play::GetInstance();
  PlayLoading* overlay = play ? play->playLoading.Get() : nullptr;
  if (stageId_ == StageIds::Last) {
    if (UIMgr* ui = Panels()) {
      ui->ShowPanel<Panel_Loading>();
      ui->HidePanel<Panel_PlayUI>();
    }
    // Only the ending removes the plane. Between ordinary stages it has to stay, because
    // LoadStageRoutine does not create one; only RunStartRoutine does.
    if (MyPlaneObject* plane = GameContext::player.Get()) {
      plane->Despawn();
      plane->Recycle();
    }
  } else if (overlay) {
    overlay->Show();
  }
  eng::Ref<GameController> self = this;
  // The empty name asks for an unload. The data is released only after that wait, and the Ref is
  // tested first because the controller may have been destroyed meanwhile.
  if (stageData_) {
    co_await WaitBackgroundRoutine("");
    if (!self.Get()) co_return;
    stageData_.reset();
  }
  // Both caches let go of their assets before UnloadUnused below, so that what they held can count
  // as unused.
  if (SoundMgr* sound = SoundMgr::GetInstance()) sound->ClearBGMClipCache();
  if (StageResourceMgr* cache = StageResourceMgr::GetInstance()) cache->Clear();
  co_await eng::NextFrame{};
  if (!self.Get()) co_return;
  if (stageId_ != StageIds::Last) co_await eng::Resources::UnloadUnused();
  if (!self.Get()) co_return;
  // This hook is tested by itself, not through `exists`: when it is set, the real renderer is not
  // touched.
  if (StageBackgroundLink::clearTexture)
    StageBackgroundLink::clearTexture();
  else if (BackgroundRenderer* background = BackgroundRenderer::GetInstance())
    background->ClearTexture();
  // EndingRoutine returns once the ending has been started, not when it has finished, so the
  // loading panel is hidden as the ending begins.
  if (stageId_ == StageIds::Last) {
    co_await EndingRoutine();
    if (UIMgr* ui = Panels()) ui->HidePanel<Panel_Loading>();
    co_return;
  }
  // The id must move on first, since LoadStageRoutine picks the data by stageId_: after stage 2 it
  // looks for stage 3. If there is no data for the new id, that routine opens the closing menu
  // itself.
  SetStageId(stageId_ + 1);
  co_await LoadStageRoutine(false, 0);
  if (overlay) overlay->FadeOut();
}

eng::Routine GameController::EndingRoutine() {
  SetState(GameControllerState::Ending);
  eng::Ref<GameController> self = this;
  if (SceneMgr* scenes = SceneMgr::GetInstance()) co_await scenes->LoadSceneRoutine("ED", eng::LoadSceneMode::Additive);
  co_await eng::NextFrame{};
  if (!self.Get()) co_return;
  auto load = eng::Resources::LoadAsync<EDProfile>(EDProfileLocator::GetResourcePath(PlayerStatus::character));
  co_await eng::NextFrame{};
  // Stays null when no load could be started; PlayEnding accepts null and takes its fallback.
  std::shared_ptr<const EDProfile> profile;
  if (load) {
    co_await eng::AsyncOperationPtr(load);
    profile = load->Get();
  }
  if (!self.Get()) co_return;
  PlayEnding(std::move(profile));
}

void GameController::PlayEnding(std::shared_ptr<const EDProfile> profile) {
  EDController* player = EDController::GetInstance();
  if (!profile || profile->edDatas.empty() || !player) {
    // Nothing would ever call back: finish on the next frame instead.
    eng::Log::Error("GameController: the ending of {0} is missing or has no pages; the run goes on",
                    static_cast<int>(PlayerStatus::character));
    StartRoutine(EndingFallbackRoutine());
  } else {
    // The ending can outlast the controller, so its callback goes through a Ref.
    eng::Ref<GameController> self = this;
    player->PlayED(std::move(profile), [self] {
      if (GameController* c = self.Get()) c->OnEndingFinished();
    });
  }
  // Raised on both paths, so listeners hear of a start even when there is no ending to show.
  GameEvents::PlayEDStart.Invoke(PlayEDStartArgs{});
}

eng::Routine GameController::EndingFallbackRoutine() {
  // The wait lets PlayEnding return and raise PlayEDStart before the ending is reported as
  // finished.
  co_await eng::NextFrame{};
  OnEndingFinished();
}

void GameController::OnEndingFinished() { StartRoutine(AfterEndingRoutine()); }

// Offers the score panel first, then the replay panel, and ends at the title. Each offer is
// skipped when it does not apply, so a playback goes straight back.
eng::Routine GameController::AfterEndingRoutine() {
  UIMgr* ui = Panels();
  if (!GameContext::isReplay && CanSaveScore() && ui) {
    if (auto* panel = ui->GetPanel<Qvn_Panel_ScoreSave>()) {
      // Shared between this routine and the panel's callback: the routine checks it once a frame
      // and goes on only after the callback has set it.
      auto closed = std::make_shared<bool>(false);
      eng::Ref<UIMgr> mgr = ui;
      panel->SetCloseCallbacks(nullptr, [closed, mgr] {
        if (UIMgr* m = mgr.Get()) {
          m->ClearSelection();
          m->ClearCurrentPanel();
        }
        *closed = true;
      });
      ui->ShowPanel(panel);
      while (!*closed) co_await eng::NextFrame{};
    }
  }
  auto* replayPanel = ui ? ui->GetPanel<Qvn_Panel_ReplaySave>() : nullptr;
  // With nothing recorded, or no panel to save it with, the run ends at the title at once.
  if (!GameContext::IsRecordingReplay() || !replayPanel) {
    ReturnToTitle();
    co_return;
  }
  ui->ShowPanel(replayPanel);
  replayPanel->SetMobileInputVisible(true);
  replayPanel->SetAnimateClose(false);
  replayPanel->SetCloseAction([] { ReturnToTitle(); });
  eng::Ref<UIMgr> mgr = ui;
  eng::Ref<Qvn_Panel_ReplaySave> saved = replayPanel;
  replayPanel->SetSavedAction([mgr, saved] {
    if (Qvn_Panel_ReplaySave* p = saved.Get()) {
      // Cleared before the panel is hidden, so that hiding it cannot run the close action and
      // start a second return to the title beside the one below.
      p->SetCloseAction(nullptr);
      if (UIMgr* m = mgr.Get()) m->HidePanel(p);
    }
    ReturnToTitle();
  });
}

// Decides what the player sees after the last life: the continue menu directly, or the score panel
// first and the continue menu after it. A playback shows neither.
void GameController::OnGameOver() {
  if (GameContext::isReplay) return;
  Panel_PlayUI* hud = Hud();
  // CanSaveScore is false once a continue has been used, so the score is offered at most until the
  // first continue; later game overs go straight to the menu.
  if (!CanSaveScore()) {
    if (hud) hud->OpenContinueMenu();
    return;
  }
  // Reached only when a score can be saved; the branch above opens the continue menu without
  // pausing here.
  if (TimeController* time = TimeController::PeekInstance()) time->Pause();
  UIMgr* ui = Panels();
  auto* panel = ui ? ui->GetPanel<Qvn_Panel_ScoreSave>() : nullptr;
  if (!panel) {
    if (hud) hud->OpenContinueMenu();
    return;
  }
  eng::Ref<UIMgr> mgr = ui;
  // Unlike after the ending, the first callback is used here: it leads on to the continue menu,
  // while the second gives the focus back to the play panel.
  panel->SetCloseCallbacks(
      [] {
        if (Panel_PlayUI* h = Hud()) h->OpenContinueMenu();
      },
      [mgr] {
        if (UIMgr* m = mgr.Get()) m->FocusPanel<Panel_PlayUI>();
      });
  ui->ShowPanel(panel);
}

void GameController::ContinueGame() {
  // From here on CanSaveScore refuses the run's score, and an all-clear is stored as one made with
  // continues.
  ++PlayerStatus::continuePlay;
  PlayerStatus::ResetForContinue();
  ReplayManager::GetInstance().Reset();
  // The respawn is a logic task, so it is made only while there is a task registry to run it.
  if (StageRegistry::LogicTasks())
    LogicTask::Create<PlayerRespawnTask>(PlayerStatus::character, 1, PlayerRespawnReason::ReliveAndContinuePlay)
        ->Start();
}

}  // namespace qv
