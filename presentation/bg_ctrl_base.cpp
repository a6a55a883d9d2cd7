/*
 * Publishes the running background script through GameContext::backgroundScript, and passes mask
 * fades and camera starts or stops on to their objects when these exist.
 */
#include "presentation/bg_ctrl_base.h"

#include "presentation/background_masks.h"
#include "presentation/background_scene.h"
#include "stg/game_context_published.h"

namespace qv {

void BgCtrlBase::Awake() { GameContext::backgroundScript = this; }

void BgCtrlBase::OnDestroy() {
  // A successor may have published itself before this one is destroyed, so the reference is
  // cleared only while it still points here.
  if (GameContext::backgroundScript.Get() == this) GameContext::backgroundScript.Reset();
}

void BgCtrlBase::MaskFadeIn(float s) {
  if (BackgroundMask* m = BackgroundMask::GetInstance()) m->FadeIn(s);
}

void BgCtrlBase::MaskFadeOut(float s) {
  if (BackgroundMask* m = BackgroundMask::GetInstance()) m->FadeOut(s);
}

void BgCtrlBase::SetMove(BgCameraMoveController* move, bool on) {
  if (move) move->startMove = on;
}

void BgCtrl_Flight::StartBackground(std::int32_t) { SetMove(bgCamMove.Get(), true); }

}  // namespace qv
