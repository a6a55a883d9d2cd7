/*
 * Drives three title visuals: the set-up background, the character portrait and the header labels.
 * The background and the header items ease in their per-frame updates, covering a share of the
 * remaining distance each time, while the portrait runs tween sequences. Show and hide calls
 * therefore mostly set a state or start a sequence, and the object switches itself off once its
 * exit has finished. The background also follows the shared game rank, which it reads again on
 * every update.
 */
#include "menus/title_menu_parts.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/graphic.h"
#include "presentation/menu_widgets.h"
#include "stg/game_context_run.h"

namespace qv {

namespace {

float AlphaOf(const eng::Image* img) { return img ? img->GetColor().a : 0.0f; }

void SetAlphaOf(eng::Image* img, float a) {
  if (!img) return;
  eng::Color c = img->GetColor();
  c.a = a;
  img->SetColor(c);
}

// Share of the remaining distance to cover this frame. A speed of 4 at 1/60 s gives about 0.067; a
// 0.5 s frame would give 2, and the clamp to 1 makes it land on the target instead of
// overshooting.
float Rate(float perSecond) { return std::clamp(perSecond * eng::Time::DeltaTime(), 0.0f, 1.0f); }

}  // namespace

// ---- set-up background ----

void Qvn_MainMenuBg::FetchSavers() {
  eng::Transform* root = bgRoot.Get();
  if (!root) return;
  scaleSaver_ = root->GetGameObject()->GetComponent<UIScaleSaver>();
  posSaver_ = root->GetGameObject()->GetComponent<UIPositionListSaver>();
}

int Qvn_MainMenuBg::CurrentSlot() {
  const int r = static_cast<int>(GameContext::gameRank);
  // Ranks 0 to 3 are their own slot; a rank of 4 falls back to slot 1.
  return r >= 0 && r <= 3 ? r : 1;
}

eng::Vec3 Qvn_MainMenuBg::SlotPosition(int slot) const {
  const UIPositionListSaver* s = posSaver_.Get();
  // Without a position list the current position is returned, so the glide in Update has no
  // distance to cover.
  if (!s || s->posList.empty()) return bgRoot ? bgRoot->GetLocalPosition() : eng::Vec3(0.0f);
  // A slot past the end uses the last entry: slot 3 in a list of two gives index 1.
  return s->posList[static_cast<std::size_t>(std::clamp<int>(slot, 0, static_cast<int>(s->posList.size()) - 1))];
}

void Qvn_MainMenuBg::SetLook(float alpha, eng::Vec3 scale) {
  SetAlphaOf(bgImage.Get(), alpha);
  if (eng::Transform* root = bgRoot.Get()) root->SetLocalScale(scale);
}

void Qvn_MainMenuBg::Show(bool animated) {
  // The hidden and shown scales are needed before the object is activated below, so this does not
  // rely on Awake having run.
  if (!scaleSaver_ || !posSaver_) FetchSavers();
  const eng::Vec3 hidden = scaleSaver_ ? scaleSaver_->scale1 : eng::Vec3(1.0f);
  const eng::Vec3 shown = scaleSaver_ ? scaleSaver_->scale2 : eng::Vec3(1.0f);
  eng::Transform* root = bgRoot.Get();
  if (!GetGameObject()->ActiveSelf()) {
    GetGameObject()->SetActive(true);
    // A fresh show starts at slot 1, and Update then glides to the current rank's slot.
    if (root) root->SetLocalPosition(SlotPosition(1));
    if (animated) {
      SetLook(0.0f, hidden);
      fadeState = FadeState::FadeIn;
    } else {
      SetLook(1.0f, shown);
      fadeState = FadeState::None;
    }
    return;
  }
  if (animated) {
    // Already visible: alpha and scale are left as they are, so a fade-out caught halfway turns
    // back without a jump.
    fadeState = FadeState::FadeIn;
    return;
  }
  SetLook(1.0f, shown);
  if (root) root->SetLocalPosition(SlotPosition(CurrentSlot()));
  fadeState = FadeState::None;
}

void Qvn_MainMenuBg::Hide(bool animated) {
  if (!GetGameObject()->ActiveSelf()) return;
  if (animated) {
    fadeState = FadeState::FadeOut;
    return;
  }
  SetLook(0.0f, scaleSaver_ ? scaleSaver_->scale1 : eng::Vec3(1.0f));
  fadeState = FadeState::None;
  GetGameObject()->SetActive(false);
}

void Qvn_MainMenuBg::Update() {
  eng::Transform* root = bgRoot.Get();
  if (!root) return;
  const float t = Rate(fadeSpeed);
  const eng::Vec3 hidden = scaleSaver_ ? scaleSaver_->scale1 : eng::Vec3(1.0f);
  const eng::Vec3 shown = scaleSaver_ ? scaleSaver_->scale2 : eng::Vec3(1.0f);
  const float a = AlphaOf(bgImage.Get());
  const eng::Vec3 s = root->GetLocalScale();
  if (fadeState == FadeState::FadeIn) {
    SetLook(a + (1.0f - a) * t, s + (shown - s) * t);
  } else if (fadeState == FadeState::FadeOut) {
    SetLook(a - a * t, s + (hidden - s) * t);
    // Easing only nears its target, so the end is a threshold followed by a snap. At fadeSpeed 4
    // and 60 frames a second, alpha falls from 1 to below 0.01 in 67 frames, about 1.1 s.
    if (std::fabs(AlphaOf(bgImage.Get())) < 0.01f && std::fabs(root->GetLocalScale().x - hidden.x) < 0.01f) {
      SetLook(0.0f, hidden);
      fadeState = FadeState::None;
      GetGameObject()->SetActive(false);
    }
  }
  // The difficulty menu writes the rank on every selection: glide after it.
  const eng::Vec3 p = root->GetLocalPosition();
  root->SetLocalPosition(p + (SlotPosition(CurrentSlot()) - p) * Rate(moveSpeed));
}

// ---- portrait ----

UIPositionSaver* Qvn_MainMenuPortrait::Saver() const { return GetGameObject()->GetComponent<UIPositionSaver>(); }

void Qvn_MainMenuPortrait::Init() {
  // The alpha is captured once, before the first fade changes it; a later read could pick up a
  // half-faded value.
  if (initialised_) return;
  initialised_ = true;
  // The authored colour's alpha is the shown portrait's.
  if (const eng::Image* img = img_portrait.Get()) shownAlpha_ = img->GetColor().a;
}

void Qvn_MainMenuPortrait::Kill() {
  tween_.Kill();
  tween_ = {};
}

void Qvn_MainMenuPortrait::SetAlpha(float a) { SetAlphaOf(img_portrait.Get(), a); }

void Qvn_MainMenuPortrait::Show(bool animated, bool slideIn) {
  Init();
  // The running sequence is stopped first so that two fades never write the same alpha.
  Kill();
  GetGameObject()->SetActive(true);
  const UIPositionSaver* s = Saver();
  eng::Transform* t = GetTransform();
  if (!animated) {
    if (s) t->SetLocalPosition(s->pos2);
    SetAlpha(shownAlpha_);
    return;
  }
  SetAlpha(0.0f);
  eng::Ref<eng::Image> img(img_portrait);
  auto fade = [img](float to, float time) {
    return eng::Tweens::Fade([img] { return AlphaOf(img.Get()); }, [img](float a) { SetAlphaOf(img.Get(), a); }, to,
                             time);
  };
  eng::Ref<Qvn_MainMenuPortrait> self(this);
  tween_ = eng::Tweens::NewSequence().SetLink(self);
  if (slideIn) {
    if (s) {
      t->SetLocalPosition(s->pos1);
      tween_.Insert(0.0f, eng::DoLocalMove(t, s->pos2, kSlideTime));
    }
    // Move and fade both start at 0, so they overlap: the move ends at 0.6 s and the fade at 0.8
    // s.
    tween_.Insert(0.0f, fade(shownAlpha_, kSlideFadeTime).SetEase(eng::Ease::Linear));
  } else {
    if (s) t->SetLocalPosition(s->pos2);
    tween_.Insert(0.0f, fade(shownAlpha_, kFadeInTime));
  }
  tween_.OnComplete([self] {
    if (auto* p = self.Get()) p->tween_ = {};
  });
}

void Qvn_MainMenuPortrait::Hide(bool animated) {
  Init();
  Kill();
  if (!animated) {
    GetGameObject()->SetActive(false);
    return;
  }
  eng::Ref<eng::Image> img(img_portrait);
  eng::Ref<Qvn_MainMenuPortrait> self(this);
  tween_ = eng::Tweens::NewSequence().SetLink(self);
  tween_.Insert(0.0f, eng::Tweens::Fade([img] { return AlphaOf(img.Get()); },
                                        [img](float a) { SetAlphaOf(img.Get(), a); }, 0.0f, kFadeOutTime)
                          .SetEase(eng::Ease::Linear));
  tween_.OnComplete([self] {
    auto* p = self.Get();
    if (!p) return;
    // The handle is cleared before deactivation because OnDisable calls Kill, which then finds an
    // empty sequence instead of the one completing.
    p->tween_ = {};
    p->GetGameObject()->SetActive(false);
  });
}

// ---- header ----

UIPositionSaver* Qvn_MenuTitleItem::Saver() const { return GetGameObject()->GetComponent<UIPositionSaver>(); }

void Qvn_MenuTitleItem::ShowItem() {
  if (!GetGameObject()->ActiveSelf()) {
    GetGameObject()->SetActive(true);
    // Only an inactive item starts from pos1; one still gliding out turns back from where it is.
    if (const UIPositionSaver* s = Saver()) GetTransform()->SetLocalPosition(s->pos1);
  }
  isShown = true;
}

void Qvn_MenuTitleItem::HideItem(bool animated) {
  if (!GetGameObject()->ActiveSelf()) return;
  isShown = false;
  if (animated) return;  // glides back and switches itself off
  if (const UIPositionSaver* s = Saver()) GetTransform()->SetLocalPosition(s->pos1);
  GetGameObject()->SetActive(false);
}

void Qvn_MenuTitleItem::Update() {
  const UIPositionSaver* s = Saver();
  if (!s) return;
  const eng::Vec3 target = isShown ? s->pos2 : s->pos1;
  const eng::Vec3 p = GetTransform()->GetLocalPosition();
  GetTransform()->SetLocalPosition(p + (target - p) * Rate(kGlideRate));
  if (isShown) return;
  const eng::Vec3 d = GetTransform()->GetLocalPosition() - s->pos1;
  // This compares the squared distance, so 0.01 means within 0.1 units of pos1.
  if (d.x * d.x + d.y * d.y + d.z * d.z < 0.01f) {
    GetTransform()->SetLocalPosition(s->pos1);
    GetGameObject()->SetActive(false);
  }
}

void Qvn_MenuTitleCtrl::Refresh(bool animated) {
  const std::pair<Qvn_MenuTitleType, Qvn_MenuTitleItem*> items[] = {
      {Qvn_MenuTitleType::RankSelect, item_RankSelect.Get()},
      {Qvn_MenuTitleType::PlayerSelect, item_PlayerSelect.Get()},
      {Qvn_MenuTitleType::StageSelect, item_StageSelect.Get()},
      {Qvn_MenuTitleType::PlayerData, item_PlayerData.Get()},
  };
  for (const auto& [type, item] : items) {
    if (!item) continue;
    // None matches no entry, so it hides all the items.
    if (type == currentTitle) {
      item->ShowItem();
    } else {
      item->HideItem(animated);
    }
  }
}

void Qvn_MenuTitleCtrl::SetTitle(Qvn_MenuTitleType type) {
  if (type == currentTitle) return;
  currentTitle = type;
  Refresh(true);
}

void Qvn_MenuTitleCtrl::ShowTitle(Qvn_MenuTitleType type) {
  // The controller is activated before the title is set, since its items can only glide while
  // their parent is active.
  GetGameObject()->SetActive(true);
  SetTitle(type);
}

void Qvn_MenuTitleCtrl::Hide() {
  if (!GetGameObject()->ActiveSelf()) return;
  // Resetting to None lets the next ShowTitle of the same type get past the equality check in
  // SetTitle.
  currentTitle = Qvn_MenuTitleType::None;
  // Not animated, because the items stop updating once this object is switched off.
  Refresh(false);
  GetGameObject()->SetActive(false);
}

}  // namespace qv
