#pragma once
// The screens that cover loading: the start-up panel over the boot (fading
// on scaled time), the loading panel over scene changes (fading on real
// time, so it fades over a paused game too) and the overlay inside the play
// scene over the load of the next stage. Also the debug panel and the
// frame-rate label.

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "presentation/ui_mgr.h"

namespace qv {

// Shown opaque at once; hidden by fading the alpha from where it stands to 0
// in 1 s, then switched off (or destroyed).
class LoadingPanelBase : public BasePanel {
 public:
  static constexpr float kFadeTime = 1.0f;
  eng::Ref<eng::CanvasGroup> canvasGroup;

  void Show() override;
  void Hide() override;
  void FadeOutAndDestroy();
  bool IsFading() const { return fade_.IsActive(); }

 protected:
  void OnInit() override {}
  virtual bool FadesOnRealTime() const = 0;

 private:
  eng::Tween fade_;
};

// Covers the boot; fades on scaled time.
class Panel_StartupLoading : public LoadingPanelBase {
 protected:
  bool FadesOnRealTime() const override { return false; }
};

// Covers scene changes; fades on real time, so also over a paused game.
class Panel_Loading : public LoadingPanelBase {
 protected:
  bool FadesOnRealTime() const override { return true; }
};

class Panel_DebugInfo : public BasePanel {
 public:
  eng::Ref<eng::Text> lb_frameRate;
  bool TakesFocusOnShow() const override { return false; }

 protected:
  void OnInit() override {}
};

class PlayLoading : public eng::Behaviour {
 public:
  static constexpr float kFadeTime = 0.5f;
  eng::Ref<eng::CanvasGroup> canvasGroup;

  void Show();
  void FadeOut();
  void StopFade();
  bool IsFading() const { return fade_.IsActive(); }

 protected:
  void OnDisable() override { StopFade(); }

 private:
  eng::Tween fade_;
};

// Writes the whole frames per second into the text on its object when the
// value changes.
class FPSLabel : public eng::Behaviour {
 public:
  std::int32_t LastShown() const { return last_; }

 protected:
  void Awake() override;
  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }

 private:
  void Refresh();
  eng::Ref<eng::Text> text_;
  std::int32_t last_ = 0;
};

// Fades a canvas group's alpha from where it stands to 0 with the default
// easing; real time when asked.
eng::Tween FadeOutGroup(eng::CanvasGroup* group, float seconds, bool realTime);

}  // namespace qv
