#pragma once
// What the score-save and replay-save panels share. The row: its button and
// name field pass their events on to the row's handlers, and the field's end
// of edit reports the trimmed name or, when nothing is left, a cancel. The
// panel side: rows made once and hooked to the panel, their rest and start
// places captured at the first opening, the fan-out fades on real time (the
// game is paused under them), silent selection, the keyboard mask and the
// keyboard lift. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "presentation/mobile_keyboard_helper.h"
#include "presentation/ui_mgr.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng

namespace qv {

class MenuButton;
class MenuInputField;

// Names as the rows show them: the member names of the enumerations.
const char* CharacterMemberName(std::int32_t planeType);
const char* RankMemberName(std::int32_t gameRank);
// "All" for a run through every stage, "StEx" for one that ended in the
// Extra stage (100), else "St" and the stage in two digits.
std::string StageProgressText(std::int32_t lastStageID, bool allClear);
// "07"; larger numbers keep all their digits.
std::string TwoDigits(std::int32_t n);
// Sets the label's text when the label is there.
void SetLabel(const eng::Ref<eng::Text>& label, const std::string& text);
// `n` em dashes, the form of an empty field.
std::string EmDashes(int n);
// Without white space (ASCII, no-break and ideographic spaces) at either end.
std::string TrimName(const std::string& text);

class Qvn_SavePanelItem : public eng::Behaviour {
 public:
  using RowHandler = std::function<void(Qvn_SavePanelItem*)>;

  eng::Ref<eng::Transform> contentRoot;
  eng::Ref<eng::Text> lb_index, lb_playerName;
  eng::Ref<MenuInputField> inputField_PlayerName;
  eng::Ref<MenuButton> menuBtn;
  eng::Ref<eng::GameObject> borderObj;  // may be absent
  // The labels the row's colour tints.
  std::vector<eng::Ref<eng::Text>> tintedTexts;

  RowHandler onClick, onSelect, onDeselect, onSubmit, onCancel, onPlayerNameInputSelect;
  std::function<void(Qvn_SavePanelItem*, const std::string&)> onPlayerNameInputFinish;

  // World places captured at the first opening: the row's own, and the one
  // its content slides in from.
  eng::Vec3 showWorldPos{0.0f}, showStartPos{0.0f};

  // Passes the button's and the field's events on; once, when the row is made.
  void Hook();
  // The field replaces the name label, empty, selected (which raises the
  // phone keyboard), the frame around the row shown.
  void BeginNameInput();
  // The selection cleared, the field hidden without an end-of-edit event,
  // the name label back.
  void EndNameInput();
  void Select();
  bool IsNaming() const;
  // The button's selected colour while it is selected or the frame shows,
  // else its normal colour, as the labels' tint.
  void RefreshTextColor();
  void SetTextColor(const eng::Color& color);
  // Ignored while the selection is being cleared or the input module goes:
  // moving the selection away is not a finished name.
  void OnEndEdit(const std::string& text);

 protected:
  void OnEnable() override { RefreshTextColor(); }

 private:
  bool hooked_ = false;
};

// The panel side, over the panel base the panel needs (the replay-save
// panel is found by the in-game menus through their own base).
template <class Base>
class SavePanelCommon : public Base {
 public:
  using RowMaker = std::function<Qvn_SavePanelItem*(eng::GameObject* holder)>;

  eng::Ref<eng::CanvasGroup> rootCanvasGroup;
  eng::Ref<eng::Image> bgImage;
  eng::Ref<eng::Transform> contentRoot;  // what the keyboard lift moves
  eng::Ref<eng::Transform> itemHolder;   // its layout stacks the rows
  eng::Ref<eng::GameObject> keybordBgClickMask;

  bool IsFading() const { return fading_; }
  bool UsesKeyboardLift() const { return keyboardLift_; }
  const KeyboardLift& GetKeyboardLift() const { return lift_; }
  Qvn_SavePanelItem* GetFocusedRow() const { return focused_.Get(); }
  std::size_t RowCount() const { return rows_.size(); }

  // Every rendered frame with the lift on: the offset toward the focused
  // row's place over the keyboard, then the content a step toward it.
  void UpdateKeyboardLift(float dt);
  void UpdateKeyboardOffset(bool active);

  virtual void OnItemClick(Qvn_SavePanelItem* row) = 0;
  virtual void OnItemCancel(Qvn_SavePanelItem* row) = 0;
  virtual void OnNameEntered(Qvn_SavePanelItem* row, const std::string& name) = 0;
  virtual void OnKeyboardMaskClick() = 0;
  void OnItemSelect(Qvn_SavePanelItem* row);
  void OnItemDeselect(Qvn_SavePanelItem* row);
  void OnNameInputSelect(Qvn_SavePanelItem* row) { focused_ = row; }

 protected:
  // `count` rows from `make`, named "item_1" on, hooked to the handlers.
  void BuildItems(int count, const RowMaker& make);
  // The mask's click and, on the touch scheme, the lift.
  void SetupMaskAndLift();
  void CaptureShowPositions();
  // Mask hidden, lift target and content back at rest.
  void ResetKeyboardLift();
  void SetMaskShown(bool shown);
  // Alpha 0 and every row's content at its start place, then both toward
  // rest over `seconds` of real time.
  void FadeIn(float seconds, std::function<void()> done);
  // From the alpha it has to 0; the rows gather back unless the lift is on.
  void FadeOut(float seconds, std::function<void()> done);
  void StopFade();
  // `count` rows from `make`, each numbered from 1 in its own field.
  template <class Item>
  void BuildNumberedItems(int count, const RowMaker& make, std::int32_t Item::*number) {
    std::int32_t made = 0;
    BuildItems(count, [&](eng::GameObject* holder) -> Qvn_SavePanelItem* {
      Qvn_SavePanelItem* row = make ? make(holder) : nullptr;
      if (auto* item = dynamic_cast<Item*>(row)) item->*number = ++made;
      return row;
    });
  }
  template <class Item>
  Item* RowAt(int index) const {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return nullptr;
    return static_cast<Item*>(rows_[static_cast<std::size_t>(index)].Get());
  }
  void SelectItemSilently(Qvn_SavePanelItem* row);
  void SelectButtonSilently(MenuButton* button);

  void LateUpdate() override;

  std::vector<eng::Ref<Qvn_SavePanelItem>> rows_;
  eng::Ref<Qvn_SavePanelItem> focused_;
  bool playSelectSound_ = true;
  bool fading_ = false;

 private:
  void PlaceRowContent(Qvn_SavePanelItem* row, const eng::Vec3& world);
  void Fade(float seconds, std::function<void(SavePanelCommon* panel, float v)> step, std::function<void()> done);

  bool captureNeeded_ = true;
  bool keyboardLift_ = false;
  KeyboardLift lift_;
  eng::Tween fade_;
};

}  // namespace qv
