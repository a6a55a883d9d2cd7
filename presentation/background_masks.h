#pragma once
// The two covers over the background. BackgroundMask hides stage and scene
// changes (faded on scaled time); SpellBlackMask dims the background to half
// while a bomb runs, counted in fixed steps. Each publishes itself while it
// lives; callers check for null.

#include <cstdint>
#include <functional>

#include "engine/behaviour.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine.h"
#include "engine/tween/tween.h"

namespace qv {

class BackgroundMask : public eng::Behaviour {
 public:
  static BackgroundMask* GetInstance() { return instance_; }

  void SetAlpha(float alpha);
  float GetAlpha() const;
  // A running fade is left running.
  void ShowFull();
  void StopAndShowFull();
  void HideNow();
  void FadeIn(float seconds, std::function<void()> done = {});
  void FadeOut(float seconds, std::function<void()> done = {});
  eng::Routine FadeInAndWait(float seconds);
  bool IsFading() const { return tween_.IsActive(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StopTween();
  void Fade(float from, float to, float seconds, bool disableAtEnd, std::function<void()> done);

  static inline BackgroundMask* instance_ = nullptr;
  eng::SpriteRenderer* renderer_ = nullptr;
  eng::Tween tween_;
};

class SpellBlackMask : public eng::Behaviour {
 public:
  static constexpr std::int32_t kFadeIn = 30;
  static constexpr std::int32_t kFadeOut = 60;
  static SpellBlackMask* GetInstance() { return instance_; }

  // Restarts from clear when already running.
  void Show(std::int32_t holdSteps);
  void Hide();
  void SetAlpha(float alpha);
  float GetAlpha() const;
  bool IsRunning() const { return running_; }
  // One fixed step.
  void Step();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override { Step(); }

 private:
  static inline SpellBlackMask* instance_ = nullptr;
  eng::SpriteRenderer* renderer_ = nullptr;
  bool running_ = false;
  std::int32_t hold_ = 0;
  std::int32_t counter_ = 0;
  float level_ = 0.0f;
};

}  // namespace qv
