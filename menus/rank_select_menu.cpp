/*
 * Runs a menu whose selected button decides the run's difficulty. A select event goes through
 * OnRankSelect to SetRank, which stores the rank, and Update then eases the root toward that
 * rank's slot frame by frame. Selections made by code take the same path, with two flags that mute
 * the sound or make the root jump. Opening, closing and the two fades each build a sequence and
 * hand it to StartSequence, which keeps a single one alive and holds isBusy until it ends.
 */
#include "menus/rank_select_menu.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/canvas.h"
#include "menus/menu_button_list.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_mgr.h"
#include "stg/game_context_run.h"
#include "stg/sound_effects.h"

namespace qv {

// Both Awake and Open call this, whichever comes first, so the guard keeps the buttons from being
// hooked twice.
void Qvn_RankSelectMenuCtrl::Init() {
  if (initialised_) return;
  initialised_ = true;
  buttons = HookMenuButtons(
      GetGameObject(), [this](MenuButton* clicked) { OnRankClick(clicked); },
      [this](MenuButton* selected) { OnRankSelect(selected); }, [this](MenuButton*) { OnRankCancel(); });
}

// The button's object name is the key, so renaming an object changes its difficulty. A null button
// or an unlisted name reads as Normal.
GameRank Qvn_RankSelectMenuCtrl::RankFromButton(const MenuButton* button) const {
  const std::string& name = button ? button->GetGameObject()->GetName() : std::string();
  if (name == "Easy") return GameRank::Easy;
  if (name == "Hard") return GameRank::Hard;
  if (name == "Lunatic") return GameRank::Lunatic;
  return GameRank::Normal;
}

// Inverse of RankFromButton. A rank without a button here, such as Extra, gives an empty name.
std::string Qvn_RankSelectMenuCtrl::ButtonNameForRank(GameRank rank) const {
  switch (rank) {
    case GameRank::Easy: return "Easy";
    case GameRank::Normal: return "Normal";
    case GameRank::Hard: return "Hard";
    case GameRank::Lunatic: return "Lunatic";
    default: return {};
  }
}

eng::Vec3 Qvn_RankSelectMenuCtrl::SlotPosition(GameRank rank) const {
  const UIPositionListSaver* saver = positionListSaver.Get();
  if (!saver || saver->posList.empty()) return eng::Vec3(0.0f);
  // With fewer than four entries the slot is cut to the last one: in a list of two, Easy asks for
  // entry 3 and gets entry 1.
  const int r = static_cast<int>(rank);
  // Lunatic sits in entry 0, Easy in entry 3.
  const int slot = r >= 0 && r <= 3 ? 3 - r : 0;
  return saver->posList[static_cast<std::size_t>(std::min<int>(slot, static_cast<int>(saver->posList.size()) - 1))];
}

std::string Qvn_RankExtraSelectMenuCtrl::ButtonNameForRank(GameRank rank) const {
  return rank == GameRank::Extra ? "Extra" : std::string();
}

eng::Vec3 Qvn_RankExtraSelectMenuCtrl::SlotPosition(GameRank) const {
  const UIPositionListSaver* saver = positionListSaver.Get();
  return saver && !saver->posList.empty() ? saver->posList[0] : eng::Vec3(0.0f);
}

// With animate set the root is left alone here, because Update moves it to the new slot over the
// next frames.
void Qvn_RankSelectMenuCtrl::SetRank(GameRank rank, bool animate) {
  currentRank = rank;
  GameContext::gameRank = rank;
  if (!animate)
    if (eng::Transform* r = root.Get()) r->SetLocalPosition(SlotPosition(rank));
}

void Qvn_RankSelectMenuCtrl::Update() {
  eng::Transform* r = root.Get();
  if (!r) return;
  // The step is a share of the distance left, so the move slows as it nears the slot. At speed 9
  // and a 1/60 s frame it covers 0.15 of the rest. The clamp stops a long frame from overshooting:
  // 0.2 s would give 1.8 and is cut to 1.
  const float t = std::clamp(moveSpeed * eng::Time::DeltaTime(), 0.0f, 1.0f);
  const eng::Vec3 p = r->GetLocalPosition();
  r->SetLocalPosition(p + (SlotPosition(currentRank) - p) * t);
}

void Qvn_RankSelectMenuCtrl::SelectRank(GameRank rank, bool sound, bool move) {
  SelectByName(ButtonNameForRank(rank), sound, move);
}

// When no button has the name, nothing happens and both the selection and the rank stay as they
// were.
void Qvn_RankSelectMenuCtrl::SelectByName(const std::string& name, bool sound, bool move) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const MenuButton* b = buttons[i].Get();
    if (b && b->GetGameObject()->GetName() == name) {
      SelectByIndex(static_cast<int>(i), sound, move);
      return;
    }
  }
}

void Qvn_RankSelectMenuCtrl::SelectByIndex(int index, bool sound, bool move) {
  if (buttons.empty()) return;
  if (index < 0 || index >= static_cast<int>(buttons.size())) index = 0;
  MenuButton* b = buttons[static_cast<std::size_t>(index)].Get();
  if (!b) return;
  // The flags reach OnRankSelect only while this call runs. The old values are put back
  // afterwards, so the player's own moves keep their sound and their glide.
  const bool oldSound = selectSound, oldMove = animateMove;
  selectSound = sound;
  animateMove = move;
  if (b->IsSelected()) {
    OnRankSelect(b);  // already selected: no select event, but the rank still applies
  } else {
    b->Select();
  }
  selectSound = oldSound;
  animateMove = oldMove;
}

void Qvn_RankSelectMenuCtrl::OnRankSelect(MenuButton* button) {
  SetRank(RankFromButton(button), animateMove);
  if (selectSound) SoundEffects::PlaySE("se_select00");
}

void Qvn_RankSelectMenuCtrl::OnRankClick(MenuButton* button) {
  SoundEffects::PlaySE("se_ok00");
  isBusy = true;
  // The menu may be destroyed or hidden while the button blinks; the callback then does nothing
  // instead of opening the next screen.
  eng::Ref<Qvn_RankSelectMenuCtrl> self(this);
  button->BlinkThenInvoke([self] {
    if (auto* m = self.Get(); m && m->GetGameObject()->ActiveInHierarchy()) m->GoToPlaneSelect();
  });
}

// isBusy is dropped only for a moment, since FadeOut raises it again through StartSequence. The
// hook is called as soon as the fade has started, not at its end.
void Qvn_RankSelectMenuCtrl::GoToPlaneSelect() {
  isBusy = false;
  if (UIMgr* mgr = UIMgr::PeekInstance()) mgr->ClearSelection();
  FadeOut();
  if (onGoToPlaneSelect) onGoToPlaneSelect(this);
}

void Qvn_RankSelectMenuCtrl::OnPlaneSelectBack() { FadeIn(); }

void Qvn_RankSelectMenuCtrl::OnRankCancel() {
  SoundEffects::PlaySE("se_cancel00");
  // Taken out before Close, which clears onBack. The back action then runs at once, while the
  // closing animation is still playing.
  std::function<void()> back = std::move(onBack);
  Close(true);
  if (back) back();
}

float Qvn_RankSelectMenuCtrl::Alpha() const {
  const eng::CanvasGroup* g = canvasGroup.Get();
  return g ? g->GetAlpha() : 1.0f;
}

void Qvn_RankSelectMenuCtrl::SetAlpha(float a) {
  if (eng::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(a);
}

// Replaces whatever sequence is running and ties the new one to this menu's life. On completion
// the state is reset before done is called, so done may deactivate the object or start something
// new.
void Qvn_RankSelectMenuCtrl::StartSequence(eng::Sequence seq, std::function<void()> done) {
  seq_.Kill();
  isBusy = true;
  eng::Ref<Qvn_RankSelectMenuCtrl> self(this);
  seq_ = std::move(seq);
  seq_.SetLink(self).OnComplete([self, done = std::move(done)] {
    auto* m = self.Get();
    if (!m) return;
    m->seq_ = {};
    m->isBusy = false;
    if (done) done();
  });
}

namespace {

// The tween holds a reference that it checks at each step, so a canvas group destroyed midway is
// skipped.
eng::Tween AlphaTween(Qvn_RankSelectMenuCtrl* m, eng::CanvasGroup* g, float to, float time) {
  eng::Ref<eng::CanvasGroup> ref(g);
  (void)m;
  return eng::Tweens::Fade([ref] { return ref ? ref->GetAlpha() : 0.0f; },
                           [ref](float a) {
                             if (ref) ref->SetAlpha(a);
                           },
                           to, time)
      .SetEase(eng::Ease::Linear);
}

}  // namespace

void Qvn_RankSelectMenuCtrl::Open(std::function<void()> back) {
  Init();
  GetGameObject()->SetActive(true);
  onBack = std::move(back);
  // Selecting silently and without a glide also writes the opening rank to the game context, even
  // if the player never moves.
  SelectRank(OpeningRank(), false, false);
  SetAlpha(1.0f);
  eng::Sequence seq = eng::Tweens::NewSequence();
  const int n = static_cast<int>(buttons.size());
  for (int i = 0; i < n; ++i) {
    // With four buttons the delays are 0.3, 0.2, 0.1 and 0 s, so the first button lands last, at
    // 0.8 s. A button without a position saver starts from where it stands.
    MenuButton* b = buttons[static_cast<std::size_t>(i)].Get();
    const UIPositionSaver* saver = b ? b->GetGameObject()->GetComponent<UIPositionSaver>() : nullptr;
    if (!b) continue;
    if (saver) b->GetTransform()->SetLocalPosition(saver->pos1);
    // The last button flies in first.
    seq.Insert(static_cast<float>(n - 1 - i) * kFlyInStagger,
               eng::DoLocalMove(b->GetTransform(), eng::Vec3(0.0f), kFlyInTime));
  }
  StartSequence(std::move(seq), {});
}

void Qvn_RankSelectMenuCtrl::Close(bool animated) {
  onBack = nullptr;
  if (!animated) {
    GetGameObject()->SetActive(false);
    return;
  }
  // The fade and the button moves all start at 0 and share kCloseTime. The buttons end at pos2, so
  // Open has to put them back at pos1 and restore the alpha.
  eng::Sequence seq = eng::Tweens::NewSequence();
  if (eng::CanvasGroup* g = canvasGroup.Get()) seq.Insert(0.0f, AlphaTween(this, g, 0.0f, kCloseTime));
  for (const auto& ref : buttons) {
    MenuButton* b = ref.Get();
    const UIPositionSaver* saver = b ? b->GetGameObject()->GetComponent<UIPositionSaver>() : nullptr;
    if (saver) seq.Insert(0.0f, eng::DoLocalMove(b->GetTransform(), saver->pos2, kCloseTime));
  }
  eng::Ref<eng::GameObject> go(GetGameObject());
  StartSequence(std::move(seq), [go] {
    if (go) go->SetActive(false);
  });
}

void Qvn_RankSelectMenuCtrl::FadeOut() {
  eng::Sequence seq = eng::Tweens::NewSequence();
  if (eng::CanvasGroup* g = canvasGroup.Get()) seq.Insert(0.0f, AlphaTween(this, g, 0.0f, kFadeTime));
  // The empty callback keeps the sequence kFadeTime long even when there is no canvas group to
  // fade.
  seq.InsertCallback(kFadeTime, [] {});
  eng::Ref<eng::GameObject> go(GetGameObject());
  StartSequence(std::move(seq), [go] {
    if (go) go->SetActive(false);
  });
}

void Qvn_RankSelectMenuCtrl::FadeIn() {
  GetGameObject()->SetActive(true);
  // GoToPlaneSelect cleared the selection, so the last rank's button is selected again, silently
  // and with the root already in place.
  SelectRank(currentRank, false, false);
  SetAlpha(0.0f);
  eng::Sequence seq = eng::Tweens::NewSequence();
  if (eng::CanvasGroup* g = canvasGroup.Get()) seq.Insert(0.0f, AlphaTween(this, g, 1.0f, kFadeTime));
  seq.InsertCallback(kFadeTime, [] {});
  StartSequence(std::move(seq), {});
}

void Qvn_RankSelectMenuCtrl::OnDisable() {
  seq_.Kill();
  seq_ = {};
  isBusy = false;
}

}  // namespace qv
