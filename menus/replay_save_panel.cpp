/*
 * Fills the slot rows from the replay store and runs a small state machine over them: choosing a
 * slot, typing a name, then finished. Events come in through the row handlers that the shared base
 * hooks up, and a handler acts only in the state it belongs to, so late or repeated events fall
 * through. Show rebuilds the texts, selection and state at each opening, and ClosePanel is the one
 * way out, with or without a fade. The opener's two actions live for one opening, since closing
 * empties both.
 */
#include "menus/replay_save_panel.h"

#include <cstdio>
#include <utility>

#include "core/routine_controller.h"
#include "core/stg_util.h"
#include "data/data_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "menus/menu_rows.h"
#include "presentation/menu_widgets.h"
#include "stg/game_types.h"
#include "stg/sound_effects.h"

namespace qv {

namespace {

// Null when there is no data manager yet; RefreshItems then gives the rows their empty form.
ReplayFileStore* Index() {
  DataManager* data = DataManager::PeekInstance();
  return data ? &data->GetReplayFileStore() : nullptr;
}

}  // namespace

// ---- Qvn_ReplaySavePanelItem ----

std::string Qvn_ReplaySavePanelItem::ProgressText(const ReplayFileStore::ReplayEntry& entry) {
  return StageProgressText(entry.header.lastStageID, entry.header.allClear);
}

// Sets the texts together with hasReplay_ and fileName_, so SelectFirstEmptyItem sees the same
// occupancy the row displays.
void Qvn_ReplaySavePanelItem::SetReplay(const ReplayFileStore::ReplayEntry* entry) {
  SetLabel(lb_index, TwoDigits(replayIndex));
  if (entry) {
    fileName_ = entry->fileName;
    ShowReplaySlotTexts(this, entry->header,
                        StgUtil::UnixSecondsToDateTime(entry->header.timestamp).Format("yy/MM/dd    HH:mm:ss"));
    hasReplay_ = true;
  } else {
    fileName_.clear();
    SetLabel(lb_playerName, EmDashes(7));
    SetLabel(lb_date, EmDashes(5) + "  " + EmDashes(5));
    SetLabel(lb_plane, EmDashes(4));
    SetLabel(lb_rank, EmDashes(4));
    SetLabel(lb_stageProgress, EmDashes(3));
    hasReplay_ = false;
  }
}

// ---- Qvn_Panel_ReplaySave ----

void Qvn_Panel_ReplaySave::OnInit() {
  // The rows must exist before SetupNavigation links them to one another.
  BuildNumberedItems(kRows, itemPF, &Qvn_ReplaySavePanelItem::replayIndex);
  SetupNavigation();
  SetupMaskAndLift();
}

void Qvn_Panel_ReplaySave::SetupNavigation() {
  const std::size_t n = rows_.size();
  if (n < 2) return;
  auto button = [&](std::size_t i) -> eng::Selectable* {
    return rows_[i] && rows_[i]->menuBtn ? rows_[i]->menuBtn->GetButton() : nullptr;
  };
  for (std::size_t i = 0; i < n; ++i) {
    eng::Button* own = rows_[i] && rows_[i]->menuBtn ? rows_[i]->menuBtn->GetButton() : nullptr;
    if (!own) continue;
    eng::Navigation nav;
    nav.mode = eng::Navigation::Mode::Explicit;
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: with 20 rows,
    // row 0 goes up to (0 + 19) % 20 = 19, and row 19 goes down to 20 % 20 = 0.
    nav.selectOnUp = button((i + n - 1) % n);
    nav.selectOnDown = button((i + 1) % n);
    own->navigation = nav;
  }
}

void Qvn_Panel_ReplaySave::SetMobileInputVisible(bool visible) {
  if (InputSettings::inputSource != InputSourceType::VirtualButton) return;
  if (eng::GameObject* go = mobileInputObj.Get()) go->SetActive(visible);
}

bool Qvn_Panel_ReplaySave::IsMobileInputVisible() const {
  const eng::GameObject* go = mobileInputObj.Get();
  return go && go->ActiveSelf();
}

void Qvn_Panel_ReplaySave::Show() {
  InitOnce();
  GetGameObject()->SetActive(true);
  CaptureShowPositions();
  ResetKeyboardLift();
  RefreshItems();
  // Needs the refreshed rows, because it asks each one whether it holds a replay.
  SelectFirstEmptyItem();
  state_ = SaveState::ChooseReplaySlot;
  closeAnimated = true;
  waiting_ = false;
  FadeIn(kFadeTime, nullptr);
}

void Qvn_Panel_ReplaySave::RefreshItems() {
  ReplayFileStore* index = Index();
  for (const auto& ref : rows_)
    if (auto* row = static_cast<Qvn_ReplaySavePanelItem*>(ref.Get()))
      row->SetReplay(index ? index->FindBySlot(row->replayIndex) : nullptr);
}

void Qvn_Panel_ReplaySave::SelectFirstEmptyItem() {
  Qvn_SavePanelItem* chosen = nullptr;
  for (const auto& ref : rows_) {
    auto* row = static_cast<Qvn_ReplaySavePanelItem*>(ref.Get());
    if (row && !row->HasReplay()) {
      chosen = row;
      break;
    }
  }
  // With every slot occupied the first row is chosen, so there is still a selection to move from.
  if (!chosen && !rows_.empty()) chosen = rows_.front().Get();
  SelectItemSilently(chosen);
}

void Qvn_Panel_ReplaySave::OnItemClick(Qvn_SavePanelItem* row) {
  if (state_ != SaveState::ChooseReplaySlot) return;
  state_ = SaveState::EnterName;
  row->BeginNameInput();
  if (UsesKeyboardLift()) SetMaskShown(true);
  SoundEffects::PlaySE("se_ok00");
}

// Steps back one level at a time: from naming to the slot choice, from the slot choice out of the
// panel. A name that is blank after trimming also arrives here, through the row's OnEndEdit.
void Qvn_Panel_ReplaySave::OnItemCancel(Qvn_SavePanelItem* row) {
  if (state_ == SaveState::EnterName) {
    state_ = SaveState::ChooseReplaySlot;
    row->EndNameInput();
    SelectItemSilently(row);
    if (UsesKeyboardLift()) SetMaskShown(false);
    SoundEffects::PlaySE("se_cancel00");
  } else if (state_ == SaveState::ChooseReplaySlot) {
    SoundEffects::PlaySE("se_cancel00");
    if (UIMgr* ui = UIMgr::PeekInstance()) ui->ClearSelection();
    ClosePanel(true);
  }
}

void Qvn_Panel_ReplaySave::OnKeyboardMaskClick() {
  if (state_ == SaveState::EnterName) {
    SoundEffects::PlaySE("se_cancel00");
    // Changed before the field is closed, so a name reported from here on is dropped by the state
    // check in OnNameEntered.
    state_ = SaveState::ChooseReplaySlot;
    if (Qvn_SavePanelItem* row = focused_.Get()) {
      row->EndNameInput();
      SelectItemSilently(row);
    }
  }
  SetMaskShown(false);
}

void Qvn_Panel_ReplaySave::OnNameEntered(Qvn_SavePanelItem* row, const std::string& name) {
  if (state_ != SaveState::EnterName) return;
  // The cast holds because itemPF has to make replay rows for this panel.
  const std::int32_t slot = static_cast<Qvn_ReplaySavePanelItem*>(row)->replayIndex;
  // Judged by the write itself: after a failed write over an occupied slot
  // the index still holds the old replay.
  if (!saver || !saver(slot, name)) {
    eng::Log::Warn("ReplaySave: the replay was not written to slot {0}; it is kept for another try", slot);
    state_ = SaveState::ChooseReplaySlot;
    row->EndNameInput();
    SelectItemSilently(row);
    if (UsesKeyboardLift()) SetMaskShown(false);
    SoundEffects::PlaySE("se_cancel00");
    return;
  }
  // In this state clicks and cancels on the rows match no branch, so the finished save cannot be
  // started again.
  state_ = SaveState::FinishSave;
  RefreshItems();
  row->EndNameInput();
  SoundEffects::PlaySE("se_extend");
  if (!onSaved) return;
  // Turns AcceptsInput off until OnSaveWaitEnd or ClosePanel clears it.
  waiting_ = true;
  eng::Ref<Qvn_Panel_ReplaySave> self(this);
  RoutineController::DelayCallEx(kSavedWait, true, [self] {
    if (auto* p = self.Get()) p->OnSaveWaitEnd();
  });
}

void Qvn_Panel_ReplaySave::OnSaveWaitEnd() {
  waiting_ = false;
  // The saved action hides the panel; the panel does not close itself.
  if (auto saved = onSaved) saved();
}

void Qvn_Panel_ReplaySave::ClosePanel(bool animated) {
  // Taken out of the member first, so an action that opens the panel again can set a new onCancel
  // without this close wiping it.
  auto close = std::exchange(onCancel, nullptr);
  onSaved = nullptr;
  state_ = SaveState::None;
  focused_.Reset();
  waiting_ = false;
  eng::Ref<Qvn_Panel_ReplaySave> self(this);
  auto finish = [self, close = std::move(close)] {
    if (auto* p = self.Get()) {
      // Hidden before the close action runs; the other way round, a panel reopened by that action
      // would be switched off again.
      p->GetGameObject()->SetActive(false);
      p->SetMobileInputVisible(false);
    }
    if (close) close();
  };
  if (animated && closeAnimated) {
    FadeOut(kFadeTime, std::move(finish));
    return;
  }
  StopFade();
  // StopFade leaves this flag alone, and otherwise only a completed fade lowers it, so a close in
  // mid-fade has to clear it here.
  fading_ = false;
  finish();
}

}  // namespace qv
