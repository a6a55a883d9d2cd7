/*
 * Drives two HUD parts, the star gauge and the music title banner, and builds their objects. Each
 * frame of play the gauge controller checks whether the plane is under the gauge and whether a
 * dialog runs, then fades its canvas group or slides its coloured bars; colour and fill are pushed
 * in by callers through SetStarType, RefreshFill and ResetAll. The banner takes a request in Show,
 * may wait for a dialog and then a delay, and plays one tween sequence that switches it off at the
 * end. Slides and the banner run as tweens, so an old one is killed before a new one moves the
 * same object.
 */
#include "presentation/star_gauge.h"

#include <algorithm>

#include "core/common_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_ref.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "presentation/hud.h"
#include "presentation/ui_camera.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_stage.h"
#include "stg/player_status.h"

namespace qv {

// ---- one bar ----

void StarPointBar::StopTween() {
  // An unfinished slide must not go on moving the bar against its successor. The empty handle
  // makes IsSliding false again.
  if (tween_.IsActive()) tween_.Kill();
  tween_ = eng::Tween();
}

void StarPointBar::SetFill(float amount) {
  if (eng::Image* img = img_fill.Get()) img->fillAmount = amount;
}

float StarPointBar::GetFill() const {
  const eng::Image* img = img_fill.Get();
  return img ? img->fillAmount : 0.0f;
}

void StarPointBar::SlideIn(bool animate) {
  // A bar that has slid out is inactive, so it is switched on before it moves. Stopping the old
  // tween next also drops a slide-out that is still running, whose completion would otherwise
  // switch this bar off again.
  GetGameObject()->SetActive(true);
  StopTween();
  if (!animate) {
    CommonUtil::SetLocalPosX(GetTransform(), 0.0f);
    return;
  }
  // The move starts from wherever the bar is now, so a slide-out reversed halfway turns round
  // without a jump.
  tween_ = eng::DoLocalMoveX(GetTransform(), 0.0f, kSlideSeconds);
}

void StarPointBar::SlideOut(bool animate) {
  StopTween();
  if (!animate) {
    CommonUtil::SetLocalPosX(GetTransform(), kHiddenX);
    GetGameObject()->SetActive(false);
    return;
  }
  // The completion runs up to kSlideSeconds later, when the bar may already be destroyed. It
  // therefore holds a Ref to the object and not a pointer to this bar.
  eng::Ref<eng::GameObject> go = GetGameObject();
  tween_ = eng::DoLocalMoveX(GetTransform(), kHiddenX, kSlideSeconds).OnComplete([go] {
    if (eng::GameObject* g = go.Get()) g->SetActive(false);
  });
}

// ---- the gauge ----

StarPointBar* StarPointBarCtrl::Bar(StarShardColor c) const {
  switch (c) {
    case StarShardColor::Red: return redBar.Get();
    case StarShardColor::Green: return greenBar.Get();
    case StarShardColor::Blue: return blueBar.Get();
  }
  return nullptr;
}

void StarPointBarCtrl::SetStarType(StarShardColor color, bool animate) {
  // Asking for the colour already shown does nothing, so repeated calls do not restart the slides.
  // SetStarTypeForced skips this check.
  if (color == color_) return;
  SetStarTypeForced(color, animate);
}

void StarPointBarCtrl::SetStarTypeForced(StarShardColor color, bool animate) {
  color_ = color;
  // While the bars are hidden only the colour is stored. Step picks it up through ShowCurrentBar
  // when the dialog ends.
  if (visible_) ShowCurrentBar(animate);
}

void StarPointBarCtrl::ShowCurrentBar(bool animate) {
  for (StarShardColor c : {StarShardColor::Red, StarShardColor::Green, StarShardColor::Blue}) {
    StarPointBar* bar = Bar(c);
    // A colour without a bar is passed over and the others still move.
    if (!bar) continue;
    if (c == color_)
      bar->SlideIn(animate);
    else
      bar->SlideOut(animate);
  }
}

void StarPointBarCtrl::HideAllBars(bool animate) {
  for (StarShardColor c : {StarShardColor::Red, StarShardColor::Green, StarShardColor::Blue})
    if (StarPointBar* bar = Bar(c)) bar->SlideOut(animate);
}

void StarPointBarCtrl::RefreshFill() {
  // The casts come before the division, which keeps the fraction: 1500 of 3000 points give 0.5,
  // and 3200 are clamped to 1.
  fill_ = std::clamp(static_cast<float>(PlayerStatus::starPoint) / static_cast<float>(PlayerStatus::MaxStarPoint), 0.0f,
                     1.0f);
  // The hidden bars get the same fill, so a change of colour needs no refresh of its own.
  for (StarShardColor c : {StarShardColor::Red, StarShardColor::Green, StarShardColor::Blue})
    if (StarPointBar* bar = Bar(c)) bar->SetFill(fill_);
}

// Puts the gauge in its starting state without animation, taking colour and points from
// PlayerStatus. It assumes no dialog and no overlap; if either holds, the next Step sees the
// difference and starts the slide or fade.
void StarPointBarCtrl::ResetAll() {
  visible_ = true;
  color_ = PlayerStatus::starPointType;
  ShowCurrentBar(false);
  RefreshFill();
  overlap_ = false;
  factor_ = 1.0f;
  ApplyAlpha();
  fade_ = FadeState::None;
}

// Maps factor_ onto the two alpha limits. With limits 0.25 and 1.0, a factor of 0.7 gives 0.25 +
// 0.7 * 0.75 = 0.775.
void StarPointBarCtrl::ApplyAlpha() {
  if (eng::CanvasGroup* g = canvasGroup.Get())
    g->alpha = transparentAlpha + std::clamp(factor_, 0.0f, 1.0f) * (opaqueAlpha - transparentAlpha);
}

bool StarPointBarCtrl::PlayerInsideOverlay() const {
  eng::RectTransform* range = playerOverlayRange.Get();
  UIMgr* ui = UIMgr::PeekInstance();
  if (!range || !ui) return false;
  // The camera is looked up through the marker under the same root as the range, inactive objects
  // included. Without one the test is made with a null camera.
  eng::Transform* root = range->GetRoot();
  UICamera* marker = root ? root->GetGameObject()->GetComponentInChildren<UICamera>(true) : nullptr;
  const eng::Camera* camera = marker ? marker->GetCamera() : nullptr;
  return eng::RectTransformUtility::RectangleContainsScreenPoint(range, GameContext::playerScreenPosition, camera);
}

void StarPointBarCtrl::Update() {
  // Outside Play the gauge stands still: overlap, fade and dialog changes wait until play resumes.
  // Slides already started belong to the tweens.
  if (GameContext::stageState != GameControllerState::Play) return;
  Step(eng::Time::DeltaTime());
}

void StarPointBarCtrl::Step(float dt) {
  if (UIMgr::PeekInstance()) {
    const bool inside = PlayerInsideOverlay();
    // Only a change of overlap sets a fade going. Turning back midway carries on from the current
    // factor: leaving at 0.4 climbs the remaining 0.6 in 0.2 seconds at speed 3.
    if (inside != overlap_) {
      overlap_ = inside;
      fade_ = inside ? FadeState::FadeOut : FadeState::FadeIn;
    }
  }
  if (fade_ == FadeState::FadeOut) {
    factor_ = std::max(0.0f, factor_ - kFadeSpeed * dt);
    if (factor_ <= 0.0f) fade_ = FadeState::None;
    ApplyAlpha();
  } else if (fade_ == FadeState::FadeIn) {
    factor_ = std::min(1.0f, factor_ + kFadeSpeed * dt);
    if (factor_ >= 1.0f) fade_ = FadeState::None;
    ApplyAlpha();
  }
  const bool visible = !GameContext::dialogActive;
  // Acts once when a dialog starts and once when it ends; without the comparison the slides would
  // restart each frame.
  if (visible != visible_) {
    visible_ = visible;
    if (visible)
      ShowCurrentBar(true);
    else
      HideAllBars(true);
  }
}

// ---- music title ----

void MusicNameCtrl::Show(const std::string& name, float delay) {
  // The object is switched on first because Step, which counts the delay and watches the dialog,
  // is driven by this component's Update.
  GetGameObject()->SetActive(true);
  name_ = name;
  delay_ = delay;
  // A dialog takes precedence over the delay. The delay is kept and starts to count only once the
  // dialog is over, in Step.
  if (GameContext::dialogActive) {
    state_ = ShowState::ShowAfterDialogFinish;
  } else if (delay > 0.0f) {
    state_ = ShowState::WaitDelay;
    elapsed_ = 0.0f;
  } else {
    state_ = ShowState::None;
    PlayBanner(name);
  }
}

void MusicNameCtrl::PlayBanner(const std::string& name) {
  std::shared_ptr<eng::Sprite> sprite;
  // The name must match exactly. If several pictures share it, the last one in the list is used.
  for (const auto& s : musicNameSprites)
    if (s && s->Name() == name) sprite = s;
  if (!sprite) {
    // With no matching picture the whole title is switched off, which also clears its state
    // through OnDisable.
    GetGameObject()->SetActive(false);
    return;
  }
  // A banner still playing is dropped before the image is reset, or two sequences would move and
  // fade it together.
  if (seq_.IsActive()) seq_.Kill();
  eng::Image* img = img_MusicName.Get();
  if (!img) return;
  img->GetGameObject()->SetActive(true);
  img->SetSprite(sprite);
  img->SetNativeSize();
  // The previous run left the image faded out and at its end position, so both are set back before
  // the new sequence starts.
  CommonUtil::SetAlpha(img, 1.0f);
  CommonUtil::SetLocalPosY(img->GetTransform(), startPosY);
  eng::Ref<eng::Image> ref = img;
  eng::Ref<eng::GameObject> self = GetGameObject();
  seq_ = eng::Tweens::NewSequence();
  seq_.Append(eng::DoLocalMoveY(img->GetTransform(), 0.0f, kSlideSeconds).SetEase(eng::Ease::Linear))
      .AppendInterval(kHoldSeconds)
      .Append(eng::Tweens::Fade([ref] { return CommonUtil::GetAlpha(ref.Get()); },
                                [ref](float a) { CommonUtil::SetAlpha(ref.Get(), a); }, 0.0f, kFadeSeconds)
                  .SetEase(eng::Ease::Linear))
      .SetEase(eng::Ease::Linear)
      .OnComplete([ref, self] {
        // Both objects are switched off at the end, each checked first because it may have been
        // destroyed during the slide, hold and fade.
        if (eng::Image* i = ref.Get()) i->GetGameObject()->SetActive(false);
        if (eng::GameObject* g = self.Get()) g->SetActive(false);
      });
}

void MusicNameCtrl::Hide() { GetGameObject()->SetActive(false); }

void MusicNameCtrl::OnEnable() {
  // Keeps the last picture from appearing while a new title is still waiting; PlayBanner switches
  // the image on.
  if (eng::Image* img = img_MusicName.Get()) img->GetGameObject()->SetActive(false);
}

void MusicNameCtrl::OnDisable() {
  // Hiding cancels a waiting title as well as a playing one, so enabling the object again does not
  // bring either back.
  state_ = ShowState::None;
  if (seq_.IsActive()) seq_.Kill();
  seq_ = eng::Sequence();
}

void MusicNameCtrl::Update() { Step(eng::Time::DeltaTime()); }

void MusicNameCtrl::Step(float dt) {
  if (state_ == ShowState::WaitDelay) {
    elapsed_ += dt;
    if (elapsed_ >= delay_) {
      state_ = ShowState::None;
      PlayBanner(name_);
    }
  } else if (state_ == ShowState::ShowAfterDialogFinish && !GameContext::dialogActive) {
    if (delay_ > 0.0f) {
      state_ = ShowState::WaitDelay;
      elapsed_ = 0.0f;
    } else {
      state_ = ShowState::None;
      PlayBanner(name_);
    }
  }
}

// ---- building ----

namespace {

using eng::GameObject;
using eng::RectTransform;
using eng::Vec2;

RectTransform* Rect(const char* name, GameObject* parent, Vec2 anchored, Vec2 size, Vec2 anchor = {0.5f, 0.5f},
                    Vec2 pivot = {0.5f, 0.5f}) {
  // Goes through MakeUIRect, since the helper of the same name in the root builder is local to
  // that source.
  return MakeUIRect(name, parent, anchored, size, anchor, pivot);
}

eng::Image* SpriteImage(const char* name, GameObject* parent, Vec2 anchored, Vec2 size, const char* sprite,
                        Vec2 pivot = {0.5f, 0.5f}) {
  auto* img = Rect(name, parent, anchored, size, {0.5f, 0.5f}, pivot)->GetGameObject()->AddComponent<eng::Image>();
  img->SetSprite(eng::SpriteRef("Sprites/UI/hud", sprite).Get());
  img->raycastTarget = false;
  return img;
}

StarPointBar* BuildBar(GameObject* gauge, const char* name, const char* fill, const char* icon) {
  // The bar hangs from the gauge's left edge, where the gauge also has its pivot. Anchored x 0 is
  // therefore local x 0, the position SlideIn moves to.
  GameObject* go = Rect(name, gauge, {0.0f, 0.0f}, {440.0f, 44.0f}, {0.0f, 0.5f}, {0.0f, 0.5f})->GetGameObject();
  auto* bar = go->AddComponent<StarPointBar>();
  SpriteImage("frame", go, {0.0f, 0.0f}, {420.0f, 44.0f}, "star_gauge_frame", {0.0f, 0.5f});
  eng::Image* img = SpriteImage("img_fill", go, {10.0f, 0.0f}, {400.0f, 24.0f}, fill, {0.0f, 0.5f});
  img->type = eng::Image::Type::Filled;
  img->fillOrigin = eng::Image::FillOrigin::Left;
  img->fillAmount = 0.0f;
  bar->img_fill = img;
  SpriteImage("icon", go, {-24.0f, 0.0f}, {44.0f, 44.0f}, icon);
  return bar;
}

}  // namespace

void BuildStarGaugeAndMusicTitle(GameObject* hud, Panel_PlayUI* panel) {
  // The gauge's centre lies 1260 - 52 = 1208 below the HUD's top. At 60 high it ends at 1238, 22
  // units above the end of the field.
  constexpr float kFieldHeight = 1260.0f;
  // Bottom left of the field, just above the score band.
  GameObject* gauge =
      Rect("StarGauge", hud, {56.0f, -kFieldHeight + 52.0f}, {480.0f, 60.0f}, {0.0f, 1.0f}, {0.0f, 0.5f})
          ->GetGameObject();
  auto* ctrl = gauge->AddComponent<StarPointBarCtrl>();
  ctrl->canvasGroup = gauge->AddComponent<eng::CanvasGroup>();
  ctrl->redBar = BuildBar(gauge, "redBar", "star_gauge_fill_red", "star_gauge_icon_red");
  ctrl->greenBar = BuildBar(gauge, "greenBar", "star_gauge_fill_green", "star_gauge_icon_green");
  ctrl->blueBar = BuildBar(gauge, "blueBar", "star_gauge_fill_blue", "star_gauge_icon_blue");
  // Where the plane flies under the gauge: a little wider and taller than it.
  ctrl->playerOverlayRange =
      Rect("playerOverlayRange", gauge, {-30.0f, 0.0f}, {560.0f, 140.0f}, {0.0f, 0.5f}, {0.0f, 0.5f});
  ctrl->opaqueAlpha = 1.0f;
  ctrl->transparentAlpha = 0.25f;
  panel->starPointBar = ctrl;

  GameObject* music =
      Rect("MusicName", hud, {0.0f, -180.0f}, {720.0f, 88.0f}, {0.5f, 1.0f}, {0.5f, 0.5f})->GetGameObject();
  auto* title = music->AddComponent<MusicNameCtrl>();
  GameObject* banner = Rect("img_MusicName", music, {0.0f, 0.0f}, {720.0f, 88.0f})->GetGameObject();
  auto* img = banner->AddComponent<eng::Image>();
  img->raycastTarget = false;
  title->img_MusicName = img;
  title->startPosY = 120.0f;
  // Without the sheet the list stays empty, and PlayBanner then finds no match and switches the
  // title off.
  if (auto sheet = eng::Resources::Load<eng::SpriteSheet>("Sprites/UI/music_titles")) {
    for (const auto& s : sheet->Sprites()) title->musicNameSprites.push_back(s);
  } else {
    eng::Log::Warn("MusicNameCtrl: no music title pictures; no banner will show");
  }
  banner->SetActive(false);
  music->SetActive(false);
  panel->musicNameCtrl = title;
}

}  // namespace qv
