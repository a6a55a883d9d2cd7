#pragma once
// The title's options: a column of rows (music volume, sound volume, render
// size, and auto-spell once the Extra stage is open), each with a menu button
// that takes the selection; the selected row has the focus, a shared pair of
// arrows sits beside its value and left/right lower or raise it. A change is
// applied at once through GameSettings or the save store; the settings reach
// the stored preferences when the game saves (a pause, the return to the
// title), not here. At a limit nothing happens: no change and no sound. On
// the touch scheme the arrows are on-screen keys and a Back control leaves.

#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/tween/tween.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
class VerticalLayoutGroup;
}  // namespace eng

namespace qv {

class MenuButton;
class Qvn_OptionMenuCtrl;

class Qvn_OptionMenuArrow : public eng::Behaviour {
 public:
  static constexpr eng::Color kEnabled{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr eng::Color kDisabled{0.4f, 0.4f, 0.4f, 1.0f};
  eng::Ref<eng::Image> arrow_left;
  eng::Ref<eng::Image> arrow_right;

  void SetVisible(bool visible);
  // An enabled arrow is bright and a pointer target; a disabled one is grey,
  // takes no pointer, and its group ignores the groups above it.
  void SetEnabled(bool left, bool right);
  void SetPositions(const eng::Vec3& leftWorld, const eng::Vec3& rightWorld);
  bool IsLeftEnabled() const { return left_; }
  bool IsRightEnabled() const { return right_; }

 private:
  void Apply(eng::Image* img, bool enabled);
  bool left_ = true, right_ = true;
};

class Qvn_OptionMenuItemBase : public eng::Behaviour {
 public:
  bool isInitialised = false;
  bool isFocused = false;
  eng::Ref<Qvn_OptionMenuCtrl> owner;
  eng::Ref<Qvn_OptionMenuArrow> arrow;
  // Where the arrows go while this row has the focus.
  eng::Ref<eng::Transform> pos_leftArrow;
  eng::Ref<eng::Transform> pos_rightArrow;

  virtual void OnInit() {}
  virtual void OnFocus() {}
  virtual void OnBlur() {}
  virtual void Decrease() {}
  virtual void Increase() {}
  // Shows the arrows beside this row's value, in its limits' state.
  virtual void AttachArrow(Qvn_OptionMenuArrow* pair);
  // Redraws the value (and runs OnInit once).
  virtual void Refresh();
  // (left, right) as the value's limits allow.
  virtual std::pair<bool, bool> ArrowState() const { return {true, true}; }

 protected:
  void Awake() override;
  void Update() override;
  // After a value change: redraw and move the arrows to the new limits.
  void Changed();
  void RefreshArrow();
};

// A percent stepped by ten between two limits; the set value is clamped and
// applied at once.
class Qvn_OptionMenuPercentRow : public Qvn_OptionMenuItemBase {
 public:
  eng::Ref<eng::Text> lb_Volume;
  void Decrease() override;
  void Increase() override;
  void Refresh() override;
  std::pair<bool, bool> ArrowState() const override;

 protected:
  virtual int& Value() const = 0;
  virtual int Min() const { return 0; }
  virtual void Apply() const = 0;
  eng::Text* Label() const;
  void Set(int value);
};

class Qvn_OptionMenu_BGMVolume : public Qvn_OptionMenuPercentRow {
 protected:
  int& Value() const override;
  void Apply() const override;
};

class Qvn_OptionMenu_SoundVolume : public Qvn_OptionMenuPercentRow {
 protected:
  int& Value() const override;
  void Apply() const override;
};

class Qvn_OptionMenu_RenderPercent : public Qvn_OptionMenuPercentRow {
 public:
  eng::Ref<eng::Text> lb_RenderPercent;
  eng::Ref<eng::Text> lb_Resolution;
  int shownWidth = -1;
  int shownHeight = -1;
  void Refresh() override;

 protected:
  void Update() override;
  int& Value() const override;
  int Min() const override;
  void Apply() const override;

 private:
  // The size label follows the screen whenever it differs from what it shows.
  void RefreshScreenSize();
};

class Qvn_OptionMenu_AutoSpell : public Qvn_OptionMenuItemBase {
 public:
  eng::Ref<eng::GameObject> item_On;
  eng::Ref<eng::GameObject> item_Off;
  bool isOn = false;
  void Decrease() override;
  void Increase() override;
  void Refresh() override;
  std::pair<bool, bool> ArrowState() const override { return {isOn, !isOn}; }

 private:
  void Set(bool on);
};

class Qvn_OptionMenuCtrl : public eng::Behaviour {
 public:
  static constexpr float kFadeTime = 0.4f;

  eng::Ref<eng::CanvasGroup> rootCanvasGroup;
  eng::Ref<eng::VerticalLayoutGroup> itemHolder;
  eng::Ref<Qvn_OptionMenuArrow> menuArrow;
  eng::Ref<eng::Text> lb_appVersion;
  std::vector<eng::Ref<Qvn_OptionMenuItemBase>> items;
  std::vector<eng::Ref<MenuButton>> buttons;
  bool selectSound = true;
  bool platformApplied = false;
  std::function<void()> onBack;
  bool isBusy = false;

  void Init();
  void Open(std::function<void()> back);
  void Close(std::function<void()> then);
  bool IsBusy() const { return isBusy; }
  void ApplyPlatformVisibility();
  void RefreshAutoSpellVisibility();
  void FocusItem(Qvn_OptionMenuItemBase* row);
  void SelectByName(const std::string& name, bool sound);
  // The row with the focus, or null.
  Qvn_OptionMenuItemBase* FocusedItem() const;

 protected:
  void Awake() override { Init(); }
  void OnEnable() override;
  // The arrows stay beside the focused row's value as the layout settles.
  void LateUpdate() override;
  // A menu closed mid-fade must not stay busy.
  void OnDisable() override;

 private:
  void OnRowButtonSelect(MenuButton* button);
  void OnRowButtonCancel();
  void Fade(float from, float to, std::function<void()> done);
  bool initialised_ = false;
  eng::Tween fade_;
};

// The options screen under `parent` (the title panel), hidden until opened.
Qvn_OptionMenuCtrl* BuildOptionMenu(eng::GameObject* parent);

}  // namespace qv
