/*
 * Drives two sprite covers through their alpha, each published through a static pointer while it
 * lives. The first is moved by a tween, and each new fade kills the one before it, so at most one
 * runs. The second uses no tween: a step counter alone decides its level, so it advances only as
 * Step is called. Both tolerate an object without a sprite renderer.
 */
#include "presentation/background_masks.h"

#include <algorithm>
#include <memory>

#include "engine/game_object.h"

namespace qv {

namespace {

void SetRendererAlpha(eng::SpriteRenderer* r, float alpha) {
  if (!r) return;
  eng::Color c = r->GetColor();
  c.a = std::clamp(alpha, 0.0f, 1.0f);
  r->SetColor(c);
}

float RendererAlpha(const eng::SpriteRenderer* r) { return r ? r->GetColor().a : 0.0f; }

void Enable(eng::SpriteRenderer* r, bool on) {
  if (r) r->SetEnabled(on);
}

}  // namespace

// ---- background cover ----

void BackgroundMask::Awake() {
  renderer_ = GetComponent<eng::SpriteRenderer>();
  instance_ = this;
}

void BackgroundMask::OnDestroy() {
  // A newer mask may have taken the slot, and its pointer must survive this one's end.
  if (instance_ == this) instance_ = nullptr;
  StopTween();
}

void BackgroundMask::SetAlpha(float alpha) { SetRendererAlpha(renderer_, alpha); }
float BackgroundMask::GetAlpha() const { return RendererAlpha(renderer_); }

void BackgroundMask::StopTween() {
  if (tween_.IsActive()) tween_.Kill();
  tween_ = eng::Tween();
}

void BackgroundMask::ShowFull() {
  Enable(renderer_, true);
  SetAlpha(1.0f);
}

void BackgroundMask::StopAndShowFull() {
  StopTween();
  ShowFull();
}

void BackgroundMask::HideNow() {
  StopTween();
  // The alpha keeps its last value; ShowFull and Fade set it afresh when they enable the renderer.
  Enable(renderer_, false);
}

void BackgroundMask::Fade(float from, float to, float seconds, bool disableAtEnd, std::function<void()> done) {
  StopTween();
  Enable(renderer_, true);
  // Set at once, so the cover does not show its old alpha until the tween's first update.
  SetAlpha(from);
  tween_ = eng::Tweens::Float(from, to, seconds, [this](float a) { SetAlpha(a); })
               .SetEase(eng::Ease::Linear)
               .SetLink(this)
               .OnComplete([this, disableAtEnd, done = std::move(done)] {
                 // The handle is cleared and the renderer switched off before done runs, so done
                 // may start another fade without this one undoing it.
                 tween_ = eng::Tween();
                 if (disableAtEnd) Enable(renderer_, false);
                 if (done) done();
               });
}

void BackgroundMask::FadeIn(float seconds, std::function<void()> done) {
  Fade(0.0f, 1.0f, seconds, false, std::move(done));
}

void BackgroundMask::FadeOut(float seconds, std::function<void()> done) {
  Fade(1.0f, 0.0f, seconds, true, std::move(done));
}

eng::Routine BackgroundMask::FadeInAndWait(float seconds) {
  // Shared between the tween's callback and this coroutine, since either may outlive the other.
  auto finished = std::make_shared<bool>(false);
  FadeIn(seconds, [finished] { *finished = true; });
  while (!*finished) co_await eng::NextFrame{};
}

// ---- bomb dimming ----

void SpellBlackMask::Awake() {
  renderer_ = GetComponent<eng::SpriteRenderer>();
  instance_ = this;
}

void SpellBlackMask::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void SpellBlackMask::SetAlpha(float alpha) { SetRendererAlpha(renderer_, alpha); }
float SpellBlackMask::GetAlpha() const { return RendererAlpha(renderer_); }

void SpellBlackMask::Show(std::int32_t holdSteps) {
  running_ = true;
  hold_ = holdSteps;
  counter_ = 0;
  Enable(renderer_, true);
  level_ = 0.0f;
  SetAlpha(0.0f);
}

void SpellBlackMask::Hide() {
  running_ = false;
  Enable(renderer_, false);
}

void SpellBlackMask::Step() {
  if (!running_) return;
  const std::int32_t n = ++counter_;
  // With a hold of 10, step 15 gives level 0.5 and alpha 0.25, steps 30 to 40 stay at alpha 0.5,
  // step 70 is back at 0.25, step 100 reaches 0 and step 101 hides. During the hold neither branch
  // below runs, so the level keeps the 1.0 set at step 30.
  if (n > kFadeIn + hold_ + kFadeOut) {
    Hide();
    return;
  }
  if (n <= kFadeIn)
    level_ = static_cast<float>(n) / kFadeIn;
  else if (n > kFadeIn + hold_)
    level_ = static_cast<float>(kFadeIn + hold_ + kFadeOut - n) / kFadeOut;
  SetAlpha(std::clamp(level_, 0.0f, 1.0f) * 0.5f);
}

}  // namespace qv
