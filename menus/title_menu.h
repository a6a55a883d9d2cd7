#pragma once
// The title screen: the column of eight buttons with its cursor, the router
// from a clicked button to its screen, the back actions, and the fade to
// black that ends the run set-up. A screen missing from a partial scene
// gives the button back at once, so no click strands the player.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/tween/tween.h"
#include "menus/title_menu_parts.h"
#include "presentation/ui_mgr.h"
#include "stg/game_types.h"

namespace eng {
class Image;
}

namespace qv {

class MenuButton;
class MainMenuSelectCursor;
class Qvn_RankSelectMenuCtrl;
class Qvn_CharacterSelectMenuCtrl;
class Qvn_StageSelectMenuCtrl;
class Qvn_ReplayMenuCtrl;
class Qvn_MainMenuBg;
class Qvn_MainMenuPortrait;
class Qvn_MenuTitleCtrl;
class Qvn_ManualMenuCtrl;
class Qvn_PlayerDataMenuCtrl;
class Qvn_OptionMenuCtrl;

class Qvn_MainMenuButtonCtrl : public eng::Behaviour {
 public:
  static constexpr float kSlideInTime = 0.3f;
  static constexpr float kSlideOutTime = 0.2f;
  static constexpr float kStagger = 0.08f;

  eng::Ref<MainMenuSelectCursor> selectCursor;
  std::vector<eng::Ref<MenuButton>> buttons;
  eng::Ref<MenuButton> lastSelected;
  bool selectFeedback = true;
  eng::Vec2 hiddenOffset{-475.0f, 90.0f};
  bool isBusy = false;
  std::function<void(MenuButton*)> onBtnClick;

  void Init();
  bool IsBusy() const { return isBusy; }
  MenuButton* Find(const std::string& name) const;
  void SelectByName(const std::string& name, bool feedback);
  void SelectByIndex(int index, bool feedback);
  void SetButtonInteractable(const std::string& name, bool interactable);
  void ResetToHidden();
  void SlideIn(std::function<void()> then);
  void SlideOut(bool animated, std::function<void()> then);
  void HideCursor();
  // Stops a running slide and clears the busy flag (the title hides).
  void StopSlide();

 protected:
  void Awake() override { Init(); }
  void OnDisable() override { StopSlide(); }

 private:
  void OnButtonSelect(MenuButton* b);
  void OnButtonClick(MenuButton* b);
  void OnButtonCancel();
  void SlideVisibleTo(eng::Vec2 target, float time, std::optional<eng::Ease> buttonEase, eng::Ease columnEase,
                      std::function<void()> then);
  bool initialised_ = false;
  eng::Sequence slide_;
};

class Qvn_Panel_MainMenu : public BasePanel {
 public:
  static constexpr float kPortraitDelay = 0.7f;
  static constexpr float kSlideDelay = 1.0f;
  static constexpr float kFadeTime = 1.3f;
  static constexpr float kFadeTo = 1.5f;

  eng::Ref<Qvn_MainMenuBg> mainMenuBg;
  eng::Ref<Qvn_MainMenuPortrait> mainMenuPortrait;
  eng::Ref<Qvn_MainMenuButtonCtrl> menuButtonCtrl;
  eng::Ref<Qvn_RankSelectMenuCtrl> rankSelectMenuCtrl;
  eng::Ref<Qvn_RankSelectMenuCtrl> rankExtraSelectMenuCtrl;
  eng::Ref<Qvn_CharacterSelectMenuCtrl> characterSelectMenuCtrl;
  eng::Ref<Qvn_StageSelectMenuCtrl> stageSelectMenuCtrl;
  eng::Ref<Qvn_OptionMenuCtrl> optionMenuCtrl;
  eng::Ref<Qvn_ReplayMenuCtrl> replayMenuCtrl;
  eng::Ref<Qvn_MenuTitleCtrl> menuTitleCtrl;
  eng::Ref<Qvn_ManualMenuCtrl> manualMenuCtrl;
  eng::Ref<Qvn_PlayerDataMenuCtrl> playerDataMenuCtrl;
  eng::Ref<eng::Image> topBlackMask;
  std::string lastButtonName;
  bool isBusy = false;

  // Installed by the boot side: starts a run from the run context written
  // here (gameRank, startStage, PlayerStatus::character).
  static inline std::function<void()> startGame;
  // Installed by the boot side: starts the replay of that file name from
  // GameContext::startStage.
  static inline std::function<void(const std::string&)> startReplay;
  // Installed by the boot side: whether any character unlocked the Extra stage.
  static inline std::function<bool()> isAnyExtraStageUnlocked;
  // Installed by the boot side: leaves the way closing the window does.
  static inline std::function<void()> quitGame;

  static Qvn_Panel_MainMenu* GetInstance() { return instance_.Get(); }

  void Show() override;
  void Hide() override;
  bool AcceptsInput() const override;

  void OnTitleButtonClick(MenuButton* button);
  void RefreshExtraButton();
  void ReturnToTitleButtons();
  void OnPlaneChosen(PlayerCharacter character);
  void OnReplayChosen(const std::string& fileName, std::int32_t stage);
  void FadeToBlackThen(std::function<void()> action);

 protected:
  void OnInit() override;
  void OnDestroy() override;

 private:
  void OpenRankMenu(Qvn_RankSelectMenuCtrl* menu, bool practice);
  void SetHeader(Qvn_MenuTitleType type);
  void ShowPortraitAgain();
  void OpenPlayerData();
  void ReturnFromPlayerData();
  void OpenManual();
  void ReturnFromManual();
  void OpenOptions();
  void ReturnFromOptions();
  void OpenReplayMenu();
  void ReturnFromReplayMenu();
  void ReturnWithoutScreen(const std::string& name);
  static inline eng::Ref<Qvn_Panel_MainMenu> instance_;
  eng::Sequence intro_;
  eng::Tween fade_;
};

}  // namespace qv
