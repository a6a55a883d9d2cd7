#pragma once
// Two HUD parts that run on their own each rendered frame, on scaled time:
// the star gauge (the run's star points on the bar of the current star
// colour; it slides away during dialogs and turns see-through while the plane
// flies under it) and the music title banner (slides in, holds, fades; waits
// for a running dialog first).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "stg/item_types.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sprite;
}  // namespace eng

namespace qv {

class Panel_PlayUI;

class StarPointBar : public eng::Behaviour {
 public:
  static constexpr float kHiddenX = -200.0f;
  static constexpr float kSlideSeconds = 0.5f;
  eng::Ref<eng::Image> img_fill;

  void SetFill(float amount);
  float GetFill() const;
  void SlideIn(bool animate);
  void SlideOut(bool animate);
  bool IsSliding() const { return tween_.IsActive(); }

 protected:
  void OnDisable() override { StopTween(); }

 private:
  void StopTween();
  eng::Tween tween_;
};

class StarPointBarCtrl : public eng::Behaviour {
 public:
  enum class FadeState : std::int32_t { None = 0, FadeIn = 1, FadeOut = 2 };
  static constexpr float kFadeSpeed = 3.0f;

  eng::Ref<StarPointBar> greenBar;
  eng::Ref<StarPointBar> redBar;
  eng::Ref<StarPointBar> blueBar;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  float opaqueAlpha = 1.0f;
  float transparentAlpha = 0.25f;
  eng::Ref<eng::RectTransform> playerOverlayRange;

  void SetStarType(StarShardColor color, bool animate);
  void SetStarTypeForced(StarShardColor color, bool animate);
  // Fill = star points / 3000, clamped.
  void RefreshFill();
  void ResetAll();
  void ShowCurrentBar(bool animate);
  void HideAllBars(bool animate);

  StarShardColor GetShownColor() const { return color_; }
  float GetShownFill() const { return fill_; }
  bool IsBarVisible() const { return visible_; }
  bool IsPlayerOverlapping() const { return overlap_; }
  FadeState GetFadeState() const { return fade_; }
  float GetAlphaFactor() const { return factor_; }
  // One rendered frame of the overlap, fade and dialog rules.
  void Step(float dt);

 protected:
  void Update() override;

 private:
  StarPointBar* Bar(StarShardColor c) const;
  bool PlayerInsideOverlay() const;
  void ApplyAlpha();

  StarShardColor color_ = StarShardColor::Red;
  float fill_ = 0.0f;
  bool visible_ = true;
  FadeState fade_ = FadeState::None;
  float factor_ = 1.0f;
  bool overlap_ = false;
};

class MusicNameCtrl : public eng::Behaviour {
 public:
  enum class ShowState : std::int32_t { None = 0, ShowAfterDialogFinish = 1, WaitDelay = 2 };
  static constexpr float kSlideSeconds = 0.35f;
  static constexpr float kHoldSeconds = 4.0f;
  static constexpr float kFadeSeconds = 0.5f;

  eng::Ref<eng::Image> img_MusicName;
  float startPosY = 120.0f;
  std::vector<std::shared_ptr<eng::Sprite>> musicNameSprites;

  void Show(const std::string& name, float delay);
  void PlayBanner(const std::string& name);
  void Hide();
  ShowState GetState() const { return state_; }
  bool IsBannerPlaying() const { return seq_.IsActive(); }
  const std::string& GetPendingName() const { return name_; }
  void Step(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  eng::Sequence seq_;
  ShowState state_ = ShowState::None;
  std::string name_;
  float delay_ = 0.0f;
  float elapsed_ = 0.0f;
};

// Builds both under the HUD panel, with their art.
void BuildStarGaugeAndMusicTitle(eng::GameObject* hud, Panel_PlayUI* panel);

}  // namespace qv
