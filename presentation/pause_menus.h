#pragma once
// The three menus that open on the HUD over a paused game: pause, continue
// (game over) and to-be-continued (no further stage). They differ only in
// their own button and their opening; restart and return to the title ask
// first in a small yes/no box that slides in beside the clicked button.
// Everything here animates on real time. Each menu is busy while it slides
// in and from a click on a delayed action until the action starts; the HUD
// refuses input meanwhile.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "presentation/ui_mgr.h"

namespace qv {

class MenuButton;

// The replay-save panel as the in-game menus see it; the save screen's
// panel derives from it.
class ReplaySavePanelBase : public BasePanel {
 public:
  std::function<void()> onCancel;
  std::function<void()> onSaved;
};

class PauseMenu_ConfirmMenu : public eng::Behaviour {
 public:
  static constexpr float kTweenTime = 0.2f;
  static constexpr float kClosedOffsetX = -30.0f;

  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::Transform> btnRoot;
  eng::Ref<eng::Transform> btnTweenRoot;

  // Beside the clicked button, "btn_yes" selected silently.
  void Open(MenuButton* clicked, std::function<void()> yes, std::function<void()> no);
  // Forgets both answers, then closes (sliding out when animated) and runs
  // `then` at the end.
  void Close(bool animated, std::function<void()> then);
  bool IsBusy() const { return busy_; }
  bool IsOpen() const { return GetGameObject()->ActiveSelf(); }
  // Collects and hooks the buttons and records the rest position; runs at
  // creation or at the first opening.
  void Init();

 protected:
  void Awake() override { Init(); }
  void OnDisable() override;

 private:
  void OnClick(MenuButton* button);
  void Select(std::string_view name, bool feedback);

  bool initialised_ = false;
  bool busy_ = false;
  bool selectFeedback_ = true;
  std::vector<eng::Ref<MenuButton>> buttons_;
  eng::Vec3 rest_{0.0f}, closed_{0.0f};
  std::function<void()> yes_, no_;
  eng::Tween tween_;
};

class PauseMenuCtrlBase : public eng::Behaviour {
 public:
  static constexpr float kTitleStartX = -222.0f;
  static constexpr eng::Vec2 kButtonStart{-290.0f, 414.0f};
  static constexpr float kSlideTime = 0.4f;
  static constexpr float kSlideStagger = 0.1f;

  eng::Ref<eng::Image> img_title;
  eng::Ref<eng::Transform> btnsRoot;
  eng::Ref<PauseMenu_ConfirmMenu> confirmMenu;

  // Closes the box at once without its answer and stops every animation of
  // the menu and the box, then deactivates the menu.
  void Close();
  bool IsOpen() const { return GetGameObject()->ActiveSelf(); }
  bool IsMenuBusy() const { return busy_; }
  bool IsBusy() const;

  void SelectButtonByName(std::string_view name, bool withFeedback);
  void SelectButtonAt(int index, bool withFeedback);
  void SetButtonVisible(std::string_view name, bool visible);
  static bool IsButtonVisible(const MenuButton* button);
  void ResetLayout();

  MenuButton* FindButton(std::string_view name) const;
  const std::vector<eng::Ref<MenuButton>>& Buttons() const { return buttons_; }

 protected:
  // The menu's own visibility rules, applied before the save-replay button's.
  virtual void ApplyOpenRules(bool showTitle, bool showResume) = 0;
  void OpenWith(bool showTitle, bool showResume);

 private:
  void CollectButtons();
  void OnClick(MenuButton* button);
  void OnSelectFeedback(MenuButton* button);
  // Resume or continue after the blink.
  void BlinkThen(MenuButton* button, std::function<void()> action);
  void Ask(MenuButton* button, std::function<void()> yes);
  void SaveReplayStep();

  bool collected_ = false;
  bool busy_ = false;
  bool selectFeedback_ = true;
  std::vector<eng::Ref<MenuButton>> buttons_;
  eng::Sequence slide_;
};

class PauseMenuCtrl : public PauseMenuCtrlBase {
 public:
  void Open(bool showTitle, bool showResume) { OpenWith(showTitle, showResume); }

 protected:
  void ApplyOpenRules(bool showTitle, bool showResume) override;
};

class PauseMenuCtrl_DeadAndContinuePlay : public PauseMenuCtrlBase {
 public:
  void Open() { OpenWith(false, false); }

 protected:
  void ApplyOpenRules(bool, bool) override;
};

class PauseMenuCtrl_ToBeContinue : public PauseMenuCtrlBase {
 public:
  eng::Ref<eng::Text> lb_ToBeContinue;
  void Open() { OpenWith(false, false); }

 protected:
  void ApplyOpenRules(bool, bool) override {}
};

}  // namespace qv
