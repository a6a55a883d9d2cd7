#pragma once
// The title's replay browser and its detail panel. The browser lists the 20
// replay slots as rows filled from the replay index as it stands at each
// opening; a row keeps a copy of what it shows, never a pointer into the
// index (a rescan may move or drop entries while the browser is open). A row
// holding a replay opens the detail panel: the row glides up into a header,
// seven stage rows show the score each recorded stage reached, and a stage
// with a score is chosen to watch from; a replay of another format version
// shows a warning and can still be chosen. The choice (file name, stage id)
// goes to the browser's finish action; cancel on the list closes the browser
// and runs the back action given at opening. Every animation runs on scaled
// time. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/replay_file_store.h"
#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/tween/tween.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace eng

namespace qv {

class MenuButton;

// The stamp as "yy/MM/dd    HH:mm". A replay stores the wall clock of the
// machine that saved it as seconds from 1970 (the local offset folded in),
// so it is broken down as UTC: the saver's wall clock, whatever zone shows it.
std::string ReplayDateText(std::int64_t timestamp);

// A list row: its button's click, submit and cancel pass on to the row's
// handlers; select and deselect tint the labels with the button's selected
// or normal colour first; while the button blinks the labels darken and come
// back with it.
template <class Self>
class ReplayListRow : public eng::Behaviour {
 public:
  using Handler = std::function<void(Self*)>;

  eng::Ref<eng::Transform> contentRoot;
  eng::Ref<MenuButton> menuBtn;
  std::vector<eng::Ref<eng::Text>> tintedTexts;
  Handler onClick, onSelect, onDeselect, onSubmit, onCancel;
  eng::Vec3 showStartPos{0.0f};

  // Once, when the row is made; `base` is the label whose colour is the
  // base colour.
  void Hook(eng::Text* base);
  void SetTextColor(const eng::Color& color);
  void ApplyButtonColor(const eng::Color& color);
  void SetContentVisible(bool visible);
  void Select();

 private:
  bool hooked_ = false;
  eng::Color baseColor_{1.0f, 1.0f, 1.0f, 1.0f};
};

class Qvn_ReplayMenuItem : public ReplayListRow<Qvn_ReplayMenuItem> {
 public:
  eng::Ref<eng::Text> lb_index, lb_playerName, lb_date, lb_plane, lb_rank, lb_stageProgress;
  std::int32_t replayIndex = 0;  // the slot, 1..20

  // The entry's texts, or the empty form for none.
  void SetReplay(const ReplayFileStore::ReplayEntry* entry);
  static std::string ProgressText(const ReplayFileStore::ReplayEntry& entry);
  const std::string& GetFileName() const { return fileName_; }

 private:
  std::string fileName_;
};

class Qvn_ReplayStageItem : public ReplayListRow<Qvn_ReplayStageItem> {
 public:
  eng::Ref<eng::Text> lb_stage, lb_score;

  void SetScore(std::int64_t score);
  void SetEmpty();
  std::string StageLabel() const;
  std::int32_t GetStageId() const { return stageId_; }
  void SetStageId(std::int32_t id) { stageId_ = id; }
  bool HasScore() const { return hasScore_; }

 private:
  std::int32_t stageId_ = 1;
  bool hasScore_ = false;
};

class Qvn_ReplayDetailPanel : public eng::Behaviour {
 public:
  static constexpr float kSlideTime = 0.3f;
  static constexpr float kWarningFade = 0.2f;
  static constexpr float kHeaderRaise = 20.0f;
  static constexpr const char* kVersion = "1";

  using ChosenAction = std::function<void(const std::string& fileName, std::int32_t stageId)>;
  using BackAction = std::function<void(bool finished)>;
  // Makes one stage row under the holder; the last made also stands for the
  // template, which becomes the Extra row.
  using StageRowMaker = std::function<Qvn_ReplayStageItem*(eng::GameObject* holder)>;

  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<Qvn_ReplayMenuItem> replayItem;
  eng::Ref<Qvn_ReplayStageItem> baseItem;
  eng::Ref<eng::Transform> itemHolder;
  eng::Ref<eng::GameObject> warningObj;
  StageRowMaker stageRowMaker;

  // The entry is copied: the index may change while the panel shows it.
  void Open(std::int32_t slot, const ReplayFileStore::ReplayEntry& entry, ChosenAction chosen, BackAction back);
  void Close(bool animated, std::function<void()> action);
  bool IsBusy() const { return isBusy_; }
  void SetHeaderStartPosition(const eng::Vec3& world) { headerStart_ = world; }

  void SelectStageAt(int index, bool withSound);
  void SelectFirstPlayable();
  void ShowVersionWarning(const ReplayFileStore::ReplayEntry& entry);
  void HideVersionWarning();

  void OnStageClick(Qvn_ReplayStageItem* row);
  void OnStageSelect(Qvn_ReplayStageItem* row);
  void OnCancel(Qvn_ReplayStageItem* row);

  const std::vector<eng::Ref<Qvn_ReplayStageItem>>& StageRows() const { return rows_; }
  const std::optional<std::string>& ShownFileName() const { return fileName_; }

 private:
  void InitOnce();
  void BuildStageItems();
  void SetupNavigation();
  void SetReplay(std::int32_t slot, const ReplayFileStore::ReplayEntry& entry);
  void Hook(Qvn_ReplayStageItem* row);
  void Slide(std::function<void(float v)> step, std::function<void()> done);

  std::vector<eng::Ref<Qvn_ReplayStageItem>> rows_;
  eng::Vec3 headerStart_{0.0f}, headerHome_{0.0f};
  bool initialised_ = false;
  bool playSelectSound_ = true;
  bool isBusy_ = false;
  std::optional<std::string> fileName_;
  ChosenAction chosen_;
  BackAction back_;
  eng::Tween slide_, warningFade_;
};

class Qvn_ReplayMenuCtrl : public eng::Behaviour {
 public:
  static constexpr int kRows = 20;
  static constexpr float kFadeTime = 0.4f;

  using RowMaker = std::function<Qvn_ReplayMenuItem*(eng::GameObject* holder)>;

  eng::Ref<eng::CanvasGroup> rootCanvasGroup;
  eng::Ref<eng::CanvasGroup> itemListCanvasGroup;
  eng::Ref<eng::Transform> itemHolder;
  eng::Ref<eng::Transform> itemShowStartPosMark;
  eng::Ref<Qvn_ReplayDetailPanel> replayDetailPanel;
  RowMaker itemPF;
  std::function<void(const std::string& fileName, std::int32_t stageId)> onSelectFinish;

  void Open(std::function<void()> back);
  void Close(bool animated);
  bool IsBusy() const;

  void RefreshItems();
  void SelectItemAt(int index, bool withSound);
  void SelectItem(Qvn_ReplayMenuItem* row, bool withSound);

  void OnItemClick(Qvn_ReplayMenuItem* row);
  void OnItemSelect(Qvn_ReplayMenuItem* row);
  void OnItemCancel(Qvn_ReplayMenuItem* row);
  void OnDetailChosen(const std::string& fileName, std::int32_t stageId);
  void OnDetailBack(bool finished);

  Qvn_ReplayMenuItem* GetRow(int index) const;
  Qvn_ReplayMenuItem* GetFocusedRow() const { return focused_.Get(); }

 private:
  void InitOnce();
  void BuildItems();
  void SetupNavigation();
  void OpenDetail(const ReplayFileStore::ReplayEntry& entry);
  void ShowListAgain();
  void Run(float seconds, std::function<void(float v)> step, std::function<void()> done);

  std::vector<eng::Ref<Qvn_ReplayMenuItem>> rows_;
  eng::Ref<Qvn_ReplayMenuItem> focused_;
  bool initialised_ = false;
  bool playSelectSound_ = true;
  bool isBusy_ = false;
  std::function<void()> back_;
  eng::Tween fade_;
};

// Builds the browser with its detail panel under the title panel, inactive:
// a backdrop, the title, the row holder and the detail panel's header, stage
// rows and version warning; on the touch scheme an on-screen Back.
Qvn_ReplayMenuCtrl* BuildReplayMenu(eng::GameObject* parent);

}  // namespace qv
