/*
 * Starts a fixed clip on the BGMPlayer of the same object, either when the controller is enabled
 * or, through MainSceneBGM, once GameContext::bootComplete is set. MainSceneBGM polls for that in
 * Update and calls Play at most once.
 */
#include "presentation/bgm_player_ctrl.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "stg/game_context_app.h"

namespace qv {

BGMPlayer* BGMPlayerCtrl::Player() {
  if (!lookedUp_) {
    // Set before the lookup, so a missing player is remembered too and not searched for again.
    lookedUp_ = true;
    player_ = GetGameObject()->GetComponent<BGMPlayer>();
  }
  return player_.Get();
}

void BGMPlayerCtrl::OnEnable() {
  if (playOnAwake) Play();
}

void BGMPlayerCtrl::Play() {
  eng::AudioClipPtr c = clip.Get();
  BGMPlayer* p = Player();
  if (!c || !p) return;
  std::shared_ptr<const BGMProfile> prof = profile.Get();
  if (prof) {
    if (std::string problem = prof->ProblemWithClip(c->Samples(), c->Frequency()); !problem.empty()) {
      eng::Log::Warn("BGMPlayerCtrl: Play(): the profile of {0} is refused: {1}; it plays once", c->Name(), problem);
      prof.reset();
    }
  }
  p->Play(c->Name(), c, prof, 0.0f);
  // An earlier fade-out may have left the factor at 0, which would keep the new music silent.
  p->ResetFade();
}

void BGMPlayerCtrl::FadeOut(std::int32_t frames) {
  BGMPlayer* p = Player();
  if (!p || !p->IsPlaying()) return;
  p->FadeOut(static_cast<float>(frames) / 60.0f, true);
}

void MainSceneBGM::Awake() { ctrl_ = GetGameObject()->GetComponent<BGMPlayerCtrl>(); }

void MainSceneBGM::Update() {
  if (started_) return;
  BGMPlayerCtrl* ctrl = ctrl_.Get();
  if (!ctrl) return;
  if (firstFrame_) {
    firstFrame_ = false;
    // A controller that plays when enabled has already started.
    if (ctrl->playOnAwake) {
      started_ = true;
      return;
    }
  }
  if (!GameContext::bootComplete) return;
  started_ = true;
  ctrl->Play();
}

}  // namespace qv
