#pragma once
// The score-save panel: at the end of a run with a place in the ten best
// scores of its character and difficulty, the ranking with the new score
// already in its place; the player names it and confirms with OK, which
// stores the record once and keeps the name as the default for next time.
// Nothing leaves the panel but OK; cancel only ends a name entry. Its two
// close actions come from the opener: the first as the close fade starts,
// the second once it has ended. Everything runs on real time.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "data/player_save_data.h"
#include "menus/save_panel_common.h"

namespace qv {

class Qvn_ScoreSavePanelItem : public Qvn_SavePanelItem {
 public:
  eng::Ref<eng::Text> lb_score, lb_plane, lb_stageProgress;
  std::int32_t slotIndex = 0;  // the place shown, 1..10

  // The record, or the empty form for none.
  void SetRecord(const ScoreRankData* record);
  void SetPlayerName(const std::string& name);
  bool HasRecord() const { return hasRecord_; }
  const std::string& GetPlayerName() const { return shownName_; }

 private:
  bool hasRecord_ = false;
  std::string shownName_;
};

class Qvn_Panel_ScoreSave : public SavePanelCommon<BasePanel> {
 public:
  enum class SaveState { None = 0, ChooseSlot = 1, EnterName = 2, FinishSave = 3 };
  static constexpr int kRows = 10;
  static constexpr float kFadeTime = 0.4f;

  // Makes one row under the holder; set by the scene builder.
  RowMaker itemPF;
  eng::Ref<MenuButton> menuBtn_ok;

  // Each runs once: the first as the panel starts closing, the second once
  // it has closed. The opener sets them right after showing the panel.
  void SetCloseCallbacks(std::function<void()> onCloseStart, std::function<void()> onClosed);
  void Show() override;
  // Closes at once; both actions still run.
  void Hide() override { ClosePanel(false); }
  bool AcceptsInput() const override { return !fading_ && !saving_; }
  void ClosePanel(bool animated);

  // The row of the run's place, filled in, or null without a place.
  Qvn_ScoreSavePanelItem* PlaceNewRecord();
  void RefreshItems();
  void BeginNameEntry(Qvn_SavePanelItem* row);

  void OnItemClick(Qvn_SavePanelItem* row) override;
  void OnItemCancel(Qvn_SavePanelItem* row) override;
  void OnNameEntered(Qvn_SavePanelItem* row, const std::string& name) override;
  void OnKeyboardMaskClick() override;
  void OnOkClick();
  void OnOkSelect();

  SaveState GetState() const { return state_; }
  Qvn_ScoreSavePanelItem* GetNewRow() const { return newRow_.Get(); }
  Qvn_ScoreSavePanelItem* GetRow(int index) const { return RowAt<Qvn_ScoreSavePanelItem>(index); }
  const std::optional<std::string>& GetEnteredName() const { return enteredName_; }
  bool IsSaving() const { return saving_; }

 protected:
  void OnInit() override;

 private:
  void SetupNavigation();
  void OnOpened();
  void FinishSaveThenClose();

  SaveState state_ = SaveState::None;
  bool saving_ = false;
  std::optional<std::string> enteredName_;
  eng::Ref<Qvn_ScoreSavePanelItem> newRow_;
  std::function<void()> onCloseStart_, onClosed_;
};

}  // namespace qv
