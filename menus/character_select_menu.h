#pragma once
// The character choice of the run set-up: a carousel of one card and one
// information panel per character, browsed by the horizontal menu axis or a
// swipe, confirmed with the OK button. It reopens at the character it showed
// last. In practice OK opens the stage choice over it first.

#include <functional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "stg/game_types.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Image;
}  // namespace eng

namespace qv {

class MenuButton;
class UIDragEventListener;
class UIPositionSaver;

// A card or an information panel: glides to pos2 and fades in while shown,
// back to pos1 and out while not, then switches itself off.
class Qvn_CharacterSelect_Glider : public eng::Behaviour {
 public:
  static constexpr float kGlideRate = 10.0f;
  void Show(bool atOnce, bool restart);
  void Hide(bool atOnce);
  bool IsShown() const { return isShown; }
  bool isShown = false;

 protected:
  void Update() override;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float a) = 0;

 private:
  UIPositionSaver* Saver() const;
};

class Qvn_CharacterSelect_Character : public Qvn_CharacterSelect_Glider {
 public:
  eng::Ref<eng::Image> img_character;
  // Optional: the card's frame and name fade with the picture through it.
  eng::Ref<eng::CanvasGroup> cardGroup;

 protected:
  float GetAlpha() const override;
  void SetAlpha(float a) override;
};

class Qvn_CharacterSelect_CharacterInfo : public Qvn_CharacterSelect_Glider {
 public:
  eng::Ref<eng::CanvasGroup> canvasGroup;

 protected:
  float GetAlpha() const override;
  void SetAlpha(float a) override;
};

struct CharacterItem {
  PlayerCharacter planeType = PlayerCharacter::Velda;
  eng::Ref<Qvn_CharacterSelect_Character> character;
  eng::Ref<Qvn_CharacterSelect_CharacterInfo> characterInfo;
};

class Qvn_CharacterSelectMenuCtrl : public eng::Behaviour {
 public:
  eng::Ref<UIDragEventListener> dragEventListener;
  eng::Ref<eng::GameObject> okBtnObj;
  eng::Ref<MenuButton> btn_OkAndCancel;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  std::vector<CharacterItem> characterItems;
  int currentIndex = 0;
  bool isBusy = false;
  bool okShown = false;
  std::function<void(PlayerCharacter)> onSelectFinish;
  std::function<void()> onBack;

  static constexpr float kSettleTime = 0.2f;
  static constexpr float kCloseTime = 0.5f;

  void Open(std::function<void()> back);
  void Close(bool animated);
  bool IsBusy() const { return isBusy; }
  void ShowPlane(int index, bool opening);
  void NextPlane();
  void PreviousPlane();
  void ConfirmPlane();
  void SetOkButtonVisible(bool visible);
  void OnCancel();
  // Practice: the stage choice reports its entry; the run starts from it.
  void OnStageChosen(int stage, bool boss);
  void OnStageSelectBack();
  void FinishSelection(PlayerCharacter c) {
    if (onSelectFinish) onSelectFinish(c);
  }
  static bool IsValidCharacter(int value) { return value < 4; }

 protected:
  void Awake() override;
  void Update() override;
  // A carousel closed mid-animation must not stay busy.
  void OnDisable() override;

 private:
  bool Browsing() const { return okShown && !isBusy; }
  eng::Tween anim_;
  PlayerCharacter chosen_ = PlayerCharacter::Velda;
};

}  // namespace qv
