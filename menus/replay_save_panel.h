#pragma once
// The replay-save panel: the twenty replay slots as rows filled from the
// replay index; the player picks any slot (one that holds a replay is
// written over without a question), types a name, and the recording is
// written under that name. After a save it waits 2.5 s of real time and
// hands back through the saved action; a cancel while choosing closes it
// through the close action (onCancel and onSaved of the base, set by the
// opener right after showing it). A write that fails keeps the recording and
// returns to the slot choice, so the player can try again.

#include <cstdint>
#include <functional>
#include <string>

#include "data/replay_file_store.h"
#include "menus/save_panel_common.h"
#include "presentation/pause_menus.h"

namespace qv {

class Qvn_ReplaySavePanelItem : public Qvn_SavePanelItem {
 public:
  eng::Ref<eng::Text> lb_date, lb_plane, lb_rank, lb_stageProgress;
  std::int32_t replayIndex = 0;  // the slot, 1..20

  // The index entry of the slot, or the empty form for none.
  void SetReplay(const ReplayFileStore::ReplayEntry* entry);
  static std::string ProgressText(const ReplayFileStore::ReplayEntry& entry);
  bool HasReplay() const { return hasReplay_; }
  const std::string& GetFileName() const { return fileName_; }

 private:
  bool hasReplay_ = false;
  std::string fileName_;
};

class Qvn_Panel_ReplaySave : public SavePanelCommon<ReplaySavePanelBase> {
 public:
  enum class SaveState { None = 0, ChooseReplaySlot = 1, EnterName = 2, FinishSave = 3 };
  static constexpr int kRows = 20;
  static constexpr float kFadeTime = 0.3f;
  static constexpr float kSavedWait = 2.5f;

  RowMaker itemPF;
  // Shown on the touch scheme when the opener asks (after the ending, where
  // the touch controls are hidden); hidden at every close.
  eng::Ref<eng::GameObject> mobileInputObj;
  // While false a close never fades; every Show sets it again.
  bool closeAnimated = true;
  // Writes the recording into a slot under a name; true only when the slot
  // now holds it. The run flow sets it.
  std::function<bool(int slot, const std::string& name)> saver;

  void SetCloseAction(std::function<void()> action) { onCancel = std::move(action); }
  void SetSavedAction(std::function<void()> action) { onSaved = std::move(action); }
  void SetAnimateClose(bool animated) { closeAnimated = animated; }
  // Only on the touch scheme.
  void SetMobileInputVisible(bool visible);
  bool IsMobileInputVisible() const;

  void Show() override;
  void Hide() override { ClosePanel(false); }
  bool AcceptsInput() const override { return !fading_ && !waiting_; }
  void ClosePanel(bool animated);

  void RefreshItems();
  void SelectFirstEmptyItem();

  void OnItemClick(Qvn_SavePanelItem* row) override;
  void OnItemCancel(Qvn_SavePanelItem* row) override;
  void OnNameEntered(Qvn_SavePanelItem* row, const std::string& name) override;
  void OnKeyboardMaskClick() override;
  void OnSaveWaitEnd();

  SaveState GetState() const { return state_; }
  bool IsWaiting() const { return waiting_; }
  Qvn_ReplaySavePanelItem* GetRow(int index) const { return RowAt<Qvn_ReplaySavePanelItem>(index); }

 protected:
  void OnInit() override;

 private:
  void SetupNavigation();

  SaveState state_ = SaveState::None;
  bool waiting_ = false;
};

}  // namespace qv
