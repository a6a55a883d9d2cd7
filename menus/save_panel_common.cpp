/*
 * Supplies the rows and the panel behaviour that the save panels are built on. Button and field
 * events pass from the widget to the row's handler and on to the panel's virtual methods, where
 * the concrete panel decides what they mean. The panel tracks the focused row, and the keyboard
 * lift uses it to work out how far the content must rise. BuildItems has to come first, then
 * CaptureShowPositions, since the fades and the lift read the places captured there. Callbacks
 * hold references that are checked on use, so they do nothing once their row or panel is gone.
 */
#include "menus/save_panel_common.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "presentation/menu_widgets.h"
#include "presentation/pause_menus.h"
#include "stg/game_types.h"
#include "stg/sound_effects.h"

namespace qv {

// ---- shared texts ----

const char* CharacterMemberName(std::int32_t planeType) {
  // A number outside the enumeration matches no case and ends at "?", so an odd stored value still
  // gives a printable label.
  switch (static_cast<PlayerCharacter>(planeType)) {
    case PlayerCharacter::Velda: return "Velda";
    case PlayerCharacter::Taskel: return "Taskel";
    case PlayerCharacter::Pirell: return "Pirell";
    case PlayerCharacter::Wenla: return "Wenla";
  }
  return "?";
}

const char* RankMemberName(std::int32_t gameRank) {
  switch (static_cast<GameRank>(gameRank)) {
    case GameRank::Easy: return "Easy";
    case GameRank::Normal: return "Normal";
    case GameRank::Hard: return "Hard";
    case GameRank::Lunatic: return "Lunatic";
    case GameRank::Extra: return "Extra";
  }
  return "?";
}

std::string TwoDigits(std::int32_t n) {
  char buf[16];
  // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 bytes are
  // enough.
  std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(n));
  return buf;
}

std::string StageProgressText(std::int32_t lastStageID, bool allClear) {
  // Tested first, so a cleared run shows "All" whatever its last stage; otherwise stage 3 gives
  // "St03".
  if (allClear) return "All";
  if (lastStageID == 100) return "StEx";
  return "St" + TwoDigits(lastStageID);
}

void SetLabel(const eng::Ref<eng::Text>& label, const std::string& text) {
  if (eng::Text* t = label.Get()) t->SetText(text);
}

std::string EmDashes(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\u2014";
  return s;
}

std::string TrimName(const std::string& text) {
  // Kept as strings, not single characters: the last two take several bytes in UTF-8 and must be
  // cut whole.
  static constexpr std::string_view kSpaces[] = {" ", "\t", "\n", "\r", "\v", "\f", "\u00A0", "\u3000"};
  std::string_view s = text;
  // Repeats until a full pass cuts nothing, because the kinds can be mixed in any order. For "\t
  // Ann" the first pass cuts the tab, the second the space, and the third ends the loop.
  for (bool cut = true; cut && !s.empty();) {
    cut = false;
    for (std::string_view sp : kSpaces) {
      if (s.starts_with(sp)) s.remove_prefix(sp.size()), cut = true;
      if (s.ends_with(sp)) s.remove_suffix(sp.size()), cut = true;
    }
  }
  return std::string(s);
}

// ---- Qvn_SavePanelItem ----

void Qvn_SavePanelItem::Hook() {
  if (hooked_) return;
  hooked_ = true;
  eng::Ref<Qvn_SavePanelItem> self(this);
  // Takes a pointer to the handler member, not a copy of the handler, so the handler is looked up
  // when the event comes. One that is set or replaced after Hook is still used, and an empty one
  // is skipped.
  auto pass = [self](RowHandler Qvn_SavePanelItem::*handler, bool recolour) {
    return [self, handler, recolour](auto*) {
      Qvn_SavePanelItem* row = self.Get();
      if (!row) return;
      if (recolour) row->RefreshTextColor();
      if (row->*handler) (row->*handler)(row);
    };
  };
  if (MenuButton* b = menuBtn.Get()) {
    b->onClick = pass(&Qvn_SavePanelItem::onClick, false);
    b->onSelect = pass(&Qvn_SavePanelItem::onSelect, true);
    b->onDeselect = pass(&Qvn_SavePanelItem::onDeselect, true);
    b->onSubmit = pass(&Qvn_SavePanelItem::onSubmit, false);
    b->onCancel = pass(&Qvn_SavePanelItem::onCancel, false);
  }
  if (MenuInputField* f = inputField_PlayerName.Get()) {
    f->onSelect = pass(&Qvn_SavePanelItem::onPlayerNameInputSelect, false);
    // Does nothing on purpose: the row stays the panel's focused row when its field loses the
    // selection, whereas the button's deselect goes on to OnItemDeselect.
    f->onDeselect = [](MenuInputField*) {};
    f->onCancel = pass(&Qvn_SavePanelItem::onCancel, false);
    f->onValueChanged = [](const std::string&) { SoundEffects::PlaySE("se_plst00"); };
    f->onEndEdit = [self](const std::string& text) {
      if (Qvn_SavePanelItem* row = self.Get()) row->OnEndEdit(text);
    };
  }
}

void Qvn_SavePanelItem::BeginNameInput() {
  if (eng::Text* label = lb_playerName.Get()) label->GetGameObject()->SetActive(false);
  // The frame doubles as the naming flag read by IsNaming, so a row without one never counts as
  // being named.
  if (eng::GameObject* border = borderObj.Get()) border->SetActive(true);
  if (MenuInputField* f = inputField_PlayerName.Get()) {
    f->Show();
    f->SetTextSilently("");
    f->Select();
  }
  // Comes after the frame is shown, since the tint depends on IsNaming.
  RefreshTextColor();
}

void Qvn_SavePanelItem::EndNameInput() {
  // Cleared while the field is still there: OnEndEdit ignores an end of edit that arrives during
  // the clearing, so leaving the field does not hand in a name.
  if (UIMgr* ui = UIMgr::PeekInstance()) ui->ClearSelection();
  if (MenuInputField* f = inputField_PlayerName.Get()) {
    f->SetTextSilently("");
    f->HideSilently();
  }
  if (eng::Text* label = lb_playerName.Get()) label->GetGameObject()->SetActive(true);
  if (eng::GameObject* border = borderObj.Get()) border->SetActive(false);
  RefreshTextColor();
}

void Qvn_SavePanelItem::Select() {
  if (MenuButton* b = menuBtn.Get()) b->Select();
}

bool Qvn_SavePanelItem::IsNaming() const {
  const eng::GameObject* border = borderObj.Get();
  return border && border->ActiveSelf();
}

void Qvn_SavePanelItem::RefreshTextColor() {
  MenuButton* b = menuBtn.Get();
  eng::Button* button = b ? b->GetButton() : nullptr;
  if (!button) return;
  SetTextColor(b->IsSelected() || IsNaming() ? button->colors.selectedColor : button->colors.normalColor);
}

void Qvn_SavePanelItem::SetTextColor(const eng::Color& color) {
  for (const auto& text : tintedTexts)
    if (eng::Text* t = text.Get()) t->SetRendererColor(color);
}

void Qvn_SavePanelItem::OnEndEdit(const std::string& text) {
  UIMgr* ui = UIMgr::PeekInstance();
  if (!ui || ui->IsInputModuleDeactivating() || ui->isClearingSelection) return;
  const std::string name = TrimName(text);
  // A name of spaces alone is empty after trimming, so the panel gets a cancel and never a blank
  // name.
  if (name.empty()) {
    if (onCancel) onCancel(this);
  } else if (onPlayerNameInputFinish) {
    onPlayerNameInputFinish(this, name);
  }
}

// ---- SavePanelCommon ----

template <class Base>
void SavePanelCommon<Base>::BuildItems(int count, const RowMaker& make) {
  eng::GameObject* holder = itemHolder ? itemHolder->GetGameObject() : this->GetGameObject();
  eng::Ref<SavePanelCommon<Base>> self(this);
  for (int i = 1; i <= count; ++i) {
    Qvn_SavePanelItem* row = make(holder);
    // A failed make leaves a gap in the names but not in the numbers of BuildNumberedItems: if the
    // second of three fails, the rows are item_1 with number 1 and item_3 with number 2.
    if (!row) continue;
    row->GetGameObject()->SetName("item_" + std::to_string(i));
    row->GetGameObject()->SetActive(true);
    row->onClick = [self](Qvn_SavePanelItem* r) {
      if (auto* p = self.Get()) p->OnItemClick(r);
    };
    row->onSelect = [self](Qvn_SavePanelItem* r) {
      if (auto* p = self.Get()) p->OnItemSelect(r);
    };
    row->onDeselect = [self](Qvn_SavePanelItem* r) {
      if (auto* p = self.Get()) p->OnItemDeselect(r);
    };
    // A submit on a button still produces its click.
    row->onSubmit = [](Qvn_SavePanelItem*) {};
    row->onCancel = [self](Qvn_SavePanelItem* r) {
      if (auto* p = self.Get()) p->OnItemCancel(r);
    };
    row->onPlayerNameInputSelect = [self](Qvn_SavePanelItem* r) {
      if (auto* p = self.Get()) p->OnNameInputSelect(r);
    };
    row->onPlayerNameInputFinish = [self](Qvn_SavePanelItem* r, const std::string& name) {
      if (auto* p = self.Get()) p->OnNameEntered(r, name);
    };
    row->Hook();
    rows_.emplace_back(row);
  }
}

template <class Base>
void SavePanelCommon<Base>::SetupMaskAndLift() {
  eng::Ref<SavePanelCommon<Base>> self(this);
  if (UIEventListener* l = UIEventListener::GetOrAdd(keybordBgClickMask.Get()))
    l->onClick = [self](eng::GameObject*, eng::PointerEventData&) {
      if (auto* p = self.Get()) p->OnKeyboardMaskClick();
    };
  // The input scheme is read once, at setup; LateUpdate does no lift work for a panel set up under
  // another scheme.
  if (InputSettings::inputSource == InputSourceType::VirtualButton) {
    keyboardLift_ = true;
    MobileKeyboardHelper::Init();
  }
}

template <class Base>
void SavePanelCommon<Base>::CaptureShowPositions() {
  if (!captureNeeded_) return;
  captureNeeded_ = false;
  // The holder's layout places the rows, so it is forced to run now; otherwise the positions read
  // below could be from before the rows were stacked.
  if (auto* rt = dynamic_cast<eng::RectTransform*>(itemHolder.Get()))
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  if (rows_.empty() || !rows_.front()) return;
  Qvn_SavePanelItem* first = rows_.front().Get();
  eng::Vec3 local = first->contentRoot ? first->contentRoot->GetLocalPosition() : eng::Vec3(0.0f);
  // One start point serves all rows: the first row's content place raised by 10 in that row's own
  // space, then turned into world space. That is why the rows fan out from the top.
  local.y += 10.0f;
  const eng::Vec3 start = first->GetTransform()->TransformPoint(local);
  for (const auto& ref : rows_) {
    Qvn_SavePanelItem* row = ref.Get();
    if (!row) continue;
    row->showWorldPos = row->GetTransform()->GetPosition();
    row->showStartPos = start;
  }
}

template <class Base>
void SavePanelCommon<Base>::SetMaskShown(bool shown) {
  if (eng::GameObject* mask = keybordBgClickMask.Get()) mask->SetActive(shown);
}

template <class Base>
void SavePanelCommon<Base>::ResetKeyboardLift() {
  SetMaskShown(false);
  lift_.target = eng::Vec3(0.0f);
  // Moved at once as well as through the target; with the target alone the content would still be
  // easing down while the panel opens.
  if (eng::Transform* content = contentRoot.Get()) content->SetLocalPosition(eng::Vec3(0.0f));
}

// Moves only the content inside the row. The row's own object keeps the place the layout gave it,
// which the fades read as the rest position.
template <class Base>
void SavePanelCommon<Base>::PlaceRowContent(Qvn_SavePanelItem* row, const eng::Vec3& world) {
  if (eng::Transform* content = row->contentRoot.Get()) content->SetPosition(world);
}

template <class Base>
void SavePanelCommon<Base>::StopFade() {
  // Stops the tween but leaves fading_ as it is; the caller starts another fade or clears the flag
  // itself.
  fade_.Kill();
  fade_ = {};
}

template <class Base>
void SavePanelCommon<Base>::Fade(float seconds, std::function<void(SavePanelCommon* panel, float v)> step,
                                 std::function<void()> done) {
  fading_ = true;
  eng::Ref<SavePanelCommon<Base>> self(this);
  fade_ = eng::Tweens::Float(0.0f, 1.0f, seconds,
                             [self, step = std::move(step)](float value) {
                               if (SavePanelCommon<Base>* p = self.Get()) step(p, std::clamp(value, 0.0f, 1.0f));
                             })
              .SetUpdate(true)
              .SetLink(self)
              .OnComplete([self, done = std::move(done)] {
                SavePanelCommon<Base>* p = self.Get();
                if (!p) return;
                // Flag and handle are reset before `done` runs, so a fade started by `done` keeps
                // its own.
                p->fading_ = false;
                p->fade_ = {};
                if (done) done();
              });
}

template <class Base>
void SavePanelCommon<Base>::FadeIn(float seconds, std::function<void()> done) {
  StopFade();
  // Set before the tween starts, so the panel does not appear at its old alpha and places while
  // the first step is pending.
  if (eng::CanvasGroup* group = rootCanvasGroup.Get()) group->SetAlpha(0.0f);
  for (const auto& ref : rows_)
    if (Qvn_SavePanelItem* row = ref.Get()) PlaceRowContent(row, row->showStartPos);
  Fade(
      seconds,
      [](SavePanelCommon* p, float v) {
        if (eng::CanvasGroup* group = p->rootCanvasGroup.Get()) group->SetAlpha(v);
        for (const auto& ref : p->rows_)
          if (Qvn_SavePanelItem* row = ref.Get()) {
            const eng::Vec3 rest = row->GetTransform()->GetPosition();
            // With a start at y 500 and rest at y 100, v = 0.25 puts the content at 500 + 0.25 *
            // (100 - 500) = 400.
            p->PlaceRowContent(row, row->showStartPos + v * (rest - row->showStartPos));
          }
      },
      std::move(done));
}

template <class Base>
void SavePanelCommon<Base>::FadeOut(float seconds, std::function<void()> done) {
  StopFade();
  eng::CanvasGroup* group = rootCanvasGroup.Get();
  // Starting from the present alpha avoids a jump when a fade-in is cut short: from 0.4, v = 0.5
  // gives 0.2.
  const float a0 = group ? group->GetAlpha() : 1.0f;
  Fade(
      seconds,
      [a0](SavePanelCommon* p, float v) {
        if (eng::CanvasGroup* g = p->rootCanvasGroup.Get()) g->SetAlpha(a0 * (1.0f - v));
        // Under the lift the rows stay where the keyboard left them.
        if (p->keyboardLift_) return;
        for (const auto& ref : p->rows_)
          if (Qvn_SavePanelItem* row = ref.Get()) {
            const eng::Vec3 rest = row->GetTransform()->GetPosition();
            p->PlaceRowContent(row, rest + v * (row->showStartPos - rest));
          }
      },
      std::move(done));
}

template <class Base>
void SavePanelCommon<Base>::SelectItemSilently(Qvn_SavePanelItem* row) {
  if (row) SelectButtonSilently(row->menuBtn.Get());
}

template <class Base>
void SavePanelCommon<Base>::SelectButtonSilently(MenuButton* button) {
  if (!button) return;
  // Relies on the select event arriving inside Select(), while the flag is down; OnItemSelect
  // still records the focus.
  playSelectSound_ = false;
  button->Select();
  playSelectSound_ = true;
}

template <class Base>
void SavePanelCommon<Base>::OnItemSelect(Qvn_SavePanelItem* row) {
  focused_ = row;
  if (playSelectSound_) SoundEffects::PlaySelectSE();
}

template <class Base>
void SavePanelCommon<Base>::OnItemDeselect(Qvn_SavePanelItem* row) {
  // Compared first, so a late deselect of the old row cannot clear the focus the new row has
  // already taken.
  if (focused_.Get() == row) focused_.Reset();
}

template <class Base>
void SavePanelCommon<Base>::UpdateKeyboardOffset(bool active) {
  Qvn_SavePanelItem* row = focused_.Get();
  if (!row) return;
  if (!active) {
    lift_.target = eng::Vec3(0.0f);
    return;
  }
  UIMgr* ui = UIMgr::PeekInstance();
  auto* rect = dynamic_cast<eng::RectTransform*>(row->GetTransform());
  if (!ui || !rect) return;
  const eng::Camera* camera = ui->GetUICamera();
  // Uses the captured place, not the present one: the lift moves the row, so measuring it live
  // would feed the lift back into itself. Without a camera the world y is taken as the screen y.
  const float y = camera ? camera->WorldToScreenPoint(row->showWorldPos).y : row->showWorldPos.y;
  const float half = ui->CanvasToScreenLength(rect->GetRect().height * 0.5f);
  // Measured from the row's lower edge in screen units, then turned back into canvas units for the
  // content's local position. When LiftFor returns no value, the target stays as it was.
  if (auto lift = KeyboardLift::LiftFor(y - half, MobileKeyboardHelper::GetKeyboardHeight()))
    lift_.target = eng::Vec3(0.0f, ui->ScreenToCanvasLength(*lift), 0.0f);
}

template <class Base>
void SavePanelCommon<Base>::UpdateKeyboardLift(float dt) {
  UpdateKeyboardOffset(focused_.Get() != nullptr && MobileKeyboardHelper::IsKeyboardVisible());
  if (eng::Transform* content = contentRoot.Get())
    content->SetLocalPosition(lift_.Ease(content->GetLocalPosition(), dt));
}

template <class Base>
void SavePanelCommon<Base>::LateUpdate() {
  // Unscaled time keeps the lift moving while the game is paused.
  if (keyboardLift_) UpdateKeyboardLift(eng::Time::UnscaledDeltaTime());
}

// The template's members are defined in this source file, so a panel over another base needs its
// own line here or it will not link.
template class SavePanelCommon<BasePanel>;
template class SavePanelCommon<ReplaySavePanelBase>;

}  // namespace qv
