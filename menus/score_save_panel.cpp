/*
 * Takes a finished run from its provisional place in the ranking to one stored record. Show fills
 * the rows and fades in, OnOpened then selects a control or starts a name entry, and OK writes the
 * store, refreshes the rows, blinks and closes. The handlers share state_: row clicks and OK act
 * only in ChooseSlot, a confirmed or cancelled name only in EnterName. An edited name waits in
 * enteredName_ and reaches the store only through OK.
 */
#include "menus/score_save_panel.h"

#include <utility>

#include "data/data_manager.h"
#include "data/game_settings.h"
#include "engine/game_object.h"
#include "engine/ui/graphic.h"
#include "presentation/menu_widgets.h"
#include "stg/game_context_run.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"

namespace qv {

namespace {

PlayerSaveStore* Store() {
  DataManager* data = DataManager::PeekInstance();
  return data ? &data->GetPlayerSaveStore() : nullptr;
}

}  // namespace

// ---- Qvn_ScoreSavePanelItem ----

void Qvn_ScoreSavePanelItem::SetRecord(const ScoreRankData* record) {
  SetLabel(lb_index, TwoDigits(slotIndex));
  if (record) {
    SetLabel(lb_playerName, record->playerName);
    SetLabel(lb_score, std::to_string(record->score));
    SetLabel(lb_plane, CharacterMemberName(record->planeType));
    SetLabel(lb_stageProgress, StageProgressText(record->lastStageID, record->allClear));
    hasRecord_ = true;
    shownName_ = record->playerName;
  } else {
    SetLabel(lb_playerName, EmDashes(5));
    SetLabel(lb_score, EmDashes(7));
    SetLabel(lb_plane, EmDashes(4));
    SetLabel(lb_stageProgress, EmDashes(3));
    hasRecord_ = false;
    shownName_.clear();
  }
}

void Qvn_ScoreSavePanelItem::SetPlayerName(const std::string& name) {
  shownName_ = name;
  SetLabel(lb_playerName, name);
}

// ---- Qvn_Panel_ScoreSave ----

void Qvn_Panel_ScoreSave::OnInit() {
  eng::Ref<Qvn_Panel_ScoreSave> self(this);
  if (MenuButton* ok = menuBtn_ok.Get()) {
    ok->onClick = [self](MenuButton*) {
      if (auto* p = self.Get()) p->OnOkClick();
    };
    ok->onSelect = [self](MenuButton*) {
      if (auto* p = self.Get()) p->OnOkSelect();
    };
    ok->onDeselect = [](MenuButton*) {};
    ok->onSubmit = [](MenuButton*) {};
    ok->onCancel = [](MenuButton*) {};
  }
  BuildNumberedItems(kRows, itemPF, &Qvn_ScoreSavePanelItem::slotIndex);
  SetupNavigation();
  SetupMaskAndLift();
}

// Links row i up to i - 1 and down to i + 1, with the last row going down to OK and OK back up to
// the last row. Of ten rows, index 0 has no upward link and index 9 leads to OK. The links ignore
// which rows are interactable.
void Qvn_Panel_ScoreSave::SetupNavigation() {
  if (rows_.size() < 2) return;
  eng::Selectable* ok = menuBtn_ok ? menuBtn_ok->GetButton() : nullptr;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    eng::Button* button = rows_[i] && rows_[i]->menuBtn ? rows_[i]->menuBtn->GetButton() : nullptr;
    if (!button) continue;
    eng::Navigation nav;
    nav.mode = eng::Navigation::Mode::Explicit;
    if (i > 0 && rows_[i - 1]->menuBtn) nav.selectOnUp = rows_[i - 1]->menuBtn->GetButton();
    if (i + 1 < rows_.size()) {
      if (rows_[i + 1]->menuBtn) nav.selectOnDown = rows_[i + 1]->menuBtn->GetButton();
    } else {
      nav.selectOnDown = ok;
    }
    button->navigation = nav;
  }
  if (ok) {
    eng::Navigation nav;
    nav.mode = eng::Navigation::Mode::Explicit;
    if (rows_.back()->menuBtn) nav.selectOnUp = rows_.back()->menuBtn->GetButton();
    ok->navigation = nav;
  }
}

void Qvn_Panel_ScoreSave::SetCloseCallbacks(std::function<void()> onCloseStart, std::function<void()> onClosed) {
  onCloseStart_ = std::move(onCloseStart);
  onClosed_ = std::move(onClosed);
}

void Qvn_Panel_ScoreSave::Show() {
  InitOnce();
  GetGameObject()->SetActive(true);
  CaptureShowPositions();
  ResetKeyboardLift();
  state_ = SaveState::ChooseSlot;
  saving_ = false;
  enteredName_.reset();
  // enteredName_ starts as the name the new row shows, so pressing OK without an edit stores that
  // name. Without a place it stays unset.
  if (Qvn_ScoreSavePanelItem* row = PlaceNewRecord()) enteredName_ = row->GetPlayerName();
  eng::Ref<Qvn_Panel_ScoreSave> self(this);
  FadeIn(kFadeTime, [self] {
    if (auto* p = self.Get()) p->OnOpened();
  });
}

void Qvn_Panel_ScoreSave::OnOpened() {
  // A pointer is not held back by the fade: OK may already have been taken.
  if (state_ != SaveState::ChooseSlot) return;
  Qvn_ScoreSavePanelItem* row = newRow_.Get();
  // Without a place only OK is left to select. With a default name set, the row is just selected,
  // ready to be edited or confirmed; otherwise name entry starts at once.
  if (!row) {
    SelectButtonSilently(menuBtn_ok.Get());
  } else if (GameSettings::GetDefaultPlayerName()) {
    SelectItemSilently(row);
  } else {
    BeginNameEntry(row);
  }
}

// Lays the pending entry over the stored scores without storing it. The other rows take sorted
// scores in order and the new row uses none up: with place 4, rows 1 to 3 show sorted[0] to
// sorted[2], row 4 the entry and row 5 sorted[3]. A tenth stored score then drops out of view.
Qvn_ScoreSavePanelItem* Qvn_Panel_ScoreSave::PlaceNewRecord() {
  newRow_.Reset();
  PlayerSaveStore* store = Store();
  std::vector<ScoreRankData> sorted;
  // -1 equals no slot number, so without a store no row becomes the new one.
  std::int32_t place = -1;
  ScoreRankData entry;
  if (store) {
    sorted = store->GetSortedScores(PlayerStatus::character, GameContext::gameRank);
    place = store->GetScoreRankPosition();
    entry = store->CreateScoreEntryFromRun();
  }
  for (const auto& ref : rows_) {
    auto* row = static_cast<Qvn_ScoreSavePanelItem*>(ref.Get());
    if (row && row->slotIndex == place) newRow_ = row;
  }
  std::size_t next = 0;
  for (const auto& ref : rows_) {
    auto* row = static_cast<Qvn_ScoreSavePanelItem*>(ref.Get());
    if (!row) continue;
    const bool isNew = row == newRow_.Get();
    // Only the new row can be clicked; without a place every row is locked.
    if (row->menuBtn) row->menuBtn->SetInteractable(isNew);
    if (isNew) {
      row->SetRecord(&entry);
      continue;
    }
    row->SetRecord(next < sorted.size() ? &sorted[next] : nullptr);
    ++next;
  }
  Qvn_ScoreSavePanelItem* row = newRow_.Get();
  if (row) {
    const auto name = GameSettings::GetDefaultPlayerName();
    if (name && !name->empty()) row->SetPlayerName(*name);
  }
  return row;
}

// Fits the time after AddScoreEntry: row k shows sorted[k] directly, with no gap kept for a
// pending entry. Called earlier, it would overwrite the new row.
void Qvn_Panel_ScoreSave::RefreshItems() {
  PlayerSaveStore* store = Store();
  const std::vector<ScoreRankData> sorted =
      store ? store->GetSortedScores(PlayerStatus::character, GameContext::gameRank) : std::vector<ScoreRankData>{};
  for (std::size_t k = 0; k < rows_.size(); ++k)
    if (auto* row = static_cast<Qvn_ScoreSavePanelItem*>(rows_[k].Get()))
      row->SetRecord(k < sorted.size() ? &sorted[k] : nullptr);
}

void Qvn_Panel_ScoreSave::BeginNameEntry(Qvn_SavePanelItem* row) {
  if (!row) return;
  state_ = SaveState::EnterName;
  row->BeginNameInput();
  if (UsesKeyboardLift()) SetMaskShown(true);
}

void Qvn_Panel_ScoreSave::OnItemClick(Qvn_SavePanelItem* row) {
  if (state_ != SaveState::ChooseSlot) return;
  BeginNameEntry(row);
  SoundEffects::PlaySE("se_ok00");
}

void Qvn_Panel_ScoreSave::OnNameEntered(Qvn_SavePanelItem* row, const std::string& name) {
  // A close that hides the field mid-edit ends the edit too: the panel is gone by then.
  if (state_ != SaveState::EnterName) return;
  row->EndNameInput();
  static_cast<Qvn_ScoreSavePanelItem*>(row)->SetPlayerName(name);
  enteredName_ = name;
  state_ = SaveState::ChooseSlot;
  SelectItemSilently(row);
  SoundEffects::PlaySE("se_ok00");
}

void Qvn_Panel_ScoreSave::OnItemCancel(Qvn_SavePanelItem* row) {
  if (state_ != SaveState::EnterName) return;
  // Leaving EnterName first makes OnNameEntered ignore a name reported while the field is being
  // ended. enteredName_ keeps its earlier value.
  state_ = SaveState::ChooseSlot;
  row->EndNameInput();
  SelectItemSilently(row);
  if (UsesKeyboardLift()) SetMaskShown(false);
  SoundEffects::PlaySE("se_cancel00");
}

// Counts as a cancel during a name entry, with the same order of steps; in other states it just
// hides the mask.
void Qvn_Panel_ScoreSave::OnKeyboardMaskClick() {
  if (state_ == SaveState::EnterName) {
    SoundEffects::PlaySE("se_cancel00");
    state_ = SaveState::ChooseSlot;
    if (Qvn_SavePanelItem* row = focused_.Get()) {
      row->EndNameInput();
      SelectItemSilently(row);
    }
  }
  SetMaskShown(false);
}

void Qvn_Panel_ScoreSave::OnOkSelect() {
  if (!playSelectSound_) return;
  SoundEffects::PlaySelectSE();
  if (MenuButton* ok = menuBtn_ok.Get()) ok->ShakeWithStrength(10.0f, false);
}

void Qvn_Panel_ScoreSave::OnOkClick() {
  // Only while choosing: a click during the blink or the fades stores nothing twice.
  if (state_ != SaveState::ChooseSlot || saving_) return;
  PlayerSaveStore* store = Store();
  if (!store) return;
  store->AddScoreEntry(enteredName_.value_or(""));
  // From here a second OK click fails the state test above, so the record is written once.
  state_ = SaveState::FinishSave;
  RefreshItems();
  GameSettings::SetDefaultPlayerName(enteredName_);
  SoundEffects::PlaySE("se_ok00");
  // Keeps AcceptsInput false through the blink; FinishSaveThenClose clears it, and without a
  // button that happens at once.
  saving_ = true;
  eng::Ref<Qvn_Panel_ScoreSave> self(this);
  auto finish = [self] {
    if (auto* p = self.Get()) p->FinishSaveThenClose();
  };
  if (MenuButton* ok = menuBtn_ok.Get())
    ok->BlinkThenInvoke(finish);
  else
    finish();
}

void Qvn_Panel_ScoreSave::FinishSaveThenClose() {
  saving_ = false;
  if (UIMgr* ui = UIMgr::PeekInstance()) ui->ClearSelection();
  ClosePanel(true);
}

void Qvn_Panel_ScoreSave::ClosePanel(bool animated) {
  // Both actions are taken out of the members first, so each runs at most once: a second close,
  // even one made from inside an action, finds them empty.
  auto closeStart = std::exchange(onCloseStart_, nullptr);
  auto closed = std::exchange(onClosed_, nullptr);
  state_ = SaveState::None;
  focused_.Reset();
  enteredName_.reset();
  if (!animated) {
    StopFade();
    // AcceptsInput reads both flags, and the callbacks that would clear them may not run once the
    // fade and the blink are stopped.
    fading_ = false;
    saving_ = false;
    if (MenuButton* ok = menuBtn_ok.Get()) ok->StopBlink();
    GetGameObject()->SetActive(false);
    if (closeStart) closeStart();
    if (closed) closed();
    return;
  }
  eng::Ref<Qvn_Panel_ScoreSave> self(this);
  // The close action travels inside the callback and does not depend on the panel still existing;
  // only the deactivation checks self.
  FadeOut(kFadeTime, [self, closed = std::move(closed)] {
    if (auto* p = self.Get()) p->GetGameObject()->SetActive(false);
    if (closed) closed();
  });
  // The opener's next screen opens while this one fades.
  if (closeStart) closeStart();
}

}  // namespace qv
