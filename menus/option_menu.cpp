/*
 * Runs the options screen: moves the focus between rows, turns left and right into value changes
 * and fades the whole menu in and out. Selecting a row's button leads to FocusItem, which hands
 * that row the shared arrows; the focused row then polls the input in its own Update. A change is
 * written to GameSettings or the save store first, and the row is redrawn from there. Open and
 * Close both go through Fade, and isBusy stops value changes while it runs. Callbacks that may
 * outlive the menu hold an eng::Ref and check it before use.
 */
#include "menus/option_menu.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/data_manager.h"
#include "data/game_settings.h"
#include "data/player_save_store.h"
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "menus/menu_button_list.h"
#include "presentation/menu_widgets.h"
#include "stg/menu_input.h"
#include "stg/sound_effects.h"

namespace qv {

namespace {

constexpr int kStep = 10;

// The boot scene's; none in a title built alone (previews, tests).
PlayerSaveStore* Store() {
  // Callers accept null: without a store the auto-spell row reads as off, writes nothing and is
  // hidden.
  DataManager* dm = DataManager::PeekInstance();
  return dm ? &dm->GetPlayerSaveStore() : nullptr;
}

void SetText(const eng::Ref<eng::Text>& label, const std::string& text) {
  if (eng::Text* t = label.Get()) t->SetText(text);
}

}  // namespace

// ---- arrows ----

void Qvn_OptionMenuArrow::SetVisible(bool visible) {
  for (eng::Image* img : {arrow_left.Get(), arrow_right.Get()})
    if (img) img->GetGameObject()->SetActive(visible);
}

void Qvn_OptionMenuArrow::Apply(eng::Image* img, bool enabled) {
  if (!img) return;
  img->SetColor(enabled ? kEnabled : kDisabled);
  // The caption greys with its arrow.
  if (auto* caption = img->GetGameObject()->GetComponentInChildren<eng::Text>(true)) caption->SetColor(img->GetColor());
  img->raycastTarget = enabled;
  if (auto* group = img->GetGameObject()->GetComponent<eng::CanvasGroup>()) group->ignoreParentGroups = !enabled;
}

void Qvn_OptionMenuArrow::SetEnabled(bool left, bool right) {
  // The flags are kept even when an arrow image is missing, so IsLeftEnabled and IsRightEnabled
  // still answer correctly.
  left_ = left;
  right_ = right;
  Apply(arrow_left.Get(), left);
  Apply(arrow_right.Get(), right);
}

void Qvn_OptionMenuArrow::SetPositions(const eng::Vec3& leftWorld, const eng::Vec3& rightWorld) {
  if (eng::Image* l = arrow_left.Get()) l->GetTransform()->SetPosition(leftWorld);
  if (eng::Image* r = arrow_right.Get()) r->GetTransform()->SetPosition(rightWorld);
}

// ---- rows ----

void Qvn_OptionMenuItemBase::Awake() {
  if (!isInitialised) {
    isInitialised = true;
    OnInit();
  }
}

void Qvn_OptionMenuItemBase::Refresh() {
  // The menu also refreshes rows that are inactive and may not have woken yet, so the same
  // one-time step is here and in Awake. The flag is set before OnInit, so a Refresh called from
  // inside OnInit does not start it again.
  if (!isInitialised) {
    isInitialised = true;
    OnInit();
  }
}

void Qvn_OptionMenuItemBase::AttachArrow(Qvn_OptionMenuArrow* pair) {
  arrow = pair;
  if (!pair) return;
  pair->SetEnabled(true, true);
  pair->SetVisible(true);
  const eng::Transform* l = pos_leftArrow.Get();
  const eng::Transform* r = pos_rightArrow.Get();
  // Without both markers the pair stays where it last was. RefreshArrow then narrows the fully
  // enabled state set above to what this row's value allows.
  if (l && r) pair->SetPositions(l->GetPosition(), r->GetPosition());
  RefreshArrow();
}

void Qvn_OptionMenuItemBase::RefreshArrow() {
  if (Qvn_OptionMenuArrow* a = arrow.Get()) {
    const auto [left, right] = ArrowState();
    a->SetEnabled(left, right);
  }
}

void Qvn_OptionMenuItemBase::Changed() {
  // Redraw first: the auto-spell row rereads isOn in Refresh, and ArrowState answers from that
  // field. In the reverse order the arrows would show the old state.
  Refresh();
  RefreshArrow();
}

void Qvn_OptionMenuItemBase::Update() {
  const Qvn_OptionMenuCtrl* menu = owner.Get();
  if (!isFocused || !MenuInput::IsHorizontalPressed() || (menu && menu->IsBusy())) return;
  if (MenuInput::GetHorizontalAxis() > 0)
    Increase();
  else
    Decrease();
}

eng::Text* Qvn_OptionMenuPercentRow::Label() const { return lb_Volume.Get(); }

void Qvn_OptionMenuPercentRow::Decrease() {
  // Returning before the sound keeps a press at the limit silent.
  if (Value() <= Min()) return;
  SoundEffects::PlaySE("se_select00");
  Set(Value() - kStep);
}

void Qvn_OptionMenuPercentRow::Increase() {
  if (Value() >= 100) return;
  SoundEffects::PlaySE("se_select00");
  Set(Value() + kStep);
}

void Qvn_OptionMenuPercentRow::Set(int value) {
  // Value() is a reference into GameSettings, so this line changes the setting itself. The clamp
  // catches values off the ten grid: 95 + 10 becomes 100, and 5 - 10 becomes 0 where Min() is 0.
  // Min() must not exceed 100.
  Value() = std::clamp(value, Min(), 100);
  Apply();
  Changed();
}

void Qvn_OptionMenuPercentRow::Refresh() {
  Qvn_OptionMenuItemBase::Refresh();
  if (eng::Text* t = Label()) t->SetText(fmt::format("{0}%", Value()));
}

std::pair<bool, bool> Qvn_OptionMenuPercentRow::ArrowState() const { return {Value() > Min(), Value() < 100}; }

int& Qvn_OptionMenu_BGMVolume::Value() const { return GameSettings::bgmVolume; }
void Qvn_OptionMenu_BGMVolume::Apply() const { GameSettings::ApplyBgmVolume(); }

int& Qvn_OptionMenu_SoundVolume::Value() const { return GameSettings::soundVolume; }
void Qvn_OptionMenu_SoundVolume::Apply() const { GameSettings::ApplySoundVolume(); }

int& Qvn_OptionMenu_RenderPercent::Value() const { return GameSettings::renderSizePercent; }
int Qvn_OptionMenu_RenderPercent::Min() const { return GameSettings::kMinRenderSizePercent; }
void Qvn_OptionMenu_RenderPercent::Apply() const { GameSettings::ApplyRenderScale(); }

void Qvn_OptionMenu_RenderPercent::Refresh() {
  // Calls the row base and skips the percent row's Refresh on purpose, as this row writes to its
  // own label and not to lb_Volume.
  Qvn_OptionMenuItemBase::Refresh();
  SetText(lb_RenderPercent, fmt::format("{0}%", Value()));
  RefreshScreenSize();
}

void Qvn_OptionMenu_RenderPercent::Update() {
  Qvn_OptionMenuItemBase::Update();
  RefreshScreenSize();
}

void Qvn_OptionMenu_RenderPercent::RefreshScreenSize() {
  const int w = eng::Application::ScreenWidth(), h = eng::Application::ScreenHeight();
  // The remembered size starts at -1 by -1, so the first call fills the label; after that the text
  // is rebuilt only when the size changes, which matters because Update calls this whether or not
  // the row has the focus.
  if (w == shownWidth && h == shownHeight) return;
  shownWidth = w;
  shownHeight = h;
  SetText(lb_Resolution, fmt::format("{0}x{1}", w, h));
}

void Qvn_OptionMenu_AutoSpell::Decrease() {
  if (!isOn) return;
  SoundEffects::PlaySE("se_select00");
  Set(false);
}

void Qvn_OptionMenu_AutoSpell::Increase() {
  if (isOn) return;
  SoundEffects::PlaySE("se_select00");
  Set(true);
}

void Qvn_OptionMenu_AutoSpell::Set(bool on) {
  // isOn is not set here. Changed leads to Refresh, which reads the value back from the store, so
  // the row shows what was really stored.
  if (PlayerSaveStore* store = Store()) store->SetAutoSpell(on);
  Changed();
}

void Qvn_OptionMenu_AutoSpell::Refresh() {
  Qvn_OptionMenuItemBase::Refresh();
  const PlayerSaveStore* store = Store();
  isOn = store && store->IsAutoSpellEnabled();
  if (eng::GameObject* on = item_On.Get()) on->SetActive(isOn);
  if (eng::GameObject* off = item_Off.Get()) off->SetActive(!isOn);
}

// ---- the menu ----

void Qvn_OptionMenuCtrl::Init() {
  if (initialised_) return;
  initialised_ = true;
  std::vector<Qvn_OptionMenuItemBase*> rows;
  // The true includes inactive rows, such as an auto-spell row that is currently hidden and may be
  // shown on a later Open.
  GetGameObject()->GetComponentsInChildren(rows, true);
  for (Qvn_OptionMenuItemBase* row : rows) {
    row->owner = this;
    items.emplace_back(row);
  }
  buttons = HookMenuButtons(
      GetGameObject(), [](MenuButton*) {}, [this](MenuButton* b) { OnRowButtonSelect(b); },
      [this](MenuButton*) { OnRowButtonCancel(); });
  SetText(lb_appVersion, fmt::format("v{0}", eng::Application::Version()));
}

void Qvn_OptionMenuCtrl::OnEnable() {
  for (const auto& ref : items)
    if (Qvn_OptionMenuItemBase* row = ref.Get()) row->Refresh();
}

void Qvn_OptionMenuCtrl::LateUpdate() {
  const Qvn_OptionMenuItemBase* row = FocusedItem();
  Qvn_OptionMenuArrow* a = menuArrow.Get();
  // The pair is moved only while the focused row holds it.
  if (!row || !a || row->arrow.Get() != a) return;
  const eng::Transform* l = row->pos_leftArrow.Get();
  const eng::Transform* r = row->pos_rightArrow.Get();
  if (l && r) a->SetPositions(l->GetPosition(), r->GetPosition());
}

void Qvn_OptionMenuCtrl::OnDisable() {
  // When a close finishes normally fade_ is already empty here, because the completion clears it
  // before the object is deactivated.
  fade_.Kill();
  fade_ = {};
  isBusy = false;
}

Qvn_OptionMenuItemBase* Qvn_OptionMenuCtrl::FocusedItem() const {
  for (const auto& ref : items)
    if (Qvn_OptionMenuItemBase* row = ref.Get(); row && row->isFocused) return row;
  return nullptr;
}

void Qvn_OptionMenuCtrl::Open(std::function<void()> back) {
  Init();
  GetGameObject()->SetActive(true);
  ApplyPlatformVisibility();
  onBack = std::move(back);
  SelectByName("btn_BGMVolume", false);
  Fade(0.0f, 1.0f, {});
}

void Qvn_OptionMenuCtrl::Close(std::function<void()> then) {
  const eng::CanvasGroup* g = rootCanvasGroup.Get();
  // Starts from the present alpha, so closing halfway through the opening fade continues from
  // about 0.5 and does not jump to 1.
  const float from = g ? g->GetAlpha() : 1.0f;
  eng::Ref<Qvn_OptionMenuCtrl> self(this);
  Fade(from, 0.0f, [self, then = std::move(then)] {
    if (Qvn_OptionMenuCtrl* m = self.Get()) {
      if (Qvn_OptionMenuArrow* a = m->menuArrow.Get()) a->SetVisible(false);
      m->GetGameObject()->SetActive(false);
    }
    if (then) then();
  });
}

void Qvn_OptionMenuCtrl::Fade(float from, float to, std::function<void()> done) {
  fade_.Kill();
  isBusy = true;
  eng::Ref<eng::CanvasGroup> group = rootCanvasGroup;
  if (eng::CanvasGroup* g = group.Get()) g->SetAlpha(from);
  eng::Ref<Qvn_OptionMenuCtrl> self(this);
  // The tween runs from 0 to 1 and is mapped onto the two ends: from 0.6 to 0, t = 0.5 gives 0.3.
  fade_ = eng::Tweens::Float(0.0f, 1.0f, kFadeTime,
                             [group, from, to](float t) {
                               if (eng::CanvasGroup* g = group.Get())
                                 g->SetAlpha(from + std::clamp(t, 0.0f, 1.0f) * (to - from));
                             })
              .SetLink(self)
              .OnComplete([self, done = std::move(done)] {
                if (Qvn_OptionMenuCtrl* m = self.Get()) {
                  // Cleared before done runs, so that done may start a new fade without its handle
                  // and busy flag being wiped here.
                  m->fade_ = {};
                  m->isBusy = false;
                }
                if (done) done();
              });
}

void Qvn_OptionMenuCtrl::ApplyPlatformVisibility() {
  // Of the row kinds a desktop or phone build may offer, this game shows the
  // same four everywhere; the rows it never shows are not built.
  platformApplied = true;
  RefreshAutoSpellVisibility();
  // Laid out after the auto-spell row is switched, so the positions match the rows that are really
  // shown.
  if (eng::VerticalLayoutGroup* holder = itemHolder.Get()) holder->SetLayout();
}

void Qvn_OptionMenuCtrl::RefreshAutoSpellVisibility() {
  const PlayerSaveStore* store = Store();
  const bool shown = store && store->IsExtraStageAvailable();
  for (const auto& ref : items)
    if (auto* row = dynamic_cast<Qvn_OptionMenu_AutoSpell*>(ref.Get())) {
      row->GetGameObject()->SetActive(shown);
      return;
    }
}

// Gives the focus to one row and takes it from the others; a null target leaves none focused. The
// arrows are attached again even if the row already had the focus, because Close hides them and
// reopening may select the same row.
void Qvn_OptionMenuCtrl::FocusItem(Qvn_OptionMenuItemBase* target) {
  for (const auto& ref : items) {
    Qvn_OptionMenuItemBase* row = ref.Get();
    if (!row) continue;
    if (row == target) {
      if (!row->isFocused) {
        row->isFocused = true;
        row->OnFocus();
      }
      row->AttachArrow(menuArrow.Get());
    } else if (row->isFocused) {
      row->isFocused = false;
      // Drops only this row's ref. The pair itself is not hidden, since the target may come
      // earlier in the list and already be using it.
      row->arrow = nullptr;
      row->OnBlur();
    }
  }
}

void Qvn_OptionMenuCtrl::SelectByName(const std::string& name, bool sound) {
  for (const auto& ref : buttons) {
    MenuButton* b = ref.Get();
    if (!b || b->GetGameObject()->GetName() != name) continue;
    const bool old = selectSound;
    // The flag is swapped only around the selection and then restored, so a silent select does not
    // mute the player's later moves.
    selectSound = sound;
    if (b->IsSelected())
      OnRowButtonSelect(b);  // no select event for the selected button, but the row still takes the focus
    else
      b->Select();
    selectSound = old;
    return;
  }
}

void Qvn_OptionMenuCtrl::OnRowButtonSelect(MenuButton* button) {
  if (!button) return;
  FocusItem(button->GetGameObject()->GetComponentInParent<Qvn_OptionMenuItemBase>());
  if (selectSound) SoundEffects::PlaySE("se_select00");
}

void Qvn_OptionMenuCtrl::OnRowButtonCancel() {
  SoundEffects::PlaySE("se_cancel00");
  // Taken out and cleared before use, so a second cancel during the fade finds nothing to call and
  // the title is not brought back twice.
  std::function<void()> back = std::move(onBack);
  onBack = nullptr;
  Close({});
  // The title comes back while the options fade.
  if (back) back();
}

}  // namespace qv
