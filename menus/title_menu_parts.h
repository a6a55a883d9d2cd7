#pragma once
// The title's presentation pieces: the set-up background that fades in and
// glides to the highlighted difficulty, the character portrait, and the
// header above the set-up screens.

#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/tween/tween.h"

namespace eng {
class Image;
class Transform;
}  // namespace eng

namespace qv {

class UIPositionListSaver;
class UIPositionSaver;
class UIScaleSaver;

enum class Qvn_MenuTitleType { None = 0, RankSelect = 1, PlayerSelect = 2, StageSelect = 3, PlayerData = 4 };

class Qvn_MainMenuBg : public eng::Behaviour {
 public:
  enum class FadeState { None = 0, FadeIn = 1, FadeOut = 2 };

  eng::Ref<eng::Image> bgImage;
  // Scaled and moved; carries the scale saver (scale1 hidden, scale2 shown)
  // and the position list (one local position per difficulty slot).
  eng::Ref<eng::Transform> bgRoot;
  float fadeSpeed = 4.0f;
  float moveSpeed = 5.0f;
  FadeState fadeState = FadeState::None;

  void Show(bool animated);
  void Hide(bool animated);
  // The slot of the current difficulty: Easy..Lunatic, else Normal's.
  static int CurrentSlot();

 protected:
  void Awake() override { FetchSavers(); }
  void Update() override;

 private:
  void FetchSavers();
  void SetLook(float alpha, eng::Vec3 scale);
  eng::Vec3 SlotPosition(int slot) const;
  eng::Ref<UIScaleSaver> scaleSaver_;
  eng::Ref<UIPositionListSaver> posSaver_;
};

class Qvn_MainMenuPortrait : public eng::Behaviour {
 public:
  static constexpr float kSlideTime = 0.6f;
  static constexpr float kSlideFadeTime = 0.8f;
  static constexpr float kFadeInTime = 0.6f;
  static constexpr float kFadeOutTime = 0.4f;

  eng::Ref<eng::Image> img_portrait;

  void Show(bool animated, bool slideIn);
  void Hide(bool animated);
  bool IsAnimating() const { return tween_.IsActive(); }

 protected:
  void Awake() override { Init(); }
  void OnDisable() override { Kill(); }

 private:
  void Init();
  void Kill();
  void SetAlpha(float a);
  UIPositionSaver* Saver() const;
  float shownAlpha_ = 1.0f;
  bool initialised_ = false;
  eng::Sequence tween_;
};

class Qvn_MenuTitleItem : public eng::Behaviour {
 public:
  static constexpr float kGlideRate = 7.5f;
  bool isShown = false;

  void ShowItem();
  void HideItem(bool animated);
  bool IsShown() const { return isShown; }

 protected:
  void Update() override;

 private:
  UIPositionSaver* Saver() const;
};

class Qvn_MenuTitleCtrl : public eng::Behaviour {
 public:
  eng::Ref<Qvn_MenuTitleItem> item_RankSelect, item_PlayerSelect, item_StageSelect, item_PlayerData;
  Qvn_MenuTitleType currentTitle = Qvn_MenuTitleType::None;

  void SetTitle(Qvn_MenuTitleType type);
  void ShowTitle(Qvn_MenuTitleType type);
  void Hide();
  void Refresh(bool animated);

 protected:
  void Awake() override { Refresh(false); }
};

}  // namespace qv
