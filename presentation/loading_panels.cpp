/*
 * Fades the loading covers out and keeps the frame-rate label up to date. A cover holds at most
 * one fade at a time: showing it or starting another fade first kills the old one, whose
 * completion would otherwise switch off or destroy a panel that is in use again. The callbacks
 * hold references that they check when they run.
 */
#include "presentation/loading_panels.h"

#include <string>

#include "engine/game_object.h"
#include "presentation/fps_counter.h"

namespace qv {

eng::Tween FadeOutGroup(eng::CanvasGroup* group, float seconds, bool realTime) {
  eng::Ref<eng::CanvasGroup> ref(group);
  return eng::Tweens::Fade([ref] { return ref ? ref->alpha : 0.0f; },
                           [ref](float a) {
                             if (eng::CanvasGroup* g = ref.Get()) g->alpha = a;
                           },
                           0.0f, seconds)
      .SetUpdate(realTime)
      .SetLink(ref);
}

namespace {
void SetGroupAlpha(const eng::Ref<eng::CanvasGroup>& group, float alpha) {
  if (eng::CanvasGroup* g = group.Get()) g->alpha = alpha;
}
}  // namespace

// ---- LoadingPanelBase ----

void LoadingPanelBase::Show() {
  // A fade still running would switch the panel off again.
  fade_.Kill();
  SetGroupAlpha(canvasGroup, 1.0f);
  GetGameObject()->SetActive(true);
}

void LoadingPanelBase::Hide() {
  fade_.Kill();
  // The alpha falls from its present value, so a panel hidden at 0.4 still takes the full fade
  // time.
  eng::Ref<eng::GameObject> go(GetGameObject());
  fade_ = FadeOutGroup(canvasGroup.Get(), kFadeTime, FadesOnRealTime()).OnComplete([go] {
    if (eng::GameObject* g = go.Get()) g->SetActive(false);
  });
}

void LoadingPanelBase::FadeOutAndDestroy() {
  fade_.Kill();
  eng::Ref<LoadingPanelBase> self(this);
  fade_ = FadeOutGroup(canvasGroup.Get(), kFadeTime, FadesOnRealTime()).OnComplete([self] {
    if (LoadingPanelBase* p = self.Get()) p->DestroySelf();
  });
}

// ---- PlayLoading ----

void PlayLoading::Show() {
  StopFade();
  GetGameObject()->SetActive(true);
  SetGroupAlpha(canvasGroup, 1.0f);
}

void PlayLoading::FadeOut() {
  StopFade();
  eng::Ref<PlayLoading> self(this);
  fade_ = FadeOutGroup(canvasGroup.Get(), kFadeTime, true).OnComplete([self] {
    PlayLoading* p = self.Get();
    if (!p) return;
    // Cleared first, because switching the object off runs OnDisable and with it StopFade.
    p->fade_ = {};
    p->GetGameObject()->SetActive(false);
  });
}

void PlayLoading::StopFade() {
  if (fade_.IsActive()) fade_.Kill();
  fade_ = {};
}

// ---- FPSLabel ----

void FPSLabel::Awake() { text_ = GetGameObject()->GetComponent<eng::Text>(); }

void FPSLabel::Refresh() {
  FPSCounter* counter = FPSCounter::Instance();
  if (!counter) return;
  // The fraction is cut off, so 59.9 shows as 59. A first rate below 1 equals the initial last_
  // and writes nothing.
  const auto fps = static_cast<std::int32_t>(counter->GetFps());
  if (fps == last_) return;
  last_ = fps;
  if (eng::Text* t = text_.Get()) t->SetText(std::to_string(fps));
}

}  // namespace qv
