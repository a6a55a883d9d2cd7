/*
 * Joins a title panel to separate behaviours for its button column, manual, options, character
 * choice and stage choice. Control passes between them through std::function values: a screen is
 * given its way back when it opens, and a choice goes out through a second callback such as
 * onSelectFinish. The refs from the panel to its screens are filled in by BuildOldTitlePanels and
 * are empty until then. Several behaviours carry an isBusy flag beside a tween or sequence that
 * outlives the call that started it. The option rows share a single arrow pair held by their menu.
 */
#pragma once
// The older title menu set the game carries beside its own: five title
// buttons, a character choice reached straight from "btn_gamestart" or
// "btn_practice" (no difficulty choice; only the first character confirms),
// a practice stage choice that offers the first six stages whatever the save
// holds, and two working option rows. The game never shows its panel; a test
// scene does (BuildOldTitlePanels).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "menus/character_select_menu.h"
#include "presentation/ui_mgr.h"
#include "stg/game_types.h"

namespace eng {
// Forward declarations are enough because these types appear below only as pointers or inside
// eng::Ref; a source file that uses their members has to include the full headers.
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng

namespace qv {

class MenuButton;
class MainMenuSelectCursor;
// From here on the classes are defined further down. They are named early because Panel_MainMenu
// holds refs to them and comes before their definitions.
class MainMenuBg;
class MainMenuPortrait;
class ManualMenuCtrl;
class OptionMenuCtrl;
class CharacterSelectMenuCtrl;
class StageSelectMenuCtrl;

class MainMenuButtonCtrl : public eng::Behaviour {
 public:
  static constexpr float kSlideInTime = 0.3f;
  static constexpr float kSlideOutTime = 0.2f;
  static constexpr float kStagger = 0.1f;

  eng::Ref<MainMenuSelectCursor> selectCursor;
  std::vector<eng::Ref<MenuButton>> buttons;
  eng::Ref<MenuButton> selected;
  bool selectSound = true;
  float hiddenX = 450.0f;
  bool isBusy = false;
  std::function<void(MenuButton*)> onBtnClick;

  void Init();
  bool IsBusy() const { return isBusy; }
  MenuButton* Find(const std::string& name) const;
  void SelectByName(const std::string& name, bool sound);
  void ResetToHidden();
  void SlideIn(std::function<void()> then);
  void SlideOut(bool animated, std::function<void()> then);
  void HideCursor();

 protected:
  // Init is public as well, so the column can be set up before it first wakes; initialised_ is
  // there to tell a second call from the first.
  void Awake() override { Init(); }

 private:
  void OnButtonSelect(MenuButton* b);
  void OnButtonClick(MenuButton* b);
  void OnButtonCancel();
  bool initialised_ = false;
  // One handle for sliding in and sliding out, so only the run stored last can be reached through
  // it.
  eng::Sequence slide_;
};

class Panel_MainMenu : public BasePanel {
 public:
  static constexpr float kSlideDelay = 1.0f;
  static constexpr float kClickWait = 0.16f;
  static constexpr float kFadeTime = 1.3f;
  static constexpr float kFadeTo = 1.5f;

  eng::Ref<MainMenuBg> mainMenuBg;
  eng::Ref<MainMenuPortrait> mainMenuPortrait;
  eng::Ref<MainMenuButtonCtrl> menuButtonCtrl;
  eng::Ref<ManualMenuCtrl> manualMenuCtrl;
  eng::Ref<OptionMenuCtrl> optionMenuCtrl;
  eng::Ref<CharacterSelectMenuCtrl> characterSelectMenuCtrl;
  eng::Ref<StageSelectMenuCtrl> stageSelectMenuCtrl;
  eng::Ref<eng::Image> topBlackMask;
  bool isBusy = false;

  // Seams for a test scene; the game sets neither. Unset: nothing happens.
  static inline std::function<void()> startGame;
  // Static like startGame, so a function set here serves each panel built afterwards until it is
  // assigned again. Whatever it captures has to live that long.
  static inline std::function<void()> quitApplication;

  void Show() override;
  void Hide() override;
  bool AcceptsInput() const override;

  void OnMainButtonClicked(MenuButton* button);
  void StartGameWithCharacter(PlayerCharacter character);
  void FadeToBlackThen(std::function<void()> action);

 protected:
  void OnInit() override;

 private:
  void RunHandler(const std::string& name);
  void OpenCharacterSelect(bool practice);
  void ReturnFromCharacterSelect();
  void ReturnFromManual();
  void ReturnFromOptions();
  void SlideInThenSelect(const std::string& name);
  eng::Tween fade_;
};

// Shown only around the manual; fades on rendered frames.
class MainMenuBg : public eng::Behaviour {
 public:
  // This behaviour has no tween member: the direction of a fade has to be remembered in this value
  // from one Update to the next, and it starts at None.
  enum class FadeState { None = 0, FadeIn = 1, FadeOut = 2 };
  eng::Ref<eng::CanvasGroup> canvasGroup;
  FadeState state = FadeState::None;

  void FadeIn();
  void FadeOut();

 protected:
  void Update() override;
};

class MainMenuPortrait : public eng::Behaviour {
 public:
  static constexpr float kFadeInTime = 0.5f;
  static constexpr float kFadeOutTime = 0.4f;
  eng::Ref<eng::Image> img_portrait;

  void Show(bool animated);
  void Hide(bool animated);

 protected:
  void Awake() override { Init(); }
  // Ends a running fade when the object is disabled, so the tween does not go on changing a
  // portrait that is no longer shown.
  void OnDisable() override { tween_.Kill(); }

 private:
  void Init();
  void SetAlpha(float a);
  float alpha_ = 1.0f;
  bool initialised_ = false;
  eng::Tween tween_;
};

class ManualMenuCtrl : public eng::Behaviour {
 public:
  eng::Ref<MenuButton> btn_cancel;
  void Open(std::function<void()> back);

 private:
  std::function<void()> back_;
};

// Takes its movement from the glider base and supplies the alpha accessors for a card drawn by one
// image. CharacterSelect_CharacterInfo does the same with a canvas group, because its panel has a
// background and a text that must fade together.
class CharacterSelect_Character : public Qvn_CharacterSelect_Glider {
 public:
  eng::Ref<eng::Image> img_character;

 protected:
  float GetAlpha() const override;
  void SetAlpha(float a) override;
};

class CharacterSelect_CharacterInfo : public Qvn_CharacterSelect_Glider {
 public:
  eng::Ref<eng::CanvasGroup> canvasGroup;

 protected:
  float GetAlpha() const override;
  void SetAlpha(float a) override;
};

// Pairs a card with its information panel. The builder fills characterItems in order, so the item
// at index 2 holds the character whose enum value is 2.
struct OldCharacterItem {
  PlayerCharacter planeType = PlayerCharacter::Velda;
  eng::Ref<CharacterSelect_Character> character;
  eng::Ref<CharacterSelect_CharacterInfo> characterInfo;
};

class CharacterSelectMenuCtrl : public eng::Behaviour {
 public:
  static constexpr float kOpenBusyTime = 0.2f;
  static constexpr float kCloseTime = 0.5f;

  eng::Ref<MenuButton> btn_OkAndCancel;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  std::vector<OldCharacterItem> characterItems;
  int currentIndex = 0;
  bool isBusy = false;
  bool inputEnabled = false;
  // Takes the chosen character. Leaving without a choice is a separate path, through the function
  // handed to Open.
  std::function<void(PlayerCharacter)> onSelectFinish;

  void Open(std::function<void()> back);
  void Close(bool animated);
  bool IsBusy() const { return isBusy; }
  void ShowItem(int index, bool opening);
  void OnConfirm();
  void OnCancel();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Finish(PlayerCharacter c);
  void EnableInput(bool on);
  std::function<void()> back_;
  eng::Tween busy_;
};

class StageSelectMenuCtrl : public eng::Behaviour {
 public:
  static constexpr float kStepTime = 0.2f;
  // The builder lays out seven buttons, btn_stage1 to btn_stage7, so a limit of six leaves the
  // seventh outside the offered range.
  static constexpr int kOpenStages = 6;

  eng::Ref<eng::Image> bgImg;
  eng::Ref<eng::CanvasGroup> btnsCanvasGroup;
  std::vector<eng::Ref<MenuButton>> buttons;
  bool selectSound = true;
  bool isBusy = false;

  void Open(std::function<void(int)> chosen, std::function<void()> back);
  void Close(bool animated);
  bool IsBusy() const { return isBusy; }
  void EnableFirstSix();

 protected:
  void Awake() override { Init(); }
  void OnDisable() override { tween_.Kill(); }

 private:
  void Init();
  bool initialised_ = false;
  eng::Vec2 fullSize_{0.0f};
  eng::Sequence tween_;
  std::function<void(int)> chosen_;
  std::function<void()> back_;
};

class OptionMenuArrow : public eng::Behaviour {
 public:
  eng::Ref<eng::Image> arrow_left, arrow_right;
  void SetVisible(bool visible);
  // World positions are needed because the markers are children of their rows while the arrows
  // hang under the menu's root; a local position from one parent would mean a different place
  // under the other.
  void SetPositions(const eng::Vec3& leftWorld, const eng::Vec3& rightWorld);
};

// One row of the options; every hook is empty here.
class OptionMenuItemBase : public eng::Behaviour {
 public:
  bool isInitialised = false;
  bool isFocused = false;
  eng::Ref<OptionMenuCtrl> owner;

  virtual void OnInit() {}
  virtual void OnFocus() {}
  virtual void OnBlur() {}
  virtual void Decrease() {}
  virtual void Increase() {}
  // A row that does not override this, such as OptionMenu_Resolution, leaves the shared arrows as
  // they were when it takes the focus.
  virtual void AttachArrow(OptionMenuArrow*) {}
  // Goes through InitOnce as Awake does, so a row may be refreshed before it has woken. An
  // override that drops this call loses that guarantee.
  virtual void Refresh() { InitOnce(); }

 protected:
  void Awake() override { InitOnce(); }
  void Update() override;
  void InitOnce();
};

class OptionMenu_BGMVolume : public OptionMenuItemBase {
 public:
  eng::Ref<eng::Text> lb_Volume;
  eng::Ref<eng::Transform> pos_leftArrow, pos_rightArrow;
  void Decrease() override;
  void Increase() override;
  void AttachArrow(OptionMenuArrow* arrow) override;
  void Refresh() override;
};

class OptionMenu_FullScreen : public OptionMenuItemBase {
 public:
  eng::Ref<eng::GameObject> item_Windowed, item_MaxWindowed, item_TrueFullScreen;
  eng::Ref<eng::Transform> pos_leftArrow, pos_rightArrow;
  int currentIndex = 0;
  // Both directions share Step and differ only in sign, so a rule for the ends of the list belongs
  // there and not in these two.
  void Decrease() override { Step(-1); }
  void Increase() override { Step(1); }
  void AttachArrow(OptionMenuArrow* arrow) override;
  void Refresh() override;

 private:
  void Step(int by);
};

// An inert row: no presets, nothing overridden.
class OptionMenu_Resolution : public OptionMenuItemBase {
 public:
  eng::Ref<eng::Text> lb_Resolution;
  eng::Ref<eng::Transform> pos_leftArrow, pos_rightArrow;
  std::vector<eng::Vec2> presets;
  int index = 0;
};

class OptionMenuCtrl : public eng::Behaviour {
 public:
  static constexpr float kSlideTime = 0.4f;
  eng::Ref<eng::Transform> root;
  eng::Ref<eng::CanvasGroup> rootCanvasGroup;
  eng::Ref<OptionMenuArrow> menuArrow;
  // Local x of the two ends of the slide. Both default to 0, which leaves no distance to cover;
  // the builder sets 0 and 1100, further than the root's width of 900.
  float posX_Show = 0.0f, posX_Hide = 0.0f;
  std::vector<eng::Ref<OptionMenuItemBase>> rows;
  std::vector<eng::Ref<MenuButton>> buttons;
  bool selectSound = true;
  bool isBusy = false;

  void Open(std::function<void()> back);
  void Close(std::function<void()> then);
  bool IsBusy() const { return isBusy; }
  void FocusItem(OptionMenuItemBase* row);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  // Position and alpha each come with both ends, so one routine can serve opening and closing with
  // the ends swapped.
  void Slide(float fromX, float toX, float fromAlpha, float toAlpha, std::function<void()> then);
  std::function<void()> back_;
  eng::Tween slide_;
};

// The older set's panel and its screens under `layer`, the panel inactive;
// the UI root's panel manager registers it when it starts.
Panel_MainMenu* BuildOldTitlePanels(eng::GameObject* layer);

}  // namespace qv
