/*
 * Runs the character carousel: browsing, confirming, the detour through the stage choice in
 * practice, and the opening and closing animations. The controller only tells each card and panel
 * whether it is shown; the gliders then move and fade themselves frame by frame. Two flags gate
 * the browsing input: `okShown`, which is off while the stage choice is open, and `isBusy`, which
 * is on while the menu settles or fades. One tween handle serves both opening and closing, so each
 * kills the other's animation before it starts its own.
 */
#include "menus/character_select_menu.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "menus/stage_select_menu.h"
#include "menus/title_menu.h"
#include "menus/title_menu_parts.h"
#include "menus/ui_event_helper.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_mgr.h"
#include "stg/game_context_run.h"
#include "stg/menu_input.h"
#include "stg/sound_effects.h"

namespace qv {

// ---- cards and information panels ----

UIPositionSaver* Qvn_CharacterSelect_Glider::Saver() const { return GetGameObject()->GetComponent<UIPositionSaver>(); }

// A part that is still active and not restarted keeps its present place and alpha, so one called
// back while gliding out turns round without a jump. Otherwise it starts transparent at pos1,
// unless `atOnce` puts it straight at its end state.
void Qvn_CharacterSelect_Glider::Show(bool atOnce, bool restart) {
  const bool wasActive = GetGameObject()->ActiveSelf();
  GetGameObject()->SetActive(true);
  isShown = true;
  const UIPositionSaver* s = Saver();
  if (atOnce) {
    if (s) GetTransform()->SetLocalPosition(s->pos2);
    SetAlpha(1.0f);
  } else if (!wasActive || restart) {
    if (s) GetTransform()->SetLocalPosition(s->pos1);
    SetAlpha(0.0f);
  }
}

void Qvn_CharacterSelect_Glider::Hide(bool atOnce) {
  isShown = false;
  // Without `atOnce` the cleared flag is enough: Update glides the part out and switches it off.
  if (!atOnce) return;
  if (const UIPositionSaver* s = Saver()) GetTransform()->SetLocalPosition(s->pos1);
  SetAlpha(0.0f);
  GetGameObject()->SetActive(false);
}

void Qvn_CharacterSelect_Glider::Update() {
  const UIPositionSaver* s = Saver();
  if (!s) return;
  // Each frame covers a share of the distance that is left, about 0.17 of it at 60 frames a
  // second. The clamp stops frames longer than 0.1 s from overshooting the target.
  const float t = std::clamp(kGlideRate * eng::Time::DeltaTime(), 0.0f, 1.0f);
  const eng::Vec3 target = isShown ? s->pos2 : s->pos1;
  const eng::Vec3 p = GetTransform()->GetLocalPosition();
  GetTransform()->SetLocalPosition(p + (target - p) * t);
  const float a = GetAlpha();
  SetAlpha(a + ((isShown ? 1.0f : 0.0f) - a) * t);
  if (isShown) return;
  const eng::Vec3 d = GetTransform()->GetLocalPosition() - s->pos1;
  // The easing only approaches pos1, so within 0.1 units (0.01 squared) the part snaps there and
  // goes inactive, which also ends its updates.
  if (d.x * d.x + d.y * d.y + d.z * d.z < 0.01f) {
    GetTransform()->SetLocalPosition(s->pos1);
    GetGameObject()->SetActive(false);
  }
}

float Qvn_CharacterSelect_Character::GetAlpha() const {
  const eng::Image* img = img_character.Get();
  return img ? img->GetColor().a : 0.0f;
}

// The picture and the optional group get the same alpha, but GetAlpha reads it back from the
// picture alone.
void Qvn_CharacterSelect_Character::SetAlpha(float a) {
  if (eng::Image* img = img_character.Get()) {
    eng::Color c = img->GetColor();
    c.a = a;
    img->SetColor(c);
  }
  if (eng::CanvasGroup* g = cardGroup.Get()) g->SetAlpha(a);
}

float Qvn_CharacterSelect_CharacterInfo::GetAlpha() const {
  const eng::CanvasGroup* g = canvasGroup.Get();
  return g ? g->GetAlpha() : 0.0f;
}

void Qvn_CharacterSelect_CharacterInfo::SetAlpha(float a) {
  if (eng::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(a);
}

// ---- the carousel ----

void Qvn_CharacterSelectMenuCtrl::Awake() {
  if (UIDragEventListener* drag = dragEventListener.Get()) {
    drag->onDragLeft = [this] {
      if (Browsing()) NextPlane();
    };
    drag->onDragRight = [this] {
      if (Browsing()) PreviousPlane();
    };
  }
  if (MenuButton* ok = btn_OkAndCancel.Get()) {
    ok->onClick = [this](MenuButton*) { ConfirmPlane(); };
    ok->onCancel = [this](MenuButton*) { OnCancel(); };
  }
}

void Qvn_CharacterSelectMenuCtrl::Update() {
  // Keys go through the same gate as swipes, so neither can turn the carousel under the stage
  // choice or during an animation.
  if (!Browsing() || !MenuInput::IsHorizontalPressed()) return;
  if (MenuInput::GetHorizontalAxis() > 0) {
    NextPlane();
  } else {
    PreviousPlane();
  }
}

void Qvn_CharacterSelectMenuCtrl::NextPlane() {
  if (characterItems.empty()) return;
  SoundEffects::PlaySE("se_select00");
  // Wraps round: with four characters, index 3 is followed by 0, and PreviousPlane goes from 0 to
  // 3.
  currentIndex = (currentIndex + 1) % static_cast<int>(characterItems.size());
  ShowPlane(currentIndex, false);
}

void Qvn_CharacterSelectMenuCtrl::PreviousPlane() {
  if (characterItems.empty()) return;
  SoundEffects::PlaySE("se_select00");
  currentIndex = currentIndex - 1 < 0 ? static_cast<int>(characterItems.size()) - 1 : currentIndex - 1;
  ShowPlane(currentIndex, false);
}

// While opening, the other parts vanish at once and the chosen ones restart their entrance. While
// browsing, the old parts glide out as the new ones glide in.
void Qvn_CharacterSelectMenuCtrl::ShowPlane(int index, bool opening) {
  if (index < 0 || index >= static_cast<int>(characterItems.size())) return;
  for (int i = 0; i < static_cast<int>(characterItems.size()); ++i) {
    CharacterItem& item = characterItems[static_cast<std::size_t>(i)];
    Qvn_CharacterSelect_Glider* parts[2] = {item.character.Get(), item.characterInfo.Get()};
    for (Qvn_CharacterSelect_Glider* part : parts) {
      if (!part) continue;
      if (i == index) {
        part->Show(false, opening);
        part->GetTransform()->SetAsLastSibling();  // draws on top
      } else if (opening) {
        part->Hide(true);
      } else {
        part->isShown = false;  // glides out by itself
      }
    }
  }
}

void Qvn_CharacterSelectMenuCtrl::ConfirmPlane() {
  if (currentIndex < 0 || currentIndex >= static_cast<int>(characterItems.size())) return;
  const PlayerCharacter c = characterItems[static_cast<std::size_t>(currentIndex)].planeType;
  // An entry with a value of 4 or more is ignored silently, before the confirm sound.
  if (!IsValidCharacter(static_cast<int>(c))) return;
  SoundEffects::PlaySE("se_ok00");
  if (!GameContext::isPracticeMode) {
    FinishSelection(c);
    return;
  }
  // Kept because the stage choice reports only a stage and a boss flag; OnStageChosen needs the
  // character again.
  chosen_ = c;
  SetOkButtonVisible(false);
  Qvn_Panel_MainMenu* title = Qvn_Panel_MainMenu::GetInstance();
  if (!title) return;
  if (Qvn_MenuTitleCtrl* header = title->menuTitleCtrl.Get()) header->SetTitle(Qvn_MenuTitleType::StageSelect);
  // The callbacks hold a Ref and test it, since the stage choice may call them after this menu is
  // gone.
  eng::Ref<Qvn_CharacterSelectMenuCtrl> self(this);
  if (Qvn_StageSelectMenuCtrl* stages = title->stageSelectMenuCtrl.Get())
    stages->Open(
        c,
        [self](int stage, bool boss) {
          if (auto* m = self.Get()) m->OnStageChosen(stage, boss);
        },
        [self] {
          if (auto* m = self.Get()) m->OnStageSelectBack();
        });
}

void Qvn_CharacterSelectMenuCtrl::OnStageChosen(int stage, bool boss) {
  // Both run settings are written before FinishSelection, so they are in place when onSelectFinish
  // runs.
  GameContext::startStage = stage;
  GameContext::practiceMode = boss ? PracticeMode::Boss : PracticeMode::Stage;
  FinishSelection(chosen_);
}

void Qvn_CharacterSelectMenuCtrl::OnStageSelectBack() {
  SetOkButtonVisible(true);
  if (Qvn_Panel_MainMenu* title = Qvn_Panel_MainMenu::GetInstance())
    if (Qvn_MenuTitleCtrl* header = title->menuTitleCtrl.Get()) header->SetTitle(Qvn_MenuTitleType::PlayerSelect);
}

void Qvn_CharacterSelectMenuCtrl::SetOkButtonVisible(bool visible) {
  // The selection changes only when the visibility does, while the object's active state is
  // applied on every call.
  if (visible != okShown) {
    okShown = visible;
    MenuButton* ok = btn_OkAndCancel.Get();
    if (visible && ok) {
      if (eng::GameObject* go = okBtnObj.Get()) go->SetActive(true);
      ok->Select();
    } else if (!visible && ok && ok->IsSelected()) {
      // Only this button's own selection is cleared; a selection that has already moved elsewhere
      // stays.
      if (UIMgr* mgr = UIMgr::PeekInstance()) mgr->ClearSelection();
    }
  }
  if (eng::GameObject* go = okBtnObj.Get()) go->SetActive(visible);
}

void Qvn_CharacterSelectMenuCtrl::OnCancel() {
  SoundEffects::PlaySE("se_cancel00");
  // Taken out first because Close clears onBack; it is called last, once the closing has begun.
  std::function<void()> back = std::move(onBack);
  Close(true);
  if (back) back();
}

void Qvn_CharacterSelectMenuCtrl::Open(std::function<void()> back) {
  GetGameObject()->SetActive(true);
  onBack = std::move(back);
  if (eng::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(1.0f);
  ShowPlane(currentIndex, true);
  SetOkButtonVisible(true);
  // A closing fade still under way would switch the reopened menu off when it completed.
  anim_.Kill();
  isBusy = true;
  eng::Ref<Qvn_CharacterSelectMenuCtrl> self(this);
  // Serves as a timer only: the setter does nothing, and its completion ends the 0.2 s in which
  // browsing is blocked.
  anim_ = eng::Tweens::Float(0.0f, 1.0f, kSettleTime, [](float) {}).SetLink(self).OnComplete([self] {
    if (auto* m = self.Get()) m->isBusy = false;
  });
}

void Qvn_CharacterSelectMenuCtrl::Close(bool animated) {
  onBack = nullptr;
  SetOkButtonVisible(false);
  anim_.Kill();
  if (!animated) {
    GetGameObject()->SetActive(false);
    isBusy = false;
    return;
  }
  for (CharacterItem& item : characterItems) {
    Qvn_CharacterSelect_CharacterInfo* info = item.characterInfo.Get();
    // Only the pair whose panel is shown is sent out; the others are already leaving or inactive.
    if (!info || !info->IsShown()) continue;
    info->isShown = false;
    if (auto* card = item.character.Get()) card->isShown = false;
  }
  isBusy = true;
  eng::Ref<Qvn_CharacterSelectMenuCtrl> self(this);
  eng::Ref<eng::CanvasGroup> group = canvasGroup;
  anim_ = eng::Tweens::Fade([group] { return group ? group->GetAlpha() : 0.0f; },
                            [group](float a) {
                              if (group) group->SetAlpha(a);
                            },
                            0.0f, kCloseTime)
              .SetEase(eng::Ease::Linear)
              .SetLink(self)
              .OnComplete([self] {
                auto* m = self.Get();
                if (!m) return;
                m->isBusy = false;
                m->GetGameObject()->SetActive(false);
              });
}

void Qvn_CharacterSelectMenuCtrl::OnDisable() {
  anim_.Kill();
  // The killed tween is not relied on to clear the flag through its completion.
  isBusy = false;
}

}  // namespace qv
